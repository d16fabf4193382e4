// Device-independent character streams: the text layer of CFileEx (line
// ends, 8-bit or UTF-16 with byte-order mark, a pushed-back character; see
// TextLayer.h) and
// typed reads and writes over Read and Write operations that a derived
// stream supplies; and KStreamMenu, the registry of stream factories that
// picks one by a type number.
#pragma once

#include <cstdint>

#include "foundation/FileEx.h"
#include "foundation/KError.h"
#include "foundation/KLib.h"
#include "foundation/StringEx.h"
#include "foundation/TextLayer.h"

// A notification a stream can pass on: function(a, b, user).
using KStreamCallback = int (*)(int a, int b, void* user);

class KStream : public CTextLayer<KStream> {
public:
    KStream() = default;
    KStream(const KStream&) = delete;
    KStream& operator=(const KStream&) = delete;
    virtual ~KStream() = default;

    // Whether this stream serves the given type number; a plain stream serves 0.
    virtual bool Accepts(int type) const { return type == 0; }
    // Copies the line end, both modes, the swap flag and the second and third
    // settings into into, or into a new plain stream when into is null.
    virtual KStream* Clone(KStream* into) const;
    virtual bool IsOpen() const { return false; }
    virtual bool Open(const CStringEx& spec);
    // Forgets the partner and pushed-back characters and the first setting.
    virtual void Close();
    virtual void SetSetting1(int value) { m_nSetting1 = value; }
    // Raw bytes: how many were read or written. A plain stream reads nothing
    // (KXStream 3004) and writes nothing (KXStream 3005).
    virtual int Read(void* buffer, int count);
    virtual int Write(const void* buffer, int count);
    virtual void SetReadTimeout(int value) { m_nReadTimeout = value; }
    virtual void SetSetting3(int value) { m_nSetting3 = value; }
    // Reads and drops whatever is waiting, without a read time-out.
    virtual void Purge();
    virtual void Reserved1() {}
    virtual bool IsReady() { return true; }
    // Polls IsReady every millisecond until it is true.
    virtual bool WaitReady();
    virtual void Reserved2() {}

    int GetSetting1() const { return m_nSetting1; }
    int GetReadTimeout() const { return m_nReadTimeout; }
    int GetSetting3() const { return m_nSetting3; }

    // The two notifications; Notify gives 0 when no function is set.
    void SetCallback(int which, KStreamCallback fn, void* user);
    int Notify(int which, int a, int b);

    void SetSwapBytes(bool swap) { m_bSwapBytes = swap ? 1 : 0; }

    // --- characters (the rest is the text layer's) ---
    virtual bool HasMoreChars() { return PeekChar(); }
    // Reads and drops count characters (all when count < 0); how many it dropped.
    int Skip(int count);

    // --- typed values, byte-swapped while the swap flag is set ---
    int ReadInt8(int8_t* v);
    int ReadUInt8(uint8_t* v);
    int ReadInt16(int16_t* v);
    int ReadUInt16(uint16_t* v);
    int ReadInt32(int32_t* v);
    int ReadUInt32(uint32_t* v);
    void WriteInt8(int8_t v);
    void WriteUInt8(uint8_t v);
    void WriteInt16(int16_t v);
    void WriteUInt16(uint16_t v);
    void WriteInt32(int32_t v);
    void WriteUInt32(uint32_t v);

    // out := 0, then field index of the ',' separated spec as a number;
    // false when the field is missing or not a number.
    static bool ParseSpecField(const CStringEx& spec, long* out, int index);
    static bool FormatLong(CString& out, long value);

protected:
    // Reads exactly count bytes or throws KXStream 3004; writes all of them
    // or throws KXStream 3005.
    void ReadExact(void* buffer, int count);
    void WriteExact(const void* buffer, int count);

private:
    friend class CTextLayer<KStream>;
    // The bytes of the text layer: a failed or missing second byte of a
    // possible mark is the end of the text, whether Read returns 0 or throws.
    void TextReadExact(void* buffer, size_t count) { ReadExact(buffer, static_cast<int>(count)); }
    bool TextReadByte(unsigned char* b) {
        try {
            return Read(b, 1) == 1;
        } catch (const KX&) {
            return false;
        }
    }
    void TextWrite(const void* buffer, size_t count) { WriteExact(buffer, static_cast<int>(count)); }

    int m_nSetting1 = 0;
    int m_nReadTimeout = 0;
    int m_nSetting3 = 0;
    KStreamCallback m_pCallback[2] = {nullptr, nullptr};
    void* m_pCallbackUser[2] = {nullptr, nullptr};
};

// Makes the streams of the types it accepts.
class KStreamFactory {
public:
    virtual ~KStreamFactory() = default;
    virtual bool Accepts(int type) const = 0;
    virtual KStream* Create(int reserved = 0) = 0;
};

// The registered factories, newest first.
class KStreamMenu : public KList {
public:
    // One registered factory; the item owns it.
    class Stream : public KListItem {
    public:
        explicit Stream(KStreamFactory* factory) : m_pFactory(factory) {}
        ~Stream() override { delete m_pFactory; }
        Stream(const Stream&) = delete;
        Stream& operator=(const Stream&) = delete;
        KStreamFactory* Factory() const { return m_pFactory; }

    private:
        KStreamFactory* m_pFactory;
    };

    // Puts the factory (owned from now on) at the front of the list.
    void Register(KStreamFactory* factory);
    // The stream for the type in field 0 of spec (0 when absent): existing
    // when it accepts the type (else existing is deleted), else one made by
    // the first factory that accepts it, else a plain KStream.
    KStream* CreateStream(const CStringEx& spec, KStream* existing);
    KStream* CreateStream(int type, KStream* existing);
};
