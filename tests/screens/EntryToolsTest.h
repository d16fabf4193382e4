// The base of the entry tools' tests: the screen-test base with every
// message box answered with its first button and its store key recorded,
// and a meet of one flight with one athlete.
#pragma once

#include <string>
#include <vector>

#include "foundation/Format.h"
#include "shell/MessageBoxDlg.h"
#include "tests/support/ScreenTest.h"

class EntryToolsTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        AnswerMessageBoxes([this](const CString&, unsigned, const CString& key) {
            m_messages.push_back(ToUtf8(key));
            return IDOK;
        });
    }

    // Event 101 of the type, round 1, flight 1 in the system, with Ann Smith
    // checked in.
    CTSFlight& OneFlight(uint32_t type = EventTypeLongJump, int system = MeasureMetric) {
        doc.m_events.RemoveAll();
        MeetBuilder b(doc);
        b.Event(101, "Long Jump", type).Athlete("12", "Smith", "Ann");
        if (system == MeasureEnglish) b.English();
        return b.CurrentFlight();
    }
    CAthlete& Athlete() { return doc.m_events[0].m_rounds[0].m_flights[0].m_athletes[0]; }
    static void AddMark(CAthlete& a, double mark, double wind = WindNone) {
        CMark m;
        m.m_dMark = mark;
        m.m_dWind = wind;
        a.m_marks.Add(m);
    }

    std::vector<std::string> m_messages;
};
