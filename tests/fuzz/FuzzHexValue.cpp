// ParseHexValue on arbitrary text, held to glibc's "0x%08X" scan (with the
// one known difference, an inner radix prefix, taken out: ScanfTexts.h).

#include "ScanfTexts.h"
#include "memory/HexValue.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    // An exactly-sized, terminated copy: a read past the terminator faults.
    const auto text = std::make_unique<char[]>(size + 1);
    std::memcpy(text.get(), data, size);
    text[size] = '\0';

    constexpr uint32_t kUntouched = 0xA5A5A5A5u;
    uint32_t value = kUntouched;
    const bool accepted = ParseHexValue(text.get(), value);
    if (!accepted && value != kUntouched)
    {
        std::fprintf(stderr, "refused text changed the value to 0x%08X\n", value);
        std::abort();
    }

    // The text up to its first NUL, as both readers see it.
    const std::optional<uint32_t> reference = scanf_texts::ScanReference(text.get());
    if (accepted != reference.has_value() || (accepted && value != *reference))
    {
        std::fprintf(stderr, "ours %s 0x%08X, glibc %s 0x%08X\n", accepted ? "accepted" : "refused", value,
                     reference ? "accepted" : "refused", reference.value_or(0));
        std::abort();
    }
    return 0;
}
