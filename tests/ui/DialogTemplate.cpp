/*
 * Turns the packed bytes of a compiled dialog template into plain structures. A bounds-checked
 * reader walks the bytes once, in order, and the parser asks it for one field after another in the
 * layout of the classic or the extended format. A read past the end marks the reader as failed for
 * good, so the parser can read on and test for success once at the end. The loader finds the
 * resource and hands its bytes to the parser.
 */
#include "DialogTemplate.h"

#include <cstring>

namespace
{

// Reads little-endian fields in order and keeps track of the position,
// refusing every read that would leave the template.
class TemplateReader
{
public:
    TemplateReader(const void* data, size_t size) : m_pData(static_cast<const unsigned char*>(data)), m_nSize(size) {}

    bool ok() const { return m_bOk; }

    template <typename T>
    T Read()
    {
        T value{};
        // The position never passes the size, so this subtraction cannot wrap. After one failure
        // every read returns zero and moves nothing.
        if (!m_bOk || m_nSize - m_nPos < sizeof(T))
        {
            m_bOk = false;
            return value;
        }
        // Copying avoids an unaligned access, since fields after a string can lie on any WORD
        // boundary.
        std::memcpy(&value, m_pData + m_nPos, sizeof(T));
        m_nPos += sizeof(T);
        return value;
    }

    std::wstring ReadString()
    {
        std::wstring text;
        for (;;)
        {
            WORD c = Read<WORD>();
            if (!m_bOk || c == 0)
                return text;
            text.push_back(static_cast<wchar_t>(c));
        }
    }

    TemplateName ReadName()
    {
        // The first WORD decides: FFFF 0080 is the ordinal 0x80, a single 0 is no name, and
        // anything else is already the first character of a text, so it is kept in front of the
        // rest.
        WORD first = Read<WORD>();
        if (first == 0xFFFF)
            return TemplateName::Ordinal(Read<WORD>());
        if (first == 0)
            return TemplateName::Text(L"");
        std::wstring text(1, static_cast<wchar_t>(first));
        text += ReadString();
        return TemplateName::Text(text);
    }

    void Skip(size_t count)
    {
        if (!m_bOk || m_nSize - m_nPos < count)
            m_bOk = false;
        else
            m_nPos += count;
    }

    // Items start on a DWORD boundary of the template.
    void AlignToDword() { Skip((4 - m_nPos % 4) % 4); }

private:
    const unsigned char* m_pData;
    size_t m_nSize;
    size_t m_nPos = 0;
    bool m_bOk = true;
};

} // namespace

void PrintTo(const TemplateName& name, std::ostream* out)
{
    if (name.isOrdinal)
    {
        *out << "#" << name.ordinal;
        return;
    }
    *out << '"';
    for (wchar_t c : name.text)
    {
        if (c >= 0x20 && c < 0x7F)
            *out << static_cast<char>(c);
        else
            *out << "\\u" << std::hex << static_cast<unsigned>(c) << std::dec;
    }
    *out << '"';
}

std::optional<DialogTemplate> ParseDialogTemplate(const void* data, size_t size)
{
    TemplateReader in(data, size);
    DialogTemplate dlg;

    WORD first = in.Read<WORD>();
    WORD second = in.Read<WORD>();
    WORD count = 0;
    // An extended template starts with version 1 and the signature 0xFFFF. In a classic one the
    // same two words are the halves of the style: C0 00 C8 80 reads as 0x00C0 and 0x80C8, giving
    // 0x80C800C0.
    dlg.extended = first == 1 && second == 0xFFFF;
    if (dlg.extended)
    {
        dlg.helpId = in.Read<DWORD>();
        dlg.exStyle = in.Read<DWORD>();
        dlg.style = in.Read<DWORD>();
    }
    else
    {
        dlg.style = MAKELONG(first, second);
        dlg.exStyle = in.Read<DWORD>();
    }
    count = in.Read<WORD>();
    dlg.x = in.Read<short>();
    dlg.y = in.Read<short>();
    dlg.cx = in.Read<short>();
    dlg.cy = in.Read<short>();
    dlg.menu = in.ReadName();
    dlg.windowClass = in.ReadName();
    dlg.title = in.ReadString();
    // The font fields exist only with this bit; reading them without it would swallow the start of
    // the first control.
    if (dlg.style & DS_SETFONT)
    {
        dlg.pointSize = in.Read<WORD>();
        if (dlg.extended)
        {
            dlg.weight = in.Read<WORD>();
            dlg.italic = in.Read<BYTE>();
            dlg.charset = in.Read<BYTE>();
        }
        dlg.typeface = in.ReadString();
    }

    // Testing the reader in the loop keeps a truncated template with a large count from adding
    // thousands of empty items.
    for (WORD i = 0; i < count && in.ok(); ++i)
    {
        // The gap depends on the position: at offset 30 it skips 2 bytes, at 32 none.
        in.AlignToDword();
        DialogItem item;
        if (dlg.extended)
        {
            item.helpId = in.Read<DWORD>();
            item.exStyle = in.Read<DWORD>();
            item.style = in.Read<DWORD>();
        }
        else
        {
            // The classic format stores the style before the extended style, the reverse of the
            // extended format.
            item.style = in.Read<DWORD>();
            item.exStyle = in.Read<DWORD>();
        }
        item.x = in.Read<short>();
        item.y = in.Read<short>();
        item.cx = in.Read<short>();
        item.cy = in.Read<short>();
        item.id = dlg.extended ? static_cast<int>(in.Read<DWORD>()) : in.Read<short>();
        item.windowClass = in.ReadName();
        item.title = in.ReadName();
        item.extraCount = in.Read<WORD>();
        // Creation data is skipped unread, but its length must be honoured or the next control
        // would start in the wrong place.
        in.Skip(item.extraCount);
        dlg.items.push_back(item);
    }
    if (!in.ok())
        return std::nullopt;
    return dlg;
}

std::optional<DialogTemplate> LoadDialogTemplate(HMODULE module, WORD id, LANGID language)
{
    HRSRC found = FindResourceExA(module, RT_DIALOG, MAKEINTRESOURCEA(id), language);
    if (!found)
        return std::nullopt;
    HGLOBAL loaded = LoadResource(module, found);
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data)
        return std::nullopt;
    // A locked resource needs no release while the module stays loaded, and the parsed result
    // holds copies of all texts.
    return ParseDialogTemplate(data, SizeofResource(module, found));
}
