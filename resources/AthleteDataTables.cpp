// The athlete-data menu, its accelerators and the toolbar that both
// data-entry screens load. Every item of the menu is here, also those a
// screen has no handler for, so that its update handlers can turn them off.
#include "resources/AthleteDataIds.h"
#include "resources/EntryToolsIds.h"
#include "resources/Pictures.h"
#include "resources/Templates.h"

namespace {

const bool registered = KTemplates::Register(KTemplateTables{
    {},
    {
        {IDR_ATHLETE_DATA,
         {
             {0, u"Athlete",
              {
                  {ID_RESET_ATHLETE_TIMER, u"Reset athlete timer", {}},
                  {ID_NEXT_UP_ATHLETE, u"Next up athlete\tAlt+N", {}},
                  {ID_CLOSE_DATA, u"Close", {}},
              }},
             {0, u"Mark",
              {
                  {ID_LASER_MEASURE, u"Laser Measure\tAlt+R", {}},
                  {ID_TEST_LASER_MEASURE, u"Test Laser Measurement\tAlt+T", {}},
                  {ID_TEST_WIND_MEASURE, u"Test Wind Measurement\tAlt+W", {}},
                  {ID_CONVERT_MARK, u"Convert mark", {}},
                  {ID_CONVERSION_TABLE, u"Conversion table...", {}},
              }},
             {0, u"Options",
              {
                  {ID_EDIT_ATHLETE, u"Edit athlete info...", {}},
                  {ID_MARK_CONVERSION_UTILITY, u"Mark conversion utility...", {}},
                  {ID_RANJOR_COMPONENTS, u"Ranjor mark components...", {}},
              }},
             {0, u"Scoreboard",
              {
                  {ID_SEND_MARK_TO_SCOREBOARD, u"Send mark to scoreboard", {}},
                  {ID_SHOW_PIMBREL_IMAGE, u"Show Pimbrel Image\tAlt+V", {}},
                  {ID_SCOREBOARD_MESSAGE, u"Scoreboard message...", {}},
                  {ID_SCOREBOARD_SEND_MESSAGE, u"Send message\tAlt+M", {}},
                  {ID_SCOREBOARD_INIT, u"Initialize\tAlt+I", {}},
                  {ID_SCOREBOARD_STOP, u"Stop", {}},
              }},
         }},
    },
    {
        {IDR_ATHLETE_DATA_TOOLBAR,
         64,
         {
             {ID_CLOSE_DATA, PIC_TOOL_BACK},
             {0, 0},
             {ID_CONVERT_MARK, PIC_TOOL_CONVERT},
             {0, 0},
             {ID_SEND_MARK_TO_SCOREBOARD, PIC_TOOL_SEND},
             {ID_NEXT_UP_ATHLETE, PIC_TOOL_NEXT},
         }},
    },
    {
        {IDR_ATHLETE_DATA,
         {
             {KMOD_ALT, 'N', ID_NEXT_UP_ATHLETE},
             {KMOD_ALT, 'M', ID_SCOREBOARD_SEND_MESSAGE},
             {KMOD_ALT, 'I', ID_SCOREBOARD_INIT},
             {KMOD_ALT, 'R', ID_LASER_MEASURE},
             {KMOD_ALT, 'T', ID_TEST_LASER_MEASURE},
             {KMOD_ALT, 'W', ID_TEST_WIND_MEASURE},
             {KMOD_ALT, 'V', ID_SHOW_PIMBREL_IMAGE},
         }},
    },
    {},
});

}  // namespace
