// Places that a test gives a path of a kind of its own: a drive root, and
// (on Wine) a network share, made from real folders.
#pragma once

#include "TestFiles.h"
#include "WineOrWindows.h"

#include <windows.h>

#include <cstdlib>
#include <string>

// Wine's prefix as a Windows path ("Z:\...\prefix"), where a real folder in
// dosdevices serves as a drive ("k:") or, under "unc", as a share; empty on
// Windows.
inline std::string WineDevices()
{
    const char* pszPrefix = std::getenv("WINEPREFIX");
    if (!RunsOnWine() || pszPrefix == nullptr)
        return std::string();
    std::string path = std::string("Z:") + pszPrefix + "\\dosdevices";
    for (char& ch : path)
        ch = ch == '/' ? '\\' : ch;
    return path;
}

// A drive letter whose root is an empty folder of its own while the owner
// lives: on Wine a folder in the prefix's dosdevices, on Windows a SUBST
// drive (DefineDosDevice) of a temporary folder. The first free letter from
// chFirst to chLast, none when all are taken. Whoever puts files there
// removes them.
class DriveRoot
{
public:
    explicit DriveRoot(char chFirst = 'K', char chLast = 'Y')
    {
        const DWORD dwDrives = ::GetLogicalDrives();
        const std::string wineDevices = WineDevices();
        for (char chLetter = chFirst; chLetter <= chLast && m_strRoot.empty(); ++chLetter)
        {
            if ((dwDrives & (1u << (chLetter - 'A'))) != 0)
                continue;
            const std::string device = std::string(1, chLetter) + ":";
            if (!wineDevices.empty())
            {
                m_strWineFolder = wineDevices + "\\" + static_cast<char>(chLetter | 0x20) + ":";
                if (!::CreateDirectoryA(m_strWineFolder.c_str(), nullptr))
                {
                    m_strWineFolder.clear();
                    continue;
                }
            }
            else if (!m_target.IsReady() || !::DefineDosDeviceA(0, device.c_str(), m_target.Path().c_str()))
                continue;
            m_strRoot = device + "\\";
        }
    }
    ~DriveRoot()
    {
        if (m_strRoot.empty())
            return;
        if (!m_strWineFolder.empty())
            ::RemoveDirectoryA(m_strWineFolder.c_str());
        else
            ::DefineDosDeviceA(DDD_REMOVE_DEFINITION | DDD_EXACT_MATCH_ON_REMOVE, m_strRoot.substr(0, 2).c_str(),
                               m_target.Path().c_str());
    }
    DriveRoot(const DriveRoot&) = delete;
    DriveRoot& operator=(const DriveRoot&) = delete;
    bool IsReady() const { return !m_strRoot.empty(); }
    const std::string& Root() const { return m_strRoot; } // "K:\"

private:
    TempFolder m_target;
    std::string m_strWineFolder;
    std::string m_strRoot;
};
