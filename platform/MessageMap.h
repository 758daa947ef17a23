// Message maps as data.
//
// Each class that handles messages has a static table of entries and a link
// to its base class's table. A message is looked up in the class's own table
// first, then in each base's, and the first entry that matches handles it;
// what no table lists gets the window's ordinary processing (CWnd::Default).
//
// To use: put DECLARE_MESSAGE_MAP() last in the class (it sets access of its
// own, public: then protected:, which members after it would take), and in
// its source file
//
//     BEGIN_MESSAGE_MAP(MainDialog, CDialog)
//         ON_WM_PAINT(&MainDialog::OnPaint)
//         ON_BN_CLICKED(IDC_DUMP, &MainDialog::DumpToFile)
//     END_MESSAGE_MAP()
//
// Every entry names its handler as a member pointer; the thunk that calls
// it checks the handler's exact signature at compile time and decodes the
// message's arguments, so a handler never sees raw WPARAM and LPARAM.
#pragma once

#include <windows.h>

#include <type_traits>

class CCmdTarget;

using MessageThunk = LRESULT (*)(CCmdTarget* pTarget, WPARAM wParam, LPARAM lParam);

struct MessageMapEntry
{
    UINT nMessage;         // window message; WM_COMMAND and WM_NOTIFY also match nCode and nID
    UINT nCode;            // notification code
    UINT nID;              // control or command id
    MessageThunk pfnThunk; // null ends the table
};

struct MessageMap
{
    const MessageMap* pBaseMap;
    const MessageMapEntry* pEntries;
};

// The root of every message-handling class: owns nothing but its map.
class CCmdTarget
{
public:
    virtual ~CCmdTarget() = default;
    virtual const MessageMap* GetMessageMap() const { return &messageMap; }

    // The first entry of this object's map chain that matches, or null.
    const MessageMapEntry* FindMessageEntry(UINT nMessage, UINT nCode, UINT nID) const;

    // Runs the handler of the WM_COMMAND entry for nCode and nID if the
    // chain lists one; FALSE when none does.
    BOOL OnCmdMsg(UINT nID, UINT nCode);

protected:
    static const MessageMap messageMap;
};

namespace messagemap_detail
{

template <class>
struct MemberOf;
template <class T, class R, class... A>
struct MemberOf<R (T::*)(A...)>
{
    using Class = T;
};

template <auto pmf>
using ClassOf = typename MemberOf<decltype(pmf)>::Class;

template <auto pmf, class Expected>
constexpr bool kHasSignature = std::is_same_v<decltype(pmf), Expected ClassOf<pmf>::*>;

template <auto pmf>
ClassOf<pmf>* Target(CCmdTarget* p)
{
    return static_cast<ClassOf<pmf>*>(p);
}

// void OnCommand(), void OnPaint()
template <auto pmf>
LRESULT Command(CCmdTarget* p, WPARAM, LPARAM)
{
    static_assert(kHasSignature<pmf, void()>, "handler must be void ()");
    (Target<pmf>(p)->*pmf)();
    return 0;
}

// void OnSysCommand(UINT nID, LPARAM lParam)
template <auto pmf>
LRESULT SysCommand(CCmdTarget* p, WPARAM w, LPARAM l)
{
    static_assert(kHasSignature<pmf, void(UINT, LPARAM)>, "handler must be void (UINT, LPARAM)");
    (Target<pmf>(p)->*pmf)(static_cast<UINT>(w), l);
    return 0;
}

// HCURSOR OnQueryDragIcon()
template <auto pmf>
LRESULT QueryDragIcon(CCmdTarget* p, WPARAM, LPARAM)
{
    static_assert(kHasSignature<pmf, HCURSOR()>, "handler must be HCURSOR ()");
    return reinterpret_cast<LRESULT>((Target<pmf>(p)->*pmf)());
}

// BOOL OnMouseWheel(UINT nFlags, short zDelta, POINT pt)
template <auto pmf>
LRESULT MouseWheel(CCmdTarget* p, WPARAM w, LPARAM l)
{
    static_assert(kHasSignature<pmf, BOOL(UINT, short, POINT)>, "handler must be BOOL (UINT, short, POINT)");
    const POINT pt{static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l))};
    return (Target<pmf>(p)->*pmf)(LOWORD(w), static_cast<short>(HIWORD(w)), pt);
}

// void OnNotify(NMHDR* pNMHDR, LRESULT* pResult): *pResult reaches the control
template <auto pmf>
LRESULT Notify(CCmdTarget* p, WPARAM, LPARAM l)
{
    static_assert(kHasSignature<pmf, void(NMHDR*, LRESULT*)>, "handler must be void (NMHDR*, LRESULT*)");
    LRESULT result = 0;
    (Target<pmf>(p)->*pmf)(reinterpret_cast<NMHDR*>(l), &result);
    return result;
}

// LRESULT OnMessage(WPARAM wParam, LPARAM lParam)
template <auto pmf>
LRESULT Message(CCmdTarget* p, WPARAM w, LPARAM l)
{
    static_assert(kHasSignature<pmf, LRESULT(WPARAM, LPARAM)>, "handler must be LRESULT (WPARAM, LPARAM)");
    return (Target<pmf>(p)->*pmf)(w, l);
}

} // namespace messagemap_detail

// Each macro stays one line, as the table entry it makes does; the
// formatter would break the long ones.
// clang-format off
#define DECLARE_MESSAGE_MAP() public: const MessageMap* GetMessageMap() const override; protected: static const MessageMap messageMap; static const MessageMapEntry messageEntries[];
#define BEGIN_MESSAGE_MAP(theClass, baseClass) const MessageMap* theClass::GetMessageMap() const { return &theClass::messageMap; } const MessageMap theClass::messageMap = {&baseClass::messageMap, theClass::messageEntries}; const MessageMapEntry theClass::messageEntries[] = {
#define END_MESSAGE_MAP() {0, 0, 0, nullptr}};

#define ON_COMMAND(id, pmf) {WM_COMMAND, 0, static_cast<UINT>(id), &messagemap_detail::Command<pmf>},
#define ON_BN_CLICKED(id, pmf) {WM_COMMAND, BN_CLICKED, static_cast<UINT>(id), &messagemap_detail::Command<pmf>},
#define ON_CBN_SETFOCUS(id, pmf) {WM_COMMAND, CBN_SETFOCUS, static_cast<UINT>(id), &messagemap_detail::Command<pmf>},
#define ON_NOTIFY(code, id, pmf) {WM_NOTIFY, static_cast<UINT>(code), static_cast<UINT>(id), &messagemap_detail::Notify<pmf>},
#define ON_WM_SYSCOMMAND(pmf) {WM_SYSCOMMAND, 0, 0, &messagemap_detail::SysCommand<pmf>},
#define ON_WM_PAINT(pmf) {WM_PAINT, 0, 0, &messagemap_detail::Command<pmf>},
#define ON_WM_QUERYDRAGICON(pmf) {WM_QUERYDRAGICON, 0, 0, &messagemap_detail::QueryDragIcon<pmf>},
#define ON_WM_MOUSEWHEEL(pmf) {WM_MOUSEWHEEL, 0, 0, &messagemap_detail::MouseWheel<pmf>},
#define ON_MESSAGE(message, pmf) {static_cast<UINT>(message), 0, 0, &messagemap_detail::Message<pmf>},
// clang-format on
