// Settings of this whole process that a test changes while an owner lives,
// and that come back as they were when it goes: an environment variable,
// which the programs this process starts inherit, and the current folder.
// What was there is kept in UTF-16, so that a text the code page cannot
// hold, or that Wine's ANSI calls cut, comes back whole.
#pragma once

#include <windows.h>

#include <cstring>
#include <string>

// The value of an environment variable of this process; empty when unset.
inline std::string EnvironmentText(const char* pszName)
{
    const DWORD nSize = ::GetEnvironmentVariableA(pszName, nullptr, 0);
    std::string text(nSize, '\0');
    text.resize(::GetEnvironmentVariableA(pszName, text.data(), nSize));
    return text;
}

class EnvironmentSet
{
public:
    // pszValue null: the variable is removed while the owner lives.
    EnvironmentSet(const char* pszName, const char* pszValue) : m_strName(pszName, pszName + std::strlen(pszName))
    {
        const DWORD nSize = ::GetEnvironmentVariableW(m_strName.c_str(), nullptr, 0);
        m_bWasSet = nSize > 0;
        m_strSaved.resize(nSize);
        m_strSaved.resize(::GetEnvironmentVariableW(m_strName.c_str(), m_strSaved.data(), nSize));
        ::SetEnvironmentVariableA(pszName, pszValue);
    }
    EnvironmentSet(const char* pszName, const std::string& value) : EnvironmentSet(pszName, value.c_str()) {}
    ~EnvironmentSet() { ::SetEnvironmentVariableW(m_strName.c_str(), m_bWasSet ? m_strSaved.c_str() : nullptr); }
    EnvironmentSet(const EnvironmentSet&) = delete;
    EnvironmentSet& operator=(const EnvironmentSet&) = delete;

private:
    std::wstring m_strName; // ASCII, as every variable the tests set
    std::wstring m_strSaved;
    bool m_bWasSet = false;
};

class CurrentFolderSet
{
public:
    explicit CurrentFolderSet(const std::string& path)
    {
        const DWORD nSize = ::GetCurrentDirectoryW(0, nullptr);
        m_strSaved.resize(nSize);
        m_strSaved.resize(::GetCurrentDirectoryW(nSize, m_strSaved.data()));
        m_bSet = ::SetCurrentDirectoryA(path.c_str()) != FALSE;
    }
    ~CurrentFolderSet() { ::SetCurrentDirectoryW(m_strSaved.c_str()); }
    CurrentFolderSet(const CurrentFolderSet&) = delete;
    CurrentFolderSet& operator=(const CurrentFolderSet&) = delete;

    // False when the folder could not be made current (it stays as it was).
    bool IsSet() const { return m_bSet; }

private:
    std::wstring m_strSaved;
    bool m_bSet = false;
};
