// Prints how far the C runtimes' own "0x%08X" scan agrees with
// ParseHexValue on the generated texts: glibc natively; msvcrt and mingw's
// ANSI stdio replacement under Wine. It asserts nothing: the runtimes are
// allowed to differ, and which of them does is what it shows.

#include "RuntimeScan.h"
#include "ScanfTexts.h"
#include "memory/HexValue.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

namespace
{

using Scan = std::optional<uint32_t> (*)(const std::string&);

std::optional<uint32_t> RuntimeScan(const std::string& text)
{
    unsigned int value = 0;
    if (RuntimeScanHex(text.c_str(), &value) == 1)
        return value;
    return std::nullopt;
}

#ifdef _WIN32
// In C++ code sscanf is mingw's own replacement of msvcrt's.
std::optional<uint32_t> CxxScan(const std::string& text)
{
    unsigned int value = 0;
    if (std::sscanf(text.c_str(), "0x%08X", &value) == 1)
        return value;
    return std::nullopt;
}
#endif

std::string Printable(const std::string& text)
{
    std::string out;
    for (unsigned char ch : text)
    {
        if (ch >= 0x20 && ch < 0x7F)
        {
            out += static_cast<char>(ch);
            continue;
        }
        char escape[8];
        std::snprintf(escape, sizeof escape, "\\x%02X", ch);
        out += escape;
    }
    return out;
}

std::string Shown(const std::optional<uint32_t>& value)
{
    if (!value)
        return "refused";
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", *value);
    return text;
}

// Texts where the runtimes are known to part, read by each of them.
const char* const kLandmarks[] = {"0x0x123456789", "0x-0x123456789", "0x0xg", "0x0x", "0x+12345678", "0x 1A"};

void Report(const char* pszName, Scan scan)
{
    for (const char* pszText : kLandmarks)
    {
        uint32_t value = 0;
        std::optional<uint32_t> ours;
        if (ParseHexValue(pszText, value))
            ours = value;
        std::printf("  landmark \"%s\": ours %s, %s %s\n", pszText, Shown(ours).c_str(), pszName,
                    Shown(scan(pszText)).c_str());
    }
    std::size_t texts = 0, differ = 0, differWithPrefix = 0;
    scanf_texts::ForEachText([&](const std::string& text) {
        ++texts;
        uint32_t value = 0;
        std::optional<uint32_t> ours;
        if (ParseHexValue(text.c_str(), value))
            ours = value;
        const std::optional<uint32_t> theirs = scan(text);
        if (ours == theirs)
            return;
        ++differ;
        differWithPrefix += scanf_texts::HasInnerRadixPrefix(text);
        if (differ <= 12)
            std::printf("  \"%s\": ours %s, %s %s\n", Printable(text).c_str(), Shown(ours).c_str(), pszName,
                        Shown(theirs).c_str());
    });
    std::printf("%s: %zu texts, %zu read differently (%zu of them with an inner radix prefix)\n", pszName, texts,
                differ, differWithPrefix);
}

} // namespace

int main()
{
#ifdef _WIN32
    Report("msvcrt sscanf", RuntimeScan);
    Report("mingw ANSI-stdio sscanf", CxxScan);
#else
    Report("glibc sscanf", RuntimeScan);
#endif
    return 0;
}
