// Ids of the transfer window and the request dialogs, their controls and
// the transfer window's timer.
#pragma once

enum TransferResourceId : int {
    // The transfer window.
    IDD_TRANSFER = 252,
    IDC_TRANSFER_PROGRESS = 1060,
    IDC_TRANSFER_STATUS = 1061,
    IDC_TRANSFER_START = 1071,
    IDC_TRANSFER_PERCENT = 1393,
    IDT_TRANSFER = 1224,  // its timer

    // The start-list request ("Load Event").
    IDD_GET_EVENT_INFO = 141,
    IDC_GET_EVENT_NUMBER = 1170,
    IDC_GET_ROUND_NUMBER = 1171,
    IDC_GET_FLIGHT_NUMBER = 1172,
    IDC_GET_SCHEDULE = 1173,
    IDC_GET_ALL = 1228,
    IDC_GET_LOAD_SCHEDULE = 1071,
    IDC_GET_EVENT_LABEL = 1327,
    IDC_GET_ROUND_LABEL = 1328,
    IDC_GET_FLIGHT_LABEL = 1329,
    IDC_GET_HELP = 1330,

    // The results request of one flight.
    IDD_GET_HEAT_RESULTS_INFO = 2292,
    IDC_HEAT_FLIGHT_LABEL = 1456,
    IDC_HEAT_FLIGHT_NUMBER = 1457,
    IDC_HEAT_EVENT_LABEL = 1458,
    IDC_HEAT_EVENT_NUMBER = 1459,
    IDC_HEAT_ROUND_LABEL = 1460,
    IDC_HEAT_ROUND_NUMBER = 1461,
};
