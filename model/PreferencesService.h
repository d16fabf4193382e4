// The preferences sheet as the document opens it: CTarsionDoc::ShowPreferences
// forwards to the service the shell installs at start-up (it shows the
// sheet and, after OK, saves the configuration).
//
// Until one is installed the stand-in notes the call as
// "PreferencesService::ShowPreferences" (foundation/Seam.h) and answers
// SeamNotAvailable: no sheet was shown.
#pragma once

class CDialog;
class CTarsionDoc;

class KPreferencesService {
public:
    virtual ~KPreferencesService() = default;
    // The sheet's result (IDOK, IDCANCEL).
    virtual int ShowPreferences(CTarsionDoc& doc, CDialog* parent) = 0;
};

KPreferencesService& PreferencesService();
// Installs a service (null: the stand-in again); returns the previous one.
KPreferencesService* SetPreferencesService(KPreferencesService* service);
