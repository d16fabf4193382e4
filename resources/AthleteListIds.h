// Ids of the athlete list and the check-in windows: their dialogs, controls,
// the list's menu, toolbar, accelerators and timer, and its commands.
#pragma once

enum AthleteListId : int {
    // The athlete list of one flight.
    IDD_ATHLETE_LIST = 138,
    IDR_ATHLETE_LIST = 129,  // its menu, toolbar and accelerator table
    IDC_LIST_GRID = 1229,
    IDT_ATHLETE_LIST = 1228,    // the timer that replays a queued click
    IDC_LIST_STATUS = 1266,     // the attempt or bar-height caption
    IDC_LIST_RADIUS = 1268,     // the circle radius caption
    IDC_LIST_SHOW_LABEL = 1560,
    IDC_LIST_VIEW_ALL = 1558,   // the filter: a radio group of four
    IDC_LIST_VIEW_ACTIVE = 1559,
    IDC_LIST_VIEW_ALIVE = 1561,
    IDC_LIST_VIEW_QUALIFIED = 1566,
    IDC_LIST_PHASE_GROUP = 1562,
    IDC_LIST_PRELIM = 1563,     // the phase: a radio group of two
    IDC_LIST_FINAL = 1564,

    // The list's commands (menu, toolbar and accelerators).
    ID_LIST_SETUP_EVENT = 1006,
    ID_LIST_ADD_ATHLETE = 1005,
    ID_LIST_SEND_RESULTS = 1007,
    ID_LIST_LOAD_RESULTS = 32928,
    ID_LIST_REVIEW_MARKS = 32901,
    ID_LIST_VIEW_STANDINGS = 1008,
    ID_LIST_VIEW_BAR_HEIGHTS = 32983,
    ID_LIST_CONVERT_BAR_HEIGHT = 1067,
    ID_LIST_CLOSE = 1023,
    ID_LIST_DELETE_FLIGHT = 32789,
    ID_LIST_SHOW_RECORDS = 32796,
    ID_LIST_CHECKIN_FLIGHT = 32946,
    ID_LIST_FORCE_TO_FINAL = 32793,
    ID_LIST_PREFERENCES = 32774,
    ID_LIST_TEST_LASER = 32920,
    ID_LIST_TEST_WIND = 32937,
    ID_LIST_SCOREBOARD_MESSAGE = 32791,
    ID_LIST_SCOREBOARD_INIT = 32805,
    ID_LIST_SCOREBOARD_STOP = 32806,
    ID_LIST_VIEW_ALL = 32855,
    ID_LIST_VIEW_ACTIVE = 32870,
    ID_LIST_VIEW_ALIVE = 32857,
    ID_LIST_VIEW_QUALIFIED = 32858,
    ID_LIST_VIEW_PRELIM = 32965,
    ID_LIST_VIEW_FINAL = 32966,
    ID_LIST_REBUILD_ORDER = 1071,  // sent by the filter commands only

    // The check-in of one flight.
    IDD_CHECKIN_FLIGHT = 2314,
    IDC_CHECKIN_FLIGHT_GRID = 1539,
    IDC_CHECKIN_FLIGHT_HEIGHT = 1540,
    IDC_CHECKIN_FLIGHT_BOARD = 1544,
    IDC_CHECKIN_FLIGHT_ALL = 1541,
    IDC_CHECKIN_FLIGHT_CLEAR = 1542,

    // The check-in of every flight of a round.
    IDD_CHECKIN_ROUND = 224,
    IDC_CHECKIN_ROUND_GRID = 1384,
    IDC_CHECKIN_ROUND_HEIGHT = 1382,
    IDC_CHECKIN_ROUND_BOARD = 1383,
    IDC_CHECKIN_ROUND_ALL = 1380,
    IDC_CHECKIN_ROUND_CLEAR = 1381,
};

// What the athlete list's status column shows: the pictures of the strip.
enum AthleteStatusPicture : int {
    StatusPictureNone = -1,
    StatusPictureUp = 0,
    StatusPictureOnDeck = 1,
    StatusPictureInHole = 2,
    StatusPictureNotCheckedIn = 3,
    StatusPictureAlive = 4,
    StatusPictureSuspended = 5,
    StatusPictureFinished = 6,
    StatusPictureQualified = 7,
    StatusPictureQualifiedByPlace = 8,
    StatusPictureRetired = 9,
};
