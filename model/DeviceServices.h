// The document's services for the devices and the scoreboards: the serial
// ports the devices hold, the laser's control points, the test readings of
// the laser and of the wind gauge (through the transfer window), and the
// feeds of marks and standings to the scoreboards. CTarsionDoc keeps the
// members under these names (model/DocumentServices.cpp) and forwards each
// to the services the device links install at start-up, so that the model
// never links a window or a device.
//
// Until they are installed the stand-in answers: each call is noted as
// "DeviceServices::<name>" (foundation/Seam.h) and nothing is done; a port
// is never reported free, and a test reading leaves its text unchanged.
#pragma once

#include "foundation/StringEx.h"

class CDialog;
class CTarsionDoc;

class KDeviceServices {
public:
    virtual ~KDeviceServices() = default;

    // False when a device or a scoreboard already uses the serial port.
    virtual bool IsComPortFree(CTarsionDoc& doc, int port) = 0;
    // The ten control-point settings of the laser back to 0.
    virtual void ClearLaserControls(CTarsionDoc& doc) = 0;
    // A reading that is not a competition mark, for the flight's settings;
    // out receives its text unless the user cancels.
    virtual void TestLaserMeasurement(CTarsionDoc& doc, CDialog* parent, int event, int round, int flight,
                                      CString& out) = 0;
    virtual void TestWindMeasurement(CTarsionDoc& doc, CDialog* parent, int event, int round, int flight,
                                     CString& out) = 0;
    // The shown athlete's marks to the scoreboards. attempt is the index of
    // the attempt the screen has selected and column its selected column
    // (vertical events; -1 otherwise); attempt -1 when nothing is selected,
    // which shows the athlete's last mark.
    virtual void SendMarksToScoreboards(CTarsionDoc& doc, bool newMark, bool secondFlag, int attempt, int column,
                                        int event, int round, int flight, int athlete) = 0;
    virtual void SendStandingsToScoreboards(CTarsionDoc& doc, int event, int round, int flight, bool flightOnly) = 0;
};

// The installed services, or the stand-in.
KDeviceServices& DeviceServices();
// Installs services (null: the stand-in again); returns the previous ones.
KDeviceServices* SetDeviceServices(KDeviceServices* services);
