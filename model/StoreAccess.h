// Settings and texts of the store as the model reads them: at the moment
// of use, and empty (or the given value) while no store exists.
#pragma once

#include <string_view>

#include "foundation/StringEx.h"

// A copy taken under the store's lock (the scoreboard thread formats marks too).
CString StoreText(std::u16string_view path);
int StoreInt(std::u16string_view path, int otherwise);
// Shows the text of a store key in the program's message box.
int ShowStoreMessage(std::u16string_view key, unsigned type);
