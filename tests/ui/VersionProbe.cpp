// Started by the version tests from paths of chosen lengths: reports what
// ModuleVersion read in this process, as one line on standard output.
//
//   path=<ReadModulePath> terminated=<0|1> length=<strlen> label=<label>
//
// ReadModulePath runs a second time on a path buffer filled with 'A', so that
// a buffer the system left unterminated shows as terminated=0.
#include "ui/ModuleVersion.h"

#include <cstdio>
#include <cstring>

int main()
{
    ModuleVersion version;
    char label[kMaxVersionLabelLength + 1];
    FormatVersionLabel(version.m_dwVersionMS, version.m_dwVersionLS, label);

    ModuleVersion again;
    std::memset(again.m_szPath, 'A', sizeof(again.m_szPath));
    BOOL pathRead = again.ReadModulePath();
    bool terminated = std::memchr(again.m_szPath, '\0', sizeof(again.m_szPath)) != nullptr;

    std::printf("path=%d terminated=%d length=%u label=%s\n", pathRead ? 1 : 0, terminated ? 1 : 0,
                terminated ? static_cast<unsigned>(std::strlen(again.m_szPath)) : 0u, label);
    return 0;
}
