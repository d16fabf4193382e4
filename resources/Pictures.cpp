// The files of the named pictures (resources/Pictures.h).
#include "resources/Pictures.h"

#include "resources/Templates.h"

namespace {

// Ties each picture id of Pictures.h to the name of its PNG file and registers the pairs with
// KTemplates while the program's globals are being initialised. The ids come from the header's
// enum and the file names stand only here, so a new picture needs an enumerator there and a row
// here. Rows name their ids, so moving a row does not change any id. The names carry no folder.
const bool registered = [] {
    // Pictures are the fifth list of KTemplateTables, so four empty lists must come before them;
    // the list after them is left out and stays empty. The enum restarts its count for each group:
    // PIC_KEY_0 is 0x10300, so PIC_KEY_7 is 0x10307. The main toolbar's group has 16 ids before it
    // reaches PIC_TOOL_BACK at 0x10110, and five are taken. A group that outgrew its room would
    // share values with the next one, and the compiler accepts equal enumerators without an error.
    KTemplates::Register(KTemplateTables{
        {},
        {},
        {},
        {},
        {
            {PIC_PROGRAM, "tarsion.png"},
            {PIC_QUESTION, "question.png"},
            {PIC_WARNING, "warning.png"},
            {PIC_INFORMATION, "information.png"},
            {PIC_WAIT, "wait.png"},
            {PIC_SPLASH, "splash.png"},

            {PIC_TOOL_LOAD_EVENT, "tool-load-event.png"},
            {PIC_TOOL_SEND_ROUND, "tool-send-round.png"},
            {PIC_TOOL_CHECKIN_ROUND, "tool-checkin-round.png"},
            {PIC_TOOL_ADD_FLIGHT, "tool-add-flight.png"},
            {PIC_TOOL_PREFERENCES, "tool-preferences.png"},

            {PIC_TOOL_BACK, "tool-back.png"},
            {PIC_TOOL_CONVERT, "tool-convert.png"},
            {PIC_TOOL_SEND, "tool-send.png"},
            {PIC_TOOL_NEXT, "tool-next.png"},
            {PIC_TOOL_SETUP_EVENT, "tool-setup-event.png"},
            {PIC_TOOL_ADD_ATHLETE, "tool-add-athlete.png"},
            {PIC_TOOL_STANDINGS, "tool-standings.png"},
            {PIC_TOOL_CHECKIN_FLIGHT, "tool-checkin-flight.png"},
            {PIC_TOOL_STANDINGS_BACK, "tool-standings-back.png"},
            {PIC_TOOL_STANDINGS_CONVERT, "tool-standings-convert.png"},
            {PIC_TOOL_STANDINGS_DISPLAY, "tool-standings-display.png"},

            {PIC_BUTTON_KEYPAD, "button-keypad.png"},
            {PIC_BUTTON_MAKE, "button-make.png"},
            {PIC_BUTTON_FOUL, "button-foul.png"},
            {PIC_BUTTON_LASER, "button-laser.png"},
            {PIC_BUTTON_CLEAR, "button-clear.png"},
            {PIC_BUTTON_PASS, "button-pass.png"},
            {PIC_BUTTON_WIND, "button-wind.png"},
            {PIC_BUTTON_PHOTO, "button-photo.png"},
            {PIC_ATHLETE_STATUS_STRIP, "status.png"},

            {PIC_KEY_0, "key-0.png"},
            {PIC_KEY_1, "key-1.png"},
            {PIC_KEY_2, "key-2.png"},
            {PIC_KEY_3, "key-3.png"},
            {PIC_KEY_4, "key-4.png"},
            {PIC_KEY_5, "key-5.png"},
            {PIC_KEY_6, "key-6.png"},
            {PIC_KEY_7, "key-7.png"},
            {PIC_KEY_8, "key-8.png"},
            {PIC_KEY_9, "key-9.png"},
            {PIC_KEY_POINT, "key-point.png"},
            {PIC_KEY_FEET, "key-feet.png"},
            {PIC_KEY_INCH, "key-inch.png"},
            {PIC_KEY_PLUS, "key-plus.png"},
            {PIC_KEY_MINUS, "key-minus.png"},
            {PIC_KEY_QUARTER, "key-quarter.png"},
            {PIC_KEY_HALF, "key-half.png"},
            {PIC_KEY_THREE_QUARTERS, "key-three-quarters.png"},
            {PIC_KEY_NO_MARK, "key-no-mark.png"},
            {PIC_KEY_NO_WIND, "key-no-wind.png"},
            {PIC_KEY_BACK, "key-back.png"},
            {PIC_KEY_ENTER, "key-enter.png"},

            {PIC_CHECKIN_OPENING_HEIGHT, "checkin-opening-height.png"},
            {PIC_CHECKIN_BOARD, "checkin-board.png"},

            {PIC_STATUS_CHECK_IN, "status-check-in.png"},
            {PIC_STATUS_NO_SHOW, "status-no-show.png"},
            {PIC_STATUS_SUSPEND, "status-suspend.png"},
            {PIC_STATUS_SET_UP, "status-set-up.png"},
            {PIC_STATUS_OPENING_HEIGHT, "status-opening-height.png"},
            {PIC_STATUS_BOARD, "status-board.png"},
            {PIC_STATUS_RETIRE, "status-retire.png"},
            {PIC_STATUS_DISQUALIFY, "status-disqualify.png"},

            {PIC_BAR_ADD, "bar-add.png"},
            {PIC_BAR_MODIFY, "bar-modify.png"},
            {PIC_BAR_DELETE, "bar-delete.png"},
        },
    });
    // The value matters only as something to initialise the constant with; the work is done by the
    // Register call before it.
    return true;
}();

}  // namespace
