// The wind gauge object made by the wind plug-in library (libTSWind.so in
// the program folder).
//
// The library exports, with C linkage:
//   CWindPlugin* CreateWind(KRGroup* root);   // root: the configuration root
//   void DeleteWind(CWindPlugin* wind);
// Operations returning int give 0 on success, else an error number (3000 to
// 3004 are the gauge's: 3000 the link did not open, 3004 no reading).
// A plug-in may throw; the program catches it and takes the call as failed.
#pragma once

#include <cstdint>

#include "foundation/StringEx.h"

class KRGroup;

enum WindError : int {
    WindErrorOpen = 3000,
    WindErrorNoReading = 3004,
};

class CWindPlugin {
public:
    virtual ~CWindPlugin() = default;

    virtual int GetVersion(CString& version) = 0;
    virtual int Open() = 0;
    virtual int CloseDevice() = 0;
    virtual int SetConnectionType(int connectionType) = 0;
    // parity, stopBits and flow take the codes of CSerialPort (links/LinkSettings.h).
    virtual int SetSerialParams(int port, int baud, int parity, int dataBits, int stopBits, int flow) = 0;
    virtual int SetNetworkParams(const CString& address, int port) = 0;
    virtual int SetModuleType(int module) = 0;
    virtual int GetModuleCount(int& count) = 0;
    virtual int GetModuleName(int index, CString& name) = 0;
    virtual int PrepareReading() = 0;
    virtual int SetInterval(int seconds) = 0;
    virtual int StartCollecting() = 0;
    virtual int RequestReading() = 0;
    // done := 1 once the collection is complete.
    virtual int PollCollecting(int flag, uint8_t& done) = 0;
    // ready: the gauge answered; hasReading: reading holds a wind.
    virtual int PollReading(int& unused, uint8_t& ready, uint8_t& hasReading, double& reading) = 0;
    virtual int GetSecondValue(int& value) = 0;
    virtual int SendWindText(const CString& text) = 0;
};

using CreateWindFunc = CWindPlugin* (*)(KRGroup* root);
using DeleteWindFunc = void (*)(CWindPlugin* wind);

#ifndef TARSION_PLUGIN_EXPORT
// Marks a plug-in export (C linkage, visible from the library).
#define TARSION_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))
#endif
