#include "ui/ModuleVersion.h"

#include "win32/Handle.h"
#include "win32/PathText.h"
#include "win32/SystemPaths.h"

#include <cstring>
#include <string>

namespace
{

constexpr char kLabelFormat[] = "Kavoster v. %u.%u.%u.%u";

// The label's longest text: the format without its four "%u", and four
// numbers of at most five digits ("65535").
constexpr size_t kLongestLabel = (sizeof(kLabelFormat) - 1) - 4 * 2 + 4 * 5;
static_assert(kLongestLabel <= kMaxVersionLabelLength, "the longest version label must fit its buffer");

// The three calls of version.dll that the read needs. version.dll is not one
// of the system's known DLLs: imported, or loaded by its bare name, it would
// be taken from the program's own folder first, and whatever lay there would
// run with our rights. So it is loaded when the version is read, by its full
// path in the system folder.
class VersionLibrary
{
public:
    VersionLibrary()
    {
        const std::string folder = SystemFolder();
        if (folder.empty())
            return;
        m_module.reset(::LoadLibraryA(InFolder(folder, "version.dll").c_str()));
        m_pfnSize = Function<SizeCall>("GetFileVersionInfoSizeA");
        m_pfnInfo = Function<InfoCall>("GetFileVersionInfoA");
        m_pfnQuery = Function<QueryCall>("VerQueryValueA");
    }

    explicit operator bool() const { return m_pfnSize && m_pfnInfo && m_pfnQuery; }

    DWORD GetFileVersionInfoSizeA(const char* pszPath, DWORD* pdwHandle) const { return m_pfnSize(pszPath, pdwHandle); }
    BOOL GetFileVersionInfoA(const char* pszPath, DWORD dwHandle, DWORD dwSize, void* pData) const
    {
        return m_pfnInfo(pszPath, dwHandle, dwSize, pData);
    }
    BOOL VerQueryValueA(const void* pBlock, const char* pszSubBlock, void** ppBuffer, UINT* pnLength) const
    {
        return m_pfnQuery(pBlock, pszSubBlock, ppBuffer, pnLength);
    }

private:
    using SizeCall = DWORD(WINAPI*)(LPCSTR, LPDWORD);
    using InfoCall = BOOL(WINAPI*)(LPCSTR, DWORD, DWORD, LPVOID);
    using QueryCall = BOOL(WINAPI*)(LPCVOID, LPCSTR, LPVOID*, PUINT);

    template <typename Call>
    Call Function(const char* pszName) const
    {
        return m_module ? reinterpret_cast<Call>(reinterpret_cast<void*>(::GetProcAddress(m_module.get(), pszName)))
                        : nullptr;
    }

    LoadedModule m_module;
    SizeCall m_pfnSize = nullptr;
    InfoCall m_pfnInfo = nullptr;
    QueryCall m_pfnQuery = nullptr;
};

} // namespace

ModuleVersion::ModuleVersion() : m_szPath{}, m_dwVersionMS(0), m_dwVersionLS(0)
{
    if (ReadModulePath())
        ReadFileVersion();
}

BOOL ModuleVersion::ReadModulePath()
{
    // A whole path is shorter than MAX_PATH, so it fits with its terminator.
    const std::string path = ExecutablePath();
    std::memcpy(m_szPath, path.c_str(), path.size() + 1);
    return path.empty() ? FALSE : TRUE;
}

BOOL ModuleVersion::ReadFileVersion()
{
    m_dwVersionMS = 0;
    m_dwVersionLS = 0;

    const VersionLibrary library;
    if (!library)
        return FALSE;

    DWORD handle = 0;
    DWORD size = library.GetFileVersionInfoSizeA(m_szPath, &handle);
    if (size == 0)
        return FALSE;

    LocalMemory block(::LocalAlloc(LMEM_FIXED, size));
    if (!block)
        return FALSE;

    if (!library.GetFileVersionInfoA(m_szPath, handle, size, block.get()))
        return FALSE;
    void* fixedInfo = nullptr;
    UINT fixedLength = 0;
    if (!library.VerQueryValueA(block.get(), "\\", &fixedInfo, &fixedLength) || fixedInfo == nullptr ||
        fixedLength < sizeof(VS_FIXEDFILEINFO))
        return FALSE;

    const auto* info = static_cast<const VS_FIXEDFILEINFO*>(fixedInfo);
    m_dwVersionMS = info->dwFileVersionMS;
    m_dwVersionLS = info->dwFileVersionLS;
    return TRUE;
}

void FormatVersionLabel(DWORD dwVersionMS, DWORD dwVersionLS, char (&szLabel)[kMaxVersionLabelLength + 1])
{
    ::wsprintfA(szLabel, kLabelFormat, static_cast<unsigned>(dwVersionMS >> 16),
                static_cast<unsigned>(dwVersionMS & 0xFFFF), static_cast<unsigned>(dwVersionLS >> 16),
                static_cast<unsigned>(dwVersionLS & 0xFFFF));
}
