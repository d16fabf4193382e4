// The mark conversion windows: the metric - English table of an event's
// kind, one row per centimetre of the chart that marks are converted with,
// and the conversion utility, which shows an event list and OK only.
#pragma once

#include <cstdint>

#include "model/Constants.h"
#include "platform/Dialog.h"

class CConversionDlg : public CDialog {
public:
    explicit CConversionDlg(CDialog* parent = nullptr);

    bool OnInitDialog() override;

    // The round's event type; set by the caller before the modal run.
    uint32_t m_nEventType = EventTypeOtherThrow;

private:
    // A row's text, formed when the list shows it: nothing is kept per row.
    void OnGetDispInfo(KNotify& notify);
};

class CMarkConversionUtilityDlg : public CDialog {
public:
    explicit CMarkConversionUtilityDlg(CDialog* parent = nullptr);

    bool OnInitDialog() override;
};
