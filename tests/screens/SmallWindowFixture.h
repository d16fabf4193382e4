// What the small windows of the screens meet when the program runs, on the
// headless backend: the program's store from the default table (settings
// and English texts), the configured board table, the program's message
// box with every box answered by its first button and noted by key, and a
// meet built in a few lines.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "foundation/Registry.h"
#include "model/TarsionDoc.h"
#include "platform/Backend.h"
#include "platform/TestDriver.h"
#include "resources/Defaults.h"
#include "shell/MessageBoxDlg.h"

class SmallWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        KModal::Clear();
        m_previousStore = theRegistry;
        theRegistry = CreateDefaultRegistry();
        CJumpBoardInfo::Init();
        m_previousLookup = SetTextLookup([](const CString& key) { return theRegistry->GetText(key); });
        m_sink.SetInitialized(true);
        m_previousSink = SetMessageSink(&m_sink);
        AnswerMessageBoxes([this](const CString&, unsigned, const CString& key) {
            m_messages.push_back(ToUtf8(key));
            return IDOK;
        });
    }
    void TearDown() override {
        EXPECT_EQ(KModal::UnansweredCount(), 0) << "a window opened that nobody answered";
        KModal::Clear();
        SetMessageSink(m_previousSink);
        SetTextLookup(m_previousLookup);
        CJumpBoardInfo::Exit();
        delete theRegistry;
        theRegistry = m_previousStore;
    }

    // Runs the window modally; asUser acts as the official and must end it.
    static int RunAsUser(CDialog& window, std::function<void(CDialog&)> asUser) {
        KModal::Push(std::move(asUser));
        return window.DoModal();
    }

    // A new event with round 1 of the type and one flight; its flight.
    CTSFlight& AddFlight(const char* name, uint32_t type, int flightNumber = 1, int eventNumber = 101) {
        const int e = doc.AddEvent(eventNumber, 1, flightNumber);
        doc.m_events[e].m_strName = FromUtf8(name);
        doc.m_events[e].m_rounds[0].m_nType = type;
        return doc.m_events[e].m_rounds[0].m_flights[0];
    }
    CTSRound& Round(int event = 0) { return doc.m_events[event].m_rounds[0]; }
    // An athlete with one mark per value, its order one past the last.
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

    CTarsionDoc doc;
    std::vector<std::string> m_messages;  // the store keys of the message boxes shown

private:
    KRegistry* m_previousStore = nullptr;
    KTextLookup m_previousLookup;
    CMessageBoxSink m_sink;
    KMessageSink* m_previousSink = nullptr;
};
