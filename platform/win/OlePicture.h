#pragma once
// OLE picture objects: a bitmap wrapped for automation clients, which read
// its handle, kind and size (in HIMETRIC, 0.01 mm, at the screen's
// resolution) and render it onto a device context. A picture keeps itself in
// a stream (IPersistStream): "lt" and two zero bytes, the byte count, then
// the bitmap as a .bmp file.
#include "platform/com/DispatchInterface.h"
#include "platform/com/Persist.h"
#include "platform/com/Unknown.h"
#include "platform/win/gdi/WinGdi.h"

typedef UINT OLE_HANDLE;
typedef LONG OLE_XPOS_HIMETRIC;
typedef LONG OLE_YPOS_HIMETRIC;
typedef LONG OLE_XSIZE_HIMETRIC;
typedef LONG OLE_YSIZE_HIMETRIC;

#define PICTYPE_UNINITIALIZED (-1)
#define PICTYPE_NONE 0
#define PICTYPE_BITMAP 1

struct PICTDESC {
  UINT cbSizeofstruct;
  UINT picType;
  union {
    struct {
      HBITMAP hbitmap;
      HPALETTE hpal;
    } bmp;
  };
};
typedef PICTDESC* LPPICTDESC;

struct IPicture : IUnknown {
  STDMETHOD(get_Handle)(OLE_HANDLE* handle) PURE;
  STDMETHOD(get_Type)(SHORT* type) PURE;
  STDMETHOD(get_Width)(OLE_XSIZE_HIMETRIC* width) PURE;
  STDMETHOD(get_Height)(OLE_YSIZE_HIMETRIC* height) PURE;
  // Draws the source rectangle (HIMETRIC, y measured up from the bottom, so
  // the whole picture is 0, Height, Width, -Height) into x, y, cx, cy of `dc`.
  STDMETHOD(Render)(HDC dc, LONG x, LONG y, LONG cx, LONG cy, OLE_XPOS_HIMETRIC xSrc, OLE_YPOS_HIMETRIC ySrc,
                    OLE_XSIZE_HIMETRIC cxSrc, OLE_YSIZE_HIMETRIC cySrc, LPCRECT bounds) PURE;

 protected:
  ~IPicture() = default;
};
YREL_DECLARE_IID(IPicture, 0x7BF80980, 0xBF32, 0x101A, 0x8B, 0xBB, 0x00, 0xAA, 0x00, 0x30, 0x0C, 0xAB);

// The same picture through automation; handles travel as numbers.
#define IPICTUREDISP_MEMBERS(M)                                                                            \
  M(PROPGET, 0, Handle, (RETVAL LONG * handle))                                                           \
  M(PROPGET, 3, Type, (RETVAL SHORT * type))                                                              \
  M(PROPGET, 4, Width, (RETVAL LONG * width))                                                             \
  M(PROPGET, 5, Height, (RETVAL LONG * height))                                                           \
  M(METHOD, 6, Render,                                                                                    \
    (LONG dc, LONG x, LONG y, LONG cx, LONG cy, LONG xSrc, LONG ySrc, LONG cxSrc, LONG cySrc, LONG bounds))
YREL_DISPINTERFACE(IPictureDisp, IPICTUREDISP_MEMBERS, 0x7BF80981, 0xBF32, 0x101A, 0x8B, 0xBB, 0x00, 0xAA, 0x00,
                   0x30, 0x0C, 0xAB);

// A picture of `desc` (a bitmap) answering `riid`. With `own` the picture
// deletes the bitmap when it ends. E_INVALIDARG for a description that is
// not a valid bitmap; the caller keeps the bitmap then.
HRESULT OleCreatePictureIndirect(LPPICTDESC desc, REFIID riid, BOOL own, void** object);

// The standard picture class.
inline constexpr CLSID CLSID_StdPicture = {0x0BE35204, 0x8F91, 0x11CE, {0x9D, 0xE3, 0x00, 0xAA, 0x00, 0x4B, 0xB8, 0x51}};

// An object in the COM stream form: its class, then what its IPersistStream
// writes. OleSaveToStream of a null object writes the null class.
HRESULT OleSaveToStream(IPersistStream* object, IStream* stream);
// Reads that form back into a new object answering `riid`: the picture class
// is made here, any other through CoCreateInstance. REGDB_E_CLASSNOTREG when
// the class is unknown (its bytes are left unread), the object's Load result
// when its bytes are damaged.
HRESULT OleLoadFromStream(IStream* stream, REFIID riid, void** object);
