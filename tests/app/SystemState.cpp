/*
 * Flattens the registry and a few folder listings into maps of text, so that two captures can be
 * compared entry by entry. CaptureSystemState walks the registry roots through AddKey and lists
 * the folders through AddFolder; Differences then hands each pair of maps to Compare. One capture
 * is taken before a run and one after, both with the same workDir, or its entries show up as
 * removed and added. A key or folder has an entry ending in a backslash with an empty value, so
 * only its presence is compared.
 */
#include "SystemState.h"

#include "KavosterProcess.h"
#include "TestFiles.h"
#include "WineOrWindows.h"

#include <windows.h>

#include <cstdio>

namespace
{

std::string Hex(const BYTE* pData, DWORD cbData)
{
    std::string text;
    // Two digits and the terminating null fit; the bytes 0A FF become "0AFF".
    char szByte[4];
    for (DWORD i = 0; i < cbData; ++i)
    {
        std::snprintf(szByte, sizeof szByte, "%02X", pData[i]);
        text += szByte;
    }
    return text;
}

// Trees of the registry that the system itself keeps changing while it
// runs, so a run of the program is not judged by them. The hardware tree is
// rebuilt at every start and kept up to date by the device services. Under
// Wine nothing else changes. Windows goes on writing its own keys the whole
// time (services under SYSTEM, and, under Microsoft's keys, records of every
// program that runs); a program's own settings would lie outside them.
bool SystemKeepsChanging(const std::string& path)
{
    // A match drops the whole subtree, since AddKey returns before it reaches the subkeys.
    if (path.rfind("HKLM\\HARDWARE", 0) == 0)
        return true;
    // Determined once and kept, as this function runs for each key walked.
    static const bool s_bWine = RunsOnWine();
    return !s_bWine && (path.rfind("HKLM\\SYSTEM", 0) == 0 || path.find("\\Microsoft") != std::string::npos);
}

void AddKey(HKEY hKey, const std::string& path, std::map<std::string, std::string>& contents)
{
    if (SystemKeepsChanging(path))
        return;
    contents[path + "\\"] = "";

    DWORD cchMaxName = 0, cbMaxData = 0, cchMaxSubKey = 0;
    if (::RegQueryInfoKeyA(hKey, nullptr, nullptr, nullptr, nullptr, &cchMaxSubKey, nullptr, nullptr, &cchMaxName,
                           &cbMaxData, nullptr, nullptr) != ERROR_SUCCESS)
        return;

    // The longest name is reported without its terminating null. The extra room takes that null
    // and keeps the buffers from being empty for a key without values.
    std::vector<char> name(cchMaxName + 2);
    std::vector<BYTE> data(cbMaxData + 2);
    for (DWORD i = 0;; ++i)
    {
        // Both sizes go in as capacity and come back as the length used, so they are set anew for
        // each value; otherwise a short value would leave too little room for a longer one after
        // it.
        DWORD cchName = static_cast<DWORD>(name.size());
        DWORD cbData = static_cast<DWORD>(data.size());
        DWORD dwType = 0;
        if (::RegEnumValueA(hKey, i, name.data(), &cchName, nullptr, &dwType, data.data(), &cbData) != ERROR_SUCCESS)
            break;
        // The brackets keep a value apart from a subkey of the same name. A REG_DWORD of 1 is
        // stored as "4:01000000", and the unnamed default value appears as "[]".
        contents[path + "\\[" + std::string(name.data(), cchName) + "]"] =
            std::to_string(dwType) + ":" + Hex(data.data(), cbData);
    }

    std::vector<char> subKey(cchMaxSubKey + 2);
    for (DWORD i = 0;; ++i)
    {
        DWORD cchSubKey = static_cast<DWORD>(subKey.size());
        if (::RegEnumKeyExA(hKey, i, subKey.data(), &cchSubKey, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        const std::string subPath = path + "\\" + std::string(subKey.data(), cchSubKey);
        HKEY hSub = nullptr;
        // A subkey that cannot be opened leaves no entry.
        if (::RegOpenKeyExA(hKey, subKey.data(), 0, KEY_READ, &hSub) == ERROR_SUCCESS)
        {
            AddKey(hSub, subPath, contents);
            ::RegCloseKey(hSub);
        }
    }
}

// Lists one level only: a subfolder appears as an entry, but nothing inside it does.
void AddFolder(const std::string& folder, const char* pszPattern, std::map<std::string, std::string>& files)
{
    files[folder + "\\"] = "";
    WIN32_FIND_DATAA found{};
    const FindHandle find(::FindFirstFileA((folder + "\\" + pszPattern).c_str(), &found));
    if (!find)
        return;
    do
    {
        // Widened before the shift, as shifting a 32-bit value by 32 is undefined. A file of 5 GiB
        // comes as high 1 and low 0x40000000.
        const ULONGLONG size = (static_cast<ULONGLONG>(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
        const ULONGLONG written =
            (static_cast<ULONGLONG>(found.ftLastWriteTime.dwHighDateTime) << 32) | found.ftLastWriteTime.dwLowDateTime;
        files[folder + "\\" + found.cFileName] = std::to_string(size) + " bytes, written " + std::to_string(written);
    } while (::FindNextFileA(find.get(), &found));
}

} // namespace

SystemState CaptureSystemState(const std::string& workDir)
{
    SystemState state;
    AddKey(HKEY_LOCAL_MACHINE, "HKLM", state.registry);
    AddKey(HKEY_USERS, "HKU", state.registry);

    const std::string program = KavosterExePath();
    // Cuts at the last backslash: "C:\kav\Kavoster.exe" gives "C:\kav".
    AddFolder(program.substr(0, program.rfind('\\')), "*", state.files);
    AddFolder(workDir, "*", state.files);
    char szWindows[MAX_PATH] = {};
    ::GetWindowsDirectoryA(szWindows, MAX_PATH);
    AddFolder(szWindows, "*.ini", state.files);
    return state;
}

namespace
{

// The first pass finds what was removed or changed, the second only what was added, so a key in
// both maps is reported at most once. Lines are appended to `changes`, which keeps what earlier
// calls put there.
void Compare(const char* pszWhat, const std::map<std::string, std::string>& before,
             const std::map<std::string, std::string>& after, std::vector<std::string>& changes)
{
    for (const auto& [key, value] : before)
    {
        const auto it = after.find(key);
        if (it == after.end())
            changes.push_back(std::string(pszWhat) + " removed: " + key);
        else if (it->second != value)
            changes.push_back(std::string(pszWhat) + " changed: " + key + " from " + value + " to " + it->second);
    }
    for (const auto& [key, value] : after)
    {
        if (before.find(key) == before.end())
            changes.push_back(std::string(pszWhat) + " added: " + key + " = " + value);
    }
}

} // namespace

std::vector<std::string> Differences(const SystemState& before, const SystemState& after)
{
    std::vector<std::string> changes;
    Compare("registry", before.registry, after.registry, changes);
    Compare("file", before.files, after.files, changes);
    return changes;
}

std::string FreshDirectory(const char* pszName)
{
    char szTemp[MAX_PATH] = {};
    ::GetTempPathA(MAX_PATH, szTemp);
    // GetTempPathA ends its path with a backslash, so the name follows directly. The process id
    // keeps apart the folders of processes running at the same time.
    const std::string dir = std::string(szTemp) + pszName + "-" + std::to_string(::GetCurrentProcessId());
    ::CreateDirectoryA(dir.c_str(), nullptr);
    return dir;
}
