// CComboBox on a real combo box: an entry's text read into a CString whole,
// into a buffer that holds it and its terminator, and nothing written when
// there is no such entry.
#include <gtest/gtest.h>

#include "GuardedHeap.h"
#include "platform/CComboBox.h"

#include <string>

namespace
{

// A combo box of its own, destroyed with the fixture.
class ComboBoxFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_list.m_hWnd = ::CreateWindowExW(0, L"COMBOBOX", L"", WS_POPUP | CBS_DROPDOWNLIST, 0, 0, 200, 100, nullptr,
                                          nullptr, ::GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(m_list.m_hWnd, nullptr) << "error " << ::GetLastError();
    }
    void TearDown() override
    {
        if (m_list.m_hWnd != nullptr)
            ::DestroyWindow(m_list.m_hWnd);
        m_list.m_hWnd = nullptr;
    }

    CComboBox m_list;
};

} // namespace

TEST_F(ComboBoxFixture, GetLBTextReadsTheWholeEntryOrLeavesTheStringAsItWas)
{
    // 272 characters: the longest process label the list holds.
    const std::string strLong = "0x0000ABCD - " + std::string(259, 'x');
    for (const char* pszEntry : {"0x00000010 - first.exe", "", strLong.c_str()})
        ASSERT_GE(m_list.AddString(pszEntry), 0);

    const struct
    {
        const char* pszCase;
        int nIndex;
        int nExpected;
        std::string strExpected;
    } cases[] = {
        {"an ordinary entry", 0, 22, "0x00000010 - first.exe"},
        {"an empty entry", 1, 0, ""},
        {"the longest label", 2, 272, strLong},
        {"past the last entry", 3, CB_ERR, "sentinel"},
        {"no selection", -1, CB_ERR, "sentinel"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszCase);
        CString strText = "sentinel";
        EXPECT_EQ(m_list.GetLBText(c.nIndex, strText), c.nExpected);
        EXPECT_EQ(strText.Str(), c.strExpected);
    }
}

TEST_F(ComboBoxFixture, GetLBTextReadsEveryLengthIntoABufferThatHoldsItsTerminator)
{
    // Every length modulo 16, twice over: whatever the heap rounds a block
    // up to, some length fills its block exactly. The guarded heap sees a
    // terminator written past the buffer that the heap itself would take.
    constexpr size_t kLongest = 40;
    for (size_t nLength = 1; nLength <= kLongest; ++nLength)
        ASSERT_GE(m_list.AddString(std::string(nLength, static_cast<char>('a' + nLength % 26)).c_str()), 0);

    const unsigned nOverrunsBefore = GuardedHeapOverruns();
    for (size_t nLength = 1; nLength <= kLongest; ++nLength)
    {
        SCOPED_TRACE(nLength);
        CString strText;
        EXPECT_EQ(m_list.GetLBText(static_cast<int>(nLength - 1), strText), static_cast<int>(nLength));
        EXPECT_EQ(strText.Str(), std::string(nLength, static_cast<char>('a' + nLength % 26)));
    }
    EXPECT_EQ(GuardedHeapOverruns(), nOverrunsBefore)
        << "the last buffer written past held " << GuardedHeapLastOverrunSize() << " bytes";
}
