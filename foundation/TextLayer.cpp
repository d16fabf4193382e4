/*
 * Turns a device's bytes into characters with LF as the line end, and characters back into bytes
 * in the file's own line end and encoding. Encoding and line end can start undecided: ReadChar
 * settles them from the first bytes and the first line end it meets and stores them in the read
 * mode word. Writing settles its own undecided settings from what reading found. Bytes go through
 * the Device's functions, and PeekChar, ReadString and the write functions build on ReadChar and
 * WriteCode.
 */
#include "foundation/TextLayer.h"

#include "foundation/FileEx.h"
#include "foundation/KError.h"
#include "foundation/Stream.h"

namespace {

constexpr char16_t LF = u'\n';
constexpr char16_t CR = u'\r';

}  // namespace

template <class Device>
void CTextLayer<Device>::SetReadLineEnd(int mode) {
    // Only the low nibble changes, since the encoding sits in the nibble above it. m_chPartner is
    // cleared as well, so a caller that expects a second half must set it after this call.
    m_nReadMode = (m_nReadMode & ~0xF) | (mode & 0xF);
    m_chPartner = 0;
    switch (mode & 0xF) {
    case LineEndCR:
    case LineEndCRLF: m_chLineEnd = CR; break;
    case LineEndLF:
    case LineEndLFCR: m_chLineEnd = LF; break;
    default: m_chLineEnd = 0; break;
    }
}

template <class Device>
char16_t CTextLayer<Device>::ReadChar() {
    for (;;) {
        if (m_bPushed) {
            m_bPushed = false;
            return m_chPushed;
        }
        char16_t ch;
        const int enc = GetReadEncoding();
        if (enc == EncodingUtf16) {
            unsigned char b[2];
            Self().TextReadExact(b, 2);
            ch = m_bSwapBytes ? static_cast<char16_t>((b[0] << 8) | b[1]) : static_cast<char16_t>((b[1] << 8) | b[0]);
        } else if (enc == EncodingDetect) {
            unsigned char b0;
            Self().TextReadExact(&b0, 1);
            // Only FF or FE can begin a byte order mark, so any other first byte settles the text
            // as 8-bit and is itself the first character.
            if (b0 != 0xFF && b0 != 0xFE) {
                SetReadEncoding(Encoding8Bit);
                ch = b0;
            } else {
                unsigned char b1 = 0;
                if (!Self().TextReadByte(&b1)) {
                    // A single FF or FE ends the text: it is a character.
                    SetReadEncoding(Encoding8Bit);
                    ch = b0;
                } else if (b0 == 0xFF && b1 == 0xFE) {
                    m_bSwapBytes = 0;
                    SetReadEncoding(EncodingUtf16);
                    continue;  // the mark yields no character
                } else if (b0 == 0xFE && b1 == 0xFF) {
                    m_bSwapBytes = 1;
                    SetReadEncoding(EncodingUtf16);
                    continue;
                } else {
                    SetReadEncoding(Encoding8Bit);
                    ch = b0;
                    // The second byte was read only to test for a mark. It is kept here so that
                    // the next call returns it before reading on.
                    m_nPendingByte = b1;
                }
            }
        } else if (m_nPendingByte >= 0) {
            ch = static_cast<char16_t>(m_nPendingByte);
            m_nPendingByte = -1;
        } else {
            unsigned char b;
            Self().TextReadExact(&b, 1);
            ch = b;
        }
        // A two-character line end was already reported at its first half. In "a\r\nb" with
        // automatic detection, CR sets LineEndCR and returns LF; the LF that follows is swallowed
        // here and the mode becomes LineEndCRLF, giving a, LF, b.
        if (m_chPartner != 0 && ch == m_chPartner) {
            m_chPartner = 0;
            const int le = GetReadLineEnd();
            if (le == LineEndCR)
                SetReadLineEnd(LineEndCRLF);
            else if (le == LineEndLF)
                SetReadLineEnd(LineEndLFCR);
            continue;  // second half of a two-character line end
        }
        // The partner counts only directly after the first half. In "\n\n" the second LF is not
        // the expected CR, so it is a line end of its own.
        m_chPartner = 0;
        if (GetReadLineEnd() == LineEndAuto) {
            if (ch == LF) {
                SetReadLineEnd(LineEndLF);
                // Must follow SetReadLineEnd, which clears the partner.
                m_chPartner = CR;
            } else if (ch == CR) {
                SetReadLineEnd(LineEndCR);
                m_chPartner = LF;
            }
        }
        if (m_chLineEnd != 0 && ch == m_chLineEnd) {
            const int le = GetReadLineEnd();
            // Once the pair is known, every first half announces its second here. A first half
            // without its partner still ends the line.
            if (le == LineEndCRLF)
                m_chPartner = LF;
            else if (le == LineEndLFCR)
                m_chPartner = CR;
            return LF;
        }
        return ch;
    }
}

template <class Device>
bool CTextLayer<Device>::PeekChar() {
    if (m_bPushed) return true;
    try {
        m_chPushed = ReadChar();
        m_bPushed = true;
        return true;
    } catch (const KX&) {
        return false;
    }
}

template <class Device>
int CTextLayer<Device>::ReadString(CString& out, const CString& stopChars, const CString& restartChars,
                                   const CString& dropChars) {
    const size_t startLength = out.size();
    for (;;) {
        int result = -1;
        bool haveFirst = false;
        char16_t first = 0;
        while (Self().HasMoreChars()) {
            const char16_t c = ReadChar();
            // Noted before the stop and drop tests, so a character that is then dropped still
            // decides whether the line restarts.
            if (!haveFirst) {
                first = c;
                haveFirst = true;
            }
            if (stopChars.find(c) != CString::npos) {
                result = c;
                break;
            }
            if (!dropChars.empty() && dropChars.find(c) != CString::npos) continue;
            out.push_back(c);
        }
        if (!restartChars.empty() && haveFirst && restartChars.find(first) != CString::npos) {
            // Throws away only this line; what the caller had in out stays. If no text follows,
            // the result of the discarded line is returned with nothing added.
            out.resize(startLength);
            if (Self().HasMoreChars()) continue;
        }
        return result;
    }
}

template <class Device>
void CTextLayer<Device>::ResolveWriteEncoding() {
    if (GetWriteEncoding() == EncodingDetect) {
        const int r = GetReadEncoding();
        SetWriteEncoding(r == EncodingDetect ? EncodingUtf16 : r);
    }
}

template <class Device>
void CTextLayer<Device>::WriteCode(char16_t unit) {
    switch (GetWriteEncoding()) {
    case Encoding8Bit:
    case Encoding8BitToo: {
        const unsigned char b = static_cast<unsigned char>(unit & 0xFF);
        Self().TextWrite(&b, 1);
        break;
    }
    case EncodingUtf16: {
        unsigned char b[2];
        // Reading and writing share this flag, so text goes out in the byte order found by the
        // mark that was read.
        if (m_bSwapBytes) {
            b[0] = static_cast<unsigned char>(unit >> 8);
            b[1] = static_cast<unsigned char>(unit & 0xFF);
        } else {
            b[0] = static_cast<unsigned char>(unit & 0xFF);
            b[1] = static_cast<unsigned char>(unit >> 8);
        }
        Self().TextWrite(b, 2);
        break;
    }
    default: break;
    }
}

template <class Device>
int CTextLayer<Device>::WriteChar(char16_t ch) {
    char16_t units[2] = {ch, 0};
    int count = 1;
    if (ch == LF) {
        if (GetWriteLineEnd() == LineEndAuto) {
            const int r = GetReadLineEnd();
            // Follows the line end found while reading, or CR LF if none was found, and keeps that
            // choice for later calls.
            SetWriteLineEnd(r >= LineEndCR && r <= LineEndLFCR ? r : LineEndCRLF);
        }
        switch (GetWriteLineEnd()) {
        case LineEndCR: units[0] = CR; break;
        case LineEndCRLF: units[0] = CR; units[1] = LF; count = 2; break;
        case LineEndLFCR: units[0] = LF; units[1] = CR; count = 2; break;
        default: units[0] = LF; break;
        }
    }
    ResolveWriteEncoding();
    const int enc = GetWriteEncoding();
    // WriteCode ignores an unknown encoding silently, so the test here keeps the returned count
    // true.
    if (enc != Encoding8Bit && enc != Encoding8BitToo && enc != EncodingUtf16) return 0;  // writes nothing
    for (int i = 0; i < count; ++i) WriteCode(units[i]);
    return count;
}

template <class Device>
int CTextLayer<Device>::WriteString(std::u16string_view text) {
    int total = 0;
    for (char16_t c : text) total += WriteChar(c);
    return total;
}

template <class Device>
int CTextLayer<Device>::WriteByteOrderMark() {
    ResolveWriteEncoding();
    if (GetWriteEncoding() != EncodingUtf16) return 0;
    WriteCode(0xFEFF);
    return 1;
}

// The member bodies are visible only here and the header declares these instances extern, so a new
// Device needs its own line here to link.
template class CTextLayer<CFileEx>;
template class CTextLayer<KStream>;
