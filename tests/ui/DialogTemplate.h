// Reads compiled dialog templates (DLGTEMPLATE and DLGTEMPLATEEX) back into
// plain values, so that tests can compare a template, field by field, with
// the one the resource script was meant to produce.
#pragma once

#include <windows.h>

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// A menu, class or control text in a template: a number (0xFFFF, then the
// number) or a text; the empty text means none.
struct TemplateName
{
    bool isOrdinal = false;
    WORD ordinal = 0;
    std::wstring text;

    static TemplateName Ordinal(WORD value) { return {true, value, {}}; }
    static TemplateName Text(std::wstring value) { return {false, 0, std::move(value)}; }
    bool operator==(const TemplateName&) const = default;
};
void PrintTo(const TemplateName& name, std::ostream* out);

// The predefined control classes, which templates name by number.
inline const TemplateName kButtonClass = TemplateName::Ordinal(0x0080);
inline const TemplateName kEditClass = TemplateName::Ordinal(0x0081);
inline const TemplateName kStaticClass = TemplateName::Ordinal(0x0082);
inline const TemplateName kComboBoxClass = TemplateName::Ordinal(0x0085);

struct DialogItem
{
    DWORD helpId = 0; // extended templates only
    DWORD exStyle = 0;
    DWORD style = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    // Signed as the dialog manager reads it: a classic template's 0xFFFF and
    // an extended one's 0xFFFFFFFF are both -1.
    int id = 0;
    TemplateName windowClass;
    TemplateName title;
    WORD extraCount = 0; // bytes of creation data
};

struct DialogTemplate
{
    bool extended = false;
    DWORD helpId = 0;
    DWORD exStyle = 0;
    DWORD style = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    TemplateName menu;
    TemplateName windowClass;
    std::wstring title;
    // Present with DS_SETFONT; weight, italic and charset in extended templates only.
    WORD pointSize = 0;
    WORD weight = 0;
    BYTE italic = 0;
    BYTE charset = 0;
    std::wstring typeface;
    std::vector<DialogItem> items;
};

// Parses the bytes of a template as they lie in the resource (DWORD aligned).
// nullopt when anything would run past the end.
std::optional<DialogTemplate> ParseDialogTemplate(const void* data, size_t size);

// Loads dialog resource `id` of `language` from `module` and parses it.
std::optional<DialogTemplate> LoadDialogTemplate(HMODULE module, WORD id, LANGID language);
