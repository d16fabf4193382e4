// Ids of the small windows of the competition screens and their controls:
// the athlete editor, the conversion tables, the take-off board picker, the
// review of marks and the laser mark components.
#pragma once

enum SmallWindowId : int {
    // Add or edit one athlete.
    IDD_ADD_EDIT_ATHLETE = 140,
    IDC_ATHLETE_LAST_NAME = 1129,
    IDC_ATHLETE_FIRST_NAME = 1130,
    IDC_ATHLETE_AFFILIATION = 1131,
    IDC_ATHLETE_ID = 1164,
    IDC_ATHLETE_ID_LABEL = 1335,
    IDC_ATHLETE_FIRST_NAME_LABEL = 1336,
    IDC_ATHLETE_LAST_NAME_LABEL = 1337,
    IDC_ATHLETE_AFFILIATION_LABEL = 1338,

    // The metric - English conversion table.
    IDD_CONVERSION_TABLE = 263,
    IDC_CONVERSION_LIST = 1459,

    // The mark conversion utility (an event list and OK).
    IDD_MARK_CONVERSION_UTILITY = 223,
    IDC_UTILITY_EVENT_LABEL = 1374,
    IDC_UTILITY_EVENTS = 1375,

    // The take-off board picker.
    IDD_SELECT_JUMP_BOARD = 197,
    IDC_JUMP_BOARDS = 1247,

    // The review of a flight's marks.
    IDD_REVIEW_MARKS = 2311,
    IDC_REVIEW_GRID = 1484,

    // The parts of a mark the laser measured.
    IDD_RANJOR_COMPONENTS = 227,
    IDC_RANJOR_COMPONENTS_GRID = 1392,
};
