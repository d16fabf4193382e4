// The file class of the program: a stored path, a character layer for text
// in 8-bit or UTF-16 with byte-order-mark detection and any line end, and
// typed little-endian binary reads and writes. Reads and writes go through
// one buffer; failures are thrown as KX.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/KError.h"
#include "foundation/StringEx.h"
#include "foundation/TextLayer.h"

class CFileEx : public CTextLayer<CFileEx> {
public:
    enum OpenFlags : unsigned {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        modeCreate = 0x1000,      // create, or empty an existing file
        modeNoTruncate = 0x2000,  // with modeCreate: keep an existing file's contents
        typeText = 0x4000,        // kept for callers; text and binary are the same here
        typeBinary = 0x8000,
        // With modeCreate and a write mode: write into a temporary file beside
        // the target, which Close() syncs and renames over it. Until then the
        // old file stays as it was; Abort() or destruction drops the new one.
        modeReplace = 0x10000,
    };

    // The temporary file of a replacing write is named after its target:
    // the target's file name, ReplaceTag, then ReplaceUniqueLength letters
    // or digits that make it unique.
    static constexpr std::string_view ReplaceTag = ".tmp";
    static constexpr size_t ReplaceUniqueLength = 6;
    // The target's file name when name is such a temporary name; empty
    // otherwise.
    static std::string ReplaceTargetName(std::string_view name);
    // Removes from folder what replacing writes stopped before Close() (a
    // killed program) left behind: regular files of this user whose name is
    // a temporary name of a target that isOwnFile accepts. Nothing else is
    // touched. Returns how many were removed.
    static int RemoveReplaceLeftovers(const std::filesystem::path& folder,
                                      const std::function<bool(std::string_view target)>& isOwnFile);

    static constexpr char16_t PathSeparator = static_cast<char16_t>(std::filesystem::path::preferred_separator);

    CFileEx();
    virtual ~CFileEx();
    CFileEx(const CFileEx&) = delete;
    CFileEx& operator=(const CFileEx&) = delete;

    // --- opening and paths ---
    bool Open(unsigned openFlags, bool create = false);
    bool IsOpen() const { return m_fd >= 0; }
    // Flushes and closes; for a replacing write also syncs and renames. Throws
    // KX (KErrorWriteFailed) when any of it fails; the old file then stays.
    void Close();
    // Closes without committing a replacing write; never throws.
    void Abort();
    // Flushes buffered writes to the system; throws KX on failure.
    void Flush();
    // Flushes and syncs to the disk; throws KX on failure.
    void Sync();

    uint64_t GetLength();
    uint64_t GetPosition() const;
    void Seek(uint64_t position);
    void SeekToEnd();
    void SeekToBegin() { Seek(0); }
    // Bytes between the position and the end of the file.
    uint64_t BytesLeft();
    // Whether count more bytes can be read: answered from the read buffer
    // when it holds them, else from the file's length. Cheap enough to guard
    // every length taken from the file before anything is allocated.
    bool HasBytesLeft(uint64_t count) {
        if (!m_writing && m_bufLen - m_bufPos >= count) return true;
        return count <= BytesLeft();
    }

    void SetFolder(const CString& folder);
    void SetFileName(const CString& name, bool nameHasExtension = true);
    void SetExtension(const CString& ext);
    int RemoveExtension();
    void SetPath(const CString& path) { m_strPath = path; }
    void SetPath(const std::filesystem::path& path);
    void CopyPath(const CFileEx& other) { m_strPath = other.m_strPath; }
    void GetPath(CString& out) const { out += m_strPath; }
    const CString& GetPath() const { return m_strPath; }
    std::filesystem::path GetFsPath() const;
    void GetFolder(CString& out) const;
    void GetFileName(CString& out, bool withExtension = true) const;
    void GetExtension(CString& out) const;
    int GetExtensionPos() const;
    int GetLastSlashPos() const;
    int GetFileNamePos() const;
    int GetFileNameLength(bool withExtension = true) const;

    // --- characters (the rest is the text layer's) ---
    virtual bool HasMoreChars() { return PeekChar(); }
    int CountLines();
    // Whether text written with the current write encoding keeps every
    // character (an 8-bit encoding holds only U+0000-U+00FF).
    bool WriteKeeps(std::u16string_view text) const;

    // --- typed binary, little-endian ---
    // A value the read buffer holds is taken from it at once; the rest goes
    // through the buffer's refill (and throws KX 3004 at the end of the file).
    int ReadInt8(int8_t* v) {
        *v = static_cast<int8_t>(ReadLittle<uint8_t>());
        return 1;
    }
    int ReadUInt8(uint8_t* v) {
        *v = ReadLittle<uint8_t>();
        return 1;
    }
    int ReadInt16(int16_t* v) {
        *v = static_cast<int16_t>(ReadLittle<uint16_t>());
        return 2;
    }
    int ReadUInt16(uint16_t* v) {
        *v = ReadLittle<uint16_t>();
        return 2;
    }
    int ReadInt32(int32_t* v) {
        *v = static_cast<int32_t>(ReadLittle<uint32_t>());
        return 4;
    }
    int ReadUInt32(uint32_t* v) {
        *v = ReadLittle<uint32_t>();
        return 4;
    }
    int ReadDouble(double* v) {
        *v = std::bit_cast<double>(ReadLittle<uint64_t>());
        return 8;
    }
    void WriteInt8(int8_t v) { WriteLittle(static_cast<uint8_t>(v)); }
    void WriteUInt8(uint8_t v) { WriteLittle(v); }
    void WriteInt16(int16_t v) { WriteLittle(static_cast<uint16_t>(v)); }
    void WriteUInt16(uint16_t v) { WriteLittle(v); }
    void WriteInt32(int32_t v) { WriteLittle(static_cast<uint32_t>(v)); }
    void WriteUInt32(uint32_t v) { WriteLittle(v); }
    void WriteDouble(double v) { WriteLittle(std::bit_cast<uint64_t>(v)); }

    // Little-endian values from raw bytes, and into them.
    template <typename U>
    static U FromLittle(const unsigned char* b) {
        U v;
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(&v, b, sizeof(U));
        } else {
            v = 0;
            for (size_t i = 0; i < sizeof(U); ++i) v |= static_cast<U>(static_cast<U>(b[i]) << (8 * i));
        }
        return v;
    }
    template <typename U>
    static void ToLittle(U v, unsigned char* b) {
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(b, &v, sizeof(U));
        } else {
            for (size_t i = 0; i < sizeof(U); ++i) b[i] = static_cast<unsigned char>(v >> (8 * i));
        }
    }

    // The most bytes one ReadView hands out.
    static constexpr size_t ViewLimit = 64 * 1024;
    // The next count bytes (at most ViewLimit) in place, without copying:
    // *bytes points at them inside the read buffer and stays valid until the
    // next read, write or seek. Returns how many there are, fewer than count
    // only at the end of the file; the position moves past them, as with
    // Read.
    size_t ReadView(const unsigned char** bytes, size_t count) {
        if (!m_writing && m_bufLen - m_bufPos >= count) {
            *bytes = m_buf.data() + m_bufPos;
            m_bufPos += count;
            return count;
        }
        return ReadViewRefill(bytes, count);
    }

    // Raw bytes: Read returns how many it got (0 at the end); Write throws KX.
    size_t Read(void* buffer, size_t count);
    void Write(const void* buffer, size_t count);

private:
    friend class CTextLayer<CFileEx>;
    // The bytes of the text layer.
    void TextReadExact(void* buffer, size_t count) { ReadExact(buffer, count); }
    bool TextReadByte(unsigned char* b) { return Read(b, 1) == 1; }
    void TextWrite(const void* buffer, size_t count) { Write(buffer, count); }

    void ReadExact(void* buffer, size_t count);
    // One little-endian value of type U, or KX 3004.
    template <typename U>
    U ReadLittle() {
        if (!m_writing && m_bufLen - m_bufPos >= sizeof(U)) {
            const U v = FromLittle<U>(m_buf.data() + m_bufPos);
            m_bufPos += sizeof(U);
            return v;
        }
        unsigned char b[sizeof(U)];
        ReadExact(b, sizeof(U));
        return FromLittle<U>(b);
    }
    template <typename U>
    void WriteLittle(U v) {
        if (m_writing && m_buf.size() - m_bufLen >= sizeof(U)) {
            ToLittle(v, m_buf.data() + m_bufLen);
            m_bufLen += sizeof(U);
            return;
        }
        unsigned char b[sizeof(U)];
        ToLittle(v, b);
        Write(b, sizeof(U));
    }
    size_t ReadViewRefill(const unsigned char** bytes, size_t count);
    void FlushWrite();
    void DropReadAhead();
    void CloseDescriptor(bool commit);

    CString m_strPath;

    int m_fd = -1;
    std::string m_tempPath;  // replacing write in progress
    std::string m_finalPath;
    std::vector<unsigned char> m_buf;
    size_t m_bufPos = 0;    // next byte to read from the buffer
    size_t m_bufLen = 0;    // valid bytes read into the buffer
    bool m_writing = false; // the buffer holds bytes to write (m_bufLen of them)
    uint64_t m_filePos = 0; // file offset of the buffer's first byte
    bool m_failed = false;  // an earlier write failed: nothing counts as saved
};
