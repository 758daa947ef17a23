#include "platform/CString.h"

#include "platform/CWinApp.h"

BOOL CString::LoadString(UINT nID)
{
    m_str.clear();
    // A string table entry holds at most 4095 characters; LoadStringA
    // truncates silently, so the buffer takes the longest one whole.
    char szBuffer[4096];
    const int nLength = ::LoadStringA(CWinApp::ResourceHandle(), nID, szBuffer, sizeof szBuffer);
    if (nLength <= 0)
        return FALSE;
    m_str.assign(szBuffer, static_cast<size_t>(nLength));
    return TRUE;
}
