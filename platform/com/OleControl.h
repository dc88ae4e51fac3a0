/*
 * Declares interfaces, structures and codes, with the behaviour left to the classes that implement
 * them. A control usually receives its site through IOleObject::SetClientSite, is sized with
 * SetExtent and started with DoVerb; while activating it calls back into IOleInPlaceSite to ask
 * permission, announce itself and learn its window and rectangles. Later moves reach it through
 * SetObjectRects, and IViewObject::Draw paints it without activation. The interfaces are binary
 * contracts: method order, signatures, bases and IIDs must stay as they are, because separately
 * built controls call by vtable slot.
 */
#pragma once
// The container protocol of embeddable controls: a container gives the
// control its client site (IOleClientSite) and, for in-place activation, a
// site with a window (IOleInPlaceSite); the control answers IOleObject
// (verbs, extent, miscellaneous status), IOleInPlaceObject and
// IOleInPlaceActiveObject (its window inside the container's), IOleControl,
// IViewObject/2/Ex (drawing into a container's device context) and
// IQuickActivate. Types the protocol names but nothing here uses stay
// opaque. Extents are in 0.01 mm.
#include "platform/com/DataObject.h"
#include "platform/com/Dispatch.h"
#include "platform/com/Unknown.h"
#include "platform/win/WinUser.h"

struct IMoniker;
struct IOleContainer;
struct IEnumOLEVERB;
struct IEnumSTATDATA;
struct IOleInPlaceFrame;
struct IOleInPlaceUIWindow;
struct tagLOGPALETTE;
// What a site tells an activating control about its frame.
typedef struct tagOLEINPLACEFRAMEINFO {
  // The caller sets cb to the structure's size before GetWindowContext, so that the site can tell
  // which layout it fills.
  UINT cb;
  BOOL fMDIApp;
  HWND hwndFrame;
  HACCEL haccel;
  UINT cAccelEntries;
} OLEINPLACEFRAMEINFO, *LPOLEINPLACEFRAMEINFO;

// Extents do not depend on the screen, so pixels are converted at the device's resolution: an inch
// is 2540 units, and 100 pixels at 96 dpi come to 100 * 2540 / 96, about 2646.
typedef struct tagSIZEL {
  LONG cx;
  LONG cy;
} SIZEL, *LPSIZEL;

typedef struct tagRECTL {
  LONG left, top, right, bottom;
} RECTL, *LPRECTL;
typedef const RECTL* LPCRECTL;

// Verbs.
#define OLEIVERB_PRIMARY 0L
// The predefined verbs are zero or negative, which leaves the positive numbers to the verbs a
// class defines for itself.
#define OLEIVERB_SHOW (-1L)
#define OLEIVERB_OPEN (-2L)
#define OLEIVERB_HIDE (-3L)
#define OLEIVERB_UIACTIVATE (-4L)
#define OLEIVERB_INPLACEACTIVATE (-5L)
#define OLEIVERB_DISCARDUNDOSTATE (-6L)
#define OLEOBJ_E_INVALIDVERB HR_(0x80040181L)
// A success code despite its name: the top bit is clear, so SUCCEEDED holds for it. A caller that
// cares whether its verb was known has to compare with this value.
#define OLEOBJ_S_INVALIDVERB HR_(0x00040180L)
#define OLE_E_NOCONNECTION HR_(0x80040004L)
#define OLE_E_BLANK HR_(0x80040007L)
#define OLE_E_NOT_INPLACEACTIVE HR_(0x80040010L)
#define OLE_E_ADVISENOTSUPPORTED HR_(0x80040003L)
#define DV_E_DVASPECT HR_(0x8004006BL)

// Aspects and close options.
#define DVASPECT_CONTENT 1
#define OLECLOSE_SAVEIFDIRTY 0
#define OLECLOSE_NOSAVE 1
#define OLECLOSE_PROMPTSAVE 2

// IViewObjectEx view status.
#define VIEWSTATUS_OPAQUE 1
// A bit of its own, so both can be set: 1 | 2 = 3 reports an opaque view with a solid background.
#define VIEWSTATUS_SOLIDBKGND 2

// IViewObjectEx hit results.
#define HITRESULT_OUTSIDE 0
// The hit result comes back through the out pointer, while the HRESULT only says whether the
// question was answered; S_OK with HITRESULT_OUTSIDE is an ordinary miss.
#define HITRESULT_HIT 3

// Counting from 0, the two methods take vtable slots 3 and 4, after IUnknown's three, so the first
// method of a directly derived interface, such as InPlaceDeactivate, is slot 5.
struct IOleWindow : IUnknown {
  STDMETHOD(GetWindow)(HWND* window) PURE;
  STDMETHOD(ContextSensitiveHelp)(BOOL enterMode) PURE;

 protected:
  // Protected and not virtual: outside code cannot delete an object through an interface pointer,
  // only give it up with Release, and a virtual destructor would add to the vtable and shift the
  // slots of derived interfaces.
  ~IOleWindow() = default;
};
YREL_DECLARE_IID(IOleWindow, 0x00000114, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);

struct IOleInPlaceObject : IOleWindow {
  STDMETHOD(InPlaceDeactivate)() PURE;
  STDMETHOD(UIDeactivate)() PURE;
  // The control's place and clip in the container window's client pixels.
  STDMETHOD(SetObjectRects)(LPCRECT position, LPCRECT clip) PURE;
  STDMETHOD(ReactivateAndUndo)() PURE;

 protected:
  ~IOleInPlaceObject() = default;
};
YREL_DECLARE_IID(IOleInPlaceObject, 0x00000113, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);

// A control that could also work without a window of its own; the container
// hands it the messages of its place.
struct IOleInPlaceObjectWindowless : IOleInPlaceObject {
  // The HRESULT says whether the control took the message (S_FALSE hands it back for default
  // handling); the message's own return value travels in result.
  STDMETHOD(OnWindowMessage)(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) PURE;
  STDMETHOD(GetDropTarget)(IDropTarget** target) PURE;

 protected:
  ~IOleInPlaceObjectWindowless() = default;
};
YREL_DECLARE_IID(IOleInPlaceObjectWindowless, 0x1C2056CC, 0x5EF4, 0x101B, 0x8B, 0xC8, 0x00, 0xAA, 0x00, 0x3E, 0x3B,
                 0x29);

struct IOleInPlaceActiveObject : IOleWindow {
  // S_OK means the object consumed the key and the container must not dispatch it again; S_FALSE
  // lets the container go on with it.
  STDMETHOD(TranslateAccelerator)(MSG* message) PURE;
  STDMETHOD(OnFrameWindowActivate)(BOOL activate) PURE;
  STDMETHOD(OnDocWindowActivate)(BOOL activate) PURE;
  STDMETHOD(ResizeBorder)(LPCRECT border, IOleInPlaceUIWindow* window, BOOL frameWindow) PURE;
  STDMETHOD(EnableModeless)(BOOL enable) PURE;

 protected:
  ~IOleInPlaceActiveObject() = default;
};
YREL_DECLARE_IID(IOleInPlaceActiveObject, 0x00000117, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);

struct IOleClientSite : IUnknown {
  STDMETHOD(SaveObject)() PURE;
  STDMETHOD(GetMoniker)(DWORD assign, DWORD whichMoniker, IMoniker** moniker) PURE;
  STDMETHOD(GetContainer)(IOleContainer** container) PURE;
  STDMETHOD(ShowObject)() PURE;
  STDMETHOD(OnShowWindow)(BOOL show) PURE;
  STDMETHOD(RequestNewObjectLayout)() PURE;

 protected:
  ~IOleClientSite() = default;
};
YREL_DECLARE_IID(IOleClientSite, 0x00000118, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);

struct IOleInPlaceSite : IOleWindow {
  // An activating control calls CanInPlaceActivate, where S_FALSE refuses, then OnInPlaceActivate,
  // then OnUIActivate if it also takes over menus and keys. Deactivation runs back through
  // OnUIDeactivate and OnInPlaceDeactivate.
  STDMETHOD(CanInPlaceActivate)() PURE;
  STDMETHOD(OnInPlaceActivate)() PURE;
  STDMETHOD(OnUIActivate)() PURE;
  // The frame and document pointers come back with references that the caller releases; document
  // is null when the document window is the frame itself.
  STDMETHOD(GetWindowContext)(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document, LPRECT position,
                              LPRECT clip, OLEINPLACEFRAMEINFO* frameInfo) PURE;
  STDMETHOD(Scroll)(SIZE extent) PURE;
  STDMETHOD(OnUIDeactivate)(BOOL undoable) PURE;
  STDMETHOD(OnInPlaceDeactivate)() PURE;
  STDMETHOD(DiscardUndoState)() PURE;
  STDMETHOD(DeactivateAndUndo)() PURE;
  STDMETHOD(OnPosRectChange)(LPCRECT position) PURE;

 protected:
  ~IOleInPlaceSite() = default;
};
YREL_DECLARE_IID(IOleInPlaceSite, 0x00000119, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);

struct IOleObject : IUnknown {
  // A control that keeps the site holds a reference to it. The container passes null at teardown,
  // which breaks the cycle of site and control keeping each other alive.
  STDMETHOD(SetClientSite)(IOleClientSite* site) PURE;
  STDMETHOD(GetClientSite)(IOleClientSite** site) PURE;
  STDMETHOD(SetHostNames)(LPCOLESTR containerApp, LPCOLESTR containerObject) PURE;
  STDMETHOD(Close)(DWORD saveOption) PURE;
  STDMETHOD(SetMoniker)(DWORD whichMoniker, IMoniker* moniker) PURE;
  STDMETHOD(GetMoniker)(DWORD assign, DWORD whichMoniker, IMoniker** moniker) PURE;
  STDMETHOD(InitFromData)(IDataObject* data, BOOL creation, DWORD reserved) PURE;
  STDMETHOD(GetClipboardData)(DWORD reserved, IDataObject** data) PURE;
  STDMETHOD(DoVerb)(LONG verb, MSG* message, IOleClientSite* site, LONG index, HWND parent, LPCRECT position) PURE;
  STDMETHOD(EnumVerbs)(IEnumOLEVERB** verbs) PURE;
  STDMETHOD(Update)() PURE;
  STDMETHOD(IsUpToDate)() PURE;
  STDMETHOD(GetUserClassID)(CLSID* clsid) PURE;
  STDMETHOD(GetUserType)(DWORD form, LPOLESTR* userType) PURE;
  STDMETHOD(SetExtent)(DWORD aspect, SIZEL* size) PURE;
  STDMETHOD(GetExtent)(DWORD aspect, SIZEL* size) PURE;
  // The token stored in connection is what Unadvise takes, and it has meaning only for the object
  // that issued it.
  STDMETHOD(Advise)(IAdviseSink* sink, DWORD* connection) PURE;
  STDMETHOD(Unadvise)(DWORD connection) PURE;
  STDMETHOD(EnumAdvise)(IEnumSTATDATA** advise) PURE;
  STDMETHOD(GetMiscStatus)(DWORD aspect, DWORD* status) PURE;
  STDMETHOD(SetColorScheme)(tagLOGPALETTE* palette) PURE;

 protected:
  ~IOleObject() = default;
};
typedef IOleObject* LPOLEOBJECT;
YREL_DECLARE_IID(IOleObject, 0x00000112, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);

struct tagCONTROLINFO;
struct IOleControl : IUnknown {
  STDMETHOD(GetControlInfo)(tagCONTROLINFO* info) PURE;
  STDMETHOD(OnMnemonic)(MSG* message) PURE;
  STDMETHOD(OnAmbientPropertyChange)(DISPID dispid) PURE;
  // Freezes nest: each FreezeEvents(TRUE) needs its own FreezeEvents(FALSE) before events flow
  // again.
  STDMETHOD(FreezeEvents)(BOOL freeze) PURE;

 protected:
  ~IOleControl() = default;
};
YREL_DECLARE_IID(IOleControl, 0xB196B288, 0xBAB4, 0x101A, 0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07);

// Called during a long Draw with keepOnArgument; returning FALSE asks for the drawing to stop.
typedef BOOL(STDMETHODCALLTYPE* ContinueDrawing)(ULONG_PTR);
struct IViewObject : IUnknown {
  STDMETHOD(Draw)(DWORD aspect, LONG index, void* aspectInfo, DVTARGETDEVICE* device, HDC targetDevice, HDC dc,
                  LPCRECTL bounds, LPCRECTL metafileBounds, ContinueDrawing keepOn, ULONG_PTR keepOnArgument) PURE;
  STDMETHOD(GetColorSet)(DWORD aspect, LONG index, void* aspectInfo, DVTARGETDEVICE* device, HDC targetDevice,
                         tagLOGPALETTE** colors) PURE;
  STDMETHOD(Freeze)(DWORD aspect, LONG index, void* aspectInfo, DWORD* freeze) PURE;
  STDMETHOD(Unfreeze)(DWORD freeze) PURE;
  STDMETHOD(SetAdvise)(DWORD aspects, DWORD flags, IAdviseSink* sink) PURE;
  STDMETHOD(GetAdvise)(DWORD* aspects, DWORD* flags, IAdviseSink** sink) PURE;

 protected:
  ~IViewObject() = default;
};
YREL_DECLARE_IID(IViewObject, 0x0000010D, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);

// Extends IViewObject by appending, so Draw stays in slot 3 here and in IViewObjectEx.
struct IViewObject2 : IViewObject {
  STDMETHOD(GetExtent)(DWORD aspect, LONG index, DVTARGETDEVICE* device, LPSIZEL size) PURE;

 protected:
  ~IViewObject2() = default;
};
YREL_DECLARE_IID(IViewObject2, 0x00000127, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);

struct IViewObjectEx : IViewObject2 {
  STDMETHOD(GetRect)(DWORD aspect, LPRECTL rect) PURE;
  STDMETHOD(GetViewStatus)(DWORD* status) PURE;
  STDMETHOD(QueryHitPoint)(DWORD aspect, LPCRECT bounds, POINT location, LONG closeHint, DWORD* hitResult) PURE;
  STDMETHOD(QueryHitRect)(DWORD aspect, LPCRECT bounds, LPCRECT location, LONG closeHint, DWORD* hitResult) PURE;
  STDMETHOD(GetNaturalExtent)(DWORD aspect, LONG index, DVTARGETDEVICE* device, HDC targetDevice, void* info,
                              LPSIZEL size) PURE;

 protected:
  ~IViewObjectEx() = default;
};
YREL_DECLARE_IID(IViewObjectEx, 0x3AF24292, 0x0C96, 0x11CE, 0xA0, 0xCF, 0x00, 0xAA, 0x00, 0x60, 0x0A, 0xB8);

// What a container hands over in one call, and what the control answers.
struct QACONTAINER {
  ULONG cbSize;
  // The pointers are lent for the length of the QuickActivate call; the control adds a reference
  // to each one it keeps.
  IOleClientSite* pClientSite;
  IAdviseSink* pAdviseSink;
  IUnknown* pPropertyNotifySink;
  IUnknown* pUnkEventSink;
  DWORD dwAmbientFlags;
};
struct QACONTROL {
  ULONG cbSize;
  DWORD dwMiscStatus;
  DWORD dwViewStatus;
  // The cookies identify the connections made to the container's event and property sinks; the
  // container needs them to disconnect later.
  DWORD dwEventCookie;
  DWORD dwPropNotifyCookie;
  DWORD dwPointerActivationPolicy;
};

struct IQuickActivate : IUnknown {
  STDMETHOD(QuickActivate)(QACONTAINER* container, QACONTROL* control) PURE;
  STDMETHOD(SetContentExtent)(LPSIZEL size) PURE;
  STDMETHOD(GetContentExtent)(LPSIZEL size) PURE;

 protected:
  ~IQuickActivate() = default;
};
YREL_DECLARE_IID(IQuickActivate, 0xCF51ED10, 0x62FE, 0x11CF, 0xBF, 0x86, 0x00, 0xA0, 0xC9, 0x03, 0x48, 0x36);
