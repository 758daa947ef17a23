// Names that the ANSI code page cannot spell, and the other names that the
// system's best fit makes of them: for the tests that plant a file or a
// viewer under the look-alike and check that it is never touched.
//
// To use:
//
//     ForEachLookAlike(root, L"tools", Planted::Folder,
//                      [&](const std::wstring& name, const std::string& lookAlike, PlantedNames& planted) {
//                          // both folders are there; plant under lookAlike, run the code under test on name
//                      });
//
// Wine 8's best fit, measured: on 1252 and 1251 "ę" (U+0119) becomes "e" and
// the full-width "＼" (U+FF3C) a real "\"; on 932 "é" becomes "e" and "¥"
// (U+00A5) "\", while "ę" becomes "?", which is no name, so 932 gets "é".
// Windows maps by its own best-fit tables, not measured here: the look-alike
// is always taken from the system the test runs on, and a character for which
// it finds none fails the test that asks, rather than letting it pass unseen.
#pragma once

#include <gtest/gtest.h>

#include "AnsiCodePage.h"
#include "WineOrWindows.h"

#include <windows.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

struct CodePageCharacters
{
    // Characters the code page lacks: one that becomes another letter, one
    // that becomes a separator, so that a look-alike of "kav＼tools" is the
    // folder "tools" inside "kav".
    std::vector<const wchar_t*> lacking;
    // Characters beyond ASCII that it has: a name holding one is spelt exactly.
    std::vector<const wchar_t*> held;
};

// The characters chosen for 1252, 1251 and 932; none for another code page.
inline CodePageCharacters CharactersOfThisCodePage()
{
    switch (::GetACP())
    {
    case 1252: return {{L"\u0119", L"\uFF3C"}, {L"\u00E9"}};
    case 1251: return {{L"\u0119", L"\uFF3C"}, {L"\u0451"}};
    case 932:
        // "＼" is a character of 932 (0x81 0x5F), whose second byte is "_".
        return {{L"\u00E9", L"\u00A5"}, {L"\uFF3C", L"\u8868"}};
    default: return {};
    }
}

// One character's case, for its trace: "U+119", then what the test made of
// it ("look-alike C:\...\kavetools"), if anything.
inline std::string CharacterTrace(const wchar_t* pszCharacter, const std::string& what = std::string())
{
    char szCode[16];
    std::snprintf(szCode, sizeof szCode, "U+%x", static_cast<unsigned>(*pszCharacter));
    return what.empty() ? szCode : szCode + (", " + what);
}

// Whether `name` has an exact form in the ANSI code page: its ANSI text
// names it again. Told by the way back, not by the call under test.
inline bool SpeltExactly(const std::wstring& name)
{
    return InWide(InAnsi(name)) == name;
}

// Whether `lookAlike`, the ANSI text of `name`, is another name that a file
// can have: a different one, with no "?" (the default character, which no
// file name holds).
inline bool IsAnotherName(const std::wstring& name, const std::string& lookAlike)
{
    return !SpeltExactly(name) && lookAlike.find('?') == std::string::npos;
}

// What a name is planted as: a folder, or a file, whose folders are made for it.
enum class Planted { Folder, File };

// Folders and files that a test makes under names of any characters, removed
// in reverse order when the owner goes: TempFolder lists its folder through
// the ANSI calls, which give such a name as its look-alike.
class PlantedNames
{
public:
    PlantedNames() = default;
    ~PlantedNames()
    {
        for (auto it = m_planted.rbegin(); it != m_planted.rend(); ++it)
        {
            if (it->second)
                ::RemoveDirectoryW(it->first.c_str());
            else
                ::DeleteFileW(it->first.c_str());
        }
    }
    PlantedNames(const PlantedNames&) = delete;
    PlantedNames& operator=(const PlantedNames&) = delete;

    // Makes each folder of `path` past its first nKept characters (a folder
    // that is there already), "a\b" of "C:\root\a\b" with nKept 7; false,
    // with GetLastError's reason, when one cannot be made.
    bool MakeFolders(const std::wstring& path, size_t nKept)
    {
        for (size_t nEnd = path.find(L'\\', nKept + 1);; nEnd = path.find(L'\\', nEnd + 1))
        {
            const std::wstring folder = path.substr(0, nEnd);
            if (!::CreateDirectoryW(folder.c_str(), nullptr))
                return false;
            m_planted.emplace_back(folder, true);
            if (nEnd == std::wstring::npos)
                return true;
        }
    }

    // A file that the test or the program under test makes at `path`.
    void AddFile(const std::wstring& path) { m_planted.emplace_back(path, false); }

    // A Folder's folders past nKept, as MakeFolders makes them; for a File,
    // the folders above it past nKept (none when it lies in the kept folder)
    // and the file itself, whoever makes it.
    bool Plant(const std::wstring& path, size_t nKept, Planted kind)
    {
        if (kind == Planted::Folder)
            return MakeFolders(path, nKept);
        const size_t nFolder = path.rfind(L'\\');
        if (nFolder > nKept && !MakeFolders(path.substr(0, nFolder), nKept))
            return false;
        AddFile(path);
        return true;
    }

private:
    std::vector<std::pair<std::wstring, bool>> m_planted; // path, whether a folder
};

namespace look_alike_detail
{

// The loop of both below: bLookAlikes tells which characters, and what the
// name's ANSI text must be.
template <typename Case>
void ForEachName(bool bLookAlikes, const std::wstring& root, const std::wstring& rest, Planted kind,
                 const Case& runCase)
{
    const CodePageCharacters characters = CharactersOfThisCodePage();
    SCOPED_TRACE(SystemTrace());
    for (const wchar_t* pszCharacter : bLookAlikes ? characters.lacking : characters.held)
    {
        const std::wstring name = root + L"\\kav" + pszCharacter + rest;
        const std::string ansi = InAnsi(name);
        SCOPED_TRACE(CharacterTrace(pszCharacter, (bLookAlikes ? "look-alike " : "spelt ") + ansi));
        if (bLookAlikes)
        {
            ASSERT_TRUE(IsAnotherName(name, ansi));
        }
        else
        {
            ASSERT_TRUE(SpeltExactly(name));
        }
        PlantedNames planted;
        ASSERT_TRUE(planted.Plant(name, root.size(), kind)) << "error " << ::GetLastError();
        if (bLookAlikes)
        {
            ASSERT_TRUE(planted.Plant(InWide(ansi), root.size(), kind)) << "error " << ::GetLastError();
        }
        runCase(name, ansi, planted);
        // As one loop in the test would: a case that could not go on ends the test.
        if (testing::Test::HasFatalFailure())
            return;
    }
}

} // namespace look_alike_detail

// Runs runCase(name, lookAlike, planted) once for each character that the
// code page lacks: name is root + "\kav", the character and rest; lookAlike
// its ANSI text, another name; both planted (root itself is there) and
// removed after the case with whatever the case adds to planted. Skips the
// test on a code page with no characters chosen.
template <typename Case>
void ForEachLookAlike(const std::wstring& root, const std::wstring& rest, Planted kind, const Case& runCase)
{
    if (CharactersOfThisCodePage().lacking.empty())
        GTEST_SKIP() << "no characters chosen for code page " << ::GetACP();
    look_alike_detail::ForEachName(true, root, rest, kind, runCase);
}

// The same for each character beyond ASCII that the code page has: the
// name's ANSI text, `spelt`, names it exactly, and only the name is planted.
template <typename Case>
void ForEachExactName(const std::wstring& root, const std::wstring& rest, Planted kind, const Case& runCase)
{
    look_alike_detail::ForEachName(false, root, rest, kind, runCase);
}
