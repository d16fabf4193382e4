// Calls a handler defers: they run after it returned, when the loop (here:
// the test driver's pump) gets to them, in order, and never once their
// dialog is gone.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/Messages.h"
#include "platform/Backend.h"
#include "platform/TestDriver.h"
#include "tests/platform/RecordingSink.h"

namespace {

enum { IDD_DEFER = 9411, IDD_DEFER_PROMPT = 9412, IDC_DEFER_OPEN = 100, IDC_DEFER_THROW = 101 };

const bool registered = [] {
    KTemplates::Register(KTemplateTables{
        {{IDD_DEFER, u"Tree", 120, 60, KDS_CAPTION,
          {{KCtlKind::Button, IDC_DEFER_OPEN, u"Open", 4, 4, 50, 14},
           {KCtlKind::Button, IDC_DEFER_THROW, u"Throw", 60, 4, 50, 14}}},
         {IDD_DEFER_PROMPT, u"Prompt", 80, 40, KDS_CAPTION, {{KCtlKind::Button, IDOK, u"OK", 4, 4, 40, 14}}}},
        {},
        {},
        {},
        {},
    });
    return true;
}();

// Like a tree whose selection handler must not open a modal window inside
// the toolkit's signal: it defers the opening.
class DeferDlg : public CDialog {
public:
    DeferDlg() : CDialog(IDD_DEFER, nullptr) {}
    bool OnInitDialog() override {
        OnCommandId(IDC_DEFER_OPEN, [this] {
            log.push_back("clicked");
            DeferCall([this] {
                log.push_back("opening");
                CDialog prompt(IDD_DEFER_PROMPT, this);
                log.push_back("prompt " + std::to_string(prompt.DoModal()));
                DeferCall([this] { log.push_back("after the prompt"); });
            });
            log.push_back("handler returned");
        });
        OnCommandId(IDC_DEFER_THROW, [this] {
            DeferCall([] { throw std::runtime_error("the socket was gone"); });
            DeferCall([this] { log.push_back("the next call ran"); });
        });
        return true;
    }
    std::vector<std::string> log;
};

class DeferredCall : public ::testing::Test {
protected:
    void SetUp() override {
        KModal::Clear();
        KUi::Pump();  // nothing left over from elsewhere
        old = SetMessageSink(&sink);
    }
    void TearDown() override {
        SetMessageSink(old);
        KModal::Clear();
    }
    KRecordingSink sink;
    KMessageSink* old = nullptr;
};

TEST_F(DeferredCall, AModalWindowOpensAfterTheHandlerReturnedWhenTheLoopRunsTheCall) {
    DeferDlg dlg;
    KModal::Push([&](CDialog& d) {
        EXPECT_TRUE(KUi::Click(d, IDC_DEFER_OPEN));
        EXPECT_EQ(dlg.log, (std::vector<std::string>{"clicked", "handler returned"}));
        EXPECT_EQ(KUi::PendingCalls(), 1);
        KModal::Push([](CDialog& prompt) { EXPECT_TRUE(KUi::Click(prompt, IDOK)); });
        EXPECT_EQ(KUi::Pump(), 2);  // the opening, and the call it deferred
        EXPECT_EQ(KUi::PendingCalls(), 0);
        d.EndDialog(IDOK);
    });
    dlg.DoModal();
    EXPECT_EQ(dlg.log,
              (std::vector<std::string>{"clicked", "handler returned", "opening", "prompt 1", "after the prompt"}));
    ASSERT_EQ(KModal::History().size(), 2u);
    EXPECT_EQ(KModal::History()[1].templateId, IDD_DEFER_PROMPT);  // opened inside the first window's run
    EXPECT_EQ(KModal::History()[1].result, IDOK);
    EXPECT_EQ(KModal::UnansweredCount(), 0);
}

TEST_F(DeferredCall, ACallOfADialogThatIsGoneDoesNotRun) {
    auto dlg = std::make_unique<DeferDlg>();
    bool ran = false;
    dlg->DeferCall([&] { ran = true; });
    dlg.reset();
    EXPECT_EQ(KUi::Pump(), 1);  // taken from the queue, and dropped
    EXPECT_FALSE(ran);
}

TEST_F(DeferredCall, WhatACallThrowsIsReportedAndTheNextCallsStillRun) {
    DeferDlg dlg;
    KModal::Push([&](CDialog& d) {
        KUi::Click(d, IDC_DEFER_THROW);
        KUi::Pump();
        d.EndDialog(IDOK);
    });
    dlg.DoModal();
    ASSERT_EQ(sink.texts.size(), 1u);
    EXPECT_NE(sink.texts[0].find(u"the socket was gone"), CString::npos);
    EXPECT_EQ(dlg.log, (std::vector<std::string>{"the next call ran"}));
}

}  // namespace
