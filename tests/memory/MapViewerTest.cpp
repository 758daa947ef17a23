// The map viewer's search over real folders, without windows: which place
// wins, which search path entries count, and how a folder's name is read on
// a double-byte code page. The start itself, with the stand-in viewer, is in
// the main dialog's launch tests.
#include <gtest/gtest.h>

#include "LookAlikeNames.h"
#include "MapViewerRecord.h"
#include "ScopedSettings.h"
#include "TestFiles.h"
#include "Waits.h"
#include "WineOrWindows.h"
#include "memory/MapViewer.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>

namespace
{

// A file of the viewer's name: the search looks at names, not contents.
bool PutViewer(const std::string& path)
{
    return WriteWholeFile(path, Bytes{'M', 'Z'});
}

std::string ViewerIn(const std::string& folder)
{
    return folder + "\\" + kMapViewerName;
}

std::wstring Widened(const std::string& text)
{
    std::wstring wide(text.size() * 2 + 1, L'\0');
    wide.resize(::MultiByteToWideChar(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), wide.data(),
                                      static_cast<int>(wide.size())));
    return wide;
}

// Whether 0x95 0x5C is one character here (表 in 932; a character in 936,
// 949 and 950 too), or, on a single-byte code page (1252: "•\"), a
// character and a backslash.
bool PairsTheBackslash()
{
    return ::IsDBCSLeadByte(0x95) != FALSE;
}

// A file removed when the owner goes.
class DeletedFile
{
public:
    explicit DeletedFile(std::string path) : m_strPath(std::move(path)) {}
    ~DeletedFile() { ::DeleteFileA(m_strPath.c_str()); }
    DeletedFile(const DeletedFile&) = delete;
    DeletedFile& operator=(const DeletedFile&) = delete;

private:
    std::string m_strPath;
};

// A network share that holds the viewer: on Wine a folder under the prefix's
// dosdevices\unc (\\kav-PID\share); on Windows the administrative share of
// `folder`'s drive (\\localhost\C$\...), which only an administrator reaches.
class Share
{
public:
    explicit Share(const std::string& folder)
    {
        if (!WineDevices().empty())
        {
            const std::string unc = WineDevices() + "\\unc";
            m_bMadeUnc = ::CreateDirectoryA(unc.c_str(), nullptr) != FALSE;
            m_strHost = unc + "\\kav-" + std::to_string(::GetCurrentProcessId());
            ::CreateDirectoryA(m_strHost.c_str(), nullptr);
            ::CreateDirectoryA((m_strHost + "\\share").c_str(), nullptr);
            m_strShare = "\\\\kav-" + std::to_string(::GetCurrentProcessId()) + "\\share";
        }
        else
        {
            m_strShare = "\\\\localhost\\" + folder.substr(0, 1) + "$" + folder.substr(2);
        }
        m_bReady = PutViewer(ViewerIn(m_strShare));
    }
    ~Share()
    {
        ::DeleteFileA(ViewerIn(m_strShare).c_str());
        if (m_strHost.empty())
            return;
        ::RemoveDirectoryA((m_strHost + "\\share").c_str());
        ::RemoveDirectoryA(m_strHost.c_str());
        if (m_bMadeUnc)
            ::RemoveDirectoryA((WineDevices() + "\\unc").c_str());
    }
    Share(const Share&) = delete;
    Share& operator=(const Share&) = delete;
    bool IsReady() const { return m_bReady; }
    const std::string& Path() const { return m_strShare; }

private:
    std::string m_strHost;
    std::string m_strShare;
    bool m_bMadeUnc = false;
    bool m_bReady = false;
};

// A folder of the test's own on drive chLetter, holding the viewer. Under
// Wine, Z: is the root of the Unix file system, so the folder is made under
// its /tmp; any other letter, and Z: on Windows (often a mapped drive
// there), is given a root of its own when it is free, and the folder is that
// root. Not ready when the letter is the machine's own.
class FolderOnDrive
{
public:
    explicit FolderOnDrive(char chLetter)
    {
        if (RunsOnWine() && chLetter == 'Z')
        {
            m_folder.emplace("Z:\\tmp");
            m_strPath = m_folder->Path();
            m_strViewer = ViewerIn(m_strPath);
        }
        else
        {
            m_root.emplace(chLetter, chLetter);
            m_strPath = m_root->Root();
            m_strViewer = m_strPath + kMapViewerName;
        }
        m_bReady = !m_strPath.empty() && PutViewer(m_strViewer);
    }
    ~FolderOnDrive()
    {
        if (m_bReady)
            ::DeleteFileA(m_strViewer.c_str());
    }
    FolderOnDrive(const FolderOnDrive&) = delete;
    FolderOnDrive& operator=(const FolderOnDrive&) = delete;
    bool IsReady() const { return m_bReady; }
    // The folder, and the viewer it holds, with the drive letter in the case
    // asked for; empty and none when not ready.
    std::string Path(bool bLower) const { return m_bReady ? WithDriveCase(m_strPath, bLower) : std::string(); }
    std::optional<std::string> Viewer(bool bLower) const
    {
        return m_bReady ? std::optional(WithDriveCase(m_strViewer, bLower)) : std::nullopt;
    }

private:
    static std::string WithDriveCase(std::string path, bool bLower)
    {
        path[0] = static_cast<char>(bLower ? path[0] | 0x20 : path[0] & ~0x20);
        return path;
    }

    std::optional<TempFolder> m_folder;
    std::optional<DriveRoot> m_root;
    std::string m_strPath;
    std::string m_strViewer;
    bool m_bReady = false;
};

// A folder whose path is longer than MAX_PATH (two names, as one name holds
// at most 255 characters), holding the viewer; made and removed through
// "\\?\" paths, which only the Unicode calls take that long.
class LongFolder
{
public:
    explicit LongFolder(const std::string& parent)
        : m_strFirst(parent + "\\" + std::string(200, 'x')), m_strPath(m_strFirst + "\\" + std::string(100, 'y'))
    {
        m_bReady = ::CreateDirectoryW(Long(m_strFirst).c_str(), nullptr) &&
                   ::CreateDirectoryW(Long(m_strPath).c_str(), nullptr) && WriteViewer(Long(ViewerIn(m_strPath)));
    }
    ~LongFolder()
    {
        ::DeleteFileW(Long(ViewerIn(m_strPath)).c_str());
        ::RemoveDirectoryW(Long(m_strPath).c_str());
        ::RemoveDirectoryW(Long(m_strFirst).c_str());
    }
    LongFolder(const LongFolder&) = delete;
    LongFolder& operator=(const LongFolder&) = delete;
    bool IsReady() const { return m_bReady; }
    const std::string& Path() const { return m_strPath; }

private:
    static std::wstring Long(const std::string& path) { return L"\\\\?\\" + Widened(path); }
    static bool WriteViewer(const std::wstring& path)
    {
        const FileHandle file(
            ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        return static_cast<bool>(file);
    }

    std::string m_strFirst;
    std::string m_strPath;
    bool m_bReady = false;
};

// Sets PATH to one text and then another, over and over, on a thread of its
// own, until the owner goes.
class SearchPathFlipper
{
public:
    SearchPathFlipper(const std::string& first, const std::string& second) : m_texts{first, second}
    {
        m_thread.reset(::CreateThread(nullptr, 0, &Flip, this, 0, nullptr));
    }
    ~SearchPathFlipper()
    {
        ::InterlockedExchange(&m_nStop, 1);
        if (m_thread)
            ::WaitForSingleObject(m_thread.get(), kWaitBoundMs);
    }
    SearchPathFlipper(const SearchPathFlipper&) = delete;
    SearchPathFlipper& operator=(const SearchPathFlipper&) = delete;
    bool IsRunning() const { return static_cast<bool>(m_thread); }

private:
    static DWORD WINAPI Flip(void* pThis)
    {
        auto* self = static_cast<SearchPathFlipper*>(pThis);
        for (unsigned i = 0; ::InterlockedCompareExchange(&self->m_nStop, 0, 0) == 0; ++i)
            ::SetEnvironmentVariableA("PATH", self->m_texts[i % 2].c_str());
        return 0;
    }

    const std::string m_texts[2];
    volatile LONG m_nStop = 0;
    ThreadHandle m_thread;
};

} // namespace

TEST(MapViewer, ThisTableRunsOnTheCodePageItWasStartedFor)
{
    // The table's 932 registration (memory_mapviewer_932) names its code page
    // in KAV_CODE_PAGE, as `make test` does for each run, so a machine without
    // the Japanese locale fails here rather than passing on 1252 unnoticed.
    const char* pszExpected = std::getenv("KAV_CODE_PAGE");
    if (pszExpected == nullptr)
        GTEST_SKIP() << "code page " << ::GetACP() << ", none asked for";
    EXPECT_EQ(::GetACP(), std::strtoul(pszExpected, nullptr, 10));
}

TEST(MapViewer, FolderOfFileKeepsTheLastSeparatorReadByCharacters)
{
    const bool bPairs = PairsTheBackslash();
    SCOPED_TRACE(testing::Message() << "code page " << ::GetACP());
    const struct
    {
        const char* pszPath;
        const char* pszFolder;
    } cases[] = {
        {"E:\\Kavoster.exe", "E:\\"}, // a drive root keeps its backslash
        {"E:\\sub\\Kavoster.exe", "E:\\sub\\"},
        {"E:/sub/Kavoster.exe", "E:/sub/"},
        {"\\\\server\\share\\Kavoster.exe", "\\\\server\\share\\"},
        {"Kavoster.exe", ""},
        // "Y:\表\": the last backslash is a real one on every code page.
        {"Y:\\\x95\x5C\\Kavoster.exe", "Y:\\\x95\x5C\\"},
        // "Y:\sub\表.exe" and "Y:\sub\ソフト.exe": in 932 the 0x5C is the
        // character's second byte; in 1252 a backslash after "•" or "ƒ".
        {"Y:\\sub\\\x95\x5C.exe", bPairs ? "Y:\\sub\\" : "Y:\\sub\\\x95\\"},
        {"Y:\\sub\\\x83\x5C\x83\x74\x83\x67.exe", bPairs ? "Y:\\sub\\" : "Y:\\sub\\\x83\\"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszPath);
        EXPECT_EQ(FolderOfFile(c.pszPath), c.pszFolder);
    }
}

// Each place's folder is real: A, B and C hold the viewer, E is empty; the
// current folder holds it too, and so does its "tools", so that an entry
// taken from the current folder would find it.
TEST(MapViewer, FindsTheViewerInTheFirstPlaceThatHoldsIt)
{
    const TempFolder root;
    const TempFolder windows;     // holds the viewer, and System holds it too
    const TempFolder windowsOnly; // holds the viewer, no System
    const TempFolder current;
    const TempFolder namesake; // a folder of the viewer's name, no file
    ASSERT_TRUE(root.IsReady() && windows.IsReady() && windowsOnly.IsReady() && current.IsReady() &&
                namesake.IsReady());
    const std::string a = root.File("A"), b = root.File("B"), c = root.File("C"), e = root.File("E");
    // "表" in 932; "•" and a backslash in 1252.
    const std::string dbcs = root.File("\x95\x5C");
    const std::string dbcsViewer = PairsTheBackslash() ? dbcs + "\\" + kMapViewerName : dbcs + kMapViewerName;
    for (const std::string& folder :
         {a, b, c, e, dbcs, windows.File("System"), current.File("tools"), namesake.File(kMapViewerName)})
        ASSERT_TRUE(::CreateDirectoryA(folder.c_str(), nullptr)) << folder << ", error " << ::GetLastError();
    for (const std::string& viewer :
         {ViewerIn(a), ViewerIn(b), ViewerIn(c), ViewerIn(windows.Path()), ViewerIn(windows.File("System")),
          ViewerIn(windowsOnly.Path()), ViewerIn(current.Path()), ViewerIn(current.File("tools")), dbcsViewer})
        ASSERT_TRUE(PutViewer(viewer)) << viewer << ", error " << ::GetLastError();
    const DriveRoot drive;
    ASSERT_TRUE(drive.IsReady()) << "no drive letter could be given a root of its own";
    ASSERT_TRUE(PutViewer(drive.Root() + kMapViewerName));
    const DeletedFile driveViewer(drive.Root() + kMapViewerName);
    const Share share(b);
    const LongFolder longFolder(root.Path());
    ASSERT_TRUE(longFolder.IsReady()) << "error " << ::GetLastError();
    // The first and the last letter: Z: is Wine's root of the Unix file
    // system, and a common mapped drive on Windows.
    const FolderOnDrive onA('A'), onZ('Z');
    ASSERT_TRUE(onZ.IsReady() || !RunsOnWine()) << "no folder under Z:\\tmp, error " << ::GetLastError();
    for (const auto& [chLetter, folder] : {std::pair{'A', &onA}, std::pair{'Z', &onZ}})
        if (!folder->IsReady())
            std::printf("not checked: drive %c:, which is the machine's own\n", chLetter);
    const CurrentFolderSet currentSet(current.Path());
    ASSERT_TRUE(currentSet.IsSet());

    // The current drive's letter, and b on that drive without it: "\...\B".
    const std::string driveRelative = current.Path().substr(0, 2) + "tools";
    const std::string rootRelative = b.substr(2);
    std::string veryLong;
    for (int i = 0; i < 2000; ++i)
        veryLong += e + ";";
    veryLong += b;

    const struct
    {
        const char* pszWhat;
        ViewerPlaces places; // program's folder, system, Windows, PATH
        std::optional<std::string> viewer;
    } cases[] = {
        {"the program's folder first", {a, b, windows.Path(), c}, ViewerIn(a)},
        {"then the system folder", {e, b, windows.Path(), c}, ViewerIn(b)},
        {"then the Windows folder's System", {e, e, windows.Path(), c}, ViewerIn(windows.File("System"))},
        {"then the Windows folder", {e, e, windowsOnly.Path(), c}, ViewerIn(windowsOnly.Path())},
        {"then the search path, in its order", {e, e, e, e + ";" + b + ";" + c}, ViewerIn(b)},
        {"nowhere", {e, e, e, e}, std::nullopt},
        {"no places at all", {"", "", "", ""}, std::nullopt},
        {"a program at a drive root",
         {FolderOfFile(drive.Root() + "Kavoster.exe"), e, e, ""},
         drive.Root() + kMapViewerName},
        {"a drive with no folder: the current one on that drive",
         {current.Path().substr(0, 2), e, e, ""},
         std::nullopt},
        {"C:tools, drive-relative", {e, e, e, driveRelative}, std::nullopt},
        {"\\tools, on the current drive", {e, e, e, rootRelative}, std::nullopt},
        {"a \\\\?\\ entry", {e, e, e, "\\\\?\\" + b}, "\\\\?\\" + ViewerIn(b)},
        {"a quoted entry", {e, e, e, "\"" + b + "\""}, ViewerIn(b)},
        {"a tab before an entry", {e, e, e, "\t" + b}, ViewerIn(b)},
        {"blanks around an entry", {e, e, e, "  " + b + " \t;" + c}, ViewerIn(b)},
        // First, so that no earlier entry holds the viewer.
        {"blanks around a quoted entry, inside its quotes too",
         {e, e, e, " \t\" \t" + b + " \t\"  ;" + c},
         ViewerIn(b)},
        {"blanks after an entry", {e, e, e, b + "   "}, ViewerIn(b)},
        {"empty entries", {e, e, e, ";;" + b + ";"}, ViewerIn(b)},
        {"., .\\ and an empty entry", {"", "", "", ".;.\\;;  ;\"\""}, std::nullopt},
        {"a relative entry", {"", "", "", "tools;tools\\"}, std::nullopt},
        {"an entry that names a file", {e, e, e, ViewerIn(a) + ";" + b}, ViewerIn(b)},
        // The system refuses such a path before the program's own length
        // check is reached: the ANSI calls take at most MAX_PATH - 1
        // characters, on Wine and on Windows for a program that does not
        // declare itself long-path aware (neither this test nor the program
        // does). So the row holds with or without that check; the check
        // keeps the outcome where the system takes longer paths.
        {"an entry longer than MAX_PATH", {e, e, e, longFolder.Path() + ";" + b}, ViewerIn(b)},
        {"a very long search path", {e, e, e, veryLong}, ViewerIn(b)},
        {"a folder of the viewer's name", {namesake.Path(), e, e, namesake.Path() + ";" + b}, ViewerIn(b)},
        {"a folder whose name ends in 0x5C, on the search path", {e, e, e, dbcs}, dbcsViewer},
        {"drive A:", {e, e, e, onA.Path(false)}, onA.Viewer(false)},
        {"drive a:", {e, e, e, onA.Path(true)}, onA.Viewer(true)},
        {"drive Z:", {e, e, e, onZ.Path(false)}, onZ.Viewer(false)},
        {"drive z:", {e, e, e, onZ.Path(true)}, onZ.Viewer(true)},
        {"a folder whose name ends in 0x5C, as the program's", {dbcs, e, e, ""}, dbcsViewer},
    };
    SCOPED_TRACE(SystemTrace());
    for (const auto& testCase : cases)
    {
        SCOPED_TRACE(testCase.pszWhat);
        EXPECT_EQ(FindMapViewer(testCase.places).value_or("(none)"), testCase.viewer.value_or("(none)"));
    }

    // A share only an administrator reaches on Windows; always on Wine.
    if (!share.IsReady())
    {
        std::printf("not checked: the share %s is out of reach\n", share.Path().c_str());
        return;
    }
    SCOPED_TRACE("a network share");
    EXPECT_EQ(FindMapViewer({e, e, e, share.Path()}).value_or("(none)"), ViewerIn(share.Path()));
}

// PATH as the process has it, every byte back, on the code page it runs on.
TEST(MapViewer, ReadSearchPathGivesTheWholeText)
{
    const std::string longest(32766, 'p'); // the most an environment variable holds
    // "C:\表\;C:\表示\" in 932; in 1252 "•\" and "ƒ\": single characters.
    std::string doubleByte;
    while (doubleByte.size() < 1000)
        doubleByte += "C:\\\x95\x5C\\;C:\\\x95\x5C\x8E\xA6\\;C:\\\x83\x5C\x83\x74\x83\x67;";
    const struct
    {
        const char* pszWhat;
        const char* pszPath; // null: no PATH at all
    } cases[] = {
        {"no PATH", nullptr},
        {"a short one", "C:\\windows;C:\\tools"},
        {"the longest", longest.c_str()},
        // Wine 8's GetEnvironmentVariableA cuts such a text in 932 at its
        // length in UTF-16 characters (about 80% of its bytes); Windows'
        // gives it whole.
        {"characters of two bytes", doubleByte.c_str()},
    };
    SCOPED_TRACE(testing::Message() << "code page " << ::GetACP());
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszWhat);
        const EnvironmentSet path("PATH", c.pszPath);
        EXPECT_EQ(ReadSearchPath(), c.pszPath ? c.pszPath : "");
    }
}

// Another thread sets PATH between a short and a long text: a read whose
// second call finds the text grown since the first must try again, and each
// read gives one of the two texts whole, never nothing.
TEST(MapViewer, ReadSearchPathTriesAgainWhenTheTextGrowsMeanwhile)
{
    const std::string shortPath = "C:\\tools";
    const std::string longPath(20000, 'q');
    const EnvironmentSet path("PATH", shortPath);
    int nOther = 0;
    {
        const SearchPathFlipper flipper(shortPath, longPath);
        ASSERT_TRUE(flipper.IsRunning()) << "error " << ::GetLastError();
        for (int i = 0; i < 20000; ++i)
        {
            const std::string read = ReadSearchPath();
            nOther += read != shortPath && read != longPath;
        }
    }
    EXPECT_EQ(nOther, 0) << "reads that gave neither text";
}

// A search path entry with a character the code page lacks names no folder
// the search can look in: never the look-alike that best fit makes of it (a
// folder anyone may make, holding a viewer), and the search goes on to the
// next entry. One with a character the code page has is searched as it is.
TEST(MapViewer, NeverLooksInTheLookAlikeOfAnEntryItCannotSpell)
{
    const TempFolder root;
    const TempFolder other; // holds the viewer
    ASSERT_TRUE(root.IsReady() && other.IsReady());
    ASSERT_TRUE(PutViewer(ViewerIn(other.Path())));
    const std::string e = root.File("E");
    const EnvironmentSet path("PATH", nullptr); // set in UTF-16 below

    // The entry's own folder is there, empty; its look-alike ("kav\tools" for
    // "kav＼tools": two folders) holds the viewer.
    const auto searchesOn = [&](const std::wstring& entry, const std::string& lookAlike, PlantedNames& planted) {
        planted.AddFile(InWide(ViewerIn(lookAlike)));
        ASSERT_TRUE(PutViewer(ViewerIn(lookAlike)));

        const struct
        {
            const char* pszWhat;
            std::wstring path;
            std::optional<std::string> viewer;
        } cases[] = {
            {"the entry alone", entry, std::nullopt},
            {"quoted, then one that holds the viewer", L"\"" + entry + L"\";" + InWide(other.Path()),
             ViewerIn(other.Path())},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.pszWhat);
            ASSERT_TRUE(::SetEnvironmentVariableW(L"PATH", c.path.c_str()));
            EXPECT_EQ(FindMapViewer({e, e, e, ReadSearchPath()}).value_or("(none)"), c.viewer.value_or("(none)"));
        }
    };
    ForEachLookAlike(InWide(root.Path()), L"tools", Planted::Folder, searchesOn);

    const auto searchesTheEntry = [&](const std::wstring& entry, const std::string& spelt, PlantedNames& planted) {
        planted.AddFile(InWide(ViewerIn(spelt)));
        ASSERT_TRUE(PutViewer(ViewerIn(spelt)));
        ASSERT_TRUE(::SetEnvironmentVariableW(L"PATH", entry.c_str()));
        EXPECT_EQ(FindMapViewer({e, e, e, ReadSearchPath()}).value_or("(none)"), ViewerIn(spelt));
    };
    ForEachExactName(InWide(root.Path()), L"tools", Planted::Folder, searchesTheEntry);
}
