// The about box: the program's icon, the version label read from its own
// executable's version resource, a legal notice and a short description.
//
// To use: construct it as a local object, call DoModal, let it go.
#pragma once

#include "platform/Framework.h"
#include "ui/resource.h"

class AboutDialog : public CDialog
{
public:
    enum { IDD = IDD_ABOUTBOX };

    AboutDialog();
    ~AboutDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    DECLARE_MESSAGE_MAP()
};
