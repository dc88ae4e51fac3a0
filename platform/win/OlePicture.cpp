#include "platform/win/OlePicture.h"

#include <atomic>
#include <cstdint>

#include "platform/com/TypeInfo.h"
#include "platform/win/WinUser.h"

namespace {

constexpr LONG kHimetricPerInch = 2540;

LONG Rounded(LONGLONG numerator, LONGLONG denominator) {
  if (denominator == 0) return 0;
  const LONGLONG half = denominator / 2;
  return static_cast<LONG>(numerator >= 0 ? (numerator + half) / denominator : (numerator - half) / denominator);
}

// A bitmap picture. Sizes are fixed when it is made, at the screen's resolution.
class BitmapPicture final : public IPicture, public IPictureDisp {
 public:
  BitmapPicture(HBITMAP bitmap, const BITMAP& info, BOOL own) : bitmap_(bitmap), own_(own), info_(info) {
    HDC screen = ::GetDC(nullptr);
    dpiX_ = ::GetDeviceCaps(screen, LOGPIXELSX);
    dpiY_ = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);
    if (dpiX_ <= 0) dpiX_ = 96;
    if (dpiY_ <= 0) dpiY_ = 96;
  }

  STDMETHODIMP QueryInterface(REFIID riid, void** object) override {
    if (!object) return E_POINTER;
    if (riid == IID_IUnknown || riid == __uuidof(IPicture)) *object = static_cast<IPicture*>(this);
    else if (riid == IID_IDispatch || riid == __uuidof(IPictureDisp)) *object = static_cast<IPictureDisp*>(this);
    else {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs_; }
  STDMETHODIMP_(ULONG) Release() override {
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }

  void Disown() { own_ = FALSE; }

  // IPicture
  STDMETHODIMP get_Handle(OLE_HANDLE* handle) override {
    if (!handle) return E_POINTER;
    *handle = static_cast<OLE_HANDLE>(reinterpret_cast<uintptr_t>(bitmap_));
    return S_OK;
  }
  STDMETHODIMP get_Type(SHORT* type) override {
    if (!type) return E_POINTER;
    *type = PICTYPE_BITMAP;
    return S_OK;
  }
  STDMETHODIMP get_Width(OLE_XSIZE_HIMETRIC* width) override {
    if (!width) return E_POINTER;
    *width = Rounded(LONGLONG{info_.bmWidth} * kHimetricPerInch, dpiX_);
    return S_OK;
  }
  STDMETHODIMP get_Height(OLE_YSIZE_HIMETRIC* height) override {
    if (!height) return E_POINTER;
    *height = Rounded(LONGLONG{info_.bmHeight} * kHimetricPerInch, dpiY_);
    return S_OK;
  }
  STDMETHODIMP Render(HDC dc, LONG x, LONG y, LONG cx, LONG cy, OLE_XPOS_HIMETRIC xSrc, OLE_YPOS_HIMETRIC ySrc,
                      OLE_XSIZE_HIMETRIC cxSrc, OLE_YSIZE_HIMETRIC cySrc, LPCRECT) override {
    if (!dc) return E_INVALIDARG;
    LONG himetricWidth = 0, himetricHeight = 0;
    get_Width(&himetricWidth);
    get_Height(&himetricHeight);
    if (himetricWidth == 0 || himetricHeight == 0) return E_FAIL;
    // HIMETRIC runs upwards from the bottom edge; pixels run down from the top.
    const LONG left = Rounded(LONGLONG{xSrc} * info_.bmWidth, himetricWidth);
    const LONG width = Rounded(LONGLONG{cxSrc} * info_.bmWidth, himetricWidth);
    const LONG top = Rounded(LONGLONG{himetricHeight - ySrc} * info_.bmHeight, himetricHeight);
    const LONG height = Rounded(-LONGLONG{cySrc} * info_.bmHeight, himetricHeight);
    HDC source = ::CreateCompatibleDC(dc);
    if (!source) return E_FAIL;
    HGDIOBJ old = ::SelectObject(source, bitmap_);
    const BOOL drawn = ::StretchBlt(dc, x, y, cx, cy, source, left, top, width, height, SRCCOPY);
    ::SelectObject(source, old);
    ::DeleteDC(source);
    return drawn ? S_OK : E_FAIL;
  }

  // IPictureDisp
  STDMETHODIMP get_Handle(LONG* handle) override {
    if (!handle) return E_POINTER;
    OLE_HANDLE h = 0;
    get_Handle(&h);
    *handle = static_cast<LONG>(h);
    return S_OK;
  }
  STDMETHODIMP Render(LONG dc, LONG x, LONG y, LONG cx, LONG cy, LONG xSrc, LONG ySrc, LONG cxSrc, LONG cySrc,
                      LONG) override {
    return Render(reinterpret_cast<HDC>(static_cast<uintptr_t>(static_cast<ULONG>(dc))), x, y, cx, cy, xSrc, ySrc,
                  cxSrc, cySrc, static_cast<LPCRECT>(nullptr));
  }

  STDMETHODIMP GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 1;
    return S_OK;
  }
  STDMETHODIMP GetTypeInfo(UINT index, LCID, ITypeInfo** typeInfo) override {
    if (!typeInfo) return E_POINTER;
    *typeInfo = nullptr;
    if (index != 0) return DISP_E_BADINDEX;
    return yrel::com::CreateInterfaceTypeInfo(Table(), typeInfo);
  }
  STDMETHODIMP GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID, DISPID* dispids) override {
    if (riid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
    return Table().GetIDsOfNames(names, count, dispids);
  }
  STDMETHODIMP Invoke(DISPID member, REFIID riid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                      EXCEPINFO* excepInfo, UINT* argErr) override {
    if (riid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
    return Table().Invoke(static_cast<IPictureDisp*>(this), member, flags, params, result, excepInfo, argErr);
  }

 private:
  ~BitmapPicture() {
    if (own_) ::DeleteObject(bitmap_);
  }
  static const yrel::com::DispatchInterface& Table() { return yrel::com::DispatchTableOf<IPictureDisp>::Get(); }

  std::atomic<ULONG> refs_{1};
  HBITMAP bitmap_;
  BOOL own_;
  BITMAP info_;
  int dpiX_ = 96;
  int dpiY_ = 96;
};

}  // namespace

HRESULT OleCreatePictureIndirect(LPPICTDESC desc, REFIID riid, BOOL own, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (!desc || desc->cbSizeofstruct < sizeof(PICTDESC) || desc->picType != PICTYPE_BITMAP) return E_INVALIDARG;
  BITMAP info{};
  if (!desc->bmp.hbitmap || ::GetObject(desc->bmp.hbitmap, sizeof info, &info) != sizeof info) return E_INVALIDARG;
  auto* picture = new BitmapPicture(desc->bmp.hbitmap, info, own);
  HRESULT hr = picture->QueryInterface(riid, object);
  // On failure the picture ends without taking the caller's bitmap.
  if (FAILED(hr)) picture->Disown();
  picture->Release();
  return hr;
}
