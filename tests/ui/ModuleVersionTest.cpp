// ModuleVersion and the version label: this test's own file (which carries
// the program's version resource) and fixture files with other versions or
// none. Executable paths around the buffer's capacity: long-path-test.sh.
#include <gtest/gtest.h>

#include "LookAlikeNames.h"
#include "Waits.h"
#include "WineOrWindows.h"
#include "ui/ModuleVersion.h"
#include "win32/Handle.h"

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{

std::wstring OwnDirectory()
{
    std::vector<wchar_t> path(32768);
    DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    std::wstring whole(path.data(), length);
    return whole.substr(0, whole.rfind(L'\\'));
}

std::string Narrow(const std::wstring& text)
{
    std::string narrow;
    for (wchar_t c : text)
        narrow.push_back(static_cast<char>(c)); // the build tree's paths are ASCII
    return narrow;
}

// Runs the program at `path` with its standard output into the file `output`,
// and gives what it wrote; "(not run)" when it could not be started or did not
// end in time.
std::string OutputOf(const std::wstring& path, const std::wstring& output)
{
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    {
        const FileHandle file(::CreateFileW(output.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited, CREATE_ALWAYS,
                                            FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file)
            return "(not run)";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = file.get();
        startup.hStdError = file.get();
        std::wstring commandLine = L"\"" + path + L"\"";
        PROCESS_INFORMATION started{};
        if (!::CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                              &started))
            return "(not run)";
        const ThreadHandle thread(started.hThread);
        const ProcessHandle process(started.hProcess);
        if (::WaitForSingleObject(process.get(), kWaitBoundMs) != WAIT_OBJECT_0)
        {
            ::TerminateProcess(process.get(), 1);
            return "(not run)";
        }
    }
    const FileHandle file(::CreateFileW(output.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
    char szText[256] = {};
    DWORD cbRead = 0;
    if (!file || !::ReadFile(file.get(), szText, sizeof szText - 1, &cbRead, nullptr))
        return "(not run)";
    std::string text(szText, cbRead);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

std::string Label(const ModuleVersion& version)
{
    char label[kMaxVersionLabelLength + 1];
    FormatVersionLabel(version.m_dwVersionMS, version.m_dwVersionLS, label);
    return label;
}

// While it lives, this exe's calls of LoadLibraryA go through Recorded,
// which notes each name and then loads it, or, when refusing, loads nothing
// as for a DLL that is not there. It swaps the call's entry in the exe's
// import table.
class LoadLibraryRecorder
{
public:
    explicit LoadLibraryRecorder(bool bRefuse)
    {
        s_names.clear();
        s_bRefuse = bRefuse;
        s_pfnLoad = reinterpret_cast<LoadCall>(
            reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("kernel32.dll"), "LoadLibraryA")));
        auto* pBase = reinterpret_cast<BYTE*>(::GetModuleHandleA(nullptr));
        const auto* pNt =
            reinterpret_cast<const IMAGE_NT_HEADERS*>(pBase + reinterpret_cast<IMAGE_DOS_HEADER*>(pBase)->e_lfanew);
        const IMAGE_DATA_DIRECTORY& imports = pNt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
        for (auto* pDll = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(pBase + imports.VirtualAddress);
             pDll->Name != 0 && m_pEntry == nullptr; ++pDll)
            for (auto* pThunk = reinterpret_cast<IMAGE_THUNK_DATA*>(pBase + pDll->FirstThunk); pThunk->u1.Function != 0;
                 ++pThunk)
                if (pThunk->u1.Function == reinterpret_cast<DWORD_PTR>(s_pfnLoad))
                    m_pEntry = &pThunk->u1.Function;
        Swap(reinterpret_cast<DWORD_PTR>(&Recorded));
    }
    ~LoadLibraryRecorder() { Swap(reinterpret_cast<DWORD_PTR>(s_pfnLoad)); }
    LoadLibraryRecorder(const LoadLibraryRecorder&) = delete;
    LoadLibraryRecorder& operator=(const LoadLibraryRecorder&) = delete;

    bool IsInPlace() const { return m_pEntry != nullptr; }
    static const std::vector<std::string>& Names() { return s_names; }

private:
    using LoadCall = HMODULE(WINAPI*)(LPCSTR);

    void Swap(DWORD_PTR value)
    {
        DWORD dwProtection = 0;
        if (m_pEntry && ::VirtualProtect(m_pEntry, sizeof *m_pEntry, PAGE_READWRITE, &dwProtection))
        {
            *m_pEntry = value;
            ::VirtualProtect(m_pEntry, sizeof *m_pEntry, dwProtection, &dwProtection);
        }
    }
    static HMODULE WINAPI Recorded(LPCSTR pszName)
    {
        s_names.push_back(pszName ? pszName : "(null)");
        if (!s_bRefuse)
            return s_pfnLoad(pszName);
        ::SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }

    DWORD_PTR* m_pEntry = nullptr;
    static inline LoadCall s_pfnLoad = nullptr;
    static inline bool s_bRefuse = false;
    static inline std::vector<std::string> s_names;
};

} // namespace

TEST(ModuleVersion, ConstructionReadsThisExecutablesPathAndFileVersion)
{
    ModuleVersion version;
    char path[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    EXPECT_STREQ(version.m_szPath, path);
    EXPECT_EQ(version.m_dwVersionMS, 0x00010001u);
    EXPECT_EQ(version.m_dwVersionLS, 0x00000002u);
    EXPECT_EQ(Label(version), "Kavoster v. 1.1.0.2");
}

// A path with a character the code page lacks has no ANSI form: its
// look-alike (best fit's "kavetools" for "kavętools" on 1252, the folder
// "tools" in "kav" for "kav＼tools") names some other file, whose version the
// label must never show; the path counts as none, as a cut-off one does.
TEST(ModuleVersion, NeverReadsTheVersionOfALookAlikeOfItsOwnPath)
{
    const std::wstring dir = OwnDirectory();
    wchar_t szTemp[MAX_PATH] = {};
    ASSERT_GT(::GetTempPathW(MAX_PATH, szTemp), 0u);
    const std::wstring folder = szTemp + std::wstring(L"kav-version-") + std::to_wstring(::GetCurrentProcessId());
    PlantedNames planted;
    ASSERT_TRUE(planted.MakeFolders(folder, folder.rfind(L'\\'))) << "error " << ::GetLastError();
    const auto readsNoVersion = [&](const std::wstring& probe, const std::string& lookAlike, PlantedNames& files) {
        files.AddFile(folder + L"\\output.txt");
        ASSERT_TRUE(::CopyFileW((dir + L"\\version_probe.exe").c_str(), probe.c_str(), FALSE));
        ASSERT_TRUE(::CopyFileW((dir + L"\\version_fixture_max.exe").c_str(), InWide(lookAlike).c_str(), FALSE));
        EXPECT_EQ(OutputOf(probe, folder + L"\\output.txt"), "path=0 terminated=1 length=0 label=Kavoster v. 0.0.0.0");
    };
    ForEachLookAlike(folder, L"tools\\probe.exe", Planted::File, readsNoVersion);
}

// Each case starts from a record that already holds this executable's
// version, so a failed read must also clear what was there.
TEST(ModuleVersion, ReadFileVersionGivesTheFileVersionOfTheNamedFileOrZeros)
{
    const std::string dir = Narrow(OwnDirectory());
    struct Case
    {
        std::string path;
        BOOL read;
        const char* label;
    };
    const Case cases[] = {
        {dir + "\\version_fixture_max.exe", TRUE, "Kavoster v. 65535.65535.65535.65535"},
        {dir + "\\version_fixture_product.exe", TRUE, "Kavoster v. 2.3.4.5"}, // product 9.8.7.6
        {dir + "\\version_fixture_none.exe", FALSE, "Kavoster v. 0.0.0.0"},
        // A root value too short for a fixed record, though it holds 7.8.9.1.
        {dir + "\\version_fixture_short.exe", FALSE, "Kavoster v. 0.0.0.0"},
        {dir + "\\no-such-file.exe", FALSE, "Kavoster v. 0.0.0.0"},
        {dir, FALSE, "Kavoster v. 0.0.0.0"},
        {"", FALSE, "Kavoster v. 0.0.0.0"},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        SCOPED_TRACE(testing::Message() << "case " << i << ": " << testing::PrintToString(cases[i].path));
        ModuleVersion version;
        ASSERT_EQ(Label(version), "Kavoster v. 1.1.0.2");
        ASSERT_LT(cases[i].path.size(), sizeof version.m_szPath);
        std::strcpy(version.m_szPath, cases[i].path.c_str());
        EXPECT_EQ(version.ReadFileVersion(), cases[i].read);
        EXPECT_EQ(Label(version), cases[i].label);
    }
}

TEST(VersionLabel, ShowsEachSixteenBitNumberInDecimalMostSignificantFirst)
{
    struct Case
    {
        DWORD ms;
        DWORD ls;
        const char* label;
    };
    const Case cases[] = {
        {0x00000000, 0x00000000, "Kavoster v. 0.0.0.0"},
        {0x00010001, 0x00000002, "Kavoster v. 1.1.0.2"},
        {0x000A0100, 0x00640000, "Kavoster v. 10.256.100.0"},
        {0x8000FFFF, 0x00FF8000, "Kavoster v. 32768.65535.255.32768"}, // high bits are not signs
        {0xFFFFFFFF, 0xFFFFFFFF, "Kavoster v. 65535.65535.65535.65535"},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        SCOPED_TRACE(testing::Message() << "case " << i << ": " << cases[i].label);
        char label[kMaxVersionLabelLength + 1];
        std::memset(label, 'A', sizeof label);
        FormatVersionLabel(cases[i].ms, cases[i].ls, label);
        ASSERT_NE(std::memchr(label, '\0', sizeof label), nullptr) << "unterminated";
        EXPECT_STREQ(label, cases[i].label);
        // Nothing is written beyond the terminator.
        size_t end = std::strlen(label) + 1;
        EXPECT_EQ(std::string(label + end, sizeof label - end), std::string(sizeof label - end, 'A'));
    }
}

// version.dll is no known DLL from Vista on: named by its bare name, or
// imported, it is taken from the program's folder first. It is loaded by its
// full path in the system folder, and when it cannot be loaded the label
// shows zeros as for any version that cannot be read.
TEST(ModuleVersion, LoadsVersionDllByItsFullPathInTheSystemFolder)
{
    char szSystem[MAX_PATH] = {};
    ASSERT_GT(::GetSystemDirectoryA(szSystem, MAX_PATH), 0u);
    const std::vector<std::string> loaded = {std::string(szSystem) + "\\version.dll"};
    for (const bool bRefuse : {false, true})
    {
        SCOPED_TRACE(bRefuse ? "version.dll cannot be loaded" : "version.dll loads");
        const LoadLibraryRecorder recorder(bRefuse);
        ASSERT_TRUE(recorder.IsInPlace()) << "this exe does not import LoadLibraryA";
        const ModuleVersion version;
        EXPECT_EQ(Label(version), bRefuse ? "Kavoster v. 0.0.0.0" : "Kavoster v. 1.1.0.2");
        EXPECT_EQ(LoadLibraryRecorder::Names(), loaded);
    }
}
