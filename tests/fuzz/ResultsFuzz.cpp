// A results reply of the results server read into a meet that already
// holds events, then the standings and the other screens' work on it,
// and a save and a reload.
#include <cstddef>
#include <cstdint>

#include "model/TarsionDoc.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzVaryWith(size);
    CTarsionDoc doc;
    FuzzBaseMeet(doc);
    CString text = FuzzText(data, size);
    int status = 0, resultFlight = -1;
    doc.ParseResults(text, nullptr, &status, &resultFlight);
    FuzzWalkMeet(doc);
    FuzzSaveAndReload(doc);
    return 0;
}
