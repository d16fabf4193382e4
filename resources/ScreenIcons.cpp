// Pictures of the competition screens' buttons and toolbars, and the strip
// of the athlete list's status pictures (ten images 18 pixels wide).
#include "resources/Templates.h"

namespace {

const bool registered = [] {
    KTemplates::Register(KTemplateTables{
        {},
        {},
        {},
        {},
        {
            {189, "status.png"},
            {256, "button-keypad.png"},
            {257, "button-make.png"},
            {258, "button-foul.png"},
            {259, "button-laser.png"},
            {260, "button-clear.png"},
            {262, "button-pass.png"},
            {319, "button-wind.png"},
            {322, "button-photo.png"},
            // Toolbar pictures (64 x 64): back to the list, convert, send to
            // the scoreboards, next athlete up.
            {3101, "tool-back.png"},
            {3102, "tool-convert.png"},
            {3103, "tool-send.png"},
            {3104, "tool-next.png"},
        },
    });
    return true;
}();

}  // namespace
