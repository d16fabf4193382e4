// The plug-ins over a whole run: loaded at start-up with the store as their
// root, what goes wrong with them written to the log, handed back at exit
// while the store still exists.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "foundation/Registry.h"
#include "links/Plugins.h"
#include "platform/Backend.h"
#include "platform/Dialog.h"
#include "resources/ShellIds.h"
#include "shell/TarsionApp.h"
#include "tests/links/plugins/InstallStandIn.h"
#include "tests/links/plugins/StandIn.h"
#include "tests/support/Files.h"
#include "tests/support/TempHome.h"

namespace {

namespace fs = std::filesystem;

StandInScript* Install(const TempHome& home, const char* standIn, const char* file, std::vector<void*>& held) {
    return InstallStandIn(home.Program(), standIn, file, held);
}

TEST(AppPlugins, TheLaserAndWindObjectsAreHandedBackAtExit) {
    TempHome home(TempHome::ProgramHome);
    std::vector<void*> held;
    StandInScript* laser = Install(home, "standin_ranjor", RanjorLibraryFile, held);
    StandInScript* wind = Install(home, "standin_wind", WindLibraryFile, held);
    ASSERT_NE(laser, nullptr);
    ASSERT_NE(wind, nullptr);

    ASSERT_TRUE(theApp.InitInstance({}));
    EXPECT_NE(theRanjorPlugin, nullptr);
    EXPECT_NE(theWindPlugin, nullptr);
    EXPECT_EQ(laser->createdRoot, theRegistry);
    EXPECT_EQ(wind->createdRoot, theRegistry);

    // The about box names each loaded object's own version; a version call
    // that throws still shows the plug-in as loaded.
    laser->version = u"3.2";
    wind->throwing.insert("GetVersion");
    KModal::Push([](CDialog& d) {
        ASSERT_EQ(d.GetCount(IDC_ABOUT_PLUGINS), 2);
        EXPECT_EQ(d.GetLBText(IDC_ABOUT_PLUGINS, 0), u"Ranjor (3.2)");
        EXPECT_EQ(d.GetLBText(IDC_ABOUT_PLUGINS, 1), u"Wind ()");
        d.EndDialog(IDOK);
    });
    theApp.OnAppAbout();
    wind->throwing.clear();
    // The failed call is in the program's log.
    const std::string log = FileText(theApp.DataFolder() / "Tarsion.log");
    EXPECT_NE(log.find("The plug-in call Wind GetVersion failed"), std::string::npos) << log;

    theApp.ExitInstance();
    EXPECT_EQ(laser->deleted, 1);
    EXPECT_EQ(wind->deleted, 1);
    EXPECT_EQ(laser->deletedObject, laser->lastObject);
    EXPECT_EQ(theRanjorPlugin, nullptr);
    EXPECT_EQ(theWindPlugin, nullptr);
    EXPECT_EQ(theRegistry, nullptr);
    for (void* h : held) dlclose(h);
}

}  // namespace
