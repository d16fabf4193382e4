// A start list (or, in schedule mode, a schedule entry) from the results
// server read into a meet that already holds events, then the standings
// and the other screens' work on what it made, and a save and a reload.
#include <cstddef>
#include <cstdint>

#include "model/TarsionDoc.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzVaryWith(size);  // Yes and No to "replace the existing flight?" among them
    CTarsionDoc doc;
    FuzzBaseMeet(doc);
    CString text = FuzzText(data, size);
    int status = 0;
    const uint8_t scheduleMode = (size % 7) == 3 ? 1 : 0;
    doc.ParseStartList(text, scheduleMode, nullptr, &status);
    FuzzWalkMeet(doc);
    FuzzSaveAndReload(doc);
    return 0;
}
