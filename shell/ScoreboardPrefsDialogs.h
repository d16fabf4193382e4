// The results and paging settings of one scoreboard, and the transmission
// settings every scoreboard shares. Both open from the scoreboard page of
// the "Options" sheet; Cancel changes nothing.
#pragma once

#include "foundation/Registry.h"
#include "platform/Dialog.h"

// Reads a time typed in seconds ("2.01", "5", " 0.5 ") as whole
// milliseconds, digits beyond the thousandth dropped. False for a sign,
// letters, an empty text or more than a day.
bool ParseSecondsAsMilliseconds(const CString& text, long& milliseconds);

class CPreferencesScoreboardResultsDlg : public CDialog {
public:
    CPreferencesScoreboardResultsDlg(KRGroup* definition, const CString& name, CDialog* parent = nullptr);
    bool OnInitDialog() override;
    void OnOK() override;

    KRGroup* m_pDefinition;
    CString m_strName;

private:
    void EnablePaging();
    void EnableWait();
    bool Has(const char16_t* key) const;
};

class CPreferencesScoreboardAdvancedDlg : public CDialog {
public:
    explicit CPreferencesScoreboardAdvancedDlg(CDialog* parent = nullptr);
    bool OnInitDialog() override;
    void OnOK() override;
};
