/*
 * Judges a loaded comctl32 by the path it was loaded from and by the version it reports about
 * itself. The answer is text: empty for a match, otherwise a reason naming what was found, ready
 * for a failure message. Each check relies on the ones before it, so a missing module or export
 * ends the function early.
 */
#include "CommonControls6.h"

#include "WineOrWindows.h"

#include <shlwapi.h>

#include <algorithm>
#include <cctype>

namespace
{

// Lower case: XP names the folder x86_Microsoft.Windows.Common-Controls_...,
// later systems and Wine in lower case.
constexpr const char kAssemblyFolder[] = "\\winsxs\\x86_microsoft.windows.common-controls_6595b64144ccf1df_6.0.";

std::string LowerCase(std::string text)
{
    // std::tolower is undefined for negative values, which a plain char above 0x7F can be, so each
    // character passes through unsigned char.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

std::string WhyNotCommonControls6(HMODULE hModule)
{
    if (!hModule)
        return "no comctl32 loaded";
    char szPath[MAX_PATH] = "";
    if (GetModuleFileNameA(hModule, szPath, sizeof szPath) == 0)
        return "no file name for the module";
    const auto pfnGetVersion =
        reinterpret_cast<DLLGETVERSIONPROC>(reinterpret_cast<void*>(GetProcAddress(hModule, "DllGetVersion")));
    DLLVERSIONINFO version{};
    version.cbSize = sizeof version;
    if (!pfnGetVersion || FAILED(pfnGetVersion(&version)))
        return std::string("no DllGetVersion in ") + szPath;
    const std::string described = std::string(szPath) + ", DllGetVersion " + std::to_string(version.dwMajorVersion) +
                                  "." + std::to_string(version.dwMinorVersion);
    if (LowerCase(szPath).find(kAssemblyFolder) == std::string::npos)
        return described + ": not from the Common-Controls 6.0 assembly";
    if (!RunsOnWine() && version.dwMajorVersion != 6)
        return described + ": not version 6";
    return "";
}
