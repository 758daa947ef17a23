// A combo box control of a dialog, bound by DDX_Control. Each operation is
// one message to the control.
#pragma once

#include "platform/CString.h"
#include "platform/CWnd.h"

#include <vector>

class CComboBox : public CWnd
{
public:
    void ResetContent() { SendMessage(CB_RESETCONTENT); }
    int AddString(const char* pszString)
    {
        return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(pszString)));
    }
    int SetCurSel(int nSelect) { return static_cast<int>(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(nSelect))); }
    int GetCurSel() const { return static_cast<int>(SendMessage(CB_GETCURSEL)); }
    int GetLBTextLen(int nIndex) const
    {
        return static_cast<int>(SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(nIndex)));
    }
    // Copies entry nIndex into pszText, which must hold GetLBTextLen + 1
    // characters; CB_ERR leaves pszText as it was.
    int GetLBText(int nIndex, char* pszText) const
    {
        return static_cast<int>(
            SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(pszText)));
    }
    // Copies entry nIndex whole into rString and gives its length; CB_ERR
    // leaves rString as it was.
    int GetLBText(int nIndex, CString& rString) const
    {
        // Windows may report a length above the text's when ANSI and Unicode
        // mix, never one below it; the text is what arrives, up to its
        // terminator, whatever count comes with it.
        const int nLength = GetLBTextLen(nIndex);
        if (nLength < 0)
            return CB_ERR;
        std::vector<char> buffer(static_cast<size_t>(nLength) + 1, '\0');
        if (GetLBText(nIndex, buffer.data()) < 0)
            return CB_ERR;
        rString = CString(buffer.data());
        return rString.GetLength();
    }
};
