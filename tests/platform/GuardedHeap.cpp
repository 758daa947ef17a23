#include "GuardedHeap.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

namespace
{

// Before the caller's bytes: the size asked for, in a head as large as the
// alignment that malloc gives, so the caller's bytes keep that alignment.
constexpr size_t kHeadBytes = 16;
// After them: enough for a terminator of either width and then some.
constexpr size_t kGuardBytes = 16;
constexpr unsigned char kGuardByte = 0xFD;

// Any thread may free a block.
std::atomic<unsigned> g_nOverruns = 0;
std::atomic<size_t> g_cbLastOverrun = 0;

void* Take(size_t cb) noexcept
{
    // For cb = 10 this takes 42 bytes: the head at 0 to 15, the caller's at 16 to 25, the guard at
    // 26 to 41.
    auto* pBlock = static_cast<unsigned char*>(std::malloc(kHeadBytes + cb + kGuardBytes));
    if (pBlock == nullptr)
        return nullptr;
    std::memcpy(pBlock, &cb, sizeof cb);
    std::memset(pBlock + kHeadBytes + cb, kGuardByte, kGuardBytes);
    return pBlock + kHeadBytes;
}

void Give(void* p) noexcept
{
    // Deleting null is allowed and does nothing; there is no head before it to read.
    if (p == nullptr)
        return;
    unsigned char* pBlock = static_cast<unsigned char*>(p) - kHeadBytes;
    size_t cb = 0;
    std::memcpy(&cb, pBlock, sizeof cb);
    const unsigned char* pGuard = pBlock + kHeadBytes + cb;
    for (size_t i = 0; i < kGuardBytes; ++i)
    {
        if (pGuard[i] != kGuardByte)
        {
            ++g_nOverruns;
            g_cbLastOverrun = cb;
            // One changed byte is enough: a block counts once, however many guard bytes differ.
            break;
        }
    }
    std::free(pBlock);
}

void* TakeOrThrow(size_t cb)
{
    if (void* p = Take(cb))
        return p;
    throw std::bad_alloc();
}

} // namespace

unsigned GuardedHeapOverruns()
{
    return g_nOverruns;
}

size_t GuardedHeapLastOverrunSize()
{
    return g_cbLastOverrun;
}

void* operator new(size_t cb)
{
    return TakeOrThrow(cb);
}

void* operator new[](size_t cb)
{
    return TakeOrThrow(cb);
}

void* operator new(size_t cb, const std::nothrow_t&) noexcept
{
    return Take(cb);
}

void* operator new[](size_t cb, const std::nothrow_t&) noexcept
{
    return Take(cb);
}

void operator delete(void* p) noexcept
{
    Give(p);
}

void operator delete[](void* p) noexcept
{
    Give(p);
}

void operator delete(void* p, size_t) noexcept
{
    Give(p);
}

void operator delete[](void* p, size_t) noexcept
{
    Give(p);
}

void operator delete(void* p, const std::nothrow_t&) noexcept
{
    Give(p);
}

void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    Give(p);
}
