// The script that a stand-in plug-in answers from and the record of the
// calls it received. Each stand-in library holds one script, which a test
// reaches through the export StandInGetScript of the same library (opened
// by the same path as the loader opens it, so both see one copy).
#pragma once

#include <cstdint>
#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "foundation/StringEx.h"

// One answer of a polled operation: the code it returns, the ready and flag
// bytes and the value (a distance, an angle or a wind reading).
struct StandInAnswer {
    int code = 0;
    uint8_t ready = 1;
    uint8_t flag = 1;
    double value = 0;
};

// The components of the last laser shot.
struct StandInShot {
    int horizontalAngle = 0;
    int verticalAngle = 0;
    double slopeDistance = 0;
    double horizontalDistance = 0;
    double heightDifference = 0;
};

struct StandInScript {
    std::mutex lock;

    // Every call as "Name" or "Name arg,arg,...", in order.
    std::vector<std::string> calls;
    // The code an operation returns when no answer is queued (default 0).
    std::map<std::string, int> codes;
    // Operations that throw: std::runtime_error, or KX with code kxCode when
    // the name is in throwKX.
    std::set<std::string> throwing;
    std::set<std::string> throwKX;
    int kxCode = 3006;
    // Operations that take this long (milliseconds) before they return.
    std::map<std::string, int> delayMs;
    // Queued answers of the polled operations, by operation name.
    std::map<std::string, std::deque<StandInAnswer>> answers;

    // Creation and hand-back.
    bool createReturnsNull = false;
    int created = 0;
    int deleted = 0;
    const void* createdRoot = nullptr;   // the root the create export got
    const void* deletedObject = nullptr; // what the delete export got
    const void* lastObject = nullptr;    // the last object made
    const void* scriptFolder = nullptr;  // scoreboard: the folder pointer it got
    const void* manager = nullptr;       // scoreboard: the manager it got

    // Texts and values.
    CString version = u"1.0";
    std::vector<CString> typeNames = {u"Model A", u"Model B"};     // laser types / wind modules
    std::vector<CString> measureNames = {u"Angles", u"Distance"};  // laser measure types
    CString statusText = u"Ready";
    CString resultText = u"R";
    int capabilities = 0;
    int secondValue = 0;
    StandInShot shot;

    // Scoreboard boards.
    bool configureResult = true;
    int displayType = 2;
    uint8_t state = 0;
    int boardsAlive = 0;
    // What the boards' Update read of the display they were given: the
    // number of displays read, and the last "event number,athletes,order".
    int displaysRead = 0;
    std::string lastDisplay;
    // The athlete order of that display as the board read it.
    std::string lastOrder;

    void Record(const std::string& call) {
        std::lock_guard<std::mutex> g(lock);
        calls.push_back(call);
    }
    bool Called(const std::string& call) {
        std::lock_guard<std::mutex> g(lock);
        for (const auto& c : calls)
            if (c == call) return true;
        return false;
    }
};

using StandInGetScriptFunc = StandInScript* (*)();
