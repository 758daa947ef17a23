// Something done once for the whole process, whichever thread asks first: a
// thread that asks while it is being done waits until it is done. Windows
// XP has no one-time initialisation call of its own, and the program builds
// its function-local statics without the runtime's lock
// (-fno-threadsafe-statics), so this is the one way it does a thing once.
//
// To use: a `Once` at namespace scope (constant-initialised, so it is ready
// before any constructor runs), and `once.Run([]() noexcept { ... })` before
// each use of what it makes. What runs must not throw: a waiter would wait
// for ever.
#pragma once

#include <windows.h>

#include <atomic>

class Once
{
public:
    constexpr Once() noexcept = default;
    Once(const Once&) = delete;
    Once& operator=(const Once&) = delete;

    template <class Function>
    void Run(Function&& function) noexcept
    {
        static_assert(noexcept(function()), "what runs once must not throw");
        if (m_state.load(std::memory_order_acquire) == kDone)
            return;
        int expected = kNotYet;
        if (m_state.compare_exchange_strong(expected, kRunning, std::memory_order_acq_rel))
        {
            function();
            m_state.store(kDone, std::memory_order_release);
            return;
        }
        while (m_state.load(std::memory_order_acquire) != kDone)
            ::Sleep(0);
    }

private:
    enum : int { kNotYet, kRunning, kDone };
    std::atomic<int> m_state{kNotYet};
};
static_assert(std::atomic<int>::is_always_lock_free);

// A thread slot of the system's, allocated on the first ask of any thread:
// thread_local is emulated by this toolchain, which allocates on a thread's
// first use and aborts when that fails, where here a failure is a result.
class ThreadSlot
{
public:
    constexpr ThreadSlot() noexcept = default;

    // The slot's index; TLS_OUT_OF_INDEXES when the system had none to give.
    DWORD Index() noexcept
    {
        m_once.Run([this]() noexcept { m_dwIndex = ::TlsAlloc(); });
        return m_dwIndex;
    }

private:
    Once m_once;
    DWORD m_dwIndex = TLS_OUT_OF_INDEXES;
};
