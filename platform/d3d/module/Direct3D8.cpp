// The module that "D3D8.DLL" names: Direct3DCreate8 and the Direct3D 8
// object. One adapter per monitor of the window layer, each offering a HAL
// device (hardware transform and lighting, pure device) and the reference
// rasterizer, both drawn by Mesa's software renderer; display and back
// buffers in 32-bit colour, depth buffers of 16, 24 and 32 bits.
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "platform/d3d/module/Direct3D8Device.h"
#include "platform/d3d/module/GlDrawing.h"
#include "platform/win/SystemMetrics.h"


namespace yrel::platform::d3d {

namespace {

bool IsDepthFormat(D3DFORMAT format) {
  return format == D3DFMT_D16 || format == D3DFMT_D24S8 || format == D3DFMT_D24X8 || format == D3DFMT_D32;
}

// Keeps no fields of its own: the adapter methods ask for the primary monitor at each call, so an
// answer holds only as long as that monitor does. Bad arguments give D3DERR_INVALIDCALL, while a
// well-formed question whose answer is no gives D3DERR_NOTAVAILABLE.
class CDirect3D8 final : public Counted<IDirect3D8> {
 public:
  // At most one adapter is reported, so index 0 is the sole valid one, and without a primary
  // monitor even 0 fails the adapter checks below.
  UINT STDMETHODCALLTYPE GetAdapterCount() override { return PrimaryMonitor() ? 1 : 0; }

  HRESULT STDMETHODCALLTYPE GetAdapterIdentifier(UINT adapter, DWORD, D3DADAPTER_IDENTIFIER8* identifier) override {
    if (adapter >= GetAdapterCount() || !identifier) return D3DERR_INVALIDCALL;
    // Clearing both arrays first leaves zeros after the text; snprintf cuts a long renderer name
    // short and still terminates it.
    std::memset(identifier, 0, sizeof *identifier);
    std::snprintf(identifier->Driver, sizeof identifier->Driver, "libyrel_d3d8.so");
    std::snprintf(identifier->Description, sizeof identifier->Description, "Direct3D on %s",
                  CGlDrawing::RendererName().c_str());
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) override {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    // The tests run left to right, so the monitor is queried only for a valid adapter and a
    // non-null mode. The refresh rate reported below is a fixed 60, not a measured one.
    if (adapter >= GetAdapterCount() || !mode || !GetMonitorInfoA(PrimaryMonitor(), &info)) return D3DERR_INVALIDCALL;
    *mode = D3DDISPLAYMODE{UINT(info.rcMonitor.right - info.rcMonitor.left),
                           UINT(info.rcMonitor.bottom - info.rcMonitor.top), 60, D3DFMT_X8R8G8B8};
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT display, D3DFORMAT back,
                                            BOOL windowed) override {
    if (adapter >= GetAdapterCount() || (type != D3DDEVTYPE_HAL && type != D3DDEVTYPE_REF)) return D3DERR_INVALIDCALL;
    // Only windowed use is offered; the back buffer may differ from X8R8G8B8 as long as
    // FormatBytes gives 4 for it.
    return windowed && display == D3DFMT_X8R8G8B8 && FormatBytes(back) == 4 ? S_OK : D3DERR_NOTAVAILABLE;
  }

  HRESULT STDMETHODCALLTYPE CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT display, DWORD usage,
                                              DWORD resource, D3DFORMAT format) override {
    if (adapter >= GetAdapterCount() || (type != D3DDEVTYPE_HAL && type != D3DDEVTYPE_REF)) return D3DERR_INVALIDCALL;
    if (display != D3DFMT_X8R8G8B8) return D3DERR_NOTAVAILABLE;
    // Depth requests are settled here: a surface in a format IsDepthFormat accepts, or nothing.
    // Other requests reach the line below, where usage must be 0 and FormatBytes must be nonzero.
    if (usage & D3DUSAGE_DEPTHSTENCIL)
      return resource == D3DRTYPE_SURFACE && IsDepthFormat(format) ? S_OK : D3DERR_NOTAVAILABLE;
    return (resource == D3DRTYPE_TEXTURE || resource == D3DRTYPE_SURFACE) && FormatBytes(format) && usage == 0
               ? S_OK
               : D3DERR_NOTAVAILABLE;
  }

  HRESULT STDMETHODCALLTYPE GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS8* caps) override {
    if (adapter >= GetAdapterCount() || !caps || (type != D3DDEVTYPE_HAL && type != D3DDEVTYPE_REF))
      return D3DERR_INVALIDCALL;
    *caps = LayerCaps(adapter, type);
    return S_OK;
  }

  HMONITOR STDMETHODCALLTYPE GetAdapterMonitor(UINT adapter) override {
    return adapter < GetAdapterCount() ? PrimaryMonitor() : nullptr;
  }

  HRESULT STDMETHODCALLTYPE CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focus, DWORD behaviour,
                                         D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice8** device) override {
    // Without a place for the result nothing else is tried; past the next line, the failure
    // returns leave *device null.
    if (!device) return D3DERR_INVALIDCALL;
    *device = nullptr;
    // Masking leaves just the three processing bits. Software and hardware together equal none of
    // the single values below, and neither does 0, so both cases are refused.
    const DWORD processing = behaviour & (D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_HARDWARE_VERTEXPROCESSING |
                                          D3DCREATE_MIXED_VERTEXPROCESSING);
    // Exactly one way of processing vertices; a pure device processes them in hardware.
    const bool oneProcessing = processing == D3DCREATE_SOFTWARE_VERTEXPROCESSING ||
                               processing == D3DCREATE_HARDWARE_VERTEXPROCESSING ||
                               processing == D3DCREATE_MIXED_VERTEXPROCESSING;
    // The reference rasterizer is held to software processing and a pure device to hardware
    // processing, so the two never combine.
    if (adapter >= GetAdapterCount() || !parameters || !oneProcessing ||
        ((behaviour & D3DCREATE_PUREDEVICE) && processing != D3DCREATE_HARDWARE_VERTEXPROCESSING) ||
        (type != D3DDEVTYPE_HAL && (type != D3DDEVTYPE_REF || processing != D3DCREATE_SOFTWARE_VERTEXPROCESSING)))
      return D3DERR_INVALIDCALL;
    if (parameters->EnableAutoDepthStencil &&
        FAILED(CheckDeviceFormat(adapter, type, D3DFMT_X8R8G8B8, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE,
                                 parameters->AutoDepthStencilFormat)))
      return D3DERR_INVALIDCALL;
    // nothrow turns a failed allocation into a null, reported as E_OUTOFMEMORY, so that no
    // bad_alloc from it leaves a COM call.
    auto* made = new (std::nothrow) CDirect3DDevice8(adapter, type, behaviour);
    if (!made) return E_OUTOFMEMORY;
    // On failure Release gives up the reference held here, and the caller gets Setup's own result.
    if (HRESULT hr = made->Setup(*parameters, focus); FAILED(hr)) {
      made->Release();
      return hr;
    }
    *device = made;
    return S_OK;
  }
};

}  // namespace

}  // namespace yrel::platform::d3d

// C linkage keeps the name unmangled and default visibility exports it, so it can be looked up at
// run time as Direct3DCreate8. Null means a wrong version or no memory; otherwise the caller owns
// a reference and ends it with Release.
extern "C" __attribute__((visibility("default"))) IDirect3D8* Direct3DCreate8(UINT sdkVersion) {
  if (sdkVersion != D3D_SDK_VERSION) return nullptr;
  return new (std::nothrow) yrel::platform::d3d::CDirect3D8;
}
