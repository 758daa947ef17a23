// FormatHexPage on a block that is an exactly-sized copy of the input past
// its first two bytes, which give the page's offset, held to the page's
// reference (HexPageReference.h) with no blank bytes, with the lead bytes of
// code page 932, with every byte from 0x80 blank and with the table of each
// code page the tests state. A difference names its line and column.

#include "HexPageReference.h"
#include "hexview/HexPage.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{

using hex_page_reference::ColumnOf;
using hex_page_reference::ReferencePage;

[[noreturn]] void Fail(const char* pszWhat, std::size_t line, const std::string& page)
{
    std::fprintf(stderr, "%s at line %zu of a page of %zu characters\n", pszWhat, line, page.size());
    std::abort();
}

void Check(const uint8_t* block, uint32_t blockSize, uint32_t offset, const HexBlankBytes& blankBytes)
{
    const std::optional<std::string> page = FormatHexPage(block, blockSize, offset, blankBytes);
    const std::optional<std::string> reference = ReferencePage(block, blockSize, offset, blankBytes);
    if (!reference)
    {
        if (page)
            Fail("page past the end", 0, *page);
        return;
    }
    if (!page)
        Fail("no page", 0, std::string());
    if (page->size() != reference->size())
        Fail("wrong length", reference->size() / kHexLineLength, *page);
    for (std::size_t i = 0; i < page->size(); ++i)
        if ((*page)[i] != (*reference)[i])
            Fail(ColumnOf(i), i / kHexLineLength, *page);
}

std::vector<HexBlankBytes> Tables()
{
    std::vector<HexBlankBytes> tables = {
        kNoBlankBytes, LeadBytesFromRanges(hex_page_reference::kRanges932, sizeof hex_page_reference::kRanges932),
        hex_page_reference::kEveryHighByte};
    for (const auto& stated : hex_page_reference::kCodePageBlanks)
        tables.push_back(stated.blankBytes);
    return tables;
}

const std::vector<HexBlankBytes> kTables = Tables();

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const uint32_t offset = static_cast<uint32_t>(data[0] | (data[1] << 8));
    const uint32_t blockSize = static_cast<uint32_t>(size - 2);
    // new[] of 0 bytes still gives a pointer, as the capture's buffer does.
    const auto block = std::make_unique<uint8_t[]>(blockSize);
    std::memcpy(block.get(), data + 2, blockSize);
    for (const HexBlankBytes& blankBytes : kTables)
        Check(block.get(), blockSize, offset, blankBytes);
    return 0;
}
