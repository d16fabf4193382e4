// A message sink for tests: it records every message the user would have
// been shown (its store key and its text) and answers with the first button.
#pragma once

#include <string>
#include <vector>

#include "foundation/Format.h"
#include "foundation/Messages.h"

// Records every message and answers with the first button.
class RecordingSink : public KMessageSink {
public:
    RecordingSink() { m_previous = SetMessageSink(this); }
    ~RecordingSink() override { SetMessageSink(m_previous); }
    RecordingSink(const RecordingSink&) = delete;
    RecordingSink& operator=(const RecordingSink&) = delete;

    int ShowMessage(const CString& text, unsigned type, const CString& key) override {
        m_keys.push_back(ToUtf8(key));
        m_texts.push_back(ToUtf8(text));
        return (type & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK;
    }
    int Count(const std::string& key) const {
        int n = 0;
        for (const auto& k : m_keys) n += k == key;
        return n;
    }

    std::vector<std::string> m_keys;
    std::vector<std::string> m_texts;

private:
    KMessageSink* m_previous = nullptr;
};
