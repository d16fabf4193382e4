// The results of one flight as they travel between the program and the
// results database: a header line for the event, round and flight, then one
// line per athlete with the marks. The text received carries one extra
// leading field, the results header, which the flight keeps and puts back
// in front when it is sent again.
#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/Format.h"
#include "foundation/Messages.h"
#include "foundation/Registry.h"
#include "model/Ranking.h"
#include "foundation/StoreAccess.h"
#include "model/FlightRef.h"
#include "model/TarsionDoc.h"
#include "model/TextFields.h"

namespace {

// A number field; 0 when it is no number.
long NumberOf(std::u16string_view field) {
    long v = 0;
    return ReadLong(field, &v, 10) ? v : 0;
}

// A text field as sent: in double quotes when it holds a comma.
void AppendTextField(CString& out, const CString& text) {
    if (text.find(u',') != CString::npos) {
        out += u'"';
        out += text;
        out += u"\",";
    } else {
        out += text;
        out += u',';
    }
}

// A whole number in decimal and a comma, as "%ld," writes it.
void AppendNumberField(CString& out, long value) {
    char16_t digits[24];
    size_t k = sizeof digits / sizeof digits[0];
    unsigned long magnitude = value < 0 ? 0ul - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    do {
        digits[--k] = static_cast<char16_t>(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) digits[--k] = u'-';
    out.append(digits + k, sizeof digits / sizeof digits[0] - k);
    out += u',';
}

// The special tokens of the results text.
struct Tokens {
    CString noShow = StoreText(u"\\Strings\\MarkTypes\\NoShowTransfer");
    CString make = StoreText(u"\\Strings\\MarkTypes\\Make");
    CString missVert = StoreText(u"\\Strings\\MarkTypes\\FoulTransferVert");
    CString pass = StoreText(u"\\Strings\\MarkTypes\\PassTransfer");
    CString foulHorz = StoreText(u"\\Strings\\MarkTypes\\FoulTransferHorz");
    CString noMark = StoreText(u"\\Strings\\MarkTypes\\NoMarkTransfer");
};
constexpr const char16_t* RetiredToken = u"r";

// A bar height as it is received: metres, or feet and inches split at the
// first '-' (else the first apostrophe). False when it is no height (no
// number, or one beyond any bar).
bool ReadBarHeight(const CString& field, int system, double* out) {
    if (system == MeasureMetric) {
        CStringEx s(field);
        return s.ToDouble(out) && IsUsableMarkValue(*out);
    }
    size_t split = field.find(u'-');
    if (split == CString::npos) split = field.find(u'\'');
    CStringEx inchesText(split == CString::npos ? field : field.substr(split + 1));
    double feet = 0.0, inches = 0.0;
    if (split != CString::npos) {
        CStringEx feetText(field.substr(0, split));
        if (!feetText.ToDouble(&feet)) return false;
    }
    if (!inchesText.ToDouble(&inches)) return false;
    *out = feet * 12.0 + inches;
    return IsUsableMarkValue(*out);
}

bool StoreBool(std::u16string_view path, bool otherwise) {
    if (!theRegistry) return otherwise;
    KMutexLock lock(KRegistry::GetLock());
    KRBool* node = theRegistry->GetBool(path);
    return node ? node->GetValue() : otherwise;
}

int CompareAthleteOrders(CAthlete* a, CAthlete* b, int, void*) {
    return a->m_nOrder < b->m_nOrder ? -1 : (a->m_nOrder > b->m_nOrder ? 1 : 0);
}

// Positions compared by the orders kept for them (context: the orders).
int CompareOrderPositions(int* a, int* b, int, void* context) {
    const int* orders = static_cast<const int*>(context);
    const int x = orders[*a], y = orders[*b];
    return x < y ? -1 : (x > y ? 1 : 0);
}

// Sorts the athletes by their orders: the project's sort runs on their
// positions with the orders taken out once (the same comparisons, so equal
// orders end up as a sort of the records leaves them), and then each record is moved once into its place
// instead of being copied back and forth by the sort.
void SortAthletesByOrder(CSortedArray<CAthlete>& athletes) {
    const int n = athletes.GetSize();
    CSortedArray<int> positions;
    positions.SetSize(n);
    std::vector<int> orders(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        positions.ElementAt(i) = i;
        orders[static_cast<size_t>(i)] = athletes[i].m_nOrder;
    }
    positions.m_pCompare = CompareOrderPositions;
    positions.Sort(0, orders.data());
    std::vector<CAthlete> sorted;
    sorted.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) sorted.push_back(std::move(athletes[positions[i]]));
    for (int i = 0; i < n; ++i) athletes[i] = std::move(sorted[static_cast<size_t>(i)]);
}

bool IsReservedFlightNumber(long number) {
    return number == FlightCombinedFinal || number == 9999 || number >= FlightJumpOffBase ||
           (number & FlightJumpOffBase) != 0;
}

}  // namespace

// ---------------------------------------------------------------- writing

bool CTarsionDoc::BuildResultsMessage(int event, int round, int flightIndex, CString& command, CString& text,
                                      KExchangeProgress* pDlg) {
    command.clear();
    text.clear();
    CTSEvent& ev = m_events[event];
    CTSRound& rd = ev.m_rounds[round];
    CTSFlight& flight = rd.m_flights[flightIndex];
    const int count = flight.GetAthleteCount(0);
    if (count == 0) {
        // Nothing is sent for a flight without athletes.
        ShowStoreMessage(u"\\Strings\\Alerts\\NoAthletes", MB_OK);
        return false;
    }
    const uint32_t type = rd.m_nType;
    const bool vertical = IsVerticalEvent(type);
    const bool jumpOff = (flight.m_nNumber & FlightJumpOffBase) != 0;

    // Places in the event and in the flight; the flight's ranking gives the
    // order of the lines. The athletes of a jump-off are the source flight's
    // own: they are never ranked a second time as entrants of the event
    // (one who cleared nothing in the jump-off would lose the place it won
    // in the flight, and everyone below would move down); the places the
    // jump-off decided come back to the source flight with the ranking.
    CSortedArray<int> flightRefs;
    auto rank = [&] {
        if (!(vertical && jumpOff)) {
            CSortedArray<int> eventRefs;
            for (int f = 0; f < rd.m_flights.GetSize(); ++f) {
                const CTSFlight& other = rd.m_flights[f];
                if (other.IsCombinedFinal() || (other.m_nNumber & FlightJumpOffBase) != 0) continue;
                const int n = other.GetAthleteCount(0);
                for (int a = 0; a < n; ++a) eventRefs.Add(MakeAthleteRef(event, round, f, a));
            }
            ComputeStandings(eventRefs, eventRefs.GetSize(), RankEvent, type, true, this, event, round, flightIndex);
        }
        flightRefs.RemoveAll();
        for (int a = 0; a < count; ++a) flightRefs.Add(MakeAthleteRef(event, round, flightIndex, a));
        ComputeStandings(flightRefs, count, RankFlight, type, true, this, event, round, flightIndex);
    };
    rank();
    // Once more after a jump-off merged its heights into the flight.
    if (vertical || (flight.m_horizontal.m_nQualifyAttempts > 0 && flight.m_horizontal.m_nFinalAttempts > 0))
        rank();

    const int system = flight.m_nMeasureSystem;
    const bool wholeInch = m_bRulebookFlag != 0;
    const Tokens tokens;

    // Header line. (Room for the usual athlete line is made once.)
    text.reserve(static_cast<size_t>(count) * 128 + 256);
    text += Format(u"%ld,%ld,%ld,", ev.m_nNumber, rd.m_nNumber, flight.m_nNumber);
    AppendTextField(text, ev.m_strName);
    text += system == MeasureMetric ? u"Metric" : u"English";
    if (vertical) {
        text += u",SH,";
        for (double height : flight.m_vertical.m_heights) {
            CMark m;
            m.m_dMark = height;
            CString h;
            m.ToText(h, type, system, 1, wholeInch, 1, false);
            text += h;
            text += u',';
        }
        text += u"EH";
    }
    text += u'\r';

    const bool sendRetired = StoreBool(u"\\General\\SendRetiredInfo", true) &&
                             StoreInt(u"\\General\\Rulebook", RulebookNCAA) != RulebookHighSchool;
    for (int line = 0; line < flightRefs.GetSize() && line < count; ++line) {
        if (pDlg) pDlg->SetProgress(static_cast<int>(static_cast<double>(line) / count * 100.0));
        const AthleteRef ref = flightRefs[line];
        if (ref < 0) continue;
        const CAthlete& athlete = GetAthlete(ref);
        AppendNumberField(text, athlete.m_nFlightPlace);
        text += athlete.m_strID;
        text += u',';
        AppendNumberField(text, athlete.m_nOrder);
        AppendNumberField(text, athlete.m_nEventPlace);
        AppendTextField(text, athlete.m_strLastName);
        AppendTextField(text, athlete.m_strFirstName);
        AppendTextField(text, athlete.m_strAffiliation);
        if (athlete.m_nStatus == StatusNotCheckedIn) {
            text += tokens.noShow;
        } else {
            bool first = true;
            for (const CMark& mark : athlete.m_marks) {
                if (!first) text += u',';
                first = false;
                if (vertical) {
                    for (int code : mark.m_nAttempts) {
                        if (code == AttemptMake)
                            text += tokens.make;
                        else if (code == AttemptMiss)
                            text += tokens.missVert;
                        else if (code == AttemptPass)
                            text += tokens.pass;
                    }
                } else {
                    CString value;
                    if (mark.m_dMark == MarkFoul)
                        value = tokens.foulHorz;
                    else if (mark.m_dMark == MarkPass)
                        value = tokens.pass;
                    else if (mark.m_dMark == MarkNoMark)
                        value = tokens.noMark;
                    else
                        mark.ToText(value, type, system, 1, wholeInch, 1, false);
                    CString wind;
                    mark.WindToText(wind, false, false, false, true);
                    text += value;
                    text += u',';
                    text += wind;
                }
            }
            if (athlete.m_nStatus == StatusRetired && sendRetired) {
                if (!athlete.m_marks.IsEmpty()) text += u',';
                text += RetiredToken;
            }
        }
        text += u'\r';
    }

    // A flight whose results came from the database goes back with the
    // header it came with.
    if (flight.m_bResultsLoaded) {
        CString header = flight.m_strResultsHeader;
        if (StoreBool(u"\\Database\\AllowSendingLoadedResults", false)) {
            if (AppMessageBox(StoreText(u"\\Strings\\Alerts\\SendLoadedResultsWarning"), MB_YESNO | MB_ICONWARNING,
                              u"\\Strings\\Alerts\\SendLoadedResultsWarning") != IDYES) {
                text.clear();
                return false;
            }
            if (header.size() < 4) {
                ShowStoreMessage(u"\\Strings\\Alerts\\CantSendLoadedResult", MB_OK);
                text.clear();
                return false;
            }
            header.replace(header.size() - 4, 4, u"2100");
        }
        text.insert(0, header + u",");
        command = u"RFT";
    } else {
        command = u"RFF";
    }
    return true;
}

// ---------------------------------------------------------------- reading

bool CTarsionDoc::ParseResults(CString& text, KExchangeProgress* pDlg, int* pStatus, int* pResultFlight) {
    const size_t length = text.size();
    auto setStatus = [&](int status) {
        if (pStatus) *pStatus = status;
    };
    // A text refused with a message: the exchange waits while it is shown,
    // and then knows the results were not taken.
    auto refuse = [&](const char16_t* key) {
        setStatus(ReplyBusy);
        ShowStoreMessage(key, MB_OK | MB_ICONWARNING);
        setStatus(ReplyDeclined);
        return false;
    };
    auto progress = [&](size_t done) {
        if (pDlg && length > 0) {
            pDlg->SetProgress(static_cast<int>(static_cast<double>(done) / static_cast<double>(length) * 100.0));
            if (pDlg->IsCancelled()) return false;
        }
        return true;
    };

    // Header line.
    size_t lf = text.find(u'\n');
    if (lf == CString::npos) return false;
    CString headerLine;
    for (size_t i = 0; i < lf; ++i)
        if (text[i] != u'\r') headerLine.push_back(text[i]);
    if (headerLine.empty()) return false;
    if (!progress(lf + 1)) return false;
    std::vector<CString> header;
    SplitTextFields(headerLine, header);
    for (CString& field : header) field = TrimBlanks(field);
    auto headerField = [&](size_t i) { return i < header.size() ? header[i] : CString(); };
    long eventNumber = 0;
    {
        CStringEx f(headerField(1));
        if (!f.ToLong(&eventNumber, 10)) return false;
    }
    long roundNumber = 1, flightNumber = 1;
    {
        CStringEx f(headerField(2));
        if (!f.ToLong(&roundNumber, 10)) roundNumber = 1;
        CStringEx g(headerField(3));
        if (!g.ToLong(&flightNumber, 10)) flightNumber = 1;
    }
    if (pResultFlight) *pResultFlight = static_cast<int>(flightNumber);
    // A combined final or a jump-off is made on this computer only: its
    // results are refused as those of a flight made here are.
    if (IsReservedFlightNumber(flightNumber)) {
        setStatus(ReplyCantOverwrite);
        return false;
    }

    // Where the flight goes. Nothing changes in the meet until every check
    // that can refuse the text has passed.
    const KFlightNumbers wanted{static_cast<int>(eventNumber), static_cast<int>(roundNumber),
                                 static_cast<int>(flightNumber)};
    const KFlightRef found = FindFlightByNumbers(*this, wanted);
    int e = found.event, r = found.round, f = found.flight;
    const bool newEvent = e < 0;
    const bool newRound = !newEvent && r < 0;
    const bool replacing = !newEvent && !newRound && f >= 0;
    if (replacing && !m_events[e].m_rounds[r].m_flights[f].m_bResultsLoaded) {
        setStatus(ReplyCantOverwrite);
        return false;
    }
    if ((newEvent && m_events.GetSize() >= MaxEvents) || (newRound && m_events[e].m_rounds.GetSize() >= MaxRounds) ||
        (!newEvent && !newRound && !replacing && m_events[e].m_rounds[r].m_flights.GetSize() >= MaxFlights))
        return refuse(u"\\Strings\\Alerts\\TooMuchData");

    // The round's type: that of the existing round, of the event's first
    // round for a new round, or from the header for a new event.
    uint32_t type = 0;
    if (newEvent)
        type = EqualsNoCase(headerField(6), u"SH") ? EventTypeHighJump : EventTypeLongJump;
    else if (newRound)
        type = m_events[e].m_rounds.IsEmpty() ? 0 : m_events[e].m_rounds[0].m_nType;
    else
        type = m_events[e].m_rounds[r].m_nType;
    const bool vertical = IsVerticalEvent(type);

    // The settings come from the round's first flight (other than the one
    // replaced).
    const CTSFlight* firstFlight = nullptr;
    int firstIndex = -1;
    if (!newEvent && !newRound) {
        const CTSRound& rd = m_events[e].m_rounds[r];
        for (int i = 0; i < rd.m_flights.GetSize() && !firstFlight; ++i)
            if (!(replacing && i == f)) {
                firstFlight = &rd.m_flights[i];
                firstIndex = i;
            }
    }
    CTSFlight incoming(nullptr, wanted.m_nFlight);
    if (firstFlight) {
        // The set-up of the first flight, without its alive group.
        incoming.m_horizontal = firstFlight->m_horizontal;
        incoming.m_vertical.CopyPlanFrom(firstFlight->m_vertical);
    }
    incoming.m_strResultsHeader = headerField(0);
    if (header.size() > 5) incoming.m_nMeasureSystem = EqualsNoCase(header[5], u"Metric") ? MeasureMetric : MeasureEnglish;
    const int system = incoming.m_nMeasureSystem;

    if (vertical) {
        incoming.m_vertical.ClearBarHeights(true);
        if (EqualsNoCase(headerField(6), u"SH")) {
            for (size_t i = 7; i < header.size() && !EqualsNoCase(header[i], u"EH"); ++i) {
                double height = 0.0;
                if (!ReadBarHeight(header[i], system, &height)) return refuse(u"\\Strings\\Alerts\\BadBarHeight");
                incoming.m_vertical.m_heights.Add(height);
            }
        }
        if (firstFlight && !firstFlight->m_vertical.m_heights.IsEmpty()) {
            const CArrayEx<double>& mine = firstFlight->m_vertical.m_heights;
            const CArrayEx<double>& theirs = incoming.m_vertical.m_heights;
            bool same = mine.GetSize() == theirs.GetSize();
            for (int i = 0; same && i < mine.GetSize(); ++i)
                same = Format(u"%.02lf", mine[i]) == Format(u"%.02lf", theirs[i]);
            if (!same) {
                setStatus(ReplyBusy);
                ShowStoreMessage(u"\\Strings\\Alerts\\NonMatchingBarHeights", MB_OK);
                setStatus(ReplyOk);
                return false;
            }
        }
    }

    // Athlete lines.
    const Tokens tokens;
    const int64_t attemptsToFinish = incoming.m_horizontal.AllAttempts();
    // The records an athlete can have: one per bar height, or one per
    // attempt of the flight (as many as the set-up gives when the flight
    // has none set up); what a line holds beyond them is not taken.
    const int64_t attempts = attemptsToFinish > 0 && attemptsToFinish < MaxAttempts ? attemptsToFinish : MaxAttempts;
    const int recordsWanted =
        vertical ? incoming.m_vertical.m_heights.GetSize() : static_cast<int>(attempts);
    std::vector<std::u16string_view> fields;  // views into the line
    bool tooMuchShown = false;
    auto tooMuch = [&] {
        if (!tooMuchShown) ShowStoreMessage(u"\\Strings\\Alerts\\TooMuchData", MB_OK | MB_ICONWARNING);
        tooMuchShown = true;
    };
    size_t pos = lf + 1;
    CString stripped;  // a line that held a CR inside it, without its CRs
    std::u16string_view line;
    // A last piece without a line end is not read.
    while (NextTextLine(text, pos, stripped, line)) {
        if (line.empty()) continue;
        if (line[0] == u',') line.remove_prefix(1);
        SplitTextFieldViews(line, fields);
        for (std::u16string_view& field : fields) field = TrimmedView(field);
        const int a = incoming.AddAthlete();
        if (a < 0) {
            tooMuch();
        } else {
            auto field = [&](size_t i) {
                return i < fields.size() ? fields[i] : std::u16string_view();
            };
            CAthlete& athlete = incoming.m_athletes[a];
            athlete.m_nFlightPlace = static_cast<int>(NumberOf(field(0)) & 0xFFFF);
            athlete.m_strID.assign(field(1));
            athlete.m_nOrder = static_cast<int>(NumberOf(field(2)) & 0xFFFF);
            athlete.m_nEventPlace = static_cast<int>(NumberOf(field(3)) & 0xFFFF);
            athlete.m_strLastName.assign(field(4));
            athlete.m_strFirstName.assign(field(5));
            athlete.m_strAffiliation.assign(field(6));
            // A line that ends right after the affiliation's comma has no marks field.
            const bool noField7 = fields.size() <= 7 || (fields.size() == 8 && fields[7].empty());
            if (!noField7 && !EqualsNoCase(fields[7], tokens.noShow)) {
                athlete.m_nStatus = StatusCheckedIn;
                bool retired = false;
                // The records are made in place: room for as many as the
                // fields can give (one per field, or per pair of fields) up
                // to the records wanted, and what was not used is dropped at
                // the end. A field with something in it past the records
                // wanted is refused; empty ones there are nothing.
                CArrayEx<CMark>& marks = athlete.m_marks;
                const size_t markFields = fields.size() - 7;
                const size_t room = vertical ? markFields : (markFields + 1) / 2;
                marks.SetSize(static_cast<int>(std::min(room, static_cast<size_t>(recordsWanted))));
                int made = 0;
                if (vertical) {
                    // One record per field, so that record k stays with bar height k.
                    for (size_t i = 7; i < fields.size(); ++i) {
                        if (fields[i] == RetiredToken) {
                            retired = true;
                            continue;
                        }
                        if (made >= recordsWanted) {
                            if (!fields[i].empty()) tooMuch();
                            continue;
                        }
                        CMark& mark = marks[made++];
                        int n = 0;
                        for (char16_t c : fields[i]) {
                            if (n == 3) break;
                            if (c == u'O' || c == u'o')
                                mark.m_nAttempts[n++] = AttemptMake;
                            else if (c == u'X' || c == u'x' || c == u'F' || c == u'f')
                                mark.m_nAttempts[n++] = AttemptMiss;
                            else if (c == u'P' || c == u'p' || c == u'-')
                                mark.m_nAttempts[n++] = AttemptPass;
                        }
                    }
                    marks.SetSize(made);
                    if (retired) athlete.m_nStatus = StatusRetired;
                    if (athlete.HasThreeMissesInRow()) athlete.m_nStatus = StatusFinished;
                } else {
                    double wind = WindNone;
                    for (size_t i = 7; i < fields.size();) {
                        if (fields[i] == RetiredToken) {
                            retired = true;
                            ++i;
                            continue;
                        }
                        if (made >= recordsWanted) {
                            if (!fields[i].empty() || (i + 1 < fields.size() && !fields[i + 1].empty())) tooMuch();
                            i += 2;
                            continue;
                        }
                        CMark& mark = marks[made++];
                        const std::u16string_view value = fields[i];
                        if (EqualsNoCase(value, tokens.foulHorz))
                            mark.m_dMark = MarkFoul;
                        else if (EqualsNoCase(value, tokens.pass))
                            mark.m_dMark = MarkPass;
                        else if (EqualsNoCase(value, tokens.noMark))
                            mark.m_dMark = MarkNoMark;
                        else
                            mark.ParseText(value, system);
                        mark.m_dWind = wind;
                        if (i + 1 < fields.size()) mark.ParseWindText(fields[i + 1]);
                        wind = mark.m_dWind;
                        i += 2;
                    }
                    marks.SetSize(made);
                    if (retired)
                        athlete.m_nStatus = StatusRetired;
                    else
                        athlete.m_nStatus = athlete.m_marks.GetSize() >= attemptsToFinish ? StatusFinished
                                                                                         : StatusCheckedIn;
                }
            }
        }
        if (!progress(pos)) return false;
    }
    // Into the order of the athletes. Lines that come in a strictly rising
    // order (as the server sends them) are already where any sort puts them.
    bool rising = true;
    for (int i = 1; rising && i < incoming.m_athletes.GetSize(); ++i)
        rising = incoming.m_athletes[i - 1].m_nOrder < incoming.m_athletes[i].m_nOrder;
    if (incoming.m_athletes.GetSize() > 1) {
        incoming.m_athletes.m_pCompare = CompareAthleteOrders;
        if (!rising) SortAthletesByOrder(incoming.m_athletes);
    }
    incoming.m_bResultsLoaded = 1;

    // Into the meet.
    if (newEvent) {
        e = AddEvent(wanted.m_nEvent, wanted.m_nRound, wanted.m_nFlight);
        if (e < 0) return refuse(u"\\Strings\\Alerts\\TooMuchData");
        r = 0;
        f = 0;
        m_events[e].m_rounds[r].m_nType = type;
    } else if (newRound) {
        r = m_events[e].AddRound(wanted.m_nRound, wanted.m_nFlight);
        if (r < 0) return refuse(u"\\Strings\\Alerts\\TooMuchData");
        FixAthleteRefsAfterInsert(e, r, -1);
        f = 0;
        m_events[e].m_rounds[r].m_nType = type;
    } else {
        CTSRound& rd = m_events[e].m_rounds[r];
        if (replacing) {
            rd.RemoveFlight(f);
            if (firstIndex > f) --firstIndex;
        }
        f = rd.AddFlight(wanted.m_nFlight);
        if (f < 0) return refuse(u"\\Strings\\Alerts\\TooMuchData");
        if (firstIndex >= f) ++firstIndex;
        if (firstIndex >= 0) rd.m_flights[firstIndex].m_horizontal.m_bSharedSetup = 1;
        if (replacing) DropReferencesInto(e, r, f);
        else FixAthleteRefsAfterInsert(e, r, f);
    }
    CTSEvent& ev = m_events[e];
    ev.m_strName = headerField(4);
    CTSFlight& target = ev.m_rounds[r].m_flights[f];
    target = std::move(incoming);
    if (newEvent || newRound) target.m_horizontal.m_bSharedSetup = 1;  // the round's first flight
    setStatus(ReplyOk);
    m_bRebuildOrder = 1;
    return true;
}
