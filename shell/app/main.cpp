// The program: the application object over the wxWidgets window layer.
#include <cstdio>
#include <string>

#include "platform/WxBackend.h"
#include "screens/Screens.h"
#include "shell/CommandLine.h"
#include "shell/TarsionApp.h"

int main(int argc, char** argv) {
    const std::vector<CString> args = ArgumentsOf(argc, argv);
    // The screens provide their openers as their library loads.
    LinkScreens();
    theApp.m_startWindows = [&argc, argv] {
        std::string why;
        if (KWx::Start(argc, argv, &why)) return true;
        std::fputs(("tarsion: cannot open a window: " + why + "\n").c_str(), stderr);
        return false;
    };
    theApp.m_runMainLoop = [](CDialog& mainWindow) { return KWx::RunMainLoop(mainWindow); };

    int code = 0;
    const bool started = theApp.InitInstance(args);
    if (started) code = theApp.Run();
    theApp.ExitInstance();
    if (KWx::IsStarted()) KWx::Stop();
    // A start that handed over to the running copy ends normally.
    if (!started && !theApp.m_bHandedOver) code = 1;
    return code;
}
