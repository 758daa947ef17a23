// The three dialog templates as compiled into the executable, compared field
// by field with the intended ones: the resource compiler has its own ideas
// about default styles, and only the compiled bytes show them.
#include <gtest/gtest.h>

#include "DialogTemplate.h"
#include "ui/resource.h"

#include <commctrl.h>

#include <array>
#include <string>
#include <utility>

namespace
{

constexpr LANGID kEnglishUs = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
constexpr LANGID kRussian = MAKELANGID(LANG_RUSSIAN, SUBLANG_DEFAULT);
// A LANGID is the sublanguage shifted left by 10 bits plus the primary language: 1024 + 25 is 1049
// and 1024 + 9 is 1033.
static_assert(kRussian == 1049 && kEnglishUs == 1033);

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
// The parser returns this same empty text for a name stored as a single zero WORD, so it matches a
// control without a title.
const TemplateName kNone = TemplateName::Text(L"");

TemplateName Text(const wchar_t* text)
{
    return TemplateName::Text(text);
}

DialogItem Item(int id, TemplateName windowClass, TemplateName title, DWORD style, short x, short y, short cx, short cy,
                DWORD exStyle = 0)
{
    // The help id and the creation data size keep their default of 0, so every expected control
    // also demands that the compiled one has neither.
    DialogItem item;
    item.id = id;
    item.windowClass = std::move(windowClass);
    item.title = std::move(title);
    item.style = style;
    item.exStyle = exStyle;
    item.x = x;
    item.y = y;
    item.cx = cx;
    item.cy = cy;
    return item;
}

// Styles are read as the flags they combine, so failures show them in hex.
std::string Hex(DWORD value)
{
    // The text takes 10 characters and a terminator, which fits.
    char text[16];
    wsprintfA(text, "0x%08lX", value);
    return text;
}

// windres stores a class given by name in upper case; the system compares
// class names without regard to case, so that is the same class.
bool SameClass(const TemplateName& actual, const TemplateName& expected)
{
    // A class given by number equals only the same number, so a control that names its class by
    // text where a number is expected fails.
    if (actual.isOrdinal || expected.isOrdinal)
        return actual == expected;
    // This accepts MSCTLS_UPDOWN32 for msctls_updown32.
    return lstrcmpiW(actual.text.c_str(), expected.text.c_str()) == 0;
}

// The header of a template at (0, 0) with DS_SETFONT's font: normal weight,
// upright, and DEFAULT_CHARSET where an extended template records one.
DialogTemplate Header(bool bExtended, DWORD style, DWORD exStyle, short cx, short cy, std::wstring title,
                      WORD pointSize, std::wstring typeface)
{
    // Fields not set below stay at their defaults and are expected that way: position, help id,
    // weight and italic are zero, and the menu and window class are empty.
    DialogTemplate header;
    header.extended = bExtended;
    header.style = style;
    header.exStyle = exStyle;
    header.cx = cx;
    header.cy = cy;
    header.title = std::move(title);
    header.pointSize = pointSize;
    // A classic template stores no character set, so the parser leaves the field at 0 there.
    header.charset = bExtended ? DEFAULT_CHARSET : 0;
    header.typeface = std::move(typeface);
    return header;
}

// A template and each of its controls share these fields; compared as one
// value each, a mismatch prints every number of the group.
template <typename T>
std::pair<std::string, std::string> Styles(const T& t)
{
    // As text, a mismatch prints values such as 0x90CA00C0, which can be compared with the flags
    // digit by digit.
    return {Hex(t.style), Hex(t.exStyle)};
}

template <typename T>
std::array<int, 4> Placement(const T& t)
{
    return {t.x, t.y, t.cx, t.cy};
}

// Loads one template from the running executable and compares it with the expected one, header
// first, then control by control. Checks of single fields do not stop the comparison, so one run
// reports every difference. The test executable must therefore have the program's dialog resources
// linked in.
void ExpectTemplate(const DialogTemplate& expected, WORD id, LANGID language)
{
    std::optional<DialogTemplate> loaded = LoadDialogTemplate(GetModuleHandleA(nullptr), id, language);
    // Without a parsed template there is nothing to compare, and dereferencing the empty optional
    // below would be undefined.
    ASSERT_TRUE(loaded) << "dialog " << id << " in language " << language << " is missing or does not parse";
    const DialogTemplate& actual = *loaded;

    EXPECT_EQ(actual.extended, expected.extended);
    EXPECT_EQ(actual.helpId, expected.helpId);
    EXPECT_EQ(Styles(actual), Styles(expected)) << "style, extended style";
    EXPECT_EQ(Placement(actual), Placement(expected)) << "x, y, width, height";
    EXPECT_EQ(actual.menu, expected.menu);
    EXPECT_EQ(actual.windowClass, expected.windowClass);
    EXPECT_EQ(actual.title, expected.title);
    EXPECT_EQ(actual.pointSize, expected.pointSize);
    EXPECT_EQ(actual.weight, expected.weight);
    EXPECT_EQ(actual.italic, expected.italic);
    EXPECT_EQ(actual.charset, expected.charset);
    EXPECT_EQ(actual.typeface, expected.typeface);

    // This one must stop the function: the loop indexes both lists by the expected count.
    ASSERT_EQ(actual.items.size(), expected.items.size());
    for (size_t i = 0; i < expected.items.size(); ++i)
    {
        const DialogItem& a = actual.items[i];
        const DialogItem& e = expected.items[i];
        // Controls are counted from 1 in the message. The id alone would not tell them apart, as
        // several labels share IDC_STATIC.
        SCOPED_TRACE(testing::Message() << "control #" << i + 1 << " (id " << e.id << ")");
        EXPECT_EQ(a.id, e.id);
        // Because the check is a function call, the two class names are printed by hand.
        EXPECT_TRUE(SameClass(a.windowClass, e.windowClass))
            << testing::PrintToString(a.windowClass) << " is not " << testing::PrintToString(e.windowClass);
        EXPECT_EQ(a.title, e.title);
        EXPECT_EQ(Styles(a), Styles(e)) << "style, extended style";
        EXPECT_EQ(a.helpId, e.helpId);
        EXPECT_EQ(Placement(a), Placement(e)) << "x, y, width, height";
        EXPECT_EQ(a.extraCount, e.extraCount);
    }
}

} // namespace

// The order of the list is part of what is tested, because the dialog manager moves the focus in
// template order. Moving a control in the resource script without changing this list fails at each
// position that shifted.
TEST(DialogTemplates, MainDialogIsTheExtendedTemplateWithItsTwelveControlsInTabOrder)
{
    DialogTemplate main =
        Header(true, WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_MODALFRAME | DS_SETFONT,
               WS_EX_APPWINDOW, 320, 200, L"Kavoster", 10, L"MS Sans Serif");

    const DWORD edit = kChild | WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP;
    // BS_PUSHBUTTON is 0, so a button without further type bits is an ordinary push button.
    const DWORD button = kChild | WS_TABSTOP;
    // SS_LEFT is 0 as well; the label style comes to 0x50020000.
    const DWORD label = kChild | SS_LEFT | WS_GROUP;
    // The height of 121 for the process list includes its dropped-down part.
    main.items = {
        Item(IDOK, kButtonClass, Text(L"OK"), button | BS_DEFPUSHBUTTON, 263, 124, 50, 14),
        Item(IDCANCEL, kButtonClass, Text(L"Cancel"), button, 263, 144, 50, 14),
        Item(IDC_PROCESS, kComboBoxClass, kNone, kChild | CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP, 7, 7, 249, 121),
        Item(IDC_BASE, kEditClass, kNone, edit, 54, 28, 45, 12),
        Item(IDC_STATIC, kStaticClass, Text(L"Base Address:"), label, 7, 29, 48, 12),
        Item(IDC_SIZE, kEditClass, kNone, edit, 54, 46, 45, 12),
        Item(IDC_STATIC, kStaticClass, Text(L"Mem Size:"), label, 7, 46, 48, 12),
        Item(IDC_DUMP, kButtonClass, Text(L"Dump to"), button, 7, 64, 42, 14),
        Item(IDC_STATUS, kStaticClass, kNone, label, 7, 172, 306, 21),
        Item(IDC_VMMAP, kButtonClass, Text(L"VmMap"), button, 264, 7, 42, 12),
        Item(IDC_HEXVIEW, kButtonClass, Text(L"HexView"), button, 105, 28, 44, 12),
        Item(IDC_FILENAME, kEditClass, kNone, edit, 54, 65, 45, 12),
    };
    // Ties the symbolic flags to the number that a failure prints, so the two can be matched by
    // eye.
    static_assert((WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_MODALFRAME | DS_SETFONT) ==
                  0x90CA00C0);
    ExpectTemplate(main, IDD_MAIN, kEnglishUs);
}

TEST(DialogTemplates, AboutBoxIsTheClassicRussianTemplateWithIconVersionNoticeOkAndDescription)
{
    // Compared with the main dialog's style, 0x90CA00C0, this one lacks WS_VISIBLE and
    // WS_MINIMIZEBOX.
    DialogTemplate about = Header(false, 0x80C800C0, 0, 278, 82, L"About Kavoster", 8, L"Microsoft Sans Serif");
    // The icon control carries a number as its title, which names the icon resource to show. The
    // Russian description is compared character by character, so a resource script read in the
    // wrong code page fails here too.
    about.items = {
        Item(IDC_STATIC, kStaticClass, TemplateName::Ordinal(IDR_MAINFRAME), 0x50000003, 11, 10, 20, 20),
        Item(IDC_VERSION, kStaticClass, Text(L"Kavoster"), 0x50020080, 40, 10, 119, 8),
        Item(IDC_STATIC, kStaticClass, Text(L"(C) 2026 Kavoster developers"), 0x50020000, 40, 20, 119, 8),
        Item(IDOK, kButtonClass, Text(L"OK"), 0x50030001, 221, 17, 50, 14),
        Item(IDC_STATIC, kStaticClass,
             Text(L"Kavoster читает память другого процесса: выберите процесс, задайте базовый адрес и "
                  L"размер в шестнадцатеричном виде и сохраните этот участок в файл или просмотрите "
                  L"его постранично. Кнопка VmMap запускает внешнюю программу VMMap, которая "
                  L"показывает карту виртуальной памяти выбранного процесса."),
             0x50020000, 1, 38, 277, 41),
    };
    static_assert((WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT) == 0x80C800C0);
    // Each number splits into 0x50000000 for a visible child, 0x00020000 for WS_GROUP, 0x00010000
    // for WS_TABSTOP and the control's own low bits. 0x50030001 is thus a default push button that
    // starts a group and takes the focus by Tab.
    static_assert((kChild | SS_ICON) == 0x50000003 && (kChild | WS_GROUP | SS_NOPREFIX) == 0x50020080 &&
                  (kChild | WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON) == 0x50030001);
    ExpectTemplate(about, IDD_ABOUTBOX, kRussian);
}

TEST(DialogTemplates, HexViewIsTheRussianExtendedTemplateWithPageTextAndUpDownOnly)
{
    // The template's title is empty. The font has a fixed pitch, which keeps the columns of a hex
    // page aligned.
    DialogTemplate hex = Header(true, 0x80C800C0, 0, 348, 274, L"", 10, L"Courier New");
    // The up-down control has no predefined class number, so the template must name its class by
    // text.
    hex.items = {
        Item(IDC_HEXTEXT, kStaticClass, kNone, 0x50020000, 7, 7, 317, 260, WS_EX_CLIENTEDGE),
        Item(IDC_SPIN, Text(L"msctls_updown32"), Text(L"Spin2"), 0x50000020, 327, 7, 10, 33),
    };
    static_assert((kChild | WS_GROUP | SS_LEFT) == 0x50020000 && (kChild | UDS_ARROWKEYS) == 0x50000020 &&
                  WS_EX_CLIENTEDGE == 0x200);
    ExpectTemplate(hex, IDD_HEXVIEW, kRussian);
}
