// The base of the vertical data-entry screen's tests: the screen-test base
// with every message box recorded by its key and answered as the test
// says (the first button unless told), a high jump of the test's own, the
// screen opened as the athlete list opens it, and the athlete list's own
// steps after the screen returns: the order rebuilt when asked, who is up
// chosen again, the alive group moved on.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "foundation/Format.h"
#include "model/FlightRef.h"
#include "model/Ranking.h"
#include "resources/AthleteDataIds.h"
#include "resources/VerticalDataIds.h"
#include "screens/VerticalDataDlg.h"
#include "shell/MessageBoxDlg.h"
#include "shell/Openers.h"
#include "tests/support/ScreenTest.h"

class VerticalTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        AnswerMessageBoxes([this](const CString&, unsigned type, const CString& key) {
            const std::string k = ToUtf8(key);
            m_messages.push_back(k);
            m_types.push_back(type);
            const auto it = m_answers.find(k);
            return it == m_answers.end() ? IDOK : it->second;
        });
        Rulebook(RulebookWorldAthletics);
    }

    void Rulebook(int rulebook) {
        theRegistry->SetInt(u"\\General\\Rulebook", rulebook);
        doc.UpdateRulebookFlag();
    }
    // The second button (Cancel, No) for the box of this key.
    void Refuse(const char* key) { m_answers[std::string("\\Strings\\") + key] = IDCANCEL; }

    // A flight of the type with these bar heights; athletes are added with
    // MeetBuilder(doc).Jumper(...).
    MeetBuilder Meet(uint32_t type = EventTypeHighJump, std::initializer_list<double> heights = {1.80, 1.85, 1.90}) {
        doc.m_events.RemoveAll();
        MeetBuilder b(doc);
        b.Event(7, "High Jump", type).Heights(heights);
        if (type == EventTypePoleVault) b.EventRec().m_strName = u"Pole Vault";
        return b;
    }
    CTSFlight& Flight() { return ref.Flight(doc); }
    CAthlete& At(int athlete) { return ref.Athlete(doc, athlete); }

    // Opens the screen for the athlete as the athlete list does (mode 1:
    // entry allowed, 0: view only); asUser acts on it and must close it.
    int Open(int athlete, std::function<void(CVerticalDataDlg&)> asUser, int mode = 1) {
        KOpenRequest request{nullptr, &doc, ref};
        request.athlete = athlete;
        request.mode = mode;
        KModal::Push([asUser](CDialog& d) { asUser(static_cast<CVerticalDataDlg&>(d)); });
        return KOpeners::Open(KWindow::VerticalData, request);
    }
    static void Cell(CVerticalDataDlg& d, int row, int col) {
        EXPECT_TRUE(KUi::GridClick(d, IDC_VERTICAL_GRID, row, col)) << row << "," << col;
    }
    static void Press(CVerticalDataDlg& d, int button) { EXPECT_TRUE(KUi::Click(d, button)) << button; }
    static void Close(CVerticalDataDlg& d) { EXPECT_TRUE(KUi::Tool(d, ID_CLOSE_DATA)); }
    // The grid's rows as the official reads them: "1.80|X|O|".
    static std::vector<std::string> Rows(const CVerticalDataDlg& d) {
        std::vector<std::string> out;
        for (int r = 1; r < d.m_grid.GetRowCount(); ++r) {
            std::string row;
            for (int c = 0; c <= 3; ++c) row += (c ? "|" : "") + ToUtf8(d.m_grid.GetItemText(r, c));
            out.push_back(row);
        }
        return out;
    }
    static std::pair<int, int> Selected(const CVerticalDataDlg& d) {
        const CCellRange s = d.m_grid.GetSelectedRange();
        return s.IsValid() ? std::pair<int, int>{s.minRow, s.minCol} : std::pair<int, int>{-1, -1};
    }
    // An athlete's marks as the grid writes them, a height a text: "XO", "---".
    std::vector<std::string> Marks(int athlete) {
        std::vector<std::string> out;
        for (const CMark& m : At(athlete).m_marks) {
            std::string text;
            for (int code : m.m_nAttempts)
                if (code != AttemptNone) text += code == AttemptMake ? 'O' : code == AttemptMiss ? 'X' : '-';
            out.push_back(text);
        }
        return out;
    }

    // What the athlete list does when the screen has returned: it rebuilds
    // the order when asked and chooses who is up; with alive groups the
    // group moves on past the athlete whose screen it was.
    void ListRefresh(int clicked) {
        CTSFlight& f = Flight();
        const uint32_t type = ref.Type(doc);
        const int n = f.GetAthleteCount(ViewAll);
        doc.m_bNewMark = 0;
        if (doc.m_bRebuildOrder) {
            doc.m_bRebuildOrder = 0;
            doc.m_orderList.SetSize(n);
            f.BuildAthleteRefs(doc.m_orderList, type, n, true, ViewAll, &doc, ref.event, ref.round, ref.flight,
                               f.m_bReorderAfter5 != 0);
        }
        if (f.m_vertical.m_heights.IsEmpty()) return;
        if (f.IsJumpOff()) {
            doc.m_nCurrentAttempt = doc.ComputeUpJumpOff(n, ref.event, ref.round, ref.flight);
        } else if (f.m_vertical.m_nGroupSize == AliveGroupsOff) {
            doc.m_nCurrentAttempt = doc.ComputeUpVertical(-1, n, ref.event, ref.round, ref.flight);
        } else if (doc.HasMarksEntered(ref.event, ref.round, ref.flight, -1, false)) {
            doc.AdvanceAliveGroup(ref.event, ref.round, ref.flight, clicked, n);
            doc.m_orderList.SetSize(n);
            f.BuildAthleteRefs(doc.m_orderList, type, n, true, ViewAll, &doc, ref.event, ref.round, ref.flight, false);
        } else {
            doc.RefillAliveGroup(ref.event, ref.round, ref.flight, n);
        }
    }
    // The athlete list when it opens: the order and who is up.
    void ListOpens() {
        doc.m_bRebuildOrder = 1;
        doc.m_bRecomputeUp = 1;
        ListRefresh(-1);
    }
    // Who the list shows as up (the temporary up first); negative when nobody.
    int Up() {
        const CTSFlight& f = Flight();
        return f.m_upSlots[UpSlotTempUp] >= 0 ? f.m_upSlots[UpSlotTempUp] : f.m_upSlots[UpSlotUp];
    }

    // Places of the flight's athletes, in index order, by the flight's ranking.
    std::vector<int> FlightPlaces(CTarsionDoc& d, const KFlightRef& r) {
        CTSFlight& f = r.Flight(d);
        CSortedArray<int> refs;
        refs.SetSize(f.m_athletes.GetSize());
        f.BuildAthleteRefs(refs, r.Type(d), refs.GetSize(), false, ViewAll, &d, r.event, r.round, r.flight, false);
        ComputeStandings(refs, refs.GetSize(), RankFlight, r.Type(d), false, &d, r.event, r.round, r.flight);
        std::vector<int> out;
        for (int i = 0; i < f.m_athletes.GetSize(); ++i) out.push_back(f.m_athletes[i].m_nFlightPlace);
        return out;
    }
    int Count(const std::string& key) const {
        int n = 0;
        for (const std::string& m : m_messages) n += m == "\\Strings\\" + key;
        return n;
    }
    // The attempt lines of the log.
    std::vector<std::string> AttemptLines() const {
        std::vector<std::string> out;
        for (const std::string& line : app.m_log)
            if (line.rfind("Height ", 0) == 0) out.push_back(line);
        return out;
    }

    KFlightRef ref{0, 0, 0};
    std::vector<std::string> m_messages;
    std::vector<unsigned> m_types;
    std::map<std::string, int> m_answers;
};
