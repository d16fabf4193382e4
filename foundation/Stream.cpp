/*
 * Builds the typed and character operations of a stream on two virtual calls, Read and Write,
 * which in the base class only throw. Typed reads and writes pass through ReadExact and
 * WriteExact, which turn partial transfers into all or an exception, and put the bytes in order
 * according to the swap flag. KStreamMenu takes a type number from a spec text and finds a factory
 * for it, falling back to a plain stream that cannot transfer anything.
 */
#include "foundation/Stream.h"

#include <chrono>
#include <thread>

#include "foundation/Format.h"

// ---------------------------------------------------------------- device operations

KStream* KStream::Clone(KStream* into) const {
    // The caller owns a stream made here. Callbacks, the first setting and any pushed-back
    // character are not carried over.
    if (!into) into = new KStream;
    into->m_chLineEnd = m_chLineEnd;
    into->m_nReadMode = m_nReadMode;
    into->m_nWriteMode = m_nWriteMode;
    into->m_bSwapBytes = m_bSwapBytes;
    into->m_nReadTimeout = m_nReadTimeout;
    into->m_nSetting3 = m_nSetting3;
    return into;
}

bool KStream::Open(const CStringEx&) { return false; }

void KStream::Close() {
    m_chPartner = 0;
    m_bPushed = false;
    m_nPendingByte = -1;
    m_nSetting1 = 0;
}

int KStream::Read(void*, int) { throw KXStream(KErrorShortRead, 0); }

int KStream::Write(const void*, int) { throw KXStream(KErrorWriteUnsupported, 0); }

// The time-out is changed through the virtual setter, so a derived stream sees both the zero and
// the restored value. The restore comes after the catch because running dry may end the loop by an
// exception.
void KStream::Purge() {
    const int keep = m_nReadTimeout;
    SetReadTimeout(0);
    try {
        unsigned char block[128];
        // A stream that has nothing more either throws or returns 0.
        while (Read(block, static_cast<int>(sizeof block)) > 0) {
        }
    } catch (const KX&) {
    }
    SetReadTimeout(keep);
}

// Has no time limit of its own: the read time-out plays no part, and the calling thread stays here
// until IsReady gives true.
bool KStream::WaitReady() {
    while (!IsReady()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

void KStream::SetCallback(int which, KStreamCallback fn, void* user) {
    if (which < 0 || which > 1) return;
    m_pCallback[which] = fn;
    m_pCallbackUser[which] = user;
}

int KStream::Notify(int which, int a, int b) {
    // A result of 0 can also come from the callback itself, so it does not prove that none is set.
    if (which < 0 || which > 1 || !m_pCallback[which]) return 0;
    return m_pCallback[which](a, b, m_pCallbackUser[which]);
}

void KStream::ReadExact(void* buffer, int count) {
    auto* out = static_cast<unsigned char*>(buffer);
    int got = 0;
    while (got < count) {
        // Read may deliver less than asked: for a count of 4 it can give 3 bytes, then 1. Bytes
        // taken before a failure are not put back.
        const int n = Read(out + got, count - got);
        if (n <= 0) throw KXStream(KErrorShortRead, 0);
        got += n;
    }
}

void KStream::WriteExact(const void* buffer, int count) {
    const auto* in = static_cast<const unsigned char*>(buffer);
    int done = 0;
    while (done < count) {
        const int n = Write(in + done, count - done);
        if (n <= 0) throw KXStream(KErrorWriteUnsupported, 0);
        done += n;
    }
}

// ---------------------------------------------------------------- characters

int KStream::Skip(int count) {
    int dropped = 0;
    // The count is tested first, so once enough characters are dropped the stream is not asked for
    // another.
    while ((count < 0 || dropped < count) && HasMoreChars()) {
        ReadChar();
        ++dropped;
    }
    return dropped;
}

// ---------------------------------------------------------------- typed values

namespace {

// Unswapped, the first byte is the lowest: 34 12 (hex) gives 0x1234, swapped 0x3412. Shifting
// makes the result independent of the machine's own byte order.
template <typename U>
U Assemble(const unsigned char* b, bool swap) {
    U v = 0;
    for (size_t i = 0; i < sizeof(U); ++i) {
        const size_t from = swap ? sizeof(U) - 1 - i : i;
        v |= static_cast<U>(static_cast<U>(b[from]) << (8 * i));
    }
    return v;
}

// The inverse of Assemble; both must use the same swap flag for a value to survive a round trip.
template <typename U>
void Spread(U v, unsigned char* b, bool swap) {
    for (size_t i = 0; i < sizeof(U); ++i) {
        const size_t to = swap ? sizeof(U) - 1 - i : i;
        b[to] = static_cast<unsigned char>(v >> (8 * i));
    }
}

}  // namespace

int KStream::ReadInt8(int8_t* v) {
    uint8_t u;
    // Throws on a short read, so the caller's variable is left untouched then.
    ReadUInt8(&u);
    *v = static_cast<int8_t>(u);
    return 1;
}

int KStream::ReadUInt8(uint8_t* v) {
    unsigned char b;
    ReadExact(&b, 1);
    *v = b;
    return 1;
}

int KStream::ReadInt16(int16_t* v) {
    uint16_t u;
    ReadUInt16(&u);
    *v = static_cast<int16_t>(u);
    return 2;
}

int KStream::ReadUInt16(uint16_t* v) {
    unsigned char b[2];
    ReadExact(b, 2);
    *v = Assemble<uint16_t>(b, m_bSwapBytes != 0);
    return 2;
}

int KStream::ReadInt32(int32_t* v) {
    uint32_t u;
    ReadUInt32(&u);
    *v = static_cast<int32_t>(u);
    return 4;
}

int KStream::ReadUInt32(uint32_t* v) {
    unsigned char b[4];
    ReadExact(b, 4);
    *v = Assemble<uint32_t>(b, m_bSwapBytes != 0);
    return 4;
}

void KStream::WriteInt8(int8_t v) { WriteUInt8(static_cast<uint8_t>(v)); }

void KStream::WriteUInt8(uint8_t v) { WriteExact(&v, 1); }

void KStream::WriteInt16(int16_t v) { WriteUInt16(static_cast<uint16_t>(v)); }

void KStream::WriteUInt16(uint16_t v) {
    unsigned char b[2];
    Spread(v, b, m_bSwapBytes != 0);
    WriteExact(b, 2);
}

void KStream::WriteInt32(int32_t v) { WriteUInt32(static_cast<uint32_t>(v)); }

void KStream::WriteUInt32(uint32_t v) {
    unsigned char b[4];
    Spread(v, b, m_bSwapBytes != 0);
    WriteExact(b, 4);
}

// ---------------------------------------------------------------- spec texts

bool KStream::ParseSpecField(const CStringEx& spec, long* out, int index) {
    long value = 0;
    // Cleared before anything can fail; CreateStream relies on this to get type 0 from a missing
    // or unreadable field.
    if (out) *out = 0;
    CString field;
    if (!spec.GetField(field, index, u',')) return false;
    CStringEx number(field);
    if (!number.ToLong(&value, 0)) return false;
    if (out) *out = value;
    return true;
}

bool KStream::FormatLong(CString& out, long value) {
    out = Format(u"%ld", value);
    return true;
}

// ---------------------------------------------------------------- the menu

void KStreamMenu::Register(KStreamFactory* factory) {
    if (!factory) return;
    // At the front, a newer factory wins over an older one that accepts the same type.
    Insert(new Stream(factory), 0);
}

KStream* KStreamMenu::CreateStream(const CStringEx& spec, KStream* existing) {
    long type = 0;
    KStream::ParseSpecField(spec, &type, 0);
    return CreateStream(static_cast<int>(type), existing);
}

KStream* KStreamMenu::CreateStream(int type, KStream* existing) {
    if (existing) {
        if (existing->Accepts(type)) return existing;
        // The caller's old pointer is dead after this, so existing must come from new, and only
        // the returned pointer may be used.
        delete existing;
    }
    for (KListItem* p = Head(); p; p = p->Next()) {
        auto* item = dynamic_cast<Stream*>(p);
        KStreamFactory* factory = item ? item->Factory() : nullptr;
        if (factory && factory->Accepts(type)) {
            // Only the first accepting factory is tried. If it makes nothing, the search ends and
            // the plain stream below is returned, so the result is not null.
            if (KStream* made = factory->Create(0)) return made;
            break;
        }
    }
    return new KStream;
}
