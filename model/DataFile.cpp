// The event data file: every record writes its version tag and its fields
// in a fixed order, little-endian, and reads them back in the same order.
// Counts read from the file are checked against the bytes left and the
// model's limits before anything is made from them.
#include <algorithm>
#include <bit>
#include <ctime>
#include <system_error>

#include "foundation/Clock.h"
#include "foundation/FileEx.h"
#include "foundation/Folders.h"
#include "foundation/Format.h"
#include "foundation/KError.h"
#include "foundation/Messages.h"
#include "model/Event.h"
#include "foundation/StoreAccess.h"
#include "model/TarsionDoc.h"

namespace fs = std::filesystem;

namespace {

// Smallest size of each record in the file, for the checks of counts.
constexpr uint64_t StringRecordMin = 8;
constexpr uint64_t LaserShotSize = 4 + 4 + 4 + 3 * 8;
constexpr uint64_t MarkRecordSize = 4 + 3 * 4 + 8 + 8 + 3 * LaserShotSize;
constexpr uint64_t AthleteRecordMin = 4 + 4 * StringRecordMin + 3 * 4 + 4 + 4 + 8 + 4 + 6 * 4 + 2 + 4;
constexpr uint64_t HorizontalRecordMin = 4 + 1 + 4 + 4 + 1 + 4 + 8;
constexpr uint64_t VerticalRecordMin = 4 + 4 + 4 + 1 + 3 * 8 + 4;
constexpr uint64_t FlightRecordMin =
    4 + 4 + 2 + 4 + HorizontalRecordMin + VerticalRecordMin + 4 * 2 + 4 + 1 + MarkRecordSize + 4 + 2;
constexpr uint64_t RoundRecordMin = 4 + 4 + 4 + StringRecordMin + 4;
constexpr uint64_t EventRecordMin = 4 + 4 + StringRecordMin + 4 + 4;
constexpr uint64_t EventTextsRecordMin = 4 + 2 * StringRecordMin;
constexpr uint64_t BoardRecordMin = 4 + StringRecordMin + 8;

// A count from the file: negative or more than the rest of the file can
// hold is damage.
int32_t ReadCount(CFileEx& file, uint64_t recordSize) {
    int32_t n = 0;
    file.ReadInt32(&n);
    if (n < 0) throw KX(KErrorShortRead);
    if (!file.HasBytesLeft(static_cast<uint64_t>(n) * recordSize)) throw KX(KErrorShortRead);
    return n;
}

// What a load had to leave out (records beyond what the model holds) or put
// right (values no program writes), noted while the records are read and
// told to the user once when the whole file has been read.
struct LoadNotes {
    bool leftOut = false;
    bool repaired = false;
};
thread_local LoadNotes* tLoadNotes = nullptr;

void NoteLeftOut() {
    if (tLoadNotes) tLoadNotes->leftOut = true;
}

void NoteRepaired() {
    if (tLoadNotes) tLoadNotes->repaired = true;
}

// Installs the notes of one load for as long as it lives.
class LoadNotesScope {
public:
    explicit LoadNotesScope(LoadNotes& notes) : m_previous(tLoadNotes) { tLoadNotes = &notes; }
    ~LoadNotesScope() { tLoadNotes = m_previous; }
    LoadNotesScope(const LoadNotesScope&) = delete;
    LoadNotesScope& operator=(const LoadNotesScope&) = delete;

private:
    LoadNotes* m_previous;
};

// Of a stored count, the part the model can hold beside the `have` records
// it already holds; the rest is read and left out.
int32_t KeptPart(int32_t stored, int have, int limit) {
    const int room = have < limit ? limit - have : 0;
    if (stored <= room) return stored;
    NoteLeftOut();
    return room;
}

// A run of fixed-size fields taken apart where they lie in the file's read
// buffer: the marks make up most of a file, and one look at the buffer per
// record instead of one read per field keeps the loading close to the speed
// of the disk. The record is there whole (or KX 3004 is thrown) before any
// field is taken; its fields must be taken before the file is read again.
class FieldBlock {
public:
    FieldBlock(CFileEx& file, size_t size) {
        const unsigned char* bytes = nullptr;
        if (file.ReadView(&bytes, size) != size) throw KX(KErrorShortRead);
        m_bytes = bytes;
    }
    uint32_t U32() { return Take<uint32_t>(); }
    int32_t I32() { return static_cast<int32_t>(Take<uint32_t>()); }
    uint16_t U16() { return Take<uint16_t>(); }
    double Dbl() { return std::bit_cast<double>(Take<uint64_t>()); }

private:
    template <typename U>
    U Take() {
        const U v = CFileEx::FromLittle<U>(m_bytes);
        m_bytes += sizeof(U);
        return v;
    }
    const unsigned char* m_bytes = nullptr;
};

// The writing side: fields gathered and written with one call.
class FieldWriter {
public:
    void U32(uint32_t v) { Put(v); }
    void I32(int32_t v) { Put(static_cast<uint32_t>(v)); }
    void Dbl(double v) { Put(std::bit_cast<uint64_t>(v)); }
    void Shot(const CRanjorComponent& shot) {
        I32(TagLaserShot);
        I32(shot.m_nHorizAngle);
        I32(shot.m_nVertAngle);
        Dbl(shot.m_dSlopeDist);
        Dbl(shot.m_dHorizDist);
        Dbl(shot.m_dHeightDiff);
    }
    void WriteTo(CFileEx& file) const { file.Write(m_bytes, m_size); }

private:
    template <typename U>
    void Put(U v) {
        CFileEx::ToLittle(v, m_bytes + m_size);
        m_size += sizeof(U);
    }
    unsigned char m_bytes[160];
    size_t m_size = 0;
};

inline void TakeShot(FieldBlock& block, CRanjorComponent& shot) {
    block.I32();  // tag
    shot.m_nHorizAngle = block.I32();
    shot.m_nVertAngle = block.I32();
    shot.m_dSlopeDist = block.Dbl();
    shot.m_dHorizDist = block.Dbl();
    shot.m_dHeightDiff = block.Dbl();
}

// Rounds and flights come back sorted by number; a list the file already
// held in rising order is left as it is, which is what the sort would give,
// without copying whole records around. Records of the same number (a
// damaged file's) keep their order: the sort could swap them at every
// load, and references to them would name the other one.
template <typename T>
void SortStored(CSortedArray<T>& list, CSortedArrayCompare<T> compare) {
    list.m_pCompare = compare;
    for (int i = 1; i < list.GetSize(); ++i) {
        if (compare(&list[i - 1], &list[i], -1, nullptr) > 0) {
            list.Sort(-1, nullptr);
            return;
        }
    }
}

int32_t ReadInt(CFileEx& file) {
    int32_t v = 0;
    file.ReadInt32(&v);
    return v;
}

}  // namespace

// ---------------------------------------------------------------- small records

// A laser shot, whether kept with a mark or as a flight's control point.
void CRanjorComponent::Save(CFileEx& file) const {
    file.WriteInt32(TagLaserShot);
    file.WriteInt32(m_nHorizAngle);
    file.WriteInt32(m_nVertAngle);
    file.WriteDouble(m_dSlopeDist);
    file.WriteDouble(m_dHorizDist);
    file.WriteDouble(m_dHeightDiff);
}

void CRanjorComponent::Load(CFileEx& file) {
    ReadInt(file);  // tag
    m_nHorizAngle = ReadInt(file);
    m_nVertAngle = ReadInt(file);
    file.ReadDouble(&m_dSlopeDist);
    file.ReadDouble(&m_dHorizDist);
    file.ReadDouble(&m_dHeightDiff);
}

void CControlBoard::Save(CFileEx& file) const {
    file.WriteInt32(TagControlBoard);
    m_strName.Save(file);
    file.WriteDouble(m_dOffset);
}

void CControlBoard::Load(CFileEx& file) {
    ReadInt(file);  // tag
    m_strName.Load(file);
    file.ReadDouble(&m_dOffset);
}

void CEventRecord::Save(CFileEx& file) const {
    file.WriteInt32(TagEventRecord);
    m_strFirst.Save(file);
    m_strSecond.Save(file);
}

void CEventRecord::Load(CFileEx& file) {
    ReadInt(file);  // tag
    m_strFirst.Load(file);
    m_strSecond.Load(file);
}

// ---------------------------------------------------------------- mark

void CMark::Save(CFileEx& file) const {
    FieldWriter block;
    block.I32(TagMark);
    for (int code : m_nAttempts) block.I32(code);
    block.Dbl(m_dMark);
    block.Dbl(m_dWind);
    block.Shot(m_control);
    block.Shot(m_control2);
    block.Shot(m_target);
    block.WriteTo(file);
}

void CMark::Load(CFileEx& file) {
    FieldBlock block(file, MarkRecordSize);
    block.I32();  // tag
    m_nAttempts[0] = block.I32();
    m_nAttempts[1] = block.I32();
    m_nAttempts[2] = block.I32();
    m_dMark = block.Dbl();
    m_dWind = block.Dbl();
    TakeShot(block, m_control);
    TakeShot(block, m_control2);
    TakeShot(block, m_target);
    // A mark or wind no measurement gives is none.
    if (!IsUsableMarkValue(m_dMark)) {
        m_dMark = MarkEmpty;
        NoteRepaired();
    }
    if (!IsUsableWindValue(m_dWind)) {
        m_dWind = WindNone;
        NoteRepaired();
    }
}

// ---------------------------------------------------------------- athlete

void CAthlete::Save(CFileEx& file) const {
    file.WriteInt32(TagAthlete);
    m_strID.Save(file);
    m_strLastName.Save(file);
    m_strFirstName.Save(file);
    m_strAffiliation.Save(file);
    file.WriteInt32(m_nEventPlace);
    file.WriteInt32(m_nFlightPlace);
    file.WriteInt32(m_nOrder);
    file.WriteUInt32(static_cast<uint32_t>(m_nStatus));
    file.WriteInt32(m_marks.GetSize());
    for (const CMark& mark : m_marks) mark.Save(file);
    file.WriteDouble(m_dDepth);
    file.WriteInt32(m_nReserved);
    struct tm t {};
    if (m_suspensionStart.GetLocalTm(&t)) {
        file.WriteInt32(t.tm_year + 1900);
        file.WriteInt32(t.tm_mon + 1);
        file.WriteInt32(t.tm_mday);
        file.WriteInt32(t.tm_hour);
        file.WriteInt32(t.tm_min);
        file.WriteInt32(t.tm_sec);
    } else {
        // A time the calendar cannot express.
        const int32_t none[6] = {0, 0, 0, -1, -1, -1};
        for (int32_t v : none) file.WriteInt32(v);
    }
    file.WriteUInt16(static_cast<uint16_t>(m_nBoard));
    file.WriteInt32(m_nHandAdded);
}

void CAthlete::Load(CFileEx& file) {
    ReadInt(file);  // tag
    m_strID.Load(file);
    m_strLastName.Load(file);
    m_strFirstName.Load(file);
    m_strAffiliation.Load(file);
    FieldBlock head(file, 5 * 4);
    m_nEventPlace = head.I32();
    m_nFlightPlace = head.I32();
    m_nOrder = head.I32();
    m_nStatus = static_cast<int>(head.U32());
    const int32_t marks = head.I32();
    if (marks < 0 || !file.HasBytesLeft(static_cast<uint64_t>(marks) * MarkRecordSize)) throw KX(KErrorShortRead);
    const int first = m_marks.GetSize();
    m_marks.SetSize(first + marks);
    CMark* mark = m_marks.GetData() + first;
    for (int32_t i = 0; i < marks; ++i) mark[i].Load(file);
    FieldBlock tail(file, 8 + 4 + 6 * 4 + 2 + 4);
    m_dDepth = tail.Dbl();
    m_nReserved = tail.I32();
    int32_t v[6];
    for (int32_t& x : v) x = tail.I32();
    if (v[0] < 1980) v[0] = 1980;
    // Fields that name no time (the writer's mark for an unconvertible time
    // among them) give the time records start with. Such fields make the
    // invalid time, so only that one needs the second look.
    const CTime stored(v[0], v[1], v[2], v[3], v[4], v[5], -1);
    if (stored.GetTime() == -1 && !CTime::IsValidFields(v[0], v[1], v[2], v[3], v[4], v[5]))
        m_suspensionStart = DefaultRecordTime(-1);
    else
        m_suspensionStart = stored;
    m_nBoard = static_cast<int16_t>(tail.U16());
    m_nHandAdded = tail.I32();
}

// ---------------------------------------------------------------- settings

void CHorizontalEvent::Save(CFileEx& file) const {
    file.WriteInt32(TagHorizontalEvent);
    file.WriteUInt8(m_bSharedSetup);
    file.WriteInt32(m_nQualifyAttempts);
    file.WriteUInt32(m_nAthletesToFinal);
    file.WriteUInt8(m_bFinalPhase);
    file.WriteInt32(m_nFinalAttempts);
    file.WriteDouble(m_dCircleRadius);
    m_near.Save(file);
    m_far.Save(file);
    // Six boards; a list read with fewer is written as it stands, so the
    // count always matches what follows.
    const int n = m_boards.GetSize() < DefaultBoardCount ? m_boards.GetSize() : DefaultBoardCount;
    file.WriteInt32(n);
    for (int i = 0; i < n; ++i) m_boards[i].Save(file);
}

void CHorizontalEvent::Load(CFileEx& file) {
    const int32_t tag = ReadInt(file);
    file.ReadUInt8(&m_bSharedSetup);
    m_nQualifyAttempts = ReadInt(file);
    file.ReadUInt32(&m_nAthletesToFinal);
    file.ReadUInt8(&m_bFinalPhase);
    m_nFinalAttempts = ReadInt(file);
    file.ReadDouble(&m_dCircleRadius);
    // Attempt counts the set-up cannot give are held to its range.
    const int qualify = std::clamp(m_nQualifyAttempts, 0, MaxAttempts);
    const int final = std::clamp(m_nFinalAttempts, 0, MaxAttempts - qualify);
    if (qualify != m_nQualifyAttempts || final != m_nFinalAttempts) {
        m_nQualifyAttempts = qualify;
        m_nFinalAttempts = final;
        NoteRepaired();
    }
    if (tag == TagHorizontalLegacyTexts) {
        const int32_t n = ReadCount(file, StringRecordMin);
        m_legacyTexts.RemoveAll();
        for (int32_t i = 0; i < n; ++i) {
            m_legacyTexts.SetSize(i + 1);
            m_legacyTexts[i].Load(file);
        }
    } else if (tag > TagHorizontalNoControls) {
        m_near.Load(file);
        m_far.Load(file);
        const int32_t n = ReadCount(file, BoardRecordMin);
        m_boards.RemoveAll();
        m_boards.SetSize(n);
        for (CControlBoard& board : m_boards) board.Load(file);
    }
}

void CVerticalEvent::Save(CFileEx& file, int16_t temporaryUp) const {
    // The counted nodes from the head, the temporary up's node left out.
    // With alive groups off the ring is not kept.
    CArrayEx<short> ring;
    if (m_nGroupSize != AliveGroupsOff && m_pHead) {
        const CAliveNode* start = (temporaryUp >= 0) ? m_pHead->m_pNext : m_pHead;
        const CAliveNode* node = start;
        for (int i = 0; i < m_nRingCount && node; ++i) {
            if (temporaryUp >= 0 && node == m_pHead) break;
            ring.Add(node->m_nAthlete);
            node = node->m_pNext;
            if (node == start) break;
        }
    }
    file.WriteInt32(TagVerticalEvent);
    file.WriteInt32(ring.GetSize());
    file.WriteInt32(m_nGroupSize);
    file.WriteUInt8(m_bStopGroups);
    file.WriteDouble(m_dStartHeight);
    file.WriteDouble(m_dEndHeight);
    file.WriteDouble(m_dInterval);
    file.WriteInt32(m_heights.GetSize());
    for (double h : m_heights) file.WriteDouble(h);
    for (short a : ring) file.WriteInt16(a);
}

void CVerticalEvent::Load(CFileEx& file, int16_t temporaryUp, int athleteCount) {
    ReadInt(file);  // tag
    int32_t ringCount = ReadInt(file);
    int32_t groupSize = ReadInt(file);
    file.ReadUInt8(&m_bStopGroups);
    file.ReadDouble(&m_dStartHeight);
    file.ReadDouble(&m_dEndHeight);
    file.ReadDouble(&m_dInterval);
    const int32_t heights = ReadCount(file, 8);
    for (int32_t i = 0; i < heights; ++i) {
        double h = 0.0;
        file.ReadDouble(&h);
        m_heights.Add(h);
    }
    // Heights no bar is set at are none (a height keeps its place, so the
    // athletes' records stay with theirs).
    for (double* value : {&m_dStartHeight, &m_dEndHeight, &m_dInterval})
        if (!IsUsableMarkValue(*value)) {
            *value = 0.0;
            NoteRepaired();
        }
    for (double& h : m_heights)
        if (!IsUsableMarkValue(h)) {
            h = 0.0;
            NoteRepaired();
        }
    // The ring entries follow whatever the group size.
    if (ringCount < 0) throw KX(KErrorShortRead);
    if (!file.HasBytesLeft(static_cast<uint64_t>(ringCount) * 2)) throw KX(KErrorShortRead);
    CArrayEx<short> entries;
    entries.SetSize(ringCount);
    for (int32_t i = 0; i < ringCount; ++i) {
        int16_t a = 0;
        file.ReadInt16(&a);
        entries[i] = a;
    }
    ClearAliveRing();
    if (groupSize != AliveGroupsOff && (groupSize < 0 || groupSize > MaxAthletes)) groupSize = AliveGroupsOff;
    m_nGroupSize = groupSize;
    if (groupSize == AliveGroupsOff) return;
    // A ring that does not fit its group (no group holds more athletes than
    // a flight) or names athletes the flight does not have is dropped: the
    // flight starts without a group.
    bool usable = ringCount <= groupSize;
    for (int32_t i = 0; usable && i < ringCount; ++i)
        if (entries[i] < 0 || entries[i] >= athleteCount) usable = false;
    if (usable) {
        m_members = entries;
        m_members.SetSize(groupSize);
        for (short a : entries) InsertNode(a, true, true);
    }
    if (temporaryUp >= 0) InsertNode(temporaryUp, false, false);
}

// ---------------------------------------------------------------- flight, round, event

void CTSFlight::Save(CFileEx& file) const {
    // Every record the flight holds: a combined final whose list names
    // fewer finalists keeps the others, and the up slots that name them.
    const int athletes = m_athletes.GetSize();
    file.WriteInt32(TagFlight);
    file.WriteInt32(m_nNumber);
    file.WriteInt16(m_nMeasureSystem);
    file.WriteInt32(athletes);
    for (int i = 0; i < athletes; ++i) m_athletes[i].Save(file);
    m_horizontal.Save(file);
    m_vertical.Save(file, m_upSlots[UpSlotTempUp]);
    for (int16_t slot : m_upSlots) file.WriteInt16(slot);
    file.WriteInt32(m_orderList.GetSize());
    for (int entry : m_orderList) file.WriteInt32(entry);
    file.WriteUInt8(m_bQualifyingMark);
    m_qualifyingMark.Save(file);
    file.WriteInt32(m_nQualifiersWanted);
    file.WriteUInt16(m_nJumpOffPlace);
    file.WriteUInt8(m_bReorderAfter5);
    file.WriteUInt8(m_bResultsLoaded);
    m_strResultsHeader.Save(file);
}

void CTSFlight::Load(CFileEx& file) {
    const int32_t tag = ReadInt(file);
    m_nNumber = ReadInt(file);
    file.ReadInt16(&m_nMeasureSystem);
    const int32_t athletes = ReadCount(file, AthleteRecordMin);
    m_athletes.RemoveAll();
    m_athletes.SetSize(KeptPart(athletes, 0, MaxAthletes));
    for (CAthlete& athlete : m_athletes) {
        athlete.m_pOwner = this;
        athlete.Load(file);
    }
    for (int32_t i = m_athletes.GetSize(); i < athletes; ++i) {
        CAthlete leftOut;
        leftOut.Load(file);
    }
    m_horizontal.Load(file);
    m_vertical.Load(file, -1, m_athletes.GetSize());
    for (int16_t& slot : m_upSlots) {
        file.ReadInt16(&slot);
        // A slot names an athlete of this flight or holds one of the codes.
        if (slot >= m_athletes.GetSize() || slot < UpPastHeight) slot = UpNone;
    }
    const int32_t order = ReadCount(file, 4);
    m_orderList.RemoveAll();
    m_orderList.SetSize(order);
    for (int32_t i = 0; i < order; ++i) m_orderList[i] = ReadInt(file);
    // A combined final holds a record for every finalist of its list; the
    // finalists the file has no record for are no longer in it.
    if (IsCombinedFinal() && m_orderList.GetSize() > m_athletes.GetSize()) {
        m_orderList.SetSize(m_athletes.GetSize());
        NoteRepaired();
    }
    file.ReadUInt8(&m_bQualifyingMark);
    m_qualifyingMark.Load(file);
    m_nQualifiersWanted = ReadInt(file);
    file.ReadUInt16(&m_nJumpOffPlace);
    if (tag > 0x20004) file.ReadUInt8(&m_bReorderAfter5);
    if (tag > 0x20005) file.ReadUInt8(&m_bResultsLoaded);
    if (tag > 0x20006) m_strResultsHeader.Load(file);
    const int16_t tempUp = m_upSlots[UpSlotTempUp];
    if (tempUp >= 0 && m_vertical.m_nGroupSize != AliveGroupsOff) m_vertical.InsertNode(tempUp, false, false);
}

void CTSRound::Save(CFileEx& file) const {
    file.WriteInt32(TagRound);
    file.WriteInt32(m_nNumber);
    file.WriteUInt32(m_nType);
    m_strName.Save(file);
    file.WriteInt32(m_flights.GetSize());
    for (const CTSFlight& flight : m_flights) flight.Save(file);
}

void CTSRound::Load(CFileEx& file, bool merge) {
    ReadInt(file);  // tag
    m_nNumber = ReadInt(file);
    file.ReadUInt32(&m_nType);
    m_strName.Load(file);
    int32_t flights = ReadCount(file, FlightRecordMin);
    // Merging fills the round's first flight with the first stored one.
    if (merge && !m_flights.IsEmpty() && flights > 0) {
        m_flights[0].Load(file);
        --flights;
    }
    // Further flights are read in their stored order; the loader sorts the
    // rounds' flights once the whole file is read.
    m_flights.m_pCompare = CompareFlightNumbers;
    // Each is made in place; its owner is set with the others' below. The
    // flights beyond what a round holds are read and left out.
    const int32_t kept = KeptPart(flights, m_flights.GetSize(), MaxFlights);
    for (int32_t i = 0; i < flights; ++i) {
        if (i < kept) {
            m_flights.SetSize(m_flights.GetSize() + 1);
            m_flights[m_flights.GetUpperBound()].Load(file);
        } else {
            CTSFlight leftOut;
            leftOut.Load(file);
        }
    }
    // In a vertical round an athlete has one record per bar height of the
    // flight: records past the heights name no height and are cut.
    if (IsVerticalEvent(m_nType)) {
        for (CTSFlight& flight : m_flights) {
            const int heights = flight.m_vertical.m_heights.GetSize();
            for (CAthlete& athlete : flight.m_athletes)
                if (athlete.m_marks.GetSize() > heights) {
                    athlete.m_marks.SetSize(heights);
                    NoteRepaired();
                }
        }
    }
    Relink();
}

void CTSEvent::Save(CFileEx& file) const {
    file.WriteInt32(TagEvent);
    file.WriteInt32(m_nNumber);
    m_strName.Save(file);
    file.WriteInt32(m_rounds.GetSize());
    for (const CTSRound& round : m_rounds) round.Save(file);
    file.WriteInt32(m_records.GetSize());
    for (const CEventRecord& record : m_records) record.Save(file);
}

void CTSEvent::Load(CFileEx& file, bool merge) {
    ReadInt(file);  // tag
    m_nNumber = ReadInt(file);
    m_strName.Load(file);
    int32_t rounds = ReadCount(file, RoundRecordMin);
    if (merge && !m_rounds.IsEmpty() && rounds > 0) {
        m_rounds[0].Load(file, true);
        --rounds;
    }
    // Further rounds are read in their stored order (each brings its own
    // flights); the loader sorts them once the whole file is read. The
    // rounds beyond what an event holds are read and left out.
    m_rounds.m_pCompare = CompareRoundNumbers;
    const int32_t kept = KeptPart(rounds, m_rounds.GetSize(), MaxRounds);
    for (int32_t i = 0; i < rounds; ++i) {
        if (i < kept) {
            m_rounds.SetSize(m_rounds.GetSize() + 1);
            m_rounds[m_rounds.GetUpperBound()].Load(file, false);
        } else {
            CTSRound leftOut;
            leftOut.Load(file, false);
        }
    }
    Relink();
    const int32_t records = ReadCount(file, EventTextsRecordMin);
    for (int32_t i = 0; i < records; ++i) {
        m_records.SetSize(m_records.GetSize() + 1);
        m_records[m_records.GetUpperBound()].Load(file);
    }
}

// ---------------------------------------------------------------- the file

const char16_t* const DataFileName = u"Tarsion.dat";
const char16_t* const BackupFolderName = u"Backups";

void CTarsionDoc::WriteEvents(CFileEx& file) const {
    file.WriteInt32(TagDataFile);
    file.WriteInt32(m_events.GetSize());
    for (const CTSEvent& event : m_events) event.Save(file);
}

void CTarsionDoc::ReadEvents(CFileEx& file) {
    ReadInt(file);  // tag
    const int32_t stored = ReadCount(file, EventRecordMin);
    // The events are made in place, all at once (the count is checked
    // against the bytes left): none moves while the others are read. Those
    // beyond what a meet holds are read and left out.
    const int first = m_events.GetSize();
    const int32_t count = KeptPart(stored, first, MaxEvents);
    m_events.SetSize(first + count);
    for (int32_t i = 0; i < count; ++i) {
        try {
            m_events[first + i].Load(file, false);
        } catch (const KX&) {
            // Only events read whole stay.
            m_events.RemoveAt(first + i, count - i);
            throw;
        }
    }
    for (int32_t i = count; i < stored; ++i) {
        CTSEvent leftOut;
        leftOut.Load(file, false);
    }
}

bool CTarsionDoc::WriteDataFile(const fs::path& path) {
    CFileEx file;
    file.SetPath(path);
    if (!file.Open(CFileEx::modeWrite | CFileEx::modeCreate | CFileEx::modeReplace)) return false;
    try {
        WriteEvents(file);
        file.Close();
    } catch (const KX&) {
        file.Abort();
        return false;
    }
    return true;
}

// Before the first save replaces a file that was damaged when it was read,
// its bytes are kept beside it under a name of their own.
bool CTarsionDoc::KeepDamagedCopy() {
    std::error_code ec;
    if (!fs::is_regular_file(m_damagedFile, ec)) {
        m_damagedFile.clear();
        return true;
    }
    CFileEx in;
    in.SetPath(m_damagedFile);
    if (!in.Open(CFileEx::modeRead)) return false;
    const std::tm t = KClock::LocalNow();
    fs::path copy;
    for (int n = 0; n < 100; ++n) {
        CString name = Format(u"Tarsion-damaged-%04d%02d%02d-%02d%02d%02d", t.tm_year + 1900, t.tm_mon + 1,
                              t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
        if (n > 0) name += Format(u"-%d", n);
        name += u".dat";
        copy = m_damagedFile.parent_path() / fs::path(ToUtf8(name));
        if (!fs::exists(copy, ec)) break;
    }
    CFileEx out;
    out.SetPath(copy);
    if (!out.Open(CFileEx::modeWrite | CFileEx::modeCreate | CFileEx::modeReplace)) return false;
    try {
        unsigned char block[64 * 1024];
        for (;;) {
            const size_t got = in.Read(block, sizeof block);
            if (got == 0) break;
            out.Write(block, got);
        }
        out.Close();
    } catch (const KX&) {
        out.Abort();
        return false;
    }
    m_damagedFile.clear();
    return true;
}

bool CTarsionDoc::SaveDataFile() {
    const fs::path folder = Folders::PrepareDataFolder();
    bool ok = !folder.empty();
    const fs::path path = folder / fs::path(ToUtf8(DataFileName));
    if (ok && !m_damagedFile.empty()) {
        std::error_code ec;
        if (fs::equivalent(path, m_damagedFile, ec)) ok = KeepDamagedCopy();
    }
    if (ok) ok = WriteDataFile(path);
    if (!ok) ShowStoreMessage(u"\\Strings\\Alerts\\SaveFailure", MB_OK);
    return ok;
}

long NextBackupNumber(const fs::path& folder) {
    const CString prefix = u"Tarsion_";
    const CString suffix = u".dat";
    bool found = false;
    fs::file_time_type latest{};
    long latestNumber = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const CString name = FromUtf8(it->path().filename().string());
        if (name.size() < prefix.size() + suffix.size()) continue;
        if (!EqualsNoCase(std::u16string_view(name).substr(0, prefix.size()), prefix)) continue;
        if (!EqualsNoCase(std::u16string_view(name).substr(name.size() - suffix.size()), suffix)) continue;
        std::error_code typeEc;
        if (!it->is_regular_file(typeEc)) continue;
        std::error_code timeEc;
        const fs::file_time_type when = it->last_write_time(timeEc);
        if (timeEc) continue;
        CStringEx digits(name.substr(prefix.size(), name.size() - prefix.size() - suffix.size()));
        long number = 0;
        if (!digits.ToLong(&number, 10)) number = 0;
        // The newest backup; among backups of the same time the highest
        // number, so the numbering never steps back onto a newer one.
        if (!found || when > latest || (when == latest && number > latestNumber)) {
            found = true;
            latest = when;
            latestNumber = number;
        }
    }
    const long next = (found ? latestNumber : 0) + 1;
    return (next > MaxBackupNumber || next < 1) ? 1 : next;
}

bool CTarsionDoc::SaveBackup() {
    const fs::path base = Folders::PrepareDataFolder();
    bool ok = !base.empty();
    if (ok) {
        fs::path folder = base / fs::path(ToUtf8(BackupFolderName));
        std::error_code ec;
        if (!fs::is_directory(folder, ec)) fs::create_directory(folder, ec);
        if (!fs::is_directory(folder, ec)) folder = base;
        const long number = NextBackupNumber(folder);
        const CString name = Format(u"%s_%03ld.dat", u"Tarsion", number);
        ok = WriteDataFile(folder / fs::path(ToUtf8(name)));
    }
    if (!ok) ShowStoreMessage(u"\\Strings\\Alerts\\SaveFailure", MB_OK);
    return ok;
}

bool CTarsionDoc::LoadDataFile() {
    const fs::path path = Folders::FindDataFile(fs::path(ToUtf8(DataFileName)));
    if (path.empty()) return true;
    CFileEx file;
    file.SetPath(path);
    if (!file.Open(CFileEx::modeRead)) return true;
    bool damaged = false;
    LoadNotes notes;
    try {
        LoadNotesScope scope(notes);
        ReadEvents(file);
    } catch (const KX&) {
        damaged = true;
    }
    file.Abort();
    for (CTSEvent& event : m_events) {
        SortStored(event.m_rounds, CompareRoundNumbers);
        for (CTSRound& round : event.m_rounds)
            if (round.m_flights.GetSize() >= 2) SortStored(round.m_flights, CompareFlightNumbers);
        event.Relink();
    }
    if (!damaged && !notes.repaired && !notes.leftOut) return true;
    // The file as it was is kept before the first save replaces it; the
    // user hears of it once, of damage before anything left out.
    m_damagedFile = path;
    if (damaged || notes.repaired)
        ShowStoreMessage(u"\\Strings\\Alerts\\ErrorLoadingDat", MB_OK | MB_ICONWARNING);
    else
        ShowStoreMessage(u"\\Strings\\Alerts\\TooMuchData", MB_OK | MB_ICONWARNING);
    return false;
}
