// Labels read back from the main dialog's own process list. The dialog is a
// Unicode window, so a label goes in as ANSI, is kept as UTF-16 and comes
// back as ANSI: what the commands get is the ANSI code page's own round trip
// of the bytes that went in.
//
// On a single-byte code page (1252, 1251) every byte 0x80-0xFF is one
// character and the label comes back byte for byte. On a double-byte code
// page (932, 936, 949, 950) a lone lead byte is no character at all, so the
// high-byte name is made of the characters that code page has; and some of
// those come back as other bytes (932: see NameAsCodePage932GivesItBack).
// There Windows also reports CB_GETLBTEXTLEN above the text's length (each
// UTF-16 unit counted as two bytes), which Wine does not: the last case
// reports as Windows does there.
#include <gtest/gtest.h>

#include "AnsiCodePage.h"
#include "DialogSteps.h"
#include "MainDialogRun.h"
#include "memory/ProcessLabel.h"
#include "ui/MainDialog.h"
#include "ui/ProcessList.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace
{

// Bytes 0x80 to 0xFF as characters of this system's ANSI code page.
std::string HighByteName()
{
    std::string name;
    for (int nByte = 0x80; nByte <= 0xFF; ++nByte)
    {
        const char ch = static_cast<char>(nByte);
        if (!IsDoubleByteCodePage())
        {
            name += ch;
            continue;
        }
        // A lead byte goes with a trail byte that every double-byte code
        // page accepts after it; a byte that makes no character is left out.
        const std::string character =
            ::IsDBCSLeadByte(static_cast<BYTE>(nByte)) ? std::string{ch, '\xA1'} : std::string(1, ch);
        WCHAR szWide[4] = {};
        if (::MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, character.data(), static_cast<int>(character.size()),
                                  szWide, 4) > 0)
            name += character;
    }
    return name;
}

// What 932 gives back for HighByteName, Wine and Windows alike: its rows
// 0xED and 0xEE (NEC's selection of IBM's characters) hold characters that
// rows 0xFA and 0xFB (IBM's own) hold too, and a character goes back to ANSI
// as IBM's code. Every other character of the name comes back as it went in.
std::string NameAsCodePage932GivesItBack(std::string name)
{
    const struct
    {
        const char* m_pszIn;
        const char* m_pszBack;
    } twins[] = {{"\xED\xA1", "\xFA\xBD"}, {"\xEE\xA1", "\xFB\xBD"}};
    for (const auto& twin : twins)
    {
        const size_t at = name.find(twin.m_pszIn);
        if (at != std::string::npos)
            name.replace(at, 2, twin.m_pszBack);
    }
    return name;
}

// Reports each entry's length doubled, as Windows does where the box keeps
// UTF-16 and a double-byte code page reads it; the text itself is the box's.
// An ANSI procedure, so that it stands where the system turns the ANSI
// question into a Unicode one and judges the answer (Wine's translation
// gives the exact length, whatever the box below says).
WNDPROC g_pfnComboBelow = nullptr;

LRESULT CALLBACK OverReportLength(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    const LRESULT nResult = ::CallWindowProcA(g_pfnComboBelow, hWnd, nMessage, wParam, lParam);
    if (nMessage == CB_GETLBTEXTLEN && nResult >= 0)
        return nResult * 2;
    return nResult;
}

} // namespace

TEST(MainDialog, TheProcessListGivesEveryLabelBackAsTheCodePageKeepsItWithItsIdentifier)
{
    const struct
    {
        const char* pszWhat;
        uint32_t dwId;
        std::string name;
        bool bOverReported;
    } cases[] = {
        {"the longest label, 272 characters", 0xFFFFFFFF, std::string(kMaxExeFileLength, 'n'), false},
        {"a name of the bytes 0x80 to 0xFF", 0x000001A4, HighByteName(), false},
        {"the longest label, its length reported doubled", 0x80000001, std::string(kMaxExeFileLength, 'd'), true},
        {"high bytes, their length reported doubled", 0x0000ABCD, HighByteName(), true},
    };
    ASSERT_EQ(FormatProcessLabel(0, std::string(kMaxExeFileLength, 'n').c_str()).size(), 272u);

    MainDialog dialog;
    DialogSteps steps;
    steps.Then([&] {
        std::printf("ANSI code page %u; the list is %s window\n", ::GetACP(),
                    ::IsWindowUnicode(dialog.m_cbProcess.m_hWnd) ? "a Unicode" : "an ANSI");
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.pszWhat);
            const std::string label = FormatProcessLabel(c.dwId, c.name.c_str());
            CComboBox& list = dialog.m_cbProcess;
            list.ResetContent();
            list.AddString("0x00000004 - other.exe");
            list.AddString(label.c_str());
            list.SetCurSel(1);
            if (c.bOverReported)
                g_pfnComboBelow = reinterpret_cast<WNDPROC>(
                    ::SetWindowLongPtrA(list.m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&OverReportLength)));
            const int nReported = list.GetLBTextLen(1);
            const std::string read = SelectedProcessLabel(list);
            if (c.bOverReported)
                ::SetWindowLongPtrA(list.m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_pfnComboBelow));

            if (c.bOverReported)
            {
                EXPECT_GT(nReported, static_cast<int>(label.size())) << "the length was not reported over";
            }
            if (!IsDoubleByteCodePage())
            {
                EXPECT_EQ(read.size(), label.size());
                EXPECT_EQ(read, label);
            }
            else
            {
                const std::string expected = AnsiRoundTrip(label);
                if (::GetACP() == 932)
                {
                    EXPECT_EQ(expected, FormatProcessLabel(c.dwId, NameAsCodePage932GivesItBack(c.name).c_str()));
                }
                EXPECT_EQ(read.size(), expected.size());
                EXPECT_EQ(read, expected);
            }
            uint32_t dwId = 0;
            EXPECT_TRUE(ParseProcessLabel(read.c_str(), dwId));
            EXPECT_EQ(dwId, c.dwId);
        }
        dialog.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(RunAsMainWindow(dialog), IDCANCEL);
    EXPECT_TRUE(steps.Finished());
}
