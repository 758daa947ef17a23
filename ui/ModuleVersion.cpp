#include "ui/ModuleVersion.h"

#include "platform/Handle.h"

namespace
{

constexpr char kLabelFormat[] = "Kavoster v. %u.%u.%u.%u";

// The label's longest text: the format without its four "%u", four numbers of
// at most five digits ("65535"), and the terminator.
constexpr size_t kLongestLabel = (sizeof(kLabelFormat) - 1) - 4 * 2 + 4 * 5 + 1;
static_assert(kLongestLabel <= 64, "the version label must fit its 64-character buffer");

} // namespace

ModuleVersion::ModuleVersion() : m_szPath{}, m_dwVersionMS(0), m_dwVersionLS(0)
{
    if (ReadModulePath())
        ReadFileVersion();
}

BOOL ModuleVersion::ReadModulePath()
{
    HMODULE module = GetModuleHandleA(nullptr);
    DWORD length = GetModuleFileNameA(module, m_szPath, MAX_PATH);
    // A path that does not fit comes back cut off at the capacity, and the
    // system may leave it unterminated (Windows XP, and Wine today).
    if (length == 0 || length >= MAX_PATH)
    {
        m_szPath[0] = '\0';
        return FALSE;
    }
    m_szPath[length] = '\0';
    return TRUE;
}

BOOL ModuleVersion::ReadFileVersion()
{
    m_dwVersionMS = 0;
    m_dwVersionLS = 0;

    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSizeA(m_szPath, &handle);
    if (size == 0)
        return FALSE;

    LocalMemory block(LocalAlloc(LMEM_FIXED, size));
    if (!block)
        return FALSE;

    if (!GetFileVersionInfoA(m_szPath, handle, size, block.get()))
        return FALSE;
    void* fixedInfo = nullptr;
    UINT fixedLength = 0;
    if (!VerQueryValueA(block.get(), "\\", &fixedInfo, &fixedLength) || fixedInfo == nullptr ||
        fixedLength < sizeof(VS_FIXEDFILEINFO))
        return FALSE;

    const auto* info = static_cast<const VS_FIXEDFILEINFO*>(fixedInfo);
    m_dwVersionMS = info->dwFileVersionMS;
    m_dwVersionLS = info->dwFileVersionLS;
    return TRUE;
}

void FormatVersionLabel(DWORD dwVersionMS, DWORD dwVersionLS, char (&szLabel)[64])
{
    wsprintfA(szLabel, kLabelFormat, static_cast<unsigned>(dwVersionMS >> 16),
              static_cast<unsigned>(dwVersionMS & 0xFFFF), static_cast<unsigned>(dwVersionLS >> 16),
              static_cast<unsigned>(dwVersionLS & 0xFFFF));
}
