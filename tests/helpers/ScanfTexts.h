#pragma once

// Texts for comparing ParseHexValue with a C runtime's own "0x%08X" scan:
// every short text over a small alphabet, and random longer ones over an
// alphabet rich in what the scan treats specially (the literal, signs, radix
// prefixes, white space, digits of both cases, non-digits, a high byte);
// and the reference they are compared with, the scan as ParseHexValue's
// rule reads it.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <random>
#include <string>

namespace scanf_texts
{

inline constexpr char kShortAlphabet[] = "0xX+- \t1aFg\xA0";
inline constexpr char kRandomAlphabet[] = "00xxX+- \t\n\v\f\r0123456789abcdefABCDEFgz\xA0";
inline constexpr std::size_t kRandomCount = 2'000'000;
inline constexpr std::size_t kMaxRandomLength = 16;

// Every text of up to maxLength characters over the alphabet, each one
// after the given head.
template <class Visit>
void ForEachShortText(const std::string& head, std::size_t maxLength, Visit&& visit)
{
    constexpr std::size_t kLetters = sizeof(kShortAlphabet) - 1;
    for (std::size_t length = 0; length <= maxLength; ++length)
    {
        std::size_t total = 1;
        for (std::size_t i = 0; i < length; ++i)
            total *= kLetters;
        std::string text = head + std::string(length, ' ');
        for (std::size_t n = 0; n < total; ++n)
        {
            std::size_t rest = n;
            for (std::size_t i = 0; i < length; ++i, rest /= kLetters)
                text[head.size() + i] = kShortAlphabet[rest % kLetters];
            visit(text);
        }
    }
}

// The same texts on every toolchain: the engine's raw output is fixed by
// the standard, unlike the distributions.
template <class Visit>
void ForEachRandomText(Visit&& visit)
{
    constexpr std::size_t kLetters = sizeof(kRandomAlphabet) - 1;
    std::mt19937 engine(20240607u);
    std::string text;
    for (std::size_t n = 0; n < kRandomCount; ++n)
    {
        text.clear();
        // Most texts start with the literal, or nearly every one is refused
        // at its first character.
        if (engine() % 8 != 0)
            text = "0x";
        const std::size_t length = engine() % (kMaxRandomLength + 1);
        while (text.size() < length)
            text += kRandomAlphabet[engine() % kLetters];
        visit(text);
    }
}

template <class Visit>
void ForEachText(Visit&& visit)
{
    ForEachShortText("", 4, visit);
    ForEachShortText("0x", 6, visit);
    ForEachRandomText(visit);
}

// Whether the field after the literal starts (past white space and a sign)
// with a radix prefix of its own.
inline bool HasInnerRadixPrefix(const std::string& text)
{
    if (text.compare(0, 2, "0x") != 0)
        return false;
    std::size_t i = 2;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    return i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X');
}

// The C runtime's own scan of the text, as written: "0x%08X".
inline std::optional<uint32_t> ScanAsWritten(const std::string& text)
{
    unsigned int value = 0;
    if (std::sscanf(text.c_str(), "0x%08X", &value) == 1)
        return value;
    return std::nullopt;
}

// What ParseHexValue is held to. The scan counts an inner "0x" against the
// field's eight characters, where the rule lets it take none; widening the
// field by those two gives the rule's reading, the one known difference
// taken out.
inline std::optional<uint32_t> ScanReference(const std::string& text)
{
    if (!HasInnerRadixPrefix(text))
        return ScanAsWritten(text);
    unsigned int value = 0;
    if (std::sscanf(text.c_str(), "0x%10X", &value) == 1)
        return value;
    return std::nullopt;
}

} // namespace scanf_texts
