// A small store for tests of the competition model: the texts and
// settings the model reads, in place of the program's store until the end
// of the scope.
#pragma once

#include "foundation/Registry.h"

// The store with the texts and settings the model reads; removed again at
// the end of the scope.
class TestStore {
public:
    TestStore() {
        static const char16_t* const lines[] = {
            u"General\\:=",
            u"General\\Rulebook:Int=0",
            u"Ranjor\\:=",
            u"Ranjor\\Control\\:=",
            u"Ranjor\\Control\\Boards\\:=",
            u"Strings\\:=",
            u"Strings\\Alerts\\:=",
            u"Strings\\Alerts\\SaveFailure:String=Failure during application data save.",
            u"Strings\\Alerts\\ErrorLoadingDat:String=Error loading the event data file.",
            u"Strings\\Alerts\\TooMuchData:String=Too much data.",
            u"Strings\\MarkTypes\\:=",
            u"Strings\\MarkTypes\\Pass:String=-",
            u"Strings\\MarkTypes\\Foul:String=X",
            u"Strings\\MarkTypes\\NoHeight:String=NH",
            u"Strings\\MarkTypes\\NoMark:String=NM",
            u"Strings\\MarkTypes\\NoWind:String=NW",
            nullptr,
        };
        KRegistry::RegisterTypes();
        m_previous = theRegistry;
        theRegistry = new KRegistry(lines);
    }
    ~TestStore() {
        delete theRegistry;
        theRegistry = m_previous;
    }
    TestStore(const TestStore&) = delete;
    TestStore& operator=(const TestStore&) = delete;

    void SetRulebook(int rulebook) { theRegistry->SetInt(u"\\General\\Rulebook", rulebook); }

private:
    KRegistry* m_previous = nullptr;
};
