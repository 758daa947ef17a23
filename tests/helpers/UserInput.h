// What a user's hands do to windows, of this process or another, and what
// the user reads on them. Keys, typed characters, a paste, the mouse wheel
// and a click on an up-down arrow go as window messages: posted where the
// program's own loop must see them (keys that its dialog manager handles),
// sent where the control handles them itself. TypeKey and ClickAt go through
// the system's input queue instead, to whichever window has the focus or
// lies under the pointer, as the keyboard and the mouse give them. And the
// dialogs and message boxes that a window owns, found by their owner, in
// this process or another, as a user sees them appear.
#pragma once

#include "Waits.h"
#include "win32/Handle.h"

#include <windows.h>

#include <string>
#include <vector>

// SendMessage, bounded by kWaitBoundMs, so that a program that hangs fails
// the test instead of stopping it; 0 when no reply came.
LRESULT Send(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam);
// The same for messages whose text must travel as UTF-16.
LRESULT SendWide(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam);

// The whole text of any window, of this process or another.
std::string WindowText(HWND hWnd);
// The text of a dialog's control; "<no item N>" when it has none.
std::string ItemText(HWND hDialog, int nId);
// Every entry of a combo box, of this process or another, in list order.
std::vector<std::string> ComboEntries(HWND hCombo);

// A key pressed and released while `hWnd` has the focus: posted, so the
// receiving dialog's loop handles it as it handles the keyboard's.
void PostKey(HWND hWnd, UINT vk);
// A click of a dialog's button whose handling the sender does not wait for.
void PostClick(HWND hDialog, int nId);

// A message sent from a thread of its own, which waits for the reply, as
// another thread of this process, or UI automation from another program,
// sends it. The send is bounded by kWaitBoundMs, and so is the destructor's
// wait for it.
class SentMessage
{
public:
    SentMessage(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam);
    ~SentMessage();
    SentMessage(const SentMessage&) = delete;
    SentMessage& operator=(const SentMessage&) = delete;

    // Whether the send has returned with the receiver's reply; false when it
    // has not within dwTimeoutMs, or timed out, or no thread could send it.
    bool Returned(DWORD dwTimeoutMs = kWaitBoundMs);
    // The same, for a receiver on this thread outside any message loop: this
    // thread handles what is sent to it while it waits.
    bool ReturnedWhileThisThreadAnswers();
    // Whether the send is over, answered or not, or never started.
    bool Ended() const;

private:
    static DWORD WINAPI Send(void* pParameter);

    HWND m_hWnd;
    UINT m_nMessage;
    WPARAM m_wParam;
    LPARAM m_lParam;
    volatile LONG m_nReplied = 0;
    ThreadHandle m_thread;
};

// A click of a dialog's button sent so, as UI automation's Invoke, a screen
// reader's default action and scripting tools press a button: a modal window
// that the command opens runs inside that sent message for as long as it is
// open.
class SentClick : public SentMessage
{
public:
    SentClick(HWND hDialog, int nId) : SentMessage(GetDlgItem(hDialog, nId), BM_CLICK, 0, 0) {}
};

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
// Where on the control (client coordinates) that click lands.
POINT SpinArrowPoint(HWND hSpin, SpinArrow arrow);
// Returns once the control and the window it notifies have handled the click.
void ClickSpinArrow(HWND hSpin, SpinArrow arrow);

// A key pressed and released through the system's input queue.
void TypeKey(UINT vk);
// Whether a key typed now reaches hControl: its window is the foreground one
// and it holds the focus. Both follow a request when the system has settled
// them, which under load can be a while after it, so a test waits for this
// (bounded) before it types. On Windows the foreground lock may refuse a
// process that is not in front; the wait then runs out and says so.
bool TakesTypedKeys(HWND hControl);
// A key pressed, or released, alone: around TypeKey for a chord such as
// Shift+F1 (KeyDown(VK_SHIFT), TypeKey(VK_F1), KeyUp(VK_SHIFT)).
void KeyDown(UINT vk);
void KeyUp(UINT vk);
// A left click at a point of the screen through the system's input queue.
void ClickAt(POINT screenPoint);

// The dialogs and message boxes that a window owns: the in-process window
// tests and the tests that drive the built program from outside look for
// them the same way.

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
