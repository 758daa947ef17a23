// The file version of the running executable, read from its version resource
// for the about box's label. A plain record: construct it, and it holds the
// executable's path and the two version words, both 0 unless the whole read
// succeeded.
#pragma once

#include <windows.h>

struct ModuleVersion
{
    char m_szPath[MAX_PATH];
    DWORD m_dwVersionMS;
    DWORD m_dwVersionLS;

    // Reads the path of the running executable, then, if there is one, the
    // file version stored in that file.
    ModuleVersion();

    // TRUE when m_szPath holds the executable's whole path. A path too long
    // for the buffer, or with a character the ANSI code page lacks, counts as
    // none (m_szPath empty): a cut-off path, or one spelt with a look-alike,
    // names some other file, or none.
    BOOL ReadModulePath();

    // Reads the file version of the file named by m_szPath into the version
    // words; TRUE when both were read. On failure both words are 0.
    BOOL ReadFileVersion();
};

// The longest version label the buffer takes, without its terminator.
inline constexpr size_t kMaxVersionLabelLength = 63;

// "Kavoster v. 1.1.0.2": the four 16-bit numbers of the two version words in
// decimal, most significant first. The longest label, four times 65535, fits.
void FormatVersionLabel(DWORD dwVersionMS, DWORD dwVersionLS, char (&szLabel)[kMaxVersionLabelLength + 1]);
