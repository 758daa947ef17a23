// Kavoster on a desktop it shares with programs it does not know: any of them
// may set properties on its windows (SetPropA works on another process's
// window, under Wine as on Windows), so no property may steer the program.
// This test is that other program.
#include <gtest/gtest.h>

#include "KavosterProcess.h"
#include "ProgramTexts.h"
#include "TargetLayout.h"
#include "TargetProcess.h"
#include "TestFiles.h"
#include "UserInput.h"
#include "Waits.h"
#include "ui/resource.h"

#include <cstdio>
#include <string>
#include <vector>

namespace
{

using namespace TargetLayout;

// An address another program could fill with an object of its making.
const HANDLE kPlanted = reinterpret_cast<HANDLE>(0x41414140);

struct Property
{
    HWND hWnd;
    std::string name;
};

// The platform's own properties stay as they are: Wine's ("__wine...") and
// the theme's ("ux..."), and those named by an atom, which have no text.
bool IsPlatformProperty(LPCSTR pszName)
{
    if (IS_INTRESOURCE(pszName))
        return true;
    const std::string name = pszName;
    return name.rfind("__wine", 0) == 0 || name.rfind("ux", 0) == 0 || name.rfind("Ux", 0) == 0;
}

BOOL CALLBACK CollectProperty(HWND hWnd, LPSTR pszName, HANDLE, ULONG_PTR lParam)
{
    if (!IsPlatformProperty(pszName))
        reinterpret_cast<std::vector<Property>*>(lParam)->push_back({hWnd, pszName});
    return TRUE;
}

BOOL CALLBACK CollectChild(HWND hWnd, LPARAM lParam)
{
    reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(hWnd);
    return TRUE;
}

} // namespace

TEST(EndToEndBesideOtherPrograms, PropertiesThatAnotherProgramSetsOnItsWindowsChangeNothing)
{
    TargetProcess target;
    ASSERT_TRUE(target.IsReady()) << target.Failure();
    const TempFolder folder;
    ASSERT_TRUE(folder.IsReady());
    KavosterProcess kavoster({.currentFolder = folder.Path()});
    ASSERT_TRUE(kavoster.IsReady()) << kavoster.Failure();

    std::vector<HWND> windows{kavoster.Main()};
    EnumChildWindows(kavoster.Main(), &CollectChild, reinterpret_cast<LPARAM>(&windows));
    std::vector<Property> properties;
    for (const HWND hWnd : windows)
        EnumPropsExA(hWnd, &CollectProperty, reinterpret_cast<LPARAM>(&properties));
    std::string carried;
    for (const Property& property : properties)
        carried += property.name + " ";
    std::printf("properties of their own on the program's windows: %s\n", carried.empty() ? "none" : carried.c_str());
    // Every property the windows carry, and on each window the name under
    // which a window could hand its object out ("Kavoster.CWnd"), all set to
    // one address.
    for (const HWND hWnd : windows)
        properties.push_back({hWnd, "Kavoster.CWnd"});
    for (const Property& property : properties)
        ASSERT_TRUE(SetPropA(property.hWnd, property.name.c_str(), kPlanted))
            << property.name << ", error " << GetLastError();

    // Still a dump of a range, to the byte.
    const uint32_t size = 0x300;
    const std::string path = folder.File("after-planting.bin");
    ASSERT_TRUE(kavoster.SelectEntry(target.EntryText())) << "no entry " << target.EntryText();
    kavoster.SetText(IDC_BASE, HexText(kPatternBase));
    kavoster.SetText(IDC_SIZE, HexText(size));
    kavoster.SetText(IDC_FILENAME, path);
    ASSERT_TRUE(kavoster.Click(IDC_DUMP)) << "the command did not return; running: " << kavoster.IsRunning();
    EXPECT_EQ(kavoster.Text(IDC_STATUS), kDumpDone);
    const std::optional<Bytes> dumped = ReadWholeFile(path);
    ASSERT_TRUE(dumped.has_value()) << "no file written";
    ASSERT_EQ(dumped->size(), size);
    for (uint32_t i = 0; i < size; ++i)
        ASSERT_EQ((*dumped)[i], PatternByte(kPatternBase + i)) << "byte " << i;

    // And still the end on WM_CLOSE, as the close box gives it.
    PostMessageA(kavoster.Main(), WM_CLOSE, 0, 0);
    DWORD dwExitCode = 1234;
    EXPECT_TRUE(kavoster.WaitForExit(&dwExitCode)) << "still running after " << kWaitBoundMs << " ms";
    EXPECT_EQ(dwExitCode, 0u);
}
