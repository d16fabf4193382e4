// The comma-separated fields of one line of a results-server text, as views
// into the line: a field may be in double quotes (then it ends at a quote
// followed by nothing but blanks up to a comma or the end of the line, and
// what stands between that quote and the comma is dropped); a quote that
// closes nothing is part of the field.
#pragma once

#include <string_view>
#include <vector>

#include "foundation/StringEx.h"

inline void SplitTextFieldViews(std::u16string_view line, std::vector<std::u16string_view>& out) {
    out.clear();
    const size_t len = line.size();
    // Where a quoted field may end: the first quote at or after from that is
    // followed by nothing but blanks up to a comma or the end (len when there
    // is none). The last answer is kept: it holds for every later start up
    // to the quote it found (and for all of them when there was none), and
    // fields only move on past it, so no line is scanned twice.
    size_t knownFrom = 0, knownClose = 0;
    bool known = false;
    auto closingQuote = [&](size_t from) {
        if (known && from >= knownFrom && (knownClose == len || from <= knownClose)) return knownClose;
        size_t q = from;
        for (;;) {
            q = FindUnit(line, q, u'"');
            if (q == std::u16string_view::npos) {
                q = len;
                break;
            }
            size_t r = q + 1;
            while (r < len && IsBlank(line[r])) ++r;
            if (r >= len || line[r] == u',') break;
            q = r;  // no quote among the blanks; the next one may be at r
        }
        known = true;
        knownFrom = from;
        knownClose = q;
        return q;
    };
    size_t start = 0;
    for (;;) {
        size_t p = start;
        while (p < len && IsBlank(line[p]) && line[p] != u',') ++p;
        size_t valueStart = start, valueEnd, next;
        const size_t close = (p < len && line[p] == u'"') ? closingQuote(p + 1) : len;
        if (close < len) {
            valueStart = p + 1;
            valueEnd = close;
            size_t r = close + 1;
            while (r < len && line[r] != u',') ++r;
            next = r >= len ? len + 1 : r + 1;
        } else {
            const size_t sep = FindUnit(line, start, u',');
            valueEnd = sep == std::u16string_view::npos ? len : sep;
            next = sep == std::u16string_view::npos ? len + 1 : sep + 1;
        }
        out.push_back(line.substr(valueStart, valueEnd - valueStart));
        if (next > len) break;
        start = next;
    }
}

// The next line of a text from pos: a line ends at a line feed (a last piece
// without one is no line, and false is returned). line := the line with
// every CR removed, a view into the text, or into stripped when a CR stood
// inside it (valid until the next call); pos := just after the line feed.
inline bool NextTextLine(std::u16string_view text, size_t& pos, CString& stripped, std::u16string_view& line) {
    const size_t n = text.size();
    // The line feed or a CR first; after a CR, the line feed.
    size_t i = FindEitherUnit(text, pos, u'\n', u'\r'), firstCr = std::u16string_view::npos;
    if (i != std::u16string_view::npos && text[i] == u'\r') {
        firstCr = i;
        i = FindUnit(text, i + 1, u'\n');
    }
    if (i == std::u16string_view::npos || i >= n) return false;
    std::u16string_view raw = text.substr(pos, i - pos);
    if (firstCr == std::u16string_view::npos) {
        line = raw;
    } else if (firstCr + 1 == i) {
        line = raw.substr(0, raw.size() - 1);
    } else {
        stripped.clear();
        for (char16_t c : raw)
            if (c != u'\r') stripped.push_back(c);
        line = stripped;
    }
    pos = i + 1;
    return true;
}
