// The preferences sheet's part of the screens benchmark (Preferences.cpp):
// with the window toolkit started, prints its figures; false when a run
// did not finish.
#pragma once

bool BenchPreferences();
