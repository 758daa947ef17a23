// GoogleTest's hook for ports, found ahead of its own empty one in the
// Windows build. The win32-thread mingw toolchain, which keeps Kavoster.exe
// loadable on Windows XP, has no std::mutex or std::condition_variable;
// GoogleTest's thread-safe build needs them only for its Notification,
// which this port gives it over a Win32 event instead. Everything else in
// that build (its Mutex, its thread-local storage, the death tests) is
// GoogleTest's own Win32 code.
#ifndef KAVOSTER_TESTS_GTEST_PORT_H
#define KAVOSTER_TESTS_GTEST_PORT_H

#define GTEST_HAS_NOTIFICATION_ 1

namespace testing::internal
{

// Lets a controlling thread hold the threads it starts until it notifies
// them; made and destroyed on the controlling thread.
class Notification
{
public:
    Notification();
    ~Notification();
    Notification(const Notification&) = delete;
    Notification& operator=(const Notification&) = delete;

    void Notify();
    void WaitForNotification();

private:
    void* m_hEvent; // a manual-reset event; windows.h stays out of every test
};

} // namespace testing::internal

#endif
