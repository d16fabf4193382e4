// The program's one document: the meet (events with their rounds, flights
// and athletes), the schedule from the results server, the order list of
// the flight on screen, and the flags through which the screens tell each
// other what to refresh. It reads the event data file when it is created
// and writes it (and numbered backups) as the screens ask.
#pragma once

#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

#include "foundation/Arrays.h"
#include "foundation/StringEx.h"
#include "model/Event.h"

class CConnectSocket;
class CDialog;
class CFileEx;

// The status of an exchange with the results server after a reply, which
// the transfer window polls; the parsers of received texts set it too.
enum ReplyStatus : int {
    ReplyOk = 0,
    ReplyNotFound = 5,        // a start list or results reply without a body
    ReplyDeclined = 11,       // not taken: the user kept an existing flight, or the
                              // parser refused the text and told the user why
    ReplyBusy = 12,           // a parser asks a question or shows a message; the reply is not finished
    ReplyNoResults = 13,      // the server has no results
    ReplyCantOverwrite = 14,  // the results are for a flight made on this computer, or
                              // for one only it makes (a combined final, a jump-off)
};

// The window that follows an exchange (the transfer window): a status line
// and a progress bar, and whether the user cancelled the run.
class KExchangeProgress {
public:
    virtual ~KExchangeProgress() = default;
    virtual void SetStatusText(const CString& text) = 0;
    virtual void SetProgress(int percent) = 0;
    virtual bool IsCancelled() const { return false; }
};

class CTarsionDoc {
public:
    CTarsionDoc();
    virtual ~CTarsionDoc();
    CTarsionDoc(const CTarsionDoc&) = delete;
    CTarsionDoc& operator=(const CTarsionDoc&) = delete;

    // --- meet ---
    // Index of the new event, -1 when the meet already holds MaxEvents.
    int AddEvent(int eventNumber, int roundNumber, int flightNumber);
    void DeleteEvent(int index);
    // Sets every round's owner to its event (after m_events changed).
    void RelinkEvents();
    void UpdateRulebookFlag();
    void FindIndicesByNumbers(const CEventInfo& info, int* event, int* round, int* flight) const;
    // The athlete a reference names; CInvalidArgException when it names none.
    CAthlete& GetAthlete(AthleteRef ref);

    // --- competition order, alive groups, selections (CompetitionOrder.cpp,
    // AliveGroups.cpp, Selections.cpp) ---
    // Who is up, on deck and in the hole; each returns the current attempt
    // or bar-height number (0 when n is 0).
    int ComputeUpHorizontal(int forcedAthlete, int n, int event, int round, int flight);
    int ComputeUpVertical(int forcedAthlete, int n, int event, int round, int flight);
    int ComputeUpJumpOff(int n, int event, int round, int flight);
    void UpdateCurrentAttempt(int event, int round, int flight, int n);
    // The current attempt or bar-height number of the flight as
    // UpdateCurrentAttempt finds it, read from the flight's own athletes
    // and not stored.
    int FlightCurrentAttempt(int event, int round, int flight);
    // The number of m_orderList entries a walk over n rows may read; an
    // order list naming athletes the flight lacks (or one twice) is built
    // again from the flight first.
    int CheckOrderList(int event, int round, int flight, int n);
    void RefillAliveGroup(int event, int round, int flight, int n);
    bool AdvanceAliveGroup(int event, int round, int flight, int athlete, int n);
    void SetTemporaryUp(int event, int round, int flight, int athlete);
    void ComputeUpAliveGroup(int event, int round, int flight);
    bool HasMarksEntered(int event, int round, int flight, int skipAthlete, bool strict);
    // The same over the flight's own athletes, whatever flight m_orderList
    // holds or how it is filtered.
    bool HasFlightMarksEntered(int event, int round, int flight, int skipAthlete, bool strict);
    int FindFlightIndex(int skipFlight, int event, int round, int flightNumber, bool byNumber);
    bool CompletePrelimAttempts(int event, int round, int flight, int n, bool fill);
    bool IsReorderPoint(int event, int round, int flight);
    void UpdateQualification(int event, int round, int flight, int athlete);
    // Qualification looked at again after the flight's qualifying mark
    // changed: a checked-in athlete who reaches it becomes qualified, a
    // qualified one who no longer does is checked in again, and every other
    // status (no show, alive, suspended, retired, finished...) stays.
    void ReevaluateQualification(int event, int round, int flight, int athlete);
    // Whether the athlete reaches the flight's qualifying mark (false when
    // the flight has none).
    bool MeetsQualifyingMark(int event, int round, int flight, int athlete);
    // After an event (round -1), a round (flight -1) or a flight was removed:
    // references into it become -1 and later ones move down, in every
    // flight's order list, m_orderList and m_checkInList.
    void FixAthleteRefs(int event, int round, int flight);
    // After a round (flight -1) or a flight was inserted at that index of an
    // existing event or round: references into it and what follows move up.
    void FixAthleteRefsAfterInsert(int event, int round, int flight);
    // While a text brings in many rounds and flights (defer true), each
    // insertion is only noted; ApplyDeferredRefFixes then moves the stored
    // references for all of them in one walk, as one FixAthleteRefsAfterInsert
    // after another would. Ending the deferral applies what was noted, and
    // so do FixAthleteRefs and DropReferencesInto before they walk.
    void DeferRefFixes(bool defer);
    void ApplyDeferredRefFixes();
    // How often the stored references were walked (for tests and benches).
    int GetRefWalkCount() const { return m_nRefWalks; }

    // --- texts of the results server ---
    // A start list or schedule reply (the text after its STX, shift undone):
    // fills flights, or appends one schedule entry (true) in schedule mode.
    bool ParseStartList(CString& text, uint8_t scheduleMode, KExchangeProgress* pDlg, int* pStatus);
    // A results reply (the text after its STX): fills one flight (true).
    bool ParseResults(CString& text, KExchangeProgress* pDlg, int* pStatus, int* pResultFlight);
    // The results of a flight as they are sent: command RFT or RFF and the
    // body before any shift; false when nothing is to be sent.
    bool BuildResultsMessage(int event, int round, int flight, CString& command, CString& text,
                             KExchangeProgress* pDlg);
    // The comma-separated fields of a line of those texts (double quotes
    // around a field that holds commas).
    static void SplitTextFields(std::u16string_view line, std::vector<CString>& out);
    // After a flight was replaced by one of the same number: references
    // into it become -1 (jump-offs of a round with no other flight are cut
    // loose from it).
    void DropReferencesInto(int event, int round, int flight);

    // --- devices, scoreboards and preferences (DocumentServices.cpp): each
    // forwards to the services installed at start-up (model/DeviceServices.h,
    // model/PreferencesService.h) ---
    // False when a device or a scoreboard already uses the serial port.
    bool IsComPortFree(int port);
    void ClearLaserControls();
    // Test readings for a flight's settings; out receives the text of the
    // reading unless the user cancels.
    void TestLaserMeasurement(CDialog* parent, int event, int round, int flight, CString& out);
    void TestWindMeasurement(CDialog* parent, int event, int round, int flight, CString& out);
    // attempt: the attempt the screen has selected, -1 when none (the last
    // mark is shown); column: its selected column in vertical events, else -1.
    void SendMarksToScoreboards(bool newMark, bool secondFlag, int attempt, int column, int event, int round,
                                int flight, int athlete);
    void SendStandingsToScoreboards(int event, int round, int flight, bool flightOnly);
    // The preferences sheet's result.
    int ShowPreferences(CDialog* parent);

    // --- lifetime ---
    virtual bool OnNewDocument();
    virtual void OnCloseDocument();

    // --- event data file ---
    // Write the whole meet to "Tarsion.dat"; false (after the save-failure
    // message) when it could not be written, the old file then kept.
    bool SaveDataFile();
    // Write the next numbered backup "Backups/Tarsion_NNN.dat".
    bool SaveBackup();
    // Read "Tarsion.dat" into an empty meet; false when it was damaged (the
    // events read whole are kept and the user is told).
    bool LoadDataFile();
    void WriteEvents(CFileEx& file) const;
    void ReadEvents(CFileEx& file);
    // Where the last load found damage: the file a copy is kept of before
    // the next save replaces it (empty when the file was sound).
    const std::filesystem::path& GetDamagedDataFile() const { return m_damagedFile; }

    // The link to the results server while a transfer runs (the transfer
    // window sets and clears it; the exchange sends through it).
    CConnectSocket* m_pSocket = nullptr;
    CArrayEx<CTSEvent> m_events;
    CArrayEx<CEventInfo> m_schedule;
    // The order list of the flight on screen: built by the athlete list
    // (and its commands); read by the data-entry screens and the order rules.
    CSortedArray<int> m_orderList;
    // The athletes of the check-in dialogs and of the bar-heights window.
    CSortedArray<int> m_checkInList;
    // The athlete whose opening height the bar-heights window sets: put by
    // the status dialog and the check-in dialogs, read by that window.
    int m_nStatusAthlete = -1;
    // The measure system the screens show marks in: copied from the flight
    // when the event tree, the athlete list or a data-entry screen opens it
    // (and by the keypad after an entry), toggled by every Convert command;
    // read by every mark text of the screens, the log lines and the
    // scoreboard feeds.
    int m_nDisplaySystem = MeasureMetric;
    // A send of the flight's results is wanted: raised by the data-entry
    // screens as they close ("\Database\UpdateMode" 1, or 2 after the
    // question); consumed (sent and lowered) by the athlete list.
    uint8_t m_bSendResultsPending = 0;
    // A load of results is wanted: raised with the send by the data-entry
    // screens as they close; consumed by the athlete list after the send.
    uint8_t m_bLoadResultsPending = 0;
    // Up, on deck and in the hole must be chosen again: raised after every
    // change of marks, statuses or order (the data-entry screens and their
    // keypad, the attempt road of model/AttemptEntry.h, the laser reading,
    // the check-in, status, add-athlete and bar-heights dialogs, the list's
    // commands and a never-computed flight); consumed and lowered by
    // ComputeUpHorizontal, ComputeUpVertical and ComputeUpJumpOff, which
    // the athlete list runs as it refreshes.
    uint8_t m_bRecomputeUp = 0;
    // The athlete list must build m_orderList again: raised when the meet
    // starts, when the event tree opens a flight or makes a final, by the
    // results reader, by finishes and eliminations on the data-entry screens
    // (and the keypad and laser reading), by the status dialogs, the reorder
    // answer and the standings' changes of a final; consumed and lowered by
    // the athlete list's RebuildOrder (and its filter command).
    uint8_t m_bRebuildOrder = 1;
    // The alive group may move on: raised when the meet starts and by the
    // vertical data-entry screen after every attempt (the status, check-in
    // and bar-heights dialogs too); lowered by the athlete list for a
    // never-computed flight and by the screen when an entry is taken back;
    // consumed and lowered by AdvanceAliveGroup.
    uint8_t m_bAliveGroupChange = 1;
    // A mark was just entered: raised by the attempt road (the data-entry
    // screens, the keypad, the laser reading unless it was a test); read by
    // the data-entry screens to keep the selection on that attempt and
    // passed to the scoreboards with the marks; lowered by the screens after
    // their refresh and by the athlete list's RefreshAll.
    uint8_t m_bNewMark = 0;
    // The bar-heights window chooses an athlete's opening height: raised by
    // its opener (the status dialog, the check-in dialogs); lowered by the
    // window as it closes, whichever way.
    uint8_t m_bSelectingOpeningHeight = 0;
    // 1 under the NCAA and High School rulebooks: set by UpdateRulebookFlag
    // (the event tree as it starts, the general preferences after a save);
    // the whole-inch flag of every mark text of the screens, the log lines,
    // the results text and the scoreboard feed.
    uint8_t m_bRulebookFlag = 0;
    // The current attempt or bar-height number: put by UpdateCurrentAttempt
    // (through ComputeUp..., AdvanceAliveGroup) and by the athlete list for
    // a never-computed flight; read by the athlete list's caption, its
    // commands, the check-in dialogs and the bar-heights window.
    int m_nCurrentAttempt = 1;
    // The start-list reply being read is a schedule: set by the transfer
    // window for a schedule request; read by the exchange's start-list reader.
    uint8_t m_bScheduleMode = 0;
    // The three-letter command of the results server's last reply, and its
    // identification text: set by the exchange, read by the transfer window.
    CStringEx m_strLastReply;
    CStringEx m_strServerText;
    // The last ranking found equal neighbours: lowered and raised by
    // ComputeStandings; read by the standings screen (jump-offs).
    uint8_t m_bTieFound = 0;
    // A flight just made by a screen (a jump-off of the standings, a flight
    // the athlete list's commands make) that the event tree must select: put
    // by those screens; consumed and set back to -1 by the event tree.
    int m_nNewFlightIndex = -1;
    // Next Up was pressed: raised by the data-entry screens as they close for
    // the next athlete; consumed by the athlete list, which finds the row of
    // the athlete up and replays a click on it a second later, and lowered
    // then (and by the next data-entry screen as it opens).
    uint8_t m_bNextUpQueued = 0;
    // The athlete-list row that queued click goes to (-1 none): put and
    // cleared by the athlete list.
    int m_nQueuedRow = -1;

private:
    bool WriteDataFile(const std::filesystem::path& path);
    bool KeepDamagedCopy();
    void RemapAthleteRefs(const std::function<int(int)>& remap);

    std::filesystem::path m_damagedFile;
    struct RefInsert {
        int event, round, flight;
    };
    std::vector<RefInsert> m_pendingRefInserts;
    bool m_bDeferRefFixes = false;
    int m_nRefWalks = 0;
};

// The first event of the array with the same number, or null.
CTSEvent* FindSameEvent(CArrayEx<CTSEvent>& events, CTSEvent event);

// The name the data file goes by, and the pattern of its backups.
extern const char16_t* const DataFileName;      // "Tarsion.dat"
extern const char16_t* const BackupFolderName;  // "Backups"
// The number after which the backup numbering starts again at 1.
constexpr long MaxBackupNumber = 1000;
// The next backup number for a folder of backups; 1 in an empty folder.
long NextBackupNumber(const std::filesystem::path& folder);
