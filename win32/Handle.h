// Owners for the kernel objects and system buffers the program opens: each
// value has exactly one owner, which closes it when it goes out of scope, so
// every path out of a function closes what it opened.
//
// To use: wrap the value straight from the call that returns it, test the
// owner before use, and pass get() to the calls that need the raw value.
//
//     ProcessHandle process(::OpenProcess(access, FALSE, processId));
//     if (!process)
//         return;
//     ::ReadProcessMemory(process.get(), ...);
//
// The owners are move-only: moving hands the value over and leaves the source
// empty; copying is refused at compile time, so nothing is closed twice.
#pragma once

#include <windows.h>

#include <utility>

// Traits name the value type, the value that means "nothing owned" and the
// call that gives the value back to the system.
template <typename Traits>
class UniqueOwner
{
public:
    using Type = typename Traits::Type;

    UniqueOwner() noexcept = default;
    explicit UniqueOwner(Type value) noexcept : m_value(value) {}
    ~UniqueOwner() { reset(); }

    UniqueOwner(UniqueOwner&& other) noexcept : m_value(other.release()) {}
    UniqueOwner& operator=(UniqueOwner&& other) noexcept
    {
        // release() first, so a self-move keeps the value instead of closing it.
        reset(other.release());
        return *this;
    }

    UniqueOwner(const UniqueOwner&) = delete;
    UniqueOwner& operator=(const UniqueOwner&) = delete;

    Type get() const noexcept { return m_value; }

    // Gives the value up without closing it; the caller now owns it.
    [[nodiscard]] Type release() noexcept { return std::exchange(m_value, Traits::Invalid()); }

    // Closes what is owned (if anything) and takes the new value.
    void reset(Type value = Traits::Invalid()) noexcept
    {
        Type old = std::exchange(m_value, value);
        if (old != Traits::Invalid() && old != value)
            Traits::Close(old);
    }

    explicit operator bool() const noexcept { return m_value != Traits::Invalid(); }

private:
    Type m_value = Traits::Invalid();
};

// Traits of a value that is null when nothing is owned and that pfnClose
// gives back to the system; most owners need nothing more.
template <typename T, auto pfnClose>
struct ClosedBy
{
    using Type = T;
    static Type Invalid() noexcept { return nullptr; }
    static void Close(Type value) noexcept { pfnClose(value); }
};

// Process, thread, token and mapping handles: the calls that open them return NULL
// on failure.
using NullHandleTraits = ClosedBy<HANDLE, &::CloseHandle>;

// Files and toolhelp snapshots: their calls return INVALID_HANDLE_VALUE on failure.
struct InvalidHandleTraits : NullHandleTraits
{
    static Type Invalid() noexcept { return INVALID_HANDLE_VALUE; }
};

// A view of a file mapping; it stays valid after its mapping handle is closed.
using MappedViewTraits = ClosedBy<void*, &::UnmapViewOfFile>;

// Buffers from LocalAlloc, and those that FormatMessage allocates for its text.
using LocalMemoryTraits = ClosedBy<HLOCAL, &::LocalFree>;

// A DLL that the program loads itself, given back with FreeLibrary.
using LoadedModuleTraits = ClosedBy<HMODULE, &::FreeLibrary>;

// A vectored exception handler, removed again with its registration.
using VectoredHandlerTraits = ClosedBy<PVOID, &::RemoveVectoredExceptionHandler>;

// A hook of one thread's messages, taken off again with UnhookWindowsHookEx.
using WindowsHookTraits = ClosedBy<HHOOK, &::UnhookWindowsHookEx>;

using ProcessHandle = UniqueOwner<NullHandleTraits>;
using ThreadHandle = UniqueOwner<NullHandleTraits>;
using TokenHandle = UniqueOwner<NullHandleTraits>;
using MappingHandle = UniqueOwner<NullHandleTraits>;
using FileHandle = UniqueOwner<InvalidHandleTraits>;
using SnapshotHandle = UniqueOwner<InvalidHandleTraits>;
using MappedView = UniqueOwner<MappedViewTraits>;
using LocalMemory = UniqueOwner<LocalMemoryTraits>;
using LoadedModule = UniqueOwner<LoadedModuleTraits>;
using VectoredHandler = UniqueOwner<VectoredHandlerTraits>;
using WindowsHook = UniqueOwner<WindowsHookTraits>;
