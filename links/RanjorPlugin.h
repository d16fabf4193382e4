// The laser object made by the laser plug-in library (libTSRanjor.so in the
// program folder).
//
// The library exports, with C linkage:
//   CRanjorPlugin* CreateRanjor(KRGroup* root);   // root: the configuration root
//   void DeleteRanjor(CRanjorPlugin* laser);
// Operations returning int give 0 on success, else an error number (2000 to
// 2016 are the device's; 2016 from PollMeasurement asks to restart the angle
// reading). Angles are in arc-seconds; measureSystem is 0 metric, 1 English.
// A plug-in may throw; the program catches it and takes the call as failed.
#pragma once

#include <cstdint>

#include "foundation/StringEx.h"
#include "model/Mark.h"

class KRGroup;

// Bits of GetCapabilities.
enum RanjorCapability : int {
    RanjorCapEncoder = 0x4,     // angles come over a second (encoder) link
    RanjorCapSecondShot = 0x8,  // a second shot gives the slope distance
};

// Error numbers with a meaning for the program.
enum RanjorError : int {
    RanjorErrorInvalidParameter = 2003,
    RanjorErrorMemory = 2004,
    RanjorErrorMeasureSystems = 2005,
    RanjorErrorTilt = 2015,
    RanjorErrorRestartAngle = 2016,
};

class CRanjorPlugin {
public:
    virtual ~CRanjorPlugin() = default;

    virtual int GetVersion(CString& version) = 0;
    virtual int Open() = 0;
    virtual int Close() = 0;
    virtual int SetConnectionType(int connectionType) = 0;
    // parity, stopBits and flow take the codes of CSerialPort (links/LinkSettings.h).
    virtual int SetSerialParams(int port, int baud, int parity, int dataBits, int stopBits, int flow) = 0;
    virtual int SetNetworkParams(const CString& address, int port) = 0;
    virtual int SetLaserType(int laserType) = 0;
    // RanjorCapability bits of a laser model.
    virtual int GetCapabilities(int laserType) = 0;
    virtual int SendSetupCommands() = 0;
    virtual int SendRestoreCommands() = 0;
    virtual int SendReadyCommands() = 0;
    virtual int SendStopCommands() = 0;
    virtual int SendCommandText(const CString& text) = 0;
    virtual int SendSecondStopCommands() = 0;
    virtual int StartAngleMeasurement() = 0;
    virtual int FinishAngleMeasurement() = 0;
    // ready: the shot is done; flag clear: no valid shot.
    virtual int RequestMeasurement(int measureSystem, double& value, uint8_t& ready, uint8_t& flag,
                                   double& horizontalDistance) = 0;
    virtual int PollMeasurement(double& value, uint8_t& ready, uint8_t& flag, int& horizontalAngle) = 0;
    virtual int Start() = 0;
    virtual int PollReady(int measureSystem, double& value, uint8_t& ready, uint8_t& flag) = 0;
    virtual int GetLaserTypeCount(int& count) = 0;
    virtual int GetLaserTypeName(int index, CString& name) = 0;
    virtual int GetMeasureTypeCount(int& count) = 0;
    virtual int GetMeasureTypeName(int index, CString& name) = 0;
    virtual int GetResultText(CString& text) = 0;
    // angle := the angle between a and b; resultText is what GetResultText gave.
    virtual int ComputeAngle(int angleA, int angleB, int& angle, const CString& resultText) = 0;
    virtual int ComputeThrowDistance(double controlDistance, double targetDistance, int angle,
                                     double& distance) = 0;
    virtual int ComputeJumpDistance(double nearDistance, double farDistance, double targetDistance,
                                    int angleNearFar, int angleFarTarget, int angleNearTarget,
                                    double& distance) = 0;
    virtual int GetStatusText(CString& text) = 0;
    // The components of the last shot.
    virtual int GetComponents(CRanjorComponent& shot) = 0;
};

using CreateRanjorFunc = CRanjorPlugin* (*)(KRGroup* root);
using DeleteRanjorFunc = void (*)(CRanjorPlugin* laser);

#ifndef TARSION_PLUGIN_EXPORT
// Marks a plug-in export (C linkage, visible from the library).
#define TARSION_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))
#endif
