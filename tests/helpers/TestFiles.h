// Real files and folders for the tests that write them: a folder of a test's
// own, whole-file reads and writes that tell a missing file from an empty one,
// and places that a test gives a path of a kind of its own (a drive root, and
// on Wine a network share) made from real folders.
//
// To use:
//
//     const TempFolder folder;
//     const std::string path = folder.File("dump.txt");
//     ASSERT_TRUE(WriteWholeFile(path, bytes));
//     const std::optional<Bytes> written = ReadWholeFile(path);  // nullopt: no such file
#pragma once

#include "TargetLayout.h"
#include "WineOrWindows.h"
#include "win32/Handle.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

using Bytes = std::vector<unsigned char>;

inline std::optional<Bytes> ReadWholeFile(const std::string& path)
{
    const FileHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return std::nullopt;
    Bytes bytes(GetFileSize(file.get(), nullptr));
    DWORD cbRead = 0;
    if (!bytes.empty() && (!ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &cbRead, nullptr) ||
                           cbRead != bytes.size()))
        return std::nullopt;
    return bytes;
}

inline bool WriteWholeFile(const std::string& path, const Bytes& bytes)
{
    const FileHandle file(
        CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD cbWritten = 0;
    return file && (bytes.empty() ||
                    (WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &cbWritten, nullptr) &&
                     cbWritten == bytes.size()));
}

// The folder of the disk of 1 MiB that small-disk-test.sh mounts for one run
// (as a Windows path); empty when the test runs without one.
inline std::string SmallDiskFolder()
{
    const char* pszDisk = std::getenv("KAV_SMALL_DISK");
    return pszDisk != nullptr ? pszDisk : "";
}
constexpr char kNoSmallDisk[] = "KAV_SMALL_DISK names no small disk (small-disk-test.sh sets it)";

inline bool FileExists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// A search of a folder's entries: FindFirstFile gives INVALID_HANDLE_VALUE
// when it fails, and the search ends with FindClose, not CloseHandle.
struct FindHandleTraits : ClosedBy<HANDLE, &FindClose>
{
    static Type Invalid() noexcept { return INVALID_HANDLE_VALUE; }
};
using FindHandle = UniqueOwner<FindHandleTraits>;

// The names in a folder, "." and ".." left out, in the order the system gives them.
inline std::vector<std::string> FolderEntries(const std::string& folder)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    const FindHandle find(FindFirstFileA((folder + "\\*").c_str(), &found));
    if (!find)
        return names;
    do
    {
        const std::string name = found.cFileName;
        if (name != "." && name != "..")
            names.push_back(name);
    } while (FindNextFileA(find.get(), &found));
    return names;
}

// A new empty folder under the system's temporary folder, or under `parent`;
// removed with its files (one level of subfolders too) when the owner goes.
class TempFolder
{
public:
    explicit TempFolder(const std::string& parent = std::string())
    {
        std::string base = parent;
        if (base.empty())
        {
            char szTemp[MAX_PATH] = {};
            GetTempPathA(MAX_PATH, szTemp);
            base = szTemp;
        }
        if (!base.empty() && base.back() == '\\')
            base.pop_back();
        static unsigned s_nextFolder = 0;
        for (int attempt = 0; attempt < 100 && m_path.empty(); ++attempt)
        {
            char szName[64];
            std::snprintf(szName, sizeof(szName), "\\kav-%lu-%u", GetCurrentProcessId(), s_nextFolder++);
            if (CreateDirectoryA((base + szName).c_str(), nullptr))
                m_path = base + szName;
        }
    }
    ~TempFolder()
    {
        if (!m_path.empty())
            Remove(m_path, 1);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    bool IsReady() const { return !m_path.empty(); }
    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + "\\" + name; }

private:
    static void Remove(const std::string& folder, int levels)
    {
        for (const std::string& name : FolderEntries(folder))
        {
            const std::string path = folder + "\\" + name;
            if ((GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_DIRECTORY) != 0)
            {
                if (levels > 0)
                    Remove(path, levels - 1);
            }
            else
            {
                SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileA(path.c_str());
            }
        }
        RemoveDirectoryA(folder.c_str());
    }

    std::string m_path;
};

// The bytes the tests write: the target helper's pattern from the address
// `seed` on, so that a shifted or truncated copy shows in a file as it does
// in the helper's memory.
inline Bytes PatternBytes(size_t cbSize, unsigned seed = 1)
{
    return TargetLayout::PatternOver(seed, static_cast<uint32_t>(cbSize));
}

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
