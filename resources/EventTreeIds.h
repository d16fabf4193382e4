// Ids of the main window's commands (menu, toolbar and accelerator table
// 127), of the event tree view (form 256) and of the add-event and
// add-flight dialogs.
#pragma once

// The commands of the main menu and toolbar.
enum MainFrameIds : int {
    ID_LOAD_EVENT = 1059,
    ID_ADD_EVENT = 1060,
    ID_ADD_ROUND = 1061,
    ID_ADD_FLIGHT = 1063,
    ID_SEND_ROUND = 1064,
    ID_DELETE_ALL_EVENTS = 32775,
    ID_DELETE_SELECTED_EVENT = 32786,
    ID_CHECKIN_ROUND = 32787,
    ID_FILE_EXIT = 32785,
    ID_HELP_CONTENTS = 32872,
    ID_GET_RESULT = 32879,
    ID_HELP_INDEX = 57666,
    ID_APP_ABOUT = 57664,
    ID_PREFERENCES = 32774,
    ID_SCOREBOARD_INIT = 32805,
    ID_SCOREBOARD_STOP = 32806,
};

enum EventTreeResourceId : int {
    // The view inside the main window: one tree.
    IDD_EVENT_TREE_VIEW = 256,
    IDC_EVENT_TREE = 1099,
    IDT_VIEW_START = 1226,  // the view's one-shot start timer

    // The add-event dialog.
    IDD_ADD_EVENT = 139,
    IDC_ADD_EVENT_TYPE = 1165,
    IDC_ADD_EVENT_NUMBER = 1166,
    IDC_ADD_EVENT_NAME = 1169,
    IDC_ADD_EVENT_TYPE_LABEL = 1330,
    IDC_ADD_EVENT_NUMBER_LABEL = 1331,
    IDC_ADD_EVENT_NAME_LABEL = 1334,
    IDC_ADD_EVENT_HELP = 1335,

    // The add-flight dialog.
    IDD_ADD_FLIGHT = 225,
    IDC_ADD_FLIGHT_LABEL = 1388,
    IDC_ADD_FLIGHT_FLIGHT = 1389,
    IDC_ADD_FLIGHT_FINAL = 1390,
};
