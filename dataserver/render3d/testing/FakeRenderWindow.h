/*
 * Builds a grey picture from the image object given to SetImage and serves it to callers, with the
 * failures and progress states that a test sets in the public fields. Project is the shared source
 * of pixels: GetViewSize takes the size from it, RenderToBitmap copies it into a caller's bitmap
 * and the child window draws it on WM_PAINT. Create must come before Move, GetViewSize,
 * RenderToBitmap and Update, which refuse to work without the window. Update itself computes no
 * pixels; it records the call, changes the progress fields, fires the events and invalidates the
 * window. The window, progress and connection point interfaces sit on one object with one
 * reference count.
 */
#pragma once
// A stand-in for the 3D rendering library's render window.
// Renderer names: 0 is "OpenGL software" without a version, 1 "OpenGL
// hardware" with the version "Mesa 23.2"; 2 to 4 fail, as on a machine
// without Direct3D. The window part: a child window of the given parent
// that shows the last picture; a maximum-intensity projection of the image
// (an image data bridge) over the planes of the properties' time point and
// its enabled channels, grey, samples across and lines down (8-bit data as
// it is, 12-bit shifted by 4, 16-bit by 8); its view is that picture's size
// (the window's client size without an image). It keeps its render
// properties (a FakeRenderProperties), answers its progress record
// (fraction, idle flag, text, abort), holds the user options with their
// defaults and fires the dispatch ids 1 to 3 to the sinks advised at its
// connection point; Update fires 2 and then 3 around a synchronous
// rendering (keepBusy leaves it running). Without its window, the
// operations that need one return 0x8015000D.
// Header-only; reference counted, starts with one reference; main thread.
#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "dataserver/render3d/core/LibraryMessages.h"
#include "dataserver/render3d/testing/FakeRenderProperties.h"
#include "interfaces/dataserver/ImageBufferLock.h"
#include "interfaces/dataserver/ImageDataProvider.h"
#include "interfaces/render3d/RenderProgress.h"
#include "interfaces/render3d/RenderWindow.h"
#include "platform/afx/Wnd.h"
#include "platform/com/ConnectionPoint.h"
#include "platform/com/Variant.h"
#include "platform/win/gdi/WinGdi.h"

namespace yrel::testing {

class FakeRenderWindow final : public IRenderWindow, public IRenderProgress, public IConnectionPointContainer {
 public:
  FakeRenderWindow() : events_(&ContainerOf, this, DIID_RenderWindowEvents) { properties_ = new FakeRenderProperties; }

  // The calls made, for tests.
  // The user options, with their defaults.
  struct Hardware {
    // -1 is VARIANT_TRUE, so display lists and the intensity-alpha and palette textures start
    // switched on and the other flags start off.
    VARIANT_BOOL benchmarkDisplay = 0, detailsDisplay = 0, displayLists = -1, intensityAlphaTextures = -1,
                 paletteTextures = -1, xyTexturesOnly = 0, textures3d = 0, textureInterpolation = 0;
    double textureShare = 0.8;
    LONG videoMemory = 64 * 1048576;  // bytes
  };
  // An Update refused for a missing window or by failRender leaves no entry here.
  std::vector<LONG> renders;           // Update: 1 forced, 0 not
  // Move appends to this list and to placedVisible together, so equal indexes belong to the same
  // call.
  std::vector<RECT> placements;        // Move
  std::vector<BOOL> placedVisible;
  // Counts accepted SetImage calls, those with a null source included; a call refused by
  // failDataSource is not counted.
  int dataSourcesGiven = 0;
  Hardware hardware;
  // S_OK means that no failure is forced. failRender is read by Update alone, so RenderToBitmap
  // still works while it is set.
  HRESULT failCreate = S_OK, failDataSource = S_OK, failViewSize = S_OK, failRender = S_OK;
  // Progress record.
  double fraction = 0.0;
  // One flag behind two answers: get_Finished returns it and get_Rendering returns its opposite.
  bool idle = true;
  std::string statusText = "Rendering";
  // Counts put_Abort calls with a nonzero value; get_Abort goes on answering false after them.
  std::atomic<int> cancels{0};
  // Render leaves the window busy (not idle) until cancelled.
  bool keepBusy = false;

  // Lends the pointer without AddRef, so it must not be released by the caller and is good only
  // while this window holds its own reference.
  FakeRenderProperties* Properties() const { return properties_; }
  HWND Window() const { return surface_.GetSafeHwnd(); }
  // Also lent without AddRef; a later SetImage may release the object behind it.
  IUnknown* DataSource() const { return source_; }
  // Fires one event to every advised sink.
  HRESULT Fire(DISPID id) { return events_.Fire(id, nullptr, 0); }
  size_t SinkCount() const {
    auto sinks = events_.Sinks();
    // The list from Sinks carries a reference for each entry, which has to be given back here or
    // the sinks would leak.
    for (IUnknown* s : sinks) s->Release();
    return sinks.size();
  }
  // The picture as grey values, rows top first; empty without data.
  std::vector<BYTE> Project(LONG* width, LONG* height) {
    *width = *height = 0;
    // Starts empty, and the sizes are already 0, so the early returns below tell callers that
    // there is no image.
    std::vector<BYTE> picture;
    IImageDataProvider* provider = nullptr;
    IImageBufferLock* lines = nullptr;
    if (!source_ || FAILED(source_->QueryInterface(IID_PPV_ARGS(&provider)))) return picture;
    if (FAILED(source_->QueryInterface(IID_PPV_ARGS(&lines)))) {
      provider->Release();
      return picture;
    }
    // The zeros matter: a getter that fails without writing then counts as an empty size, and no
    // picture is built.
    LONG samples = 0, rows = 0, planes = 0, times = 0, channels = 0;
    provider->GetSamplesPerLine(&samples);
    provider->GetLinesPerPlane(&rows);
    provider->GetPlaneCount(&planes);
    provider->GetTimePointCount(&times);
    provider->GetChannelCount(&channels);
    // With 5 time points an index of 7 becomes 4 and -1 becomes 0. The inner max keeps the upper
    // bound at 0 when there are no time points, since clamp needs a lower bound no greater than
    // the upper.
    const LONG time = std::clamp<LONG>(properties_->globals.timeIndex, 0, std::max<LONG>(times - 1, 0));
    if (samples > 0 && rows > 0) {
      // All pixels start black, so an image whose channels are all switched off still gives a
      // picture of full size and not an empty one.
      picture.assign(static_cast<size_t>(samples) * rows, 0);
      for (LONG c = 0; c < channels; ++c) {
        // Preset to true, so a channel for which the properties write no answer takes part in the
        // projection.
        VARIANT_BOOL enabled = VARIANT_TRUE;
        properties_->get_ChannelEnabled(c, &enabled);
        LONG type = 1;
        provider->GetChannelDataType(c, &type);
        if (!enabled) continue;
        // The shift brings the largest sample to 255: 4095 >> 4 for type 2 and 65535 >> 8 for type
        // 3.
        const int shift = type == 2 ? 4 : type == 3 ? 8 : 0;
        for (LONG z = 0; z < planes; ++z)
          for (LONG y = 0; y < rows; ++y) {
            LONG slot = -1;
            void* line = nullptr;
            // A line that cannot be locked adds nothing and needs no release; its pixels keep what
            // other planes and channels gave them.
            if (FAILED(lines->LockLine(c, time, z, y, 0, &slot, &line))) continue;
            for (LONG x = 0; x < samples; ++x) {
              // The shift belongs to the 16-bit branch alone; bytes are taken unchanged.
              const int v = type == 1 ? static_cast<const BYTE*>(line)[x] : static_cast<const WORD*>(line)[x] >> shift;
              BYTE& out = picture[static_cast<size_t>(y) * samples + x];
              // Keeps the brightest value across planes and channels: 40 followed by 200 and then
              // 90 leaves 200. The min caps a word that is still above 255 after its shift, which
              // the cast to BYTE would otherwise wrap.
              out = std::max<BYTE>(out, static_cast<BYTE>(std::min(v, 255)));
            }
            // Gives the slot back before the next line is locked, so at most one buffer is held at
            // a time.
            lines->ReleaseBuffer(slot);
          }
      }
      *width = samples, *height = rows;
    }
    lines->Release();
    provider->Release();
    return picture;
  }

  // IUnknown, shared by the three interfaces.
  STDMETHODIMP QueryInterface(REFIID riid, void** object) override {
    if (!object) return E_POINTER;
    // COM identity requires the same IUnknown pointer from every query, so the base ids always go
    // through the IRenderWindow base. A plain conversion of this to IUnknown would be ambiguous,
    // because several bases carry one.
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IRenderWindow)
      *object = static_cast<IRenderWindow*>(this);
    else if (riid == IID_IRenderProgress)
      *object = static_cast<IRenderProgress*>(this);
    else if (riid == IID_IConnectionPointContainer)
      *object = static_cast<IConnectionPointContainer*>(this);
    else
      return *object = nullptr, E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs_; }
  STDMETHODIMP_(ULONG) Release() override {
    // The count is kept in a local because refs_ no longer exists once the object has deleted
    // itself.
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }
  // IDispatch from the interface's DISPID table.
  STDMETHODIMP GetTypeInfoCount(UINT* count) override { return count ? (*count = 0, S_OK) : E_POINTER; }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* dispids) override {
    return yrel::com::DispatchTableOf<IRenderWindow>::Get().GetIDsOfNames(names, count, dispids);
  }
  STDMETHODIMP Invoke(DISPID member, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                      EXCEPINFO* excepInfo, UINT* argErr) override {
    // The table is built for IRenderWindow, so the target must be passed as that base and not as
    // one of the other two.
    return yrel::com::DispatchTableOf<IRenderWindow>::Get().Invoke(static_cast<IRenderWindow*>(this), member, flags,
                                                                   params, result, excepInfo, argErr);
  }

  // IRenderWindow.
  STDMETHODIMP Create(HWND parent) override {
    // Checked ahead of the parent, so a forced failure is returned for a bad parent too and an
    // existing window stays as it was.
    if (FAILED(failCreate)) return failCreate;
    if (!parent || !::IsWindow(parent)) return E_INVALIDARG;
    // A CWnd holds one handle at a time, so a second Create has to destroy the earlier window
    // first.
    if (surface_.GetSafeHwnd()) surface_.DestroyWindow();
    // A placeholder size; the caller sets the real position through Move.
    const RECT none{0, 0, 10, 10};
    // Set before the window exists, because WindowProc leaves WM_PAINT to the CWnd default while
    // owner is null.
    surface_.owner = this;
    return surface_.Create(nullptr, "RenderWindow", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, none,
                           CWnd::FromHandle(parent), 1)
               ? S_OK
               : E_FAIL;
  }
  STDMETHODIMP get_Window(HWND* window) override {
    if (!window) return E_INVALIDARG;
    *window = surface_.GetSafeHwnd();
    // The handle is written before this test, so a caller without a window receives null along
    // with the error.
    return *window ? S_OK : kErrNoRenderWindow;
  }
  STDMETHODIMP Move(LONG x, LONG y, LONG cx, LONG cy, VARIANT_BOOL visible) override {
    if (!surface_.GetSafeHwnd()) return kErrNoRenderWindow;
    // The size is turned into edges: x 10, y 20, cx 300, cy 200 is stored as {10, 20, 310, 220}.
    placements.push_back(RECT{x, y, x + cx, y + cy});
    // Folds VARIANT_TRUE, which is -1, into 1 so that tests can compare with TRUE.
    placedVisible.push_back(visible != 0);
    ::MoveWindow(surface_.GetSafeHwnd(), x, y, cx, cy, TRUE);
    ::ShowWindow(surface_.GetSafeHwnd(), visible ? SW_SHOW : SW_HIDE);
    return S_OK;
  }
  STDMETHODIMP GetViewSize(LONG* width, LONG* height) override {
    if (!width || !height) return E_INVALIDARG;
    if (!surface_.GetSafeHwnd()) return kErrNoRenderWindow;
    if (FAILED(failViewSize)) return failViewSize;
    // Runs the whole projection for its size. It sets both values to 0 when there is no image,
    // which leads to the client size below.
    Project(width, height);
    if (*width > 0) return S_OK;
    // A client rectangle starts at 0, 0, so right and bottom are the width and height.
    RECT client{};
    ::GetClientRect(surface_.GetSafeHwnd(), &client);
    *width = client.right, *height = client.bottom;
    return S_OK;
  }
  STDMETHODIMP SetImage(IUnknown* source) override {
    if (FAILED(failDataSource)) return failDataSource;
    // The new reference is taken before the old one is dropped. If the same object is given again
    // and this window holds its last reference, the reverse order would destroy it.
    if (source) source->AddRef();
    if (source_) source_->Release();
    source_ = source;
    ++dataSourcesGiven;
    return S_OK;
  }
  STDMETHODIMP RenderToBitmap(HBITMAP dib) override {
    if (!dib) return E_INVALIDARG;
    if (!surface_.GetSafeHwnd()) return kErrNoRenderWindow;
    DIBSECTION section{};
    // GetObject fills a whole DIBSECTION only for a DIB section; for a device-dependent bitmap it
    // returns the smaller BITMAP size, and such a bitmap has no bits to write to.
    if (GetObjectA(dib, sizeof section, &section) != sizeof section || !section.dsBm.bmBits) return E_INVALIDARG;
    LONG width = 0, height = 0;
    const std::vector<BYTE> picture = Project(&width, &height);
    const int bytes = section.dsBm.bmBitsPixel / 8;
    // The bitmap must match the picture exactly, as nothing is scaled here. 24 and 32 bits a pixel
    // give 3 and 4 bytes and pass; 16 bits give 2 and are refused. A missing image ends here too,
    // through width 0.
    if (width == 0 || section.dsBm.bmWidth != width || section.dsBm.bmHeight != height || bytes < 3) return E_INVALIDARG;
    // Bottom-up unless the header says otherwise.
    const bool topDown = section.dsBmih.biHeight < 0;
    for (LONG y = 0; y < height; ++y) {
      // In a bottom-up bitmap of height 4, picture row 0 goes to memory row 3. The step is
      // bmWidthBytes and not width * bytes, because bitmap rows are padded.
      BYTE* row = static_cast<BYTE*>(section.dsBm.bmBits) + static_cast<size_t>(topDown ? y : height - 1 - y) *
                                                                 section.dsBm.bmWidthBytes;
      // Blue, green and red get the same grey, so their order does not matter; the fourth byte of
      // a 32-bit pixel is left as it was.
      for (LONG x = 0; x < width; ++x) std::fill_n(row + x * bytes, 3, picture[static_cast<size_t>(y) * width + x]);
    }
    return S_OK;
  }
  STDMETHODIMP Update(VARIANT_BOOL force) override {
    if (!surface_.GetSafeHwnd()) return kErrNoRenderWindow;
    // A forced failure returns before any event fires and leaves the progress fields unchanged.
    if (FAILED(failRender)) return failRender;
    renders.push_back(force ? 1 : 0);
    // Cleared before the start event, so a sink that asks get_Rendering from its handler is told
    // true.
    idle = false;
    Fire(kDispidRenderStarted);
    // The final state is in place before the second event. With keepBusy that state is fraction
    // 0.5 and not idle, until put_Abort or put_Finished sets idle.
    fraction = keepBusy ? 0.5 : 1.0;
    idle = !keepBusy;
    ::InvalidateRect(surface_.GetSafeHwnd(), nullptr, FALSE);
    // Fires with keepBusy as well, so a sink that needs to know whether work goes on has to read
    // get_Rendering or get_Finished.
    Fire(kDispidRenderFinished);
    return S_OK;
  }
  STDMETHODIMP get_Properties(IDispatch** properties) override {
    if (!properties) return E_INVALIDARG;
    // This reference belongs to the caller, who must release it.
    properties_->AddRef();
    *properties = properties_;
    return S_OK;
  }
  STDMETHODIMP get_Progress(IDispatch** progress) override {
    if (!progress) return E_INVALIDARG;
    // The window is its own progress record. The caller receives the IRenderWindow base as an
    // IDispatch and has to query it for IRenderProgress to reach the progress members.
    AddRef();
    *progress = static_cast<IRenderWindow*>(this);
    return S_OK;
  }
  STDMETHODIMP get_Rendering(VARIANT_BOOL* rendering) override {
    return rendering ? (*rendering = idle ? VARIANT_FALSE : VARIANT_TRUE, S_OK) : E_INVALIDARG;
  }
  STDMETHODIMP GetRendererName(LONG renderer, BSTR* name) override {
    static const char* const kNames[] = {"OpenGL software", "OpenGL hardware"};
    return Text(renderer, name, kNames);
  }
  STDMETHODIMP GetRendererVersion(LONG renderer, BSTR* version) override {
    static const char* const kVersions[] = {"", "Mesa 23.2"};
    return Text(renderer, version, kVersions);
  }
  STDMETHODIMP GetRendererCapabilities(LONG renderer, BSTR* text) override {
    static const char* const kNone[] = {"", ""};
    return Text(renderer, text, kNone);
  }
  STDMETHODIMP get_VideoMemorySize(LONG* bytes) override {
    if (!bytes) return E_INVALIDARG;
    *bytes = 0;
    // Without a window the answer is E_FAIL and not kErrNoRenderWindow, and the size has already
    // been set to 0.
    if (!surface_.GetSafeHwnd()) return E_FAIL;
    *bytes = hardware.videoMemory;
    return S_OK;
  }
// Makes a getter and setter pair over one Hardware field. The setter stores -1 for any nonzero
// value, so putting 1 reads back as VARIANT_TRUE.
#define YREL_FAKE_FLAG_(name, field)                                                                  \
  STDMETHODIMP get_##name(VARIANT_BOOL* value) override {                                             \
    return value ? (*value = hardware.field ? VARIANT_TRUE : VARIANT_FALSE, S_OK) : E_INVALIDARG;   \
  }                                                                                                   \
  STDMETHODIMP put_##name(VARIANT_BOOL value) override { return hardware.field = value ? -1 : 0, S_OK; }
  YREL_FAKE_FLAG_(BenchmarkDisplay, benchmarkDisplay)
  YREL_FAKE_FLAG_(DetailsDisplay, detailsDisplay)
  YREL_FAKE_FLAG_(HwUseDisplayLists, displayLists)
  YREL_FAKE_FLAG_(HwEnableTexturesIA, intensityAlphaTextures)
  YREL_FAKE_FLAG_(HwEnablePaletteTextures, paletteTextures)
  YREL_FAKE_FLAG_(HwUseXyTexturesOnly, xyTexturesOnly)
  YREL_FAKE_FLAG_(HwEnable3DTextures, textures3d)
  YREL_FAKE_FLAG_(HwEnable3DTextureInterpolation, textureInterpolation)
#undef YREL_FAKE_FLAG_
  STDMETHODIMP get_HwVideoMemoryUsageRatio(double* ratio) override {
    return ratio ? (*ratio = hardware.textureShare, S_OK) : E_INVALIDARG;
  }
  // The ratio is stored as given, with no range check.
  STDMETHODIMP put_HwVideoMemoryUsageRatio(double ratio) override { return hardware.textureShare = ratio, S_OK; }
  STDMETHODIMP get_LastRenderTime(double* seconds) override { return seconds ? (*seconds = 0.0, S_OK) : E_INVALIDARG; }
  STDMETHODIMP GetRendererValue(LONG, VARIANT* value) override {
    if (!value) return E_INVALIDARG;
    // VariantClear reads the old content, so the caller must pass an initialised VARIANT.
    VariantClear(value);
    value->vt = VT_I4;
    value->lVal = 0;
    return S_OK;
  }

  // IRenderProgress: fraction, idle (Finished), text and the cancel request (Abort).
  STDMETHODIMP get_Fraction(double* f) override { return f ? (*f = fraction, S_OK) : E_POINTER; }
  STDMETHODIMP put_Fraction(double f) override { return fraction = f, S_OK; }
  STDMETHODIMP get_Position(double*) override { return E_NOTIMPL; }
  STDMETHODIMP put_Position(double) override { return E_NOTIMPL; }
  STDMETHODIMP get_Total(double*) override { return E_NOTIMPL; }
  STDMETHODIMP put_Total(double) override { return E_NOTIMPL; }
  STDMETHODIMP get_Finished(VARIANT_BOOL* f) override { return f ? (*f = idle ? VARIANT_TRUE : VARIANT_FALSE, S_OK) : E_POINTER; }
  // Writes the shared idle flag, so it changes the answer of get_Rendering too.
  STDMETHODIMP put_Finished(VARIANT_BOOL f) override { return idle = f != 0, S_OK; }
  STDMETHODIMP get_Text(BSTR* text) override {
    if (!text) return E_POINTER;
    *text = yrel::com::BstrFromUtf8(statusText.c_str());
    return *text ? S_OK : E_OUTOFMEMORY;
  }
  STDMETHODIMP put_Text(BSTR) override { return E_NOTIMPL; }
  STDMETHODIMP get_Abort(VARIANT_BOOL* a) override { return a ? (*a = VARIANT_FALSE, S_OK) : E_POINTER; }
  STDMETHODIMP put_Abort(VARIANT_BOOL a) override {
    // A false value is ignored. A true one ends the busy state left by keepBusy, but fires no
    // event and leaves the fraction where it was.
    if (a) ++cancels, idle = true;
    return S_OK;
  }
  STDMETHODIMP get_Counter0(LONG*) override { return E_NOTIMPL; }
  STDMETHODIMP put_Counter0(LONG) override { return E_NOTIMPL; }
  STDMETHODIMP get_Counter1(LONG*) override { return E_NOTIMPL; }
  STDMETHODIMP put_Counter1(LONG) override { return E_NOTIMPL; }
  STDMETHODIMP get_Counter2(LONG*) override { return E_NOTIMPL; }
  STDMETHODIMP put_Counter2(LONG) override { return E_NOTIMPL; }
  STDMETHODIMP get_Counter3(LONG*) override { return E_NOTIMPL; }
  STDMETHODIMP put_Counter3(LONG) override { return E_NOTIMPL; }
  STDMETHODIMP get_Counter4(LONG*) override { return E_NOTIMPL; }
  STDMETHODIMP put_Counter4(LONG) override { return E_NOTIMPL; }
  STDMETHODIMP Advance(double) override { return E_NOTIMPL; }

  // IConnectionPointContainer: the one events point.
  STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints**) override { return E_NOTIMPL; }
  STDMETHODIMP FindConnectionPoint(REFIID riid, IConnectionPoint** point) override {
    if (!point) return E_POINTER;
    *point = nullptr;
    if (riid != DIID_RenderWindowEvents) return CONNECT_E_NOCONNECTION;
    // The connection point is a member of this object and not a separate allocation; the caller
    // receives a counted reference to it.
    events_.AddRef();
    *point = &events_;
    return S_OK;
  }

 private:
  // Shows the last projection, stretched over the client area.
  struct Surface final : CWnd {
    // Not counted: the surface is a member of its owner, so a reference here would keep the owner
    // alive for ever.
    FakeRenderWindow* owner = nullptr;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
      if (message != WM_PAINT || !owner) return CWnd::WindowProc(message, wParam, lParam);
      PAINTSTRUCT paint{};
      // BeginPaint and EndPaint must run even without an image, because they validate the area;
      // otherwise Windows would keep sending WM_PAINT.
      HDC dc = ::BeginPaint(m_hWnd, &paint);
      LONG width = 0, height = 0;
      // Projected afresh on each paint, so changed properties show at the next repaint even
      // without an Update.
      const std::vector<BYTE> grey = owner->Project(&width, &height);
      RECT client{};
      ::GetClientRect(m_hWnd, &client);
      if (width > 0) {
        std::vector<DWORD> pixels(grey.size());
        // Copies the grey into three colour bytes: 0x80 becomes 0x808080.
        for (size_t i = 0; i < grey.size(); ++i) pixels[i] = grey[i] * 0x010101u;
        BITMAPINFO info{};
        // The negative height marks the rows as top first, which is the order Project delivers. At
        // 32 bits a pixel the rows need no padding, so the vector can be passed as it is.
        info.bmiHeader = BITMAPINFOHEADER{40, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        ::StretchDIBits(dc, 0, 0, client.right, client.bottom, 0, 0, width, height, pixels.data(), &info,
                        DIB_RGB_COLORS, SRCCOPY);
      }
      ::EndPaint(m_hWnd, &paint);
      return 0;
    }
  };

  ~FakeRenderWindow() {
    // The window goes first, since its painting reads source_ and properties_ through the owner
    // pointer.
    if (surface_.GetSafeHwnd()) surface_.DestroyWindow();
    if (source_) source_->Release();
    properties_->Release();
  }
  static IConnectionPointContainer* ContainerOf(void* owner) {
    // A void pointer has to return to the exact class it came from before the step to a base, or
    // the base offset would be lost.
    return static_cast<IConnectionPointContainer*>(static_cast<FakeRenderWindow*>(owner));
  }
  // Taking the array by reference fixes its length at two when compiling, in step with the index
  // check below.
  static HRESULT Text(LONG renderer, BSTR* out, const char* const (&texts)[2]) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (renderer < 0 || renderer > 1) return E_FAIL;
    *out = yrel::com::BstrFromUtf8(texts[renderer]);
    return *out ? S_OK : E_OUTOFMEMORY;
  }

  // The creator owns this first reference and ends the object with Release; the private destructor
  // rules out a plain delete or a local variable.
  std::atomic<ULONG> refs_{1};
  yrel::com::ConnectionPoint events_;
  FakeRenderProperties* properties_ = nullptr;
  // A counted reference, null until SetImage provides an object.
  IUnknown* source_ = nullptr;
  Surface surface_;
};

}  // namespace yrel::testing
