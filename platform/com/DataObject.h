#pragma once
// Uniform data transfer and drag and drop: a data object offers its data in
// formats (FORMATETC) and hands it over in storage media (STGMEDIUM); a drop
// source steers a drag, a drop target answers it. The functions that run a
// drag and reach the clipboard through a data object are in
// platform/win/DragDrop.h, beside the windows they work on.
//
// Storage media: whoever receives a medium owns it and frees it with
// ReleaseStgMedium, which also honours pUnkForRelease.
#include "platform/com/Storage.h"
#include "platform/com/Unknown.h"

typedef WORD CLIPFORMAT;
struct tagDVTARGETDEVICE;
typedef struct tagDVTARGETDEVICE DVTARGETDEVICE;
struct IAdviseSink;
struct IEnumSTATDATA;

#ifndef YREL_POINTL_DEFINED
#define YREL_POINTL_DEFINED
struct POINTL {
  LONG x;
  LONG y;
};
#endif

enum : DWORD {
  DVASPECT_CONTENT = 1,
  DVASPECT_THUMBNAIL = 2,
  DVASPECT_ICON = 4,
  DVASPECT_DOCPRINT = 8,
};

enum : DWORD {
  TYMED_NULL = 0,
  TYMED_HGLOBAL = 1,
  TYMED_FILE = 2,
  TYMED_ISTREAM = 4,
  TYMED_ISTORAGE = 8,
  TYMED_GDI = 16,
  TYMED_MFPICT = 32,
  TYMED_ENHMF = 64,
};

struct FORMATETC {
  CLIPFORMAT cfFormat;
  DVTARGETDEVICE* ptd;  // always null here: data is not rendered for a device
  DWORD dwAspect;
  LONG lindex;
  DWORD tymed;  // a set of TYMED_ bits
};
typedef FORMATETC* LPFORMATETC;

struct STGMEDIUM {
  DWORD tymed;
  union {
    HBITMAP hBitmap;
    HGLOBAL hMetaFilePict;
    HENHMETAFILE hEnhMetaFile;
    HGLOBAL hGlobal;
    LPOLESTR lpszFileName;
    IStream* pstm;
    IStorage* pstg;
  };
  IUnknown* pUnkForRelease;
};
typedef STGMEDIUM* LPSTGMEDIUM;

typedef DWORD DROPEFFECT;
enum : DWORD {
  DROPEFFECT_NONE = 0,
  DROPEFFECT_COPY = 1,
  DROPEFFECT_MOVE = 2,
  DROPEFFECT_LINK = 4,
  DROPEFFECT_SCROLL = 0x80000000,
};

#define DATADIR_GET 1
#define DATADIR_SET 2

#define DRAGDROP_S_DROP HR_(0x00040100L)
#define DRAGDROP_S_CANCEL HR_(0x00040101L)
#define DRAGDROP_S_USEDEFAULTCURSORS HR_(0x00040102L)
#define DRAGDROP_E_NOTREGISTERED HR_(0x80040100L)
#define DRAGDROP_E_ALREADYREGISTERED HR_(0x80040101L)
#define DRAGDROP_E_INVALIDHWND HR_(0x80040102L)
#define DV_E_FORMATETC HR_(0x80040064L)
#define DV_E_LINDEX HR_(0x80040068L)
#define DV_E_TYMED HR_(0x80040069L)
#define DV_E_DVASPECT HR_(0x8004006BL)
#define DATA_S_SAMEFORMATETC HR_(0x00040130L)
#define OLE_E_ADVISENOTSUPPORTED HR_(0x80040003L)
#define CLIPBRD_E_CANT_OPEN HR_(0x800401D0L)
#define CLIPBRD_E_CANT_EMPTY HR_(0x800401D1L)
#define CLIPBRD_E_CANT_SET HR_(0x800401D2L)
#define CLIPBRD_E_CANT_CLOSE HR_(0x800401D4L)

struct IEnumFORMATETC : IUnknown {
  STDMETHOD(Next)(ULONG count, FORMATETC* out, ULONG* fetched) PURE;
  STDMETHOD(Skip)(ULONG count) PURE;
  STDMETHOD(Reset)() PURE;
  STDMETHOD(Clone)(IEnumFORMATETC** copy) PURE;

 protected:
  ~IEnumFORMATETC() = default;
};
YREL_DECLARE_IID(IEnumFORMATETC, 0x00000103, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);

struct IDataObject : IUnknown {
  STDMETHOD(GetData)(FORMATETC* format, STGMEDIUM* medium) PURE;
  STDMETHOD(GetDataHere)(FORMATETC* format, STGMEDIUM* medium) PURE;
  STDMETHOD(QueryGetData)(FORMATETC* format) PURE;
  STDMETHOD(GetCanonicalFormatEtc)(FORMATETC* in, FORMATETC* out) PURE;
  STDMETHOD(SetData)(FORMATETC* format, STGMEDIUM* medium, BOOL release) PURE;
  STDMETHOD(EnumFormatEtc)(DWORD direction, IEnumFORMATETC** formats) PURE;
  STDMETHOD(DAdvise)(FORMATETC* format, DWORD flags, IAdviseSink* sink, DWORD* connection) PURE;
  STDMETHOD(DUnadvise)(DWORD connection) PURE;
  STDMETHOD(EnumDAdvise)(IEnumSTATDATA** advises) PURE;

 protected:
  ~IDataObject() = default;
};
typedef IDataObject* LPDATAOBJECT;
YREL_DECLARE_IID(IDataObject, 0x0000010E, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);

// Steers a drag: asked at every step whether to go on (S_OK), drop
// (DRAGDROP_S_DROP) or cancel (DRAGDROP_S_CANCEL), and told the effect the
// target under the pointer would have.
struct IDropSource : IUnknown {
  STDMETHOD(QueryContinueDrag)(BOOL escapePressed, DWORD keyState) PURE;
  STDMETHOD(GiveFeedback)(DWORD effect) PURE;

 protected:
  ~IDropSource() = default;
};
typedef IDropSource* LPDROPSOURCE;
YREL_DECLARE_IID(IDropSource, 0x00000121, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);

// A window's answer to drags over it; points are screen coordinates, effects
// in and out DROPEFFECT sets (in: what the source allows).
struct IDropTarget : IUnknown {
  STDMETHOD(DragEnter)(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) PURE;
  STDMETHOD(DragOver)(DWORD keyState, POINTL point, DWORD* effect) PURE;
  STDMETHOD(DragLeave)() PURE;
  STDMETHOD(Drop)(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) PURE;

 protected:
  ~IDropTarget() = default;
};
typedef IDropTarget* LPDROPTARGET;
YREL_DECLARE_IID(IDropTarget, 0x00000122, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);

namespace yrel::com {
// An enumerator over a copy of the formats (their ptd must be null).
HRESULT CreateFormatEtcEnum(const FORMATETC* formats, ULONG count, IEnumFORMATETC** out);
}  // namespace yrel::com
