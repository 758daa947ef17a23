#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "win32/Handle.h"

#include <type_traits>

namespace
{

static_assert(!std::is_copy_constructible_v<ProcessHandle> && !std::is_copy_assignable_v<ProcessHandle>);
static_assert(std::is_nothrow_move_constructible_v<FileHandle> && std::is_nothrow_move_assignable_v<FileHandle>);
static_assert(!std::is_convertible_v<ProcessHandle, bool>, "only an explicit test for emptiness");

bool IsOpen(HANDLE handle)
{
    DWORD flags = 0;
    return GetHandleInformation(handle, &flags) != 0;
}

HANDLE NewEvent()
{
    return CreateEventA(nullptr, TRUE, FALSE, nullptr);
}

TEST(HandleOwner, ClosesWhatItOwnsWhenItGoesOutOfScope)
{
    HANDLE raw = NewEvent();
    ASSERT_TRUE(IsOpen(raw));
    {
        const EventHandle owner(raw);
        EXPECT_TRUE(owner);
        EXPECT_EQ(owner.get(), raw);
    }
    EXPECT_FALSE(IsOpen(raw));
}

TEST(HandleOwner, MovingHandsOverWithoutClosingAndLeavesTheSourceEmpty)
{
    HANDLE raw = NewEvent();
    EventHandle source(raw);
    EventHandle moved(std::move(source));
    EXPECT_FALSE(source);
    EXPECT_EQ(source.get(), nullptr);
    EXPECT_EQ(moved.get(), raw);

    HANDLE other = NewEvent();
    EventHandle assigned(other);
    assigned = std::move(moved);
    EXPECT_FALSE(IsOpen(other)) << "the value it held before is closed";
    EXPECT_TRUE(IsOpen(raw));
    EXPECT_EQ(assigned.get(), raw);

    // Through a reference, as a self-move happens in real code.
    EventHandle& same = assigned;
    assigned = std::move(same);
    EXPECT_TRUE(IsOpen(raw)) << "a self-move keeps the value";
    EXPECT_EQ(assigned.get(), raw);
}

TEST(HandleOwner, ReleaseGivesUpTheValueAndResetReplacesIt)
{
    HANDLE first = NewEvent();
    HANDLE second = NewEvent();
    {
        EventHandle owner(first);
        owner.reset(second);
        EXPECT_FALSE(IsOpen(first));
        owner.reset(second);
        EXPECT_TRUE(IsOpen(second)) << "resetting to the value it holds keeps it open";
        EXPECT_EQ(owner.release(), second);
        EXPECT_FALSE(owner);
    }
    EXPECT_TRUE(IsOpen(second)) << "a released value is the caller's to close";
    CloseHandle(second);

    EventHandle owner(NewEvent());
    HANDLE third = owner.get();
    owner.reset();
    EXPECT_FALSE(IsOpen(third));
    EXPECT_FALSE(owner);
}

// Files and snapshots report failure with INVALID_HANDLE_VALUE, the others
// with NULL: each owner is empty for its own failure value only.
TEST(HandleOwner, EachKindIsEmptyForTheValueItsCallsReturnOnFailure)
{
    EXPECT_FALSE(FileHandle());
    EXPECT_EQ(FileHandle().get(), INVALID_HANDLE_VALUE);
    EXPECT_FALSE(FileHandle(CreateFileA("Z:\\no such folder\\no such file", GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr)));
    EXPECT_FALSE(SnapshotHandle());
    EXPECT_FALSE(ProcessHandle());
    EXPECT_EQ(ProcessHandle().get(), nullptr);
    EXPECT_FALSE(ProcessHandle(OpenProcess(PROCESS_VM_READ, FALSE, 0xFFFFFFF0)));
    EXPECT_FALSE(MappedView());
    EXPECT_FALSE(LocalMemory());

    char szPath[MAX_PATH];
    ASSERT_NE(GetModuleFileNameA(nullptr, szPath, MAX_PATH), 0u);
    HANDLE raw =
        CreateFileA(szPath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(raw, INVALID_HANDLE_VALUE);
    {
        const FileHandle file(raw);
        EXPECT_TRUE(file);
    }
    EXPECT_FALSE(IsOpen(raw));
}

TEST(MappedView, UnmapsTheViewButOutlivesItsMappingHandle)
{
    constexpr DWORD kSize = 0x10000;
    MappingHandle mapping(CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kSize, nullptr));
    ASSERT_TRUE(mapping);
    void* pAddress = nullptr;
    {
        const MappedView view(MapViewOfFile(mapping.get(), FILE_MAP_WRITE, 0, 0, kSize));
        ASSERT_TRUE(view);
        pAddress = view.get();
        mapping.reset();
        static_cast<unsigned char*>(view.get())[kSize - 1] = 0x5A;
        MEMORY_BASIC_INFORMATION info = {};
        ASSERT_NE(VirtualQuery(pAddress, &info, sizeof(info)), 0u);
        EXPECT_EQ(info.Type, static_cast<DWORD>(MEM_MAPPED));
    }
    MEMORY_BASIC_INFORMATION info = {};
    ASSERT_NE(VirtualQuery(pAddress, &info, sizeof(info)), 0u);
    EXPECT_NE(info.Type, static_cast<DWORD>(MEM_MAPPED)) << "state " << info.State;
}

TEST(LocalMemory, FreesItsBufferWhenItGoesOutOfScope)
{
    // Far above the size from which the heap gives a block pages of its own,
    // on Windows and on Wine alike, so freeing it hands the pages back.
    constexpr SIZE_T kLength = 16 << 20;
    void* pAddress = nullptr;
    {
        const LocalMemory buffer(LocalAlloc(LMEM_FIXED, kLength));
        ASSERT_TRUE(buffer);
        pAddress = buffer.get();
        static_cast<unsigned char*>(pAddress)[kLength - 1] = 0x5A;
        MEMORY_BASIC_INFORMATION info = {};
        ASSERT_NE(VirtualQuery(pAddress, &info, sizeof(info)), 0u);
        ASSERT_EQ(info.State, static_cast<DWORD>(MEM_COMMIT));
    }
    MEMORY_BASIC_INFORMATION info = {};
    ASSERT_NE(VirtualQuery(pAddress, &info, sizeof(info)), 0u);
    EXPECT_NE(info.State, static_cast<DWORD>(MEM_COMMIT)) << "the buffer was not freed";
}

} // namespace
