// Ids of the athlete-data menu, accelerators and toolbar that both
// data-entry screens load, with the commands they carry.
#pragma once

#include <vector>

#include "resources/Templates.h"

enum : int {
    // Menu 130 and accelerator table 130; the toolbar of 64 x 64 pictures.
    IDR_ATHLETE_DATA = 130,
    IDR_ATHLETE_DATA_TOOLBAR = 262,

    ID_CLOSE_DATA = 32861,
    ID_CONVERT_MARK = 32862,
    ID_SEND_MARK_TO_SCOREBOARD = 32860,
    ID_NEXT_UP_ATHLETE = 32964,
    ID_CONVERSION_TABLE = 32882,
    ID_EDIT_ATHLETE = 32795,
    ID_MARK_CONVERSION_UTILITY = 32794,
    ID_RANJOR_COMPONENTS = 32798,
    ID_SCOREBOARD_MESSAGE = 32791,
    ID_SCOREBOARD_SEND_MESSAGE = 32895,
    ID_SCOREBOARD_INIT = 32805,
    ID_SCOREBOARD_STOP = 32806,
    ID_LASER_MEASURE = 1184,
    ID_TEST_LASER_MEASURE = 32915,
    ID_TEST_WIND_MEASURE = 32932,
    ID_SHOW_PIMBREL_IMAGE = 32960,
    // ID_RESET_ATHLETE_TIMER (32970) is the athlete clock's (resources/EntryToolsIds.h).
};

// The texts of the shared menu and toolbar by key, followed by a screen's
// own: what each data-entry screen's text table holds.
std::vector<KTextBinding> WithAthleteDataTexts(std::vector<KTextBinding> own);
