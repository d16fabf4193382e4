// What the program requires of a board object made by the scoreboard
// plug-in library (libTSScoreboard.so in the program folder).
//
// The library exports, with C linkage:
//   CScoreboardPlugin* CreateScoreboard(KRegistry* root, CString* scriptFolder, CScoreboards* manager);
//   void DeleteScoreboard(CScoreboardPlugin* unused);   // the program passes null
//   void VersionScoreboard(CString* version);           // for example "1.60b12"
// A board is deleted through its virtual destructor. The manager writes the
// public members below before every Update and calls the operations in the
// order they are declared here; a board may throw, the program catches it.
#pragma once

#include <cstdint>

#include "foundation/Arrays.h"
#include "foundation/KLib.h"
#include "foundation/StringEx.h"
#include "model/Event.h"

class KRegistry;
class KRGroup;
class KRInt;
class KRBool;
class CScoreboards;

// A length of time in whole seconds (the athlete clock's remaining time).
class CTimeSpan {
public:
    CTimeSpan() = default;
    explicit CTimeSpan(int64_t seconds) : m_nSeconds(seconds) {}
    CTimeSpan(long days, int hours, int minutes, int seconds)
        : m_nSeconds(((int64_t(days) * 24 + hours) * 60 + minutes) * 60 + seconds) {}

    int64_t GetTotalSeconds() const { return m_nSeconds; }
    int64_t GetTotalMinutes() const { return m_nSeconds / 60; }
    int64_t GetTotalHours() const { return m_nSeconds / 3600; }
    int64_t GetDays() const { return m_nSeconds / 86400; }
    int GetHours() const { return static_cast<int>(GetTotalHours() - GetDays() * 24); }
    int GetMinutes() const { return static_cast<int>(GetTotalMinutes() - GetTotalHours() * 60); }
    int GetSeconds() const { return static_cast<int>(m_nSeconds - GetTotalMinutes() * 60); }

    bool operator==(const CTimeSpan& other) const { return m_nSeconds == other.m_nSeconds; }

private:
    int64_t m_nSeconds = 0;
};

// Display kinds of a board and of ShowResults.
enum DisplayType : int { DisplayStandings = 1, DisplayIndividual = 2 };

class CScoreboardPlugin : public KListItem {
public:
    CScoreboardPlugin() = default;
    CScoreboardPlugin(const CScoreboardPlugin&) = delete;
    CScoreboardPlugin& operator=(const CScoreboardPlugin&) = delete;
    ~CScoreboardPlugin() override = default;

    // Reads the definition group; false: the manager deletes the board. On
    // true the board sets m_pResultsMode, m_pResultsAllow and
    // m_pOutputAthleteTimer and hooks a setter with non-null user data on the
    // definition's SerialPort string, which its destructor removes again.
    virtual bool Configure(KRGroup* definition) = 0;
    // On the worker thread, once per tick, after the members are written.
    virtual void Update() = 0;
    // After the tick, when State returned 1 (m_pEvent is null by then).
    virtual void Finish() = 0;
    virtual void ShowResults(int measureSystem, int p2, int p3, int displayType, int p1, int rulebookFlag,
                             int p4) = 0;
    virtual void NotifyStandings() = 0;
    // DisplayStandings or DisplayIndividual.
    virtual int GetDisplayType() = 0;
    // mode is always 3.
    virtual void ShowAthleteTimer(CTimeSpan remaining, int mode) = 0;
    // entry: flight index shifted left 8 OR athlete index, or -1.
    virtual void SetUpAthlete(int entry) = 0;
    // column: the selected attempt column, or -1.
    virtual void SetSelectedColumn(int column) = 0;
    // 1 asks for Finish after the tick.
    virtual uint8_t State() = 0;

    uint32_t m_dwTickCount = 0;          // written before every Update
    uint8_t m_bInitializeRequest = 0;    // 1: initialise; the manager never clears it
    KRInt* m_pResultsMode = nullptr;     // the definition's ResultsMode
    KRInt* m_pResultsAllow = nullptr;    // the definition's ResultsAllow
    KRBool* m_pOutputAthleteTimer = nullptr;  // the definition's OutputAthleteTimer
    uint8_t m_bTickFlag = 0;             // 0 before every Update
    uint8_t m_bSendMessageRequest = 0;   // 1: send the message lines
    uint8_t m_bShowImageRequest = 0;     // 1: show the attempt's image
    // The display; valid only during the Update of the tick that wrote them.
    CTSEvent* m_pEvent = nullptr;
    CTSRound* m_pRound = nullptr;
    CTSFlight* m_pFlight = nullptr;
    CArrayEx<int> m_athleteOrder;        // athlete entries (flight << 8 | athlete)
};

using CreateScoreboardFunc = CScoreboardPlugin* (*)(KRegistry* root, CString* scriptFolder, CScoreboards* manager);
using DeleteScoreboardFunc = void (*)(CScoreboardPlugin* unused);
using VersionScoreboardFunc = void (*)(CString* version);

#ifndef TARSION_PLUGIN_EXPORT
// Marks a plug-in export (C linkage, visible from the library).
#define TARSION_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))
#endif
