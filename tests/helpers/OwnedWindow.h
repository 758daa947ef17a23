// The dialogs and message boxes that a window owns, found by their owner, in
// this process or another: the in-process window tests and the tests that
// drive the built program from outside look for them the same way.
#pragma once

#include <windows.h>

#include <vector>

// The identifier of a message box's text.
constexpr int kMessageBoxTextId = 0xFFFF;

// A window of the dialog class, which message boxes have too.
bool IsDialogWindow(HWND hWnd);

// The dialog windows (and message boxes) owned by hOwner, on its thread,
// whichever process that is in; with hOwner null, those of this thread with
// no owner. Shown or not yet.
std::vector<HWND> OwnedWindows(HWND hOwner);

// The first of them, or null. With nItemId, only one that has a child with
// that identifier (kMessageBoxTextId: a message box's text).
HWND FindOwnedWindow(HWND hOwner, int nItemId = 0);
// The first of them that is shown (a modal loop shows its dialog when the
// queue first runs empty, so a test waits for it); a hidden one before it is
// passed over.
HWND FindShownDialog(HWND hOwner, int nItemId = 0);
