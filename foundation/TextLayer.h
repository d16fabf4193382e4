// The character layer shared by files and streams: line ends (any of CR,
// LF, CR LF, LF CR, or found from the first one read), 8-bit or UTF-16 text
// with byte-order-mark detection, a pushed-back character, and the mode
// words that hold the line end and encoding for reading and for writing.
//
// Device is the class that derives from this one. It supplies the bytes:
//   void TextReadExact(void* buffer, size_t count);   // all of them, or throws KX
//   bool TextReadByte(unsigned char* b);              // one more byte; false at the end
//   void TextWrite(const void* buffer, size_t count); // all of them, or throws KX
// and a HasMoreChars() of its own (ReadString calls it), normally PeekChar().
#pragma once

#include <cstddef>
#include <string_view>

#include "foundation/StringEx.h"

// Line-end nibble of a mode word.
enum TextLineEnd : int { LineEndNone = 0, LineEndAuto = 1, LineEndCR = 2, LineEndLF = 3, LineEndCRLF = 4, LineEndLFCR = 5 };
// Encoding nibble of a mode word.
enum TextEncoding : int { Encoding8Bit = 0, EncodingUtf16 = 1, Encoding8BitToo = 2, EncodingDetect = 3 };

template <class Device>
class CTextLayer {
public:
    // --- mode words ---
    int GetReadLineEnd() const { return m_nReadMode & 0xF; }
    void SetReadLineEnd(int mode);
    int GetWriteLineEnd() const { return m_nWriteMode & 0xF; }
    void SetWriteLineEnd(int mode) { m_nWriteMode = (m_nWriteMode & ~0xF) | (mode & 0xF); }
    int GetReadEncoding() const { return (m_nReadMode >> 4) & 0xF; }
    void SetReadEncoding(int enc) { m_nReadMode = (m_nReadMode & ~0xF0) | ((enc & 0xF) << 4); }
    int GetWriteEncoding() const { return (m_nWriteMode >> 4) & 0xF; }
    void SetWriteEncoding(int enc) { m_nWriteMode = (m_nWriteMode & ~0xF0) | ((enc & 0xF) << 4); }
    bool GetSwapBytes() const { return m_bSwapBytes != 0; }

    // --- characters ---
    char16_t ReadChar();
    int ReadString(CString& out, const CString& stopChars = u"\n", const CString& restartChars = u"",
                   const CString& dropChars = u"");
    int WriteChar(char16_t ch);
    int WriteString(std::u16string_view text);
    int WriteByteOrderMark();

protected:
    CTextLayer() = default;
    ~CTextLayer() = default;

    // Reads the next character ahead and keeps it for ReadChar; false at the end.
    bool PeekChar();
    // Undecided: the encoding that was read, UTF-16 when nothing was read.
    void ResolveWriteEncoding();
    void WriteCode(char16_t unit);

    char16_t m_chLineEnd = 0;
    char16_t m_chPartner = 0;
    char16_t m_chPushed = 0;
    bool m_bPushed = false;
    int m_nReadMode = 0x31;
    int m_nWriteMode = 0x31;
    int m_bSwapBytes = 0;
    int m_nPendingByte = -1;  // second byte of an undecided two-byte mark, read next

private:
    Device& Self() { return static_cast<Device&>(*this); }
};

class CFileEx;
class KStream;
extern template class CTextLayer<CFileEx>;
extern template class CTextLayer<KStream>;
