// Ids of the bar heights window, the athlete status dialog and the
// suspension dialog, and of their controls.
#pragma once

enum StatusWindowId : int {
    // The bar heights of a vertical flight (and the choice of an opening
    // height).
    IDD_VIEW_BAR_HEIGHTS = 201,
    IDC_BAR_HEIGHTS = 1173,
    IDC_BAR_ADD = 1071,
    IDC_BAR_DELETE = 1072,
    IDC_BAR_MODIFY = 1073,

    // The status of one athlete: seven buttons, each with its label.
    IDD_ATHLETE_STATUS = 196,
    IDC_STATUS_NAME = 1235,
    IDC_STATUS_CHECK_IN = 1230,
    IDC_STATUS_SUSPEND = 1231,
    IDC_STATUS_SET_UP = 1232,
    IDC_STATUS_OPENING_HEIGHT = 1233,
    IDC_STATUS_JUMP_BOARD = 1234,
    IDC_STATUS_RETIRE = 1236,
    IDC_STATUS_DISQUALIFY = 1237,
    IDC_STATUS_CHECK_IN_LABEL = 1339,
    IDC_STATUS_SUSPEND_LABEL = 1340,
    IDC_STATUS_SET_UP_LABEL = 1341,
    IDC_STATUS_OPENING_HEIGHT_LABEL = 1244,
    IDC_STATUS_JUMP_BOARD_LABEL = 1243,
    IDC_STATUS_RETIRE_LABEL = 1342,
    IDC_STATUS_DISQUALIFY_LABEL = 1343,

    // How long a suspended athlete has been suspended.
    IDD_ATHLETE_SUSPEND = 222,
    IDC_SUSPEND_NAME = 1372,
    IDC_SUSPEND_TIME_LABEL = 1370,
    IDC_SUSPEND_ELAPSED = 1085,
    IDC_SUSPEND_CONTINUE = 1371,
    IDT_SUSPEND_CLOCK = 1224,
};
