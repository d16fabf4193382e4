// The bar heights window and the athlete status dialogs on the screen-test
// base: a high jump (or another event) built in a line, the program clock
// held, and every message box noted by its key and answered with its first
// button unless the test says otherwise for that key.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "foundation/Clock.h"
#include "model/FlightRef.h"
#include "shell/MessageBoxDlg.h"
#include "tests/support/ScreenTest.h"

class StatusWindowsTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        CJumpBoardInfo::Init();
        // Message boxes are answered by their key; the other windows that
        // open while a window runs take their turn from Then().
        KModal::SetFallback([this](CDialog& d) {
            if (auto* box = dynamic_cast<CMessageBoxDlg*>(&d)) {
                m_messages.push_back(ToUtf8(box->m_strKey));
                m_types.push_back(box->m_nType);
                const auto it = m_secondButton.find(ToUtf8(box->m_strKey));
                KUi::Click(d, it != m_secondButton.end() && it->second ? IDCANCEL : IDOK);
                return;
            }
            if (m_windows.empty()) return;
            KModalResponder next = std::move(m_windows.front());
            m_windows.pop_front();
            next(d);
        });
    }
    void TearDown() override {
        EXPECT_TRUE(m_windows.empty()) << "a window the test waited for did not open";
        CJumpBoardInfo::Exit();
        ScreenTest::TearDown();
    }

    // Event 7 of the type, round 1, flight 1, with these bar heights.
    CTSFlight& NewFlight(uint32_t type = EventTypeHighJump, std::initializer_list<double> heights = {}) {
        doc.m_events.RemoveAll();
        MeetBuilder b(doc);
        b.Event(7, "High Jump", type).Heights(heights);
        return b.CurrentFlight();
    }
    CTSFlight& F() { return doc.m_events[0].m_rounds[0].m_flights[0]; }
    CAthlete& A(int i) { return F().m_athletes[i]; }
    // A jumper: one text per bar height, "O" make, "X" miss, "-" pass.
    CAthlete& Jumper(const char* last, const std::vector<const char*>& heights = {}, int status = StatusCheckedIn) {
        MeetBuilder(doc).Jumper("1", last, "Al", "", heights, status);
        return F().m_athletes[F().m_athletes.GetUpperBound()];
    }
    // The athlete list's order list: these athletes of the flight.
    void OrderList(std::initializer_list<int> athletes) {
        doc.m_orderList.RemoveAll();
        for (int a : athletes) doc.m_orderList.Add(MakeAthleteRef(0, 0, 0, a));
    }
    // The next window that opens from the one running (message boxes
    // aside) is answered by asUser.
    void Then(KModalResponder asUser) { m_windows.push_back(std::move(asUser)); }
    // Every message box with this key is answered with its second button
    // (No, Cancel).
    void AnswerSecond(const std::string& key) { m_secondButton[key] = true; }
    std::vector<double> Heights() {
        std::vector<double> out;
        for (int i = 0; i < F().m_vertical.m_heights.GetSize(); ++i) out.push_back(F().m_vertical.m_heights[i]);
        return out;
    }
    // The marks of an athlete as texts: "O", "XO", "---" ...
    std::vector<std::string> Marks(int athlete) {
        std::vector<std::string> out;
        for (const CMark& m : A(athlete).m_marks) {
            std::string text;
            for (int code : m.m_nAttempts)
                text += code == AttemptMake ? "O" : code == AttemptMiss ? "X" : code == AttemptPass ? "-" : "";
            out.push_back(text);
        }
        return out;
    }
    std::vector<std::string> ListLines(CDialog& d, int id) {
        std::vector<std::string> lines;
        for (int i = 0; i < d.GetCount(id); ++i) lines.push_back(ToUtf8(d.GetLBText(id, i)));
        return lines;
    }

    KHeldClock clock;
    std::vector<std::string> m_messages;  // the store keys of the message boxes shown
    std::vector<unsigned> m_types;
    std::map<std::string, bool> m_secondButton;
    std::deque<KModalResponder> m_windows;
};
