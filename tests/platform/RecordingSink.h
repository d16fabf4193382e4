// A message sink for the window tests: every message box is answered OK
// and what it showed is kept.
#pragma once

#include <vector>

#include "foundation/Messages.h"

class KRecordingSink : public KMessageSink {
public:
    int ShowMessage(const CString& text, unsigned type, const CString& key) override {
        texts.push_back(text);
        types.push_back(type);
        keys.push_back(key);
        return IDOK;
    }
    std::vector<CString> texts, keys;
    std::vector<unsigned> types;
};
