// The main commands of the event tree, case by case: the add-event
// dialog's inputs, the numbers new rounds and flights get and where they go,
// the final's refusals, a flight opened through the athlete list, deleting
// events, help, the scoreboard commands and the keys.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <filesystem>

#include "resources/PreferencesIds.h"
#include "foundation/Format.h"
#include "links/Plugins.h"
#include "links/Scoreboards.h"
#include "shell/AddEventDlg.h"
#include "tests/shell/EventTreeFixture.h"
#include "tests/support/Files.h"

namespace {

namespace fs = std::filesystem;

using EventTreeCommands = EventTreeTest;

// Each case starts from an empty document, lets meet fill it, and then runs the real menu command
// with a script for the dialog. An unknown number makes a new event; a known one gets only the
// round 1 or flight 1 it lacks and keeps its own name and type, which is why the typed name
// "Ignored" never shows in the tree.
TEST_F(EventTreeCommands, TheAddEventDialogMakesAnEventOrWhatAnExistingOneLacks) {
    struct Case {
        const char* what;
        // Null leaves the document empty, so the dialog has to make the event itself.
        std::function<void(CTarsionDoc&)> meet;
        int type;  // list position
        // Only leading digits count: "12b" gives event 12 and "abc" gives event 0.
        const char16_t* number;
        const char16_t* name;
        Lines boxes;
        bool made;  // OK closed the dialog
        // An empty list here means the tree is not compared, not that it should be empty.
        Lines tree;
        std::function<void(CTarsionDoc&)> check;
    } cases[] = {
        {"leading digits", nullptr, 4, u"12b", u"Shot", {}, true, {"Shot  (12)", "  Round 1", "    Flight 1"},
         [](CTarsionDoc& d) { EXPECT_EQ(d.m_events[0].m_rounds[0].m_nType, 0x10080080u); }},
        {"no digits", nullptr, 8, u"abc", u"Weight", {}, true, {"Weight  (0)", "  Round 1", "    Flight 1"},
         [](CTarsionDoc& d) { EXPECT_EQ(d.m_events[0].m_rounds[0].m_nType, 0x10080100u); }},
        {"an event without round 1",
         [](CTarsionDoc& d) {
             // The event starts at round 2, so round 3 has index 1 and the final's reference is
             // (0, 1, 0, 0). Putting round 1 in front moves round 3 to index 2, and the stored
             // reference must be rewritten to match or it would name an athlete of round 2.
             MeetBuilder b(d);
             b.Event(5, "High Jump", EventTypeHighJump, 2).NewRound(3).Athlete("7", "Lee");
             b.Flight(FlightCombinedFinal).CurrentFlight().m_orderList.Add(MakeAthleteRef(0, 1, 0, 0));
         },
         2, u"5", u"Ignored", {}, true,
         {"High Jump  (5)", "  Round 1", "    Flight 1", "  Round 2", "    Flight 1", "  Round 3", "    Flight 1",
          "    Final"},
         [](CTarsionDoc& d) {
             const CTSEvent& e = d.m_events[0];
             EXPECT_EQ(ToUtf8(e.m_strName), "High Jump");
             // The new round is of the event's kind, and the final's
             // reference moved with round 3.
             EXPECT_EQ(e.m_rounds[0].m_nType, EventTypeHighJump);
             EXPECT_EQ(e.m_rounds[2].m_flights[1].m_orderList[0], MakeAthleteRef(0, 2, 0, 0));
         }},
        {"round 1 without flight 1",
         [](CTarsionDoc& d) {
             // The only ordinary flight here is number 2 at index 0. Flight 1 goes in front of it,
             // so Lee's flight moves to index 1, the final to index 2, and the final's reference
             // from (0, 0, 0, 0) to (0, 0, 1, 0).
             MeetBuilder b(d);
             b.Event(5, "Discus", EventTypeDiscusThrow, 1, 2).Athlete("7", "Lee");
             b.Flight(FlightCombinedFinal).CurrentFlight().m_orderList.Add(MakeAthleteRef(0, 0, 0, 0));
         },
         2, u"5", u"Ignored", {}, true, {"Discus  (5)", "  Round 1", "    Flight 1", "    Flight 2", "    Final"},
         [](CTarsionDoc& d) {
             EXPECT_EQ(d.m_events[0].m_rounds[0].m_flights[1].m_athletes[0].m_strLastName, u"Lee");
             EXPECT_EQ(d.m_events[0].m_rounds[0].m_flights[2].m_orderList[0], MakeAthleteRef(0, 0, 1, 0));
         }},
        {"a complete event of that number", [](CTarsionDoc& d) { MeetBuilder(d).Event(5, "Discus"); }, 2, u"5",
         u"Again", {"\\Strings\\Alerts\\EventNumberExists"}, false, {"Discus  (5)", "  Round 1", "    Flight 1"},
         nullptr},
        {"an event with every round but round 1",
         [](CTarsionDoc& d) {
             MeetBuilder b(d);
             b.Event(5, "Discus", EventTypeDiscusThrow, 2);
             // Rounds 2 to MaxRounds + 1 make exactly MaxRounds rounds, so the event is full
             // although number 1 is free. The refusal therefore comes from the count of rounds and
             // not from a number already taken.
             for (int r = 3; r <= MaxRounds + 1; ++r) b.NewRound(r);
         },
         2, u"5", u"Again", {"\\Strings\\Alerts\\TooMuchData"}, false, {}, [](CTarsionDoc& d) {
             EXPECT_EQ(d.m_events[0].GetRoundCount(), MaxRounds);
         }},
    };
    Start();
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        while (!Doc().m_events.IsEmpty()) Doc().DeleteEvent(0);
        if (c.meet) c.meet(Doc());
        Refresh();
        // Boxes gather across cases, so they are emptied after the set-up and before the command
        // whose boxes are compared.
        boxes.clear();
        bool stayedOpen = false;
        // The script is queued before the command because the dialog is modal: Menu comes back
        // only after it has closed. What the script notes in stayedOpen is therefore ready to
        // check after the Menu call.
        Then([&](CDialog& d) {
            KUi::Select(d, IDC_ADD_EVENT_TYPE, c.type);
            KUi::Type(d, IDC_ADD_EVENT_NUMBER, c.number);
            KUi::Type(d, IDC_ADD_EVENT_NAME, c.name);
            KUi::Click(d, IDOK);
            stayedOpen = d.IsModalRunning();
            // After a refused OK the dialog is still running, and without this Cancel the modal
            // loop would have nothing to end it.
            if (stayedOpen) KUi::Click(d, IDCANCEL);
        });
        ASSERT_TRUE(Menu(ID_ADD_EVENT));
        EXPECT_EQ(boxes, c.boxes);
        EXPECT_EQ(stayedOpen, !c.made);
        if (!c.tree.empty()) {
            EXPECT_EQ(Tree(), c.tree);
        }
        if (c.check) c.check(Doc());
    }
    // The last positions of the list, and one it cannot have.
    EXPECT_EQ(EventTypeOfListPosition(0), EventTypePoleVault);
    EXPECT_EQ(EventTypeOfListPosition(5), EventTypeHammerThrow);
    EXPECT_EQ(EventTypeOfListPosition(9), EventTypeOtherThrow);
}

TEST_F(EventTreeCommands, AFullMeetRefusesOneEventMoreAndTheDialogStaysOpen) {
    Start();
    // The events take the numbers 1 to MaxEvents, which fills the list exactly.
    for (int e = 0; e < MaxEvents; ++e) Doc().AddEvent(e + 1, 1, 1);
    bool stayedOpen = false;
    Then([&](CDialog& d) {
        KUi::Select(d, IDC_ADD_EVENT_TYPE, 2);
        KUi::Type(d, IDC_ADD_EVENT_NUMBER, u"9999");
        KUi::Type(d, IDC_ADD_EVENT_NAME, u"One more");
        KUi::Click(d, IDOK);
        stayedOpen = d.IsModalRunning();
        KUi::Click(d, IDCANCEL);
    });
    ASSERT_TRUE(Menu(ID_ADD_EVENT));
    EXPECT_TRUE(stayedOpen);
    // The box is the one for too much data and not EventNumberExists, so it is the number of
    // events that stops the dialog, not a duplicate number.
    EXPECT_EQ(boxes, Lines{"\\Strings\\Alerts\\TooMuchData"});
    EXPECT_EQ(Doc().m_events.GetSize(), MaxEvents);
}

// The new number is the largest one plus one, so gaps stay open: rounds 1 and 3 give 4, not 2.
// Rounds 1 and 0 give 2, and that round goes to index 1 so that round 0 stays last.
TEST_F(EventTreeCommands, ANewRoundIsNumberedAfterTheLargestAndGoesInFrontOfRoundZero) {
    struct Case {
        const char* what;
        std::vector<int> rounds;  // after round 1
        const char* question;
        Lines tree;
        // Where the new round should stand in m_rounds, counted from 0.
        int newIndex;
    } cases[] = {
        {"rounds 1 and 3", {3}, "Jump: Add Round 4?",
         {"Jump  (9)", "  Round 1", "    Flight 1", "  Round 3", "    Flight 1", "  Round 4", "    Flight 1"}, 2},
        {"rounds 1 and 0", {0}, "Jump: Add Round 2?",
         {"Jump  (9)", "  Round 1", "    Flight 1", "  Round 2", "    Flight 1", "  Round 0", "    Flight 1",
          "    Final"},
         1},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        while (!Doc().m_events.IsEmpty()) Doc().DeleteEvent(0);
        MeetBuilder b(Doc());
        b.Event(9, "Jump").Athlete("1", "Able");
        for (int r : c.rounds) b.NewRound(r).Athlete("2", "Baker");
        // Stays -1 in the case without a final, and the reference checks further down are then
        // skipped.
        int finalRound = -1;
        if (c.rounds == std::vector<int>{0}) {
            // Round 0 holds a final that refers to its own first flight.
            finalRound = b.RoundIndex();
            // Round 0 is the second round built, so finalRound is 1 and the reference starts as
            // (0, 1, 0, 0). Round 2 is then inserted at index 1, which pushes round 0 to index 2.
            b.Flight(FlightCombinedFinal).CurrentFlight().m_orderList.Add(MakeAthleteRef(0, finalRound, 0, 0));
        }
        Refresh();
        ASSERT_TRUE(Pick(0));
        // Emptied for each case, because the check below expects exactly one text, the question
        // itself.
        boxTexts.clear();
        ASSERT_TRUE(Menu(ID_ADD_ROUND));
        ASSERT_EQ(boxTexts.size(), 1u);
        EXPECT_EQ(boxTexts[0], c.question);
        EXPECT_EQ(Tree(), c.tree);
        EXPECT_EQ(Doc().m_events[0].m_rounds[c.newIndex].m_flights[0].m_nNumber, 1);
        if (finalRound >= 0) {
            // Round 0 is now the third round: its final's reference followed.
            const CTSRound& zero = Doc().m_events[0].m_rounds[2];
            EXPECT_EQ(zero.m_nNumber, 0);
            EXPECT_EQ(zero.m_flights[1].m_orderList[0], MakeAthleteRef(0, 2, 0, 0));
            // Following the reference to a name shows that it still leads to Baker of round 0 and
            // not to someone in the inserted round.
            EXPECT_EQ(ToUtf8(Doc().GetAthlete(zero.m_flights[1].m_orderList[0]).m_strLastName), "Baker");
        }
    }

    // An event that holds every round it may.
    while (!Doc().m_events.IsEmpty()) Doc().DeleteEvent(0);
    MeetBuilder b(Doc());
    b.Event(9, "Jump");
    // Event makes round 1 and the loop adds 2 to MaxRounds, so there is no room for another.
    for (int r = 2; r <= MaxRounds; ++r) b.NewRound(r);
    Refresh();
    ASSERT_TRUE(Pick(0));
    boxes.clear();
    ASSERT_TRUE(Menu(ID_ADD_ROUND));
    // The order matters in this comparison: the question comes first, and the limit is reported
    // only after it has been accepted.
    EXPECT_EQ(boxes, (Lines{"\\Strings\\General\\AddRound", "\\Strings\\Alerts\\TooMuchData"}));
    EXPECT_EQ(Doc().m_events[0].GetRoundCount(), MaxRounds);
}

// The next number comes from ordinary flights alone, so flights 1 and 2 beside a final and a
// jump-off give 3. The new flight goes in at index 2, behind the last ordinary one, which moves
// the final to index 3 and the jump-off to index 4.
TEST_F(EventTreeCommands, ANewFlightIsNumberedAfterTheOrdinaryFlightsAndTakesTheSetUpBeforeIt) {
    Start();
    MeetBuilder b(Doc());
    b.Event(9, "Jump").Athlete("1", "Able").Flight(2).Athlete("2", "Baker");
    // These values go to flight 2 only, the flight just before the place of the new one. Flight 1
    // keeps its own set-up, so the checks can tell which flight was copied.
    b.CurrentFlight().m_horizontal.m_nQualifyAttempts = 3;
    b.CurrentFlight().m_horizontal.m_nAthletesToFinal = 8;
    b.Flight(FlightCombinedFinal).Athlete("1", "Able");
    b.CurrentFlight().m_orderList.Add(MakeAthleteRef(0, 0, 0, 0));
    b.Flight(FlightJumpOffBase).Athlete("1", "Able");
    b.CurrentFlight().m_orderList.Add(0);  // a jump-off's list holds athlete indices
    b.Event(3, "High Jump", EventTypeHighJump).Flight(2);
    Refresh();

    ASSERT_TRUE(Pick(0, 0));
    Then([](CDialog& d) {
        // The label shows the 3 before a button is chosen, and it reads the same in a round that
        // offers no final.
        EXPECT_EQ(ToUtf8(KUi::Text(d, IDC_ADD_FLIGHT_LABEL)), "Jump:\nRound 1: Add Flight/Final 3");
        KUi::Click(d, IDC_ADD_FLIGHT_FLIGHT);
    });
    ASSERT_TRUE(Menu(ID_ADD_FLIGHT));
    EXPECT_EQ(Tree(), (Lines{"Jump  (9)", "  Round 1", "    Flight 1", "    Flight 2", "    Flight 3", "    Final",
                             "    Jump-Off 1", "High Jump  (3)", "  Round 1", "    Flight 1", "    Flight 2"}));
    const CTSRound& r = Doc().m_events[0].m_rounds[0];
    // Adding the flight marks flight 2 and the new flight as sharing one set-up. Flight 1 is not
    // drawn in and stays at 0.
    EXPECT_EQ(r.m_flights[1].m_horizontal.m_bSharedSetup, 1);
    EXPECT_EQ(r.m_flights[2].m_horizontal.m_bSharedSetup, 1);
    EXPECT_EQ(r.m_flights[2].m_horizontal.m_nAthletesToFinal, 8u);
    EXPECT_EQ(r.m_flights[0].m_horizontal.m_bSharedSetup, 0);
    // The final's reference names flight 0, which did not move; the
    // jump-off's athlete index is not a reference.
    EXPECT_EQ(r.m_flights[3].m_orderList[0], MakeAthleteRef(0, 0, 0, 0));
    EXPECT_EQ(r.m_flights[4].m_orderList[0], 0);

    // A high jump round offers no final.
    ASSERT_TRUE(Pick(1, 0));
    Then([](CDialog& d) {
        EXPECT_EQ(ToUtf8(KUi::Text(d, IDC_ADD_FLIGHT_LABEL)), "High Jump:\nRound 1: Add Flight/Final 3");
        EXPECT_TRUE(KUi::Visible(d, IDC_ADD_FLIGHT_FLIGHT));
        EXPECT_FALSE(KUi::Visible(d, IDC_ADD_FLIGHT_FINAL));
        // Click returns false for a button that is not shown, so a hidden final button cannot be
        // pressed by the script either.
        EXPECT_FALSE(KUi::Click(d, IDC_ADD_FLIGHT_FINAL));
        KUi::Click(d, IDCANCEL);
    });
    ASSERT_TRUE(Menu(ID_ADD_FLIGHT));
    EXPECT_EQ(Doc().m_events[1].m_rounds[0].GetFlightCount(), 2);

    // A round that holds every flight it may.
    CTSRound& full = Doc().m_events[1].m_rounds[0];
    // The loop ends on the count and not on f. Flights 1 and 2 exist already, so numbering goes on
    // from 3 until the round holds MaxFlights.
    for (int f = 3; full.GetFlightCount() < MaxFlights; ++f) full.AddFlight(f);
    Refresh();
    ASSERT_TRUE(Pick(1, 0));
    boxes.clear();
    Then([](CDialog& d) {
        KUi::Click(d, IDC_ADD_FLIGHT_FLIGHT);
        // The refusal leaves the dialog running, so the script has to cancel it before Menu can
        // return.
        EXPECT_TRUE(d.IsModalRunning()) << "the window stays open";
        KUi::Click(d, IDCANCEL);
    });
    ASSERT_TRUE(Menu(ID_ADD_FLIGHT));
    EXPECT_EQ(boxes, Lines{"\\Strings\\Alerts\\TooMuchData"});
    EXPECT_EQ(Doc().m_events[1].m_rounds[0].GetFlightCount(), MaxFlights);
}

// A final needs qualifying attempts, a number of finalists, final attempts and a shared set-up. If
// one is missing, a box appears and the round is left as it was. With all of them present the
// final is made, but with no more athletes than have a mark to rank.
TEST_F(EventTreeCommands, AFinalIsRefusedWithoutItsSetUpAndTakesNoMoreThanTheRankingKept) {
    struct Case {
        const char* what;
        std::function<void(CTSFlight&)> setUp;  // of the first flight
        Lines boxes;
        // When a final is made, this is the size of both its athlete list and its order list.
        int finalists;  // -1: no final
    } cases[] = {
        {"no qualifying attempts", [](CTSFlight& f) { f.m_horizontal.m_nQualifyAttempts = 0; },
         {"\\Strings\\Alerts\\InvalidRound"}, -1},
        {"no athletes to the final", [](CTSFlight& f) { f.m_horizontal.m_nAthletesToFinal = 0; },
         {"\\Strings\\Alerts\\InvalidRound"}, -1},
        {"no final attempts", [](CTSFlight& f) { f.m_horizontal.m_nFinalAttempts = 0; },
         {"\\Strings\\Alerts\\InvalidRound"}, -1},
        {"not shared by the flights", [](CTSFlight& f) { f.m_horizontal.m_bSharedSetup = 0; },
         {"\\Strings\\Alerts\\InvalidRound"}, -1},
        // Two athletes have a measured mark; five are asked for.
        {"fewer finalists than asked for", [](CTSFlight& f) { f.m_horizontal.m_nAthletesToFinal = 5; },
         {"\\Strings\\Alerts\\FinalChanged", "\\Strings\\Alerts\\FinalMessage"}, 2},
        {"as many as asked for", [](CTSFlight& f) { f.m_horizontal.m_nAthletesToFinal = 2; },
         {"\\Strings\\Alerts\\FinalMessage"}, 2},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        while (!Doc().m_events.IsEmpty()) Doc().DeleteEvent(0);
        MeetBuilder b(Doc());
        // Able and Cole have measured marks and Baker has only fouls, so the ranking holds two
        // athletes. Asking for 5 gives a final of 2 and the extra FinalChanged box; asking for 2
        // gives the same final without that box.
        b.Event(9, "Jump").Athlete("1", "Able", "", "", {7.0, 7.1, 7.2}).Athlete("2", "Baker", "", "",
                                                                              {MarkFoul, MarkFoul, MarkFoul});
        b.Flight(2).Athlete("3", "Cole", "", "", {6.0, 6.1, 6.2});
        // Both flights share the set-up; the first flight's decides.
        for (CTSFlight& f : Doc().m_events[0].m_rounds[0].m_flights) SetUpFinal(f, 3);
        // Runs after both flights have a complete set-up and changes one value in the first flight
        // only, so each refusal has a single cause.
        c.setUp(Doc().m_events[0].m_rounds[0].m_flights[0]);
        Refresh();
        ASSERT_TRUE(Pick(0, 0));
        boxes.clear();
        Then([](CDialog& d) { KUi::Click(d, IDC_ADD_FLIGHT_FINAL); });
        ASSERT_TRUE(Menu(ID_ADD_FLIGHT));
        EXPECT_EQ(boxes, c.boxes);
        const CTSRound& r = Doc().m_events[0].m_rounds[0];
        if (c.finalists < 0) {
            EXPECT_EQ(r.GetFlightCount(), 2);
            // Four lines are the event, its round and the two flights, so no final was added.
            EXPECT_EQ(Tree().size(), 4u);
            continue;
        }
        ASSERT_EQ(r.GetFlightCount(), 3);
        EXPECT_EQ(r.m_flights[2].m_athletes.GetSize(), c.finalists);
        EXPECT_EQ(r.m_flights[2].m_orderList.GetSize(), c.finalists);
        EXPECT_EQ(Tree().back(), "    Final");
    }
}

// Choosing a flight only queues the opening of its list; the list itself opens when the queue is
// pumped. When it closes, the selection is cleared, and the tree is rebuilt only if the list
// changed the flights.
TEST_F(EventTreeCommands, AChosenFlightOpensItsAthleteListAndTheTreeFollowsWhatTheListDid) {
    struct Opened {
        // Values are noted while the list is being opened, because the document may have changed
        // by the time the test looks at them.
        KFlightRef flight;
        CDialog* parent;
        int displaySystem;
        int rebuildOrder;
    };
    std::vector<Opened> opened;
    // The opener installed below reads this variable by reference, so each case can change what
    // the list does without installing a new opener. While it is empty the list just answers IDOK.
    std::function<int(KOpenRequest&)> list;
    KOpeners::Replace(KWindow::AthleteList, [&](KOpenRequest& r) {
        opened.push_back({r.flight, r.parent, r.doc->m_nDisplaySystem, r.doc->m_bRebuildOrder});
        return list ? list(r) : IDOK;
    });
    Start();
    MeetBuilder b(Doc());
    b.Event(101, "Long Jump").Flight(2).English().NewRound(2).Event(102, "Shot Put", EventTypeShotPut);
    Refresh();
    // Set to 0 so that the 1 noted by the opener can only have been written by the opening itself.
    Doc().m_bRebuildOrder = 0;

    // The list opens once the selection's signal is over, with the flight's
    // indices and its measure system.
    ASSERT_TRUE(KUi::TreeClickItem(View(), IDC_EVENT_TREE, View().FindNode(0, 0, 1)));
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(KUi::PendingCalls(), 1);
    KUi::Pump();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].flight, KFlightRef(0, 0, 1));
    EXPECT_EQ(opened[0].parent, &Frame());
    EXPECT_EQ(opened[0].displaySystem, MeasureEnglish);
    EXPECT_EQ(opened[0].rebuildOrder, 1);
    EXPECT_EQ(Selected(), "");
    EXPECT_EQ(Enables(), "AddEvent GetResult Preferences");
    // The selection is gone, but the view remembers the event's node, not the flight's, as the
    // item to restore.
    EXPECT_EQ(View().m_hRestoreItem, View().FindNode(0));
    const HTREEITEM kept = View().FindNode(0, 1, 0);

    struct Case {
        const char* what;
        std::function<int(KOpenRequest&)> list;
        KFlightRef pick;
        Lines tree;
        // Whether the tree items were made anew, even where the text of the tree would look the
        // same.
        bool rebuilt;
    } cases[] = {
        {"nothing changed", nullptr, {0, 1, 0},
         {"Long Jump  (101)", "  Round 1", "    Flight 1", "    Flight 2", "  Round 2", "    Flight 1",
          "Shot Put  (102)", "  Round 1", "    Flight 1"},
         false},
        {"the list deleted its flight",
         [](KOpenRequest& r) {
             // The removed flight is the first of round 1. The document is not reset between
             // cases, so this round shows only flight 2 in the next case as well.
             r.doc->m_events[0].m_rounds[0].RemoveFlight(r.flight.flight);
             return 2;
         },
         {0, 0, 0},
         {"Long Jump  (101)", "  Round 1", "    Flight 2", "  Round 2", "    Flight 1", "Shot Put  (102)",
          "  Round 1", "    Flight 1"},
         true},
        {"the standings made a jump-off",
         [](KOpenRequest& r) {
             CTSRound& round = r.flight.Round(*r.doc);
             // The index of the new flight is how the list reports it to the view. The view must
             // put it back to -1 afterwards, or a later opening would find an old index there.
             r.doc->m_nNewFlightIndex = round.AddFlight(FlightJumpOffBase);
             return IDOK;
         },
         {1, 0, 0},
         {"Long Jump  (101)", "  Round 1", "    Flight 2", "  Round 2", "    Flight 1", "Shot Put  (102)",
          "  Round 1", "    Flight 1", "    Jump-Off 1"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        list = c.list;
        // This flight is present in every case, so its item can be compared: the same handle means
        // the tree was kept, a different one means it was rebuilt.
        const HTREEITEM before = View().FindNode(0, 1, 0);
        ASSERT_TRUE(Pick(c.pick.event, c.pick.round, c.pick.flight));
        EXPECT_EQ(opened.back().flight, c.pick);
        EXPECT_EQ(Tree(), c.tree);
        EXPECT_EQ(View().FindNode(0, 1, 0) != before, c.rebuilt);
        EXPECT_EQ(Selected(), "");
        EXPECT_EQ(Enables(), "AddEvent GetResult Preferences");
        EXPECT_EQ(Doc().m_nNewFlightIndex, -1);
    }
    (void)kept;

    // The arrow keys open a flight as a click does.
    list = nullptr;
    // Earlier openings stay in the list, so the checks from here on count how many were added.
    const size_t count = opened.size();
    ASSERT_TRUE(KUi::TreeSelect(View(), IDC_EVENT_TREE, View().FindNode(1, 0, 0), TVC_BYKEYBOARD));
    KUi::Pump();
    ASSERT_EQ(opened.size(), count + 1);
    EXPECT_EQ(opened.back().flight, KFlightRef(1, 0, 0));

    // Two flights passed by before the list could open: only the last one opens.
    const size_t before = opened.size();
    // Both selections happen before the queue is pumped. Had each one kept its own opening, two
    // entries would be added instead of one.
    KUi::TreeSelect(View(), IDC_EVENT_TREE, View().FindNode(0, 0, 0), TVC_BYKEYBOARD);
    KUi::TreeSelect(View(), IDC_EVENT_TREE, View().FindNode(0, 1, 0), TVC_BYKEYBOARD);
    KUi::Pump();
    ASSERT_EQ(opened.size(), before + 1);
    EXPECT_EQ(opened.back().flight, KFlightRef(0, 1, 0));

    // Without an athlete list the stand-in is told and nothing changes.
    KOpeners::Replace(KWindow::AthleteList, nullptr);
    // Earlier calls are cleared so that the count of 1 belongs to the pick that follows.
    KSeams::ClearStandInCalls();
    ASSERT_TRUE(Pick(0, 0, 0));
    EXPECT_EQ(KSeams::CountStandInCalls("Openers::AthleteList"), 1);
    EXPECT_EQ(Selected(), "");
}

// The command works on a selected round only. With nothing selected, or with an event selected,
// Menu returns false and no dialog is asked for.
TEST_F(EventTreeCommands, CheckInOfARoundOpensTheCheckInDialogForThatRound) {
    std::vector<KFlightRef> opened;
    Start();
    MeetBuilder(Doc()).Event(101, "Long Jump").NewRound(2).Event(102, "Shot Put", EventTypeShotPut);
    Refresh();
    EXPECT_FALSE(Menu(ID_CHECKIN_ROUND));  // nothing selected
    ASSERT_TRUE(Pick(0, 1));
    // Without the check-in dialog the stand-in is told.
    ASSERT_TRUE(KUi::Tool(Frame(), ID_CHECKIN_ROUND));
    EXPECT_EQ(KSeams::CountStandInCalls("Openers::CheckInRound"), 1);
    KOpeners::Replace(KWindow::CheckInRound, [&](KOpenRequest& r) {
        EXPECT_EQ(r.doc, &Doc());
        EXPECT_EQ(r.parent, &Frame());
        opened.push_back(r.flight);
        return IDOK;
    });
    ASSERT_TRUE(Menu(ID_CHECKIN_ROUND));
    // The flight part is -1 because the request is for the whole round: event 0, round index 1.
    EXPECT_EQ(opened, std::vector<KFlightRef>{KFlightRef(0, 1, -1)});
    ASSERT_TRUE(Pick(1));
    EXPECT_FALSE(Menu(ID_CHECKIN_ROUND));  // an event is not a round
}

// References hold the event's index, so each one that points behind the deleted event must go down
// by one. Here the final of the third event goes from (2, 0, 0, 0) to (1, 0, 0, 0) and still finds
// Cole.
TEST_F(EventTreeCommands, DeletingAnEventKeepsTheReferencesOfTheEventsAfterIt) {
    Start();
    MeetBuilder b(Doc());
    b.Event(1, "First").Athlete("1", "Able");
    b.Event(2, "Second").Athlete("2", "Baker");
    b.Event(3, "Third").Athlete("3", "Cole", "", "", {7.0});
    b.Flight(FlightCombinedFinal).Athlete("3", "Cole");
    b.CurrentFlight().m_orderList.Add(MakeAthleteRef(2, 0, 0, 0));
    Refresh();

    ASSERT_TRUE(Pick(0));
    // Answers are looked up by the string id of the box. A No must leave both the meet and the
    // selection alone, so DeleteSelected is still enabled afterwards.
    answers["\\Strings\\Prompts\\DeleteThisEvent"] = IDNO;
    ASSERT_TRUE(Menu(ID_DELETE_SELECTED_EVENT));
    EXPECT_EQ(boxTexts.back(), "First\n\nDelete this event?");
    EXPECT_EQ(Doc().m_events.GetSize(), 3);
    EXPECT_EQ(Enables(), "AddEvent GetResult DeleteSelected Preferences");

    // With no answer set the box counts as accepted. The event is still selected after the No, so
    // the command can run again without another Pick.
    answers.clear();
    ASSERT_TRUE(Menu(ID_DELETE_SELECTED_EVENT));
    ASSERT_EQ(Doc().m_events.GetSize(), 2);
    EXPECT_EQ(Tree(), (Lines{"Second  (2)", "  Round 1", "    Flight 1", "Third  (3)", "  Round 1", "    Flight 1",
                             "    Final"}));
    const CTSFlight& fin = Doc().m_events[1].m_rounds[0].m_flights[1];
    ASSERT_EQ(fin.m_orderList.GetSize(), 1);
    EXPECT_EQ(fin.m_orderList[0], MakeAthleteRef(1, 0, 0, 0));
    EXPECT_EQ(ToUtf8(Doc().GetAthlete(fin.m_orderList[0]).m_strLastName), "Cole");
    EXPECT_EQ(Selected(), "");
    EXPECT_EQ(Enables(), "AddEvent GetResult Preferences");
    // Delete Selected is for an event only.
    ASSERT_TRUE(Pick(0, 0));
    EXPECT_FALSE(Menu(ID_DELETE_SELECTED_EVENT));
}

TEST_F(EventTreeCommands, DeleteAllEmptiesTheMeetAndRemovesTheDataFile) {
    Start();
    MeetBuilder(Doc()).Event(1, "First").Event(2, "Second");
    // The file has to be on disk first, or its absence at the end would prove nothing.
    ASSERT_TRUE(Doc().SaveDataFile());
    ASSERT_TRUE(fs::exists(home.DataFile()));
    Refresh();

    answers["\\Strings\\Prompts\\AreYouSure"] = IDNO;
    ASSERT_TRUE(Menu(ID_DELETE_ALL_EVENTS));
    EXPECT_EQ(boxTexts.back(), "Are you sure?");
    EXPECT_TRUE(fs::exists(home.DataFile()));
    EXPECT_EQ(Doc().m_events.GetSize(), 2);

    answers.clear();
    // An event is selected before the delete, so the check of the enabled commands also shows that
    // the selection went with it.
    ASSERT_TRUE(Pick(1));
    ASSERT_TRUE(Menu(ID_DELETE_ALL_EVENTS));
    EXPECT_FALSE(fs::exists(home.DataFile()));
    EXPECT_TRUE(Doc().m_events.IsEmpty());
    EXPECT_TRUE(Tree().empty());
    EXPECT_EQ(Enables(), "AddEvent GetResult Preferences");
    // A meet made afterwards is what the next start reads.
    MeetBuilder(Doc()).Event(7, "Later");
    // Nothing here saves the new event explicitly. It comes back after the restart only if leaving
    // the program wrote it to the data file that Delete All had removed.
    theApp.ExitInstance();
    ASSERT_TRUE(theApp.InitInstance({}));
    ASSERT_EQ(Doc().m_events.GetSize(), 1);
    EXPECT_EQ(Tree(), (Lines{"Later  (7)", "  Round 1", "    Flight 1"}));
}

TEST_F(EventTreeCommands, HelpGoesToTheDesktopsOpenerOrSaysTheFileIsMissing) {
    Start();
    const fs::path help = home.Program() / "Tarsion.chm";
    for (int id : {ID_HELP_INDEX, ID_HELP_CONTENTS}) {
        boxes.clear();
        boxTexts.clear();
        ASSERT_TRUE(Menu(id));
        EXPECT_EQ(boxes, Lines{"\\Strings\\Alerts\\NoHelpFile"});
        EXPECT_EQ(boxTexts[0], "Cannot locate help file: " + help.string());
    }
    // Four bytes of plain text are enough, because the program only looks for the file and leaves
    // reading it to the desktop's opener.
    WriteBytes(help, "help");
    FakeRecords().opened.clear();
    boxes.clear();
    for (int id : {ID_HELP_INDEX, ID_HELP_CONTENTS}) ASSERT_TRUE(Menu(id));
    EXPECT_TRUE(boxes.empty());
    ASSERT_EQ(FakeRecords().opened.size(), 2u);
    // Index and contents both hand over the same path, so there is no separate target for either
    // command.
    EXPECT_EQ(FakeRecords().opened[0].first, help.string());
    EXPECT_EQ(FakeRecords().opened[1].first, help.string());
}

TEST_F(EventTreeCommands, TheKeysOfTheMainWindowAndExitUnderAutorun) {
    Start();
    // Alt+O: the preferences sheet, from the window and from the tree.
    int sheets = 0;
    // Each Alt+O opens one modal sheet, so two scripts are queued beforehand, and each ends its
    // own sheet so that Key can return.
    for (int i = 0; i < 2; ++i)
        KModal::Push([&sheets](CDialog& d) {
            if (d.GetTemplateId() == IDD_PREFERENCES) ++sheets;
            d.EndDialog(IDCANCEL);
        });
    EXPECT_TRUE(KUi::Key(Frame(), 'O', KMOD_ALT));
    EXPECT_TRUE(KUi::Key(View(), 'O', KMOD_ALT));
    EXPECT_EQ(sheets, 2);
    EXPECT_EQ(KSeams::CountStandInCalls("PreferencesService::ShowPreferences"), 0);
    // Alt+I: nothing without the scoreboard plug-in.
    KUi::Key(Frame(), 'I', KMOD_ALT);
    EXPECT_EQ(KSeams::CountStandInCalls("Scoreboards::RequestInitialize"), 0);
    // The first run has to end here, because the test starts the program a second time with
    // another command line.
    theApp.ExitInstance();

    // Started with "autorun" the menu's Exit is off, Ctrl+Q still ends the program.
    Start({u"/autorun"});
    bool closed = false;
    Frame().m_onClosed = [&closed] { closed = true; };
    // False means the command is disabled, so the window must still be open before the key is
    // tried.
    EXPECT_FALSE(Menu(ID_FILE_EXIT));
    EXPECT_FALSE(closed);
    EXPECT_TRUE(KUi::Key(View(), 'Q', KMOD_CTRL));
    EXPECT_TRUE(closed);
}

TEST_F(EventTreeCommands, TheScoreboardCommandsNeedTheScoreboardPlugIn) {
    const fs::path target = home.Program() / ScoreboardLibraryFile;
    // The library must be in the program folder before Start, because loading happens during the
    // start and a file copied later would not be found by it.
    fs::copy_file(fs::path(TARSION_STANDIN_DIR) / "standin_scoreboard.so", target);
    Start();
    ASSERT_TRUE(theScoreboardLibrary.IsLoaded());
    EXPECT_TRUE(Menu(ID_SCOREBOARD_INIT));
    EXPECT_TRUE(KUi::Key(Frame(), 'I', KMOD_ALT));
    EXPECT_TRUE(Menu(ID_SCOREBOARD_STOP));
    // They reach the scoreboard manager the start made, not a stand-in.
    EXPECT_NE(theScoreboards, nullptr);
    EXPECT_TRUE(KSeams::StandInCalls().empty());
}

}  // namespace
