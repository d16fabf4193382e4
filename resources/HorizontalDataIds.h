// Ids of the horizontal data-entry screen: its window and controls; its menu, toolbar
// and accelerators are the data-entry screens' shared ones (resources/AthleteDataIds.h).
#pragma once

#include "resources/AthleteDataIds.h"

enum HorizontalDataId : int {
    IDD_HORIZONTAL_DATA = 142,

    IDC_HDATA_INFO = 1174,
    IDC_HDATA_CLOCK = 1071,
    IDC_HDATA_GRID = 1183,
    IDC_HDATA_KEYPAD = 1178,
    IDC_HDATA_LASER = 1184,
    IDC_HDATA_WIND = 1179,
    IDC_HDATA_FOUL = 1180,
    IDC_HDATA_PASS = 1181,
    IDC_HDATA_CLEAR = 1182,
    IDC_HDATA_PHOTO = 1185,
    IDC_HDATA_BOARD = 1245,
};
