#include "memory/HexValue.h"

namespace
{

// The field after the literal "0x" is eight characters wide; a sign takes
// one of them.
constexpr int kFieldWidth = 8;

// The C locale's white space, which the field skips before it starts.
bool IsScanSpace(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r';
}

int HexDigitValue(char ch)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    return -1;
}

} // namespace

bool ParseHexValue(const char* pszText, uint32_t& nValue)
{
    if (pszText == nullptr)
        return false;

    // The literal part matches exactly: no blank before it, no capital X.
    const char* p = pszText;
    if (p[0] != '0' || p[1] != 'x')
        return false;
    p += 2;

    while (IsScanSpace(*p))
        ++p;

    int width = kFieldWidth;
    bool negative = false;
    if (*p == '+' || *p == '-')
    {
        negative = *p == '-';
        ++p;
        --width;
    }

    // A second "0x" is a radix prefix only when a digit follows it; in
    // "0x0xg" the 0 is the number. The prefix takes nothing of the width.
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && HexDigitValue(p[2]) >= 0)
        p += 2;

    // At most eight digits, so the sum cannot overflow 32 bits.
    uint32_t value = 0;
    int taken = 0;
    for (; taken < width; ++taken, ++p)
    {
        const int digit = HexDigitValue(*p);
        if (digit < 0)
            break;
        value = value * 16u + static_cast<uint32_t>(digit);
    }
    if (taken == 0)
        return false;

    nValue = negative ? 0u - value : value;
    return true;
}
