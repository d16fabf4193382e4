// The athlete-data menu, its accelerators and the toolbar that both
// data-entry screens load. Every item of the menu is here, also those a
// screen has no handler for, so that its update handlers can turn them off.
#include "resources/AthleteDataIds.h"
#include "resources/EntryToolsIds.h"
#include "resources/Pictures.h"
#include "resources/Templates.h"

// Registers the menu, the toolbar and the Alt shortcuts of the data-entry screens during static
// initialisation, and builds the keyed texts that go with them. The texts are not part of that
// registration: a caller passes in its own bindings and gets them back behind the shared ones, as
// one list for its text table. The two halves meet only through command ids and popup positions,
// so adding, moving or removing a menu entry means changing both.
std::vector<KTextBinding> WithAthleteDataTexts(std::vector<KTextBinding> own) {
    // Popups have no command id (theirs is 0 in the menu below), so they are bound by position: 0
    // is Athlete, 3 is Scoreboard, and reordering the popups without renumbering these rows would
    // swap their titles. Items are bound by command id, so their order here is free. The third
    // value repeats the tab and shortcut that the menu text carries, since the key names only the
    // wording.
    std::vector<KTextBinding> texts = {
             {KTextPlace::MenuPopup, 0, u"\\Strings\\MenuBar\\AthleteData\\Athlete\\Title"},
             {KTextPlace::MenuPopup, 1, u"\\Strings\\MenuBar\\AthleteData\\Mark\\Title"},
             {KTextPlace::MenuPopup, 2, u"\\Strings\\MenuBar\\AthleteData\\Options\\Title"},
             {KTextPlace::MenuPopup, 3, u"\\Strings\\MenuBar\\AthleteData\\Scoreboard\\Title"},
             {KTextPlace::MenuItem, ID_RESET_ATHLETE_TIMER, u"\\Strings\\MenuBar\\AthleteData\\Athlete\\ResetAthleteTimer"},
             {KTextPlace::MenuItem, ID_NEXT_UP_ATHLETE, u"\\Strings\\MenuBar\\AthleteData\\Athlete\\NextUpAthlete", u"\tAlt+N"},
             {KTextPlace::MenuItem, ID_CLOSE_DATA, u"\\Strings\\MenuBar\\AthleteData\\Athlete\\Close"},
             {KTextPlace::MenuItem, ID_LASER_MEASURE, u"\\Strings\\MenuBar\\AthleteData\\Mark\\LaserMeasure", u"\tAlt+R"},
             {KTextPlace::MenuItem, ID_TEST_LASER_MEASURE, u"\\Strings\\MenuBar\\AthleteData\\Mark\\TestLaserMeasure", u"\tAlt+T"},
             {KTextPlace::MenuItem, ID_TEST_WIND_MEASURE, u"\\Strings\\MenuBar\\AthleteData\\Mark\\TestWindMeasure", u"\tAlt+W"},
             {KTextPlace::MenuItem, ID_CONVERT_MARK, u"\\Strings\\MenuBar\\AthleteData\\Mark\\Convert"},
             {KTextPlace::MenuItem, ID_CONVERSION_TABLE, u"\\Strings\\MenuBar\\AthleteData\\Mark\\ConversionTable"},
             {KTextPlace::MenuItem, ID_EDIT_ATHLETE, u"\\Strings\\MenuBar\\AthleteData\\Options\\EditInfo"},
             {KTextPlace::MenuItem, ID_MARK_CONVERSION_UTILITY, u"\\Strings\\MenuBar\\AthleteData\\Options\\MarkConversion"},
             {KTextPlace::MenuItem, ID_RANJOR_COMPONENTS, u"\\Strings\\MenuBar\\AthleteData\\Options\\RanjorComponents"},
             {KTextPlace::MenuItem, ID_SEND_MARK_TO_SCOREBOARD, u"\\Strings\\MenuBar\\AthleteData\\Scoreboard\\SendMark"},
             {KTextPlace::MenuItem, ID_SHOW_PIMBREL_IMAGE, u"\\Strings\\MenuBar\\AthleteData\\Scoreboard\\ShowPimbrelImage", u"\tAlt+V"},
             {KTextPlace::MenuItem, ID_SCOREBOARD_MESSAGE, u"\\Strings\\MenuBar\\AthleteData\\Scoreboard\\Message"},
             {KTextPlace::MenuItem, ID_SCOREBOARD_SEND_MESSAGE, u"\\Strings\\MenuBar\\AthleteData\\Scoreboard\\SendMessage", u"\tAlt+M"},
             {KTextPlace::MenuItem, ID_SCOREBOARD_INIT, u"\\Strings\\MenuBar\\AthleteData\\Scoreboard\\Initialize", u"\tAlt+I"},
             {KTextPlace::MenuItem, ID_SCOREBOARD_STOP, u"\\Strings\\MenuBar\\AthleteData\\Scoreboard\\Stop"},
             {KTextPlace::Tool, ID_SEND_MARK_TO_SCOREBOARD, u"\\Strings\\ToolTips\\Marks\\Display"},
             {KTextPlace::Tool, ID_CLOSE_DATA, u"\\Strings\\ToolTips\\Marks\\Back"},
             {KTextPlace::Tool, ID_CONVERT_MARK, u"\\Strings\\ToolTips\\Marks\\ConvertMark"},
             {KTextPlace::Tool, ID_NEXT_UP_ATHLETE, u"\\Strings\\ToolTips\\Marks\\NextUpAthlete"},
    };
    // The shared rows stay in front and the caller's follow in their given order. Nothing is
    // merged or checked for duplicates: a binding for a command already listed above ends up in
    // the list twice. An empty argument yields just the shared rows.
    texts.insert(texts.end(), own.begin(), own.end());
    return texts;
}

namespace {

// Positions decide what each table is: menus second, toolbars third, accelerators fourth, so the
// empty braces hold places. A shortcut lives in three spots that must agree: for Alt+N, the menu
// text here, the suffix in the bindings above and the 'N' row of the accelerators. Only that last
// row ties the key to a command; the other two are display text. In the toolbar, the rows of two
// zeros carry neither command nor picture and set the groups of buttons apart.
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
