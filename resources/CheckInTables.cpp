// The check-in windows' tables: the dialogs of one flight and of a whole
// round (twins with their own ids) and the texts of their controls by key.
#include "resources/AthleteListIds.h"
#include "resources/Pictures.h"
#include "resources/Templates.h"

namespace {

// Registers two check-in windows that differ only in their ids and string keys. One helper builds
// the layout and another the text rows, and each is called once per window during static
// initialisation, so a change in a helper reaches both. The grid and the two picture buttons have
// neither a literal text nor a text row.
constexpr int kIdOk = 1;

// The parameters after id are all control ids of type int, so two swapped arguments still compile
// and put an id on the wrong control.
KDialogTemplate CheckInDialog(int id, int grid, int height, int board, int all, int clear) {
    // The grid and OK both end at x = 293 (7 + 286 and 243 + 50), which leaves the same margin of
    // 7 as on the left.
    return {id, u"Athlete Check-In", 300, 240, KDS_CAPTION,
            {
                {KCtlKind::Grid, grid, nullptr, 7, 7, 286, 196, KS_BORDER | KS_TABSTOP},
                {KCtlKind::IconButton, height, nullptr, 7, 210, 24, 24, KS_TABSTOP, PIC_CHECKIN_OPENING_HEIGHT},
                {KCtlKind::IconButton, board, nullptr, 35, 210, 24, 24, KS_TABSTOP, PIC_CHECKIN_BOARD},
                {KCtlKind::Button, all, u"All", 120, 215, 50, 15, KS_TABSTOP},
                {KCtlKind::Button, clear, u"Clear", 176, 215, 50, 15, KS_TABSTOP},
                {KCtlKind::Button, kIdOk, u"OK", 243, 215, 50, 15, KS_DEFAULT | KS_TABSTOP},
            }};
}

// Both keys come before both ids, and all and clear must be the ids given to CheckInDialog for the
// same window, or the texts miss their buttons.
KTextTable CheckInTexts(int id, const char16_t* title, const char16_t* allKey, const char16_t* clearKey, int all,
                        int clear) {
    return {id,
            0,
            0,
            {
                {KTextPlace::Caption, 0, title},
                {KTextPlace::Control, all, allKey},
                {KTextPlace::Control, clear, clearKey},
                {KTextPlace::Control, kIdOk, u"\\Strings\\General\\OK"},
            }};
}

// The lambda runs once, for its side effect; the bool only gives it something to initialise.
const bool registered = [] {
    KTemplates::Register(KTemplateTables{
        {
            CheckInDialog(IDD_CHECKIN_FLIGHT, IDC_CHECKIN_FLIGHT_GRID, IDC_CHECKIN_FLIGHT_HEIGHT,
                          IDC_CHECKIN_FLIGHT_BOARD, IDC_CHECKIN_FLIGHT_ALL, IDC_CHECKIN_FLIGHT_CLEAR),
            CheckInDialog(IDD_CHECKIN_ROUND, IDC_CHECKIN_ROUND_GRID, IDC_CHECKIN_ROUND_HEIGHT, IDC_CHECKIN_ROUND_BOARD,
                          IDC_CHECKIN_ROUND_ALL, IDC_CHECKIN_ROUND_CLEAR),
        },
        {},
        {},
        {},
        {},
        {
            CheckInTexts(IDD_CHECKIN_FLIGHT, u"\\Strings\\Dialogs\\CheckInFlight\\Title",
                         u"\\Strings\\Dialogs\\CheckInFlight\\All", u"\\Strings\\Dialogs\\CheckInFlight\\Clear",
                         IDC_CHECKIN_FLIGHT_ALL, IDC_CHECKIN_FLIGHT_CLEAR),
            CheckInTexts(IDD_CHECKIN_ROUND, u"\\Strings\\Dialogs\\CheckInRound\\Title",
                         u"\\Strings\\Dialogs\\CheckInRound\\All", u"\\Strings\\Dialogs\\CheckInRound\\Clear",
                         IDC_CHECKIN_ROUND_ALL, IDC_CHECKIN_ROUND_CLEAR),
        },
    });
    return true;
}();

}  // namespace
