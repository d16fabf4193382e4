// The road of one attempt, as every screen that enters one takes it: the
// value is stored in the athlete's marks in the document, the attempt line
// goes to the log (through the application's services), the flags the
// athlete list consumes are raised, and the athlete's standing in the
// flight (finished, qualified, eliminated) follows.
//
// The screens keep what is theirs: checking the typed form, asking before
// a mark is overwritten, the grid, the alive-group question and the
// scoreboards.
#pragma once

#include "model/FlightRef.h"

// Where the value came from; the log line says so.
enum class KEntrySource {
    Hand,    // typed, or a button of the screen ("Manual")
    Device,  // the laser for a mark, the wind gauge for a wind
};

// What an entry replaced, so that a screen can take it back.
struct KEntryUndo {
    bool appended = false;  // the attempt was new: a mark was added to the athlete's marks
    double mark = MarkEmpty;
    double wind = WindNone;
    int code = AttemptNone;        // the attempt slot's code before (vertical)
    int status = StatusCheckedIn;  // the athlete's status before
};

// A mark (a distance, or MarkFoul, MarkPass, MarkNoMark) as attempt
// (0-based; at most the number of the athlete's marks, the next attempt)
// of a horizontal flight:
//   1. up, on deck and in the hole are to be chosen again (m_bRecomputeUp);
//      a suspended athlete is checked in again; a new attempt gets its mark;
//   2. the attempt's mark takes the value (its wind stays);
//   3. the attempt line "Mark (Manual)" or "Mark (Laser)", the mark written
//      as the screens show it;
//   4. m_bNewMark; when the final attempts are set, the flight is in its
//      final phase and this was the last of the qualifying and final
//      attempts, the athlete has finished and the order is rebuilt
//      (m_bRebuildOrder);
//   5. with the flight's qualifying mark, the athlete's qualification.
// CInvalidArgException for an index that names nothing.
KEntryUndo RecordMark(CTarsionDoc& doc, const KFlightRef& flight, int athlete, int attempt, double mark,
                      KEntrySource source);

// A wind for an attempt: steps 1, the wind, the line "Wind (Wind Gauge)" or
// "Wind: (Manual)", m_bNewMark and step 5 (no finishing).
KEntryUndo RecordWind(CTarsionDoc& doc, const KFlightRef& flight, int athlete, int attempt, double wind,
                      KEntrySource source);

// One attempt at a bar height of a vertical flight: slot (0 to 2) of the
// athlete's mark of height index height (at most the number of marks: a
// new height gets its mark) takes the code (AttemptMake, AttemptMiss or
// AttemptPass).
//   - a suspended athlete is checked in again;
//   - the attempt line with the bar height, attempt slot + 1 and "O", "X" or "P";
//   - a make: the qualification with the flight's qualifying mark; in a
//     jump-off the athlete stays checked in;
//   - a miss: outside a jump-off, the third miss in a row finishes the athlete;
//   - without alive groups the order is rebuilt after a make or a pass, and
//     after a miss that finished the athlete;
//   - m_bAliveGroupChange, m_bRecomputeUp and m_bNewMark are raised.
// The alive-group turn and its question are the screen's.
KEntryUndo RecordHeightAttempt(CTarsionDoc& doc, const KFlightRef& flight, int athlete, int height, int slot, int code);
