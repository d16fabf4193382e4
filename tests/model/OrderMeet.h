// A small meet for the tests of the competition order and the standings:
// one event with one round of the given type and one flight of athletes,
// marks written in a few characters, and the order list built as the
// athlete list builds it.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "model/Ranking.h"
#include "model/TarsionDoc.h"

class OrderMeet {
public:
    OrderMeet(uint32_t type, int athletes, int flightNumber = 1) {
        e = doc.AddEvent(1, 1, flightNumber);
        Round().m_nType = type;
        for (int i = 0; i < athletes; ++i) Add(std::string(1, static_cast<char>('A' + i % 26)) + std::to_string(i));
    }

    CTSRound& Round() { return doc.m_events.ElementAt(e).m_rounds.ElementAt(r); }
    CTSFlight& Flight() { return Round().m_flights.ElementAt(f); }
    CAthlete& At(int i) { return Flight().m_athletes.ElementAt(i); }
    int Count() { return Flight().m_athletes.GetSize(); }

    int Add(const std::string& name, int status = StatusCheckedIn) {
        const int i = Flight().AddAthlete();
        CAthlete& a = At(i);
        a.m_strID = FromUtf8(std::to_string(100 + i));
        a.m_strLastName = FromUtf8(name);
        a.m_strFirstName = u"F";
        a.m_strAffiliation = u"Club";
        a.m_nStatus = status;
        return i;
    }

    // Horizontal marks of an athlete, replacing the ones it had.
    void Marks(int i, std::initializer_list<double> values) {
        At(i).m_marks.RemoveAll();
        for (double v : values) AddMark(i, v);
    }
    void AddMark(int i, double v) {
        CMark m;
        m.m_dMark = v;
        At(i).m_marks.Add(m);
    }

    void Heights(std::initializer_list<double> heights) {
        Flight().m_vertical.m_heights.RemoveAll();
        for (double h : heights) Flight().m_vertical.m_heights.Add(h);
    }
    // Vertical records, one text per height: 'O' make, 'X' miss, 'P' pass,
    // '.' no attempt; "XO" is a make at the second attempt.
    void Jumps(int i, std::initializer_list<const char*> heights) {
        At(i).m_marks.RemoveAll();
        for (const char* text : heights) {
            CMark m;
            for (int s = 0; s < 3 && text[s]; ++s) m.m_nAttempts[s] = Code(text[s]);
            At(i).m_marks.Add(m);
        }
    }
    static int Code(char c) {
        switch (c) {
        case 'O': return AttemptMake;
        case 'X': return AttemptMiss;
        case 'P': return AttemptPass;
        default: return AttemptNone;
        }
    }

    // The order list as the athlete list builds it (all athletes).
    void BuildOrder(int kind = ViewAll) {
        CTSFlight& fl = Flight();
        const int n = fl.GetAthleteCount(ViewAll);
        doc.m_orderList.SetSize(n);
        fl.BuildAthleteRefs(doc.m_orderList, Round().m_nType, n, true, kind, &doc, e, r, f, fl.m_bReorderAfter5 != 0);
    }
    // The athlete indices of the order list, -1 for empty entries.
    std::vector<int> Order() {
        std::vector<int> out;
        for (int i = 0; i < doc.m_orderList.GetSize(); ++i) {
            const int ref = doc.m_orderList.GetAt(i);
            out.push_back(ref < 0 ? -1 : (ref & 0xFF));
        }
        return out;
    }
    std::vector<int> Slots() {
        const CTSFlight& fl = Flight();
        return {fl.m_upSlots[UpSlotUp], fl.m_upSlots[UpSlotOnDeck], fl.m_upSlots[UpSlotInHole]};
    }
    int N() { return Flight().GetAthleteCount(ViewAll); }
    // The group from the head of the ring.
    std::vector<int> Ring() {
        std::vector<int> out;
        const CVerticalEvent& v = Flight().m_vertical;
        const CAliveNode* node = v.m_pHead;
        for (int i = 0; node && i < 40; ++i) {
            out.push_back(node->m_nAthlete);
            node = node->m_pNext;
            if (node == v.m_pHead) break;
        }
        return out;
    }

    int UpH(int forced = -1) {
        doc.m_bRecomputeUp = 1;
        return doc.ComputeUpHorizontal(forced, N(), e, r, f);
    }
    int UpV(int forced = -1) {
        doc.m_bRecomputeUp = 1;
        return doc.ComputeUpVertical(forced, N(), e, r, f);
    }
    int UpJ() {
        doc.m_bRecomputeUp = 1;
        return doc.ComputeUpJumpOff(N(), e, r, f);
    }

    // Every athlete's references, for the standings.
    CSortedArray<int> Refs() {
        CSortedArray<int> refs;
        refs.SetSize(N());
        Flight().BuildAthleteRefs(refs, Round().m_nType, N(), false, ViewAll, &doc, e, r, f, false);
        return refs;
    }

    CTarsionDoc doc;
    int e = 0, r = 0, f = 0;
};
