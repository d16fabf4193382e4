/*
 * Lists the script files in the registry, makes a plug-in board for each numbered definition found
 * there, and feeds those boards from the screens. ScanScripts has to run first, because the walks
 * over definitions and scripts find nothing until it has set the two group pointers. A result goes
 * from KManagerCommands to ShowResults, which calls the boards at once and then stores deep
 * copies; Tick later lends those copies to the boards for their Update. Requests are flags that
 * callers raise and the next tick hands on and clears. m_mutex guards boards, copies, flags and
 * message lines, while the pending log lines have a lock of their own, so that a failure on the
 * worker can be logged from another thread.
 */
#include "links/Scoreboards.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cxxabi.h>
#include <exception>
#include <stdexcept>

#include "foundation/FileEx.h"
#include "foundation/FileList.h"
#include "foundation/Format.h"
#include "foundation/KError.h"
#include "foundation/Registry.h"
#include "foundation/StoreAccess.h"
#include "links/Plugins.h"
#include "links/ScoreboardCommands.h"
#include "model/AppServices.h"
#include "model/Event.h"
#include "model/TarsionDoc.h"

CScoreboards* theScoreboards = nullptr;
CString theScriptFolder;
// Both groups belong to theRegistry; these pointers are borrowed and are dropped, not deleted, by
// ClearScoreboardGroups.
KRGroup* theScoreboardsGroup = nullptr;
KRGroup* theScriptsGroup = nullptr;

// ---------------------------------------------------------------- scripts and definitions

namespace {

// The closing blank is part of the marker, so a first line that ends right after the colon does
// not match.
constexpr std::u16string_view DefaultsMarker = u"; Defaults: ";

// The first line of a script, up to LF (CR dropped); empty when unreadable.
CString ReadFirstLine(const CString& name) {
    CString line;
    CFileEx file;
    try {
        file.SetFolder(theScriptFolder);
        file.SetFileName(name, true);
        if (!file.Open(CFileEx::modeRead | CFileEx::typeBinary)) return CString();
        file.ReadString(line, u"\n");
    } catch (...) {
        // A read that fails half way must not pass on part of a line, which could be taken for the
        // script's defaults.
        line.clear();
    }
    file.Abort();
    // LF goes first because it hides the CR: "abc\r\n" becomes "abc\r" and then "abc". A last line
    // without LF loses just its CR, if it has one.
    if (!line.empty() && line.back() == u'\n') line.pop_back();
    if (!line.empty() && line.back() == u'\r') line.pop_back();
    return line;
}

// ToLong takes the number it reads off the front of name, so what is left decides: "12" leaves
// nothing and is a definition, "12a" leaves "a" and is not. This also keeps the Scripts subgroup
// out of the definition walks.
bool IsDefinition(const KRGroup* group) {
    CStringEx name(group->GetName());
    long value = 0;
    if (name.empty() || !name.ToLong(&value, 0)) return false;
    return name.empty();  // the whole name is a number
}

// Meant for groups that passed IsDefinition; a name without a number would give 0.
long DefinitionNumber(const KRGroup* group) {
    CStringEx name(group->GetName());
    long value = 0;
    name.ToLong(&value, 0);
    return value;
}

}  // namespace

void ScanScripts(const CString& folder) {
    // Kept even when there is no registry, since the boards are handed a pointer to this string.
    theScriptFolder = folder;
    if (!theRegistry) return;
    KMutexLock lock(KRegistry::GetLock());
    if (KRGroup* old = theRegistry->GetGroup(u"\\Scoreboard\\")) old->SetNodeFlags(NodeSuppressed, true);
    theScoreboardsGroup = theRegistry->GetGroup(u"\\Scoreboards\\");
    KRNode* node = theRegistry->FindNode(u"\\Scoreboards\\Scripts\\:=");
    theScriptsGroup = node && node->IsGroup() ? static_cast<KRGroup*>(node) : nullptr;
    if (!theScriptsGroup) return;
    // The list is built from the folder at each start, so it is kept out of the saved registry.
    theScriptsGroup->SetNodeFlags(NodePersist, false);

    CCeFileFind find;
    CString pattern = theScriptFolder;
    pattern += CFileEx::PathSeparator;
    pattern += u"*.lss";
    long n = 0;
    // The group is already set here, so a folder without scripts gives an empty list and not a
    // missing one.
    if (!find.FindFile(pattern)) return;
    bool more = true;
    do {
        // FindNextFile steps to the next match and tells whether another follows, so the current
        // file is handled before more is tested. The continue below still reaches that test.
        more = find.FindNextFile();
        if (find.IsDirectory() || find.IsDots()) continue;
        CString name;
        find.GetFileName(name);
        // Counted after directories are skipped, so the entries are numbered 1, 2, 3 without gaps.
        ++n;
        CString entry = Format(u"%ld%s%s", n, CString(u":String="), name);
        const CString first = ReadFirstLine(name);
        // The length is tested before the comparison so that a short line cannot match. With the
        // first line "; Defaults: 9600,8" the first script a.lss is entered as
        // "1:String=a.lss,9600,8"; without the marker it is just "1:String=a.lss".
        if (first.size() >= DefaultsMarker.size() &&
            EqualsNoCase(std::u16string_view(first).substr(0, DefaultsMarker.size()), DefaultsMarker)) {
            entry += u',';
            entry += TrimBlanks(std::u16string_view(first).substr(DefaultsMarker.size()));
        }
        theScriptsGroup->FindNode(entry);
    } while (more);
}

// From here on the definition and script functions answer null or 0 instead of following a pointer
// into a registry that may be closing.
void ClearScoreboardGroups() {
    theScoreboardsGroup = nullptr;
    theScriptsGroup = nullptr;
}

// Null starts the walk and the group returned last continues it. The registry lock is held for one
// step at a time, so a caller that needs the list to stand still over a whole walk must hold the
// lock itself, as DeleteBoard does.
KRGroup* GetNextScoreboard(KRGroup* after) {
    if (!theScoreboardsGroup) return nullptr;
    KMutexLock lock(KRegistry::GetLock());
    for (KRGroup* g = theScoreboardsGroup->GetNextSubgroup(after); g; g = theScoreboardsGroup->GetNextSubgroup(g))
        if (IsDefinition(g)) return g;
    return nullptr;
}

int GetScoreboardCount() {
    int count = 0;
    for (KRGroup* g = GetNextScoreboard(nullptr); g; g = GetNextScoreboard(g)) ++count;
    return count;
}

// The index counts from 0 in child order and is not the number in the group's name: with
// definitions 3 and 7, index 1 gives 7.
KRGroup* GetScoreboard(int index) {
    if (index < 0) return nullptr;
    for (KRGroup* g = GetNextScoreboard(nullptr); g; g = GetNextScoreboard(g))
        if (index-- == 0) return g;
    return nullptr;
}

// The new number is one above the largest in use, not the first gap: 1, 2 and 5 give 6, and an
// empty list gives 1. Numbers freed below the largest are not handed out again.
KRGroup* NewScoreboard() {
    long largest = 0;
    for (KRGroup* g = GetNextScoreboard(nullptr); g; g = GetNextScoreboard(g))
        if (DefinitionNumber(g) > largest) largest = DefinitionNumber(g);
    if (!theScoreboardsGroup) return nullptr;
    KMutexLock lock(KRegistry::GetLock());
    // FindNode makes the group, since no definition has this number yet; the trailing ":=" asks
    // for a group and not for a value.
    KRNode* node = theScoreboardsGroup->FindNode(Format(u"%ld\\:=", largest + 1));
    if (!node || !node->IsGroup()) return nullptr;
    auto* group = static_cast<KRGroup*>(node);
    CString name = u"Name:String=";
    name += StoreText(u"\\Strings\\Dialogs\\Preferences\\Scoreboard\\DefaultName", u"Scoreboard");
    group->FindNode(name);
    // Each entry is a key with its type and starting value. The ResultsMode of 1 and ResultsAllow
    // of 2 let a new board take both individual results and standings, while OutputAthleteTimer at
    // 0 keeps the athlete clock off it.
    static const char16_t* const keys[] = {
        u"MetricScript:String=",  u"EnglishScript:String=",  u"StandingsScript:String=",
        u"SerialPort:String=0,9600,8,N,1.0,0", u"CharMode:Int=0", u"MinUpdateDelay:Int=0",
        u"UpdateHold:Int=0",      u"ResultsMode:Int=1",      u"ResultsAllow:Int=2",
        u"PageMode:Int=1",        u"PageSize:Int=1",         u"PageMax:Int=-1",
        u"PageTime:Int=5000",     u"IncludeFirst:Bool=0",    u"AffilAbbr:Bool=0",
        u"AutoDisplayMark:Bool=0", u"AutoDisplayNext:Bool=0", u"AutoConvert:Bool=0",
        u"OutputValidSim:Bool=1", u"AutoConvertWaitTime:Int=3000", u"OutputAthleteTimer:Bool=0"};
    for (const char16_t* key : keys) group->FindNode(key);
    return group;
}

// Counts the same String children that GetNextScript returns, so the count and the indexes of
// GetScript agree.
int GetScriptCount() {
    if (!theScriptsGroup) return 0;
    KMutexLock lock(KRegistry::GetLock());
    int count = 0;
    for (KRNode* n : theScriptsGroup->Children())
        if (n->Kind() == KRKind::String) ++count;
    return count;
}

// Works like GetNextScoreboard, but steps through siblings: after must still be a child of the
// scripts group when it is passed in.
KRString* GetNextScript(KRString* after) {
    if (!theScriptsGroup) return nullptr;
    KMutexLock lock(KRegistry::GetLock());
    KRNode* n = after ? after->GetNextSibling() : theScriptsGroup->GetFirstChild();
    for (; n; n = n->GetNextSibling())
        if (n->Kind() == KRKind::String) return static_cast<KRString*>(n);
    return nullptr;
}

KRString* GetScript(int index) {
    if (index < 0) return nullptr;
    for (KRString* s = GetNextScript(nullptr); s; s = GetNextScript(s))
        if (index-- == 0) return s;
    return nullptr;
}

// ---------------------------------------------------------------- the manager

// Takes the manager's lock without a time limit and notes how long the
// caller waited for it.
class CScoreboards::Lock {
public:
    // The wait is measured around the lock call alone, so the time spent working under the lock
    // does not count.
    explicit Lock(CScoreboards& owner) : m_owner(owner) {
        const auto start = std::chrono::steady_clock::now();
        m_locked = owner.m_mutex.Lock(-1);
        const int64_t waited =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
        int64_t longest = owner.m_nLongestWait.load();
        // Raises the record without a lock. When another thread changed it meanwhile, the failed
        // exchange loads the new value into longest, and the loop ends once the stored wait is at
        // least as long as this one.
        while (waited > longest && !owner.m_nLongestWait.compare_exchange_weak(longest, waited)) {
        }
    }
    ~Lock() {
        if (m_locked) m_owner.m_mutex.Unlock();
    }
    bool Locked() const { return m_locked; }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

private:
    CScoreboards& m_owner;
    bool m_locked = false;
};

namespace {

// A board without the ResultsMode value counts as switched off.
bool ResultsModeOn(const CScoreboardPlugin* b) { return b->m_pResultsMode && b->m_pResultsMode->GetValue() != 0; }
// -1: no ResultsAllow (matches neither type).
int ResultsAllow(const CScoreboardPlugin* b) { return b->m_pResultsAllow ? b->m_pResultsAllow->GetValue() : -1; }
// ResultsAllow 0 admits individual results, 1 admits standings and 2 admits both; with ResultsMode
// 0 the board takes neither, whatever ResultsAllow says.
bool TakesIndividual(const CScoreboardPlugin* b) {
    const int allow = ResultsAllow(b);
    return ResultsModeOn(b) && (allow == 2 || allow == 0);
}
bool TakesStandings(const CScoreboardPlugin* b) {
    const int allow = ResultsAllow(b);
    return ResultsModeOn(b) && (allow == 2 || allow == 1);
}

// An unchecked cast, right for items of m_boards but not for those of m_messages, which uses the
// same list type.
CScoreboardPlugin* BoardOf(KListItem* item) { return static_cast<CScoreboardPlugin*>(item); }

// Throws the stored exception again so that the catch clauses can sort it by type; KX comes first
// to report its code.
CString ExceptionText(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const KX& x) {
        return Format(u"error %d", x.m_nCode);
    } catch (const std::exception& e) {
        return FromUtf8(e.what());
    } catch (...) {
        return u"an unknown exception";
    }
}

}  // namespace

// Holds at most 64 lines; later ones are dropped until FlushLog empties the list, so a board that
// throws on each tick cannot fill the memory.
void CScoreboards::QueueLog(const CString& line) {
    std::lock_guard<std::mutex> g(m_logLock);
    if (m_pendingLog.size() < 64) m_pendingLog.push_back(line);
}

// The lines are swapped out under the lock and written after it is released, so a slow log does
// not hold up a worker that wants to queue one. Callers flush before they take the manager's lock
// for the same reason.
void CScoreboards::FlushLog() {
    std::vector<CString> lines;
    {
        std::lock_guard<std::mutex> g(m_logLock);
        lines.swap(m_pendingLog);
    }
    for (const CString& line : lines) AppServices().WriteLog(line);
}

// Keeps one board's exception from ending the loop over the others. Results must be set up before
// the call, because f may stop half way: the constructor starts with accepted false for this
// reason.
template <typename F>
bool CScoreboards::Guard(const char* what, F&& f) {
    try {
        f();
        // The C library unwinds a cancelled thread with this exception and ends the process if it
        // is swallowed, so it has to pass through before the catch-all.
        return true;
    } catch (abi::__forced_unwind&) {
        throw;
    } catch (...) {
        CString line = u"Scoreboard ";
        line += FromUtf8(what);
        line += u" failed: ";
        line += ExceptionText(std::current_exception());
        QueueLog(line);
    }
    return false;
}

// The boards are listed before the worker is started, so no tick can walk the list while it is
// being filled. A board that refuses its definition or throws in Configure is deleted and the next
// definition is tried.
CScoreboards::CScoreboards() {
    for (KRGroup* g = GetNextScoreboard(nullptr); g; g = GetNextScoreboard(g)) {
        CScoreboardPlugin* board = CallCreateScoreboard(theRegistry, &theScriptFolder, this);
        if (!board) continue;
        bool accepted = false;
        Guard("Configure", [&] { accepted = board->Configure(g); });
        if (accepted)
            m_boards.Add(board);
        else
            DeleteBoard(board);
    }
    // Above normal; a system that refuses to raise it keeps the normal
    // priority, which the first tick reports.
    if (!Start(WorkerPeriod, 1, WorkerStack)) {
        // The manager stays usable without its worker: calls still reach the boards directly, but
        // no Update follows.
        AppServices().WriteLog(u"Scoreboard worker could not be started");
        return;
    }
    Resume();
}

CScoreboards::~CScoreboards() {
    // Qualified because CScoreboards::Stop hides it and would just drop the copies. The worker
    // must have ended before the boards it walks are deleted.
    KPeriodicTask::Stop();
    while (KListItem* item = m_boards.Head()) {
        m_boards.Remove(item);
        DeleteBoard(BoardOf(item));
    }
    m_messages.DeleteAll();
    // After the boards, since they may still hold the pointers into these copies that the last
    // tick gave them.
    DeleteCopies();
    FlushLog();
}

void CScoreboards::DeleteBoard(CScoreboardPlugin* board) {
    if (!board) return;
    // Every setter the board hooked on a definition goes back to the plain
    // one, so that the store never calls into a board that is gone.
    if (theRegistry) {
        KMutexLock lock(KRegistry::GetLock());
        // The registry lock is already held and GetNextScoreboard takes it again, so it must be a
        // lock the same thread can take twice. All definitions are searched, and a setter belongs
        // to this board when its data pointer is the board.
        for (KRGroup* g = GetNextScoreboard(nullptr); g; g = GetNextScoreboard(g)) {
            for (KRNode* n : g->Children()) {
                if (n->Kind() == KRKind::String) {
                    auto* s = static_cast<KRString*>(n);
                    if (s->m_pSetterData == board) s->SetSetter(DefaultStringSetter, nullptr);
                } else if (n->Kind() == KRKind::Int) {
                    auto* i = static_cast<KRInt*>(n);
                    if (i->m_pSetterData == board) i->SetSetter(DefaultIntSetter, nullptr);
                }
            }
        }
    }
    // Outside the block above, so the board's destructor runs without the registry lock.
    try {
        delete board;
    } catch (...) {
        AppServices().WriteLog(u"Scoreboard release failed");
    }
}

// The pointers are set to null so that a second call does nothing and TakeSnapshot sees that there
// is no display. The caller holds m_mutex unless the worker has ended.
void CScoreboards::DeleteCopies() {
    delete m_pShownEvent;
    delete m_pShownRound;
    delete m_pShownFlight;
    delete m_pStandingsEvent;
    delete m_pStandingsRound;
    delete m_pStandingsFlight;
    m_pShownEvent = m_pStandingsEvent = nullptr;
    m_pShownRound = m_pStandingsRound = nullptr;
    m_pShownFlight = m_pStandingsFlight = nullptr;
    m_shownOrder.RemoveAll();
    m_standingsOrder.RemoveAll();
}

// The references name one of the two display sets, shown or standings, and the last four arguments
// the records to copy into it. Needs m_mutex, because the tick reads the same pointers.
void CScoreboards::Replace(CTSEvent*& e, CTSRound*& r, CTSFlight*& f, CArrayEx<int>& order, CTSEvent* event,
                           CTSRound* round, CTSFlight* flight, const CArrayEx<int>& from) {
    // The new copies are made before the old ones go, so that a copy that
    // throws leaves the previous display whole.
    auto* newEvent = new CTSEvent(*event);
    CTSRound* newRound = nullptr;
    CTSFlight* newFlight = nullptr;
    try {
        newRound = new CTSRound(*round);
        newFlight = new CTSFlight(*flight);
    } catch (...) {
        // The flight is made last, so when anything here throws there is no flight to delete.
        delete newEvent;
        delete newRound;
        throw;
    }
    delete e;
    delete r;
    delete f;
    e = newEvent;
    r = newRound;
    f = newFlight;
    order.Copy(from);
    e->Touch();
}

void CScoreboards::ShowResults(CTSEvent* event, CTSRound* round, CTSFlight* flight, const CArrayEx<int>& order,
                               int measureSystem, int rulebookFlag, int displayType, int p1, int p2, int p3, int p4) {
    // An incomplete set is ignored and the previous display stays up.
    if (!event || !round || !flight) return;
    FlushLog();
    Lock lock(*this);
    // Each display a board took is made once from the records given: a copy
    // made again for every board would be the same copy.
    bool individual = false, standings = false;
    for (KListItem* item = m_boards.Head(); item; item = item->Next()) {
        CScoreboardPlugin* b = BoardOf(item);
        int type = displayType;
        bool toStandings = false;
        if (displayType == DisplayIndividual && TakesIndividual(b)) {
            type = DisplayIndividual;
        } else if (displayType == DisplayStandings && TakesStandings(b)) {
            type = DisplayStandings;
            toStandings = true;
        }
        // The boards expect these arguments in another order than this method does: p1 follows the
        // type, and p2 and p3 come before it. The result of Guard is not used, so a board that
        // throws here still counts below and can show the copies at the next tick.
        Guard("ShowResults", [&] { b->ShowResults(measureSystem, p2, p3, type, p1, rulebookFlag, p4); });
        (toStandings ? standings : individual) = true;
    }
    // One call can fill both sets: for a standings display with one board that takes standings and
    // one that does not, the first board asks for the standings set and the second for the shown
    // set. Without boards neither changes.
    if (standings)
        Replace(m_pStandingsEvent, m_pStandingsRound, m_pStandingsFlight, m_standingsOrder, event, round, flight, order);
    if (individual)
        Replace(m_pShownEvent, m_pShownRound, m_pShownFlight, m_shownOrder, event, round, flight, order);
}

// Runs on the caller's thread, under the lock, so no board is in its Update meanwhile. The manager
// does not keep the entry.
void CScoreboards::SetUpAthlete(int entry) {
    FlushLog();
    Lock lock(*this);
    for (KListItem* item = m_boards.Head(); item; item = item->Next())
        Guard("SetUpAthlete", [&] { BoardOf(item)->SetUpAthlete(entry); });
}

void CScoreboards::SetSelectedColumn(int column) {
    FlushLog();
    Lock lock(*this);
    for (KListItem* item = m_boards.Head(); item; item = item->Next())
        Guard("SetSelectedColumn", [&] { BoardOf(item)->SetSelectedColumn(column); });
}

// Boards whose OutputAthleteTimer value is missing or off are passed over, so the clock reaches
// just those set up for it.
void CScoreboards::SetAthleteTimer(CTimeSpan remaining) {
    FlushLog();
    Lock lock(*this);
    for (KListItem* item = m_boards.Head(); item; item = item->Next()) {
        CScoreboardPlugin* b = BoardOf(item);
        if (!b->m_pOutputAthleteTimer || !b->m_pOutputAthleteTimer->GetValue()) continue;
        Guard("ShowAthleteTimer", [&] { b->ShowAthleteTimer(remaining, 3); });
    }
}

void CScoreboards::NotifyStandings() {
    FlushLog();
    Lock lock(*this);
    for (KListItem* item = m_boards.Head(); item; item = item->Next())
        Guard("NotifyStandings", [&] { BoardOf(item)->NotifyStandings(); });
}

// Raises a flag for the next tick; two calls before that tick count as one. The tick reads and
// clears it under the same lock, so a request cannot be lost between the two.
void CScoreboards::RequestInitialize() {
    Lock lock(*this);
    m_bInitializeRequest = 1;
}

// Drops what is displayed and leaves the worker running: at the next tick the boards get null
// pointers and an empty order. The message lines stay.
void CScoreboards::Stop() {
    FlushLog();
    Lock lock(*this);
    DeleteCopies();
    m_nStateA = -1;
    m_nStateB = -1;
}

void CScoreboards::RequestSendMessage() {
    Lock lock(*this);
    m_bSendMessageRequest = 1;
}

void CScoreboards::RequestShowImage() {
    Lock lock(*this);
    m_bShowImageRequest = 1;
}

void CScoreboards::Sync() {
    // The tick holds this lock for its whole pass, so getting it means that no tick is under way.
    Lock lock(*this);
}

int CScoreboards::GetBoardCount() {
    Lock lock(*this);
    return m_boards.GetCount();
}

// LF, CR and either pair of the two end a line. "A\r\nB" gives "A" and "B", "A\n\nB" gives an
// empty line between them, and a line end at the very end adds no line. Empty text just clears the
// message.
void CScoreboards::SetMessage(std::u16string_view text) {
    Lock lock(*this);
    m_messages.DeleteAll();
    const size_t len = text.size();
    size_t i = 0;
    while (i < len) {
        size_t j = i;
        while (j < len && text[j] != u'\n' && text[j] != u'\r') ++j;
        auto* line = new MessageText;
        line->m_strText = CString(text.substr(i, j - i));
        m_messages.Add(line);
        // When the last line has no line end, j is len and i becomes len + 1, so both positions
        // are checked before they are read.
        i = j + 1;
        const char16_t atI = i < len ? text[i] : u'\0';
        const char16_t atJ = j < len ? text[j] : u'\0';
        // Two different line-end characters in a row are one break; two equal ones are two breaks,
        // so the second is left for the next round.
        if ((atI == u'\n' || atI == u'\r') && atI != atJ) ++i;
    }
}

void CScoreboards::GetMessage(CString& out) {
    Lock lock(*this);
    for (KListItem* item = m_messages.Head(); item; item = item->Next())
        out += Format(u"%s\r\n", static_cast<MessageText*>(item)->m_strText);
}

// The index counts from 0. The line belongs to the manager and is deleted by the next SetMessage,
// so a board must not keep it after its Update.
MessageText* CScoreboards::GetMessageLine(int index) {
    if (index < 0 || index >= m_messages.GetCount()) return nullptr;
    return static_cast<MessageText*>(m_messages.GetAt(index));
}

MessageText* CScoreboards::GetNextMessageLine(MessageText* after) {
    return static_cast<MessageText*>(after ? after->Next() : m_messages.Head());
}

// Lends the copies themselves, locked, and duplicates just the order. The locks are taken as
// event, round, flight without waiting; when one is busy those already held are given back and out
// stays empty, which the tick treats as no display.
bool CScoreboards::TakeSnapshot(CTSEvent* e, CTSRound* r, CTSFlight* f, const CArrayEx<int>& order, Display& out) {
    if (!e || !r || !f) return false;
    if (!e->m_mutex.Lock(0)) return false;
    if (!r->m_mutex.Lock(0)) {
        e->m_mutex.Unlock();
        return false;
    }
    if (!f->m_mutex.Lock(0)) {
        r->m_mutex.Unlock();
        e->m_mutex.Unlock();
        return false;
    }
    out.event = e;
    out.round = r;
    out.flight = f;
    out.order.Copy(order);
    return true;
}

// A null event marks a snapshot that was not taken and holds no locks. Clearing d at the end makes
// a second release harmless.
void CScoreboards::ReleaseSnapshot(Display& d) {
    if (!d.event) return;
    d.flight->m_mutex.Unlock();
    d.round->m_mutex.Unlock();
    d.event->m_mutex.Unlock();
    d = Display();
}

void CScoreboards::Tick(uint32_t tickCount) {
    if (!m_bPriorityChecked) {
        m_bPriorityChecked = true;
        // getpriority may return -1 as a true value, so a failure shows in errno alone, which has
        // to be cleared first.
        errno = 0;
        const int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)));
        const int base = getpriority(PRIO_PROCESS, 0);
        if (errno == 0 && nice >= base)
            QueueLog(u"Scoreboard worker runs at normal priority: the system refused to raise it");
    }
    // Locked directly and not through the Lock class, so the worker's own waits stay out of the
    // longest wait. There is no automatic release: a return added below would leave the manager
    // locked.
    if (!m_mutex.Lock(-1)) return;
    Display shown, standings;
    TakeSnapshot(m_pShownEvent, m_pShownRound, m_pShownFlight, m_shownOrder, shown);
    TakeSnapshot(m_pStandingsEvent, m_pStandingsRound, m_pStandingsFlight, m_standingsOrder, standings);

    for (KListItem* item = m_boards.Head(); item; item = item->Next()) {
        CScoreboardPlugin* b = BoardOf(item);
        int type = 0;
        // A board skipped here gets no Update in this tick and also misses its requests, which are
        // cleared for all boards at the end.
        if (!Guard("GetDisplayType", [&] { type = b->GetDisplayType(); })) continue;
        const Display* from = nullptr;
        if (type == DisplayIndividual && TakesIndividual(b)) {
            from = &shown;
        } else {
            // The type is asked for again before the standings are tried. A board whose type and
            // settings do not match is left without a source.
            int again = 0;
            if (!Guard("GetDisplayType", [&] { again = b->GetDisplayType(); })) continue;
            if (again == DisplayStandings && TakesStandings(b)) from = &standings;
        }
        if (from) {
            // These may be null even for a board that takes the display: an absent or busy copy
            // leaves the snapshot empty for this tick.
            b->m_pEvent = from->event;
            b->m_pRound = from->round;
            b->m_pFlight = from->flight;
            b->m_athleteOrder.Copy(from->order);
        } else {
            // A board that shows neither display keeps no pointer into
            // copies that may be gone after this tick.
            b->m_pEvent = nullptr;
            b->m_pRound = nullptr;
            b->m_pFlight = nullptr;
            b->m_athleteOrder.RemoveAll();
        }
        if (m_bInitializeRequest) b->m_bInitializeRequest = 1;
        if (m_bSendMessageRequest) b->m_bSendMessageRequest = 1;
        // An image is about the individual display, so its copies replace whatever was chosen
        // above, even on a board that shows standings.
        if (m_bShowImageRequest) {
            b->m_pEvent = shown.event;
            b->m_pRound = shown.round;
            b->m_pFlight = shown.flight;
            b->m_athleteOrder.RemoveAll();
            b->m_athleteOrder.Copy(shown.order);
            b->m_bShowImageRequest = 1;
        }
        b->m_dwTickCount = tickCount;
        b->m_bTickFlag = 0;
        Guard("Update", [&] { b->Update(); });
    }
    // After the last Update, since the boards read the copies during it. The requests too are
    // cleared here and not in the loop, so that each board reached sees them.
    ReleaseSnapshot(shown);
    ReleaseSnapshot(standings);
    m_bInitializeRequest = 0;
    m_bSendMessageRequest = 0;
    m_bShowImageRequest = 0;

    // A separate pass, so that a board is finished after all updates and with the copies unlocked;
    // its event pointer is taken away before Finish runs.
    for (KListItem* item = m_boards.Head(); item; item = item->Next()) {
        CScoreboardPlugin* b = BoardOf(item);
        uint8_t state = 0;
        if (!Guard("State", [&] { state = b->State(); })) continue;
        if (state == 1) {
            b->m_pEvent = nullptr;
            Guard("Finish", [&] { b->Finish(); });
        }
    }
    m_mutex.Unlock();
}

// ---------------------------------------------------------------- start-up and exit

namespace {

// The commands of the main window and the screens, to the manager.
class KManagerCommands : public KScoreboardCommands {
public:
    // Borrowed from the program; set by CreateScoreboardManager and cleared on exit.
    CTarsionDoc* m_pDoc = nullptr;

    void ShowAthleteImage(int event, int round, int flight, const std::vector<int>& entries, int measureSystem,
                          int attempt) override {
        // Without a manager or document, or with an index out of range at any level, the command
        // does nothing.
        if (!theScoreboards || !m_pDoc) return;
        if (event < 0 || event >= m_pDoc->m_events.GetSize()) return;
        CTSEvent& ev = m_pDoc->m_events[event];
        if (round < 0 || round >= ev.m_rounds.GetSize()) return;
        CTSRound& rd = ev.m_rounds[round];
        if (flight < 0 || flight >= rd.m_flights.GetSize()) return;
        CArrayEx<int> order;
        for (int entry : entries) order.Add(entry);
        // The results go first. Each call takes the lock on its own, so a tick may run between
        // them; in the other order that tick could spend the image request on the previous
        // display.
        theScoreboards->ShowResults(&ev, &rd, &rd.m_flights[flight], order, measureSystem, 0, DisplayIndividual, 0, 0,
                                    0, attempt);
        theScoreboards->RequestShowImage();
    }
    void RequestInitialize() override {
        if (theScoreboards) theScoreboards->RequestInitialize();
    }
    void Stop() override {
        if (theScoreboards) theScoreboards->Stop();
    }
    void RequestSendMessage() override {
        if (theScoreboards) theScoreboards->RequestSendMessage();
    }
    bool HasManager() const override { return theScoreboards != nullptr; }
};

KManagerCommands g_commands;
KScoreboardCommands* g_pPreviousCommands = nullptr;
bool g_commandsInstalled = false;

}  // namespace

void CreateScoreboardManager(CTarsionDoc* doc) {
    // The commands are the program's with or without boards to reach.
    g_commands.m_pDoc = doc;
    // Installed once, so that a second call does not store g_commands as its own predecessor. The
    // document above is updated on each call.
    if (!g_commandsInstalled) {
        g_pPreviousCommands = SetScoreboardCommands(&g_commands);
        g_commandsInstalled = true;
    }
    if (theScoreboards) return;
    if (!theScoreboardLibrary.IsLoaded() || !theScoreboardLibrary.m_pCreate) return;
    theScoreboards = new CScoreboards;
}

void DeleteScoreboardManager() {
    if (g_commandsInstalled) {
        // The former commands return only while ours are still in place; commands installed later
        // by others are left alone.
        if (&ScoreboardCommands() == &g_commands) SetScoreboardCommands(g_pPreviousCommands);
        g_pPreviousCommands = nullptr;
        g_commandsInstalled = false;
    }
    g_commands.m_pDoc = nullptr;
    // Before the groups are cleared: DeleteBoard finds the hooked setters by walking the
    // definitions, and without theScoreboardsGroup that walk would be empty and the setters would
    // keep pointing to deleted boards.
    delete theScoreboards;
    theScoreboards = nullptr;
    ClearScoreboardGroups();
}
