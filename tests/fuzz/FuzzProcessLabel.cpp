// A label made from any identifier and name reads back to the identifier,
// never exceeds the longest label, and carries the name cut at its limit;
// any text at all parses as ParseHexValue reads it.

#include "memory/HexValue.h"
#include "memory/ProcessLabel.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace
{

[[noreturn]] void Fail(const char* pszWhat, const std::string& label)
{
    std::fprintf(stderr, "%s: label of %zu characters \"%s\"\n", pszWhat, label.size(), label.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    // The whole input as text: a label-shaped or any other entry text.
    const auto text = std::make_unique<char[]>(size + 1);
    std::memcpy(text.get(), data, size);
    text[size] = '\0';
    uint32_t fromLabel = 1, fromHex = 1;
    const bool labelParsed = ParseProcessLabel(text.get(), fromLabel);
    const bool hexParsed = text[0] != '\0' && ParseHexValue(text.get(), fromHex);
    if (labelParsed != hexParsed || fromLabel != fromHex)
        Fail("label and hex readings differ", text.get());

    // The first four bytes as the identifier, the rest as the name, in an
    // exactly-sized array without a terminator once it is long enough to
    // fill a process entry's.
    if (size < 4)
        return 0;
    uint32_t id = 0;
    std::memcpy(&id, data, 4);
    const std::size_t nameBytes = size - 4;
    const bool terminated = nameBytes < kMaxExeFileLength + 1;
    const auto name = std::make_unique<char[]>(nameBytes + (terminated ? 1 : 0));
    std::memcpy(name.get(), data + 4, nameBytes);
    if (terminated)
        name[nameBytes] = '\0';

    const std::string label = FormatProcessLabel(id, name.get());
    if (label.size() > kMaxProcessLabelLength)
        Fail("too long", label);
    char head[16];
    std::snprintf(head, sizeof head, "0x%08X - ", id);
    const std::size_t nameLength = strnlen(name.get(), std::min(nameBytes, kMaxExeFileLength));
    if (label != std::string(head) + std::string(name.get(), nameLength))
        Fail("not the head and the name", label);
    uint32_t back = ~id;
    if (!ParseProcessLabel(label.c_str(), back) || back != id)
        Fail("does not read back", label);
    return 0;
}
