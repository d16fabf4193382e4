// Settings and texts of the store as the program reads them: at the moment
// of use, each under the store's lock (the scoreboard thread formats marks
// too), and empty (or the given value) while no store exists. Every layer
// reads the store through these.
#pragma once

#include <string_view>

#include "foundation/StringEx.h"

CString StoreText(std::u16string_view path);
// The text, or fallback when the store has none (or no store exists).
CString StoreText(std::u16string_view path, std::u16string_view fallback);
int StoreInt(std::u16string_view path, int otherwise);
// Shows the text of a store key (fallback when it has none) in the
// program's message box; the box's answer.
int ShowStoreMessage(std::u16string_view key, unsigned type, std::u16string_view fallback = {});
