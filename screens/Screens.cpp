/*
 * Counts the registered openers by asking about each KWindow value below Count.
 */
#include "screens/Screens.h"

#include "shell/Openers.h"

int LinkScreens() {
    int provided = 0;
    for (int w = 0; w < int(KWindow::Count); ++w) provided += KOpeners::IsProvided(KWindow(w));
    return provided;
}
