// Bytes from the results server as the exchange socket receives them, in
// pieces of any size: reassembled into messages, checked, and dispatched
// by the command processor to the meet, whose standings and other screens
// then run.
//
// The first byte chooses the character mode (bit 0), the schedule mode
// (bit 1) and how the rest is cut into receives (the other bits).
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "foundation/Registry.h"
#include "links/CommandProcessor.h"
#include "links/ConnectSocket.h"
#include "model/TarsionDoc.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t control = data[0];
    ++data;
    --size;
    theRegistry->SetInt(u"\\Database\\CharMode", control & 1);
    FuzzVaryWith(size);

    CTarsionDoc doc;
    FuzzBaseMeet(doc);
    doc.m_bScheduleMode = (control >> 1) & 1;
    CConnectSocket socket(&doc);
    CCommandProcessor processor;
    processor.m_pDoc = &doc;
    // Linked both ways, as the transfer window links them.
    processor.SetSocket(&socket);
    socket.SetCommandProcessor(&processor);

    // Receives of 1 to 64 bytes, or everything at once.
    uint32_t cut = control >> 2;
    size_t at = 0;
    while (at < size) {
        size_t piece = size - at;
        if (cut != 0) {
            cut = cut * 1103515245u + 12345u;
            piece = std::min<size_t>(piece, 1 + ((cut >> 16) & 63));
        }
        socket.AddReceivedBytes(reinterpret_cast<const char*>(data + at), piece);
        at += piece;
    }
    FuzzWalkMeet(doc);
    processor.Unlink();
    return 0;
}
