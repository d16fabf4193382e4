// Start lists and schedule entries received from the results server: a
// header line per event, round and flight, followed by one line per athlete.
#include <string_view>
#include <vector>

#include "foundation/Format.h"
#include "foundation/Messages.h"
#include "foundation/StoreAccess.h"
#include "model/FlightRef.h"
#include "model/TarsionDoc.h"
#include "model/TextFields.h"

namespace {

// Field index as a number; false when it is missing or no number.
bool FieldNumber(const std::vector<std::u16string_view>& fields, size_t index, long* out) {
    return index < fields.size() && ReadLong(fields[index], out, 10);
}

CString FieldText(const std::vector<std::u16string_view>& fields, size_t index) {
    return index < fields.size() ? CString(fields[index]) : CString();
}

// The field without its blanks at either end; empty when it is missing.
std::u16string_view TrimmedField(const std::vector<std::u16string_view>& fields, size_t index) {
    return index < fields.size() ? TrimmedView(fields[index]) : std::u16string_view();
}

// The round type an event kind token sets, and the circle radius that goes
// with a throw.
struct KindToken {
    const char16_t* token;
    uint32_t type;
};
constexpr KindToken KindTokens[] = {
    {u"LJ1", EventTypeLongJump},    {u"TJ1", EventTypeTripleJump}, {u"HJ1", EventTypeHighJump},
    {u"PV1", EventTypePoleVault},   {u"SP1", EventTypeShotPut},    {u"JT1", EventTypeJavelinThrow},
    {u"DT1", EventTypeDiscusThrow}, {u"HT1", EventTypeHammerThrow}, {u"WT1", EventTypeWeightThrow},
};

double CircleRadiusFor(uint32_t type) {
    switch (type) {
        case EventTypeShotPut:
        case EventTypeHammerThrow:
        case EventTypeWeightThrow: return 1.067;
        case EventTypeJavelinThrow: return 8.0;
        case EventTypeDiscusThrow: return 1.25;
        default: return 0.0;  // no radius
    }
}

// Whether a flight of the round other than skip has an athlete with marks.
bool OtherFlightHoldsMarks(const CTSRound& round, int skip) {
    for (int f = 0; f < round.m_flights.GetSize(); ++f) {
        if (f == skip) continue;
        for (const CAthlete& athlete : round.m_flights[f].m_athletes)
            if (!athlete.m_marks.IsEmpty()) return true;
    }
    return false;
}

bool IsAthleteLine(std::u16string_view line) {
    return !line.empty() && (line[0] == u'\t' || line[0] == u' ' || line[0] == u',');
}

// A flight number a received text may not create: the combined final, the
// numbers of jump-off flights (and every number above them), and 9999.
bool IsReservedFlightNumber(long number) {
    return number == FlightCombinedFinal || number == 9999 || number >= FlightJumpOffBase ||
           (number & FlightJumpOffBase) != 0;
}

// The stored references are moved once for every round and flight a text
// brings in front of others, when the text has been read (however the
// reading ends), not once for each.
class DeferredRefFixes {
public:
    explicit DeferredRefFixes(CTarsionDoc& doc) : m_doc(doc) { m_doc.DeferRefFixes(true); }
    ~DeferredRefFixes() { m_doc.DeferRefFixes(false); }
    DeferredRefFixes(const DeferredRefFixes&) = delete;
    DeferredRefFixes& operator=(const DeferredRefFixes&) = delete;

private:
    CTarsionDoc& m_doc;
};

// Reads the text line by line: a line ends at a line feed, a last piece
// without one is never read.
class LineReader {
public:
    explicit LineReader(const CString& text) : m_text(text) {}
    // The next line with every CR and LF removed (a view into the text, or
    // into a buffer of the reader when a CR stood inside the line; valid
    // until the next call); rawLength := its length with them.
    bool Next(std::u16string_view& line, size_t* rawLength) {
        const size_t start = m_pos;
        if (!NextTextLine(m_text, m_pos, m_line, line)) return false;
        *rawLength = m_pos - start;
        return true;
    }
    size_t Position() const { return m_pos; }

private:
    const CString& m_text;
    size_t m_pos = 0;
    CString m_line;
};

}  // namespace

void CTarsionDoc::SplitTextFields(std::u16string_view line, std::vector<CString>& out) {
    thread_local std::vector<std::u16string_view> views;
    SplitTextFieldViews(line, views);
    out.assign(views.begin(), views.end());
}

void CTarsionDoc::DropReferencesInto(int event, int round, int flight) {
    ApplyDeferredRefFixes();
    auto drop = [&](CSortedArray<int>& list) {
        for (int i = 0; i < list.GetSize(); ++i) {
            const AthleteRef ref = list[i];
            if (ref >= 0 && AthleteRefEvent(ref) == event && AthleteRefRound(ref) == round &&
                AthleteRefFlight(ref) == flight)
                list[i] = AthleteRefEmpty;
        }
    };
    CTSRound& rd = m_events[event].m_rounds[round];
    int ordinary = 0;
    for (CTSEvent& ev : m_events)
        for (CTSRound& other : ev.m_rounds)
            for (CTSFlight& f : other.m_flights)
                if ((f.m_nNumber & FlightJumpOffBase) == 0) drop(f.m_orderList);
    drop(m_orderList);
    drop(m_checkInList);
    // A jump-off names its athletes by their places in the flight it came
    // from. When the replaced flight is the round's only ordinary flight it
    // was that flight: the jump-off keeps its athletes and no longer points
    // into any flight.
    for (const CTSFlight& f : rd.m_flights)
        if (!f.IsCombinedFinal() && (f.m_nNumber & FlightJumpOffBase) == 0) ++ordinary;
    if (ordinary == 1) {
        for (CTSFlight& f : rd.m_flights)
            if (!f.IsCombinedFinal() && (f.m_nNumber & FlightJumpOffBase) != 0)
                for (int& index : f.m_orderList) index = -1;
    }
    m_bRebuildOrder = 1;
}

bool CTarsionDoc::ParseStartList(CString& text, uint8_t scheduleMode, KExchangeProgress* pDlg, int* pStatus) {
    const size_t length = text.size();
    size_t total = 0;
    bool tooMuchShown = false;
    auto setStatus = [&](int status) {
        if (pStatus) *pStatus = status;
    };
    // Moves the progress on; false when the user cancelled the run.
    auto progress = [&](size_t rawLength) {
        total += rawLength;
        if (pDlg && length > 0) {
            pDlg->SetProgress(static_cast<int>(static_cast<double>(total) / static_cast<double>(length) * 100.0));
            if (pDlg->IsCancelled()) return false;
        }
        return true;
    };
    // (Before a message, while others may look at the meet, its references
    // are brought up to date.)
    auto tooMuch = [&] {
        if (!tooMuchShown) {
            ApplyDeferredRefFixes();
            ShowStoreMessage(u"\\Strings\\Alerts\\TooMuchData", MB_OK | MB_ICONWARNING);
        }
        tooMuchShown = true;
    };
    const DeferredRefFixes deferred(*this);
    // A text cut to what the meet can hold was not taken whole: whatever
    // else happened, the reply is no success (the user has been told why).
    struct CutMeansDeclined {
        const bool& cut;
        int* status;
        ~CutMeansDeclined() {
            if (cut && status) *status = ReplyDeclined;
        }
    } cutMeansDeclined{tooMuchShown, pStatus};

    LineReader reader(text);
    std::u16string_view line;
    std::vector<std::u16string_view> fields;  // views into line
    size_t raw = 0;
    bool again = false;  // the line ended an athlete block and is read as a header
    for (;;) {
        if (!again) {
            if (!reader.Next(line, &raw)) return false;
            if (!progress(raw)) return false;
        }
        again = false;
        if (line.empty()) continue;
        SplitTextFieldViews(line, fields);
        long eventNumber = 0, roundNumber = 1, flightNumber = 1;
        if (!FieldNumber(fields, 0, &eventNumber)) continue;
        if (!FieldNumber(fields, 1, &roundNumber)) roundNumber = 1;
        if (!FieldNumber(fields, 2, &flightNumber)) flightNumber = 1;
        const CString name = FieldText(fields, 3);

        if (scheduleMode) {
            CEventInfo info;
            info.m_nEvent = static_cast<int>(eventNumber);
            info.m_nRound = static_cast<int>(roundNumber);
            info.m_nFlight = static_cast<int>(flightNumber);
            info.m_strName = name;
            m_schedule.Add(info);
            return true;
        }
        // A combined final or a jump-off is made on this computer only.
        if (IsReservedFlightNumber(flightNumber)) continue;

        // The flight the athletes go to.
        const KFlightNumbers wanted{static_cast<int>(eventNumber), static_cast<int>(roundNumber),
                                     static_cast<int>(flightNumber)};
        const KFlightRef found = FindFlightByNumbers(*this, wanted);
        int e = found.event, r = found.round, f = found.flight;
        if (e < 0) {
            e = AddEvent(wanted.m_nEvent, wanted.m_nRound, wanted.m_nFlight);
            if (e < 0) {
                tooMuch();
                continue;
            }
            r = 0;
            f = 0;
        } else if (r < 0) {
            r = m_events[e].AddRound(wanted.m_nRound, wanted.m_nFlight);
            if (r < 0) {
                tooMuch();
                continue;
            }
            FixAthleteRefsAfterInsert(e, r, -1);
            f = 0;
        } else if (f < 0) {
            f = m_events[e].m_rounds[r].AddFlight(wanted.m_nFlight);
            if (f < 0) {
                tooMuch();
                continue;
            }
            FixAthleteRefsAfterInsert(e, r, f);
        } else {
            setStatus(ReplyBusy);
            ApplyDeferredRefFixes();
            const CString question = StoreText(u"\\Strings\\Alerts\\EventExists") + u"\n\n" +
                                     StoreText(u"Strings\\Alerts\\ExistingMarksOver");
            if (AppMessageBox(question, MB_YESNO | MB_ICONWARNING, u"\\Strings\\Alerts\\EventExists") != IDYES) {
                setStatus(ReplyDeclined);
                continue;  // the athlete lines that follow are no header lines
            }
            CTSRound& rd = m_events[e].m_rounds[r];
            rd.RemoveFlight(f);
            f = rd.AddFlight(wanted.m_nFlight);
            DropReferencesInto(e, r, f);
            setStatus(ReplyOk);
        }

        CTSEvent& ev = m_events[e];
        CTSRound& rd = ev.m_rounds[r];
        ev.m_strName = name;
        rd.m_strName = name;
        const CString token = FieldText(fields, 4);
        if (!token.empty()) {
            uint32_t type = 0;
            for (const KindToken& k : KindTokens)
                if (EqualsNoCase(token, k.token)) type = k.type;
            // Bar-height records and measured marks do not read as each
            // other: while another flight of the round holds marks, the
            // round stays a vertical or a horizontal one.
            if (IsVerticalEvent(type) == IsVerticalEvent(rd.m_nType) || !OtherFlightHoldsMarks(rd, f))
                rd.m_nType = type;
        }
        if (const double radius = CircleRadiusFor(rd.m_nType); radius > 0.0)
            rd.m_flights[f].m_horizontal.m_dCircleRadius = radius;

        // The athletes of this flight.
        for (;;) {
            if (!reader.Next(line, &raw)) return false;
            if (line.empty()) {
                if (!progress(raw)) return false;
                continue;
            }
            if (!IsAthleteLine(line)) {
                if (!progress(raw)) return false;
                again = true;
                break;
            }
            if (!progress(raw)) return false;
            SplitTextFieldViews(line.substr(line[0] == u',' ? 1 : 0), fields);
            CTSFlight& flight = m_events[e].m_rounds[r].m_flights[f];
            const int a = flight.AddAthlete();
            if (a < 0) {
                tooMuch();
                continue;
            }
            CAthlete& athlete = flight.m_athletes[a];
            athlete.m_strID.assign(TrimmedField(fields, 0));
            long value = 0;
            athlete.m_nOrder = ReadLong(TrimmedField(fields, 1), &value, 10) ? static_cast<int>(value & 0xFFFF) : 0;
            athlete.m_strLastName.assign(TrimmedField(fields, 2));
            athlete.m_strFirstName.assign(TrimmedField(fields, 3));
            athlete.m_strAffiliation.assign(TrimmedField(fields, 4));
        }
    }
}
