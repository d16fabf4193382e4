// The athlete editor as an official uses it: adding an athlete by hand to
// the end of a flight, editing an athlete's ID, names and affiliation,
// refusing an empty ID and a full flight, and Cancel changing nothing.
#include "screens/AddEditAthleteDlg.h"

#include <functional>

#include "resources/SmallWindowIds.h"
#include "shell/Openers.h"
#include "tests/screens/SmallWindowFixture.h"

namespace {

// Runs the athlete editor on a small meet built in the fixture's document, with a callable typing
// and clicking as the user. Tests copy the flight by value beforehand and compare it afterwards,
// so that unwanted changes show as well as wanted ones. Besides the records they watch two
// document flags and the list of messages; the flags are zeroed after the meet is built, so a 1
// can only come from the editor. RunEditor fills the dialog's members directly, while the last
// test goes through the opener and its request.
class AddEditAthleteTest : public SmallWindowTest {
protected:
    // Runs the editor on flight (0, 0, flight): athlete -1 adds one.
    int RunEditor(int flight, int athlete, std::function<void(CDialog&)> asUser) {
        CAddEditAthleteDlg dlg;
        dlg.m_pDoc = &doc;
        // Tests that use RunEditor keep the edited flight in the first event and round. Flight and
        // athlete are positions counted from 0, not the flight's number or the athlete's ID.
        dlg.m_nEvent = dlg.m_nRound = 0;
        dlg.m_nFlight = flight;
        dlg.m_nAthlete = athlete;
        return RunAsUser(dlg, std::move(asUser));
    }
    // All four fields are typed, so an empty string clears what a field held; tests rely on this
    // to remove an ID or an affiliation. The texts are UTF-8, which lets names such as "Zoë" pass
    // through.
    void TypeAthlete(CDialog& d, const char* id, const char* first, const char* last, const char* affiliation) {
        EXPECT_TRUE(KUi::Type(d, IDC_ATHLETE_ID, FromUtf8(id)));
        EXPECT_TRUE(KUi::Type(d, IDC_ATHLETE_FIRST_NAME, FromUtf8(first)));
        EXPECT_TRUE(KUi::Type(d, IDC_ATHLETE_LAST_NAME, FromUtf8(last)));
        EXPECT_TRUE(KUi::Type(d, IDC_ATHLETE_AFFILIATION, FromUtf8(affiliation)));
    }
};

TEST_F(AddEditAthleteTest, AnAddedAthleteRunsAfterEveryOrderOfTheFlight) {
    struct Case {
        const char* what;
        std::vector<int> orders;  // of the athletes already in the flight
        // The highest order in the flight plus one. Orders 1, 2, 7 give 8, not the count plus one
        // (4); orders 4, 1, 3, 2 give 5, not the last one plus one (3); an empty flight gives 1.
        int newOrder;
    } cases[] = {
        {"five in order", {1, 2, 3, 4, 5}, 6},
        {"orders with gaps", {1, 2, 7}, 8},
        {"orders out of index order", {4, 1, 3, 2}, 5},
        {"an empty flight", {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one document and one message list, so both are emptied before the next
        // flight is built.
        doc.m_events.RemoveAll();
        m_messages.clear();
        CTSFlight& flight = AddFlight("Long Jump", EventTypeLongJump);
        // The athletes already there all have the ID "1"; only their orders matter to this test.
        for (size_t i = 0; i < c.orders.size(); ++i) AddAthlete(flight, "1", "Old").m_nOrder = c.orders[i];
        const CTSFlight before = flight;
        doc.m_bRecomputeUp = 0;
        doc.m_bRebuildOrder = 0;

        const int result = RunEditor(0, -1, [&](CDialog& d) {
            EXPECT_EQ(ToUtf8(d.GetWindowText()), "Add/Edit Athlete");
            EXPECT_EQ(ToUtf8(KUi::Text(d, IDC_ATHLETE_ID_LABEL)), "ID:");
            EXPECT_EQ(ToUtf8(KUi::Text(d, IDC_ATHLETE_FIRST_NAME_LABEL)), "First Name:");
            EXPECT_EQ(ToUtf8(KUi::Text(d, IDC_ATHLETE_LAST_NAME_LABEL)), "Last Name:");
            EXPECT_EQ(ToUtf8(KUi::Text(d, IDC_ATHLETE_AFFILIATION_LABEL)), "Affiliation:");
            EXPECT_EQ(ToUtf8(KUi::Text(d, IDC_ATHLETE_ID)), "");
            TypeAthlete(d, "77", "Zoë", "Müller", "Lakeside");
            KUi::Click(d, IDOK);
        });
        EXPECT_EQ(result, IDOK);
        // Stops the test here if nothing was added, before the last element is taken for the new
        // athlete.
        ASSERT_EQ(flight.m_athletes.GetSize(), int(c.orders.size()) + 1);
        for (int i = 0; i < before.m_athletes.GetSize(); ++i)
            EXPECT_TRUE(flight.m_athletes[i].SameRecord(before.m_athletes[i])) << i;
        // A new athlete goes to the end of the array whatever the orders are: after five athletes
        // it is at index 5.
        const CAthlete& added = flight.m_athletes[flight.m_athletes.GetUpperBound()];
        EXPECT_EQ(ToUtf8(added.m_strID), "77");
        EXPECT_EQ(ToUtf8(added.m_strFirstName), "Zoë");
        EXPECT_EQ(ToUtf8(added.m_strLastName), "Müller");
        EXPECT_EQ(ToUtf8(added.m_strAffiliation), "Lakeside");
        EXPECT_EQ(added.m_nOrder, c.newOrder);
        EXPECT_EQ(added.m_nHandAdded, 1);
        EXPECT_EQ(added.m_nStatus, StatusNotCheckedIn);
        EXPECT_EQ(added.m_marks.GetSize(), 0);
        // The owner must be the flight stored in the document, not a temporary copy that the
        // editor may have worked on.
        EXPECT_EQ(added.m_pOwner, &flight);
        EXPECT_EQ(doc.m_bRecomputeUp, 1);
        // Adding raises both flags, which editing, cancelling and refusal leave at 0 in the tests
        // below.
        EXPECT_EQ(doc.m_bRebuildOrder, 1);
        EXPECT_EQ(m_messages, (std::vector<std::string>{"\\Strings\\Info\\AthleteAdded"}));
    }
}

TEST_F(AddEditAthleteTest, EditingChangesTheFourTextsOnly) {
    CTSFlight& flight = AddFlight("Long Jump", EventTypeLongJump);
    // A bystander in the same flight, whose record must come through the edit unchanged.
    AddAthlete(flight, "12", "Smith", "Ann", "Lakeside", {7.10, MarkFoul});
    CAthlete& edited = AddAthlete(flight, "14", "Jones", "Bo", "Hilltop", {6.80});
    // Status, order and board are set by hand so that an edit which rebuilt the record instead of
    // changing it would be noticed.
    edited.m_nStatus = StatusQualified;
    edited.m_nOrder = 9;
    edited.m_nBoard = 2;
    const CTSFlight before = flight;
    doc.m_bRecomputeUp = 0;
    doc.m_bRebuildOrder = 0;

    const int result = RunEditor(0, 1, [&](CDialog& d) {
        EXPECT_EQ(ToUtf8(KUi::Text(d, IDC_ATHLETE_ID)), "14");
        EXPECT_EQ(ToUtf8(KUi::Text(d, IDC_ATHLETE_FIRST_NAME)), "Bo");
        EXPECT_EQ(ToUtf8(KUi::Text(d, IDC_ATHLETE_LAST_NAME)), "Jones");
        EXPECT_EQ(ToUtf8(KUi::Text(d, IDC_ATHLETE_AFFILIATION)), "Hilltop");
        TypeAthlete(d, "41", "Bob", "Jonas", "");
        KUi::Click(d, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    ASSERT_EQ(flight.m_athletes.GetSize(), 2);
    EXPECT_TRUE(flight.m_athletes[0].SameRecord(before.m_athletes[0]));
    // The expected record is the old one with four texts replaced, so SameRecord also checks that
    // marks, status, order and board survived.
    CAthlete expected = before.m_athletes[1];
    expected.m_strID = u"41";
    expected.m_strFirstName = u"Bob";
    expected.m_strLastName = u"Jonas";
    expected.m_strAffiliation = u"";
    EXPECT_TRUE(flight.m_athletes[1].SameRecord(expected));
    EXPECT_EQ(doc.m_bRecomputeUp, 0);
    EXPECT_EQ(doc.m_bRebuildOrder, 0);
    // An edit is silent, whereas adding an athlete shows a message.
    EXPECT_TRUE(m_messages.empty());
}

// The data-entry screen of a combined final copies the marks back to the
// athlete of the round's other flights that is the same person (ID, names
// and affiliation): that athlete takes the edit too, and nobody else does.
TEST_F(AddEditAthleteTest, EditingAnAthleteOfACombinedFinalEditsTheAthleteItCameFrom) {
    CTSFlight& first = AddFlight("Long Jump", EventTypeLongJump);
    AddAthlete(first, "12", "Smith", "Ann", "Lakeside", {7.10});
    CTSRound& round = Round();
    round.AddFlight(2);
    round.AddFlight(FlightCombinedFinal);
    round.Relink();
    // The references to the second and third flights are taken after both AddFlight calls, because
    // a growing array may move its elements. The reference first is not used again after this.
    CTSFlight& second = round.m_flights[1];
    AddAthlete(second, "20", "Brown", "Cy", "Riverside", {6.50});
    // Ann Smith now stands in two ordinary flights with different marks. The final below repeats
    // the 7.20 from this one, yet the edit is expected in the first flight: the person decides,
    // not the mark.
    AddAthlete(second, "12", "Smith", "Ann", "Lakeside", {7.20});  // the finalist's flight
    CTSFlight& final = round.m_flights[2];
    ASSERT_EQ(final.m_nNumber, FlightCombinedFinal);
    AddAthlete(final, "12", "Smith", "Ann", "Lakeside", {7.20});
    // An athlete of the same name in another event is not the source.
    CTSFlight& otherEvent = AddFlight("Triple Jump", EventTypeTripleJump, 1, 102);
    AddAthlete(otherEvent, "12", "Smith", "Ann", "Lakeside");

    // Flight position 2 is the combined final, and athlete 0 is its only athlete.
    EXPECT_EQ(RunEditor(2, 0,
                        [&](CDialog& d) {
                            KUi::Type(d, IDC_ATHLETE_LAST_NAME, u"Smith-Lee");
                            KUi::Click(d, IDOK);
                        }),
              IDOK);
    // Read again from the document, since adding the second event may have moved the rounds that
    // the earlier references named.
    const CTSRound& r = doc.m_events[0].m_rounds[0];
    EXPECT_EQ(ToUtf8(r.m_flights[2].m_athletes[0].m_strLastName), "Smith-Lee");
    // The first flight's Ann Smith is the first same person in flight order.
    EXPECT_EQ(ToUtf8(r.m_flights[0].m_athletes[0].m_strLastName), "Smith-Lee");
    // Athlete 1 of the second flight is the same person too, but the search ends at the first
    // match, so this one keeps the old name.
    EXPECT_EQ(ToUtf8(r.m_flights[1].m_athletes[1].m_strLastName), "Smith");
    EXPECT_EQ(ToUtf8(r.m_flights[1].m_athletes[0].m_strLastName), "Brown");
    EXPECT_EQ(ToUtf8(doc.m_events[1].m_rounds[0].m_flights[0].m_athletes[0].m_strLastName), "Smith");
    // The edit carries over the texts only: the source athlete keeps its own 7.10 and doesn't take
    // the final's 7.20.
    EXPECT_EQ(r.m_flights[0].m_athletes[0].m_marks[0].m_dMark, 7.10);
}

TEST_F(AddEditAthleteTest, EditingAnOrdinaryFlightLeavesTheSamePersonElsewhereAlone) {
    CTSFlight& first = AddFlight("Long Jump", EventTypeLongJump);
    AddAthlete(first, "12", "Smith", "Ann", "Lakeside");
    Round().AddFlight(2);
    Round().Relink();
    AddAthlete(Round().m_flights[1], "12", "Smith", "Ann", "Lakeside");

    // Flight position 1 is an ordinary flight. The copying seen in the test above belongs to the
    // combined final, so the twin in flight 0 keeps ID 12.
    RunEditor(1, 0, [](CDialog& d) {
        KUi::Type(d, IDC_ATHLETE_ID, u"13");
        KUi::Click(d, IDOK);
    });
    EXPECT_EQ(ToUtf8(Round().m_flights[1].m_athletes[0].m_strID), "13");
    EXPECT_EQ(ToUtf8(Round().m_flights[0].m_athletes[0].m_strID), "12");
}

// An empty ID is refused and the window stays open, in both modes; Cancel
// after anything typed changes nothing, field for field.
TEST_F(AddEditAthleteTest, AnEmptyIdIsRefusedAndCancelChangesNothing) {
    struct Case {
        const char* what;
        int athlete;  // -1 adds
        bool tryOk;   // OK with an empty ID first
    } cases[] = {
        {"add, cancelled", -1, false},
        {"add, empty ID, then cancelled", -1, true},
        {"edit, cancelled", 0, false},
        {"edit, ID removed, then cancelled", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        doc.m_events.RemoveAll();
        m_messages.clear();
        CTSFlight& flight = AddFlight("Shot Put", EventTypeShotPut);
        AddAthlete(flight, "12", "Smith", "Ann", "Lakeside", {15.10});
        AddAthlete(flight, "14", "Jones", "Bo", "Hilltop");
        // Taken after both athletes are in, as it stands for the whole flight that must be found
        // again after Cancel.
        const CTSFlight before = flight;
        doc.m_bRecomputeUp = 0;
        doc.m_bRebuildOrder = 0;

        const int result = RunEditor(0, c.athlete, [&](CDialog& d) {
            // Only the ID is left empty when OK is tried; the other three fields still change, so
            // Cancel has something to discard in each case.
            TypeAthlete(d, c.tryOk ? "" : "99", "New", "Name", "Elsewhere");
            if (c.tryOk) {
                KUi::Click(d, IDOK);
                // The refusal is checked while the window is open. Afterwards only the IDCANCEL of
                // the click below would be seen, and that is the same with or without the attempt.
                EXPECT_TRUE(d.IsModalRunning()) << "the window closed on an empty ID";
                EXPECT_EQ(m_messages, (std::vector<std::string>{"\\Strings\\Alerts\\EnterAthleteID"}));
                // The focus goes to the ID field, where the missing text has to be typed.
                EXPECT_EQ(d.GetFocusId(), IDC_ATHLETE_ID);
            }
            KUi::Click(d, IDCANCEL);
        });
        EXPECT_EQ(result, IDCANCEL);
        EXPECT_TRUE(flight.SameRecord(before));
        EXPECT_EQ(doc.m_bRecomputeUp, 0);
        EXPECT_EQ(doc.m_bRebuildOrder, 0);
        // In the other cases the one alert has already been checked inside the callable.
        if (!c.tryOk) {
            EXPECT_TRUE(m_messages.empty());
        }
    }
}

TEST_F(AddEditAthleteTest, AFullFlightRefusesTheNextAthleteAndAddsNothing) {
    CTSFlight& flight = AddFlight("Long Jump", EventTypeLongJump);
    // Fills the flight to exactly MaxAthletes, so the next athlete is the first one too many.
    // Repeated IDs are no obstacle here.
    for (int i = 0; i < MaxAthletes; ++i) AddAthlete(flight, "1", "Runner");
    ASSERT_EQ(flight.m_athletes.GetSize(), MaxAthletes);
    const CTSFlight before = flight;
    doc.m_bRecomputeUp = 0;
    doc.m_bRebuildOrder = 0;

    const int result = RunEditor(0, -1, [&](CDialog& d) {
        TypeAthlete(d, "256", "One", "Toomany", "");
        KUi::Click(d, IDOK);
    });
    // The callable clicks OK and never Cancel, so the editor itself closes with IDCANCEL on a full
    // flight. An empty ID, by contrast, keeps the window open.
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(m_messages, (std::vector<std::string>{"\\Strings\\Alerts\\TooMuchData"}));
    EXPECT_TRUE(flight.SameRecord(before));
    EXPECT_EQ(doc.m_bRecomputeUp, 0);
    EXPECT_EQ(doc.m_bRebuildOrder, 0);
}

}  // namespace

namespace {

// Through the opener: mode 1 edits the request's athlete, mode 0 adds one.
TEST_F(AddEditAthleteTest, TheOpenerAddsOrEditsAsTheRequestSays) {
    CTSFlight& flight = AddFlight("Long Jump", EventTypeLongJump);
    AddAthlete(flight, "12", "Smith", "Ann");
    AddAthlete(flight, "14", "Jones", "Bo");
    // The reference names event 0, round 0 and flight 0; which athlete is meant and whether to
    // edit or add is set separately.
    KOpenRequest request{nullptr, &doc, KFlightRef(0, 0, 0)};
    request.athlete = 1;
    request.mode = 1;
    // The user's part is queued before Open is called, because Open returns the window's result
    // and so comes back only after it has closed.
    ThenAsUser([](CDialog& d) {
        EXPECT_EQ(ToUtf8(KUi::Text(d, IDC_ATHLETE_ID)), "14");
        KUi::Type(d, IDC_ATHLETE_ID, u"41");
        KUi::Click(d, IDOK);
    });
    EXPECT_EQ(KOpeners::Open(KWindow::AddEditAthlete, request), IDOK);
    EXPECT_EQ(ToUtf8(flight.m_athletes[1].m_strID), "41");

    // The same request is used again with athlete still 1. In mode 0 that index must have no
    // effect: the ID field starts empty and the new athlete goes to the end, at index 2.
    request.mode = 0;
    ThenAsUser([](CDialog& d) {
        EXPECT_EQ(ToUtf8(KUi::Text(d, IDC_ATHLETE_ID)), "");
        KUi::Type(d, IDC_ATHLETE_ID, u"50");
        KUi::Click(d, IDOK);
    });
    EXPECT_EQ(KOpeners::Open(KWindow::AddEditAthlete, request), IDOK);
    ASSERT_EQ(flight.m_athletes.GetSize(), 3);
    EXPECT_EQ(ToUtf8(flight.m_athletes[2].m_strID), "50");
}

}  // namespace
