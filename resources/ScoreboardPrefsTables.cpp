// The scoreboard results and advanced dialogs of the "Options" sheet.
#include "resources/ScoreboardPrefsIds.h"
#include "resources/Templates.h"

namespace {

// Both dialogs below use this id for their OK button. That causes no clash, because controls and
// text rows are grouped under the dialog's own id, so an id has to be unique only within one
// dialog.
constexpr int kIdOk = 1;
// Cancel sits at the same place in both dialogs, x 314 and 50 wide, so it ends at 364 and leaves a
// margin of 7 in the width of 371. Keep the two in step when moving it.
constexpr int kIdCancel = 2;

using C = KCtlKind;

// The initialiser runs once, as part of static initialisation. The order in which different source
// files do this is not fixed by the language, so nothing in the lambda may count on the tables of
// another file being registered already. An exception that escaped from here would end the program
// through std::terminate, as no caller could catch it. The unnamed namespace lets other files use
// the name registered for their own flag.
const bool registered = [] {
    using P = KTextPlace;
    // The order of the controls matters for the radio buttons. KS_GROUP stands on Off, on
    // Individual and on the Paging check, so, as in Windows dialogs, Off and Manual form one set
    // and Individual, Standings and Both another; a radio moved past one of these marks changes
    // its set. The Size, Time and Max pairs repeat every 110 units: labels at 19, 129 and 239,
    // each edit 60 further right. Size and Max take KS_NUMBER, while the two Time edits do not.
    // The caption and the Results label share one key, so a new wording there changes both.
    KTemplates::Register(KTemplateTables{
        {
            {IDD_SCOREBOARD_RESULTS, u"Results", 371, 279, KDS_CAPTION,
             {
                 {C::Static, IDC_SBR_NAME, u"", 7, 7, 357, 10, KS_CENTER},
                 {C::Static, IDC_SBR_RESULTS_LABEL, u"Results:", 7, 26, 60, 8},
                 {C::Radio, IDC_SBR_RESULTS_OFF, u"Off", 71, 25, 60, 10, KS_GROUP | KS_TABSTOP},
                 {C::Radio, IDC_SBR_RESULTS_MANUAL, u"Manual", 135, 25, 80, 10},
                 {C::Static, IDC_SBR_ALLOW_LABEL, u"Allow:", 7, 44, 60, 8},
                 {C::Radio, IDC_SBR_ALLOW_INDIVIDUAL, u"Individual", 71, 43, 80, 10, KS_GROUP | KS_TABSTOP},
                 {C::Radio, IDC_SBR_ALLOW_STANDINGS, u"Standings", 155, 43, 80, 10},
                 {C::Radio, IDC_SBR_ALLOW_BOTH, u"Both", 239, 43, 80, 10},
                 {C::Check, IDC_SBR_PAGING, u"Paging", 7, 64, 100, 10, KS_GROUP | KS_TABSTOP},
                 {C::Static, IDC_SBR_SIZE_LABEL, u"Size:", 19, 82, 58, 8},
                 {C::Edit, IDC_SBR_SIZE, u"", 79, 80, 40, 13, KS_BORDER | KS_TABSTOP | KS_NUMBER},
                 {C::Static, IDC_SBR_TIME_LABEL, u"Time:", 129, 82, 58, 8},
                 {C::Edit, IDC_SBR_TIME, u"", 189, 80, 40, 13, KS_BORDER | KS_TABSTOP},
                 {C::Static, IDC_SBR_MAX_LABEL, u"Max:", 239, 82, 58, 8},
                 {C::Edit, IDC_SBR_MAX, u"", 299, 80, 40, 13, KS_BORDER | KS_TABSTOP | KS_NUMBER},
                 {C::Check, IDC_SBR_FIRST_NAME, u"Include First Name", 7, 104, 357, 10, KS_TABSTOP},
                 {C::Check, IDC_SBR_AFFIL_ABBREV, u"Affiliation Abbreviation", 7, 120, 357, 10, KS_TABSTOP},
                 {C::Check, IDC_SBR_AUTO_DISPLAY, u"Auto Display Mark", 7, 136, 357, 10, KS_TABSTOP},
                 {C::Check, IDC_SBR_AUTO_NEXT, u"Auto Display Next Athlete", 7, 152, 357, 10, KS_TABSTOP},
                 {C::Check, IDC_SBR_AUTO_CONVERT, u"Auto Convert and Display Mark", 7, 168, 357, 10, KS_TABSTOP},
                 {C::Static, IDC_SBR_WAIT_LABEL, u"Time:", 19, 186, 40, 8},
                 {C::Edit, IDC_SBR_WAIT, u"", 61, 184, 40, 13, KS_BORDER | KS_TABSTOP},
                 {C::Static, IDC_SBR_WAIT_SECONDS, u"Seconds", 105, 186, 80, 8},
                 {C::Check, IDC_SBR_OUTPUT_VALID, u"Only Output Valid Marks During Simultaneous Display", 7, 206, 357,
                  10, KS_TABSTOP},
                 {C::Check, IDC_SBR_ATHLETE_TIMER, u"Output Athlete Timer (turns off results output)", 7, 222, 357,
                  10, KS_TABSTOP},
                 {C::Button, kIdOk, u"OK", 260, 256, 50, 14, KS_TABSTOP},
                 {C::Button, kIdCancel, u"Cancel", 314, 256, 50, 14, KS_TABSTOP},
             }},
            {IDD_SCOREBOARD_ADVANCED, u"Advanced scoreboard settings", 371, 279, KDS_CAPTION,
             {
                 {C::Check, IDC_SBA_SEND_AS_BYTE, u"Send scoreboard data byte-by-byte (Legacy)", 7, 7, 357, 10,
                  KS_TABSTOP},
                 {C::Check, IDC_SBA_SEND_AS_LINE, u"Send scoreboard data line-by-line (Legacy)", 7, 23, 357, 10,
                  KS_TABSTOP},
                 {C::Button, kIdOk, u"OK", 260, 256, 50, 14, KS_TABSTOP},
                 {C::Button, kIdCancel, u"Cancel", 314, 256, 50, 14, KS_TABSTOP},
             }},
        },
        {},
        {},
        {},
        {},
        {
            {IDD_SCOREBOARD_RESULTS, 0, 0,
             {
                 {P::Caption, 0, u"\\Strings\\Dialogs\\Preferences\\Scoreboard\\Results\\Results"},
                 {P::Label, IDC_SBR_RESULTS_LABEL, u"\\Strings\\Dialogs\\Preferences\\Scoreboard\\Results\\Results"},
                 {P::Control, IDC_SBR_RESULTS_OFF, u"\\Strings\\Dialogs\\Preferences\\Scoreboard\\Results\\ResultsOff"},
                 {P::Control, IDC_SBR_RESULTS_MANUAL,
                  u"\\Strings\\Dialogs\\Preferences\\Scoreboard\\Results\\ResultsManual"},
                 {P::Label, IDC_SBR_ALLOW_LABEL, u"\\Strings\\Dialogs\\Preferences\\Scoreboard\\Results\\ResultsAllow"},
                 {P::Control, IDC_SBR_ALLOW_INDIVIDUAL,
                  u"\\Strings\\Dialogs\\Preferences\\Scoreboard\\Results\\ResultsIndividual"},
                 {P::Control, IDC_SBR_ALLOW_STANDINGS,
                  u"\\Strings\\Dialogs\\Preferences\\Scoreboard\\Results\\ResultsStandings"},
                 {P::Control, IDC_SBR_ALLOW_BOTH, u"\\Strings\\Dialogs\\Preferences\\Scoreboard\\Results\\ResultsBoth"},
                 {P::Control, IDC_SBR_PAGING, u"\\Strings\\Dialogs\\Preferences\\Scoreboard\\Results\\Paging"},
                 {P::Label, IDC_SBR_SIZE_LABEL, u"\\Strings\\Dialogs\\Preferences\\Scoreboard\\Results\\Size"},
                 {P::Label, IDC_SBR_TIME_LABEL, u"\\Strings\\Dialogs\\Preferences\\Scoreboard\\Results\\Time"},
                 {P::Label, IDC_SBR_MAX_LABEL, u"\\Strings\\Dialogs\\Preferences\\Scoreboard\\Results\\Max"},
                 {P::Control, IDC_SBR_FIRST_NAME,
                  u"\\Strings\\Dialogs\\Preferences\\Scoreboard\\Results\\IncludeFirstName"},
                 {P::Control, IDC_SBR_AFFIL_ABBREV,
                  u"\\Strings\\Dialogs\\Preferences\\Scoreboard\\Results\\AffilAbbrev"},
                 {P::Control, IDC_SBR_AUTO_DISPLAY,
                  u"\\Strings\\Dialogs\\Preferences\\Scoreboard\\Results\\AutoDisplay"},
                 {P::Control, IDC_SBR_AUTO_NEXT, u"\\Strings\\Dialogs\\Preferences\\Scoreboard\\Results\\AutoNext"},
                 {P::Control, IDC_SBR_AUTO_CONVERT,
                  u"\\Strings\\Dialogs\\Preferences\\Scoreboard\\Results\\AutoConvert"},
                 {P::Control, IDC_SBR_WAIT_SECONDS, u"\\Strings\\Dialogs\\Preferences\\Scoreboard\\Results\\Seconds"},
                 {P::Control, IDC_SBR_OUTPUT_VALID,
                  u"\\Strings\\Dialogs\\Preferences\\Scoreboard\\Results\\OutputValid"},
                 {P::Control, IDC_SBR_ATHLETE_TIMER,
                  u"\\Strings\\Dialogs\\Preferences\\Scoreboard\\Results\\OutputAthleteTimer"},
                 {P::Control, kIdOk, u"\\Strings\\General\\OK"},
                 {P::Control, kIdCancel, u"\\Strings\\General\\Cancel"},
             }},
            {IDD_SCOREBOARD_ADVANCED, 0, 0,
             {
                 {P::Caption, 0, u"\\Strings\\Dialogs\\Preferences\\Scoreboard\\Results\\Advanced\\Title"},
                 {P::Control, IDC_SBA_SEND_AS_BYTE,
                  u"\\Strings\\Dialogs\\Preferences\\Scoreboard\\Results\\Advanced\\SendAsByte"},
                 {P::Control, IDC_SBA_SEND_AS_LINE,
                  u"\\Strings\\Dialogs\\Preferences\\Scoreboard\\Results\\Advanced\\SendAsSingleCall"},
                 {P::Control, kIdOk, u"\\Strings\\General\\OK"},
                 {P::Control, kIdCancel, u"\\Strings\\General\\Cancel"},
             }},
        },
    });
    // The value only gives the lambda something to initialise the flag with; the work is done by
    // the Register call before it. A control with neither words in its template nor a row in the
    // texts, such as IDC_SBR_NAME, gets no wording from these tables.
    return true;
}();

}  // namespace
