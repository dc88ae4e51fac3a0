/*
 * Wraps a GDI bitmap in a reference-counted COM object that reports its size, draws itself and
 * stores itself in a stream. An object is built either around an existing bitmap or empty, to be
 * filled by its Load. The stream functions put a class identifier ahead of the object's own bytes,
 * and on reading that identifier decides which object is made before its Load runs. The bitmap
 * handle, its dimensions and the ownership flag describe one bitmap and have to change together,
 * since measuring, drawing, saving and destruction rely on them agreeing.
 */
#include "platform/win/OlePicture.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/com/ClassObjects.h"
#include "platform/com/TypeInfo.h"
#include "platform/win/Resources.h"
#include "platform/win/WinUser.h"

namespace {

constexpr LONG kHimetricPerInch = 2540;

// The stream form's leading word: "lt", two zero bytes.
constexpr DWORD kPictureMagic = 0x0000746C;
// A stored picture larger than this is refused rather than allocated.
constexpr DWORD kLargestPicture = 256u << 20;

// Stores the low `bytes` bytes of the value, least significant first, whatever the host's byte
// order: 40 in four bytes becomes 28 00 00 00 in hex. The vector must already reach at + bytes, as
// nothing is checked here.
void PutWord(std::vector<BYTE>& out, size_t at, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out[at + i] = static_cast<BYTE>(value >> (8 * i));
}

// The bitmap as a .bmp file of 32-bit rows, bottom row first; empty when its
// pixels cannot be read.
std::vector<BYTE> BitmapFileBytes(HBITMAP bitmap, const BITMAP& info) {
  if (!bitmap || info.bmWidth <= 0 || info.bmHeight <= 0) return {};
  // Widened before multiplying, so that a large bitmap does not overflow int. At four bytes a
  // pixel each row is already a multiple of four and needs no padding: 3 x 2 pixels take 24 bytes.
  const size_t pixels = size_t(info.bmWidth) * size_t(info.bmHeight) * 4;
  constexpr size_t kHeaders = 14 + 40;
  std::vector<BYTE> file(kHeaders + pixels, 0);
  BITMAPINFO header{};
  header.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  header.bmiHeader.biWidth = info.bmWidth;
  // A positive height asks GetDIBits for the bottom row first, which is also what the positive
  // height in the file header below announces.
  header.bmiHeader.biHeight = info.bmHeight;
  header.bmiHeader.biPlanes = 1;
  header.bmiHeader.biBitCount = 32;
  header.bmiHeader.biCompression = BI_RGB;
  HDC screen = ::GetDC(nullptr);
  const int lines = ::GetDIBits(screen, bitmap, 0, static_cast<UINT>(info.bmHeight), file.data() + kHeaders, &header,
                                DIB_RGB_COLORS);
  ::ReleaseDC(nullptr, screen);
  // GetDIBits returns the number of rows it copied; a partial copy is dropped rather than saved
  // with blank rows.
  if (lines != info.bmHeight) return {};
  file[0] = 'B';
  file[1] = 'M';
  // Offsets count from the start of the file: the info header begins at 14, so the width lies at
  // 18 and the height at 22. Fields not written keep the zeros the vector was made with, among
  // them the compression at 30, where zero is BI_RGB.
  PutWord(file, 2, static_cast<uint32_t>(file.size()), 4);
  PutWord(file, 10, kHeaders, 4);
  PutWord(file, 14, 40, 4);
  PutWord(file, 18, static_cast<uint32_t>(info.bmWidth), 4);
  PutWord(file, 22, static_cast<uint32_t>(info.bmHeight), 4);
  PutWord(file, 26, 1, 2);
  PutWord(file, 28, 32, 2);
  PutWord(file, 34, static_cast<uint32_t>(pixels), 4);
  return file;
}

// A stream may report success for a short read, so the count is compared as well. A full read
// under another success code, such as S_FALSE, becomes plain S_OK.
HRESULT ReadExactly(IStream* stream, void* bytes, ULONG count) {
  ULONG read = 0;
  const HRESULT hr = stream->Read(bytes, count, &read);
  return FAILED(hr) ? hr : (read == count ? S_OK : E_FAIL);
}

HRESULT WriteExactly(IStream* stream, const void* bytes, ULONG count) {
  ULONG written = 0;
  const HRESULT hr = stream->Write(bytes, count, &written);
  return FAILED(hr) ? hr : (written == count ? S_OK : STG_E_MEDIUMFULL);
}

// Rounds to the nearest integer, halves away from zero, for a positive denominator: 5 / 2 gives (5
// + 1) / 2 = 3 and -5 / 2 gives (-5 - 1) / 2 = -3. A zero denominator yields 0 instead of a
// division fault.
LONG Rounded(LONGLONG numerator, LONGLONG denominator) {
  if (denominator == 0) return 0;
  const LONGLONG half = denominator / 2;
  return static_cast<LONG>(numerator >= 0 ? (numerator + half) / denominator : (numerator - half) / denominator);
}

// A bitmap picture. Sizes are fixed when its bitmap is given, at the screen's
// resolution. One made for loading holds no bitmap until its Load.
class BitmapPicture final : public IPicture, public IPictureDisp, public IPersistStream {
 public:
  BitmapPicture() : bitmap_(nullptr), own_(TRUE), info_{} { ReadResolution(); }
  BitmapPicture(HBITMAP bitmap, const BITMAP& info, BOOL own) : bitmap_(bitmap), own_(own), info_(info) {
    ReadResolution();
  }

  STDMETHODIMP QueryInterface(REFIID riid, void** object) override {
    if (!object) return E_POINTER;
    // IUnknown is inherited through three bases, so one of them has to serve as the object's
    // identity: COM clients compare IUnknown pointers to tell whether two interfaces belong to the
    // same object.
    if (riid == IID_IUnknown || riid == __uuidof(IPicture)) *object = static_cast<IPicture*>(this);
    else if (riid == IID_IDispatch || riid == __uuidof(IPictureDisp)) *object = static_cast<IPictureDisp*>(this);
    else if (riid == __uuidof(IPersist) || riid == __uuidof(IPersistStream)) *object = static_cast<IPersistStream*>(this);
    else {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs_; }
  STDMETHODIMP_(ULONG) Release() override {
    // The count is kept in a local because refs_ no longer exists after the delete.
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
    *type = bitmap_ ? PICTYPE_BITMAP : PICTYPE_NONE;
    return S_OK;
  }
  STDMETHODIMP get_Width(OLE_XSIZE_HIMETRIC* width) override {
    // At 96 dpi, 100 pixels give 254000 / 96 = 2645.8, reported as 2646.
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
    if (!bitmap_) return E_FAIL;
    LONG himetricWidth = 0, himetricHeight = 0;
    get_Width(&himetricWidth);
    get_Height(&himetricHeight);
    if (himetricWidth == 0 || himetricHeight == 0) return E_FAIL;
    // HIMETRIC runs upwards from the bottom edge; pixels run down from the top.
    const LONG left = Rounded(LONGLONG{xSrc} * info_.bmWidth, himetricWidth);
    const LONG width = Rounded(LONGLONG{cxSrc} * info_.bmWidth, himetricWidth);
    // With 48 rows at 96 dpi the picture is 1270 high. The whole of it (ySrc 1270, cySrc -1270)
    // gives top 0 and height 48; its lower half (ySrc 635, cySrc -635) gives top 24 and height 24.
    const LONG top = Rounded(LONGLONG{himetricHeight - ySrc} * info_.bmHeight, himetricHeight);
    const LONG height = Rounded(-LONGLONG{cySrc} * info_.bmHeight, himetricHeight);
    HDC source = ::CreateCompatibleDC(dc);
    if (!source) return E_FAIL;
    // The previous object is selected back before the DC is deleted, so that the bitmap is free to
    // be selected again by the next Render.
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
    // The type of `h` selects the IPicture overload; passing a LONG pointer would call this method
    // again.
    get_Handle(&h);
    *handle = static_cast<LONG>(h);
    return S_OK;
  }
  STDMETHODIMP Render(LONG dc, LONG x, LONG y, LONG cx, LONG cy, LONG xSrc, LONG ySrc, LONG cxSrc, LONG cySrc,
                      LONG) override {
    // Going through ULONG zero-extends the number: -2 becomes 0xFFFFFFFE, without the upper half
    // of a 64-bit handle being filled with ones.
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

  // IPersistStream
  STDMETHODIMP GetClassID(CLSID* clsid) override {
    if (!clsid) return E_POINTER;
    *clsid = CLSID_StdPicture;
    return S_OK;
  }
  STDMETHODIMP IsDirty() override { return S_FALSE; }
  STDMETHODIMP Load(IStream* stream) override {
    if (!stream) return E_POINTER;
    DWORD header[2] = {0, 0};
    if (FAILED(ReadExactly(stream, header, sizeof header)) || header[0] != kPictureMagic) return E_FAIL;
    if (header[1] > kLargestPicture) return E_OUTOFMEMORY;
    // No more than the stream holds is made room for.
    LARGE_INTEGER zero{};
    ULARGE_INTEGER at{};
    STATSTG stat{};
    // With 100 bytes in the stream and the position at 8, a count of 93 is refused. The first
    // comparison keeps the unsigned subtraction from wrapping when the position lies past the end.
    // A stream that cannot seek or report its size skips this test and is bounded by
    // kLargestPicture alone.
    if (SUCCEEDED(stream->Seek(zero, STREAM_SEEK_CUR, &at)) && SUCCEEDED(stream->Stat(&stat, STATFLAG_NONAME)) &&
        (stat.cbSize.QuadPart < at.QuadPart || stat.cbSize.QuadPart - at.QuadPart < header[1]))
      return E_FAIL;
    std::vector<BYTE> file(header[1]);
    if (HRESULT hr = ReadExactly(stream, file.data(), header[1]); FAILED(hr)) return hr;
    HBITMAP bitmap = yrel::platform::CreateBitmapFromFileBytes(file.data(), file.size());
    BITMAP info{};
    if (!bitmap || ::GetObject(bitmap, sizeof info, &info) != sizeof info) {
      if (bitmap) ::DeleteObject(bitmap);
      return E_FAIL;
    }
    // Reached only once the new bitmap is complete, so a failed Load leaves the picture as it was.
    // The old bitmap goes only if it was owned; the new one was created here and therefore always
    // is.
    if (bitmap_ && own_) ::DeleteObject(bitmap_);
    bitmap_ = bitmap;
    info_ = info;
    own_ = TRUE;
    return S_OK;
  }
  STDMETHODIMP Save(IStream* stream, BOOL) override {
    if (!stream) return E_POINTER;
    if (!bitmap_) return E_FAIL;
    const std::vector<BYTE> file = BitmapFileBytes(bitmap_, info_);
    // Checked before the first write, against the same limit Load applies, so that a picture too
    // large to be read back leaves nothing in the stream.
    if (file.empty() || file.size() > kLargestPicture) return E_FAIL;
    const DWORD header[2] = {kPictureMagic, static_cast<DWORD>(file.size())};
    if (HRESULT hr = WriteExactly(stream, header, sizeof header); FAILED(hr)) return hr;
    return WriteExactly(stream, file.data(), static_cast<ULONG>(file.size()));
  }
  STDMETHODIMP GetSizeMax(ULARGE_INTEGER* size) override {
    if (!size) return E_POINTER;
    // Stream header, the two .bmp headers and the pixels, matching what Save writes: 10 x 10
    // pixels need 62 + 400 = 462 bytes. An empty picture reports 62.
    size->QuadPart = 8 + 14 + 40 + ULONGLONG(std::max<LONG>(info_.bmWidth, 0)) * std::max<LONG>(info_.bmHeight, 0) * 4;
    return S_OK;
  }

 private:
  void ReadResolution() {
    HDC screen = ::GetDC(nullptr);
    dpiX_ = ::GetDeviceCaps(screen, LOGPIXELSX);
    dpiY_ = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);
    // A resolution of zero would make Rounded report every size as 0.
    if (dpiX_ <= 0) dpiX_ = 96;
    if (dpiY_ <= 0) dpiY_ = 96;
  }
  // Private, so the object can end only through Release.
  ~BitmapPicture() {
    if (own_ && bitmap_) ::DeleteObject(bitmap_);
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
  // The dimensions are read once here and kept; later measuring and drawing use this copy.
  if (!desc->bmp.hbitmap || ::GetObject(desc->bmp.hbitmap, sizeof info, &info) != sizeof info) return E_INVALIDARG;
  auto* picture = new BitmapPicture(desc->bmp.hbitmap, info, own);
  HRESULT hr = picture->QueryInterface(riid, object);
  // On failure the picture ends without taking the caller's bitmap.
  if (FAILED(hr)) picture->Disown();
  // Drops the reference the object was constructed with. After a successful QueryInterface the
  // caller's reference remains; after a failed one the object is destroyed here.
  picture->Release();
  return hr;
}

HRESULT OleSaveToStream(IPersistStream* object, IStream* stream) {
  if (!stream) return E_INVALIDARG;
  if (!object) return WriteExactly(stream, &GUID_NULL, sizeof(GUID));
  CLSID clsid = {};
  HRESULT hr = object->GetClassID(&clsid);
  if (SUCCEEDED(hr)) hr = WriteExactly(stream, &clsid, sizeof clsid);
  if (SUCCEEDED(hr)) hr = object->Save(stream, TRUE);
  return hr;
}

HRESULT OleLoadFromStream(IStream* stream, REFIID riid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (!stream) return E_INVALIDARG;
  CLSID clsid = {};
  if (HRESULT hr = ReadExactly(stream, &clsid, sizeof clsid); FAILED(hr)) return hr;
  IPersistStream* persist = nullptr;
  if (clsid == CLSID_StdPicture) {
    // Starts with one reference, as an object from CoCreateInstance does, so the single Release
    // below suits both branches.
    persist = new BitmapPicture;
  } else {
    if (HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, __uuidof(IPersistStream),
                                      reinterpret_cast<void**>(&persist));
        FAILED(hr))
      return hr;
  }
  HRESULT hr = persist->Load(stream);
  if (SUCCEEDED(hr)) hr = persist->QueryInterface(riid, object);
  persist->Release();
  return hr;
}
