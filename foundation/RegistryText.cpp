// The store's text form: type and class fields, value texts, the
// lines written for each node, and Load/Save of a whole file.
//
//   \General\:,1=
//   \General\FontSize:Int,1,,=12
//   \General\FontName:String,1=Segoe UI
#include <algorithm>
#include <vector>

#include "foundation/FileEx.h"
#include "foundation/Format.h"
#include "foundation/Registry.h"

namespace {

constexpr char16_t LF = u'\n';
constexpr char16_t CR = u'\r';

// A line longer than this is skipped whole when a file is read.
constexpr size_t MaxLineLength = 65536;

// The comma-separated type or class fields: the line up to its first
// '=' (the whole line when there is none), which is removed from the line.
std::vector<CStringEx> TakeSpecFields(CString& line) {
    const size_t eq = line.find(u'=');
    const size_t end = eq == CString::npos ? line.size() : eq;
    std::vector<CStringEx> fields;
    size_t start = 0;
    for (;;) {
        size_t comma = line.find(u',', start);
        if (comma == CString::npos || comma > end) comma = end;
        fields.push_back(TrimBlanks(std::u16string_view(line).substr(start, comma - start)));
        if (comma >= end) break;
        start = comma + 1;
    }
    line.erase(0, end);
    return fields;
}

// A field read as an integer with automatic base; false when missing,
// empty or unreadable.
bool FieldLong(const std::vector<CStringEx>& fields, size_t index, int* out) {
    if (index >= fields.size() || fields[index].empty()) return false;
    CStringEx text = fields[index];
    long value = 0;
    if (!text.ToLong(&value)) return false;
    *out = static_cast<int>(value);
    return true;
}

bool FieldDouble(const std::vector<CStringEx>& fields, size_t index, double* out) {
    if (index >= fields.size() || fields[index].empty()) return false;
    CStringEx text = fields[index];
    double value = 0;
    if (!text.ToDouble(&value)) return false;
    *out = value;
    return true;
}

// A written line never breaks: CR and LF inside it become blanks.
void WriteOneLine(CFileEx& file, CString& text) {
    for (char16_t& c : text)
        if (c == CR || c == LF) c = u' ';
    text.push_back(LF);
    file.WriteString(text);
}

// Reads one line up to LF. False at the end of the file. An overlong line
// is read to its end and reported through overlong.
bool ReadOneLine(CFileEx& file, CString& line, bool& overlong) {
    line.clear();
    overlong = false;
    if (!file.HasMoreChars()) return false;
    while (file.HasMoreChars()) {
        const char16_t c = file.ReadChar();
        if (c == LF) break;
        if (line.size() < MaxLineLength)
            line.push_back(c);
        else
            overlong = true;
    }
    return true;
}

// Lines holding control characters (other than tab and the unit separator
// of unassigned texts) are not the store's: binary junk is skipped.
bool IsTextLine(const CString& line) {
    for (char16_t c : line)
        if (c < 0x20 && c != u'\t' && c != 0x1F) return false;
    return true;
}

bool NodeWritten(const KRNode* node) {
    return (node->m_nFlags & NodePersist) && !(node->m_nFlags & NodeSuppressed);
}

bool TreeFitsEightBits(const KRNode* node, CString& scratch) {
    if (!FitsEightBits(node->GetName())) return false;
    scratch.clear();
    node->WriteTypeSpec(scratch);
    node->WriteValue(scratch);
    if (!FitsEightBits(scratch)) return false;
    if (node->IsGroup()) {
        for (const KRNode* child : static_cast<const KRGroup*>(node)->Children())
            if (NodeWritten(child) && !TreeFitsEightBits(child, scratch)) return false;
    }
    return true;
}

}  // namespace

// ---------------------------------------------------------------- type and class fields

bool KRNode::ParseTypeSpec(CString& line) {
    std::vector<CStringEx> fields = TakeSpecFields(line);
    FieldLong(fields, 1, &m_nAttribute);
    return true;
}

void KRNode::WriteTypeSpec(CString& out) const { out += Format(u"%s%c%ld", TypeName(), u',', m_nAttribute); }

bool KRNode::ParseValue(CString& text) {
    text.clear();
    m_nFlags |= NodeAssigned;
    return true;
}

void KRNode::WriteValue(CString&) const {}

void KRNode::WriteLine(CFileEx&, CString&) const {}

bool KRValue::ParseTypeSpec(CString& line) {
    const size_t eq = line.find(u'=');
    const CStringEx type = TrimBlanks(std::u16string_view(line).substr(0, std::min(line.find(u','), eq)));
    KRNode::ParseTypeSpec(line);
    return EqualsNoCase(type, TypeName());
}

bool KRInt::ParseTypeSpec(CString& line) {
    CString copy = line;
    std::vector<CStringEx> fields = TakeSpecFields(copy);
    FieldLong(fields, 2, &m_nMin);
    FieldLong(fields, 3, &m_nMax);
    return KRValue::ParseTypeSpec(line);
}

bool KRFloat::ParseTypeSpec(CString& line) {
    CString copy = line;
    std::vector<CStringEx> fields = TakeSpecFields(copy);
    FieldDouble(fields, 2, &m_dMin);
    FieldDouble(fields, 3, &m_dMax);
    return KRValue::ParseTypeSpec(line);
}

bool KRGroup::ParseTypeSpec(CString& line) {
    std::vector<CStringEx> fields = TakeSpecFields(line);
    if (m_strClassName.empty() && !fields.empty() && !fields[0].empty()) m_strClassName = fields[0];
    FieldLong(fields, 1, &m_nAttribute);
    return true;
}

void KRBool::WriteTypeSpec(CString& out) const { out += Format(u"%s%c%ld", TypeName(), u',', m_nAttribute); }

void KRString::WriteTypeSpec(CString& out) const { out += Format(u"%s%c%ld", TypeName(), u',', m_nAttribute); }

void KRInt::WriteTypeSpec(CString& out) const {
    out += Format(u"%s%c%ld", TypeName(), u',', m_nAttribute);
    out += u',';
    if (m_nMin != INT_MIN) out += Format(u"%ld", m_nMin);
    out += u',';
    if (m_nMax != INT_MAX) out += Format(u"%ld", m_nMax);
}

void KRFloat::WriteTypeSpec(CString& out) const {
    out += Format(u"%s%c%ld", TypeName(), u',', m_nAttribute);
    out += u',';
    if (m_dMin != KRFloatNoMin) out += Format(u"%lf", m_dMin);
    out += u',';
    if (m_dMax != KRFloatNoMax) out += Format(u"%lf", m_dMax);
}

void KRGroup::WriteTypeSpec(CString& out) const { out += Format(u"%s%c%ld", m_strClassName, u',', m_nAttribute); }

// ---------------------------------------------------------------- values

bool KRBool::ParseValue(CString& text) {
    CStringEx number(text);
    long value = 0;
    if (!number.ToLong(&value)) return false;
    text.clear();
    m_nValue = value != 0 ? 1 : 0;
    m_nFlags |= NodeAssigned;
    return true;
}

bool KRInt::ParseValue(CString& text) {
    CStringEx number(text);
    long value = 0;
    if (!number.ToLong(&value)) return false;
    text.clear();
    (m_pSetter ? m_pSetter : DefaultIntSetter)(this, static_cast<int>(value), m_pSetterData);
    m_nFlags |= NodeAssigned;
    return true;
}

bool KRFloat::ParseValue(CString& text) {
    CStringEx number(text);
    double value = 0;
    if (!number.ToDouble(&value)) return false;
    text.clear();
    m_dValue = value;
    m_nFlags |= NodeAssigned;
    return true;
}

bool KRString::ParseValue(CString& text) {
    if (!(m_pSetter ? m_pSetter : DefaultStringSetter)(this, text, m_pSetterData)) return false;
    text.clear();
    m_nFlags |= NodeAssigned;
    return true;
}

bool KRGroup::ParseValue(CString& text) {
    text.clear();
    m_nFlags |= NodeAssigned;
    return true;
}

void KRBool::WriteValue(CString& out) const { out += Format(u"%ld", m_nValue); }
void KRInt::WriteValue(CString& out) const { out += Format(u"%ld", m_nValue); }
void KRFloat::WriteValue(CString& out) const { out += Format(u"%lf", m_dValue); }
void KRString::WriteValue(CString& out) const { out += m_strValue; }

// ---------------------------------------------------------------- lines

void KRValue::WriteLine(CFileEx& file, CString& prefix) const {
    const size_t length = prefix.size();
    CString text = prefix;
    text += m_strName;
    text += u':';
    WriteTypeSpec(text);
    text += u'=';
    WriteValue(text);
    WriteOneLine(file, text);
    prefix.resize(length);
}

void KRGroup::WriteLine(CFileEx& file, CString& prefix) const {
    KMutexLock lock(KRegistry::GetLock());
    const size_t length = prefix.size();
    prefix += m_strName;
    prefix += u'\\';
    const size_t childLength = prefix.size();
    CString text = prefix;
    text += u':';
    WriteTypeSpec(text);
    text += u'=';
    WriteOneLine(file, text);
    for (const KRNode* child : Children()) {
        prefix.resize(childLength);
        if (NodeWritten(child)) child->WriteLine(file, prefix);
    }
    prefix.resize(length);
}

// ---------------------------------------------------------------- files

bool KRNode::FitsEightBits() const {
    KMutexLock lock(KRegistry::GetLock());
    CString scratch;
    return TreeFitsEightBits(this, scratch);
}

void KRNode::Load(CFileEx& file) {
    CString line;
    bool overlong = false;
    if (!ReadOneLine(file, line, overlong)) return;  // the header, unchecked
    while (ReadOneLine(file, line, overlong)) {
        if (overlong) continue;
        if (!line.empty() && line.back() == CR) line.pop_back();
        if (!IsTextLine(line)) continue;
        Parse(line, nullptr);
    }
}

void KRNode::Save(CFileEx& file) {
    KMutexLock lock(KRegistry::GetLock());
    // A file kept in an 8-bit encoding whose texts no longer fit is written
    // as UTF-16LE with a byte-order mark instead, as long as nothing has
    // been written to it yet; the reader detects the mark.
    int encoding = file.GetWriteEncoding();
    if (encoding == EncodingDetect)
        encoding = file.GetReadEncoding() == EncodingDetect ? EncodingUtf16 : file.GetReadEncoding();
    if ((encoding == Encoding8Bit || encoding == Encoding8BitToo) && file.GetPosition() == 0 && !FitsEightBits()) {
        file.SetWriteEncoding(EncodingUtf16);
        file.WriteByteOrderMark();
    }
    CString text(RegistryHeader);
    WriteOneLine(file, text);
    CString prefix;
    WriteLine(file, prefix);
}

void KRegistry::Load(CFileEx& file) { KRNode::Load(file); }

void KRegistry::Save(CFileEx& file) { KRNode::Save(file); }
