// The hex view window on blocks of our own: the line and page steps, the
// page it shows after each, the font it shows it in, and how it ends; all on
// Common Controls version 6, as the program's manifest loads them.
#include <gtest/gtest.h>

#include "CommonControls6.h"
#include "DialogSteps.h"
#include "ShownHexPage.h"
#include "TestFiles.h"
#include "UserInput.h"
#include "hexview/HexPage.h"
#include "ui/HexViewDialog.h"

#include <commctrl.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace
{

// LineStill: a wheel message that carries 0; PageStill: the up-down
// control's notification of a change of 0.
enum class Move { LineBack, LineOn, PageBack, PageOn, LineStill, PageStill };

struct Expected
{
    Move move;
    uint32_t nOffset; // m_nOffset after the move
};

struct SteppingCase
{
    const char* pszName;
    uint32_t nSize;
    std::vector<Expected> moves;
};

// The wheel's turn away from the user is positive; any size counts as one line.
constexpr short kWheelAway[] = {120, 240, 1};
constexpr short kWheelToward[] = {-120, -360, -1};

// A wheel turn as the system gives it to the dialog; a click on one arrow
// of the up-down control as the mouse gives it to the control. No click
// proposes a change of 0, so that one goes as the control's notification.
void DoMove(HWND hDialog, Move move, size_t nIndex)
{
    const HWND hSpin = ::GetDlgItem(hDialog, IDC_SPIN);
    switch (move)
    {
    case Move::LineStill: TurnWheel(hDialog, 0); break;
    case Move::PageStill: {
        NMUPDOWN notice{};
        notice.hdr.hwndFrom = hSpin;
        notice.hdr.idFrom = IDC_SPIN;
        notice.hdr.code = UDN_DELTAPOS;
        notice.iPos = static_cast<int>(::SendMessageA(hSpin, UDM_GETPOS32, 0, 0));
        notice.iDelta = 0;
        ::SendMessageA(hDialog, WM_NOTIFY, IDC_SPIN, reinterpret_cast<LPARAM>(&notice));
        break;
    }
    case Move::LineBack: TurnWheel(hDialog, kWheelAway[nIndex % 3]); break;
    case Move::LineOn: TurnWheel(hDialog, kWheelToward[nIndex % 3]); break;
    case Move::PageBack: ClickSpinArrow(hSpin, SpinArrow::Upper); break;
    case Move::PageOn: ClickSpinArrow(hSpin, SpinArrow::Lower); break;
    }
}

// Moves of one kind whose offsets run from nFirst to nLast, a line or a page
// apart, either way; where a run turns or stops, the test says so itself.
void Run(std::vector<Expected>& moves, Move move, uint32_t nFirst, uint32_t nLast)
{
    const uint32_t nStep = move == Move::LineOn || move == Move::LineBack ? 0x10 : 0x200;
    const uint32_t nSpan = nFirst <= nLast ? nLast - nFirst : nFirst - nLast;
    for (uint32_t k = 0; k <= nSpan / nStep; ++k)
        moves.push_back({move, nFirst <= nLast ? nFirst + k * nStep : nFirst - k * nStep});
}

std::vector<SteppingCase> SteppingCases()
{
    std::vector<SteppingCase> cases;

    SteppingCase lines{"0x1000 bytes, lines to the end and back past the start", 0x1000, {}};
    lines.moves.push_back({Move::LineBack, 0}); // at the start already
    Run(lines.moves, Move::LineOn, 0x10, 0xFF0);
    // The last line, a single one: the page stays.
    lines.moves.insert(lines.moves.end(), {{Move::LineOn, 0xFF0}, {Move::LineOn, 0xFF0}, {Move::LineOn, 0xFF0}});
    Run(lines.moves, Move::LineBack, 0xFE0, 0);
    lines.moves.insert(lines.moves.end(), {{Move::LineBack, 0}, {Move::LineBack, 0}});
    cases.push_back(lines);

    SteppingCase pages{"0x1000 bytes, pages to the end and back", 0x1000, {}};
    Run(pages.moves, Move::PageOn, 0x200, 0xE00);
    pages.moves.push_back({Move::PageOn, 0xFF0});
    pages.moves.push_back({Move::PageOn, 0xFF0});
    for (uint32_t offset : {0xDF0u, 0xBF0u, 0x9F0u, 0x7F0u, 0x5F0u, 0x3F0u, 0x1F0u, 0u, 0u})
        pages.moves.push_back({Move::PageBack, offset});
    cases.push_back(pages);

    SteppingCase ragged{"0x1008 bytes, past the last whole line", 0x1008, {}};
    // 0x1000: the last 8 bytes, from the last whole line's end.
    Run(ragged.moves, Move::LineOn, 0x10, 0x1000);
    ragged.moves.push_back({Move::LineOn, 0xFF8});
    ragged.moves.push_back({Move::PageOn, 0xFF8});
    Run(ragged.moves, Move::LineBack, 0xFE8, 0x8);
    ragged.moves.push_back({Move::LineBack, 0});
    ragged.moves.push_back({Move::PageOn, 0x200});
    ragged.moves.push_back({Move::PageBack, 0});
    cases.push_back(ragged);

    // In the middle of the block, where a step either way would show.
    cases.push_back({"0x1000 bytes, a change of 0 keeps the page and redraws it",
                     0x1000,
                     {{Move::PageOn, 0x200},
                      {Move::LineStill, 0x200},
                      {Move::PageStill, 0x200},
                      {Move::LineOn, 0x210},
                      {Move::PageStill, 0x210},
                      {Move::LineStill, 0x210}}});
    cases.push_back({"10 bytes: no step moves it",
                     10,
                     {{Move::LineOn, 0}, {Move::PageOn, 0}, {Move::LineBack, 0}, {Move::PageBack, 0}}});
    cases.push_back({"16 bytes: a single line", 16, {{Move::LineOn, 0}, {Move::PageOn, 0}, {Move::PageBack, 0}}});
    cases.push_back({"17 bytes", 17, {{Move::LineOn, 16}, {Move::LineOn, 1}, {Move::LineBack, 0}, {Move::PageOn, 1}}});
    cases.push_back({"no bytes", 0, {{Move::LineOn, 0}, {Move::PageOn, 0}, {Move::LineBack, 0}, {Move::PageBack, 0}}});
    return cases;
}

} // namespace

TEST(HexViewDialog, StepsByLineAndPageAndShowsThePageAfterEachStep)
{
    const std::vector<SteppingCase> cases = SteppingCases();
    for (size_t c = 0; c < cases.size(); ++c)
    {
        const SteppingCase& testCase = cases[c];
        SCOPED_TRACE(testing::Message() << "case " << c << ": " << testCase.pszName);
        // Never read past the block: a buffer of exactly its size (one byte
        // for the empty block, which must still have one).
        const Bytes block = PatternBytes(std::max<uint32_t>(testCase.nSize, 1), static_cast<unsigned>(c));
        HexViewDialog view;
        view.m_pData = block.data();
        view.m_nSize = testCase.nSize;
        std::string initialText;
        std::vector<std::string> failures;
        DialogSteps steps;
        steps
            .Then([&] {
                initialText = ItemText(view.m_hWnd, IDC_HEXTEXT);
                for (size_t i = 0; i < testCase.moves.size(); ++i)
                {
                    const Expected& expected = testCase.moves[i];
                    // Every step redraws, also one that does not move.
                    view.SetDlgItemText(IDC_HEXTEXT, "stale");
                    DoMove(view.m_hWnd, expected.move, i);
                    const std::string shown = ItemText(view.m_hWnd, IDC_HEXTEXT);
                    const std::string page =
                        ShownHexPage(block.data(), testCase.nSize, view.m_nOffset).value_or("(no page)");
                    if (view.m_nOffset != expected.nOffset || shown != page)
                        failures.push_back("move " + std::to_string(i) + ": offset " + std::to_string(view.m_nOffset) +
                                           ", expected " + std::to_string(expected.nOffset) +
                                           (shown != page ? ", the page shown is not the page at it" : ""));
                }
            })
            .Then([&] { view.EndDialog(IDCANCEL); });
        view.DoModal();
        ASSERT_TRUE(steps.Finished());
        EXPECT_EQ(initialText, *ShownHexPage(block.data(), testCase.nSize, 0)) << "first page";
        EXPECT_TRUE(failures.empty()) << failures.size()
                                      << " wrong, first: " << (failures.empty() ? "" : failures.front());
    }
}

TEST(HexViewDialog, WithoutABlockKeepsTheTextItHasAndTheTemplatesCaption)
{
    HexViewDialog view;
    std::string caption, shown;
    uint32_t nOffset = 1;
    DialogSteps steps;
    steps
        .Then([&] {
            caption = WindowText(view.m_hWnd);
            view.SetDlgItemText(IDC_HEXTEXT, "kept");
            DoMove(view.m_hWnd, Move::LineOn, 0);
            DoMove(view.m_hWnd, Move::PageOn, 0);
            shown = ItemText(view.m_hWnd, IDC_HEXTEXT);
            nOffset = view.m_nOffset;
        })
        .Then([&] { view.EndDialog(IDCANCEL); });
    view.DoModal();
    ASSERT_TRUE(steps.Finished());
    EXPECT_EQ(caption, "");
    EXPECT_EQ(shown, "kept");
    EXPECT_EQ(nOffset, 0u);
}

// Through the system's own input: the pointer over each arrow and a wheel
// turn, as a user's hand gives them.
TEST(HexViewDialog, RealClicksOnTheArrowsAndARealWheelTurnStep)
{
    const Bytes block = PatternBytes(0x1000);
    HexViewDialog view;
    view.m_pData = block.data();
    view.m_nSize = 0x1000;
    std::vector<uint32_t> offsets;
    std::vector<std::string> pages;
    auto record = [&] {
        offsets.push_back(view.m_nOffset);
        pages.push_back(ItemText(view.m_hWnd, IDC_HEXTEXT));
    };
    auto click = [&](SpinArrow arrow) {
        return [&, arrow] {
            const HWND hSpin = view.GetDlgItem(IDC_SPIN);
            POINT pt = SpinArrowPoint(hSpin, arrow);
            ::ClientToScreen(hSpin, &pt);
            ClickAt(pt);
        };
    };
    auto wheel = [&](int nDelta) {
        return [&, nDelta] {
            INPUT input{};
            input.type = INPUT_MOUSE;
            input.mi.dwFlags = MOUSEEVENTF_WHEEL;
            input.mi.mouseData = static_cast<DWORD>(nDelta);
            ::SendInput(1, &input, sizeof input);
        };
    };
    // The wheel first, with the pointer over the page. A wheel turn goes by
    // the pointer's position (measured under Wine, whichever window has the
    // focus): over the arrows the up-down control takes it as its own step
    // and pages 512 bytes, over the page it moves 16. The clicks leave the
    // pointer over the arrows.
    DialogSteps steps;
    steps.Then([&] {
        ::SetForegroundWindow(view.m_hWnd);
        POINT pt{10, 10};
        ::ClientToScreen(view.GetDlgItem(IDC_HEXTEXT), &pt);
        ::SetCursorPos(pt.x, pt.y);
    });
    const std::vector<std::function<void()>> inputs = {wheel(-120),
                                                       wheel(-240),
                                                       wheel(120),
                                                       click(SpinArrow::Lower),
                                                       click(SpinArrow::Lower),
                                                       click(SpinArrow::Upper)};
    for (const std::function<void()>& input : inputs)
        steps.Then(input).Then(record);
    steps.Then([&] { view.EndDialog(IDCANCEL); });
    view.DoModal();
    ASSERT_TRUE(steps.Finished());
    EXPECT_EQ(offsets, (std::vector<uint32_t>{0x10, 0x20, 0x10, 0x210, 0x410, 0x210}));
    // Each step shows the page at its offset.
    ASSERT_EQ(pages.size(), offsets.size());
    for (size_t i = 0; i < pages.size(); ++i)
        EXPECT_EQ(pages[i], ShownHexPage(block.data(), 0x1000, offsets[i]).value_or("(no page)")) << "step " << i;
}

// A line of the character column for the bytes nFirst to nFirst + 15: 'x'
// in the mask shows the byte as itself, '.' as a blank.
std::string Masked(unsigned nFirst, const char* pszMask)
{
    std::string text;
    for (unsigned i = 0; i < 16; ++i)
        text += pszMask[i] == 'x' ? static_cast<char>(nFirst + i) : ' ';
    return text;
}

// What the character column shows of the high bytes, by the ANSI code page
// the test runs under: a blank for each byte that would not fill a cell of
// its own. 932 pairs a lead byte (0x81 to 0x9F, 0xE0 to 0xFC) with the byte
// after it, so that shown as itself it became one middle dot (0x81 0x45)
// and took the next byte, or the line feed, with it (measured under Wine).
// Marks joined the cell before them (874, 1255, 1258), the Hebrew letters
// reordered the line (1255), each UTF-8 sequence became one character and
// each byte outside one U+FFFD (65001). The bytes a code page leaves
// undefined come through as C1 controls, private-use characters or nothing;
// 0xAD is the soft hyphen. Written out here apart from HexPageReference.h's
// tables, which the builder's own test holds to the system.
struct CodePageColumns
{
    UINT nCodePage;
    // Lines 8 to 15 of the page (the bytes 0x80 to 0xFF).
    std::vector<std::string> high;
    // Whether 0x82, at the end of a line, and 0x9E, at the start of the
    // next, show as themselves.
    bool b82Shown;
    bool b9EShown;
};

std::vector<CodePageColumns> CodePageCases()
{
    const char kAll[] = "xxxxxxxxxxxxxxxx";
    const char kNone[] = "................";
    auto lines = [&](std::initializer_list<const char*> masks) {
        std::vector<std::string> high;
        unsigned first = 0x80;
        for (const char* pszMask : masks)
        {
            high.push_back(Masked(first, pszMask));
            first += 0x10;
        }
        return high;
    };
    return {
        {1252, lines({"x.xxxxxxxxxxx.x.", ".xxxxxxxxxxxx.xx", "xxxxxxxxxxxxx.xx", kAll, kAll, kAll, kAll, kAll}), true,
         true},
        {1251, lines({kAll, "xxxxxxxx.xxxxxxx", "xxxxxxxxxxxxx.xx", kAll, kAll, kAll, kAll, kAll}), true, true},
        {932, lines({kNone, kNone, ".xxxxxxxxxxxxxxx", kAll, kAll, kAll, kNone, kNone}), false, false},
        {936, lines({"x...............", kNone, kNone, kNone, kNone, kNone, kNone, kNone}), false, false},
        {65001, lines({kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone}), false, false},
        {874,
         lines({"x....x..........", ".xxxxxxx........", kAll, kAll, kAll, "x.xx...........x", "xxxxxxx........x",
                "xxxxxxxxxxxx...."}),
         false, false},
        {1255, lines({"x.xxxxxxxx.x....", ".xxxxxxxxx.x....", "xxxxxxxxxxxxx.xx", kAll, kNone, kNone, kNone, kNone}),
         true, false},
        {1258,
         lines({"x.xxxxxxxx.xx...", ".xxxxxxxxx.xx..x", "xxxxxxxxxxxxx.xx", kAll, "xxxxxxxxxxxx.xxx",
                "xx.xxxxxxxxxxx.x", "xxxxxxxxxxxx.xxx", "xx.xxxxxxxxxxxxx"}),
         true, false},
    };
}

TEST(HexViewDialog, ShowsTheBytesWithoutACellOfTheirOwnAsBlanks)
{
    const UINT nCodePage = ::GetACP();
    const std::vector<CodePageColumns> cases = CodePageCases();
    const auto found =
        std::find_if(cases.begin(), cases.end(), [&](const CodePageColumns& c) { return c.nCodePage == nCodePage; });
    if (found == cases.end())
        GTEST_SKIP() << "ANSI code page " << nCodePage
                     << ": this test states 1252, 1251, 932, 936, 65001, 874, 1255 and 1258";
    SCOPED_TRACE(testing::Message() << "ANSI code page " << nCodePage);

    Bytes block;
    for (unsigned value = 0; value < 0x100; ++value)
        block.push_back(static_cast<unsigned char>(value));
    for (const char* pszLine : {"line ends in a \x82", "\x9E<next line here"})
        block.insert(block.end(), pszLine, pszLine + kHexLineBytes);
    HexViewDialog view;
    view.m_pData = block.data();
    view.m_nSize = static_cast<uint32_t>(block.size());
    std::string shown;
    DialogSteps steps;
    steps.Then([&] { shown = ItemText(view.m_hWnd, IDC_HEXTEXT); }).Then([&] { view.EndDialog(IDCANCEL); });
    view.DoModal();
    ASSERT_TRUE(steps.Finished());

    // The columns before the characters do not depend on the code page, and
    // no more do the characters of the bytes below 0x80.
    std::string expected = *FormatHexPage(block.data(), view.m_nSize, 0);
    ASSERT_EQ(expected.size(), 18 * kHexLineLength);
    std::vector<std::string> lines = found->high;
    lines.push_back(std::string("line ends in a ") + (found->b82Shown ? "\x82" : " "));
    lines.push_back((found->b9EShown ? "\x9E" : " ") + std::string("<next line here"));
    for (size_t k = 0; k < lines.size(); ++k)
        expected.replace((8 + k) * kHexLineLength + kHexCharsStart, kHexLineBytes, lines[k]);
    EXPECT_EQ(shown, expected);
    if (nCodePage == 1252 || nCodePage == 1251)
    {
        // The system types the letters that carry a mark (0xC0, A with
        // grave, of 1252) as non-spacing too: they stay.
        EXPECT_EQ(shown.substr(12 * kHexLineLength),
                  FormatHexPage(block.data(), view.m_nSize, 0)->substr(12 * kHexLineLength))
            << "a single-byte code page keeps its letters";
    }
}

// This executable carries the program's resources, manifest included, so it
// runs on Common Controls version 6, as Kavoster.exe does: the steps above
// are version 6's.
TEST(HexViewDialog, RunsOnCommonControls6AndItsUpDownControlIsVersion6s)
{
    HMODULE hComctl = GetModuleHandleA("comctl32.dll");
    EXPECT_EQ(WhyNotCommonControls6(hComctl), "");

    const Bytes block = PatternBytes(0x1000);
    HexViewDialog view;
    view.m_pData = block.data();
    view.m_nSize = 0x1000;
    HMODULE hProcedureModule = nullptr;
    std::string className;
    DialogSteps steps;
    steps
        .Then([&] {
            const HWND hSpin = view.GetDlgItem(IDC_SPIN);
            char szName[64] = "";
            GetClassNameA(hSpin, szName, sizeof szName);
            className = szName;
            const LONG_PTR procedure = GetClassLongPtrW(hSpin, GCLP_WNDPROC);
            GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                               reinterpret_cast<LPCSTR>(procedure), &hProcedureModule);
        })
        .Then([&] { view.EndDialog(IDCANCEL); });
    view.DoModal();
    ASSERT_TRUE(steps.Finished());
    EXPECT_EQ(className, "msctls_updown32");
    // The control's class is version 6's: its window procedure lies there.
    EXPECT_EQ(hProcedureModule, hComctl);
}

TEST(HexViewDialog, ShowsAFullPageInAFixedPitchFontWithinItsControl)
{
    // Every byte printable, '&' and the widest characters among them.
    Bytes block(0x1000);
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<unsigned char>(i % 2 ? 'W' : 0x20 + i % 95);
    HexViewDialog view;
    view.m_pData = block.data();
    view.m_nSize = static_cast<uint32_t>(block.size());
    TEXTMETRICA metrics{};
    char szFace[LF_FACESIZE] = {};
    RECT client{}, needed{};
    std::string shown;
    bool bNoPrefix = false;
    DialogSteps steps;
    steps
        .Then([&] {
            const HWND hText = view.GetDlgItem(IDC_HEXTEXT);
            shown = WindowText(hText);
            const HDC hdc = ::GetDC(hText);
            const HGDIOBJ hOld = ::SelectObject(hdc, reinterpret_cast<HFONT>(::SendMessageA(hText, WM_GETFONT, 0, 0)));
            ::GetTextMetricsA(hdc, &metrics);
            ::GetTextFaceA(hdc, sizeof szFace, szFace);
            ::GetClientRect(hText, &client);
            // As the static control lays its text out: wrapped at its width.
            bNoPrefix = (::GetWindowLongA(hText, GWL_STYLE) & SS_NOPREFIX) != 0;
            needed = client;
            ::DrawTextA(hdc, shown.c_str(), -1, &needed,
                        DT_CALCRECT | DT_LEFT | DT_EXPANDTABS | DT_WORDBREAK | DT_NOPREFIX);
            ::SelectObject(hdc, hOld);
            ::ReleaseDC(hText, hdc);
        })
        .Then([&] { view.EndDialog(IDCANCEL); });
    view.DoModal();
    ASSERT_TRUE(steps.Finished());
    ASSERT_EQ(shown.size(), kHexPageLength);
    EXPECT_TRUE(bNoPrefix) << "an '&' in the character column would hide itself and underline the next character";
    // The bit is named the other way round: set means a variable pitch.
    EXPECT_EQ(metrics.tmPitchAndFamily & TMPF_FIXED_PITCH, 0) << "face " << szFace;
    EXPECT_LE(needed.right, client.right) << "face " << szFace << ", a line is wider than the control";
    EXPECT_LE(needed.bottom, client.bottom) << "face " << szFace << ", 32 lines are taller than the control";
    EXPECT_GE(needed.bottom, static_cast<LONG>(kHexPageLines) * metrics.tmHeight) << "lines were lost";
    std::printf("hex view font: %s, %ld x %ld pixels a character; page %ld x %ld in %ld x %ld\n", szFace,
                metrics.tmAveCharWidth, metrics.tmHeight, needed.right, needed.bottom, client.right, client.bottom);
}

struct EndingCase
{
    const char* pszName;
    UINT vk;       // typed, or 0
    UINT nCommand; // else this system command
    INT_PTR nResult;
};

TEST(HexViewDialog, EscapeEnterAndTheCloseBoxEndIt)
{
    const EndingCase cases[] = {
        {"Escape", VK_ESCAPE, 0, IDCANCEL},
        {"Enter", VK_RETURN, 0, IDOK},
        {"the close box", 0, SC_CLOSE, IDCANCEL},
    };
    const Bytes block = PatternBytes(100);
    for (size_t c = 0; c < std::size(cases); ++c)
    {
        SCOPED_TRACE(testing::Message() << "case " << c << ": " << cases[c].pszName);
        HexViewDialog view;
        view.m_pData = block.data();
        view.m_nSize = 100;
        DialogSteps steps;
        steps.Then([&] {
            ::SetForegroundWindow(view.m_hWnd);
            if (cases[c].vk != 0)
                TypeKey(cases[c].vk);
            else
                ::PostMessageA(view.m_hWnd, WM_SYSCOMMAND, cases[c].nCommand, 0);
        });
        EXPECT_EQ(view.DoModal(), cases[c].nResult);
    }
}
