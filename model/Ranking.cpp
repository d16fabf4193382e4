// Standings of horizontal and vertical events: the comparators, shared
// places, the selection of the finalists by rulebook and the return of
// jump-off results into the flight they were held for.
#include "model/Ranking.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/StoreAccess.h"
#include "model/RulesCommon.h"

using namespace rules;

namespace {

// A mark code or an unmeasured attempt: no valid best.
bool IsInvalidBest(double value) { return value <= 0.0; }

CTarsionDoc& Doc(void* context) { return *static_cast<CTarsionDoc*>(context); }

CTSFlight& RefFlight(CTarsionDoc& doc, int ref) {
    const RefParts p = SplitRef(ref);
    return FlightAt(doc, p.event, p.round, p.flight);
}

CAthlete& RefAthlete(CTarsionDoc& doc, int ref) {
    const RefParts p = SplitRef(ref);
    return FlightAt(doc, p.event, p.round, p.flight).m_athletes.ElementAt(p.athlete);
}

// CompareMarkDoubles in mode 1 (best first) as a strict ordering: positive
// values larger first, then 0.0, then the negative codes (all equal).
int MarkOrder(double a, double b) {
    const bool an = a < 0.0, bn = b < 0.0;
    if (an && bn) return 0;
    if (an) return 1;
    if (bn) return -1;
    if (a > b) return -1;
    if (a < b) return 1;
    return 0;
}

// The best n marks of an athlete as GetBestMarks gives them: the first n
// mark values padded with 0.0, best first. The buffer avoids the heap for
// the usual series; the order is the one the sorted array gives (it is
// unique up to equal values).
class BestMarks {
public:
    BestMarks() = default;
    BestMarks(const CAthlete& athlete, int n) { Fill(athlete, n); }
    BestMarks(const BestMarks&) = delete;
    BestMarks& operator=(const BestMarks&) = delete;

    void Fill(const CAthlete& athlete, int n) {
        if (n < 0) n = 0;
        if (n > static_cast<int>(sizeof m_local / sizeof m_local[0])) {
            m_heap.resize(static_cast<size_t>(n));
            m_cutHeap.resize(static_cast<size_t>(n));
            m_p = m_heap.data();
            m_cut = m_cutHeap.data();
        } else {
            m_p = m_local;
            m_cut = m_cutLocal;
        }
        m_n = n;
        const int have = std::min(n, athlete.m_marks.GetSize());
        for (int i = 0; i < n; ++i) {
            const double v = i < have ? athlete.m_marks.GetData()[i].m_dMark : 0.0;
            int j = i;
            while (j > 0 && MarkOrder(v, m_p[j - 1]) < 0) {
                m_p[j] = m_p[j - 1];
                --j;
            }
            m_p[j] = v;
        }
        for (int i = 0; i < n; ++i) m_cut[i] = CutToCentimetres(m_p[i]);
    }
    int Size() const { return m_n; }
    double operator[](int i) const { return m_p[i]; }
    // The mark cut to centimetres, as the metric comparison reads it.
    double Cut(int i) const { return m_cut[i]; }

private:
    double m_local[16];
    double m_cutLocal[16];
    std::vector<double> m_heap;
    std::vector<double> m_cutHeap;
    double* m_cut = nullptr;
    double* m_p = nullptr;
    int m_n = 0;
};

// What the horizontal comparison reads of one entry, with the best marks it
// worked out kept for the next comparison (for the two mark counts a sort
// asks for: the qualify attempts and the athlete's own).
class HorizontalEntry {
public:
    HorizontalEntry() = default;
    HorizontalEntry(const HorizontalEntry&) = delete;
    HorizontalEntry& operator=(const HorizontalEntry&) = delete;

    void Set(CTarsionDoc& doc, int ref);
    const BestMarks& Best(int t) {
        for (int s = 0; s < 2; ++s)
            if (m_t[s] == t) return m_best[s];
        const int s = m_next;
        m_next = 1 - m_next;
        m_t[s] = t;
        m_best[s].Fill(*m_pAthlete, t);
        return m_best[s];
    }

    bool m_bEmpty = true;
    int m_nStatus = 0;
    int m_nCount = 0;
    int m_nQualify = 0;
    bool m_bMetric = false;

private:
    const CAthlete* m_pAthlete = nullptr;
    BestMarks m_best[2];
    int m_t[2] = {-1, -1};
    int m_next = 0;
};

// The height text the vertical standings compare: "%06.2lf".
struct HeightText {
    char buf[64];
    int len = 0;
    explicit HeightText(double value) {
        char digits[48];
        auto r = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 2);
        int n = r.ec == std::errc() ? static_cast<int>(r.ptr - digits) : 0;
        int pos = 0;
        int start = 0;
        if (n > 0 && digits[0] == '-') {
            buf[pos++] = '-';
            start = 1;
        }
        for (int pad = 6 - n; pad > 0; --pad) buf[pos++] = '0';
        for (int i = start; i < n; ++i) buf[pos++] = digits[i];
        len = pos;
    }
    std::string_view View() const { return std::string_view(buf, static_cast<size_t>(len)); }
};

bool HasMarks(const CAthlete& a) { return a.m_marks.GetSize() > 0; }

// The index of the best height an athlete cleared in a flight: a record
// past the flight's bar heights names no height, so it clears none.
bool ClearedHeightIndex(const CAthlete& athlete, const CTSFlight& flight, int* index) {
    return athlete.GetBestHeightIndex(index, flight.m_vertical.m_heights.GetSize());
}

// The best of the first n marks of an athlete (0.0 when there are none).
double BestOfFirst(const CAthlete& athlete, int n) {
    BestMarks best(athlete, n);
    return best.Size() > 0 ? best[0] : 0.0;
}

}  // namespace

namespace rules {

CString StoreText(const char16_t* key, const char16_t* fallback) {
    CString text = ::StoreText(key);
    return text.empty() ? CString(fallback) : text;
}

int ShowAlert(const char16_t* key, const char16_t* fallback, unsigned type) {
    return AppMessageBox(StoreText(key, fallback), type, CString(key));
}

int HeightIndexOf(const CAthlete& athlete) {
    const int k = athlete.m_marks.GetSize();
    if (k == 0) return 0;
    if (athlete.HasAttemptCode(k - 1, AttemptMake, 3) || athlete.GetAttemptsAt(k - 1) >= 3) return k;
    return k - 1;
}

}  // namespace rules

int CurrentRulebook() { return StoreInt(u"\\General\\Rulebook", RulebookNCAA); }

double CutToCentimetres(double value) {
    const double hundredths = (value + 0.000005) * 100;
    // A value no field holds (or no number) has no whole number of
    // centimetres: it stays as it is.
    if (!(std::fabs(hundredths) < static_cast<double>(INT_MAX))) return value;
    return static_cast<int>(hundredths) * 0.01;
}

double TruncateToZero(double x) { return x > 0 ? std::floor(x) : std::ceil(x); }

double RoundToDecimals(double x, int n) {
    const double scale = std::pow(10.0, n);
    const double wide = std::pow(10.0, n + 1) * x;
    const double whole = x >= 0 ? TruncateToZero((wide + 5) / 10) : TruncateToZero((wide - 5) / 10);
    return whole / scale;
}

void HorizontalEntry::Set(CTarsionDoc& doc, int ref) {
    m_bEmpty = ref < 0;
    m_t[0] = m_t[1] = -1;
    if (m_bEmpty) return;
    const CTSFlight& flight = RefFlight(doc, ref);
    m_pAthlete = &RefAthlete(doc, ref);
    m_nStatus = m_pAthlete->m_nStatus;
    m_nCount = m_pAthlete->m_marks.GetSize();
    m_nQualify = flight.m_horizontal.m_nQualifyAttempts;
    m_bMetric = flight.m_nMeasureSystem == 0;
}

namespace {

// The horizontal standings of two entries; the qualify attempts and the
// measure system are a's.
int CompareEntries(HorizontalEntry& a, HorizontalEntry& b, int mode) {
    if (a.m_bEmpty) return b.m_bEmpty ? 0 : 1;
    if (b.m_bEmpty) return -1;
    const int qualify = a.m_nQualify;
    const int ka = a.m_nCount, kb = b.m_nCount;

    int ta = ka, tb = kb;
    switch (mode) {
    case RankFinalOrder:
    case RankTieRule:
        if (ka >= qualify && kb >= qualify) ta = tb = qualify;
        break;
    case RankFlight:
        if (qualify > 0) ta = tb = qualify;
        break;
    case RankReorder:
        ta = std::min(ka, 5);
        tb = std::min(kb, 5);
        break;
    default: break;
    }

    const int invert = (mode == RankFinalOrder || mode == RankReorder) ? -1 : 1;
    const bool outA = a.m_nStatus == StatusNotCheckedIn, outB = b.m_nStatus == StatusNotCheckedIn;
    if (outA || outB) {
        if (outA && outB) return 0;
        return (outA ? 1 : -1) * invert;
    }
    if (ta <= 0 || tb <= 0) {
        if (ta <= 0 && tb <= 0) return 0;
        return (ta <= 0 ? 1 : -1) * invert;
    }

    const BestMarks& bestA = a.Best(ta);
    const BestMarks& bestB = b.Best(tb);
    const bool metric = a.m_bMetric;
    const bool stopAtFirstEqual =
        mode == RankTieRule && (CurrentRulebook() == RulebookNCAA || CurrentRulebook() == RulebookHighSchool);
    const int pairs = std::min(ta, tb);
    for (int i = 0; i < pairs; ++i) {
        const double va = metric ? bestA.Cut(i) : bestA[i];
        const double vb = metric ? bestB.Cut(i) : bestB[i];
        if (va < 0 && vb < 0) return 0;
        if (va > 0 && vb < 0) return -1 * invert;
        if (va < 0 && vb > 0) return 1 * invert;
        if (va == vb) {
            if (stopAtFirstEqual) return 0;
            continue;
        }
        return (va > vb ? -1 : 1) * invert;
    }
    return 0;
}

// A sort of the entries' positions: the same comparisons as a sort of the
// references themselves, with each entry's best marks worked out once.
int CompareKeptHorizontal(int* a, int* b, int mode, void* context) {
    auto& entries = *static_cast<std::vector<HorizontalEntry>*>(context);
    return CompareEntries(entries[static_cast<size_t>(*a)], entries[static_cast<size_t>(*b)], mode);
}

// The entries of a horizontal sort, kept for the places worked out after it:
// the entry of the reference now at position i is Entry(i).
struct HorizontalKept {
    std::vector<HorizontalEntry> entries;
    CSortedArray<int> positions;
    bool filled = false;
    HorizontalEntry& Entry(int i) { return entries[static_cast<size_t>(positions.GetAt(i))]; }
};

void SortHorizontal(CSortedArray<int>& refs, int count, int mode, CTarsionDoc& doc, HorizontalKept& kept) {
    kept.entries = std::vector<HorizontalEntry>(static_cast<size_t>(count));
    std::vector<HorizontalEntry>& entries = kept.entries;
    CSortedArray<int>& positions = kept.positions;
    positions.SetSize(count);
    for (int i = 0; i < count; ++i) {
        entries[static_cast<size_t>(i)].Set(doc, refs.GetAt(i));
        positions.ElementAt(i) = i;
    }
    positions.m_pCompare = CompareKeptHorizontal;
    positions.Sort(mode, &entries, 0, count - 1);
    std::vector<int> sorted(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) sorted[static_cast<size_t>(i)] = refs.GetAt(positions.GetAt(i));
    for (int i = 0; i < count; ++i) refs.ElementAt(i) = sorted[static_cast<size_t>(i)];
    kept.filled = true;
}

}  // namespace

int CompareHorizontalStandings(int* pa, int* pb, int mode, void* context) {
    CTarsionDoc& doc = Doc(context);
    HorizontalEntry a, b;
    a.Set(doc, *pa);
    b.Set(doc, *pb);
    return CompareEntries(a, b, mode);
}

namespace {

// What the vertical comparison reads of one entry; the height text and the
// count-back are worked out when first needed and kept.
class VerticalEntry {
public:
    void Set(CTarsionDoc& doc, int ref) {
        m_bEmpty = ref < 0;
        m_bHaveText = m_bHaveCount = false;
        if (m_bEmpty) return;
        m_pFlight = &RefFlight(doc, ref);
        m_pAthlete = &RefAthlete(doc, ref);
        m_bOut = m_pAthlete->m_nStatus == StatusNotCheckedIn;
        m_bNoMarks = !HasMarks(*m_pAthlete);
        m_bCleared = ClearedHeightIndex(*m_pAthlete, *m_pFlight, &m_nIndex);
    }
    std::string_view Text() {
        if (!m_bHaveText) {
            m_text = HeightText(m_pFlight->m_vertical.m_heights.ElementAt(m_nIndex));
            m_bHaveText = true;
        }
        return m_text.View();
    }
    void CountBack(int* attempts, int* misses) {
        if (!m_bHaveCount) {
            m_pAthlete->GetCountBackValues(&m_nAttempts, &m_nMisses, m_pFlight->m_vertical.m_heights.GetSize());
            m_bHaveCount = true;
        }
        *attempts = m_nAttempts;
        *misses = m_nMisses;
    }

    bool m_bEmpty = true, m_bOut = false, m_bNoMarks = false, m_bCleared = false;

private:
    const CTSFlight* m_pFlight = nullptr;
    const CAthlete* m_pAthlete = nullptr;
    int m_nIndex = 0;
    bool m_bHaveText = false, m_bHaveCount = false;
    HeightText m_text{0.0};
    int m_nAttempts = 0, m_nMisses = 0;
};

int CompareEntries(VerticalEntry& a, VerticalEntry& b) {
    if (a.m_bEmpty) return b.m_bEmpty ? 0 : 1;
    if (b.m_bEmpty) return -1;
    if (a.m_bOut || b.m_bOut) return a.m_bOut && b.m_bOut ? 0 : (a.m_bOut ? 1 : -1);
    if (a.m_bNoMarks || b.m_bNoMarks) return a.m_bNoMarks && b.m_bNoMarks ? 0 : (a.m_bNoMarks ? 1 : -1);
    if (!a.m_bCleared || !b.m_bCleared) return !a.m_bCleared && !b.m_bCleared ? 0 : (!a.m_bCleared ? 1 : -1);
    const int text = a.Text().compare(b.Text());
    if (text != 0) return text > 0 ? -1 : 1;
    int attemptsA = 0, missesA = 0, attemptsB = 0, missesB = 0;
    a.CountBack(&attemptsA, &missesA);
    b.CountBack(&attemptsB, &missesB);
    if (attemptsA != attemptsB) return attemptsA < attemptsB ? -1 : 1;
    if (missesA != missesB) return missesA < missesB ? -1 : 1;
    return 0;
}

int CompareKeptVertical(int* a, int* b, int /*mode*/, void* context) {
    auto& entries = *static_cast<std::vector<VerticalEntry>*>(context);
    return CompareEntries(entries[static_cast<size_t>(*a)], entries[static_cast<size_t>(*b)]);
}

void SortVertical(CSortedArray<int>& refs, int count, int mode, CTarsionDoc& doc) {
    std::vector<VerticalEntry> entries(static_cast<size_t>(count));
    CSortedArray<int> positions;
    positions.SetSize(count);
    for (int i = 0; i < count; ++i) {
        entries[static_cast<size_t>(i)].Set(doc, refs.GetAt(i));
        positions.ElementAt(i) = i;
    }
    positions.m_pCompare = CompareKeptVertical;
    positions.Sort(mode, &entries, 0, count - 1);
    std::vector<int> sorted(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) sorted[static_cast<size_t>(i)] = refs.GetAt(positions.GetAt(i));
    for (int i = 0; i < count; ++i) refs.ElementAt(i) = sorted[static_cast<size_t>(i)];
}

}  // namespace

int CompareVerticalStandings(int* pa, int* pb, int /*mode*/, void* context) {
    CTarsionDoc& doc = Doc(context);
    VerticalEntry a, b;
    a.Set(doc, *pa);
    b.Set(doc, *pb);
    return CompareEntries(a, b);
}

int ComparePlaces(int* pa, int* pb, int /*mode*/, void* context) {
    const int ra = *pa, rb = *pb;
    if (ra < 0) return rb < 0 ? 0 : 1;
    if (rb < 0) return -1;
    CTarsionDoc& doc = Doc(context);
    const CAthlete& a = RefAthlete(doc, ra);
    const CAthlete& b = RefAthlete(doc, rb);
    const bool outA = a.m_nStatus == StatusNotCheckedIn, outB = b.m_nStatus == StatusNotCheckedIn;
    if (outA || outB) return outA && outB ? 0 : (outA ? 1 : -1);
    const bool noA = !HasMarks(a), noB = !HasMarks(b);
    if (noA || noB) return noA && noB ? 0 : (noA ? 1 : -1);
    const int pa0 = a.m_nFlightPlace, pb0 = b.m_nFlightPlace;
    if (pa0 == 0 || pb0 == 0) return pa0 == 0 && pb0 == 0 ? 0 : (pa0 == 0 ? 1 : -1);
    if (pa0 != pb0) return pa0 < pb0 ? -1 : 1;
    return 0;
}

int CompareMarkValues(CMark* a, CMark* b, int mode, void* /*context*/) {
    const double va = a->m_dMark, vb = b->m_dMark;
    int r = 0;
    if (va < 0 && vb < 0)
        r = 0;
    else if ((va > 0 && vb < 0) || va > vb)
        r = -1;
    else if ((va < 0 && vb > 0) || vb > va)
        r = 1;
    return mode == RankFinalOrder ? -r : r;
}

int CompareStrings(CString* a, CString* b, int /*mode*/, void* /*context*/) {
    return CStringEx(*a).CompareNoCase(*b);
}

int CountCheckedInRefs(CSortedArray<int>& refs, int count, CTarsionDoc* doc) {
    int n = 0;
    for (int i = 0; i < count; ++i) {
        const int ref = refs.ElementAt(i);
        if (ref < 0) continue;
        if (RefAthlete(*doc, ref).m_nStatus != StatusNotCheckedIn) ++n;
    }
    return n;
}

namespace {

// Step of the final selection: drops the athletes that cannot go to the
// final and moves the kept list to the front. Returns the new count.
int KeepFinalCandidates(CSortedArray<int>& refs, int count, CTarsionDoc& doc, const CTSFlight& flight) {
    const int rulebook = CurrentRulebook();
    const int checkedIn = CountCheckedInRefs(refs, count, &doc);
    bool smallField = false;
    if (rulebook == RulebookUSATF || rulebook == RulebookWorldAthletics)
        smallField = checkedIn <= 8;
    else if (rulebook == RulebookNCAA)
        smallField = checkedIn <= 9;

    const CHorizontalEvent& h = flight.m_horizontal;
    const int qualify = h.m_nQualifyAttempts;
    const int allAttempts =
        (h.m_bFinalPhase || qualify == 0) ? static_cast<int>(std::min<int64_t>(h.AllAttempts(), INT_MAX)) : qualify;

    int start = -1;
    bool placed = false;  // the first athlete with a valid best got its place
    for (int i = 0; i < count; ++i) {
        const int ref = refs.ElementAt(i);
        if (ref < 0) continue;
        CAthlete& athlete = RefAthlete(doc, ref);
        const int counter = count - i;
        if (!smallField) {
            const bool drop = athlete.m_nStatus == StatusNotCheckedIn || !HasMarks(athlete) ||
                              IsInvalidBest(BestOfFirst(athlete, allAttempts));
            if (drop) {
                refs.ElementAt(i) = -1;
                athlete.m_nEventPlace = 0;
                continue;
            }
            if (start < 0) {
                athlete.m_nEventPlace = counter;
                start = i;
            }
        } else {
            if (athlete.m_nStatus == StatusNotCheckedIn) {
                refs.ElementAt(i) = -1;
                athlete.m_nEventPlace = 0;
                continue;
            }
            if (IsInvalidBest(BestOfFirst(athlete, qualify))) {
                athlete.m_nEventPlace = 0;
                if (rulebook == RulebookNCAA) {
                    refs.ElementAt(i) = -1;
                    continue;
                }
                if (start < 0) start = i;
                continue;
            }
            if (!placed) {
                athlete.m_nEventPlace = counter;
                placed = true;
                if (start < 0) start = i;
            }
        }
    }
    if (start < 0) {
        for (int i = 0; i < count; ++i) refs.ElementAt(i) = -1;
        return 0;
    }
    const int kept = count - start;
    for (int i = 0; i < kept; ++i) refs.ElementAt(i) = refs.ElementAt(start + i);
    for (int i = kept; i < count; ++i) refs.ElementAt(i) = -1;
    return kept;
}

// The cut: the best A entries (the last ones, worst first) are the final,
// widened by ties at the boundary, and move to the front.
void CutFinal(CSortedArray<int>& refs, int count, bool checkFinal, CTarsionDoc& doc, CTSFlight& flight) {
    int wanted = static_cast<int>(flight.m_horizontal.m_nAthletesToFinal);
    if (checkFinal && wanted == 0) {
        ShowAlert(u"\\Strings\\Alerts\\NoFinalAthletes", u"There are no athletes specified to take to the final.", MB_OK);
        return;
    }
    if (checkFinal && count < wanted) {
        flight.m_horizontal.m_nAthletesToFinal = static_cast<uint32_t>(count);
        ShowAlert(u"\\Strings\\Alerts\\FinalChanged",
                  u"The number of athletes initially specified to take to the final has changed.",
                  MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (count <= wanted || wanted <= 0) return;

    int boundary = count - wanted;  // index of the worst finalist
    int joined = 0;
    while (boundary > 0 &&
           CompareHorizontalStandings(&refs.ElementAt(boundary), &refs.ElementAt(boundary - 1), RankTieRule, &doc) == 0) {
        --boundary;
        ++joined;
    }
    if (joined > 0) {
        flight.m_horizontal.m_nAthletesToFinal += static_cast<uint32_t>(joined);
        ShowAlert(u"\\Strings\\Alerts\\FinalChanged",
                  u"The number of athletes initially specified to take to the final has changed.",
                  MB_OK | MB_ICONINFORMATION);
    }
    const int finalists = count - boundary;
    for (int i = 0; i < finalists; ++i) refs.ElementAt(i) = refs.ElementAt(boundary + i);
    for (int i = finalists; i < count; ++i) refs.ElementAt(i) = -1;
}

// Whether an athlete may keep a place: checked in, with marks, with a valid
// best over the counted marks (horizontal) or a cleared height (vertical).
bool EarnsPlace(const CAthlete& athlete, const CTSFlight& flight, bool horizontal, int counted) {
    if (athlete.m_nStatus == StatusNotCheckedIn || !HasMarks(athlete)) return false;
    if (horizontal) {
        // The best of the counted marks, as CompareMarkValues sorts them, is
        // valid exactly when one of them is a measured distance.
        const int n = std::min(athlete.m_marks.GetSize(), counted);
        for (int i = 0; i < n; ++i)
            if (!IsInvalidBest(athlete.m_marks.GetData()[i].m_dMark)) return true;
        return false;
    }
    int index = 0;
    return ClearedHeightIndex(athlete, flight, &index);
}

// With kept entries of the sort just made, neighbours are compared through
// them (the same comparison as CompareHorizontalStandings, without working
// out each athlete's best marks again).
void AssignPlaces(CSortedArray<int>& refs, int count, int mode, bool horizontal, CTarsionDoc& doc, int event,
                  int round, int flightIndex, HorizontalKept* kept) {
    CTSFlight& flight = FlightAt(doc, event, round, flightIndex);
    const CHorizontalEvent& h = flight.m_horizontal;
    const int qualify = h.m_nQualifyAttempts;
    const int counted = (qualify == 0 || h.m_bFinalPhase || mode == RankEvent)
                            ? static_cast<int>(std::min<int64_t>(h.AllAttempts(), INT_MAX))
                            : qualify;
    auto compare = horizontal ? CompareHorizontalStandings : CompareVerticalStandings;

    // Same persons of the given flight, found by ID (IsSamePerson decides).
    const bool copyToFlight = horizontal && mode == RankEvent && h.m_bFinalPhase;
    std::unordered_multimap<CString, int> byId;
    if (copyToFlight)
        for (int i = 0; i < flight.m_athletes.GetSize(); ++i) byId.emplace(flight.m_athletes.GetAt(i).m_strID, i);

    int place = 0, shared = 0, previous = -1;
    for (int i = 0; i < count; ++i) {
        const int ref = refs.ElementAt(i);
        if (ref < 0) continue;
        if (previous < 0) {
            place = 1;
            shared = 1;
        } else if ((kept ? CompareEntries(kept->Entry(i), kept->Entry(previous), mode)
                         : compare(&refs.ElementAt(i), &refs.ElementAt(previous), mode, &doc)) != 0) {
            place += shared;
            shared = 1;
        } else {
            ++shared;
        }
        CAthlete& athlete = RefAthlete(doc, ref);
        const int stored = EarnsPlace(athlete, RefFlight(doc, ref), horizontal, counted) ? place : 0;
        // Equal neighbours are a tie only when they share a real place.
        if (previous >= 0 && shared > 1 && stored > 0) doc.m_bTieFound = 1;
        previous = i;
        if (mode == RankEvent)
            athlete.m_nEventPlace = stored;
        else if (mode == RankFlight)
            athlete.m_nFlightPlace = stored;
        if (copyToFlight) {
            auto range = byId.equal_range(athlete.m_strID);
            for (auto it = range.first; it != range.second; ++it) {
                CAthlete& same = flight.m_athletes.ElementAt(it->second);
                if (same.IsSamePerson(athlete)) same.m_nEventPlace = stored;
            }
        }
    }
}

// The bar heights of a flight stay aligned with every athlete's records:
// a height inserted at index moves the records at and above it up by one,
// with a pass at the new height for those who had records beyond it.
int InsertBarHeight(CTSFlight& flight, double height) {
    CArrayEx<double>& heights = flight.m_vertical.m_heights;
    int index = 0;
    while (index < heights.GetSize() && heights.GetAt(index) < height) ++index;
    if (index < heights.GetSize() && heights.GetAt(index) == height) return index;
    heights.InsertAt(index, height);
    for (int a = 0; a < flight.m_athletes.GetSize(); ++a) {
        CAthlete& athlete = flight.m_athletes.ElementAt(a);
        if (athlete.m_marks.GetSize() > index) {
            CMark pass;
            pass.m_nAttempts[0] = pass.m_nAttempts[1] = pass.m_nAttempts[2] = AttemptPass;
            athlete.m_marks.InsertAt(index, pass);
        }
    }
    return index;
}

// Whether a jump-off flight was held for the given flight: every source
// index names, in that flight, the same person as the jump-off athlete.
bool JumpOffBelongsTo(const CTSFlight& jumpOff, const CTSFlight& source) {
    const int n = jumpOff.m_orderList.GetSize();
    if (n == 0 || n > jumpOff.m_athletes.GetSize()) return false;
    for (int j = 0; j < n; ++j) {
        const int s = jumpOff.m_orderList.GetAt(j);
        if (s < 0 || s >= source.m_athletes.GetSize()) return false;
        if (!source.m_athletes.GetAt(s).IsSamePerson(jumpOff.m_athletes.GetAt(j))) return false;
    }
    return true;
}

// Folds the results of the round's jump-off flights back into the flight
// they were held for. Returns whether any was merged.
bool MergeJumpOffs(CTarsionDoc& doc, int event, int round, int flightIndex) {
    CTSRound& rnd = RoundAt(doc, event, round);
    bool merged = false;
    for (int k = 0; k < rnd.m_flights.GetSize(); ++k) {
        if (k == flightIndex) continue;
        CTSFlight& jumpOff = rnd.m_flights.ElementAt(k);
        if (!IsJumpOff(jumpOff)) continue;
        // A damaged jump-off without its source list is left out.
        if (jumpOff.m_orderList.GetSize() == 0) continue;
        if (jumpOff.m_orderList.GetAt(0) == -1) {
            ShowAlert(u"\\Strings\\Alerts\\BeamJumpOffInfo",
                      u"Once a jump-off has been Beamed, it cannot be continued or operated on the received device.",
                      MB_OK | MB_ICONINFORMATION);
            break;
        }
        CTSFlight& source = rnd.m_flights.ElementAt(flightIndex);
        if (!JumpOffBelongsTo(jumpOff, source)) continue;

        const bool forFirst = source.m_athletes.GetAt(jumpOff.m_orderList.GetAt(0)).m_nFlightPlace == 1;
        for (int j = 0; j < jumpOff.m_orderList.GetSize(); ++j) {
            const CAthlete& jumper = jumpOff.m_athletes.GetAt(j);
            const int s = jumpOff.m_orderList.GetAt(j);
            if (forFirst) {
                int best = 0;
                const bool cleared = ClearedHeightIndex(source.m_athletes.GetAt(s), source, &best);
                const double bestHeight = cleared ? source.m_vertical.m_heights.ElementAt(best) : 0.0;
                double h = bestHeight;
                const int jumped = std::min(jumper.m_marks.GetSize(), jumpOff.m_vertical.m_heights.GetSize());
                for (int m = 0; m < jumped; ++m)
                    if (jumper.m_marks.GetAt(m).m_nAttempts[0] == AttemptMake)
                        h = std::max(h, jumpOff.m_vertical.m_heights.GetAt(m));
                if (h > bestHeight) {
                    const int at = InsertBarHeight(source, h);
                    CAthlete& athlete = source.m_athletes.ElementAt(s);
                    const int from = cleared ? best + 1 : 0;
                    for (int m = from; m < at; ++m) {
                        while (athlete.m_marks.GetSize() <= m) athlete.m_marks.Add(CMark());
                        CMark& mark = athlete.m_marks.ElementAt(m);
                        mark.m_nAttempts[0] = mark.m_nAttempts[1] = mark.m_nAttempts[2] = AttemptPass;
                    }
                    while (athlete.m_marks.GetSize() <= at) athlete.m_marks.Add(CMark());
                    CMark& make = athlete.m_marks.ElementAt(at);
                    make.m_nAttempts[0] = AttemptMake;
                    make.m_nAttempts[1] = AttemptNone;
                    make.m_nAttempts[2] = AttemptNone;
                }
            }
            CAthlete& athlete = source.m_athletes.ElementAt(s);
            athlete.m_nEventPlace = jumper.m_nEventPlace;
            athlete.m_nFlightPlace = jumper.m_nFlightPlace;
        }
        merged = true;
    }
    return merged;
}

}  // namespace

void ComputeStandings(CSortedArray<int>& refs, int count, int mode, uint32_t eventType, bool checkFinal,
                      CTarsionDoc* doc, int event, int round, int flightIndex) {
    CTarsionDoc& d = *doc;
    d.m_bTieFound = 0;
    CTSFlight& flight = FlightAt(d, event, round, flightIndex);
    count = std::min(count, refs.GetSize());
    if (count < 0) count = 0;
    const int whole = count;
    auto sortWith = [&](CSortedArrayCompare<int> compare, int sortMode) {
        if (count <= 1) return;
        CSortedArrayCompare<int> kept = refs.m_pCompare;
        refs.m_pCompare = compare;
        refs.Sort(sortMode, doc, 0, count - 1);
        refs.m_pCompare = kept;
    };

    if (IsJumpOff(flight)) {
        sortWith(ComparePlaces, mode);
        return;
    }
    const bool horizontal = IsHorizontal(eventType);
    HorizontalKept kept;
    if (horizontal) {
        if (count > 1) SortHorizontal(refs, count, mode, d, kept);
    } else if (count > 1) {
        SortVertical(refs, count, mode, d);
    }

    if (mode == RankFinalOrder && horizontal) {
        count = KeepFinalCandidates(refs, count, d, flight);
        CutFinal(refs, count, checkFinal, d, flight);
    } else {
        AssignPlaces(refs, count, mode, horizontal, d, event, round, flightIndex,
                     horizontal && kept.filled ? &kept : nullptr);
    }

    if (MergeJumpOffs(d, event, round, flightIndex) && whole > 1) {
        count = whole;
        sortWith(ComparePlaces, mode);
    }
}
