// The program's other resources as compiled: which resources exist and in
// which language, the icon group, the about item's string, and the dialogs
// created from their templates by the real dialog manager.
#include <gtest/gtest.h>

#include "ui/resource.h"

#include <commctrl.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{

constexpr LANGID kEnglishUs = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
constexpr LANGID kRussian = MAKELANGID(LANG_RUSSIAN, SUBLANG_DEFAULT);

HMODULE Self()
{
    return GetModuleHandleA(nullptr);
}

// Called once for each language a resource exists in; param carries the address of the caller's
// vector. Returning TRUE keeps the enumeration going, so a second language is seen too.
BOOL CALLBACK CollectLanguage(HMODULE, LPCSTR, LPCSTR, WORD language, LONG_PTR param)
{
    reinterpret_cast<std::vector<LANGID>*>(param)->push_back(language);
    return TRUE;
}

// Collects resource names as numbers. A name that is a string has no number and goes in as -1, so
// it upsets the comparison with the expected list instead of being passed over.
BOOL CALLBACK CollectName(HMODULE, LPCSTR, LPSTR name, LONG_PTR param)
{
    if (IS_INTRESOURCE(name))
        reinterpret_cast<std::vector<int>*>(param)->push_back(static_cast<int>(reinterpret_cast<UINT_PTR>(name)));
    else
        reinterpret_cast<std::vector<int>*>(param)->push_back(-1);
    return TRUE;
}

// The names of one resource type in the order the system enumerates them; the vector stays empty
// when the module has no resource of that type.
std::vector<int> Names(LPCSTR type)
{
    std::vector<int> names;
    EnumResourceNamesA(Self(), type, CollectName, reinterpret_cast<LONG_PTR>(&names));
    return names;
}

// Gives null and a size of 0 when the resource is not found. The pointer leads into the loaded
// module itself, so callers must neither free it nor write through it.
const void* ResourceData(LPCSTR type, WORD id, DWORD* size)
{
    HRSRC found = FindResourceA(Self(), MAKEINTRESOURCEA(id), type);
    HGLOBAL loaded = found ? LoadResource(Self(), found) : nullptr;
    *size = found ? SizeofResource(Self(), found) : 0;
    return loaded ? LockResource(loaded) : nullptr;
}

#pragma pack(push, 2)
// The layout of an icon group in the resource section: one header, then one entry for each image.
// The packing matters for the entry: its fields take 14 bytes, which the DWORD's natural alignment
// would round up to 16, and the second entry would then be read from the wrong place.
struct GroupIconHeader
{
    WORD reserved;
    WORD type;
    WORD count;
};
struct GroupIconEntry
{
    BYTE width;
    BYTE height;
    BYTE colorCount;
    BYTE reserved;
    WORD planes;
    WORD bitCount;
    DWORD bytesInRes;
    // The number of the RT_ICON resource that holds the pixels; the group itself holds none.
    WORD id;
};
#pragma pack(pop)
static_assert(sizeof(GroupIconHeader) == 6 && sizeof(GroupIconEntry) == 14);

} // namespace

TEST(ProgramResources, EachResourceExistsOnceInItsOwnLanguage)
{
    struct Case
    {
        LPCSTR type;
        WORD id;
        LANGID language;
    };
    // A string is found by its block, not by its own id: block n / 16 + 1 holds string n, so ids 0
    // to 15 are in block 1 and id 16 starts block 2.
    const Case cases[] = {
        {RT_DIALOG, IDD_ABOUTBOX, kRussian},
        {RT_DIALOG, IDD_MAIN, kEnglishUs},
        {RT_DIALOG, IDD_HEXVIEW, kRussian},
        {RT_GROUP_ICON, IDR_MAINFRAME, kEnglishUs},
        {RT_STRING, IDS_ABOUTBOX / 16 + 1, kEnglishUs}, // strings live in blocks of 16
        {RT_VERSION, VS_VERSION_INFO, kEnglishUs},
        {RT_MANIFEST, 1, kEnglishUs}, // the manifest the system reads as the exe starts
    };
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        SCOPED_TRACE(testing::Message() << "case " << i << ", resource " << cases[i].id);
        std::vector<LANGID> languages;
        EnumResourceLanguagesA(Self(), cases[i].type, MAKEINTRESOURCEA(cases[i].id), CollectLanguage,
                               reinterpret_cast<LONG_PTR>(&languages));
        // Comparing whole lists catches a missing resource (empty list), a wrong language and an
        // extra one alike.
        EXPECT_EQ(languages, std::vector<LANGID>{cases[i].language});
    }
}

TEST(ProgramResources, HasExactlyItsThreeDialogsAndOneIconGroup)
{
    // The order counts as well: the expected ids must stand as the enumeration gives them.
    EXPECT_EQ(Names(RT_DIALOG), (std::vector<int>{IDD_ABOUTBOX, IDD_MAIN, IDD_HEXVIEW}));
    EXPECT_EQ(Names(RT_GROUP_ICON), (std::vector<int>{IDR_MAINFRAME}));
}

TEST(ProgramResources, IconGroupHoldsA32And16PixelImageAt16Colours)
{
    DWORD size = 0;
    const auto* group = static_cast<const BYTE*>(ResourceData(RT_GROUP_ICON, IDR_MAINFRAME, &size));
    ASSERT_NE(group, nullptr);
    ASSERT_GE(size, sizeof(GroupIconHeader));
    GroupIconHeader header;
    std::memcpy(&header, group, sizeof header);
    EXPECT_EQ(header.reserved, 0);
    EXPECT_EQ(header.type, 1); // icons, not cursors
    ASSERT_EQ(header.count, 2);
    // 6 + 2 * 14 = 34 bytes, with nothing left over. Checked before the loop, which reads both
    // entries without further bounds checks.
    ASSERT_EQ(size, sizeof(GroupIconHeader) + 2 * sizeof(GroupIconEntry));

    const int sizes[] = {32, 16};
    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(testing::Message() << "image " << i << ", " << sizes[i] << " pixels");
        GroupIconEntry entry;
        // Entry 0 starts at byte 6 and entry 1 at byte 20. Copying avoids reading the structure
        // through a pointer that may not be aligned for it.
        std::memcpy(&entry, group + sizeof header + i * sizeof entry, sizeof entry);
        EXPECT_EQ(entry.width, sizes[i]);
        EXPECT_EQ(entry.height, sizes[i]);
        // 16 colours agree with one plane of 4 bits a pixel: 2 to the power of 4.
        EXPECT_EQ(entry.colorCount, 16);
        EXPECT_EQ(entry.planes, 1);
        EXPECT_EQ(entry.bitCount, 4);

        // The image itself: a 4-bit bitmap with its mask below (twice the height).
        DWORD imageSize = 0;
        const void* image = ResourceData(RT_ICON, entry.id, &imageSize);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(imageSize, entry.bytesInRes);
        // The header is copied out next, so the data must be at least that long.
        ASSERT_GE(imageSize, sizeof(BITMAPINFOHEADER));
        BITMAPINFOHEADER bih;
        std::memcpy(&bih, image, sizeof bih);
        EXPECT_EQ(bih.biWidth, sizes[i]);
        EXPECT_EQ(bih.biHeight, 2 * sizes[i]);
        EXPECT_EQ(bih.biBitCount, 4);
        EXPECT_EQ(bih.biCompression, static_cast<DWORD>(BI_RGB));

        // The system picks this image for its own size, and makes an icon of it.
        EXPECT_EQ(LookupIconIdFromDirectoryEx(const_cast<BYTE*>(group), TRUE, sizes[i], sizes[i], LR_DEFAULTCOLOR),
                  entry.id);
        // Builds a real icon from the raw bytes, which shows that the system accepts the image and
        // not only that its header fields look right.
        HICON icon = CreateIconFromResourceEx(static_cast<BYTE*>(const_cast<void*>(image)), imageSize, TRUE, 0x00030000,
                                              sizes[i], sizes[i], LR_DEFAULTCOLOR);
        ASSERT_NE(icon, nullptr);
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(icon, &info));
        BITMAP mask{};
        GetObjectA(info.hbmMask, sizeof mask, &mask);
        EXPECT_EQ(mask.bmWidth, sizes[i]);
        // GetIconInfo makes new bitmaps for the mask and the colours, which the caller must delete
        // apart from the icon.
        DeleteObject(info.hbmMask);
        DeleteObject(info.hbmColor);
        DestroyIcon(icon);
    }

    // As the main dialog loads it: the group by its number, at the standard size.
    EXPECT_NE(LoadIconA(Self(), MAKEINTRESOURCEA(IDR_MAINFRAME)), nullptr);
}

TEST(ProgramResources, AboutItemStringLoadsWhole)
{
    char text[64];
    // Filled first, so that the terminator EXPECT_STREQ relies on has to come from LoadStringA.
    std::memset(text, 'A', sizeof text);
    int length = LoadStringA(Self(), IDS_ABOUTBOX, text, sizeof text);
    // The count leaves out the terminator; the ampersand, the space and the three dots are in it.
    EXPECT_EQ(length, 18);
    EXPECT_STREQ(text, "&About Kavoster...");
}

namespace
{

// Returns TRUE for WM_INITDIALOG, which lets the system set the default focus, and FALSE for the
// rest, which leaves them to the dialog manager's default handling.
INT_PTR CALLBACK QuietDialogProc(HWND, UINT message, WPARAM, LPARAM)
{
    return message == WM_INITDIALOG;
}

struct ChildWindow
{
    int id;
    std::string windowClass;
};

// Walks the sibling chain from the first child, so only the dialog's direct children are listed;
// windows that a control makes inside itself, such as a combo box's edit field, do not count.
std::vector<ChildWindow> Children(HWND dialog)
{
    std::vector<ChildWindow> children;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    {
        char name[64] = "";
        GetClassNameA(child, name, sizeof name);
        children.push_back({static_cast<int>(GetDlgCtrlID(child)), name});
    }
    return children;
}

} // namespace

// The real dialog manager makes every control of each template, with its
// class found, in template order; the about box's icon control gets the
// program's icon.
TEST(ProgramResources, DialogsCreateFromTheirTemplatesWithEveryControl)
{
    // The spin control's class comes from the common controls library. It has to be registered
    // before the hex view's template is used, or that dialog could not be created.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_UPDOWN_CLASS};
    ASSERT_TRUE(InitCommonControlsEx(&controls));

    struct Case
    {
        WORD id;
        std::vector<ChildWindow> children;
    };
    const Case cases[] = {
        {IDD_MAIN,
         {{IDOK, "Button"},
          {IDCANCEL, "Button"},
          {IDC_PROCESS, "ComboBox"},
          {IDC_BASE, "Edit"},
          {IDC_STATIC, "Static"},
          {IDC_SIZE, "Edit"},
          {IDC_STATIC, "Static"},
          {IDC_DUMP, "Button"},
          {IDC_STATUS, "Static"},
          {IDC_VMMAP, "Button"},
          {IDC_HEXVIEW, "Button"},
          {IDC_FILENAME, "Edit"}}},
        {IDD_ABOUTBOX,
         {{IDC_STATIC, "Static"},
          {IDC_VERSION, "Static"},
          {IDC_STATIC, "Static"},
          {IDOK, "Button"},
          {IDC_STATIC, "Static"}}},
        {IDD_HEXVIEW, {{IDC_HEXTEXT, "Static"}, {IDC_SPIN, "msctls_updown32"}}},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        SCOPED_TRACE(testing::Message() << "case " << i << ", dialog " << cases[i].id);
        // Modeless, so the call returns at once and no message loop is needed. It gives null when
        // a control's class is unknown, unless the template asks for such failures to be ignored.
        HWND dialog = CreateDialogParamA(Self(), MAKEINTRESOURCEA(cases[i].id), nullptr, QuietDialogProc, 0);
        ASSERT_NE(dialog, nullptr) << "error " << GetLastError();
        std::vector<ChildWindow> children = Children(dialog);
        // Fatal on a mismatch, because the loop below indexes both lists with the same number.
        ASSERT_EQ(children.size(), cases[i].children.size());
        for (size_t c = 0; c < children.size(); ++c)
        {
            SCOPED_TRACE(testing::Message() << "control #" << c + 1);
            // A classic template holds 16-bit identifiers, so its -1 comes back as 65535.
            EXPECT_EQ(static_cast<WORD>(children[c].id), static_cast<WORD>(cases[i].children[c].id));
            // Window class names do not depend on case, so neither does the comparison.
            EXPECT_EQ(lstrcmpiA(children[c].windowClass.c_str(), cases[i].children[c].windowClass.c_str()), 0)
                << "has class " << children[c].windowClass;
        }
        if (cases[i].id == IDD_ABOUTBOX)
        {
            // Taken by position, as the first control of the template: three controls of this
            // dialog share IDC_STATIC, so the id alone could not single it out.
            HWND icon = GetWindow(dialog, GW_CHILD);
            EXPECT_NE(SendMessageA(icon, STM_GETICON, 0, 0), 0) << "the about box's icon control has no icon";
        }
        DestroyWindow(dialog);
    }
}
