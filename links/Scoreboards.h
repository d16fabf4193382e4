// The scoreboard manager: one object, theScoreboards, between the screens
// and the boards the scoreboard plug-in makes, one board per numbered
// definition under "\Scoreboards\". The screens hand it what to show (it
// keeps deep copies), the athlete up, the selected column, the athlete
// clock and the message lines, or raise a request; its worker thread copies
// that into every board every 100 ms and calls the board's Update.
//
// Threads: every entry point but the message-line accessors takes the
// manager's lock without a time limit; the tick holds it for its whole pass,
// so an entry point waits at most one pass. The tick only tries the locks of
// the cached copies and leaves a display out for one tick when one is busy.
// A board that throws is logged and left out of that tick.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "foundation/Arrays.h"
#include "foundation/KLib.h"
#include "foundation/StringEx.h"
#include "links/ScoreboardPlugin.h"

class KRGroup;
class KRString;
class CTSEvent;
class CTSRound;
class CTSFlight;

// One line of the scoreboard message, without its line end.
class MessageText : public KListItem {
public:
    CString m_strText;
};

// The folder of the script files, handed to every new board.
extern CString theScriptFolder;
// "\Scoreboards\" and "\Scoreboards\Scripts\", set by ScanScripts.
extern KRGroup* theScoreboardsGroup;
extern KRGroup* theScriptsGroup;

// Keeps folder, sets the groups up and lists the "*.lss" files of folder
// into "\Scoreboards\Scripts\" (rebuilt at every start, never saved).
void ScanScripts(const CString& folder);
void ClearScoreboardGroups();
// The next definition with the default keys; null without "\Scoreboards\".
KRGroup* NewScoreboard();
// The definitions: integer-named subgroups of "\Scoreboards\", in child order.
int GetScoreboardCount();
KRGroup* GetNextScoreboard(KRGroup* after);
KRGroup* GetScoreboard(int index);
// The script list.
int GetScriptCount();
KRString* GetNextScript(KRString* after);
KRString* GetScript(int index);

class CScoreboards : public KPeriodicTask {
public:
    // The stack the worker is started with: plug-in code formats texts in
    // its Update, so the small stacks of other systems are not enough.
    static constexpr unsigned WorkerStack = 256 * 1024;
    static constexpr int WorkerPeriod = 100;

    // Makes one board per definition and starts the worker.
    CScoreboards();
    // Ends the worker, then deletes the boards, the lines and the copies.
    ~CScoreboards() override;

    void ShowResults(CTSEvent* event, CTSRound* round, CTSFlight* flight, const CArrayEx<int>& order,
                     int measureSystem, int rulebookFlag, int displayType, int p1, int p2, int p3, int p4);
    void SetUpAthlete(int entry);
    void SetSelectedColumn(int column);
    void SetAthleteTimer(CTimeSpan remaining);
    void NotifyStandings();
    void RequestInitialize();
    void Stop();
    void RequestSendMessage();
    void RequestShowImage();
    // Returns once a running tick is over.
    void Sync();
    void SetMessage(std::u16string_view text);
    // Appends every line and CR LF to out (out is not cleared).
    void GetMessage(CString& out);
    // For the boards, during their Update (the tick holds the lock).
    MessageText* GetMessageLine(int index);
    MessageText* GetNextMessageLine(MessageText* after);

    void Tick(uint32_t tickCount) override;

    // The boards, for tests and the benchmark (read under the lock).
    int GetBoardCount();
    // Hands the lines the worker queued for the log to the log (UI thread;
    // every entry point does it as well).
    void FlushLog();
    // The longest time, in microseconds, an entry point waited for the lock.
    int64_t GetLongestWaitMicros() const { return m_nLongestWait.load(); }
    void ResetLongestWait() { m_nLongestWait = 0; }

    uint8_t m_bInitializeRequest = 0;
    CTSEvent* m_pShownEvent = nullptr;
    CTSRound* m_pShownRound = nullptr;
    CTSFlight* m_pShownFlight = nullptr;
    CArrayEx<int> m_shownOrder;
    CTSEvent* m_pStandingsEvent = nullptr;
    CTSRound* m_pStandingsRound = nullptr;
    CTSFlight* m_pStandingsFlight = nullptr;
    CArrayEx<int> m_standingsOrder;
    int m_nStateA = -1;
    int m_nStateB = -1;
    uint8_t m_bStateFlag = 1;
    KMutex m_mutex;
    KList m_messages;
    uint8_t m_bSendMessageRequest = 0;
    uint8_t m_bShowImageRequest = 0;
    KList m_boards;

private:
    class Lock;
    struct Display {
        CTSEvent* event = nullptr;
        CTSRound* round = nullptr;
        CTSFlight* flight = nullptr;
        CArrayEx<int> order;
    };
    void Replace(CTSEvent*& e, CTSRound*& r, CTSFlight*& f, CArrayEx<int>& order, CTSEvent* event,
                 CTSRound* round, CTSFlight* flight, const CArrayEx<int>& from);
    static bool TakeSnapshot(CTSEvent* e, CTSRound* r, CTSFlight* f, const CArrayEx<int>& order, Display& out);
    static void ReleaseSnapshot(Display& d);
    void DeleteCopies();
    // Deletes a board, first giving back every setter the board hooked.
    static void DeleteBoard(CScoreboardPlugin* board);
    // Runs a board's operation; when it throws, queues a log line and
    // returns false.
    template <typename F>
    bool Guard(const char* what, F&& f);
    void QueueLog(const CString& line);

    std::mutex m_logLock;
    std::vector<CString> m_pendingLog;
    std::atomic<int64_t> m_nLongestWait{0};
    bool m_bPriorityChecked = false;
};

// The one manager; null while the scoreboard plug-in or its create export
// is missing.
extern CScoreboards* theScoreboards;

// Start-up: the scoreboard commands of the windows (links/ScoreboardCommands.h)
// for the meet of doc, and the manager they reach when the plug-in and its
// create export are there. Exit: the commands taken out, the manager
// deleted (its worker ended, its boards released) and the groups cleared.
class CTarsionDoc;
void CreateScoreboardManager(CTarsionDoc* doc);
void DeleteScoreboardManager();
