// The event tree of the main window as an official uses it: the meet as
// events, rounds and flights with their texts, the commands' enables as
// the selection moves, events, rounds, flights and finals made by hand,
// a flight opened through the athlete list, events deleted.
#include <gtest/gtest.h>

#include "foundation/Format.h"
#include "model/Ranking.h"
#include "resources/Pictures.h"
#include "shell/AddEventDlg.h"
#include "tests/shell/EventTreeFixture.h"
#include "tests/support/Files.h"

namespace {

TEST_F(EventTreeTest, TheTreeShowsTheMeetWithTheTextsOfTheLanguage) {
    Start();
    MeetBuilder b(Doc());
    b.Event(101, "Long Jump").Flight(2).Flight(FlightCombinedFinal).Flight(FlightJumpOffBase).NewRound(2);
    Doc().m_events[0].m_rounds[0].m_flights[0].m_bResultsLoaded = 1;
    b.Event(7, "High Jump", EventTypeHighJump).NewRound(0);
    Refresh();
    EXPECT_EQ(Tree(), (Lines{"Long Jump  (101)", "  Round 1", "    Flight 1*", "    Flight 2", "    Final",
                             "    Jump-Off 1", "  Round 2", "    Flight 1", "High Jump  (7)", "  Round 1",
                             "    Flight 1", "  Round 0", "    Flight 1"}));
    // Every node holds the index into its parent's array, never a number.
    EXPECT_EQ(TreeData(), (Lines{"Long Jump  (101)=0", "  Round 1=0", "    Flight 1*=0", "    Flight 2=1",
                                 "    Final=2", "    Jump-Off 1=3", "  Round 2=1", "    Flight 1=0",
                                 "High Jump  (7)=1", "  Round 1=0", "    Flight 1=0", "  Round 0=1",
                                 "    Flight 1=0"}));

    // The texts are those of the language in use.
    theRegistry->SetText(u"\\Strings\\Dialogs\\Events\\Round", u"Runde");
    theRegistry->SetText(u"\\Strings\\Dialogs\\Events\\Flight", u"Gruppe");
    theRegistry->SetText(u"\\Strings\\Dialogs\\Events\\Final", u"Endkampf");
    theRegistry->SetText(u"\\Strings\\Dialogs\\Events\\JumpOff", u"Stechen");
    Refresh();
    EXPECT_EQ(Tree()[1], "  Runde 1");
    EXPECT_EQ(Tree()[2], "    Gruppe 1*");
    EXPECT_EQ(Tree()[4], "    Endkampf");
    EXPECT_EQ(Tree()[5], "    Stechen 1");

    // The menu's texts with their key hints, and the toolbar's tooltips.
    Frame().UpdateAllMenus();
    EXPECT_EQ(ToUtf8(Frame().GetMenuItemText(ID_PREFERENCES)), "Preferences...\tAlt+O");
    EXPECT_EQ(ToUtf8(Frame().GetMenuItemText(ID_SCOREBOARD_INIT)), "Initialize\tAlt+I");
    EXPECT_EQ(ToUtf8(Frame().GetMenuItemText(ID_APP_ABOUT)), "About  Tarsion...");
    EXPECT_EQ(ToUtf8(Frame().GetMenuItemText(ID_LOAD_EVENT)), "Load Event...");
    EXPECT_EQ(ToUtf8(Frame().GetMenuItemText(ID_DELETE_SELECTED_EVENT)), "Delete Selected");
    const std::pair<int, const char*> tips[] = {
        {ID_LOAD_EVENT, "Load an event from the database"},
        {ID_SEND_ROUND, "Send the results of the selected round to the database"},
        {ID_CHECKIN_ROUND, "Check in the athletes of the selected round"},
        {ID_ADD_FLIGHT, "Add a flight or final to the selected round"},
        {ID_PREFERENCES, "Preferences"},
        {ID_ADD_EVENT, "Create a new event"},
        {ID_GET_RESULT, "Get results from the database"},
        {ID_DELETE_ALL_EVENTS, ""},
    };
    for (const auto& [id, text] : tips) EXPECT_EQ(ToUtf8(Frame().ToolTipFor(id)), text) << id;
    // A long tooltip comes whole: there is no buffer to cut it to.
    const CString longTip(120, u'x');
    theRegistry->SetText(u"\\Strings\\ToolTips\\Event\\LoadEvent", longTip);
    EXPECT_EQ(Frame().ToolTipFor(ID_LOAD_EVENT), longTip);
}

TEST_F(EventTreeTest, TheEnablesFollowTheSelectionAndAClickOnTheSelectedNodeTogglesIt) {
    Start();
    MeetBuilder(Doc()).Event(101, "Long Jump").Flight(2).NewRound(2).Event(102, "Shot Put", EventTypeShotPut);
    Refresh();
    EXPECT_EQ(Enables(), "AddEvent GetResult Preferences");
    EXPECT_TRUE(Frame().UpdateCommand(ID_LOAD_EVENT));
    EXPECT_TRUE(Frame().UpdateCommand(ID_DELETE_ALL_EVENTS));
    EXPECT_FALSE(Frame().UpdateCommand(ID_SCOREBOARD_INIT));  // no scoreboard plug-in
    EXPECT_FALSE(Frame().UpdateCommand(ID_SCOREBOARD_STOP));
    EXPECT_TRUE(Frame().IsToolEnabled(ID_LOAD_EVENT));

    struct Step {
        const char* what;
        std::function<void()> act;
        const char* selected;
        const char* enables;
    } steps[] = {
        {"an event", [&] { Pick(1); }, "Shot Put  (102)", "AddEvent AddRound GetResult DeleteSelected Preferences"},
        {"a round", [&] { Pick(0, 1); }, "Round 2", "AddFlight SendRound GetResult CheckIn Preferences"},
        {"the selected round again: its highlight goes", [&] { ClickAgain(); }, "Round 2",
         "AddEvent SendRound GetResult CheckIn Preferences"},
        {"once more: the highlight comes back", [&] { ClickAgain(); }, "Round 2",
         "AddEvent SendRound GetResult CheckIn Preferences"},
        {"the view's own selection is not the user's", [&] {
             KUi::TreeSelect(View(), IDC_EVENT_TREE, View().FindNode(0), TVC_UNKNOWN);
         }, "Long Jump  (101)", "AddEvent SendRound GetResult DeleteSelected Preferences"},
        {"by the keyboard", [&] {
             KUi::TreeSelect(View(), IDC_EVENT_TREE, View().FindNode(0, 0), TVC_BYKEYBOARD);
         }, "Round 1", "AddFlight SendRound GetResult CheckIn Preferences"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        EXPECT_EQ(Selected(), s.selected);
        EXPECT_EQ(Enables(), s.enables);
    }
    const HTREEITEM round = View().FindNode(0, 0);
    EXPECT_TRUE(View().TreeGetHighlight(IDC_EVENT_TREE, round));
    ClickAgain();
    EXPECT_FALSE(View().TreeGetHighlight(IDC_EVENT_TREE, round));
    // The toolbar follows the same enables.
    Frame().UpdateToolbar();
    EXPECT_TRUE(Frame().IsToolEnabled(ID_SEND_ROUND));
    EXPECT_TRUE(Frame().IsToolEnabled(ID_CHECKIN_ROUND));
    EXPECT_FALSE(Frame().IsToolEnabled(ID_ADD_FLIGHT));
}

// An official builds a meet by hand: an event, a round, flights and a final.
TEST_F(EventTreeTest, AnOfficialMakesAnEventARoundFlightsAndAFinalByHand) {
    Start();
    // Add Event: the checks keep the dialog open, each with its message.
    Then([&](CDialog& d) {
        EXPECT_EQ(ToUtf8(d.GetWindowText()), "Create New Event");
        EXPECT_EQ(d.GetSmallIcon(), PIC_PROGRAM);
        EXPECT_EQ(ToUtf8(KUi::Text(d, IDC_ADD_EVENT_TYPE_LABEL)), "Select Event:");
        EXPECT_EQ(ToUtf8(KUi::Text(d, IDC_ADD_EVENT_NUMBER_LABEL)), "Event #:");
        EXPECT_EQ(ToUtf8(KUi::Text(d, IDC_ADD_EVENT_NAME_LABEL)), "Event Name:");
        EXPECT_EQ(ToUtf8(KUi::Text(d, IDC_ADD_EVENT_HELP)),
                  "(Round #1 and Heat/Flight #1 will automatically be created)");
        ASSERT_EQ(d.GetCount(IDC_ADD_EVENT_TYPE), EventTypeListCount);
        EXPECT_EQ(ToUtf8(d.GetLBText(IDC_ADD_EVENT_TYPE, 0)), "Pole Vault");
        EXPECT_EQ(ToUtf8(d.GetLBText(IDC_ADD_EVENT_TYPE, 8)), "Weight Throw");
        EXPECT_EQ(d.GetCurSel(IDC_ADD_EVENT_TYPE), -1);
        EXPECT_EQ(d.GetFocusId(), IDC_ADD_EVENT_NUMBER);
        KUi::Click(d, IDOK);
        KUi::Select(d, IDC_ADD_EVENT_TYPE, 2);
        KUi::Click(d, IDOK);
        KUi::Type(d, IDC_ADD_EVENT_NUMBER, u"101");
        KUi::Click(d, IDOK);
        EXPECT_TRUE(d.IsModalRunning());
        KUi::Type(d, IDC_ADD_EVENT_NAME, u"Long Jump");
        KUi::Click(d, IDOK);
    });
    ASSERT_TRUE(Menu(ID_ADD_EVENT));
    EXPECT_EQ(boxes, (Lines{"\\Strings\\Alerts\\SelectEventType", "\\Strings\\Alerts\\EnterEventNumber",
                            "\\Strings\\Alerts\\EnterEventName"}));
    EXPECT_EQ(Tree(), (Lines{"Long Jump  (101)", "  Round 1", "    Flight 1"}));
    ASSERT_EQ(Doc().m_events.GetSize(), 1);
    EXPECT_EQ(Doc().m_events[0].m_rounds[0].m_nType, EventTypeLongJump);
    EXPECT_EQ(Enables(), "AddEvent GetResult Preferences");

    // Add Round, answered No and then Yes; the new round starts with the
    // first round's set-up.
    SetUpFinal(Doc().m_events[0].m_rounds[0].m_flights[0], 3);
    Doc().m_events[0].m_rounds[0].m_flights[0].m_vertical.m_nGroupSize = 6;
    ASSERT_TRUE(Pick(0));
    boxes.clear();
    answers["\\Strings\\General\\AddRound"] = IDNO;
    ASSERT_TRUE(Menu(ID_ADD_ROUND));
    EXPECT_EQ(boxTexts.back(), "Long Jump: Add Round 2?");
    EXPECT_EQ(Doc().m_events[0].GetRoundCount(), 1);
    answers.clear();
    ASSERT_TRUE(Menu(ID_ADD_ROUND));
    EXPECT_EQ(Tree(), (Lines{"Long Jump  (101)", "  Round 1", "    Flight 1", "  Round 2", "    Flight 1"}));
    EXPECT_TRUE(View().TreeIsExpanded(IDC_EVENT_TREE, View().FindNode(0)));  // the new round is shown
    {
        const CTSRound& r2 = Doc().m_events[0].m_rounds[1];
        EXPECT_EQ(r2.m_nType, EventTypeLongJump);
        EXPECT_EQ(r2.m_flights[0].m_horizontal.m_nAthletesToFinal, 3u);
        EXPECT_EQ(r2.m_flights[0].m_vertical.m_nGroupSize, 6);
    }

    // Add Flight to round 1: the dialog names the number it will give.
    ASSERT_TRUE(Pick(0, 0));
    EXPECT_EQ(Enables(), "AddFlight SendRound GetResult CheckIn Preferences");
    Then([](CDialog& d) {
        EXPECT_EQ(ToUtf8(d.GetWindowText()), "Add Flight/Final");
        EXPECT_EQ(d.GetSmallIcon(), PIC_PROGRAM);
        EXPECT_EQ(ToUtf8(KUi::Text(d, IDC_ADD_FLIGHT_LABEL)), "Long Jump:\nRound 1: Add Flight/Final 2");
        EXPECT_EQ(ToUtf8(KUi::Text(d, IDC_ADD_FLIGHT_FLIGHT)), "Add Flight");
        EXPECT_EQ(ToUtf8(KUi::Text(d, IDC_ADD_FLIGHT_FINAL)), "Add Final");
        EXPECT_EQ(ToUtf8(KUi::Text(d, IDCANCEL)), "Cancel");
        KUi::Click(d, IDC_ADD_FLIGHT_FLIGHT);
    });
    ASSERT_TRUE(Menu(ID_ADD_FLIGHT));
    EXPECT_EQ(Tree(), (Lines{"Long Jump  (101)", "  Round 1", "    Flight 1", "    Flight 2", "  Round 2",
                             "    Flight 1"}));
    {
        const CTSRound& r1 = Doc().m_events[0].m_rounds[0];
        EXPECT_EQ(r1.m_flights[1].m_nNumber, 2);
        EXPECT_EQ(r1.m_flights[0].m_horizontal.m_bSharedSetup, 1);
        EXPECT_EQ(r1.m_flights[1].m_horizontal.m_bSharedSetup, 1);
        EXPECT_EQ(r1.m_flights[1].m_horizontal.m_nAthletesToFinal, 3u);
    }

    // Athletes in both flights; one has only two marks.
    {
        CTSRound& r1 = Doc().m_events[0].m_rounds[0];
        auto add = [&](int flight, const char* id, const char* last, std::initializer_list<double> marks) {
            CTSFlight& f = r1.m_flights[flight];
            CAthlete& a = f.m_athletes[f.AddAthlete()];
            a.m_strID = FromUtf8(id);
            a.m_strLastName = FromUtf8(last);
            a.m_nStatus = StatusCheckedIn;
            a.m_nOrder = f.m_athletes.GetSize();
            for (double v : marks) {
                CMark m;
                m.m_dMark = v;
                a.m_marks.Add(m);
            }
        };
        add(0, "1", "Able", {7.10, 7.20, 7.00});
        add(0, "2", "Baker", {6.50, 6.60});
        add(1, "3", "Cole", {7.50, 7.40, 7.30});
        add(1, "4", "Dean", {6.00, 6.10, 6.20});
        add(1, "5", "Eddy", {6.90, 6.80, 6.70});
    }

    // Add Final: not every athlete has the three marks; No leaves the round without a final.
    auto addFinal = [&] {
        // A click on the round that is still selected would take its highlight away.
        if (Selected() != "Round 1") {
            ASSERT_TRUE(Pick(0, 0));
        }
        Then([](CDialog& d) {
            EXPECT_TRUE(KUi::Visible(d, IDC_ADD_FLIGHT_FINAL));
            KUi::Click(d, IDC_ADD_FLIGHT_FINAL);
        });
        ASSERT_TRUE(Menu(ID_ADD_FLIGHT));
    };
    boxes.clear();
    answers["\\Strings\\Alerts\\NotAllPrelimMarks"] = IDNO;
    addFinal();
    EXPECT_EQ(boxes, Lines{"\\Strings\\Alerts\\NotAllPrelimMarks"});
    EXPECT_EQ(Doc().m_events[0].m_rounds[0].GetFlightCount(), 2);
    EXPECT_EQ(Doc().m_events[0].m_rounds[0].m_flights[0].m_athletes[1].m_marks.GetSize(), 2);
    EXPECT_EQ(Tree().size(), 6u);

    // Yes pads the missing mark and makes the final of the best three.
    boxes.clear();
    answers.clear();
    addFinal();
    EXPECT_EQ(boxes, (Lines{"\\Strings\\Alerts\\NotAllPrelimMarks", "\\Strings\\Alerts\\FinalMessage"}));
    EXPECT_EQ(Tree(), (Lines{"Long Jump  (101)", "  Round 1", "    Flight 1", "    Flight 2", "    Final",
                             "  Round 2", "    Flight 1"}));
    {
        CTarsionDoc& doc = Doc();
        const CTSRound& r1 = doc.m_events[0].m_rounds[0];
        EXPECT_EQ(r1.m_flights[0].m_athletes[1].m_marks.GetSize(), 3);
        EXPECT_EQ(r1.m_flights[0].m_athletes[1].m_marks[2].m_dMark, MarkNoMark);
        const CTSFlight& fin = r1.m_flights[2];
        ASSERT_EQ(fin.m_nNumber, FlightCombinedFinal);
        EXPECT_EQ(fin.m_horizontal.m_bFinalPhase, 1);
        ASSERT_EQ(fin.m_athletes.GetSize(), 3);
        ASSERT_EQ(fin.m_orderList.GetSize(), 3);
        // The best three (Cole 7.50, Able 7.20, Eddy 6.90), worst first.
        std::vector<std::string> finalists;
        for (int i = 0; i < 3; ++i) {
            finalists.push_back(ToUtf8(fin.m_athletes[i].m_strLastName));
            const CAthlete& source = doc.GetAthlete(fin.m_orderList[i]);
            EXPECT_EQ(source.m_strID, fin.m_athletes[i].m_strID);
            EXPECT_EQ(source.m_nStatus, StatusCheckedIn);
        }
        EXPECT_EQ(finalists, (Lines{"Eddy", "Able", "Cole"}));
        EXPECT_EQ(doc.m_bRebuildOrder, 1);
    }
    EXPECT_EQ(Enables(), "AddFlight SendRound GetResult CheckIn Preferences");

    // Again: the existing final is kept on No, replaced on Yes, and the tree
    // shows one final whichever the answer.
    boxes.clear();
    answers["\\Strings\\Alerts\\EventExists"] = IDNO;
    Doc().m_events[0].m_rounds[0].m_flights[2].m_athletes[0].m_strFirstName = u"kept";
    addFinal();
    EXPECT_EQ(boxes, Lines{"\\Strings\\Alerts\\EventExists"});
    EXPECT_EQ(boxTexts.back(),
              "An event exists with that event, round, flight.  Do you wish to overwrite it?\n\n"
              "WARNING: Any existing marks will be overwritten!");
    EXPECT_EQ(ToUtf8(Doc().m_events[0].m_rounds[0].m_flights[2].m_athletes[0].m_strFirstName), "kept");
    answers.clear();
    boxes.clear();
    addFinal();
    EXPECT_EQ(boxes, (Lines{"\\Strings\\Alerts\\EventExists", "\\Strings\\Alerts\\FinalMessage"}));
    EXPECT_EQ(Doc().m_events[0].m_rounds[0].GetFlightCount(), 3);
    EXPECT_EQ(ToUtf8(Doc().m_events[0].m_rounds[0].m_flights[2].m_athletes[0].m_strFirstName), "");
    EXPECT_EQ(Tree(), (Lines{"Long Jump  (101)", "  Round 1", "    Flight 1", "    Flight 2", "    Final",
                             "  Round 2", "    Flight 1"}));

    // A flight added now is flight 3, in front of the final, whose stored
    // references move with it.
    const int finalRefBefore = Doc().m_events[0].m_rounds[0].m_flights[2].m_orderList[0];
    // The tree was built again with the round still selected.
    EXPECT_EQ(Selected(), "Round 1");
    EXPECT_EQ(Enables(), "AddFlight SendRound GetResult CheckIn Preferences");
    Then([](CDialog& d) {
        EXPECT_EQ(ToUtf8(KUi::Text(d, IDC_ADD_FLIGHT_LABEL)), "Long Jump:\nRound 1: Add Flight/Final 3");
        KUi::Click(d, IDC_ADD_FLIGHT_FLIGHT);
    });
    ASSERT_TRUE(Menu(ID_ADD_FLIGHT));
    EXPECT_EQ(Tree(), (Lines{"Long Jump  (101)", "  Round 1", "    Flight 1", "    Flight 2", "    Flight 3",
                             "    Final", "  Round 2", "    Flight 1"}));
    EXPECT_EQ(TreeData()[5], "    Final=3");
    const CTSRound& r1 = Doc().m_events[0].m_rounds[0];
    EXPECT_EQ(r1.m_flights[2].m_nNumber, 3);
    // The final's references name flights 0 and 1, which did not move.
    EXPECT_EQ(r1.m_flights[3].m_orderList[0], finalRefBefore);

    // The round's data went nowhere but the document: the data file is
    // written by the program's own roads (screens, exit), not here.
    EXPECT_EQ(KModal::UnansweredCount(), 0);
}

}  // namespace

namespace {

TEST_F(EventTreeTest, TheTreeFillsTheWindowBelowTheToolbarAndTheStartTimerFiresOnce) {
    Start();
    const KRect first = View().GetItemRect(IDC_EVENT_TREE);
    for (const KSize size : {KSize{900, 700}, KSize{640, 480}, KSize{1200, 300}}) {
        KUi::Resize(Frame(), size.cx, size.cy);
        const KRect area = Frame().GetViewRect();
        EXPECT_EQ(View().GetClientSize().cx, area.Width());
        EXPECT_EQ(View().GetClientSize().cy, area.Height());
        const KRect tree = View().GetItemRect(IDC_EVENT_TREE);
        // The margins stay: left and top as in the form, the right as the left.
        EXPECT_EQ(tree.left, first.left);
        EXPECT_EQ(tree.top, first.top);
        EXPECT_EQ(tree.Width(), area.Width() - 2 * first.left);
        EXPECT_EQ(tree.Height(), area.Height() - first.left - first.top);
    }
    // The start timer runs at 250 ms and stops after its first tick.
    ASSERT_TRUE(View().IsTimerActive(IDT_VIEW_START));
    EXPECT_EQ(View().GetTimerPeriod(IDT_VIEW_START), 250);
    EXPECT_TRUE(KUi::Timer(View(), IDT_VIEW_START));
    KUi::Pump();
    EXPECT_FALSE(View().IsTimerActive(IDT_VIEW_START));
    // Enter and Esc in the tree leave the view as it is.
    KUi::Key(View(), VK_ESCAPE);
    KUi::Key(View(), VK_RETURN);
    EXPECT_TRUE(View().IsWindowCreated());
}

}  // namespace
