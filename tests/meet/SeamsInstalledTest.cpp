// The running program puts its own service behind every seam, with or
// without the device plug-ins: no seam answers with its stand-in.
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

// The setter hands back the service it replaces, so passing null reveals the current one, which is
// then put back. The seam is empty between the two calls, so nothing may use it meanwhile.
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
    // Names are gathered rather than asserted one by one, so a single failure lists every seam
    // without a service.
    std::vector<std::string> standIns;
    for (int w = 0; w < int(KWindow::Count); ++w)
        if (!KOpeners::IsProvided(KWindow(w))) standIns.push_back(std::string("Openers::") + KOpeners::NameOf(KWindow(w)));
    if (!Installed(SetAppServices)) standIns.push_back("AppServices");
    if (!Installed(SetDeviceServices)) standIns.push_back("DeviceServices");
    if (!Installed(SetPreferencesService)) standIns.push_back("PreferencesService");
    if (!Installed(SetScoreboardCommands)) standIns.push_back("ScoreboardCommands");
    // The seams are probed before this, while the program is still running.
    theApp.ExitInstance();
    KModal::Clear();
    EXPECT_EQ(standIns, std::vector<std::string>{});
}

}  // namespace
