/*
 * Owns the Direct3D 8 library, the Direct3D object and, for each usable adapter, a device with its
 * table of textures. Initialize loads the library, collects the adapters, picks a device choice
 * for each and creates the devices on one shared window; the other calls build on that. Most
 * operations loop over the adapters and stop at the first failure. A texture id means the same
 * slot on every adapter. Teardown runs from textures to devices to the Direct3D object, with the
 * library last because the code behind the interfaces lives in it.
 */
#include "dataserver/render3d/direct3d/Direct3D8DeviceSet.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "dataserver/foundation/ErrorMessageTable.h"
#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/render3d/core/DibSurface.h"
#include "dataserver/render3d/core/LibraryMessages.h"
#include "dataserver/render3d/direct3d/BackEndWindow.h"
#include "dataserver/render3d/direct3d/SurfacePixels.h"
#include "dataserver/render3d/direct3d/TextureMemory.h"
#include "platform/base/Module.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

// Clears the caller's own pointer, so a second release of the same member does nothing.
template <typename T>
void ReleaseInterface(T*& object) {
  if (object) object->Release();
  object = nullptr;
}

std::string TableText(LONG id) {
  CSafeString text;
  text.LoadTableString(id);
  return std::string(text);
}

}  // namespace

// Textures go before the device that made them.
CDirect3D8DeviceSet::Adapter::~Adapter() {
  for (IDirect3DTexture8*& texture : textures) ReleaseInterface(texture);
  ReleaseInterface(device);
}

CDirect3D8DeviceSet::CDirect3D8DeviceSet() = default;

CDirect3D8DeviceSet::~CDirect3D8DeviceSet() {
  Shutdown();
  ReleaseInterface(m_direct3d);
  FreeLibrary();
}

// Takes the error details from the failing object, so it must be called before that object is
// released.
HRESULT CDirect3D8DeviceSet::DeviceFailed(IUnknown* object) {
  return RecordErrorInfo(object, IID_IUnknown, kErrDirect3d);
}

void CDirect3D8DeviceSet::FreeLibrary() {
  if (m_library) ::FreeLibrary(m_library);
  m_library = nullptr;
}

// Set-up.

HRESULT CDirect3D8DeviceSet::Initialize(BOOL hardwareRasterizer, BOOL hardwareVertexProcessing, BOOL backBuffer,
                                        BOOL zBuffer, HWND window) {
  // A repeated call starts from nothing: clearing the list destroys the old adapters with their
  // textures and devices while the library is still loaded.
  m_window = nullptr;
  m_backBuffer = m_zBuffer = FALSE;
  m_adapters.clear();
  ReleaseInterface(m_direct3d);
  FreeLibrary();
  // Without the hardware rasterizer the kind is 0, whatever hardwareVertexProcessing says; with
  // it, the kind is 2 or 1.
  m_kind = !hardwareRasterizer ? 0 : hardwareVertexProcessing ? 2 : 1;
  HRESULT hr = S_OK;
  try {
    hr = Setup(backBuffer, zBuffer, window);
  } catch (const std::bad_alloc&) {
    hr = RecordOutOfMemory();
  }
  // Setup can fail at any step, so whatever it had built is taken down and no half-made set
  // remains.
  if (FAILED(hr)) {
    Shutdown();
    ReleaseInterface(m_direct3d);
    FreeLibrary();
  }
  return hr;
}

HRESULT CDirect3D8DeviceSet::Setup(BOOL backBuffer, BOOL zBuffer, HWND window) {
  m_library = yrel::platform::LoadRegisteredLibrary("D3D8.DLL");
  if (!m_library) return RecordError(kErrNoDirect3dDevice);
  auto create = reinterpret_cast<LPDIRECT3DCREATE8>(
      reinterpret_cast<void*>(GetProcAddress(m_library, "Direct3DCreate8")));
  // Direct3DCreate8 returns null when the installed runtime doesn't support the requested SDK
  // version.
  if (!create || !(m_direct3d = create(D3D_SDK_VERSION))) return RecordError(kErrNoDirect3dDevice);
  const UINT count = m_direct3d->GetAdapterCount();
  for (UINT i = 0; i < count; ++i)
    if (HRESULT hr = AddAdapter(i); FAILED(hr)) return hr;
  // AddAdapter skips an unsuitable adapter without an error, so an empty list means that none
  // could be used with its desktop format and depth formats.
  if (m_adapters.empty()) return RecordError(kErrDirect3dResolution);
  if (HRESULT hr = ChooseDevices(m_kind); FAILED(hr)) return hr;
  RECT client{};
  if (!::GetClientRect(window, &client)) return RecordOsError(kErrOsError);
  // CreateDevices reads these three members, so they are set before it is called.
  m_backBuffer = backBuffer;
  m_window = window;
  m_zBuffer = zBuffer;
  if (HRESULT hr = CreateDevices(client.right, client.bottom); FAILED(hr)) return hr;
  // CreateDevices marks every adapter visible; this puts in the real state.
  UpdateAdapterVisibility();
  return S_OK;
}

// Fails only when the adapter can't be queried. One that can't serve returns S_OK and is left out,
// so each adapter in m_adapters has at least one choice, which the code indexing choices by chosen
// relies on.
HRESULT CDirect3D8DeviceSet::AddAdapter(UINT index) {
  auto adapter = std::make_unique<Adapter>();
  D3DADAPTER_IDENTIFIER8 identifier{};
  if (FAILED(m_direct3d->GetAdapterDisplayMode(index, &adapter->mode)) ||
      FAILED(m_direct3d->GetAdapterIdentifier(index, D3DENUM_NO_WHQL_LEVEL, &identifier)))
    return DeviceFailed(m_direct3d);
  adapter->monitor = m_direct3d->GetAdapterMonitor(index);
  const D3DFORMAT format = adapter->mode.Format;
  // The desktop format must do for a windowed HAL device.
  if (FAILED(m_direct3d->CheckDeviceType(index, D3DDEVTYPE_HAL, format, format, TRUE))) return S_OK;
  D3DCAPS8 hal{}, reference{};
  const bool halCaps = SUCCEEDED(m_direct3d->GetDeviceCaps(index, D3DDEVTYPE_HAL, &hal));
  const bool referenceCaps = SUCCEEDED(m_direct3d->GetDeviceCaps(index, D3DDEVTYPE_REF, &reference));
  // The capability bits count only when the read succeeded, so a failed HAL query offers no HAL
  // choice.
  std::vector<Direct3D8Choice> offered =
      OfferedDirect3D8Choices(halCaps, halCaps && (hal.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT),
                              halCaps && (hal.DevCaps & D3DDEVCAPS_PUREDEVICE), referenceCaps);
  AssignDepthFormats(&offered, [&](D3DDEVTYPE type, D3DFORMAT depth) {
    return SUCCEEDED(
        m_direct3d->CheckDeviceFormat(index, type, format, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, depth));
  });
  for (const Direct3D8Choice& choice : offered) {
    Adapter::Choice described;
    static_cast<Direct3D8Choice&>(described) = choice;
    // Forces a terminator into the fixed-size array, as the text is read up to its first zero
    // below.
    identifier.Description[sizeof identifier.Description - 1] = 0;
    described.description =
        choice.type == D3DDEVTYPE_HAL ? std::string(identifier.Description) : TableText(kTextReferenceRasterizer);
    // Each offered choice carries one vertex processing flag, so one suffix is added. The
    // pure-device flag isn't shown in the text.
    if (choice.behaviour & D3DCREATE_HARDWARE_VERTEXPROCESSING)
      described.description += TableText(kTextHardwareVertexProcessing);
    if (choice.behaviour & D3DCREATE_MIXED_VERTEXPROCESSING)
      described.description += TableText(kTextMixedVertexProcessing);
    if (choice.behaviour & D3DCREATE_SOFTWARE_VERTEXPROCESSING)
      described.description += TableText(kTextSoftwareVertexProcessing);
    adapter->choices.push_back(described);
  }
  if (!adapter->choices.empty()) m_adapters.push_back(std::move(adapter));
  return S_OK;
}

HRESULT CDirect3D8DeviceSet::ChooseDevices(int kind) {
  for (auto& adapter : m_adapters) {
    // Copies only the base part of each choice, in the same order, so the returned index also fits
    // adapter->choices.
    std::vector<Direct3D8Choice> choices(adapter->choices.begin(), adapter->choices.end());
    if (HRESULT hr = ChooseDirect3D8Device(choices, kind, &adapter->chosen); FAILED(hr)) return hr;
  }
  return S_OK;
}

// Builds a device for each adapter or for none: any failure releases those already created.
// m_present is shared and refilled for each adapter, and afterwards it still holds the last one's
// settings, which Resize reuses.
HRESULT CDirect3D8DeviceSet::CreateDevices(int width, int height) {
  ReleaseDevices();
  // An empty client area, such as that of a minimized window, becomes 1 by 1.
  width = std::max(width, 1);
  height = std::max(height, 1);
  for (auto& adapter : m_adapters) {
    if (!m_direct3d || adapter->choices.empty() || adapter->device) {
      ReleaseDevices();
      return RecordError(E_UNEXPECTED);
    }
    const Adapter::Choice& choice = adapter->choices[static_cast<size_t>(adapter->chosen)];
    m_present = D3DPRESENT_PARAMETERS{};
    m_present.BackBufferWidth = static_cast<UINT>(width);
    m_present.BackBufferHeight = static_cast<UINT>(height);
    m_present.BackBufferFormat = adapter->mode.Format;
    m_present.BackBufferCount = m_backBuffer ? 1 : 0;
    // With the copy effect, Present leaves the back buffer's contents intact, so CopyToDC can
    // still read the last frame from it.
    m_present.SwapEffect = D3DSWAPEFFECT_COPY;
    m_present.hDeviceWindow = m_window;
    m_present.Windowed = TRUE;
    m_present.EnableAutoDepthStencil = m_zBuffer;
    m_present.AutoDepthStencilFormat = choice.depthFormat;
    const UINT index = static_cast<UINT>(&adapter - m_adapters.data());
    // Without D3DCREATE_FPU_PRESERVE, Direct3D 8 switches the calling thread's floating point unit
    // to single precision, which would degrade double arithmetic elsewhere in the program.
    if (FAILED(m_direct3d->CreateDevice(index, choice.type, m_window, choice.behaviour | D3DCREATE_FPU_PRESERVE,
                                        &m_present, &adapter->device))) {
      adapter->device = nullptr;
      // The error is recorded before the cleanup, while the failure is still the latest one.
      const HRESULT hr = DeviceFailed(m_direct3d);
      ReleaseDevices();
      return hr;
    }
    adapter->chosen = static_cast<int>(&choice - adapter->choices.data());
    adapter->visible = TRUE;
  }
  return S_OK;
}

// The adapters and their texture tables stay; only the device pointers become null, which the
// other methods test for.
void CDirect3D8DeviceSet::ReleaseDevices() {
  for (auto& adapter : m_adapters) ReleaseInterface(adapter->device);
}

// The textures come first because unbinding them needs the devices. Each step accepts an empty
// set, so this also serves after a failed Setup and when called twice.
void CDirect3D8DeviceSet::Shutdown() {
  ReleaseAllTextures();
  ReleaseDevices();
  m_adapters.clear();
  ReleaseInterface(m_direct3d);
  FreeLibrary();
}

// A zero or negative size, as from a minimized window, succeeds and leaves the devices at their
// old size. Otherwise each device is reset in turn, and a failure leaves the earlier ones at the
// new size.
HRESULT CDirect3D8DeviceSet::Resize(int width, int height) {
  if (width <= 0 || height <= 0) return S_OK;
  m_present.BackBufferWidth = static_cast<UINT>(width);
  m_present.BackBufferHeight = static_cast<UINT>(height);
  for (auto& adapter : m_adapters) {
    if (!adapter->device) return RecordError(E_UNEXPECTED);
    // Only the two formats differ between adapters; the other settings stay as CreateDevices left
    // them.
    m_present.BackBufferFormat = adapter->mode.Format;
    m_present.AutoDepthStencilFormat = adapter->choices[static_cast<size_t>(adapter->chosen)].depthFormat;
    // Textures live through the reset because CreateTexture puts them in the managed pool.
    if (FAILED(adapter->device->Reset(&m_present))) return DeviceFailed(adapter->device);
  }
  UpdateAdapterVisibility();
  return S_OK;
}

// Adapters the window doesn't touch are skipped. The null arguments present the whole back buffer
// to the window given at creation.
HRESULT CDirect3D8DeviceSet::Present() {
  for (auto& adapter : m_adapters)
    if (adapter->device && adapter->visible && FAILED(adapter->device->Present(nullptr, nullptr, nullptr, nullptr)))
      return DeviceFailed(adapter->device);
  return S_OK;
}

// Adapters.

CDirect3D8DeviceSet::Adapter* CDirect3D8DeviceSet::GetAdapter(int i) {
  // An index out of range gives null instead of an error, which lets GetDevice and
  // IsAdapterVisible take any index.
  return i >= 0 && i < GetAdapterCount() ? m_adapters[static_cast<size_t>(i)].get() : nullptr;
}

IDirect3DDevice8* CDirect3D8DeviceSet::GetDevice(int i) {
  Adapter* adapter = GetAdapter(i);
  return adapter ? adapter->device : nullptr;
}

BOOL CDirect3D8DeviceSet::IsAdapterVisible(int i) {
  Adapter* adapter = GetAdapter(i);
  return adapter && adapter->visible;
}

HRESULT CDirect3D8DeviceSet::GetAdapterWorkArea(RECT* rect, int i) {
  Adapter* adapter = GetAdapter(i);
  if (!adapter) return RecordError(E_INVALIDARG);
  return BackEndMonitorArea(adapter->monitor, true, rect);
}

// Stores the answer in each adapter, so Present and IsAdapterVisible use the state from the last
// update and don't ask again.
void CDirect3D8DeviceSet::UpdateAdapterVisibility() {
  for (auto& adapter : m_adapters) adapter->visible = BackEndAdapterVisible(m_window, adapter->monitor, true);
}

HRESULT CDirect3D8DeviceSet::GetClientRect(RECT* rect) { return BackEndClientRect(m_window, rect); }

// Textures.

HRESULT CDirect3D8DeviceSet::GetFreeTextureId(int* id) {
  // With ids 0, 1 and 3 in use this gives 2. One forward scan will do because an id is filled or
  // emptied on all adapters together. Nothing is reserved: until a texture is created, the next
  // call gives the same id.
  int free = 0;
  for (auto& adapter : m_adapters)
    while (free < static_cast<int>(adapter->textures.size()) && adapter->textures[static_cast<size_t>(free)]) ++free;
  *id = free;
  return S_OK;
}

// Leaves the texture on every adapter or on none. The texels must be tightly packed, width *
// texelBytes to a row.
HRESULT CDirect3D8DeviceSet::CreateTexture(int id, int width, int height, D3DFORMAT format, int texelBytes,
                                           const BYTE* texels) {
  // Comes before the argument check, so a call with a valid id but bad sizes still removes the old
  // texture.
  DeleteTexture(id);
  if (id < 0 || width <= 0 || height <= 0 || !texels) return RecordError(E_INVALIDARG);
  HRESULT hr = S_OK;
  try {
    for (auto& adapter : m_adapters) {
      if (!adapter->device) {
        hr = RecordError(E_UNEXPECTED);
        break;
      }
      IDirect3DTexture8* texture = nullptr;
      if (FAILED(adapter->device->CreateTexture(static_cast<UINT>(width), static_cast<UINT>(height), 1, 0, format,
                                                D3DPOOL_MANAGED, &texture)) ||
          !texture) {
        hr = DeviceFailed(adapter->device);
        break;
      }
      // The two tables grow together and always have the same length. Ids passed over get a null
      // texture of size 0.
      if (adapter->textures.size() <= static_cast<size_t>(id)) {
        adapter->textures.resize(static_cast<size_t>(id) + 1, nullptr);
        adapter->textureSizes.resize(static_cast<size_t>(id) + 1, 0);
      }
      // Stored before the upload, so that DeleteTexture can find and release it if a later step
      // fails.
      adapter->textures[static_cast<size_t>(id)] = texture;
      D3DLOCKED_RECT locked{};
      if (FAILED(texture->LockRect(0, &locked, nullptr, 0))) {
        hr = DeviceFailed(texture);
        break;
      }
      const size_t row = static_cast<size_t>(width) * texelBytes;
      // Copied row by row because the driver may pad its rows: for 3 ARGB texels a source row is
      // 12 bytes, and with a pitch of 16 row 1 goes from offset 12 to offset 16.
      for (int y = 0; y < height; ++y)
        std::memcpy(static_cast<BYTE*>(locked.pBits) + static_cast<ptrdiff_t>(y) * locked.Pitch,
                    texels + static_cast<size_t>(y) * row, row);
      if (FAILED(texture->UnlockRect(0))) {
        hr = DeviceFailed(texture);
        break;
      }
      // Recorded only once the upload is complete; 256 by 256 ARGB texels count as 262144 bytes.
      adapter->textureSizes[static_cast<size_t>(id)] = static_cast<DWORD>(row * height);
    }
  } catch (const std::bad_alloc&) {
    hr = RecordOutOfMemory();
  }
  // Also clears the adapters that had already succeeded.
  if (FAILED(hr)) DeleteTexture(id);
  return hr;
}

HRESULT CDirect3D8DeviceSet::CreateTextureArgb(int id, int width, int height, const DWORD* pixels) {
  return CreateTexture(id, width, height, D3DFMT_A8R8G8B8, 4, reinterpret_cast<const BYTE*>(pixels));
}

// One byte per texel, an index into the palette that SetTexturePalette installs.
HRESULT CDirect3D8DeviceSet::CreateTexturePaletted(int id, int width, int height, const BYTE* indices) {
  return CreateTexture(id, width, height, D3DFMT_P8, 1, indices);
}

// Entries must point to 256 colours. Palette 0 is the only one used, so a change affects all
// paletted textures at once.
HRESULT CDirect3D8DeviceSet::SetTexturePalette(const PALETTEENTRY* entries) {
  for (auto& adapter : m_adapters) {
    if (!adapter->device) return RecordError(E_UNEXPECTED);
    if (FAILED(adapter->device->SetPaletteEntries(0, entries)) ||
        FAILED(adapter->device->SetCurrentTexturePalette(0)))
      return DeviceFailed(adapter->device);
  }
  return S_OK;
}

// The slot is emptied but the table never shrinks, so other ids keep their meaning and this one
// can be handed out again.
void CDirect3D8DeviceSet::DeleteTexture(int id) {
  if (id < 0) return;
  for (auto& adapter : m_adapters)
    if (static_cast<size_t>(id) < adapter->textures.size()) {
      ReleaseInterface(adapter->textures[static_cast<size_t>(id)]);
      adapter->textureSizes[static_cast<size_t>(id)] = 0;
    }
}

void CDirect3D8DeviceSet::ReleaseAllTextures() {
  // Unbinds all eight texture stages first, since a device holds its own reference to a bound
  // texture.
  for (int stage = 0; stage < 8; ++stage) BindTexture(stage, -1);
  for (auto& adapter : m_adapters) {
    for (IDirect3DTexture8*& texture : adapter->textures) ReleaseInterface(texture);
    std::fill(adapter->textureSizes.begin(), adapter->textureSizes.end(), 0);
  }
}

// A negative or unknown id becomes a null texture, which clears the stage.
HRESULT CDirect3D8DeviceSet::BindTexture(int stage, int id) {
  for (auto& adapter : m_adapters) {
    IDirect3DTexture8* texture = id >= 0 && static_cast<size_t>(id) < adapter->textures.size()
                                     ? adapter->textures[static_cast<size_t>(id)]
                                     : nullptr;
    if (!adapter->device) {
      // A missing device matters only when there is something to bind. Clearing a stage without
      // one succeeds, as ReleaseAllTextures needs after a failed set-up.
      if (texture) return RecordError(E_UNEXPECTED);
      continue;
    }
    if (FAILED(adapter->device->SetTexture(static_cast<DWORD>(stage), texture)))
      return DeviceFailed(adapter->device);
  }
  return S_OK;
}

// Read-back.

HRESULT CDirect3D8DeviceSet::CopyToDC(HDC dc, BOOL fromBackBuffer) {
  RECT client{};
  if (HRESULT hr = GetClientRect(&client); FAILED(hr)) return hr;
  const int width = client.right - client.left, height = client.bottom - client.top;
  CDibSurface dib;
  if (FAILED(dib.Resize(width, height)) || !dib.GetBits()) return RecordOsError(kErrOsError);
  if (GetAdapterCount() == 0) return RecordError(E_UNEXPECTED);
  int first = 0;
  while (first < GetAdapterCount() && !IsAdapterVisible(first)) ++first;
  // A window on no adapter's monitor shows nothing: the copy is blank.
  if (first < GetAdapterCount()) {
    // Only the first visible adapter is read, even when the window spans several.
    if (HRESULT hr = ReadAdapterImage(first, client, fromBackBuffer, dib); FAILED(hr)) return hr;
  }
  HDC source = dib.GetDC();
  if (!source || !BitBlt(dc, 0, 0, width, height, source, 0, 0, SRCCOPY)) return RecordOsError(kErrOsError);
  return S_OK;
}

HRESULT CDirect3D8DeviceSet::ReadAdapterImage(int index, const RECT& client, BOOL fromBackBuffer, CDibSurface& dib) {
  const int width = client.right - client.left, height = client.bottom - client.top;
  Adapter* adapter = GetAdapter(index);
  if (!adapter || !adapter->device) return RecordError(E_UNEXPECTED);
  IDirect3DDevice8* device = adapter->device;
  IDirect3DSurface8* image = nullptr;
  D3DFORMAT format = adapter->mode.Format;
  if (fromBackBuffer) {
    IDirect3DSurface8* back = nullptr;
    D3DSURFACE_DESC description{};
    // GetBackBuffer adds a reference, so each path from here on must release the surface.
    if (FAILED(device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back)) || !back) return DeviceFailed(device);
    if (FAILED(back->GetDesc(&description))) {
      const HRESULT hr = DeviceFailed(back);
      back->Release();
      return hr;
    }
    // CopyRects doesn't convert between formats, so the image surface takes the back buffer's own
    // format.
    format = description.Format;
    const POINT origin{0, 0};
    HRESULT hr = S_OK;
    if (FAILED(device->CreateImageSurface(UINT(width), UINT(height), format, &image)) || !image ||
        FAILED(device->CopyRects(back, &client, 1, image, &origin)))
      hr = DeviceFailed(device);
    back->Release();
    if (FAILED(hr)) {
      ReleaseInterface(image);
      return hr;
    }
  } else if (FAILED(device->CreateImageSurface(UINT(width), UINT(height), format, &image)) || !image ||
             FAILED(device->GetFrontBuffer(image))) {
    ReleaseInterface(image);
    return DeviceFailed(device);
  }
  // The screen of this platform has no system palette (true colour), so a
  // palette surface has no colours to take.
  const PALETTEENTRY* palette = nullptr;
  // Refused before the lock, because ConvertSurfaceRow would get a null palette.
  HRESULT hr = format == D3DFMT_P8 ? RecordOsError(kErrOsError) : S_OK;
  D3DLOCKED_RECT locked{};
  if (SUCCEEDED(hr) && FAILED(image->LockRect(&locked, &client, 0))) hr = DeviceFailed(image);
  if (SUCCEEDED(hr)) {
    // The DIB keeps its rows bottom-up.
    auto* pixels = static_cast<DWORD*>(dib.GetBits());
    // Flips the image: at a height of 480, surface row 0 goes to DIB row 479 and row 479 to row 0.
    // A row that can't be converted ends the loop.
    for (int y = 0; y < height && SUCCEEDED(hr); ++y)
      hr = ConvertSurfaceRow(format, static_cast<const BYTE*>(locked.pBits) + static_cast<ptrdiff_t>(y) * locked.Pitch,
                             width, palette, pixels + static_cast<size_t>(height - 1 - y) * width);
    // Reached only after a successful lock, and also when a conversion failed.
    image->UnlockRect();
  }
  image->Release();
  return hr;
}

// Copies one pixel of the render target to an image surface. The pixel is never looked at; the
// copy matters because it depends on the drawing already queued for that target.
HRESULT CDirect3D8DeviceSet::Flush() {
  int first = 0;
  while (first < GetAdapterCount() && !IsAdapterVisible(first)) ++first;
  // With no visible adapter, first equals the adapter count, GetDevice returns null and the call
  // fails.
  IDirect3DDevice8* device = GetDevice(first);
  if (!device) return RecordError(E_UNEXPECTED);
  IDirect3DSurface8 *target = nullptr, *image = nullptr;
  D3DSURFACE_DESC description{};
  const RECT pixel{0, 0, 1, 1};
  const POINT origin{0, 0};
  HRESULT hr = S_OK;
  // The chain stops at the first failure. Both pointers start as null, so the releases below fit
  // however far it got.
  if (FAILED(device->GetRenderTarget(&target)) || !target || FAILED(target->GetDesc(&description)) ||
      FAILED(device->CreateImageSurface(1, 1, description.Format, &image)) || !image ||
      FAILED(device->CopyRects(target, &pixel, 1, image, &origin)))
    hr = DeviceFailed(device);
  ReleaseInterface(image);
  ReleaseInterface(target);
  return hr;
}

// Queries.

HRESULT CDirect3D8DeviceSet::GetDeviceName(CSafeString* text, int i) {
  Adapter* adapter = GetAdapter(i);
  if (!adapter) return RecordError(E_INVALIDARG);
  if (!text->Assign(adapter->choices[static_cast<size_t>(adapter->chosen)].description.c_str()))
    return RecordOutOfMemory();
  return S_OK;
}

HRESULT CDirect3D8DeviceSet::GetVersionText(CSafeString* text) {
  if (!text->Assign("8")) return RecordOutOfMemory();
  return S_OK;
}

// One device without the capability, or one that can't be asked, makes the answer FALSE. With no
// adapters the answer is TRUE, unlike in IsHardwareAccelerated.
BOOL CDirect3D8DeviceSet::SupportsPalettedTextures() {
  for (auto& adapter : m_adapters) {
    D3DCAPS8 caps{};
    if (!adapter->device || FAILED(adapter->device->GetDeviceCaps(&caps)) ||
        !(caps.TextureCaps & D3DPTEXTURECAPS_ALPHAPALETTE))
      return FALSE;
  }
  return TRUE;
}

BOOL CDirect3D8DeviceSet::IsHardwareAccelerated() {
  if (m_adapters.empty()) return FALSE;
  // A single adapter on the reference rasterizer makes the whole set count as unaccelerated.
  for (auto& adapter : m_adapters)
    if (adapter->choices[static_cast<size_t>(adapter->chosen)].type != D3DDEVTYPE_HAL) return FALSE;
  return TRUE;
}

DWORD CDirect3D8DeviceSet::GetTextureMemory() {
  std::vector<Direct3D8AdapterMemory> adapters;
  for (auto& adapter : m_adapters)
    adapters.push_back({adapter->choices[static_cast<size_t>(adapter->chosen)].behaviour, adapter->device != nullptr,
                        adapter->device ? adapter->device->GetAvailableTextureMem() : 0u});
  // The last adapter's sizes stand for all, as CreateTexture records the same size under an id on
  // every adapter.
  return Direct3D8TextureMemory(adapters, m_adapters.empty() ? std::vector<DWORD>() : m_adapters.back()->textureSizes);
}

// Gives the smallest limit of all devices, at most 32768, so one batch size suits them all: 65535
// and 21845 give 21845. On failure the output isn't a usable limit.
HRESULT CDirect3D8DeviceSet::GetMaxPrimitiveCount(unsigned* limit) {
  *limit = 32768;
  if (m_adapters.empty()) return RecordError(E_UNEXPECTED);
  for (auto& adapter : m_adapters) {
    if (!adapter->device) return RecordError(E_UNEXPECTED);
    D3DCAPS8 caps{};
    if (FAILED(adapter->device->GetDeviceCaps(&caps))) return DeviceFailed(adapter->device);
    *limit = std::min<unsigned>(*limit, caps.MaxPrimitiveCount);
  }
  return S_OK;
}
