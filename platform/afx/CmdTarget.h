#pragma once
// Objects that receive commands and messages through message maps: a table
// per class, searched from the class up to its bases, mapping messages,
// command ids and notification codes to member functions.
//
// Threads: the window thread (commands arrive through its messages).
#include <cstring>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "platform/afx/Object.h"
#include "platform/afx/Point.h"
#include "platform/com/Bstr.h"
#include "platform/com/DispatchInterface.h"
#include "platform/com/Variant.h"
#include "platform/win/WinUser.h"

class CCmdTarget;
class CCmdUI;
class CDC;
class CWnd;

typedef void (CCmdTarget::*AFX_PMSG)();

// How an entry's member function is called.
enum AfxSig : UINT_PTR {
  AfxSig_end = 0,
  AfxSig_vv,         // void ()
  AfxSig_bw,         // BOOL (UINT id): ON_COMMAND_EX
  AfxSig_vw,         // void (UINT id): ON_COMMAND_RANGE
  AfxSig_cmdui,      // void (CCmdUI*)
  AfxSig_lwl,        // LRESULT (WPARAM, LPARAM): ON_MESSAGE
  AfxSig_vNMHDRpl,   // void (NMHDR*, LRESULT*): ON_NOTIFY
  AfxSig_is,         // int (LPCREATESTRUCT): ON_WM_CREATE
  AfxSig_vwii,       // void (UINT, int, int): ON_WM_SIZE
  AfxSig_vwp,        // void (UINT, CPoint): mouse buttons and moves
  AfxSig_vwwW,       // void (UINT, UINT, CWnd*): ON_WM_HSCROLL / ON_WM_VSCROLL
  AfxSig_vt,         // void (UINT_PTR): ON_WM_TIMER
  AfxSig_bD,         // BOOL (CDC*): ON_WM_ERASEBKGND
  AfxSig_vwww,       // void (UINT, UINT, UINT): keys and characters
  AfxSig_vW,         // void (CWnd*): focus changes
};

struct AFX_MSGMAP_ENTRY {
  UINT nMessage;  // WM_COMMAND, WM_NOTIFY or another message
  UINT nCode;     // notification code (CN_COMMAND, CN_UPDATE_COMMAND_UI, ...)
  UINT nID;       // first control or command id
  UINT nLastID;   // last id of a range
  UINT_PTR nSig;
  AFX_PMSG pfn;
};

struct AFX_MSGMAP {
  const AFX_MSGMAP* (*pfnGetBaseMap)();
  const AFX_MSGMAP_ENTRY* lpEntries;
};

#define CN_COMMAND 0
#define CN_UPDATE_COMMAND_UI (static_cast<UINT>(-1))

// Interface map: the interfaces a command target answers in QueryInterface,
// searched from the class up to its bases.
struct AFX_INTERFACEMAP_ENTRY {
  const IID* piid;  // null ends the table
  IUnknown* (*pfnGet)(CCmdTarget* target);
};

struct AFX_INTERFACEMAP {
  const AFX_INTERFACEMAP* (*pfnGetBaseMap)();
  const AFX_INTERFACEMAP_ENTRY* pEntry;
};

// Dispatch map: the declared interface whose IDispatch GetIDispatch gives;
// names and calls come from that interface's DISPID table.
struct AFX_DISPMAP {
  IDispatch* (*pfnGet)(CCmdTarget* target);
};

// Event sink map: the events of embedded controls, by control id and the
// event's DISPID, each calling a member with the event's arguments.
struct AFX_EVENTSINKMAP_ENTRY {
  UINT nCtrlID;  // 0 ends the table
  DISPID dispid;
  // Calls the member; false when the arguments do not fit its parameters.
  bool (*call)(CCmdTarget* target, DISPPARAMS* params);
};

struct AFX_EVENTSINKMAP {
  const AFX_EVENTSINKMAP* (*pfnGetBaseMap)();
  const AFX_EVENTSINKMAP_ENTRY* lpEntries;
};

// pExtra of a notification routed through OnCmdMsg.
struct AFX_NOTIFY {
  LRESULT* pResult;
  NMHDR* pNMHDR;
};

class CCmdTarget : public CObject {
  DECLARE_DYNAMIC(CCmdTarget)
 public:
  // Looks the command up in this object's map (nCode: CN_COMMAND,
  // CN_UPDATE_COMMAND_UI or a WM_NOTIFY code with pExtra an AFX_NOTIFY);
  // true when a handler took it. With `handlerInfo` non-null it only tells
  // whether a handler exists. Routing classes override it.
  virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* handlerInfo);

  static const AFX_MSGMAP* GetThisMessageMap();
  virtual const AFX_MSGMAP* GetMessageMap() const;

  // ---- automation ----
  // The object's COM identity: one count, starting at 1 for the creator;
  // at zero OnFinalRelease deletes the object. The count changes atomically:
  // background jobs take and drop references to objects the main thread
  // holds (a calculation to its destination's recording, a scan job to the
  // session's).
  void EnableAutomation();
  // The dispatch map's IDispatch (one more reference when addRef); null
  // until EnableAutomation or without a dispatch map.
  LPDISPATCH GetIDispatch(BOOL addRef);
  ULONG InternalAddRef();
  ULONG InternalRelease();
  // IUnknown and IDispatch (the dispatch) first, then the interface map.
  HRESULT InternalQueryInterface(const IID* iid, void** object);
  ULONG ExternalAddRef() { return InternalAddRef(); }
  ULONG ExternalRelease() { return InternalRelease(); }
  HRESULT ExternalQueryInterface(const IID* iid, void** object) { return InternalQueryInterface(iid, object); }
  virtual void OnFinalRelease();

  static const AFX_INTERFACEMAP* GetThisInterfaceMap();
  virtual const AFX_INTERFACEMAP* GetInterfaceMap() const;
  virtual const AFX_DISPMAP* GetDispatchMap() const { return nullptr; }

  // ---- events of embedded controls ----
  static const AFX_EVENTSINKMAP* GetThisEventSinkMap() { return nullptr; }
  virtual const AFX_EVENTSINKMAP* GetEventSinkMap() const { return nullptr; }
  // Calls the handler the event sink map gives for the control's event;
  // false when there is none or the arguments do not fit it. A library's
  // window overrides it to run its handlers under its own resources.
  virtual BOOL OnEvent(UINT ctrlId, DISPID dispid, DISPPARAMS* params);

  LONG m_dwRef = 1;

 protected:
  bool m_bAutomation = false;

  // The first entry of the map chain for a message, id and code.
  const AFX_MSGMAP_ENTRY* FindEntry(UINT message, UINT code, UINT id) const;
  static BOOL DispatchCommand(CCmdTarget* target, const AFX_MSGMAP_ENTRY& entry, UINT nID, int nCode, void* pExtra);
};

#define DECLARE_MESSAGE_MAP()                   \
 protected:                                     \
  static const AFX_MSGMAP* GetThisMessageMap(); \
  const AFX_MSGMAP* GetMessageMap() const override;

#define DECLARE_INTERFACE_MAP()                     \
 public:                                            \
  static const AFX_INTERFACEMAP* GetThisInterfaceMap(); \
  const AFX_INTERFACEMAP* GetInterfaceMap() const override;

#define BEGIN_INTERFACE_MAP(theClass, baseClass)                                            \
  const AFX_INTERFACEMAP* theClass::GetInterfaceMap() const { return GetThisInterfaceMap(); } \
  const AFX_INTERFACEMAP* theClass::GetThisInterfaceMap() {                                 \
    using ThisClass [[maybe_unused]] = theClass;                                            \
    using TheBaseClass = baseClass;                                                         \
    static const AFX_INTERFACEMAP_ENTRY entries[] = {
// The class's implementation of Interface (an AfxInterfacePart) answers iid.
#define INTERFACE_PART(theClass, iid, Interface) \
  {&(iid), [](CCmdTarget* t) -> IUnknown* { return static_cast<Interface*>(static_cast<theClass*>(t)); }},
#define END_INTERFACE_MAP()                                                              \
  { nullptr, nullptr }                                                                   \
  }                                                                                      \
  ;                                                                                      \
  static const AFX_INTERFACEMAP map = {&TheBaseClass::GetThisInterfaceMap, &entries[0]}; \
  return &map;                                                                           \
  }

#define DECLARE_DISPATCH_MAP() \
 public:                       \
  const AFX_DISPMAP* GetDispatchMap() const override;

// The class's implementation of a declared dispatch or dual interface.
#define BEGIN_DISPATCH_MAP(theClass, baseClass)           \
  const AFX_DISPMAP* theClass::GetDispatchMap() const {   \
    using ThisClass [[maybe_unused]] = theClass;
#define DISP_INTERFACE(Interface)                                                                  \
  static_assert(::yrel::com::HasDispatchTable<Interface>, "a declared dispatch or dual interface"); \
  static const AFX_DISPMAP map = {[](CCmdTarget* t) {                                             \
    return static_cast<IDispatch*>(static_cast<Interface*>(static_cast<ThisClass*>(t)));          \
  }};
#define END_DISPATCH_MAP() \
  return &map;             \
  }

#define DECLARE_EVENTSINK_MAP()                      \
 protected:                                          \
  static const AFX_EVENTSINKMAP* GetThisEventSinkMap(); \
  const AFX_EVENTSINKMAP* GetEventSinkMap() const override;

#define BEGIN_EVENTSINK_MAP(theClass, baseClass)                                              \
  const AFX_EVENTSINKMAP* theClass::GetEventSinkMap() const { return GetThisEventSinkMap(); } \
  const AFX_EVENTSINKMAP* theClass::GetThisEventSinkMap() {                                   \
    using TheBaseClass = baseClass;                                                            \
    static const AFX_EVENTSINKMAP_ENTRY entries[] = {
// The member's parameters say how the event's arguments are taken; the
// VTS_ list is kept for the reader.
#define ON_EVENT(theClass, id, dispid, pfn, vtsParams) \
  {static_cast<UINT>(id), static_cast<DISPID>(dispid), &AfxEventCall<&theClass::pfn>::Call},
#define END_EVENTSINK_MAP()                                                                \
  { 0, 0, nullptr }                                                                        \
  }                                                                                        \
  ;                                                                                        \
  static const AFX_EVENTSINKMAP map = {&TheBaseClass::GetThisEventSinkMap, &entries[0]}; \
  return &map;                                                                             \
  }

// One event argument as a member parameter: numbers and flags converted
// from what the control sends, texts as UTF-8.
template <class T>
struct AfxEventArgument {
  static_assert(std::is_arithmetic_v<T>, "an event parameter is a number, a flag or a text");
  T value{};
  bool Take(const VARIANT& given) {
    VARIANT converted;
    VariantInit(&converted);
    if (FAILED(VariantChangeType(&converted, const_cast<VARIANT*>(&given), 0, VT_R8))) return false;
    value = static_cast<T>(converted.dblVal);
    return true;
  }
  T Value() const { return value; }
};
template <>
struct AfxEventArgument<LPCSTR> {
  std::string text;
  bool Take(const VARIANT& given) {
    if (given.vt != VT_BSTR) return false;
    text = ::yrel::com::BstrToUtf8(given.bstrVal);
    return true;
  }
  LPCSTR Value() const { return text.c_str(); }
};

template <auto Fn>
struct AfxEventCall;
template <class C, class R, class... A, R (C::*Fn)(A...)>
struct AfxEventCall<Fn> {
  static bool Call(CCmdTarget* target, DISPPARAMS* params) {
    const UINT given = params ? params->cArgs : 0;
    if (given != sizeof...(A)) return false;
    return CallWith(static_cast<C*>(target), params, std::index_sequence_for<A...>{});
  }
  template <size_t... I>
  static bool CallWith(C* self, DISPPARAMS* params, std::index_sequence<I...>) {
    std::tuple<AfxEventArgument<std::decay_t<A>>...> taken;
    // Arguments come last first.
    if (!(std::get<I>(taken).Take(params->rgvarg[sizeof...(A) - 1 - I]) && ...)) return false;
    (self->*Fn)(std::get<I>(taken).Value()...);
    return true;
  }
};

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                  \
  const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
  const AFX_MSGMAP* theClass::GetThisMessageMap() {                             \
    using ThisClass [[maybe_unused]] = theClass;                                \
    using TheBaseClass = baseClass;                                             \
    static const AFX_MSGMAP_ENTRY entries[] = {
#define END_MESSAGE_MAP()                                                        \
  { 0, 0, 0, 0, AfxSig_end, nullptr }                                            \
  }                                                                              \
  ;                                                                              \
  static const AFX_MSGMAP map = {&TheBaseClass::GetThisMessageMap, &entries[0]}; \
  return &map;                                                                   \
  }

// Member-function pointers of one class have one layout whatever their
// signature; an entry keeps them as AFX_PMSG and the dispatcher restores
// the signature its AfxSig names.
template <typename To, typename From>
To AfxMemberCast(From from) {
  static_assert(sizeof(To) == sizeof(From));
  To to;
  std::memcpy(static_cast<void*>(&to), static_cast<const void*>(&from), sizeof(To));
  return to;
}

// A member function as an entry's pointer, checked against its signature.
#define AFX_ENTRY_FN(type, fn) \
  static_cast<AFX_PMSG>(AfxMemberCast<void (ThisClass::*)()>(static_cast<type>(&ThisClass::fn)))

#define ON_COMMAND(id, fn) {WM_COMMAND, CN_COMMAND, static_cast<UINT>(id), static_cast<UINT>(id), AfxSig_vv, AFX_ENTRY_FN(void (ThisClass::*)(), fn)},
#define ON_COMMAND_EX(id, fn) {WM_COMMAND, CN_COMMAND, static_cast<UINT>(id), static_cast<UINT>(id), AfxSig_bw, AFX_ENTRY_FN(BOOL (ThisClass::*)(UINT), fn)},
#define ON_COMMAND_RANGE(first, last, fn) {WM_COMMAND, CN_COMMAND, static_cast<UINT>(first), static_cast<UINT>(last), AfxSig_vw, AFX_ENTRY_FN(void (ThisClass::*)(UINT), fn)},
#define ON_UPDATE_COMMAND_UI(id, fn) {WM_COMMAND, CN_UPDATE_COMMAND_UI, static_cast<UINT>(id), static_cast<UINT>(id), AfxSig_cmdui, AFX_ENTRY_FN(void (ThisClass::*)(CCmdUI*), fn)},
#define ON_CONTROL(code, id, fn) {WM_COMMAND, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(id), AfxSig_vv, AFX_ENTRY_FN(void (ThisClass::*)(), fn)},
#define ON_BN_CLICKED(id, fn) ON_CONTROL(BN_CLICKED, id, fn)
#define ON_EN_CHANGE(id, fn) ON_CONTROL(EN_CHANGE, id, fn)
#define ON_EN_KILLFOCUS(id, fn) ON_CONTROL(EN_KILLFOCUS, id, fn)
#define ON_CBN_SELCHANGE(id, fn) ON_CONTROL(CBN_SELCHANGE, id, fn)
#define ON_LBN_SELCHANGE(id, fn) ON_CONTROL(LBN_SELCHANGE, id, fn)
#define ON_LBN_DBLCLK(id, fn) ON_CONTROL(LBN_DBLCLK, id, fn)
#define ON_NOTIFY(code, id, fn) {WM_NOTIFY, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(id), AfxSig_vNMHDRpl, AFX_ENTRY_FN(void (ThisClass::*)(NMHDR*, LRESULT*), fn)},
#define ON_MESSAGE(message, fn) {static_cast<UINT>(message), 0, 0, 0, AfxSig_lwl, AFX_ENTRY_FN(LRESULT (ThisClass::*)(WPARAM, LPARAM), fn)},
#define ON_WM_CREATE() {WM_CREATE, 0, 0, 0, AfxSig_is, AFX_ENTRY_FN(int (ThisClass::*)(LPCREATESTRUCT), OnCreate)},
#define ON_WM_DESTROY() {WM_DESTROY, 0, 0, 0, AfxSig_vv, AFX_ENTRY_FN(void (ThisClass::*)(), OnDestroy)},
#define ON_WM_CLOSE() {WM_CLOSE, 0, 0, 0, AfxSig_vv, AFX_ENTRY_FN(void (ThisClass::*)(), OnClose)},
#define ON_WM_PAINT() {WM_PAINT, 0, 0, 0, AfxSig_vv, AFX_ENTRY_FN(void (ThisClass::*)(), OnPaint)},
#define ON_WM_SIZE() {WM_SIZE, 0, 0, 0, AfxSig_vwii, AFX_ENTRY_FN(void (ThisClass::*)(UINT, int, int), OnSize)},
#define ON_WM_TIMER() {WM_TIMER, 0, 0, 0, AfxSig_vt, AFX_ENTRY_FN(void (ThisClass::*)(UINT_PTR), OnTimer)},
#define ON_WM_ERASEBKGND() {WM_ERASEBKGND, 0, 0, 0, AfxSig_bD, AFX_ENTRY_FN(BOOL (ThisClass::*)(CDC*), OnEraseBkgnd)},
#define ON_WM_HSCROLL() {WM_HSCROLL, 0, 0, 0, AfxSig_vwwW, AFX_ENTRY_FN(void (ThisClass::*)(UINT, UINT, CWnd*), OnHScroll)},
#define ON_WM_VSCROLL() {WM_VSCROLL, 0, 0, 0, AfxSig_vwwW, AFX_ENTRY_FN(void (ThisClass::*)(UINT, UINT, CWnd*), OnVScroll)},
#define ON_WM_LBUTTONDOWN() {WM_LBUTTONDOWN, 0, 0, 0, AfxSig_vwp, AFX_ENTRY_FN(void (ThisClass::*)(UINT, CPoint), OnLButtonDown)},
#define ON_WM_LBUTTONUP() {WM_LBUTTONUP, 0, 0, 0, AfxSig_vwp, AFX_ENTRY_FN(void (ThisClass::*)(UINT, CPoint), OnLButtonUp)},
#define ON_WM_LBUTTONDBLCLK() {WM_LBUTTONDBLCLK, 0, 0, 0, AfxSig_vwp, AFX_ENTRY_FN(void (ThisClass::*)(UINT, CPoint), OnLButtonDblClk)},
#define ON_WM_RBUTTONDOWN() {WM_RBUTTONDOWN, 0, 0, 0, AfxSig_vwp, AFX_ENTRY_FN(void (ThisClass::*)(UINT, CPoint), OnRButtonDown)},
#define ON_WM_MOUSEMOVE() {WM_MOUSEMOVE, 0, 0, 0, AfxSig_vwp, AFX_ENTRY_FN(void (ThisClass::*)(UINT, CPoint), OnMouseMove)},
#define ON_WM_KEYDOWN() {WM_KEYDOWN, 0, 0, 0, AfxSig_vwww, AFX_ENTRY_FN(void (ThisClass::*)(UINT, UINT, UINT), OnKeyDown)},
#define ON_WM_CHAR() {WM_CHAR, 0, 0, 0, AfxSig_vwww, AFX_ENTRY_FN(void (ThisClass::*)(UINT, UINT, UINT), OnChar)},
#define ON_WM_SETFOCUS() {WM_SETFOCUS, 0, 0, 0, AfxSig_vW, AFX_ENTRY_FN(void (ThisClass::*)(CWnd*), OnSetFocus)},
#define ON_WM_KILLFOCUS() {WM_KILLFOCUS, 0, 0, 0, AfxSig_vW, AFX_ENTRY_FN(void (ThisClass::*)(CWnd*), OnKillFocus)},
