// The version resource as compiled, read back through the version service
// from this test's own file, which carries the program's resources.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace
{

// Gives back an empty vector when any step fails, so each test asserts that the block is not empty
// before querying it. VerQueryValueA returns pointers into this block, not copies, so the vector
// must outlive whatever is read through them.
std::vector<BYTE> OwnVersionBlock()
{
    char path[MAX_PATH + 1] = "";
    // The array has one zeroed byte beyond the size passed, so even a path cut at MAX_PATH
    // characters stays terminated.
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSizeA(path, &handle);
    std::vector<BYTE> block(size);
    // A size of 0 skips the read; a failed read drops the zero-filled buffer, which would
    // otherwise pass for a block.
    if (size == 0 || !GetFileVersionInfoA(path, handle, size, block.data()))
        block.clear();
    return block;
}

} // namespace

TEST(VersionResource, FixedPartIsVersion1_1_0_2OfA32BitWindowsApplication)
{
    std::vector<BYTE> block = OwnVersionBlock();
    ASSERT_FALSE(block.empty());
    void* data = nullptr;
    UINT length = 0;
    // The root query "\\" yields the fixed part, which has no language.
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\", &data, &length));
    ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
    const auto& info = *static_cast<const VS_FIXEDFILEINFO*>(data);
    EXPECT_EQ(info.dwSignature, 0xFEEF04BDu);
    // Each half holds two 16-bit numbers, high word first: 0x00010001 is 1.1 and 0x00000002 is
    // 0.2, together 1.1.0.2.
    EXPECT_EQ(info.dwFileVersionMS, 0x00010001u);
    EXPECT_EQ(info.dwFileVersionLS, 0x00000002u);
    EXPECT_EQ(info.dwProductVersionMS, 0x00010001u);
    EXPECT_EQ(info.dwProductVersionLS, 0x00000002u);
    EXPECT_EQ(info.dwFileFlagsMask, 0x3Fu);
    EXPECT_EQ(info.dwFileFlags, 0u);
    EXPECT_EQ(info.dwFileOS, static_cast<DWORD>(VOS__WINDOWS32));
    EXPECT_EQ(info.dwFileType, static_cast<DWORD>(VFT_APP));
    EXPECT_EQ(info.dwFileSubtype, 0u);
    EXPECT_EQ(info.dwFileDateMS, 0u);
    EXPECT_EQ(info.dwFileDateLS, 0u);
}

TEST(VersionResource, TranslationIsUsEnglishUnicode)
{
    std::vector<BYTE> block = OwnVersionBlock();
    ASSERT_FALSE(block.empty());
    void* data = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", &data, &length));
    // Exactly one language and code page pair, 4 bytes; a second translation would make it 8.
    ASSERT_EQ(length, 2 * sizeof(WORD));
    const auto* words = static_cast<const WORD*>(data);
    EXPECT_EQ(words[0], 0x0409);
    // 0x04B0 is 1200, the UTF-16 code page.
    EXPECT_EQ(words[1], 0x04B0);
}

TEST(VersionResource, StringTableHoldsEveryValue)
{
    std::vector<BYTE> block = OwnVersionBlock();
    ASSERT_FALSE(block.empty());
    struct Case
    {
        const char* name;
        const char* value;
    };
    const Case cases[] = {
        {"Comments", ""},
        {"CompanyName", "Kavoster developers"},
        {"FileDescription", "Kavoster"},
        {"FileVersion", "1, 1, 0, 2"},
        {"InternalName", "Kavoster"},
        {"LegalCopyright", "Copyright (C) 2026 Kavoster developers"},
        {"LegalTrademarks", ""},
        {"OriginalFilename", "Kavoster.EXE"},
        {"PrivateBuild", ""},
        {"ProductName", "Kavoster Application"},
        {"ProductVersion", "1, 1, 0, 2"},
        {"SpecialBuild", ""},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        SCOPED_TRACE(testing::Message() << "case " << i << ": " << cases[i].name);
        // The table's name is the translation pair in hexadecimal, 0409 then 04b0.
        std::string query = std::string("\\StringFileInfo\\040904b0\\") + cases[i].name;
        void* data = nullptr;
        UINT length = 0;
        // Empty values must be present too: a missing name fails here and ends the loop.
        ASSERT_TRUE(VerQueryValueA(block.data(), query.c_str(), &data, &length)) << query;
        // The length counts the terminator when there is text.
        std::string value(static_cast<const char*>(data), length);
        // "Kavoster" comes back with length 9 and is compared as 8 characters; an empty value
        // matches with or without a counted terminator.
        if (!value.empty() && value.back() == '\0')
            value.pop_back();
        EXPECT_EQ(value, cases[i].value);
    }
}
