// Helpers shared by the tests of the results server's texts: the store
// built from the program's defaults, a message sink that answers by key,
// and the flight of the meet with given numbers.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "foundation/Messages.h"
#include "foundation/Registry.h"
#include "model/TarsionDoc.h"
#include "resources/Defaults.h"

// The store built from the program's defaults, for the texts and tokens.
class DefaultStore {
public:
    DefaultStore() {
        m_previous = theRegistry;
        theRegistry = CreateDefaultRegistry();
    }
    ~DefaultStore() {
        delete theRegistry;
        theRegistry = m_previous;
    }
    DefaultStore(const DefaultStore&) = delete;
    DefaultStore& operator=(const DefaultStore&) = delete;

private:
    KRegistry* m_previous;
};

// Answers questions by key (Yes unless told otherwise) and records them.
class AnsweringSink : public KMessageSink {
public:
    AnsweringSink() { m_previous = SetMessageSink(this); }
    ~AnsweringSink() override { SetMessageSink(m_previous); }
    int ShowMessage(const CString& text, unsigned type, const CString& key) override {
        keys.push_back(ToUtf8(key));
        texts.push_back(ToUtf8(text));
        if (statusSeen) statusWhileAsked.push_back(*statusSeen);
        auto it = answers.find(ToUtf8(key));
        if (it != answers.end()) return it->second;
        return (type & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK;
    }
    int Count(const std::string& key) const {
        int n = 0;
        for (const auto& k : keys) n += k == key;
        return n;
    }
    std::map<std::string, int> answers;
    std::vector<std::string> keys, texts;
    const int* statusSeen = nullptr;
    std::vector<int> statusWhileAsked;

private:
    KMessageSink* m_previous;
};

// The flight with these event, round and flight numbers, or null.
inline const CTSFlight* FlightByNumbers(const CTarsionDoc& doc, int event, int round, int flight) {
    CEventInfo info;
    info.m_nEvent = event;
    info.m_nRound = round;
    info.m_nFlight = flight;
    int e = -1, r = -1, f = -1;
    doc.FindIndicesByNumbers(info, &e, &r, &f);
    if (e < 0 || r < 0 || f < 0) return nullptr;
    return &doc.m_events[e].m_rounds[r].m_flights[f];
}
