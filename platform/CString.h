// A single-byte text owned by value: the string type of the dialog layer.
#pragma once

#include <windows.h>

#include <string>

class CString
{
public:
    CString() = default;
    CString(const char* psz) : m_str(psz ? psz : "") {}
    CString(const char* pch, int nLength) : m_str(pch, static_cast<size_t>(nLength)) {}

    CString& operator=(const char* psz)
    {
        m_str = psz ? psz : "";
        return *this;
    }

    int GetLength() const { return static_cast<int>(m_str.size()); }
    bool IsEmpty() const { return m_str.empty(); }
    operator const char*() const { return m_str.c_str(); }
    const std::string& Str() const { return m_str; }

    // Loads string nID of the application's resources; an id that is not
    // there leaves the empty text and gives FALSE.
    BOOL LoadString(UINT nID);

    // Not comparable: through the conversion above, == would compare the
    // texts' addresses (a text is compared as Str() or with strcmp).
    friend bool operator==(const CString&, const CString&) = delete;
    friend bool operator==(const CString&, const char*) = delete;

private:
    std::string m_str;
};
