// The wind runs of the transfer window against the stand-in wind gauge: a
// reading taken after Start, a timed collection counting down, the wind of
// the mark sent to the controller, test readings, and every way a gauge can
// fail.
#include "foundation/Clock.h"
#include "links/DocumentDevices.h"
#include "tests/links/DeviceRunTest.h"

namespace {

class WindRunTest : public DeviceRunTest {
protected:
    void SetUp() override {
        DeviceRunTest::SetUp();
        InstallDeviceServices();
        MeetBuilder(doc).Event(101, "Long Jump", EventTypeLongJump).Athlete("7", "Moss", "Kim", "East", {6.55});
    }
    // Undoes SetUp in reverse: the device services go before the base fixture they were installed
    // on top of.
    void TearDown() override {
        RemoveDeviceServices();
        DeviceRunTest::TearDown();
    }
    // Runs a wind window, pressing Start once it asks for it.
    int RunPressingStart(CTransferDlg& dlg, std::vector<std::string>* statuses = nullptr) {
        // The callback runs repeatedly while the window is open, so a press needs both the waiting
        // state and an enabled button. A status is kept only when it differs from the last one
        // kept, so statuses lists the changes and not one entry per tick.
        return RunTicking(dlg, 10000, [statuses](CTransferDlg& d) {
            if (statuses) {
                const std::string s = ToUtf8(d.GetDlgItemText(IDC_TRANSFER_STATUS));
                if (statuses->empty() || statuses->back() != s) statuses->push_back(s);
            }
            if (d.m_nState == WindWaitStart && KUi::Enabled(d, IDC_TRANSFER_START)) KUi::Click(d, IDC_TRANSFER_START);
            return true;
        });
    }
};

TEST_F(WindRunTest, AReadingTakenAfterStartGoesIntoTheAttempt) {
    // The numbers after the name are value, code, ready and flag, in that order, which is not the
    // field order of StandInAnswer. Ready 0 keeps the collection going. The next poll finds the
    // queue empty and gets the default answer with ready set, which ends it; hence two
    // PollCollecting calls in the list below.
    Queue(wind, "PollCollecting", 0, 0, 0);  // still collecting once
    Queue(wind, "PollReading", 1.57);
    wind->secondValue = 12;
    CTransferDlg dlg;
    PrepareAttempt(dlg, TransferWind);
    std::vector<std::string> statuses;
    EXPECT_EQ(RunPressingStart(dlg, &statuses), IDOK);
    EXPECT_EQ(dlg.m_nError, 0);
    EXPECT_DOUBLE_EQ(Athlete().m_marks[0].m_dWind, 1.57);
    EXPECT_EQ(Athlete().m_marks[0].m_nWindSecond, 12);
    EXPECT_DOUBLE_EQ(Athlete().m_marks[0].m_dMark, 6.55);
    // The whole conversation is compared, so adding, dropping or moving a call in the run breaks
    // this test. Connection settings and module type come before Open, PrepareReading comes before
    // the collection starts, and the second value is fetched only after the reading has arrived.
    EXPECT_EQ(CallsOf(wind),
              (std::vector<std::string>{"SetConnectionType 0", "SetSerialParams 0,9600,2,8,0,0",
                                        "SetNetworkParams 192.168.0.100,1950", "SetModuleType 2", "Open",
                                        "PrepareReading", "SetInterval 5", "StartCollecting", "PollCollecting 1",
                                        "PollCollecting 1", "RequestReading", "PollReading", "GetSecondValue",
                                        "CloseDevice"}));
    EXPECT_EQ(statuses.front(), "Press 'Start' to take measurement");
    EXPECT_NE(std::find(statuses.begin(), statuses.end(), "Collecting..."), statuses.end());
    EXPECT_FALSE(KUi::Enabled(dlg, IDC_TRANSFER_START));
    EXPECT_TRUE(messages.empty());
    // The screen logs the wind; the run itself writes no line.
    EXPECT_TRUE(app.m_log.empty());
}

TEST_F(WindRunTest, ATimedCollectionCountsDownItsSeconds) {
    // Time moves only through KClock::Advance here, so the countdown does not depend on how fast
    // the ticks run.
    KHeldClock clock;
    // Mode 1 counts the interval down in the window, where the run above, with this value left
    // unset, polls the gauge until it has finished.
    theRegistry->SetInt(u"\\Wind\\DefaultMode", 1);
    Queue(wind, "PollReading", -0.4);
    CTransferDlg dlg;
    PrepareAttempt(dlg, TransferWind);
    std::vector<std::string> shown;
    EXPECT_EQ(RunTicking(dlg, 10000,
                         [&](CTransferDlg& d) {
                             if (d.m_nState == WindWaitStart) KUi::Click(d, IDC_TRANSFER_START);
                             if (d.m_nState == WindCollecting) {
                                 shown.push_back(ToUtf8(d.GetDlgItemText(IDC_TRANSFER_PERCENT)));
                                 // The first entry is the spinner, seen before the countdown
                                 // shows, so no time passes for it. From the second entry on, each
                                 // look costs one second: "5 s" is read, the clock moves 1000 ms,
                                 // and the next look reads "4 s".
                                 if (shown.size() > 1) KClock::Advance(1000);
                             }
                             return true;
                         }),
              IDOK);
    // The spinner until the collection starts, then the seconds left, one
    // a second; once the time is up the gauge is asked.
    EXPECT_EQ(shown, (std::vector<std::string>{"-", "5 s", "4 s", "3 s", "2 s", "1 s", "0 s"}));
    // One poll is enough because nothing is queued for PollCollecting and the default answer is
    // ready. Its argument is 0 here and 1 in the untimed run.
    EXPECT_EQ(CallsOf(wind, {"PollCollecting"}), std::vector<std::string>{"PollCollecting 0"});
    EXPECT_DOUBLE_EQ(Athlete().m_marks[0].m_dWind, -0.4);
}

TEST_F(WindRunTest, ContinuousCollectionEndsAfterOneReadingLikeATimedOne) {
    KHeldClock clock;
    theRegistry->SetInt(u"\\Wind\\DefaultMode", 2);
    Queue(wind, "PollReading", 0.8);
    CTransferDlg dlg;
    PrepareAttempt(dlg, TransferWind);
    EXPECT_EQ(RunTicking(dlg, 10000,
                         [&](CTransferDlg& d) {
                             if (d.m_nState == WindWaitStart) KUi::Click(d, IDC_TRANSFER_START);
                             // Every collecting tick moves the clock a second, the first one
                             // included, since no countdown text is compared here.
                             if (d.m_nState == WindCollecting) KClock::Advance(1000);
                             return true;
                         }),
              IDOK);
    EXPECT_DOUBLE_EQ(Athlete().m_marks[0].m_dWind, 0.8);
    // A second StartCollecting would mean that the run went round again instead of closing after
    // its first reading.
    EXPECT_EQ(CallsOf(wind, {"StartCollecting"}).size(), 1u);
}

TEST_F(WindRunTest, AControllerDeliversWithoutStartAndIsAskedUntilAReadingComes) {
    // With module type 3 an answer that is ready but has flag 0 means "ask again". With the
    // default module the same answer ends the run with an error, as the table of failing gauges
    // below shows.
    theRegistry->SetInt(u"\\Wind\\ModuleType", 3);
    Queue(wind, "PollReading", 0, 0, 1, 0);  // ready, but no reading yet
    Queue(wind, "PollReading", 0, 0, 1, 0);
    Queue(wind, "PollReading", 2.1);
    CTransferDlg dlg;
    PrepareAttempt(dlg, TransferWind);
    bool startShown = false;
    EXPECT_EQ(RunTicking(dlg, 10000,
                         [&](CTransferDlg& d) {
                             // Latched over all ticks, so that a button shown only briefly is
                             // caught too.
                             startShown = startShown || KUi::Visible(d, IDC_TRANSFER_START);
                             return true;
                         }),
              IDOK);
    EXPECT_FALSE(startShown);
    // Two empty answers and one reading make three polls; the run stops asking once 2.1 has come.
    EXPECT_EQ(CallsOf(wind, {"PollReading"}).size(), 3u);
    EXPECT_DOUBLE_EQ(Athlete().m_marks[0].m_dWind, 2.1);
    EXPECT_TRUE(messages.empty());
}

TEST_F(WindRunTest, TheWindOfTheMarkIsSentToTheController) {
    struct Case {
        double wind;
        const char* sent;
    };
    // The text has a sign, two digits before the point and two after it: 1.5 becomes +01.50 and
    // -0.25 becomes -00.25. A mark without wind is sent as NW, not as a zero.
    for (const Case& c : {Case{1.5, "SendWindText +01.50"}, Case{-0.25, "SendWindText -00.25"},
                          Case{WindNone, "SendWindText NW"}}) {
        SCOPED_TRACE(c.sent);
        // The script outlives each dialog, so without this the second case would also see the
        // first case's SendWindText.
        wind->calls.clear();
        Athlete().m_marks[0].m_dWind = c.wind;
        CTransferDlg dlg;
        PrepareAttempt(dlg, TransferNone);
        // The transfer kind is TransferNone, so this flag alone is what makes the run send the
        // wind.
        dlg.m_bWindAfterMark = true;
        EXPECT_EQ(RunTicking(dlg), IDOK);
        // PrepareReading is in the filter so that the one-element list also proves that no
        // measurement was begun.
        EXPECT_EQ(CallsOf(wind, {"SendWindText", "PrepareReading"}), std::vector<std::string>{c.sent});
        EXPECT_EQ(ToUtf8(dlg.GetWindowText()), "");
        EXPECT_FALSE(KUi::Visible(dlg, IDC_TRANSFER_START));
    }
}

// Every way a gauge run can fail: its message, IDOK with the error told,
// and the wind as it was.
TEST_F(WindRunTest, EachFailingGaugeEndsWithItsMessageAndTheWindUnchanged) {
    struct Case {
        const char* name;
        int connection;
        std::function<void(StandInScript*)> script;
        const char* message;  // the key, or the text of a fixed message
        int error;
        const char* text = nullptr;  // the text shown, when it says more than its key
    };
    // Connection 0 is the serial link and -1 the network. A failed Open is reported differently on
    // each: serial gives its own fixed error, the network a socket error. A code from PollReading
    // is passed on as the error, so 3002 appears in both m_nError and the text, while an exception
    // becomes PluginCallFailed. A value of 1e9 arrives as a valid answer but is refused and ends
    // like a missing reading.
    const Case cases[] = {
        {"serial link does not open", 0, [](StandInScript* s) { s->codes["Open"] = 1; }, "Unable to open serial port",
         TransferErrorWindSerialOpen},
        {"network link does not open", -1, [](StandInScript* s) { s->codes["Open"] = 10061; },
         "The attempt to connect was rejected.", TransferErrorSocket},
        {"gauge times out", 0, [](StandInScript* s) { Queue(s, "PollReading", 0, 3002); },
         "\\Strings\\Alerts\\ConnectFailed", 3002, "Cannot connect to server.  Error =  3002"},
        {"gauge throws", -1, [](StandInScript* s) { s->throwing.insert("PollReading"); },
         "\\Strings\\Alerts\\ConnectFailed", PluginCallFailed, "Cannot connect to server.  Error =  -1"},
        {"no reading (serial)", 0, [](StandInScript* s) { Queue(s, "PollReading", 0, 0, 1, 0); },
         "\\Strings\\Alerts\\InvalidDeviceData", TransferErrorWindNoReading},
        {"no reading (network)", -1, [](StandInScript* s) { Queue(s, "PollReading", 0, 0, 1, 0); },
         "\\Strings\\Alerts\\InvalidDeviceData", TransferErrorWindNoReading},
        {"a reading no gauge gives", 0, [](StandInScript* s) { Queue(s, "PollReading", 1e9); },
         "\\Strings\\Alerts\\InvalidDeviceData", TransferErrorWindNoReading},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Script and message records last through the loop. A code left on "Open", for instance,
        // would make every later case fail before its own fault is reached.
        wind->codes.clear();
        wind->throwing.clear();
        wind->answers.clear();
        wind->calls.clear();
        messages.clear();
        messageTexts.clear();
        theRegistry->SetInt(u"\\Wind\\Communication\\ConnectionType", c.connection);
        c.script(wind);
        Athlete().m_marks[0].m_dWind = WindNone;
        CTransferDlg dlg;
        PrepareAttempt(dlg, TransferWind);
        // IDOK does not mean success here; the failure shows only in m_nError and the message.
        EXPECT_EQ(RunPressingStart(dlg), IDOK);
        EXPECT_EQ(dlg.m_nError, c.error);
        EXPECT_EQ(messages, std::vector<std::string>{c.message});
        if (c.text) {
            EXPECT_EQ(messageTexts, std::vector<std::string>{c.text});
        }
        EXPECT_EQ(Athlete().m_marks[0].m_dWind, WindNone);
        // The device is closed on every failing path, even when Open itself returned an error.
        EXPECT_TRUE(wind->Called("CloseDevice"));
    }
}

TEST_F(WindRunTest, WithoutTheGaugesPlugInTheWindowWaitsForCancel) {
    ReleasePlugins();
    CTransferDlg dlg;
    PrepareAttempt(dlg, TransferWind);
    int ticks = 0;
    EXPECT_EQ(RunTicking(dlg, 10000,
                         [&](CTransferDlg& d) {
                             // Start is never pressed. Twenty ticks give the window time to fail
                             // or close by itself; the prompt must still be there, and the
                             // equality test makes Cancel be clicked just once.
                             if (++ticks == 20) {
                                 EXPECT_EQ(ToUtf8(d.GetDlgItemText(IDC_TRANSFER_STATUS)),
                                           "Press 'Start' to take measurement");
                                 KUi::Click(d, IDCANCEL);  // "Are you sure?" Yes
                             }
                             return true;
                         }),
              IDCANCEL);
    // The question about cancelling is the only message: the absent plug-in is not reported.
    EXPECT_EQ(messages, std::vector<std::string>{"\\Strings\\Prompts\\AreYouSure"});
}

TEST_F(WindRunTest, ATestReadingGivesTheWindTextAndLeavesTheMeetAsItWas) {
    CTarsionDoc copy;
    copy.m_events = doc.m_events;
    Queue(wind, "PollReading", 1.2);
    CString out;
    // The user's actions must be registered before TestWindMeasurement, which opens the window and
    // returns only after it has ended. Each run needs its own registration, so the second one
    // below repeats this.
    ThenAsUser([](CDialog& d) {
        TickUntilEnd(dynamic_cast<CTransferDlg&>(d), 10000, [](CTransferDlg& t) {
            if (t.m_nState == WindWaitStart) KUi::Click(t, IDC_TRANSFER_START);
            return true;
        });
    });
    doc.TestWindMeasurement(nullptr, 0, 0, 0, out);
    // The text for the user has one decimal and no padding, unlike the form sent to the
    // controller.
    EXPECT_EQ(ToUtf8(out), "+1.2");
    EXPECT_TRUE(SameMeet(doc, copy));
    EXPECT_TRUE(app.m_log.empty());

    // A failed reading gives no text.
    Queue(wind, "PollReading", 0, 0, 1, 0);
    // Starts with a text so that the check can tell an untouched output from one that was cleared.
    CString none = u"kept";
    ThenAsUser([](CDialog& d) {
        TickUntilEnd(dynamic_cast<CTransferDlg&>(d), 10000, [](CTransferDlg& t) {
            if (t.m_nState == WindWaitStart) KUi::Click(t, IDC_TRANSFER_START);
            return true;
        });
    });
    doc.TestWindMeasurement(nullptr, 0, 0, 0, none);
    EXPECT_EQ(ToUtf8(none), "kept");
    EXPECT_TRUE(SameMeet(doc, copy));
}

TEST_F(WindRunTest, TheDevicesSerialPortsAreNotFree) {
    // Both the wind gauge's port and the laser's count as taken, whichever device asks; 7 is set
    // for neither.
    theRegistry->SetInt(u"\\Wind\\Communication\\Serial\\ComPort", 4);
    theRegistry->SetInt(u"\\Ranjor\\Communication\\Serial\\ComPort", 2);
    EXPECT_FALSE(doc.IsComPortFree(4));
    EXPECT_FALSE(doc.IsComPortFree(2));
    EXPECT_TRUE(doc.IsComPortFree(7));
}

}  // namespace
