// Kavoster.exe's own start-up, watched from outside and left as it is
// built: what holds when its first dialog, the main dialog, is being created,
// and so for everything the program does.
#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "KavosterProcess.h"
#include "ScopedSettings.h"
#include "StartupRecordHook.h"
#include "TestFiles.h"
#include "Waits.h"
#include "WineOrWindows.h"
#include "win32/Handle.h"

#include <algorithm>
#include <optional>
#include <string>

namespace
{

// The global hook, installed on a thread of its own that pumps messages for
// as long as it is in place: on 64-bit Windows the system runs a 32-bit
// hook for the 64-bit processes on the installing thread, which must keep
// answering.
class StartupRecorder
{
public:
    StartupRecorder() : m_hReady(::CreateEventA(nullptr, TRUE, FALSE, nullptr))
    {
        m_hThread.reset(::CreateThread(nullptr, 0, &StartupRecorder::Run, this, 0, &m_dwThreadId));
        if (m_hThread)
            ::WaitForSingleObject(m_hReady.get(), kWaitBoundMs);
    }
    ~StartupRecorder()
    {
        if (!m_hThread)
            return;
        ::PostThreadMessageA(m_dwThreadId, WM_QUIT, 0, 0);
        if (::WaitForSingleObject(m_hThread.get(), kWaitBoundMs) != WAIT_OBJECT_0)
            ADD_FAILURE() << "the hook thread did not end";
    }
    StartupRecorder(const StartupRecorder&) = delete;
    StartupRecorder& operator=(const StartupRecorder&) = delete;

    bool Installed() const { return m_hHook != nullptr; }
    DWORD Error() const { return m_dwError; }

private:
    static DWORD WINAPI Run(void* pParameter)
    {
        auto* pSelf = static_cast<StartupRecorder*>(pParameter);
        MSG msg;
        // The thread's queue exists before anyone may post WM_QUIT to it.
        ::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
        pSelf->m_hHook = InstallStartupRecord();
        pSelf->m_dwError = ::GetLastError();
        ::SetEvent(pSelf->m_hReady.get());
        while (::GetMessageA(&msg, nullptr, 0, 0) > 0)
            ::DispatchMessageA(&msg);
        if (pSelf->m_hHook != nullptr)
            RemoveStartupRecord(pSelf->m_hHook);
        return 0;
    }

    EventHandle m_hReady;
    ThreadHandle m_hThread;
    DWORD m_dwThreadId = 0;
    HHOOK m_hHook = nullptr;
    DWORD m_dwError = 0;
};

std::string TextOf(const std::optional<Bytes>& bytes)
{
    return bytes ? std::string(bytes->begin(), bytes->end()) : "<no record>";
}

// Starts Kavoster.exe under the hook and gives its record (StartupRecordHook.h).
std::string RecordOfAStart()
{
    const TempFolder folder;
    const std::string record = folder.File("startup.txt");
    const StartupRecorder recorder;
    if (!recorder.Installed())
        return "<SetWindowsHookExA failed: " + std::to_string(recorder.Error()) + ">";

    // Kavoster.exe inherits the variable. This process keeps it set until
    // the program's main window is up (KavosterProcess waits for it) and
    // makes no window of its own meanwhile, so none of its own is recorded.
    std::optional<EnvironmentSet> recordSet(std::in_place, kStartupRecordVariable, record);
    KavosterProcess kavoster;
    recordSet.reset();
    if (!kavoster.IsReady())
        return "<" + kavoster.Failure() + ">";
    return TextOf(ReadWholeFile(record));
}

// This process's error mode while the owner lives; the one before comes back.
class ErrorModeSet
{
public:
    explicit ErrorModeSet(UINT uMode) : m_uSaved(::SetErrorMode(uMode)) {}
    ~ErrorModeSet() { ::SetErrorMode(m_uSaved); }
    ErrorModeSet(const ErrorModeSet&) = delete;
    ErrorModeSet& operator=(const ErrorModeSet&) = delete;

private:
    UINT m_uSaved;
};

} // namespace

// Comctl32 is loaded and the up-down class that the hex view's template needs
// is registered. Under Wine nothing shows it otherwise (Wine loads comctl32
// when a template names one of its classes); on Windows a late or missing
// registration makes the hex view's DoModal give -1.
TEST(KavosterStartUp, CommonControlsAreRegisteredWhenTheMainDialogIsCreated)
{
    const std::string record = RecordOfAStart();
    EXPECT_EQ(record.substr(0, record.find(" errormode=")), "comctl32=1 updown=1") << record;
}

// Critical errors fail silently: a search path entry or a typed name on a drive
// without a medium brings up no box that the search would wait on. The mode
// that this process hands on: Windows passes it to Kavoster.exe, whose bit is
// added to it; Wine (8 and 10) passes no mode to a child, so there the bit is
// the whole mode.
TEST(KavosterStartUp, CriticalErrorsFailSilentlyFromBeforeTheMainDialogOn)
{
    const ErrorModeSet handedOn(SEM_NOGPFAULTERRORBOX);
    const std::string record = RecordOfAStart();
    const char* pszExpected = RunsOnWine() ? "errormode=0x0001" : "errormode=0x0003";
    SCOPED_TRACE(SystemTrace());
    EXPECT_EQ(record.substr(std::min(record.find("errormode="), record.size())), pszExpected + std::string("\r\n"))
        << record;
}
