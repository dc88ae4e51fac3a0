#pragma once
// The container's side of in-place activation beyond the site: the frame
// and document windows an active object works in (IOleInPlaceFrame,
// IOleInPlaceUIWindow: border space for its bars, the shared menu, its
// keys, the active object), the advise sink through which an embedded object
// tells its container of changes (IAdviseSink), and the miscellaneous status
// flags a class registers. Border widths and rectangles are client pixels
// of the window asked.
#include "platform/com/OleControl.h"

// Miscellaneous status (IOleObject::GetMiscStatus, CLSID\{...}\MiscStatus).
#define OLEMISC_RECOMPOSEONRESIZE 0x00000001L
#define OLEMISC_ONLYICONIC 0x00000002L
#define OLEMISC_INSERTNOTREPLACE 0x00000004L
#define OLEMISC_STATIC 0x00000008L
#define OLEMISC_CANTLINKINSIDE 0x00000010L
#define OLEMISC_CANLINKBYOLE1 0x00000020L
#define OLEMISC_ISLINKOBJECT 0x00000040L
#define OLEMISC_INSIDEOUT 0x00000080L
#define OLEMISC_ACTIVATEWHENVISIBLE 0x00000100L
#define OLEMISC_RENDERINGISDEVICEINDEPENDENT 0x00000200L
#define OLEMISC_SETCLIENTSITEFIRST 0x00020000L

#define INPLACE_E_NOTUNDOABLE HR_(0x800401A0L)
#define INPLACE_E_NOTOOLSPACE HR_(0x800401A1L)
#define OLE_E_PROMPTSAVECANCELLED HR_(0x8004000CL)

typedef RECT BORDERWIDTHS;
typedef LPRECT LPBORDERWIDTHS;
typedef LPCRECT LPCBORDERWIDTHS;

// How many popups each group of a shared menu holds: the container's File,
// Container and Window groups at 0, 2 and 4, the object's Edit, Object and
// Help groups at 1, 3 and 5.
typedef struct tagOleMenuGroupWidths {
  LONG width[6];
} OLEMENUGROUPWIDTHS, *LPOLEMENUGROUPWIDTHS;
typedef HGLOBAL HOLEMENU;

struct IOleInPlaceActiveObject;

struct IOleInPlaceUIWindow : IOleWindow {
  // The rectangle the object may place its bars in.
  STDMETHOD(GetBorder)(LPRECT border) PURE;
  // S_OK when the widths could be given; INPLACE_E_NOTOOLSPACE otherwise.
  STDMETHOD(RequestBorderSpace)(LPCBORDERWIDTHS widths) PURE;
  // Takes the widths (null: none; all zero: none, the object keeps its bars).
  STDMETHOD(SetBorderSpace)(LPCBORDERWIDTHS widths) PURE;
  STDMETHOD(SetActiveObject)(IOleInPlaceActiveObject* activeObject, LPCOLESTR objectName) PURE;

 protected:
  ~IOleInPlaceUIWindow() = default;
};
YREL_DECLARE_IID(IOleInPlaceUIWindow, 0x00000115, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);

struct IOleInPlaceFrame : IOleInPlaceUIWindow {
  // Puts the container's groups into the object's new menu; the widths say how many.
  STDMETHOD(InsertMenus)(HMENU shared, LPOLEMENUGROUPWIDTHS widths) PURE;
  // Shows the shared menu on the frame (null: the container's own menu again).
  STDMETHOD(SetMenu)(HMENU shared, HOLEMENU descriptor, HWND activeObject) PURE;
  // Takes the container's popups out of the shared menu again.
  STDMETHOD(RemoveMenus)(HMENU shared) PURE;
  STDMETHOD(SetStatusText)(LPCOLESTR text) PURE;
  STDMETHOD(EnableModeless)(BOOL enable) PURE;
  // The container's keys for a message the object did not take: S_OK when one ran.
  STDMETHOD(TranslateAccelerator)(MSG* message, WORD id) PURE;

 protected:
  ~IOleInPlaceFrame() = default;
};
YREL_DECLARE_IID(IOleInPlaceFrame, 0x00000116, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);

struct IAdviseSink : IUnknown {
  STDMETHOD_(void, OnDataChange)(FORMATETC* format, STGMEDIUM* medium) PURE;
  STDMETHOD_(void, OnViewChange)(DWORD aspect, LONG index) PURE;
  STDMETHOD_(void, OnRename)(IMoniker* moniker) PURE;
  STDMETHOD_(void, OnSave)() PURE;
  STDMETHOD_(void, OnClose)() PURE;

 protected:
  ~IAdviseSink() = default;
};
YREL_DECLARE_IID(IAdviseSink, 0x0000010F, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);
