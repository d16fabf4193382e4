// The event tree's part of the screens benchmark (EventTree.cpp): with the
// window toolkit started, prints its figures; false when the program could
// not start.
#pragma once

bool BenchEventTree();
