// The main dialog's status line as the place where the commands report:
// every text replaces the whole text of the control.
#pragma once

#include "memory/Capture.h"
#include "platform/CWnd.h"
#include "ui/resource.h"

class StatusLine final : public StatusOutput
{
public:
    explicit StatusLine(CWnd& dialog) : m_dialog(dialog) {}
    void Write(const char* pszText) override { m_dialog.SetDlgItemText(IDC_STATUS, pszText); }

private:
    CWnd& m_dialog;
};
