// What a user's hands do to another program's windows, as window messages:
// keys, typed characters, a paste, the mouse wheel, a click on an up-down
// arrow. Posted where the program's own loop must see them (keys that its
// dialog manager handles), sent where the control handles them itself.
#pragma once

#include <windows.h>

#include <string>

// How long a sent message may wait for the program's reply: a program that
// hangs fails the test instead of stopping it.
constexpr DWORD kReplyTimeoutMs = 20000;

// SendMessage, bounded by kReplyTimeoutMs; 0 when no reply came.
LRESULT Send(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam);
// The same for messages whose text must travel as UTF-16.
LRESULT SendWide(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam);

// A key pressed and released while `hWnd` has the focus: posted, so the
// receiving dialog's loop handles it as it handles the keyboard's.
void PostKey(HWND hWnd, UINT vk);

// Characters typed into an edit field, one WM_CHAR each, as the keyboard's
// characters reach it; the field's typing limit applies.
void TypeChars(HWND hEdit, const std::string& text);

// Selects the whole text of an edit field and pastes `text` over it from the
// clipboard; the field's typing limit applies. False when the clipboard could
// not be set.
bool PasteText(HWND hEdit, const std::string& text);

// One notch of the wheel over `hWnd` (positive: away from the user).
void TurnWheel(HWND hWnd, short zDelta);

// A click of the left button on the upper or lower half of an up-down control.
enum class SpinArrow { Upper, Lower };
void ClickSpinArrow(HWND hSpin, SpinArrow arrow);
