#pragma once

#include "framework.h"

#include <atomic>

// The dialog "Parameter": asks for the three settings and, on OK, runs the reduce.
class CParameterDlg : public CDialog {
public:
    CParameterDlg();

    // Called before the dialog shows: fills in the defaults 30, # and #.
    BOOL OnInitDialog() override;

protected:
    // Called for OK and the Enter key: reduces g_inputPath with the settings,
    // handling the window's messages as it goes; a run of more than half a
    // second shows in the title how far it is.
    void OnOK() override;
    // Called for Abbrechen, Esc, the close box and a close request of the
    // main window: during a run, stops it; else closes the dialog.
    void OnCancel() override;

    DECLARE_MESSAGE_MAP()

private:
    bool m_running = false;
    std::atomic<bool> m_stop{false};
};
