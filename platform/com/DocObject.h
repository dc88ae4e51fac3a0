#pragma once
// Active documents: an embedded object that fills its container's view
// answers IOleDocument and makes views of itself (IOleDocumentView) inside
// the in-place site the container gives; the container's site answers
// IOleDocumentSite, through which the object asks to be activated. Such an
// object prints through IPrint to the device its container names.
#include "platform/com/OleInPlace.h"
#include "platform/com/Storage.h"

struct IEnumOleDocumentViews;
struct IContinueCallback;

// A device: offsets from the start of the block to zero-terminated OLECHAR
// names (0: none). The platform's printer is driver "WINSPOOL", device
// "PDF"; its port is the path of the file the pages go to.
struct tagDVTARGETDEVICE {
  DWORD tdSize;
  WORD tdDriverNameOffset;
  WORD tdDeviceNameOffset;
  WORD tdPortNameOffset;
  WORD tdExtDevmodeOffset;
  BYTE tdData[1];
};

typedef struct tagPAGERANGE {
  LONG nFromPage;
  LONG nToPage;
} PAGERANGE;

typedef struct tagPAGESET {
  ULONG cbStruct;
  BOOL fOddPages;
  BOOL fEvenPages;
  ULONG cPageRange;
  PAGERANGE rgPages[1];
} PAGESET;
#define PAGESET_TOLASTPAGE (static_cast<WORD>(-1L))

#define DOCMISC_CANCREATEMULTIPLEVIEWS 1
#define DOCMISC_SUPPORTCOMPLEXRECTANGLES 2
#define DOCMISC_CANTOPENEDIT 4
#define DOCMISC_NOFILESUPPORT 8

#define PRINTFLAG_MAYBOTHERUSER 1
#define PRINTFLAG_PROMPTUSER 2
#define PRINTFLAG_USERMAYCHANGEPRINTER 4
#define PRINTFLAG_RECOMPOSETODEVICE 8
#define PRINTFLAG_DONTACTUALLYPRINT 16
#define PRINTFLAG_FORCEPROPERTIES 32
#define PRINTFLAG_PRINTTOFILE 64

struct IOleDocumentView;

struct IOleDocument : IUnknown {
  STDMETHOD(CreateView)(IOleInPlaceSite* site, IStream* state, DWORD reserved, IOleDocumentView** view) PURE;
  STDMETHOD(GetDocMiscStatus)(DWORD* status) PURE;
  STDMETHOD(EnumViews)(IEnumOleDocumentViews** views, IOleDocumentView** view) PURE;

 protected:
  ~IOleDocument() = default;
};
YREL_DECLARE_IID(IOleDocument, 0xB722BCC5, 0x4E68, 0x101B, 0xA2, 0xBC, 0x00, 0xAA, 0x00, 0x40, 0x47, 0x70);

struct IOleDocumentView : IUnknown {
  STDMETHOD(SetInPlaceSite)(IOleInPlaceSite* site) PURE;
  STDMETHOD(GetInPlaceSite)(IOleInPlaceSite** site) PURE;
  STDMETHOD(GetDocument)(IUnknown** document) PURE;
  // The view's place in the site's window, in its client pixels.
  STDMETHOD(SetRect)(LPRECT view) PURE;
  STDMETHOD(GetRect)(LPRECT view) PURE;
  STDMETHOD(SetRectComplex)(LPRECT view, LPRECT horizontalScroll, LPRECT verticalScroll, LPRECT sizeBox) PURE;
  STDMETHOD(Show)(BOOL show) PURE;
  STDMETHOD(UIActivate)(BOOL activate) PURE;
  STDMETHOD(Open)() PURE;
  STDMETHOD(CloseView)(DWORD reserved) PURE;
  STDMETHOD(SaveViewState)(IStream* state) PURE;
  STDMETHOD(ApplyViewState)(IStream* state) PURE;
  STDMETHOD(Clone)(IOleInPlaceSite* site, IOleDocumentView** view) PURE;

 protected:
  ~IOleDocumentView() = default;
};
YREL_DECLARE_IID(IOleDocumentView, 0xB722BCC6, 0x4E68, 0x101B, 0xA2, 0xBC, 0x00, 0xAA, 0x00, 0x40, 0x47, 0x70);

struct IOleDocumentSite : IUnknown {
  // The object asks to be shown in the site's view (null: its default view).
  STDMETHOD(ActivateMe)(IOleDocumentView* view) PURE;

 protected:
  ~IOleDocumentSite() = default;
};
YREL_DECLARE_IID(IOleDocumentSite, 0xB722BCC7, 0x4E68, 0x101B, 0xA2, 0xBC, 0x00, 0xAA, 0x00, 0x40, 0x47, 0x70);

struct IPrint : IUnknown {
  STDMETHOD(SetInitialPageNum)(LONG firstPage) PURE;
  STDMETHOD(GetPageInfo)(LONG* firstPage, LONG* pages) PURE;
  // Prints the pages of the set to the device (*device; null: the default).
  STDMETHOD(Print)(DWORD flags, DVTARGETDEVICE** device, PAGESET** pages, STGMEDIUM* options,
                   IContinueCallback* callback, LONG firstPage, LONG* pagesPrinted, LONG* lastPage) PURE;

 protected:
  ~IPrint() = default;
};
YREL_DECLARE_IID(IPrint, 0xB722BCC9, 0x4E68, 0x101B, 0xA2, 0xBC, 0x00, 0xAA, 0x00, 0x40, 0x47, 0x70);
