// The running program puts its own service behind every seam: a seam whose
// stand-in still answers is one whose window or service is not built yet,
// or one that needs a device plug-in the program was not given. The list
// below names those; each must leave it as it is built.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "links/ScoreboardCommands.h"
#include "model/AppServices.h"
#include "model/DeviceServices.h"
#include "model/PreferencesService.h"
#include "platform/Backend.h"
#include "screens/Screens.h"
#include "shell/Openers.h"
#include "shell/TarsionApp.h"
#include "tests/support/TempHome.h"

namespace {

template <typename Service>
bool Installed(Service* (*set)(Service*)) {
    Service* now = set(nullptr);
    set(now);
    return now != nullptr;
}

TEST(RunningProgram, OnlyTheSeamsStillBeingBuiltAnswerWithTheirStandIns) {
    TempHome home(TempHome::ProgramHome);
    KModal::Clear();
    LinkScreens();
    ASSERT_TRUE(theApp.InitInstance({}));
    std::vector<std::string> standIns;
    for (int w = 0; w < int(KWindow::Count); ++w)
        if (!KOpeners::IsProvided(KWindow(w))) standIns.push_back(std::string("Openers::") + KOpeners::NameOf(KWindow(w)));
    if (!Installed(SetAppServices)) standIns.push_back("AppServices");
    if (!Installed(SetDeviceServices)) standIns.push_back("DeviceServices");
    if (!Installed(SetPreferencesService)) standIns.push_back("PreferencesService");
    if (!Installed(SetScoreboardCommands)) standIns.push_back("ScoreboardCommands");
    theApp.ExitInstance();
    KModal::Clear();
    // The mark conversion utility is not built yet; the scoreboard manager
    // installs its commands only when a scoreboard plug-in is loaded, and
    // this program has none.
    EXPECT_EQ(standIns, (std::vector<std::string>{"Openers::MarkConversion", "ScoreboardCommands"}));
}

}  // namespace
