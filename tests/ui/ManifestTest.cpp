// Kavoster.exe's application manifest, read from the built exe: its only
// resource of type 24, id 1; well-formed XML that holds what the program asks
// of the system; and taken by the system's own side-by-side loader, which then
// gives it Common Controls version 6. This executable carries no manifest of
// its own, and that test runs before COM and MSXML are loaded, so that no
// comctl32 is in the process before it asks for one.
#include <gtest/gtest.h>

#include "CommonControls6.h"
#include "KavosterProcess.h"
#include "win32/Handle.h"

#include <msxml2.h>
#include <objbase.h>
#include <oleauto.h>

#include <string>
#include <vector>

namespace
{

using LoadedModule = UniqueOwner<ClosedBy<HMODULE, &FreeLibrary>>;

struct ActivationContextTraits
{
    using Type = HANDLE;
    static Type Invalid() noexcept { return INVALID_HANDLE_VALUE; }
    static void Close(Type value) noexcept { ReleaseActCtx(value); }
};
using ActivationContext = UniqueOwner<ActivationContextTraits>;

template <typename Interface>
struct ComTraits
{
    using Type = Interface*;
    static Type Invalid() noexcept { return nullptr; }
    static void Close(Type value) noexcept { value->Release(); }
};
template <typename Interface>
using ComPointer = UniqueOwner<ComTraits<Interface>>;

using Bstr = UniqueOwner<ClosedBy<BSTR, &SysFreeString>>;

// msxml2.h declares IXMLDOMDocument2 but no import library defines its IID.
constexpr IID kIXMLDOMDocument2 = {0x2933bf95, 0x7b36, 0x11d2, {0xb2, 0x0e, 0x00, 0xc0, 0x4f, 0x98, 0x3e, 0x60}};

constexpr const wchar_t kNamespaces[] = L"xmlns:v1='urn:schemas-microsoft-com:asm.v1' "
                                        L"xmlns:v2='urn:schemas-microsoft-com:asm.v2' "
                                        L"xmlns:v3='urn:schemas-microsoft-com:asm.v3' "
                                        L"xmlns:c='urn:schemas-microsoft-com:compatibility.v1' "
                                        L"xmlns:ws='http://schemas.microsoft.com/SMI/2005/WindowsSettings'";

std::string Narrow(const wchar_t* pszText)
{
    std::string text;
    for (; pszText && *pszText; ++pszText)
        text += *pszText < 0x80 ? static_cast<char>(*pszText) : '?';
    return text;
}

std::vector<char> ManifestOf(const std::string& exePath)
{
    const LoadedModule exe(LoadLibraryExA(exePath.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
    if (!exe)
        return {};
    const HRSRC found = FindResourceA(exe.get(), MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));
    const HGLOBAL loaded = found ? LoadResource(exe.get(), found) : nullptr;
    const char* pBytes = loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
    return pBytes ? std::vector<char>(pBytes, pBytes + SizeofResource(exe.get(), found)) : std::vector<char>{};
}

BOOL CALLBACK CollectName(HMODULE, LPCSTR, LPSTR pszName, LONG_PTR param)
{
    reinterpret_cast<std::vector<int>*>(param)->push_back(
        IS_INTRESOURCE(pszName) ? static_cast<int>(reinterpret_cast<UINT_PTR>(pszName)) : -1);
    return TRUE;
}

// COM on this thread for as long as the test runs.
class ComApartment
{
public:
    ComApartment() : m_hr(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
    ~ComApartment()
    {
        if (SUCCEEDED(m_hr))
            CoUninitialize();
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;
    HRESULT Result() const { return m_hr; }

private:
    HRESULT m_hr;
};

// The manifest's bytes parsed by MSXML 3 as a file's bytes are, so that
// their encoding declaration counts; null with the parser's reason in
// *pstrError.
ComPointer<IXMLDOMDocument2> Parse(const std::vector<char>& bytes, std::string* pstrError)
{
    CLSID clsid{};
    IXMLDOMDocument2* pRaw = nullptr;
    HRESULT hr = CLSIDFromProgID(L"Msxml2.DOMDocument.3.0", &clsid);
    if (SUCCEEDED(hr))
        hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, kIXMLDOMDocument2, reinterpret_cast<void**>(&pRaw));
    ComPointer<IXMLDOMDocument2> document(pRaw);
    if (FAILED(hr) || !document)
    {
        *pstrError = "no MSXML 3 document, error " + std::to_string(static_cast<unsigned long>(hr));
        return {};
    }
    document.get()->put_async(VARIANT_FALSE);
    document.get()->put_validateOnParse(VARIANT_FALSE);

    SAFEARRAY* pArray = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(bytes.size()));
    void* pData = nullptr;
    SafeArrayAccessData(pArray, &pData);
    std::copy(bytes.begin(), bytes.end(), static_cast<char*>(pData));
    SafeArrayUnaccessData(pArray);
    VARIANT source;
    VariantInit(&source);
    source.vt = VT_ARRAY | VT_UI1;
    source.parray = pArray;
    VARIANT_BOOL bLoaded = VARIANT_FALSE;
    hr = document.get()->load(source, &bLoaded);
    VariantClear(&source);
    if (FAILED(hr) || bLoaded != VARIANT_TRUE)
    {
        IXMLDOMParseError* pErrorRaw = nullptr;
        document.get()->get_parseError(&pErrorRaw);
        const ComPointer<IXMLDOMParseError> error(pErrorRaw);
        BSTR reasonRaw = nullptr;
        long nLine = 0;
        if (error)
        {
            error.get()->get_reason(&reasonRaw);
            error.get()->get_line(&nLine);
        }
        const Bstr reason(reasonRaw);
        *pstrError = "line " + std::to_string(nLine) + ": " + Narrow(reason.get());
        return {};
    }

    VARIANT value;
    VariantInit(&value);
    value.vt = VT_BSTR;
    value.bstrVal = SysAllocString(L"XPath");
    document.get()->setProperty(Bstr(SysAllocString(L"SelectionLanguage")).get(), value);
    VariantClear(&value);
    value.vt = VT_BSTR;
    value.bstrVal = SysAllocString(kNamespaces);
    hr = document.get()->setProperty(Bstr(SysAllocString(L"SelectionNamespaces")).get(), value);
    VariantClear(&value);
    if (FAILED(hr))
    {
        *pstrError = "the namespaces were refused";
        return {};
    }
    return document;
}

// The texts of every node the query selects, in document order, each
// followed by one blank.
std::string SelectTexts(IXMLDOMDocument2* pDocument, const wchar_t* pszQuery)
{
    IXMLDOMNodeList* pListRaw = nullptr;
    if (FAILED(pDocument->selectNodes(Bstr(SysAllocString(pszQuery)).get(), &pListRaw)) || !pListRaw)
        return "(query refused)";
    const ComPointer<IXMLDOMNodeList> list(pListRaw);
    std::string texts;
    for (;;)
    {
        IXMLDOMNode* pNodeRaw = nullptr;
        if (list.get()->nextNode(&pNodeRaw) != S_OK || !pNodeRaw)
            break;
        const ComPointer<IXMLDOMNode> node(pNodeRaw);
        BSTR textRaw = nullptr;
        node.get()->get_text(&textRaw);
        const Bstr text(textRaw);
        texts += Narrow(text.get()) + " ";
    }
    return texts;
}

std::string FileVersionOf(const std::string& path)
{
    DWORD dwHandle = 0;
    std::vector<char> block(GetFileVersionInfoSizeA(path.c_str(), &dwHandle));
    VS_FIXEDFILEINFO* pInfo = nullptr;
    UINT cbInfo = 0;
    if (block.empty() || !GetFileVersionInfoA(path.c_str(), 0, static_cast<DWORD>(block.size()), block.data()) ||
        !VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&pInfo), &cbInfo) || !pInfo)
        return "(no version)";
    return std::to_string(HIWORD(pInfo->dwFileVersionMS)) + "." + std::to_string(LOWORD(pInfo->dwFileVersionMS)) + "." +
           std::to_string(HIWORD(pInfo->dwFileVersionLS)) + "." + std::to_string(LOWORD(pInfo->dwFileVersionLS));
}

} // namespace

TEST(KavosterManifest, IsTheExesOnlyManifestAtType24Id1)
{
    const LoadedModule exe(LoadLibraryExA(KavosterExePath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
    ASSERT_TRUE(exe) << KavosterExePath() << ", error " << GetLastError();
    std::vector<int> names;
    EnumResourceNamesA(exe.get(), MAKEINTRESOURCEA(24), CollectName, reinterpret_cast<LONG_PTR>(&names));
    EXPECT_EQ(names, std::vector<int>{1}) << "1 is the manifest the system reads when it starts an exe";
}

// CreateActCtx reads a manifest as the loader reads it when the exe starts:
// a manifest the system refuses would keep Kavoster.exe from starting at all.
TEST(KavosterManifest, TheSystemTakesItAndLoadsCommonControls6ForIt)
{
    const std::string exePath = KavosterExePath();
    ACTCTXA request{};
    request.cbSize = sizeof request;
    request.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
    request.lpSource = exePath.c_str();
    request.lpResourceName = MAKEINTRESOURCEA(1);
    const ActivationContext context(CreateActCtxA(&request));
    ASSERT_TRUE(context) << exePath << ", error " << GetLastError();

    // A comctl32 loaded before would be handed out again, whatever the context.
    ASSERT_EQ(GetModuleHandleA("comctl32.dll"), nullptr);
    ULONG_PTR cookie = 0;
    ASSERT_TRUE(ActivateActCtx(context.get(), &cookie)) << "error " << GetLastError();
    const LoadedModule comctl(LoadLibraryA("comctl32.dll"));
    DeactivateActCtx(0, cookie);
    EXPECT_EQ(WhyNotCommonControls6(comctl.get()), "");
}

TEST(KavosterManifest, ParsesAsXmlAndAsksForWhatTheProgramNeeds)
{
    const std::vector<char> manifest = ManifestOf(KavosterExePath());
    ASSERT_FALSE(manifest.empty()) << "no manifest in " << KavosterExePath();
    const ComApartment com;
    ASSERT_TRUE(SUCCEEDED(com.Result()));
    std::string error;
    const ComPointer<IXMLDOMDocument2> document = Parse(manifest, &error);
    ASSERT_TRUE(document) << error;

    struct Query
    {
        const char* pszWhat;
        const wchar_t* pszPath;
        const char* pszExpected; // each selected node's text and a blank; "" for none
    };
    const Query queries[] = {
        {"the root", L"/v1:assembly/@manifestVersion", "1.0 "},
        // Windows XP refuses an application manifest without an identity,
        // or one for another processor than the exe's.
        {"its identity's type", L"/v1:assembly/v1:assemblyIdentity/@type", "win32 "},
        {"its identity's processor", L"/v1:assembly/v1:assemblyIdentity/@processorArchitecture", "x86 "},
        {"the execution level",
         L"/v1:assembly/v2:trustInfo/v2:security/v2:requestedPrivileges/v2:requestedExecutionLevel/@level",
         "asInvoker "},
        {"no access to other programs' windows",
         L"/v1:assembly/v2:trustInfo/v2:security/v2:requestedPrivileges/v2:requestedExecutionLevel/@uiAccess",
         "false "},
        // Windows XP SP2 before an update could fail on a trustInfo of asm.v3.
        {"no trustInfo in another namespace", L"//v1:trustInfo | //v3:trustInfo", ""},
        {"Windows 7, 8, 8.1 and 10/11", L"/v1:assembly/c:compatibility/c:application/c:supportedOS/@Id",
         "{35138b9a-5d96-4fbd-8e2d-a2440225f93a} {4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38} "
         "{1f676c76-80e1-4239-95bb-83d0f6d0da78} {8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a} "},
        {"system DPI aware", L"/v1:assembly/v3:application/v3:windowsSettings/ws:dpiAware", "true "},
        {"no other DPI setting", L"/v1:assembly/v3:application/v3:windowsSettings/*[local-name() != 'dpiAware']", ""},
        {"the one dependency", L"/v1:assembly/v1:dependency/v1:dependentAssembly/v1:assemblyIdentity/@name",
         "Microsoft.Windows.Common-Controls "},
        {"its version", L"//v1:dependentAssembly/v1:assemblyIdentity/@version", "6.0.0.0 "},
        {"its type", L"//v1:dependentAssembly/v1:assemblyIdentity/@type", "win32 "},
        {"its processor", L"//v1:dependentAssembly/v1:assemblyIdentity/@processorArchitecture", "x86 "},
        {"its publisher's key", L"//v1:dependentAssembly/v1:assemblyIdentity/@publicKeyToken", "6595b64144ccf1df "},
        {"its language", L"//v1:dependentAssembly/v1:assemblyIdentity/@language", "* "},
    };
    for (const Query& query : queries)
    {
        SCOPED_TRACE(query.pszWhat);
        EXPECT_EQ(SelectTexts(document.get(), query.pszPath), query.pszExpected);
    }
    // Kept in step with the version resource, which the about box shows.
    EXPECT_EQ(SelectTexts(document.get(), L"/v1:assembly/v1:assemblyIdentity/@version"),
              FileVersionOf(KavosterExePath()) + " ");
}
