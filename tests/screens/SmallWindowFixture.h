// The small windows of the screens on the screen-test base, with the
// configured board table read from the test's store and every message box
// answered by its first button and noted by its key.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "tests/support/ScreenTest.h"

class SmallWindowTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        CJumpBoardInfo::Init();
        AnswerMessageBoxes([this](const CString&, unsigned, const CString& key) {
            m_messages.push_back(ToUtf8(key));
            return IDOK;
        });
    }
    void TearDown() override {
        CJumpBoardInfo::Exit();
        ScreenTest::TearDown();
    }

    // A new event with round 1 of the type and one flight; its flight (valid
    // until the next event is added).
    CTSFlight& AddFlight(const char* name, uint32_t type, int flightNumber = 1, int eventNumber = 101) {
        return MeetBuilder(doc).Event(eventNumber, name, type, 1, flightNumber).CurrentFlight();
    }
    CTSRound& Round(int event = 0) { return doc.m_events[event].m_rounds[0]; }
    // An athlete of any flight with one mark per value, its order one past
    // the flight's athlete count.
    static CAthlete& AddAthlete(CTSFlight& flight, const char* id, const char* last, const char* first = "",
                                const char* affiliation = "", std::initializer_list<double> marks = {},
                                int status = StatusCheckedIn) {
        CAthlete& a = flight.m_athletes[flight.AddAthlete()];
        a.m_strID = FromUtf8(id);
        a.m_strLastName = FromUtf8(last);
        a.m_strFirstName = FromUtf8(first);
        a.m_strAffiliation = FromUtf8(affiliation);
        a.m_nStatus = status;
        a.m_nOrder = flight.m_athletes.GetSize();
        for (double v : marks) {
            CMark m;
            m.m_dMark = v;
            a.m_marks.Add(m);
        }
        return a;
    }

    // A javelin mark of 62.345 as the laser measured it: the three shots'
    // angles and the target's distances.
    static void MeasuredJavelinMark(CMark& mark) {
        mark.m_dMark = 62.345;
        mark.m_control.m_nHorizAngle = 3725;
        mark.m_control.m_nVertAngle = -61;
        mark.m_control2.m_nHorizAngle = 7200;
        mark.m_control2.m_nVertAngle = 59;
        mark.m_target.m_nHorizAngle = 12000;
        mark.m_target.m_nVertAngle = -3600;
        mark.m_target.m_dHorizDist = 62.9;
        mark.m_target.m_dSlopeDist = 63.0125;
        mark.m_target.m_dHeightDiff = -1.5;
    }

    std::vector<std::string> m_messages;  // the store keys of the message boxes shown
};
