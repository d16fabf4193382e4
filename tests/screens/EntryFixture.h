// What the tests of the entry tools share: the program's store with its
// default settings and texts, the texts of the dialogs read from it, the
// messages recorded by key and answered with the first button, the log
// written into a folder of the test's own, and a meet of one flight.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/Format.h"
#include "foundation/Messages.h"
#include "foundation/Registry.h"
#include "model/StoreAccess.h"
#include "model/TarsionDoc.h"
#include "platform/Backend.h"
#include "platform/Types.h"
#include "resources/Defaults.h"
#include "shell/TarsionApp.h"
#include "tests/TestFiles.h"

// Each test swaps process-wide state for its own: the data folder variable, theRegistry, the text
// lookup, the message sink and the log's clock. TearDown puts the former values back, so whatever
// SetUp replaces must also be restored there.
class EntryTest : public ::testing::Test, public KMessageSink {
protected:
    void SetUp() override {
        static std::atomic<int> serial{0};
        // The process id keeps test programs running at once apart, and the serial keeps tests
        // within one process apart. A folder left by an earlier process with the same id is
        // removed first.
        m_folder = std::filesystem::temp_directory_path() /
                   ToUtf8(Format(u"tarsion-entry-%ld-%ld", long(::getpid()), long(serial++)));
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        const char* data = std::getenv("TARSION_DATA_DIR");
        // The flag tells an unset variable from one set to an empty text. The value is copied
        // before setenv, which may invalidate the pointer getenv gave.
        m_hadData = data != nullptr;
        if (data) m_oldData = data;
        ::setenv("TARSION_DATA_DIR", m_folder.c_str(), 1);
        m_previousStore = theRegistry;
        theRegistry = CreateDefaultRegistry();
        m_previousLookup = SetTextLookup([](const CString& key) { return StoreText(key); });
        m_previousSink = SetMessageSink(this);
        // A fixed time makes the log lines comparable as whole texts.
        theApp.m_logTime = [] { return CString(u"12:00:00"); };
        KModal::Clear();
    }
    void TearDown() override {
        KModal::Clear();
        theApp.m_logTime = nullptr;
        SetMessageSink(m_previousSink);
        SetTextLookup(m_previousLookup);
        // Deletes the store made in SetUp, not the previous one, whose pointer was kept and goes
        // back next.
        delete theRegistry;
        theRegistry = m_previousStore;
        if (m_hadData)
            ::setenv("TARSION_DATA_DIR", m_oldData.c_str(), 1);
        else
            ::unsetenv("TARSION_DATA_DIR");
        // With an error code the removal does not throw, so a folder that cannot be removed does
        // not fail the test.
        std::error_code ec;
        std::filesystem::remove_all(m_folder, ec);
    }

    int ShowMessage(const CString&, unsigned type, const CString& key) override {
        m_messages.push_back(ToUtf8(key));
        return (type & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK;
    }

    // The lines of the log, as written.
    std::vector<std::string> LogLines() const {
        std::vector<std::string> lines;
        const std::filesystem::path log = m_folder / "Tarsion.log";
        if (!std::filesystem::exists(log)) return lines;
        std::string text = ReadBytes(log);
        // The bytes FF FE mark UTF-16 text. They are cut off and the rest is converted, so callers
        // get UTF-8 either way.
        if (text.size() >= 2 && static_cast<unsigned char>(text[0]) == 0xFF &&
            static_cast<unsigned char>(text[1]) == 0xFE)
            text = ToUtf8(FromUtf16Bytes(text.substr(2), false));
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find('\n', start);
            // A last line without a line feed runs to the end of the text; start then passes the
            // size and the loop ends.
            if (end == std::string::npos) end = text.size();
            std::string line = text.substr(start, end - start);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!line.empty()) lines.push_back(line);
            start = end + 1;
        }
        return lines;
    }

    // One event of one round and flight with one athlete.
    CTSFlight& OneFlight(uint32_t type = EventTypeLongJump, int system = MeasureMetric) {
        const int e = doc.AddEvent(101, 1, 1);
        doc.m_events[e].m_strName = u"Long Jump";
        doc.m_events[e].m_rounds[0].m_nType = type;
        CTSFlight& f = doc.m_events[e].m_rounds[0].m_flights[0];
        f.m_nMeasureSystem = int16_t(system);
        CAthlete& a = f.m_athletes[f.AddAthlete()];
        a.m_strID = u"12";
        a.m_strLastName = u"Smith";
        a.m_strFirstName = u"Ann";
        a.m_nStatus = StatusCheckedIn;
        return f;
    }
    // Reaches the athlete of OneFlight as long as that event was the first one added to doc.
    CAthlete& Athlete() { return doc.m_events[0].m_rounds[0].m_flights[0].m_athletes[0]; }
    static void AddMark(CAthlete& a, double mark, double wind = WindNone) {
        CMark m;
        m.m_dMark = mark;
        m.m_dWind = wind;
        a.m_marks.Add(m);
    }

    CTarsionDoc doc;
    std::vector<std::string> m_messages;
    std::filesystem::path m_folder;

private:
    KRegistry* m_previousStore = nullptr;
    KTextLookup m_previousLookup;
    KMessageSink* m_previousSink = nullptr;
    bool m_hadData = false;
    std::string m_oldData;
};
