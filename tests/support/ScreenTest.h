// The base of the window tests: what a window meets when the program runs,
// on the headless backend. The program's store built from the default
// table (settings and English texts, looked up as the windows look them up),
// the program's message box (answered with AnswerNextMessageBox or a
// KModal responder), the application's services recording the log, a home
// of the test's own for the files, and a meet to work on.
//
//   class StandingsTest : public ScreenTest {};
//   TEST_F(StandingsTest, ...) {
//       MeetBuilder(doc).Event(101, "Long Jump").Athlete("12", "Smith", "Ann", "", {7.10});
//       CStandingsDlg dlg;
//       ...
//       EXPECT_EQ(RunAsUser(dlg, [](CDialog& d) { KUi::Click(d, IDOK); }), IDOK);
//   }
//
// The tests themselves follow one form: a table of cases, each run through
// the window as an official would use it, and checks of what it shows and
// what it changed.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "foundation/Registry.h"
#include "foundation/Seam.h"
#include "model/TarsionDoc.h"
#include "platform/Backend.h"
#include "platform/TestDriver.h"
#include "platform/Types.h"
#include "resources/Defaults.h"
#include "shell/MessageBoxDlg.h"
#include "tests/support/Meet.h"
#include "tests/support/RecordingApp.h"
#include "tests/support/TempHome.h"

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        KModal::Clear();
        KSeams::ClearStandInCalls();
        m_previousStore = theRegistry;
        theRegistry = CreateDefaultRegistry();
        m_previousLookup = SetTextLookup([](const CString& key) { return theRegistry->GetText(key); });
        m_sink.SetInitialized(true);
        m_previousSink = SetMessageSink(&m_sink);
    }
    void TearDown() override {
        EXPECT_EQ(KModal::UnansweredCount(), 0) << "a window opened that no responder answered";
        SetMessageSink(m_previousSink);
        SetTextLookup(m_previousLookup);
        delete theRegistry;
        theRegistry = m_previousStore;
        KModal::Clear();
    }

    // Runs the window modally; the official's actions come from asUser,
    // which must end it (through KUi, like a user).
    int RunAsUser(CDialog& window, std::function<void(CDialog&)> asUser) {
        KModal::Push(std::move(asUser));
        return window.DoModal();
    }
    // The next modal window, whichever opens, is answered by asUser.
    static void ThenAsUser(std::function<void(CDialog&)> asUser) { KModal::Push(std::move(asUser)); }

    TempHome home{TempHome::ModelFolders};
    RecordingApp app;
    CTarsionDoc doc;

private:
    KRegistry* m_previousStore = nullptr;
    KTextLookup m_previousLookup;
    CMessageBoxSink m_sink;
    KMessageSink* m_previousSink = nullptr;
};
