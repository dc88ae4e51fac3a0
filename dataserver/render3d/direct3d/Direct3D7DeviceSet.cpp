/*
 * Runs every display adapter side by side. Setup enumerates the drivers, chooses a device for
 * each, makes the clipped primary surfaces and then calls CreateSurfaces for the buffers and
 * devices; Resize repeats only that last step. Textures live in per-adapter tables under one
 * shared id, so an id means the same picture on each adapter. Presentation and read-back shift
 * screen coordinates to each monitor's own origin. Teardown runs in the order textures, surfaces
 * and devices, adapters, library.
 */
#include "dataserver/render3d/direct3d/Direct3D7DeviceSet.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "dataserver/foundation/ErrorMessageTable.h"
#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/render3d/core/LibraryMessages.h"
#include "dataserver/render3d/direct3d/BackEndWindow.h"
#include "dataserver/render3d/direct3d/Direct3D7Choice.h"
#include "dataserver/render3d/direct3d/TextureMemory.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

// Drops one reference and clears the pointer, so a second call on the same member does nothing.
template <typename T>
void ReleaseRef(T*& object) {
  if (object) object->Release();
  object = nullptr;
}

// The texture format searches: the first accepted format ends them.
struct FormatSearch {
  bool paletted;
  // Must point to a zeroed format: a bit count still zero after the enumeration means that nothing
  // was accepted.
  DDPIXELFORMAT* found;
};

// The 32-bit masks are matched exactly because CreateTexture copies texels byte for byte, with no
// conversion. FOURCC and bump formats go first, since they give the mask fields other meanings.
bool Accepted(const DDPIXELFORMAT& f, bool paletted) {
  if (f.dwFlags & (DDPF_FOURCC | DDPF_BUMPLUMINANCE | DDPF_BUMPDUDV)) return false;
  if (paletted) return (f.dwFlags & DDPF_PALETTEINDEXED8) != 0;
  return (f.dwFlags & DDPF_ALPHAPIXELS) && f.dwRGBBitCount == 32 && f.dwRBitMask == 0x00FF0000 &&
         f.dwGBitMask == 0x0000FF00 && f.dwBBitMask == 0x000000FF && f.dwRGBAlphaBitMask == 0xFF000000;
}

HRESULT WINAPI OnTextureFormat(DDPIXELFORMAT* format, LPVOID context) {
  auto* search = static_cast<FormatSearch*>(context);
  if (!Accepted(*format, search->paletted)) return D3DENUMRET_OK;
  *search->found = *format;
  // The bit count doubles as the found mark, so a paletted format reported with zero bits must get
  // its 8 here.
  if (search->found->dwRGBBitCount == 0) search->found->dwRGBBitCount = search->paletted ? 8 : 32;
  return D3DENUMRET_CANCEL;
}

HRESULT WINAPI OnDepthFormat(DDPIXELFORMAT* format, LPVOID context) {
  // Compares the whole flag word, so a format that also carries stencil bits is passed over. The
  // first pure depth format wins, whatever its depth.
  if (format->dwFlags != DDPF_ZBUFFER) return D3DENUMRET_OK;
  *static_cast<DDPIXELFORMAT*>(context) = *format;
  return D3DENUMRET_CANCEL;
}

bool Offered(IDirect3DDevice7* device, bool paletted) {
  DDPIXELFORMAT found{};
  FormatSearch search{paletted, &found};
  return SUCCEEDED(device->EnumTextureFormats(OnTextureFormat, &search)) && found.dwRGBBitCount != 0;
}

}  // namespace

// Objects go before the DirectDraw object that made them, which is released last.
CDirect3D7DeviceSet::Adapter::~Adapter() {
  for (IDirectDrawSurface7*& texture : textures) ReleaseRef(texture);
  ReleaseRef(palette);
  ReleaseRef(device);
  ReleaseRef(depthBuffer);
  ReleaseRef(backBuffer);
  ReleaseRef(primary);
  ReleaseRef(directDraw);
}

CDirect3D7DeviceSet::CDirect3D7DeviceSet() = default;

CDirect3D7DeviceSet::~CDirect3D7DeviceSet() { Shutdown(); }

HRESULT CDirect3D7DeviceSet::DeviceFailed(IUnknown* object) {
  return RecordErrorInfo(object, IID_IUnknown, kErrDirect3d);
}

// Set-up.

HRESULT CDirect3D7DeviceSet::Initialize(BOOL hardware, BOOL hardwareVertexProcessing, BOOL backBuffer, BOOL zBuffer,
                                        HWND window) {
  // May be called on a set already in use: the old adapters are torn down before the new set-up
  // starts.
  m_window = nullptr;
  m_backBuffer = m_zBuffer = FALSE;
  // Textures come before surfaces because unbinding them calls SetTexture on devices that
  // ReleaseSurfaces lets go.
  ReleaseAllTextures();
  ReleaseSurfaces();
  m_adapters.clear();
  // Without hardware the vertex processing flag has no effect: FALSE with TRUE still gives mode 0,
  // while TRUE with FALSE gives 1 and TRUE with TRUE gives 2.
  m_mode = !hardware ? 0 : hardwareVertexProcessing ? 2 : 1;
  HRESULT hr = S_OK;
  try {
    hr = Setup(backBuffer, zBuffer, window);
  } catch (const std::bad_alloc&) {
    hr = RecordOutOfMemory();
  } catch (...) {
    hr = RecordError(E_UNEXPECTED);
  }
  // Setup can stop halfway with some adapters complete and others bare; Shutdown copes with both,
  // as it skips null pointers.
  if (FAILED(hr)) Shutdown();
  return hr;
}

HRESULT CDirect3D7DeviceSet::Setup(BOOL backBuffer, BOOL zBuffer, HWND window) {
  if (HRESULT hr = m_library.Load(); FAILED(hr)) return hr;
  // Asks for attached, detached and non-display drivers alike; AddDriver sorts out those that
  // cannot render into a window.
  if (HRESULT hr = m_library.EnumerateDevices(
          OnDriver, this, DDENUM_ATTACHEDSECONDARYDEVICES | DDENUM_DETACHEDSECONDARYDEVICES | DDENUM_NONDISPLAYDEVICES);
      FAILED(hr))
    return hr;
  // The enumeration can succeed and still leave the list empty, when AddDriver has turned every
  // driver down.
  if (m_adapters.empty()) return RecordError(kErrNoDirect3dDevice);
  for (auto& adapter : m_adapters) {
    std::vector<DWORD> caps;
    for (const Device& device : adapter->devices) caps.push_back(device.caps);
    if (HRESULT hr = ChooseDirect3D7Device(caps, m_mode, &adapter->chosen); FAILED(hr)) return hr;
  }
  for (auto& adapter : m_adapters) {
    IDirectDraw7* dd = adapter->directDraw;
    if (!dd) return RecordError(E_UNEXPECTED);
    // DirectDraw wants the cooperative level before any surface is created. DDSCL_FPUPRESERVE
    // keeps Direct3D from leaving the thread's floating point unit in single precision, which
    // would spoil double arithmetic elsewhere.
    if (FAILED(dd->SetCooperativeLevel(window, DDSCL_NORMAL | DDSCL_FPUPRESERVE))) return DeviceFailed(dd);
    DDSURFACEDESC2 description{};
    description.dwSize = sizeof description;
    description.dwFlags = DDSD_CAPS;
    // DDSCAPS_3DDEVICE lets the primary surface be the render target itself, as it is when no back
    // buffer was asked for.
    description.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_3DDEVICE;
    if (FAILED(dd->CreateSurface(&description, &adapter->primary, nullptr)) || !adapter->primary) {
      adapter->primary = nullptr;
      return DeviceFailed(dd);
    }
    // The clipper confines blits on the shared primary surface to the visible part of this window;
    // without it they would paint over other windows.
    IDirectDrawClipper* clipper = nullptr;
    if (FAILED(dd->CreateClipper(0, &clipper, nullptr)) || !clipper) return DeviceFailed(dd);
    const bool bound = SUCCEEDED(clipper->SetHWnd(0, window));
    const bool attached = bound && SUCCEEDED(adapter->primary->SetClipper(clipper));
    // Recorded while the clipper is still alive, because it may be the object whose error is read.
    const HRESULT hr = !bound ? DeviceFailed(clipper) : !attached ? DeviceFailed(adapter->primary) : S_OK;
    // Released on success too: the primary surface holds its own reference after SetClipper.
    clipper->Release();
    if (FAILED(hr)) return hr;
  }
  RECT client{};
  if (!::GetClientRect(window, &client)) return RecordError(E_UNEXPECTED);
  // These three must be set before the calls below: CreateSurfaces reads the two flags,
  // UpdateVisibility the window.
  m_window = window;
  m_backBuffer = backBuffer;
  m_zBuffer = zBuffer;
  if (HRESULT hr = CreateSurfaces(client.right - client.left, client.bottom - client.top); FAILED(hr)) return hr;
  UpdateVisibility();
  return S_OK;
}

BOOL WINAPI CDirect3D7DeviceSet::OnDriver(GUID* guid, LPSTR description, LPSTR driver, LPVOID context,
                                          HMONITOR monitor) {
  static_cast<CDirect3D7DeviceSet*>(context)->AddDriver(guid, description, driver, monitor);
  // TRUE goes on to the next driver, also after one that was turned down.
  return TRUE;
}

// Turns one enumerated driver into an adapter, or drops it quietly: an unusable driver is no
// failure of the set-up as long as another one remains.
void CDirect3D7DeviceSet::AddDriver(GUID* guid, const char* description, const char* driver, HMONITOR monitor) {
  IDirectDraw7* dd = nullptr;
  if (FAILED(m_library.CreateDevice(guid, reinterpret_cast<LPVOID*>(&dd), IID_IDirectDraw7, nullptr)) || !dd) {
    // Leaves no recorded error behind for a driver that is merely skipped.
    ClearRecordedError();
    return;
  }
  DDSURFACEDESC2 mode{};
  mode.dwSize = sizeof mode;
  IDirect3D7* d3d = nullptr;
  // Display modes of 8 bits or less are turned down, as are drivers without the Direct3D 7
  // interface.
  if (FAILED(dd->GetDisplayMode(&mode)) || mode.ddpfPixelFormat.dwRGBBitCount <= 8 ||
      FAILED(dd->QueryInterface(IID_IDirect3D7, reinterpret_cast<void**>(&d3d))) || !d3d) {
    dd->Release();
    return;
  }
  auto adapter = std::make_unique<Adapter>();
  adapter->description = description ? description : "";
  adapter->driver = driver ? driver : "";
  // DirectDraw passes a null GUID for the primary display driver; the stored one then stays all
  // zero.
  if (guid) adapter->guid = *guid;
  adapter->monitor = monitor;
  // DirectDraw reads dwSize to learn which version of the structure it is to fill, so it must be
  // set before GetCaps.
  adapter->driverCaps.dwSize = adapter->emulationCaps.dwSize = sizeof(DDCAPS);
  if (SUCCEEDED(dd->GetCaps(&adapter->driverCaps, &adapter->emulationCaps)) &&
      (adapter->driverCaps.dwCaps2 & DDCAPS2_CANRENDERWINDOWED)) {
    // OnDevice appends to adapter->devices during this call. The list may stay empty, which
    // CreateAdapterSurfaces later reports as an error.
    d3d->EnumDevices(OnDevice, adapter.get());
    adapter->directDraw = dd;
    // This reference belongs to the adapter and is dropped by its destructor; the Release at the
    // end of the method gives back the local one.
    dd->AddRef();
    m_adapters.push_back(std::move(adapter));
  }
  d3d->Release();
  dd->Release();
}

HRESULT WINAPI CDirect3D7DeviceSet::OnDevice(LPSTR description, LPSTR name, D3DDEVICEDESC7* device,
                                             LPVOID context) {
  Device record;
  // The texts are copied into strings because the enumeration's buffers are only good during the
  // callback.
  record.description = description ? description : "";
  record.name = name ? name : "";
  record.guid = device->deviceGUID;
  record.caps = device->dwDevCaps;
  static_cast<Adapter*>(context)->devices.push_back(record);
  return D3DENUMRET_OK;
}

// All or nothing: one adapter's failure releases the surfaces and devices of all of them, so no
// mixture of old and new sizes is left.
HRESULT CDirect3D7DeviceSet::CreateSurfaces(int width, int height) {
  ReleaseSurfaces();
  // A minimized window has an empty client area, and a surface cannot have zero width or height; 0
  // by 0 becomes 1 by 1.
  width = std::max(width, 1);
  height = std::max(height, 1);
  for (auto& adapter : m_adapters) {
    if (HRESULT hr = CreateAdapterSurfaces(*adapter, width, height); FAILED(hr)) {
      ReleaseSurfaces();
      return hr;
    }
  }
  return S_OK;
}

// Expects ReleaseSurfaces to have run: a leftover device or buffer is an error, as its pointer
// would be overwritten. On failure the pieces already made stay in the adapter for CreateSurfaces
// to release.
HRESULT CDirect3D7DeviceSet::CreateAdapterSurfaces(Adapter& adapter, int width, int height) {
  IDirectDraw7* dd = adapter.directDraw;
  if (!dd || adapter.devices.empty() || adapter.device || adapter.backBuffer || adapter.depthBuffer)
    return RecordError(E_UNEXPECTED);
  // The index is in range, as ChooseDirect3D7Device gives a position in this list, or 0, and the
  // list is not empty here.
  const Device& chosen = adapter.devices[static_cast<size_t>(adapter.chosen)];
  DDSURFACEDESC2 description{};
  description.dwSize = sizeof description;
  description.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
  description.dwWidth = DWORD(width);
  description.dwHeight = DWORD(height);
  if (m_backBuffer) {
    description.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE;
    if (FAILED(dd->CreateSurface(&description, &adapter.backBuffer, nullptr))) {
      adapter.backBuffer = nullptr;
      return DeviceFailed(dd);
    }
  }
  IDirect3D7* d3d = nullptr;
  if (FAILED(dd->QueryInterface(IID_IDirect3D7, reinterpret_cast<void**>(&d3d))) || !d3d) return DeviceFailed(dd);
  // From here failures are carried in hr instead of returned, so that d3d is released on every
  // path.
  HRESULT hr = S_OK;
  if (m_zBuffer) {
    DDPIXELFORMAT depth{};
    d3d->EnumZBufferFormats(chosen.guid, OnDepthFormat, &depth);
    // The format was zeroed before the enumeration, so other flags mean that OnDepthFormat
    // accepted nothing.
    if (depth.dwFlags != DDPF_ZBUFFER) {
      hr = RecordError(E_UNEXPECTED);
    } else {
      // The description is reused, so the depth buffer gets the same width and height as the back
      // buffer.
      description.dwFlags |= DDSD_PIXELFORMAT;
      description.ddpfPixelFormat = depth;
      // The depth buffer must lie where the rasterizer can reach it: video memory for hardware,
      // system memory for software.
      description.ddsCaps.dwCaps =
          DDSCAPS_ZBUFFER | ((chosen.caps & D3DDEVCAPS_HWRASTERIZATION) ? DDSCAPS_VIDEOMEMORY : DDSCAPS_SYSTEMMEMORY);
      if (FAILED(dd->CreateSurface(&description, &adapter.depthBuffer, nullptr))) {
        adapter.depthBuffer = nullptr;
        hr = DeviceFailed(dd);
      }
    }
  }
  IDirectDrawSurface7* target = adapter.backBuffer ? adapter.backBuffer : adapter.primary;
  if (SUCCEEDED(hr) && !target) hr = RecordError(E_UNEXPECTED);
  // Attached before CreateDevice, since a Direct3D 7 device takes its depth buffer from the
  // surface it is created on.
  if (SUCCEEDED(hr) && adapter.depthBuffer && FAILED(target->AddAttachedSurface(adapter.depthBuffer)))
    hr = DeviceFailed(target);
  if (SUCCEEDED(hr) && (FAILED(d3d->CreateDevice(chosen.guid, target, &adapter.device)) || !adapter.device)) {
    adapter.device = nullptr;
    hr = DeviceFailed(d3d);
  }
  if (SUCCEEDED(hr) && FAILED(adapter.device->SetRenderTarget(target, 0))) hr = DeviceFailed(adapter.device);
  d3d->Release();
  return hr;
}

// Leaves the primary surface, DirectDraw object, textures and palette in place, so that Resize
// need not rebuild them.
void CDirect3D7DeviceSet::ReleaseSurfaces() {
  for (auto& adapter : m_adapters) {
    if (adapter->depthBuffer) {
      IDirectDrawSurface7* target = adapter->backBuffer ? adapter->backBuffer : adapter->primary;
      // Detached while the target is still alive, because the attachment holds a reference of its
      // own to the depth buffer.
      if (target) target->DeleteAttachedSurface(0, adapter->depthBuffer);
    }
    ReleaseRef(adapter->depthBuffer);
    ReleaseRef(adapter->backBuffer);
    ReleaseRef(adapter->device);
  }
}

// Can be called repeatedly; the destructor and a failed Initialize both end here.
void CDirect3D7DeviceSet::Shutdown() {
  ReleaseAllTextures();
  ReleaseSurfaces();
  m_adapters.clear();
  // Comes last: the code behind the released interfaces lives in the library.
  m_library.Unload();
}

// Each adapter gets a new device, which starts with default state: transforms, material, lights
// and texture bindings have to be set again, while the texture tables survive.
HRESULT CDirect3D7DeviceSet::Resize(int width, int height) {
  if (HRESULT hr = CreateSurfaces(width, height); FAILED(hr)) return hr;
  UpdateVisibility();
  return S_OK;
}

// Adapters.

CDirect3D7DeviceSet::Adapter* CDirect3D7DeviceSet::GetAdapter(int i) {
  return i >= 0 && i < GetAdapterCount() ? m_adapters[static_cast<size_t>(i)].get() : nullptr;
}

IDirect3DDevice7* CDirect3D7DeviceSet::GetDevice(int i) {
  Adapter* adapter = GetAdapter(i);
  // Null for a bad index, and also for an adapter whose surfaces are released at the moment.
  return adapter ? adapter->device : nullptr;
}

BOOL CDirect3D7DeviceSet::HasDeviceCaps(int i, DWORD bits) {
  Adapter* adapter = GetAdapter(i);
  if (!adapter || adapter->devices.empty()) return FALSE;
  // One of the given bits is enough; a caller that needs several together must ask for each
  // separately.
  return (adapter->devices[static_cast<size_t>(adapter->chosen)].caps & bits) != 0;
}

BOOL CDirect3D7DeviceSet::IsVisible(int i) {
  Adapter* adapter = GetAdapter(i);
  return adapter && adapter->visible;
}

HRESULT CDirect3D7DeviceSet::GetMonitorRect(int i, RECT* rect) {
  Adapter* adapter = GetAdapter(i);
  if (!adapter) return RecordError(E_INVALIDARG);
  return BackEndMonitorArea(adapter->monitor, false, rect);
}

void CDirect3D7DeviceSet::UpdateVisibility() {
  // The flag is a snapshot. Within this class only Setup and Resize refresh it, so a window moved
  // to another monitor needs a call of its own.
  for (auto& adapter : m_adapters) adapter->visible = BackEndAdapterVisible(m_window, adapter->monitor, false);
}

HRESULT CDirect3D7DeviceSet::GetClientRect(RECT* rect) { return BackEndClientRect(m_window, rect); }

// Presentation and read-back.

HRESULT CDirect3D7DeviceSet::Present() {
  RECT window{};
  if (!GetWindowRect(m_window, &window)) return RecordError(E_INVALIDARG);
  for (int i = 0; i < GetAdapterCount(); ++i) {
    Adapter* adapter = GetAdapter(i);
    if (!adapter->visible) continue;
    if (!adapter->primary) return RecordError(E_UNEXPECTED);
    // Without a back buffer the scene was drawn straight on the primary surface and there is
    // nothing to copy.
    if (!adapter->backBuffer) continue;
    RECT destination = window, monitor{};
    // The window rectangle is in desktop coordinates, the primary surface starts at its monitor's
    // corner. With a monitor at left 1920, a window from 2000 to 2400 lands at 80 to 480.
    if (SUCCEEDED(GetMonitorRect(i, &monitor))) OffsetRect(&destination, -monitor.left, -monitor.top);
    RECT source{0, 0, window.right - window.left, window.bottom - window.top};
    if (FAILED(adapter->primary->Blt(&destination, adapter->backBuffer, &source, DDBLT_WAIT, nullptr)))
      return DeviceFailed(adapter->primary);
  }
  return S_OK;
}

// Reads the back buffer over the client area, or the primary surface over the whole window
// rectangle. In both cases the picture lands at 0, 0 of the given DC.
HRESULT CDirect3D7DeviceSet::CopyToDC(HDC dc, BOOL fromBackBuffer) {
  for (int i = 0; i < GetAdapterCount(); ++i) {
    Adapter* adapter = GetAdapter(i);
    IDirectDrawSurface7* surface = nullptr;
    RECT destination{}, source{};
    if (fromBackBuffer) {
      if (!adapter->backBuffer) return RecordError(E_UNEXPECTED);
      if (HRESULT hr = GetClientRect(&destination); FAILED(hr)) return hr;
      OffsetRect(&destination, -destination.left, -destination.top);
      source = destination;
      surface = adapter->backBuffer;
    } else {
      RECT window{}, monitor{};
      if (!GetWindowRect(m_window, &window)) return RecordError(E_INVALIDARG);
      if (!adapter->primary) return RecordError(E_UNEXPECTED);
      source = window;
      // Only the source moves to the monitor's origin; the destination is shifted by the window's
      // own corner instead.
      if (SUCCEEDED(GetMonitorRect(i, &monitor))) OffsetRect(&source, -monitor.left, -monitor.top);
      destination = window;
      OffsetRect(&destination, -window.left, -window.top);
      surface = adapter->primary;
    }
    HDC surfaceDc = nullptr;
    if (FAILED(surface->GetDC(&surfaceDc))) return DeviceFailed(surface);
    const BOOL copied = BitBlt(dc, destination.left, destination.top, destination.right - destination.left,
                               destination.bottom - destination.top, surfaceDc, source.left, source.top, SRCCOPY);
    // The system error is taken before ReleaseDC, which could replace it.
    const HRESULT hr = copied ? S_OK : RecordOsError(kErrOsError);
    // Needed after a failed copy as well: a surface stays locked for as long as its DC is out.
    surface->ReleaseDC(surfaceDc);
    if (FAILED(hr)) return hr;
  }
  return S_OK;
}

HRESULT CDirect3D7DeviceSet::Flush() {
  for (auto& adapter : m_adapters) {
    IDirectDrawSurface7* target = adapter->backBuffer ? adapter->backBuffer : adapter->primary;
    if (!target) return RecordError(E_UNEXPECTED);
    DDSURFACEDESC2 description{};
    description.dwSize = sizeof description;
    // No pixel is read or written here; the lock and unlock pair is made only for its effect on
    // drawing still pending for the render target.
    if (FAILED(target->Lock(nullptr, &description, 0, nullptr))) return DeviceFailed(target);
    target->Unlock(nullptr);
  }
  return S_OK;
}

// Queries.

HRESULT CDirect3D7DeviceSet::GetDeviceName(CSafeString* text, int i) {
  Adapter* adapter = GetAdapter(i);
  if (!adapter || adapter->devices.empty()) return RecordError(E_INVALIDARG);
  if (!text->Assign(adapter->devices[static_cast<size_t>(adapter->chosen)].description.c_str()))
    return RecordOutOfMemory();
  return S_OK;
}

HRESULT CDirect3D7DeviceSet::GetVersionText(CSafeString* text) {
  if (!text->Assign("7")) return RecordOutOfMemory();
  return S_OK;
}

BOOL CDirect3D7DeviceSet::IsHardwareAccelerated() {
  // Without this test an empty set would fall through the loop and count as accelerated.
  if (m_adapters.empty()) return FALSE;
  for (int i = 0; i < GetAdapterCount(); ++i)
    if (!HasDeviceCaps(i, D3DDEVCAPS_HWRASTERIZATION)) return FALSE;
  return TRUE;
}

DWORD CDirect3D7DeviceSet::GetTextureMemory() {
  std::vector<Direct3D7AdapterMemory> adapters;
  for (int i = 0; i < GetAdapterCount(); ++i)
    adapters.push_back(
        {HasDeviceCaps(i, D3DDEVCAPS_HWRASTERIZATION) != FALSE, GetAdapter(i)->driverCaps.dwVidMemTotal});
  return Direct3D7TextureMemory(adapters, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
}

// Textures.

HRESULT CDirect3D7DeviceSet::GetFreeTextureId(int* id) {
  // One pass over the adapters is enough because CreateTexture and DeleteTexture treat an id alike
  // on all of them. A table holding A, null, B gives 1; one holding A, B gives 2, just past the
  // end. The id is not reserved until a texture is created under it.
  int free = 0;
  for (auto& adapter : m_adapters)
    while (free < static_cast<int>(adapter->textures.size()) && adapter->textures[static_cast<size_t>(free)]) ++free;
  *id = free;
  return S_OK;
}

HRESULT CDirect3D7DeviceSet::CreateTextureSurface(IDirectDrawSurface7** surface, int i, bool paletted, int width,
                                                  int height) {
  if (!surface) return RecordError(E_INVALIDARG);
  Adapter* adapter = GetAdapter(i);
  if (!adapter || !adapter->device || !adapter->directDraw) return RecordError(E_UNEXPECTED);
  const bool hardware = HasDeviceCaps(i, D3DDEVCAPS_HWRASTERIZATION);
  DDSURFACEDESC2 description{};
  description.dwSize = sizeof description;
  description.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT | DDSD_TEXTURESTAGE;
  description.dwWidth = DWORD(width);
  description.dwHeight = DWORD(height);
  description.ddsCaps.dwCaps =
      hardware ? DDSCAPS_TEXTURE | DDSCAPS_VIDEOMEMORY | DDSCAPS_LOCALVIDMEM : DDSCAPS_TEXTURE | DDSCAPS_SYSTEMMEMORY;
  // The search writes straight into the description, so the accepted format is the one the surface
  // is created with.
  FormatSearch search{paletted, &description.ddpfPixelFormat};
  adapter->device->EnumTextureFormats(OnTextureFormat, &search);
  // Covers a failed enumeration too, whose result is not looked at above.
  if (description.ddpfPixelFormat.dwRGBBitCount == 0) return RecordError(kErrDirect3dTextures);
  *surface = nullptr;
  if (SUCCEEDED(adapter->directDraw->CreateSurface(&description, surface, nullptr)) && *surface) return S_OK;
  if (hardware) {
    // Local video memory is full: let DirectDraw manage the texture.
    description.ddsCaps.dwCaps = DDSCAPS_TEXTURE;
    // A managed texture may not name its memory, so dwCaps above is replaced, not added to.
    description.ddsCaps.dwCaps2 = DDSCAPS2_TEXTUREMANAGE;
    *surface = nullptr;
    if (SUCCEEDED(adapter->directDraw->CreateSurface(&description, surface, nullptr)) && *surface) return S_OK;
  }
  *surface = nullptr;
  return DeviceFailed(adapter->directDraw);
}

HRESULT CDirect3D7DeviceSet::CreateTexture(int id, int width, int height, bool paletted, const BYTE* texels) {
  // Runs before the arguments are checked, so the old texture under this id is gone even when the
  // call is refused.
  DeleteTexture(id);
  if (id < 0 || width <= 0 || height <= 0 || !texels) return RecordError(E_INVALIDARG);
  // Bytes in one source row, which has no padding: 100 texels take 400 bytes as ARGB and 100 as
  // palette indices.
  const size_t row = static_cast<size_t>(width) * (paletted ? 1 : 4);
  HRESULT hr = S_OK;
  try {
    for (int i = 0; i < GetAdapterCount() && SUCCEEDED(hr); ++i) {
      IDirectDrawSurface7* surface = nullptr;
      if (FAILED(hr = CreateTextureSurface(&surface, i, paletted, width, height))) break;
      DDSURFACEDESC2 locked{};
      locked.dwSize = sizeof locked;
      if (FAILED(surface->Lock(nullptr, &locked, 0, nullptr))) {
        hr = DeviceFailed(surface);
      } else {
        // A surface of another size than the one asked for would make the row copy below run past
        // its end or leave part unfilled.
        if (locked.dwWidth != DWORD(width) || locked.dwHeight != DWORD(height)) {
          hr = RecordError(E_UNEXPECTED);
        } else {
          // Copied row by row because the surface's pitch may exceed the row. With 400-byte rows
          // and a pitch of 512, row 2 goes from offset 800 to offset 1024.
          for (int y = 0; y < height; ++y)
            std::memcpy(static_cast<BYTE*>(locked.lpSurface) + static_cast<ptrdiff_t>(y) * locked.lPitch,
                        texels + static_cast<size_t>(y) * row, row);
        }
        surface->Unlock(nullptr);
      }
      Adapter* adapter = GetAdapter(i);
      // Without a palette yet the texture is kept as it is; SetTexturePalette attaches one to
      // existing textures later.
      if (SUCCEEDED(hr) && paletted && adapter->palette && FAILED(surface->SetPalette(adapter->palette)))
        hr = DeviceFailed(surface);
      if (FAILED(hr)) {
        // The surface is not in the table yet, so DeleteTexture below would not find it.
        surface->Release();
        break;
      }
      // Ids need not be consecutive: the slots skipped here are filled with null and count as
      // free.
      if (adapter->textures.size() <= static_cast<size_t>(id)) adapter->textures.resize(static_cast<size_t>(id) + 1);
      adapter->textures[static_cast<size_t>(id)] = surface;
    }
  } catch (const std::bad_alloc&) {
    hr = RecordOutOfMemory();
  }
  // Takes the texture away from the adapters that already had it, so the id is either filled on
  // all or empty on all.
  if (FAILED(hr)) DeleteTexture(id);
  return hr;
}

HRESULT CDirect3D7DeviceSet::CreateTextureArgb(int id, int width, int height, const DWORD* pixels) {
  // A DWORD of the form 0xAARRGGBB has just the channel masks that Accepted demands.
  return CreateTexture(id, width, height, false, reinterpret_cast<const BYTE*>(pixels));
}

HRESULT CDirect3D7DeviceSet::CreateTexturePaletted(int id, int width, int height, const BYTE* indices) {
  return CreateTexture(id, width, height, true, indices);
}

HRESULT CDirect3D7DeviceSet::SetTexturePalette(const PALETTEENTRY* entries) {
  PALETTEENTRY copy[256];
  // Exactly 256 entries are read. The copy is there because CreatePalette takes a pointer to
  // entries that are not const.
  std::copy_n(entries, 256, copy);
  for (auto& adapter : m_adapters) {
    if (!adapter->directDraw) return RecordError(E_UNEXPECTED);
    IDirectDrawPalette* palette = nullptr;
    // DDPCAPS_ALLOW256 makes entries 0 and 255 usable as well, which DirectDraw otherwise keeps
    // for itself.
    if (FAILED(adapter->directDraw->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256, copy, &palette, nullptr)) ||
        !palette)
      return DeviceFailed(adapter->directDraw);
    for (IDirectDrawSurface7* texture : adapter->textures)
      if (texture && FAILED(texture->SetPalette(palette))) {
        palette->Release();
        return DeviceFailed(texture);
      }
    // The old palette goes only after the textures have been given the new one.
    ReleaseRef(adapter->palette);
    adapter->palette = palette;
  }
  return S_OK;
}

void CDirect3D7DeviceSet::ReleaseAllTextures() {
  // A device holds a reference to each bound texture, so without unbinding the surfaces would
  // outlive the release below. Direct3D 7 has eight stages.
  for (int stage = 0; stage < 8; ++stage) BindTexture(stage, -1);
  for (auto& adapter : m_adapters) {
    // The tables keep their length with null entries, and the ids are handed out again from 0.
    for (IDirectDrawSurface7*& texture : adapter->textures) ReleaseRef(texture);
    ReleaseRef(adapter->palette);
  }
}

void CDirect3D7DeviceSet::DeleteTexture(int id) {
  if (id < 0) return;
  // An id beyond the table or already empty does nothing.
  for (auto& adapter : m_adapters)
    if (static_cast<size_t>(id) < adapter->textures.size()) ReleaseRef(adapter->textures[static_cast<size_t>(id)]);
}

HRESULT CDirect3D7DeviceSet::BindTexture(int stage, int id) {
  for (auto& adapter : m_adapters) {
    if (!adapter->device) return RecordError(E_UNEXPECTED);
    // A negative, unknown or deleted id gives null, which clears the stage.
    IDirectDrawSurface7* texture = id >= 0 && static_cast<size_t>(id) < adapter->textures.size()
                                       ? adapter->textures[static_cast<size_t>(id)]
                                       : nullptr;
    if (FAILED(adapter->device->SetTexture(DWORD(stage), texture))) return DeviceFailed(adapter->device);
  }
  return S_OK;
}

BOOL CDirect3D7DeviceSet::SupportsPalettedTextures() {
  for (auto& adapter : m_adapters)
    if (!adapter->device || !Offered(adapter->device, true)) return FALSE;
  return TRUE;
}

BOOL CDirect3D7DeviceSet::RequiresSquareTextures() {
  for (auto& adapter : m_adapters) {
    D3DDEVICEDESC7 caps{};
    // A device that is missing or cannot be asked counts as needing square textures, the stricter
    // answer.
    if (!adapter->device || FAILED(adapter->device->GetCaps(&caps)) ||
        (caps.dpcTriCaps.dwTextureCaps & D3DPTEXTURECAPS_SQUAREONLY))
      return TRUE;
  }
  return FALSE;
}

HRESULT CDirect3D7DeviceSet::GetTextureSizeRange(int* minWidth, int* minHeight, int* maxWidth, int* maxHeight) {
  *minWidth = *minHeight = 0;
  *maxWidth = *maxHeight = 2048;
  // Narrows the range to what all adapters accept. Sizes 1 to 1024 on one and 8 to 4096 on another
  // give 8 to 1024; above 2048 nothing is reported even if every device allows it.
  for (auto& adapter : m_adapters) {
    if (!adapter->device) return RecordError(E_UNEXPECTED);
    D3DDEVICEDESC7 caps{};
    if (FAILED(adapter->device->GetCaps(&caps))) return DeviceFailed(adapter->device);
    *minWidth = std::max(*minWidth, static_cast<int>(caps.dwMinTextureWidth));
    *minHeight = std::max(*minHeight, static_cast<int>(caps.dwMinTextureHeight));
    *maxWidth = std::min(*maxWidth, static_cast<int>(caps.dwMaxTextureWidth));
    *maxHeight = std::min(*maxHeight, static_cast<int>(caps.dwMaxTextureHeight));
  }
  return S_OK;
}
