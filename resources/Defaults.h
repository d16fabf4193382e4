// The built-in tables of default settings and English texts, and the
// building of the store from them.
#pragma once

#include "foundation/Registry.h"

// Every group, setting and English text, as definition lines ended by a null entry.
KRTable GetDefaultTable();
// Lines applied after the language file on a first run (none).
KRTable GetFirstRunTable();

// Parses the default table into root (normally the store's root).
void LoadDefaultSettings(KRGroup& root);
// A new store (types registered) built from the default table.
KRegistry* CreateDefaultRegistry();

// Parse the tables into theRegistry again; both return true.
bool ApplyDefaultTable();
bool ApplyFirstRunTable();
