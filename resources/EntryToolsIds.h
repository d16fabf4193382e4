// Ids of the entry tools: the mark and wind keypad, the distance picker and
// the athlete clock's reset dialog, with the pictures of the keypad's keys.
#pragma once

// ---------------------------------------------------------------- keypad

enum : int {
    IDD_DATA_ENTRY = 190,

    IDC_KEY_7 = 1176,
    IDC_KEY_8 = 1177,
    IDC_KEY_9 = 1178,
    IDC_KEY_4 = 1179,
    IDC_KEY_5 = 1180,
    IDC_KEY_6 = 1181,
    IDC_KEY_1 = 1182,
    IDC_KEY_2 = 1183,
    IDC_KEY_3 = 1184,
    IDC_KEY_0 = 1185,
    IDC_KEY_POINT = 1186,
    IDC_KEY_NO_MARK = 1187,
    IDC_KEY_BACK = 1188,
    IDC_KEY_PLUS = 1189,
    IDC_KEY_FEET = 1190,
    IDC_KEY_NO_WIND = 1191,
    IDC_KEY_INCH = 1194,  // typed only: no button
    IDC_KEY_MINUS = 1195,
    IDC_KEY_ENTER = 1205,
    IDC_KEY_QUARTER = 2316,
    IDC_KEY_HALF = 2315,
    IDC_KEY_THREE_QUARTERS = 2317,
    IDC_ENTRY_DISPLAY = 1085,
    IDC_ENTRY_PROMPT = 1242,

    // Pictures of the keys.
    IDI_KEY_1 = 191,
    IDI_KEY_2 = 192,
    IDI_KEY_7 = 193,
    IDI_KEY_8 = 194,
    IDI_KEY_9 = 195,
    IDI_KEY_0 = 196,
    IDI_KEY_POINT = 197,
    IDI_KEY_BACK = 198,
    IDI_KEY_ENTER = 199,
    IDI_KEY_NO_MARK = 200,
    IDI_KEY_3 = 201,
    IDI_KEY_4 = 202,
    IDI_KEY_5 = 203,
    IDI_KEY_6 = 204,
    IDI_KEY_FEET = 211,
    IDI_KEY_PLUS = 212,
    IDI_KEY_MINUS = 213,
    IDI_KEY_QUARTER = 215,
    IDI_KEY_HALF = 216,
    IDI_KEY_THREE_QUARTERS = 217,
    IDI_KEY_NO_WIND = 324,
};

// ---------------------------------------------------------------- distance picker

enum : int {
    IDD_DISTANCE_SELECTOR = 200,

    IDC_DIST_WHOLE = 1071,
    IDC_DIST_SECOND = 1072,
    IDC_DIST_QUARTER = 1073,
    IDC_DIST_MILLIMETRE = 1074,
    IDC_DIST_SPIN = 1262,
    IDC_DIST_WHOLE_LABEL = 1263,
    IDC_DIST_SECOND_LABEL = 1264,
    IDC_DIST_MILLIMETRE_LABEL = 1454,
};

// ---------------------------------------------------------------- athlete clock

enum : int {
    IDD_RESET_ATHLETE_TIMER = 332,

    IDC_RESET_PROMPT = 1550,
    IDC_RESET_1_MINUTE = 1545,
    IDC_RESET_90_SECONDS = 1546,
    IDC_RESET_5_MINUTES = 1547,
    IDC_RESET_2_MINUTES = 1548,
    IDC_RESET_3_MINUTES = 1549,

    // The clock's timer on both data-entry screens, and the one-shot wait
    // before a restarted clock counts.
    IDT_ATHLETE_CLOCK = 1225,
    IDT_ATHLETE_CLOCK_RESUME = 1226,
    // The menu command of both data-entry screens.
    ID_RESET_ATHLETE_TIMER = 32970,
};
