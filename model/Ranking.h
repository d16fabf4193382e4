// Standings: the comparators of horizontal and vertical events and of stored
// places, and ComputeStandings, the one ranking routine of the program (sort,
// final selection with ties, shared places, jump-off results).
#pragma once

#include <cstdint>

#include "foundation/Arrays.h"
#include "foundation/StringEx.h"
#include "model/Constants.h"

class CTarsionDoc;
class CMark;
class CTSFlight;

// What ComputeStandings is asked for.
enum RankingMode : int {
    RankEvent = 1,       // event standings: writes the event place
    RankFinalOrder = 2,  // worst first; in horizontal events the final selection
    RankFlight = 3,      // flight standings: writes the flight place
    RankTieRule = 4,     // tie test at the final cut
    RankReorder = 5,     // worst first over at most five marks
};

// The kinds of athlete selections and counts, and the athlete list's filter.
enum AthleteViewFilter : int {
    ViewAll = 0,        // every athlete
    ViewActive = 1,     // CAthlete::IsCompeting
    ViewAlive = 2,      // in the current alive group
    ViewQualified = 3,  // reached the qualifying mark or height
};

// CTSFlight::GetAthleteCount of a flight addressed by indices.
int CountFlightAthletes(CTarsionDoc* doc, int event, int round, int flight, int kind);

// The rulebook now chosen in the settings (NCAA without a store).
int CurrentRulebook();

// Comparators of AthleteRef entries; context is the document.
int CompareHorizontalStandings(int* a, int* b, int mode, void* document);
int CompareVerticalStandings(int* a, int* b, int mode, void* document);
int ComparePlaces(int* a, int* b, int mode, void* document);
// Marks best first (mode RankFinalOrder: worst first).
int CompareMarkValues(CMark* a, CMark* b, int mode, void* context);
// Whole strings without regard to ASCII case.
int CompareStrings(CString* a, CString* b, int mode, void* context);

// Entries whose athlete is not StatusNotCheckedIn.
int CountCheckedInRefs(CSortedArray<int>& refs, int count, CTarsionDoc* doc);

// Sorts refs[0..count-1], writes places, selects a final (RankFinalOrder in a
// horizontal round) and folds jump-off results back into their flight.
void ComputeStandings(CSortedArray<int>& refs, int count, int mode, uint32_t eventType, bool checkFinal,
                      CTarsionDoc* doc, int event, int round, int flight);

double TruncateToZero(double x);
double RoundToDecimals(double x, int n);

// A metric mark cut to whole centimetres, as the standings compare it.
double CutToCentimetres(double value);
