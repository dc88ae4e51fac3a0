#pragma once
// A stand-in for the 3D rendering library's render window.
// Renderer names: 0 is "OpenGL software" without a version, 1 "OpenGL
// hardware" with the version "Mesa 23.2"; 2 to 4 fail, as on a machine
// without Direct3D. The window part: a child window of the given parent
// that shows the last picture; a maximum-intensity projection of the data
// source (an image data bridge) over the planes of the properties' time
// point and its enabled channels, grey, samples across and lines down
// (8-bit data as it is, 12-bit shifted by 4, 16-bit by 8). It keeps its
// render properties (a FakeRenderProperties), answers its progress record
// (fraction, idle flag, text, abort) and fires the dispatch ids 1 to 3 to
// the sinks advised at its connection point; Render fires 2 and then 3
// around a synchronous rendering (keepBusy leaves it running).
// Header-only; reference counted, starts with one reference; main thread.
#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "dataserver/render3d/testing/FakeRenderProperties.h"
#include "interfaces/dataserver/ImageBufferLock.h"
#include "interfaces/dataserver/ImageDataProvider.h"
#include "interfaces/render3d/RenderSeries.h"
#include "interfaces/render3d/RenderWindow.h"
#include "platform/afx/Wnd.h"
#include "platform/com/ConnectionPoint.h"
#include "platform/win/gdi/WinGdi.h"

namespace yrel::testing {

class FakeRenderWindow final : public IRenderWindow, public IRenderProgress, public IConnectionPointContainer {
 public:
  FakeRenderWindow() : events_(&ContainerOf, this, DIID_RenderWindowEvents) { properties_ = new FakeRenderProperties; }

  // The calls made, for tests.
  struct Hardware {
    LONG paletteTextures = 0, intensityAlphaTextures = 0, xyTexturesOnly = 0, displayLists = 1;
    double textureShare = 0.8, referenceSize = 64.0 * 1048576.0;
  };
  std::vector<LONG> renders;           // the flags of Render
  std::vector<RECT> placements;        // Place
  std::vector<BOOL> placedVisible;
  int dataSourcesGiven = 0;
  Hardware hardware;
  HRESULT failCreate = S_OK, failDataSource = S_OK, failImageSize = S_OK, failRender = S_OK;
  // Progress record.
  double fraction = 0.0;
  bool idle = true;
  std::string statusText = "Rendering";
  std::atomic<int> cancels{0};
  // Render leaves the window busy (not idle) until cancelled.
  bool keepBusy = false;

  FakeRenderProperties* Properties() const { return properties_; }
  HWND Window() const { return surface_.GetSafeHwnd(); }
  IUnknown* DataSource() const { return source_; }
  // Fires one event to every advised sink.
  HRESULT Fire(DISPID id) { return events_.Fire(id, nullptr, 0); }
  size_t SinkCount() const {
    auto sinks = events_.Sinks();
    for (IUnknown* s : sinks) s->Release();
    return sinks.size();
  }
  // The picture as grey values, rows top first; empty without data.
  std::vector<BYTE> Project(LONG* width, LONG* height) {
    *width = *height = 0;
    std::vector<BYTE> picture;
    IImageDataProvider* provider = nullptr;
    IImageBufferLock* lines = nullptr;
    if (!source_ || FAILED(source_->QueryInterface(IID_PPV_ARGS(&provider)))) return picture;
    if (FAILED(source_->QueryInterface(IID_PPV_ARGS(&lines)))) {
      provider->Release();
      return picture;
    }
    LONG samples = 0, rows = 0, planes = 0, times = 0, channels = 0;
    provider->GetSamplesPerLine(&samples);
    provider->GetLinesPerPlane(&rows);
    provider->GetPlaneCount(&planes);
    provider->GetTimePointCount(&times);
    provider->GetChannelCount(&channels);
    const LONG time = std::clamp<LONG>(properties_->globals.timeIndex, 0, std::max<LONG>(times - 1, 0));
    if (samples > 0 && rows > 0) {
      picture.assign(static_cast<size_t>(samples) * rows, 0);
      for (LONG c = 0; c < channels; ++c) {
        VARIANT_BOOL enabled = VARIANT_TRUE;
        properties_->get_ChannelEnabled(c, &enabled);
        LONG type = 1;
        provider->GetChannelDataType(c, &type);
        if (!enabled) continue;
        const int shift = type == 2 ? 4 : type == 3 ? 8 : 0;
        for (LONG z = 0; z < planes; ++z)
          for (LONG y = 0; y < rows; ++y) {
            LONG slot = -1;
            void* line = nullptr;
            if (FAILED(lines->LockLine(c, time, z, y, 0, &slot, &line))) continue;
            for (LONG x = 0; x < samples; ++x) {
              const int v = type == 1 ? static_cast<const BYTE*>(line)[x] : static_cast<const WORD*>(line)[x] >> shift;
              BYTE& out = picture[static_cast<size_t>(y) * samples + x];
              out = std::max<BYTE>(out, static_cast<BYTE>(std::min(v, 255)));
            }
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
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }
  STDMETHODIMP GetTypeInfoCount(UINT* count) override { return count ? (*count = 0, S_OK) : E_POINTER; }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override { return E_NOTIMPL; }

  // IRenderWindow.
  STDMETHODIMP GetRendererName(LONG renderer, BSTR* name) override {
    static const char* const kNames[] = {"OpenGL software", "OpenGL hardware"};
    return Text(renderer, name, kNames);
  }
  STDMETHODIMP GetRendererVersion(LONG renderer, BSTR* version) override {
    static const char* const kVersions[] = {"", "Mesa 23.2"};
    return Text(renderer, version, kVersions);
  }
  STDMETHODIMP CreateInParent(HWND parent) override {
    if (FAILED(failCreate)) return failCreate;
    if (!parent || surface_.GetSafeHwnd()) return E_INVALIDARG;
    const RECT none{0, 0, 10, 10};
    surface_.owner = this;
    return surface_.Create(nullptr, "RenderWindow", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, none,
                           CWnd::FromHandle(parent), 1)
               ? S_OK
               : E_FAIL;
  }
  STDMETHODIMP put_DataSource(IUnknown* source) override {
    if (FAILED(failDataSource)) return failDataSource;
    if (source) source->AddRef();
    if (source_) source_->Release();
    source_ = source;
    ++dataSourcesGiven;
    return S_OK;
  }
  STDMETHODIMP GetImageSize(LONG* width, LONG* height) override {
    if (!width || !height) return E_POINTER;
    if (FAILED(failImageSize)) return failImageSize;
    Project(width, height);
    return *width > 0 ? S_OK : E_FAIL;
  }
  STDMETHODIMP RenderIntoDib(HBITMAP dib) override {
    DIBSECTION section{};
    if (!dib || GetObjectA(dib, sizeof section, &section) != sizeof section || !section.dsBm.bmBits) return E_INVALIDARG;
    LONG width = 0, height = 0;
    const std::vector<BYTE> picture = Project(&width, &height);
    const int bytes = section.dsBm.bmBitsPixel / 8;
    if (width == 0 || section.dsBm.bmWidth != width || section.dsBm.bmHeight != height || bytes < 3) return E_INVALIDARG;
    // Bottom-up unless the header says otherwise.
    const bool topDown = section.dsBmih.biHeight < 0;
    for (LONG y = 0; y < height; ++y) {
      BYTE* row = static_cast<BYTE*>(section.dsBm.bmBits) + static_cast<size_t>(topDown ? y : height - 1 - y) *
                                                                 section.dsBm.bmWidthBytes;
      for (LONG x = 0; x < width; ++x) std::fill_n(row + x * bytes, 3, picture[static_cast<size_t>(y) * width + x]);
    }
    return S_OK;
  }
  STDMETHODIMP Render(LONG newData) override {
    if (FAILED(failRender)) return failRender;
    renders.push_back(newData);
    idle = false;
    Fire(kDispidRenderStarted);
    fraction = keepBusy ? 0.5 : 1.0;
    idle = !keepBusy;
    if (surface_.GetSafeHwnd()) ::InvalidateRect(surface_.GetSafeHwnd(), nullptr, FALSE);
    Fire(kDispidRenderFinished);
    return S_OK;
  }
  STDMETHODIMP Place(LONG x, LONG y, LONG cx, LONG cy, VARIANT_BOOL visible) override {
    if (!surface_.GetSafeHwnd()) return E_FAIL;
    placements.push_back(RECT{x, y, x + cx, y + cy});
    placedVisible.push_back(visible != 0);
    ::MoveWindow(surface_.GetSafeHwnd(), x, y, cx, cy, TRUE);
    ::ShowWindow(surface_.GetSafeHwnd(), visible ? SW_SHOW : SW_HIDE);
    return S_OK;
  }
  STDMETHODIMP GetHardwareSettings(LONG* palette, LONG* alpha, LONG* xyOnly, LONG* lists, double* share,
                                   double* reference) override {
    if (!palette || !alpha || !xyOnly || !lists || !share || !reference) return E_POINTER;
    *palette = hardware.paletteTextures, *alpha = hardware.intensityAlphaTextures, *xyOnly = hardware.xyTexturesOnly;
    *lists = hardware.displayLists, *share = hardware.textureShare, *reference = hardware.referenceSize;
    return S_OK;
  }
  STDMETHODIMP SetHardwareSettings(LONG palette, LONG alpha, LONG xyOnly, LONG lists, double share) override {
    hardware.paletteTextures = palette, hardware.intensityAlphaTextures = alpha, hardware.xyTexturesOnly = xyOnly;
    hardware.displayLists = lists, hardware.textureShare = share;
    return S_OK;
  }
  STDMETHODIMP get_Properties(IRenderProperties** properties) override {
    if (!properties) return E_POINTER;
    properties_->AddRef();
    *properties = properties_;
    return S_OK;
  }
  STDMETHODIMP get_Progress(IRenderProgress** progress) override {
    if (!progress) return E_POINTER;
    AddRef();
    *progress = this;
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
  STDMETHODIMP put_Finished(VARIANT_BOOL f) override { return idle = f != 0, S_OK; }
  STDMETHODIMP get_Text(BSTR* text) override {
    if (!text) return E_POINTER;
    *text = yrel::com::BstrFromUtf8(statusText.c_str());
    return *text ? S_OK : E_OUTOFMEMORY;
  }
  STDMETHODIMP put_Text(BSTR) override { return E_NOTIMPL; }
  STDMETHODIMP get_Abort(VARIANT_BOOL* a) override { return a ? (*a = VARIANT_FALSE, S_OK) : E_POINTER; }
  STDMETHODIMP put_Abort(VARIANT_BOOL a) override {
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
    events_.AddRef();
    *point = &events_;
    return S_OK;
  }

 private:
  // Shows the last projection, stretched over the client area.
  struct Surface final : CWnd {
    FakeRenderWindow* owner = nullptr;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
      if (message != WM_PAINT || !owner) return CWnd::WindowProc(message, wParam, lParam);
      PAINTSTRUCT paint{};
      HDC dc = ::BeginPaint(m_hWnd, &paint);
      LONG width = 0, height = 0;
      const std::vector<BYTE> grey = owner->Project(&width, &height);
      RECT client{};
      ::GetClientRect(m_hWnd, &client);
      if (width > 0) {
        std::vector<DWORD> pixels(grey.size());
        for (size_t i = 0; i < grey.size(); ++i) pixels[i] = grey[i] * 0x010101u;
        BITMAPINFO info{};
        info.bmiHeader = BITMAPINFOHEADER{40, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        ::StretchDIBits(dc, 0, 0, client.right, client.bottom, 0, 0, width, height, pixels.data(), &info,
                        DIB_RGB_COLORS, SRCCOPY);
      }
      ::EndPaint(m_hWnd, &paint);
      return 0;
    }
  };

  ~FakeRenderWindow() {
    if (surface_.GetSafeHwnd()) surface_.DestroyWindow();
    if (source_) source_->Release();
    properties_->Release();
  }
  static IConnectionPointContainer* ContainerOf(void* owner) {
    return static_cast<IConnectionPointContainer*>(static_cast<FakeRenderWindow*>(owner));
  }
  static HRESULT Text(LONG renderer, BSTR* out, const char* const (&texts)[2]) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (renderer < 0 || renderer > 1) return E_FAIL;
    *out = yrel::com::BstrFromUtf8(texts[renderer]);
    return *out ? S_OK : E_OUTOFMEMORY;
  }

  std::atomic<ULONG> refs_{1};
  yrel::com::ConnectionPoint events_;
  FakeRenderProperties* properties_ = nullptr;
  IUnknown* source_ = nullptr;
  Surface surface_;
};

}  // namespace yrel::testing
