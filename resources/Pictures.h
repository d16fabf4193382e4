// The program's pictures by name: icons, button faces, toolbar pictures and
// the status strip, each a PNG file of resources/icons (drawn by
// make_icons.py). Their ids lie above every control and command id (those
// stay below 0x10000), so a picture's id never means anything else; each
// window's buttons have pictures of their own, even where two look alike.
#pragma once

enum KPictureId : int {
    kFirstPictureId = 0x10000,

    // The program and the shell's small windows.
    PIC_PROGRAM = kFirstPictureId,  // the program's icon (48 x 48)
    PIC_QUESTION,                   // the message box's icons (32 x 32)
    PIC_WARNING,
    PIC_INFORMATION,
    PIC_WAIT,    // the please-wait window's picture
    PIC_SPLASH,  // the splash picture when no file is given

    // The main window's toolbar (64 x 64).
    PIC_TOOL_LOAD_EVENT = kFirstPictureId + 0x100,
    PIC_TOOL_SEND_ROUND,
    PIC_TOOL_CHECKIN_ROUND,
    PIC_TOOL_ADD_FLIGHT,
    PIC_TOOL_PREFERENCES,

    // The competition screens' toolbars (64 x 64): back to the list, convert
    // the marks, send to the scoreboards, the next athlete up; the athlete
    // list's set up the event, add an athlete, the standings, check in the
    // flight; the standings' back to the list, convert, show on the boards.
    PIC_TOOL_BACK = kFirstPictureId + 0x110,
    PIC_TOOL_CONVERT,
    PIC_TOOL_SEND,
    PIC_TOOL_NEXT,
    PIC_TOOL_SETUP_EVENT,
    PIC_TOOL_ADD_ATHLETE,
    PIC_TOOL_STANDINGS,
    PIC_TOOL_CHECKIN_FLIGHT,
    PIC_TOOL_STANDINGS_BACK,
    PIC_TOOL_STANDINGS_CONVERT,
    PIC_TOOL_STANDINGS_DISPLAY,

    // The data-entry screens' buttons (48 x 48).
    PIC_BUTTON_KEYPAD = kFirstPictureId + 0x200,
    PIC_BUTTON_MAKE,
    PIC_BUTTON_FOUL,
    PIC_BUTTON_LASER,
    PIC_BUTTON_CLEAR,
    PIC_BUTTON_PASS,
    PIC_BUTTON_WIND,
    PIC_BUTTON_PHOTO,
    // The athlete list's status column: ten pictures 18 pixels wide in one
    // strip (up, on deck, in the hole, not checked in, alive, suspended,
    // finished, qualified, qualified by place, retired).
    PIC_ATHLETE_STATUS_STRIP,

    // The mark and wind keypad's keys (40 x 40; Enter 40 x 96).
    PIC_KEY_0 = kFirstPictureId + 0x300,
    PIC_KEY_1,
    PIC_KEY_2,
    PIC_KEY_3,
    PIC_KEY_4,
    PIC_KEY_5,
    PIC_KEY_6,
    PIC_KEY_7,
    PIC_KEY_8,
    PIC_KEY_9,
    PIC_KEY_POINT,
    PIC_KEY_FEET,   // the feet mark '
    PIC_KEY_INCH,   // the inch mark "
    PIC_KEY_PLUS,   // the wind's signs
    PIC_KEY_MINUS,
    PIC_KEY_QUARTER,  // .25, .50, .75 of an inch
    PIC_KEY_HALF,
    PIC_KEY_THREE_QUARTERS,
    PIC_KEY_NO_MARK,
    PIC_KEY_NO_WIND,
    PIC_KEY_BACK,
    PIC_KEY_ENTER,

    // The check-in windows' buttons (32 x 32): choose the opening height,
    // choose the take-off board.
    PIC_CHECKIN_OPENING_HEIGHT = kFirstPictureId + 0x400,
    PIC_CHECKIN_BOARD,

    // The athlete status window's buttons (48 x 48).
    PIC_STATUS_CHECK_IN = kFirstPictureId + 0x410,  // check in an athlete who is not
    PIC_STATUS_NO_SHOW,                             // set a checked-in athlete as a no show
    PIC_STATUS_SUSPEND,
    PIC_STATUS_SET_UP,  // set the athlete up
    PIC_STATUS_OPENING_HEIGHT,
    PIC_STATUS_BOARD,
    PIC_STATUS_RETIRE,
    PIC_STATUS_DISQUALIFY,

    // The bar heights window's buttons (32 x 32).
    PIC_BAR_ADD = kFirstPictureId + 0x420,
    PIC_BAR_MODIFY,
    PIC_BAR_DELETE,
};
