// Not a test: shows one of the program's dialogs, filled with sample texts,
// for a few seconds, so that
// preview-dialogs.sh can take a picture of it under Xvfb.
//
//   dialog_preview.exe DIALOG_ID [SECONDS]
#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "ui/ModuleVersion.h"
#include "ui/resource.h"

namespace {

UINT g_seconds = 5;

// Makes 32 rows of 16 bytes, 512 in all: address, hex column, text column. A row takes 8 + 48 + 2
// + 16 + 3 = 77 characters, so it fits the buffer with its terminator.
std::string SamplePage()
{
    std::string page;
    char line[128];
    for (unsigned row = 0; row < 32; ++row) {
        int length = std::sprintf(line, "%08X", row * 16);
        for (unsigned column = 0; column < 16; ++column)
            length += std::sprintf(line + length, " %02X", 0x41 + (row + column) % 26);
        length += std::sprintf(line + length, " |");
        // Uses the same formula as the hex column, so both show the same bytes: row 1 starts with
        // 42 and B. These writes overwrite the terminator sprintf left; the sprintf after the loop
        // puts one back.
        for (unsigned column = 0; column < 16; ++column)
            line[length++] = static_cast<char>(0x41 + (row + column) % 26);
        std::sprintf(line + length, "|\r\n");
        page += line;
    }
    return page;
}

void Fill(HWND dialog, WORD id)
{
    switch (id) {
    case IDD_MAIN:
        SendDlgItemMessageA(dialog, IDC_PROCESS, CB_ADDSTRING, 0,
                            reinterpret_cast<LPARAM>("0x000001A4 - explorer.exe"));
        SendDlgItemMessageA(dialog, IDC_PROCESS, CB_SETCURSEL, 0, 0);
        SetDlgItemTextA(dialog, IDC_BASE, "0x00400000");
        SetDlgItemTextA(dialog, IDC_SIZE, "0x00001000");
        SetDlgItemTextA(dialog, IDC_FILENAME, "dump.txt");
        SetDlgItemTextA(dialog, IDC_STATUS,
                        "Error - ReadProcessMemory: Only part of a ReadProcessMemory or "
                        "WriteProcessMemory request was completed. Two lines of status fit here.");
        break;
    case IDD_ABOUTBOX: {
        // As the about box makes it: from this executable's version resource.
        ModuleVersion version;
        char label[64];
        FormatVersionLabel(version.m_dwVersionMS, version.m_dwVersionLS, label);
        SetDlgItemTextA(dialog, IDC_VERSION, label);
        break;
    }
    case IDD_HEXVIEW:
        SetWindowTextA(dialog, "<0x000001A4 - explorer.exe> Base address: 0x00400000");
        SetDlgItemTextA(dialog, IDC_HEXTEXT, SamplePage().c_str());
        break;
    }
}

// The dialog closes by itself when the timer fires, or earlier on OK or Cancel. The template's id
// arrives in lParam from DialogBoxParamA and selects the sample texts.
INT_PTR CALLBACK PreviewProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        Fill(dialog, static_cast<WORD>(lParam));
        // The timer counts milliseconds, so the default of 5 seconds becomes 5000.
        SetTimer(dialog, 1, g_seconds * 1000, nullptr);
        return TRUE;
    case WM_TIMER:
        EndDialog(dialog, 0);
        return TRUE;
    case WM_COMMAND:
        // Escape and the close box also arrive here as IDCANCEL, sent by the dialog manager.
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)
            EndDialog(dialog, 0);
        return TRUE;
    }
    return FALSE;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: dialog_preview DIALOG_ID [SECONDS]\n");
        return 2;
    }
    WORD id = static_cast<WORD>(std::atoi(argv[1]));
    if (argc > 2)
        g_seconds = static_cast<UINT>(std::atoi(argv[2]));
    // The hex view's template contains an up-down control. Its class must be registered before the
    // dialog is created, because a dialog with a control of an unknown class fails to open.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_UPDOWN_CLASS};
    InitCommonControlsEx(&controls);
    DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id), nullptr, PreviewProc, id);
    return 0;
}
