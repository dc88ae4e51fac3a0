/*
 * Keeps texels, palettes and presented frames in system memory and sends drawing through one
 * CGlDrawing per device. State calls mostly check their arguments and record them; texture and
 * palette are brought together when a primitive is drawn, through generation numbers that tell
 * whether texels must be expanded again. The scene flags, the scene's thread id and m_frontLock
 * decide together which thread may use the OpenGL context. Calls have an order: Setup makes the
 * target, BeginScene must come before a draw, and a palette's entries must be set before that
 * palette is made current. Present then reads the target back and copies it to the window.
 */
#include "platform/d3d/module/Direct3D8Device.h"

#include <algorithm>
#include <cstring>
#include <thread>

#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

namespace yrel::platform::d3d {

namespace {

// One counter serves the textures of all devices, so two textures never share a number and an
// unlocked texture never gets an old one back. It starts at 1, which leaves 0 unused as a
// texture's generation.
std::atomic<uint64_t> g_texelGeneration{1};

// Texture memory a device reports: Mesa's textures live in system memory.
constexpr UINT kTextureMemory = 256u << 20;

// Every call leaves the context free for another thread unless a scene is
// open on this one.
class InUse {
 public:
  // The constructor takes nothing; the guard exists for its destructor, which runs Idle on early
  // returns too. Where m_frontLock is also taken, the guard is declared after the lock, so the
  // context is let go before the lock is.
  explicit InUse(CDirect3DDevice8* device) : m_device(device) {}
  ~InUse() { m_device->Idle(); }

 private:
  CDirect3DDevice8* m_device;
};

// Zero primitives give 0 for strips and fans as well, not 1 or 2, because DrawPrimitiveUP refuses
// a count of 0. Ten triangles need 30 vertices as a list and 12 as a strip or fan. The product can
// wrap for huge counts, but DrawPrimitiveUP checks the primitive limit before it uses the result.
UINT VerticesOf(DWORD type, UINT primitives) {
  switch (type) {
    case 1: return primitives;                          // points
    case 2: return 2 * primitives;                      // lines
    case 3: return primitives ? primitives + 1 : 0;     // line strip
    case 4: return 3 * primitives;                      // triangles
    case 5: case 6: return primitives ? primitives + 2 : 0;  // strip, fan
    default: return 0;
  }
}

}  // namespace

// The 0 also serves as the test for an unsupported format: CreateTexture refuses it, and targets
// and image surfaces ask for exactly 4. A format added here becomes valid for textures at once,
// and BindCurrentTexture would treat it as X8R8G8B8 unless it gets a branch of its own there.
UINT FormatBytes(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8: return 4;
    case D3DFMT_P8: return 1;
    default: return 0;
  }
}

// Fields not set here stay zero, which reports the feature as absent. DrawPrimitiveUP reads its
// primitive limit from here too, so the reported and the enforced limit stay the same.
D3DCAPS8 LayerCaps(UINT adapter, D3DDEVTYPE type) {
  D3DCAPS8 caps{};
  caps.DeviceType = type;
  caps.AdapterOrdinal = adapter;
  caps.DevCaps = type == D3DDEVTYPE_HAL ? D3DDEVCAPS_HWTRANSFORMANDLIGHT | D3DDEVCAPS_PUREDEVICE : 0;
  // Palette textures are expanded on upload, alpha from the entries' flags.
  caps.TextureCaps = D3DPTEXTURECAPS_ALPHAPALETTE;
  // An upper bound: GetDeviceCaps lowers it when the drawing side reports a smaller limit.
  caps.MaxTextureWidth = caps.MaxTextureHeight = 8192;
  caps.MaxPrimitiveCount = 0xFFFFF;
  return caps;
}

// Surfaces.

CDirect3DSurface8::CDirect3DSurface8(CDirect3DDevice8* device, UINT width, UINT height, D3DFORMAT format, bool back)
    : m_device(device), m_width(width), m_height(height), m_format(format), m_back(back) {
  // Counts a reference on the device so that m_device stays valid for the surface's whole life;
  // the destructor gives it back.
  m_device->AddRef();
  m_texels.assign(static_cast<size_t>(Pitch()) * height, 0);
}

CDirect3DSurface8::~CDirect3DSurface8() { m_device->Release(); }

HRESULT CDirect3DSurface8::GetDesc(D3DSURFACE_DESC* description) {
  if (!description) return D3DERR_INVALIDCALL;
  *description = D3DSURFACE_DESC{m_format, m_width, m_height};
  return S_OK;
}

// The target may have been resized by Reset since this surface was made, so a back buffer takes
// its size afresh on each call. The size is set before the buffer is assigned because Pitch() is
// computed from m_width. The assignment may move the buffer, so a pointer from an earlier call
// must not be used after this one.
BYTE* CDirect3DSurface8::Texels() {
  if (m_back) {
    InUse use(m_device);
    CGlDrawing& drawing = m_device->Drawing();
    m_width = static_cast<UINT>(drawing.Width());
    m_height = static_cast<UINT>(drawing.Height());
    m_texels.assign(static_cast<size_t>(Pitch()) * m_height, 0);
    drawing.ReadPixels(0, 0, int(m_width), int(m_height), m_texels.data(), Pitch());
  }
  return m_texels.data();
}

HRESULT CDirect3DSurface8::LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD) {
  if (!locked || m_locked) return D3DERR_INVALIDCALL;
  // Fetched before the rectangle is checked, since for a back buffer this call may change the
  // width and height that the check compares against.
  BYTE* texels = Texels();
  if (rect && (rect->left < 0 || rect->top < 0 || rect->right > LONG(m_width) || rect->bottom > LONG(m_height) ||
               rect->left >= rect->right || rect->top >= rect->bottom))
    return D3DERR_INVALIDCALL;
  // In a surface 640 texels wide with 4 bytes each, the pitch is 2560, so a rectangle at left 10,
  // top 2 starts at 2 * 2560 + 10 * 4 = 5160. The pitch handed out stays that of the full row.
  const size_t offset = rect ? static_cast<size_t>(rect->top) * Pitch() + rect->left * FormatBytes(m_format) : 0;
  *locked = D3DLOCKED_RECT{Pitch(), texels + offset};
  m_locked = true;
  return S_OK;
}

HRESULT CDirect3DSurface8::UnlockRect() {
  if (!m_locked) return D3DERR_INVALIDCALL;
  // Nothing is written back to the target: for a back buffer the lock is a read-back, and the next
  // Texels() call replaces what the caller put there.
  m_locked = false;
  return S_OK;
}

// Textures.

CDirect3DTexture8::CDirect3DTexture8(CDirect3DDevice8* device, UINT width, UINT height, D3DFORMAT format)
    : m_device(device), m_width(width), m_height(height), m_format(format), m_generation(g_texelGeneration++) {
  m_device->AddRef();
  // Rows are packed without padding, which LockRect's pitch and the expansion in
  // BindCurrentTexture both count on.
  m_texels.assign(static_cast<size_t>(width) * height * FormatBytes(format), 0);
}

CDirect3DTexture8::~CDirect3DTexture8() {
  // The OpenGL texture must go first: Release may drop the last reference to the device and
  // destroy the CGlDrawing that deletes it.
  m_device->Drawing().DeleteTexture(&m_gl);
  m_device->Release();
}

HRESULT CDirect3DTexture8::LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD) {
  // Just the whole of level 0 can be locked, so no changed region is tracked and an unlock marks
  // the full texture as changed.
  if (level != 0 || !locked || m_locked || rect) return D3DERR_INVALIDCALL;
  *locked = D3DLOCKED_RECT{static_cast<INT>(m_width * FormatBytes(m_format)), m_texels.data()};
  m_locked = true;
  return S_OK;
}

HRESULT CDirect3DTexture8::UnlockRect(UINT level) {
  if (level != 0 || !m_locked) return D3DERR_INVALIDCALL;
  m_locked = false;
  // The new number is what makes the next draw see the changed texels. It is taken even if the
  // caller only read them.
  m_generation = g_texelGeneration++;
  return S_OK;
}

// The device.

CDirect3DDevice8::CDirect3DDevice8(UINT adapter, D3DDEVTYPE type, DWORD behaviour)
    : m_adapter(adapter), m_type(type), m_behaviour(behaviour) {}

CDirect3DDevice8::~CDirect3DDevice8() {
  if (m_texture) m_texture->Release();
}

void CDirect3DDevice8::Idle() {
  if (m_inScene) return;
  m_drawing.Release();
  // A call from another thread leaves m_parked set, because the context is still current on the
  // scene's thread and only that thread can let it go.
  if (m_parked && m_sceneThread == std::this_thread::get_id()) m_parked = false;
}

// Works directly on m_parameters, so sizes filled in here stay there, and Reset can hand them back
// to its caller.
HRESULT CDirect3DDevice8::MakeTarget() {
  InUse use(this);
  D3DPRESENT_PARAMETERS& p = m_parameters;
  if (!p.Windowed || FormatBytes(p.BackBufferFormat) != 4 || p.BackBufferCount > 1) return D3DERR_INVALIDCALL;
  // Each zero is filled on its own: width 0 and height 480 with a client area of 800 by 600 gives
  // 800 by 480. The minimum of 1 covers a window whose client area is empty.
  if (p.BackBufferWidth == 0 || p.BackBufferHeight == 0) {
    RECT client{};
    if (!m_window || !::GetClientRect(m_window, &client)) return D3DERR_INVALIDCALL;
    if (!p.BackBufferWidth) p.BackBufferWidth = UINT(std::max<LONG>(client.right, 1));
    if (!p.BackBufferHeight) p.BackBufferHeight = UINT(std::max<LONG>(client.bottom, 1));
  }
  int depth = 0;
  if (p.EnableAutoDepthStencil) switch (p.AutoDepthStencilFormat) {
      case D3DFMT_D16: depth = 16; break;
      case D3DFMT_D24S8:
      case D3DFMT_D24X8: depth = 24; break;
      case D3DFMT_D32: depth = 32; break;
      default: return D3DERR_INVALIDCALL;
    }
  if (!m_drawing.Create(int(p.BackBufferWidth), int(p.BackBufferHeight), depth)) return D3DERR_NOTAVAILABLE;
  // Must match the target's size, since Present reads width * height * 4 bytes into it. The front
  // buffer is cleared to zeros until the next Present.
  m_front.assign(static_cast<size_t>(p.BackBufferWidth) * p.BackBufferHeight * 4, 0);
  return S_OK;
}

HRESULT CDirect3DDevice8::Setup(const D3DPRESENT_PARAMETERS& parameters, HWND focus) {
  m_parameters = parameters;
  // Has to be set before MakeTarget, which asks this window for its client size when a dimension
  // is zero.
  m_window = parameters.hDeviceWindow ? parameters.hDeviceWindow : focus;
  return MakeTarget();
}

UINT CDirect3DDevice8::GetAvailableTextureMem() { return kTextureMemory; }

HRESULT CDirect3DDevice8::GetDeviceCaps(D3DCAPS8* caps) {
  if (!caps) return D3DERR_INVALIDCALL;
  *caps = LayerCaps(m_adapter, m_type);
  // A limit of 4096 lowers both sizes to 4096, one of 16384 leaves them at 8192, and zero or less
  // counts as unknown and changes nothing.
  if (const int most = m_drawing.MaxTextureSize(); most > 0)
    caps->MaxTextureWidth = caps->MaxTextureHeight = std::min<DWORD>(caps->MaxTextureWidth, DWORD(most));
  return S_OK;
}

HRESULT CDirect3DDevice8::Reset(D3DPRESENT_PARAMETERS* parameters) {
  if (!parameters || m_inScene) return D3DERR_INVALIDCALL;
  // Kept because MakeTarget edits m_parameters in place and may fail halfway. The caller's
  // structure is written only on success, with zero sizes replaced by the real ones.
  const D3DPRESENT_PARAMETERS previous = m_parameters;
  m_parameters = *parameters;
  if (HRESULT hr = MakeTarget(); FAILED(hr)) {
    m_parameters = previous;
    return hr;
  }
  *parameters = m_parameters;
  return S_OK;
}

HRESULT CDirect3DDevice8::Present(const RECT* source, const RECT* destination, HWND window, const void*) {
  if (source || destination) return D3DERR_INVALIDCALL;
  const int width = m_drawing.Width(), height = m_drawing.Height();
  // Held to the end of the call, since the copy to the window still reads m_front after the target
  // has been read back.
  std::lock_guard<std::mutex> hold(m_frontLock);
  // Before the first scene m_sceneThread is an empty id that matches no running thread. Both flags
  // are false then too, so the target is read back as usual.
  const bool sceneThread = m_sceneThread == std::this_thread::get_id();
  if (m_inScene && sceneThread) return D3DERR_INVALIDCALL;
  if ((m_inScene || m_parked) && !sceneThread) {
    // The window repaints from its thread while a frame is being drawn on
    // another: it shows the last presented frame again.
  } else {
    // The guard ends with this block, so the context is free before the window copy starts. On the
    // scene's thread this also ends the parked state.
    InUse use(this);
    m_drawing.ReadPixels(0, 0, width, height, m_front.data(), width * 4);
  }
  HWND target = window ? window : m_window;
  // Without a window the front buffer has still been refreshed, so GetFrontBuffer can return the
  // frame.
  if (!target) return S_OK;
  HDC dc = GetDC(target);
  if (!dc) return D3DERR_INVALIDCALL;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  // Copies one to one without scaling and returns the number of rows set, so 0 means failure.
  const int rows = SetDIBitsToDevice(dc, 0, 0, DWORD(width), DWORD(height), 0, 0, 0, UINT(height), m_front.data(),
                                     &info, DIB_RGB_COLORS);
  ReleaseDC(target, dc);
  return rows > 0 ? S_OK : D3DERR_INVALIDCALL;
}

HRESULT CDirect3DDevice8::GetBackBuffer(UINT index, DWORD type, IDirect3DSurface8** surface) {
  // Each successful call makes a new surface object whose single reference belongs to the caller.
  // The surface also holds the device until it is released.
  if (!surface || index != 0 || type != D3DBACKBUFFER_TYPE_MONO) return D3DERR_INVALIDCALL;
  *surface = new CDirect3DSurface8(this, UINT(m_drawing.Width()), UINT(m_drawing.Height()),
                                   m_parameters.BackBufferFormat, true);
  return S_OK;
}

HRESULT CDirect3DDevice8::GetRenderTarget(IDirect3DSurface8** target) {
  return GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, target);
}

HRESULT CDirect3DDevice8::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                                        DWORD pool, IDirect3DTexture8** texture) {
  if (!texture) return D3DERR_INVALIDCALL;
  *texture = nullptr;
  // If no limit is known, the minimum of 1 lets only a texture of 1 by 1 through.
  const UINT most = UINT(std::max(m_drawing.MaxTextureSize(), 1));
  if (width == 0 || height == 0 || width > most || height > most || levels > 1 || usage != 0 ||
      FormatBytes(format) == 0 || pool > D3DPOOL_MANAGED)
    return D3DERR_INVALIDCALL;
  *texture = new CDirect3DTexture8(this, width, height, format);
  return S_OK;
}

HRESULT CDirect3DDevice8::CreateImageSurface(UINT width, UINT height, D3DFORMAT format,
                                             IDirect3DSurface8** surface) {
  if (!surface) return D3DERR_INVALIDCALL;
  *surface = nullptr;
  // Four bytes per texel are required so that an image surface can take the target's and the front
  // buffer's rows as they are.
  if (width == 0 || height == 0 || FormatBytes(format) != 4) return D3DERR_INVALIDCALL;
  *surface = new CDirect3DSurface8(this, width, height, format, false);
  return S_OK;
}

HRESULT CDirect3DDevice8::CopyRects(IDirect3DSurface8* source, const RECT* rects, UINT count,
                                    IDirect3DSurface8* target, const POINT* points) {
  auto* from = static_cast<CDirect3DSurface8*>(source);
  auto* to = static_cast<CDirect3DSurface8*>(target);
  // Formats need equal size, not equality: X8R8G8B8 to A8R8G8B8 is copied byte for byte, the
  // unused byte included. A back buffer cannot be the target because its texels are just a copy in
  // memory.
  if (!from || !to || to->IsBackBuffer() || FormatBytes(from->Format()) != FormatBytes(to->Format()))
    return D3DERR_INVALIDCALL;
  // Read before the bounds are taken, because for a back buffer this call may change the source's
  // width and height.
  const BYTE* texels = from->Texels();
  const RECT whole{0, 0, LONG(from->Width()), LONG(from->Height())};
  if (!rects) count = 1;
  const UINT bytes = FormatBytes(from->Format());
  for (UINT i = 0; i < count; ++i) {
    const RECT r = rects ? rects[i] : whole;
    // Without points a rectangle lands at its own position in the target.
    const POINT at = points ? points[i] : POINT{r.left, r.top};
    // Each rectangle is checked right before it is copied, so a bad one ends the call with the
    // earlier ones already copied.
    if (r.left < 0 || r.top < 0 || r.right > whole.right || r.bottom > whole.bottom || r.left >= r.right ||
        r.top >= r.bottom || at.x < 0 || at.y < 0 || at.x + (r.right - r.left) > LONG(to->Width()) ||
        at.y + (r.bottom - r.top) > LONG(to->Height()))
      return D3DERR_INVALIDCALL;
    BYTE* out = to->Texels();
    // A rectangle from (10, 20) to (30, 25) sent to (0, 0) copies five rows of 20 texels, 80 bytes
    // each at 4 bytes per texel; source row 20 goes to target row 0.
    for (LONG y = r.top; y < r.bottom; ++y)
      std::memcpy(out + static_cast<size_t>(at.y + y - r.top) * to->Pitch() + at.x * bytes,
                  texels + static_cast<size_t>(y) * from->Pitch() + r.left * bytes,
                  static_cast<size_t>(r.right - r.left) * bytes);
  }
  return S_OK;
}

HRESULT CDirect3DDevice8::GetFrontBuffer(IDirect3DSurface8* target) {
  auto* to = static_cast<CDirect3DSurface8*>(target);
  if (!to || to->IsBackBuffer() || FormatBytes(to->Format()) != 4) return D3DERR_INVALIDCALL;
  // Keeps Present from replacing the picture during the copy. The OpenGL context isn't needed, as
  // the rows come from memory.
  std::lock_guard<std::mutex> hold(m_frontLock);
  // The smaller of both sizes is copied from the top left corner, and the rest of a larger target
  // keeps its contents.
  const UINT width = std::min<UINT>(to->Width(), UINT(m_drawing.Width()));
  const UINT height = std::min<UINT>(to->Height(), UINT(m_drawing.Height()));
  BYTE* out = to->Texels();
  for (UINT y = 0; y < height; ++y)
    std::memcpy(out + static_cast<size_t>(y) * to->Pitch(), m_front.data() + static_cast<size_t>(y) * m_drawing.Width() * 4,
                static_cast<size_t>(width) * 4);
  return S_OK;
}

HRESULT CDirect3DDevice8::SetTexture(DWORD stage, IDirect3DBaseTexture8* texture) {
  // One texture stage is drawn.
  if (stage >= 8 || (stage > 0 && texture)) return D3DERR_INVALIDCALL;
  if (stage > 0) return S_OK;
  auto* held = static_cast<CDirect3DTexture8*>(static_cast<IDirect3DTexture8*>(texture));
  // The new reference is taken before the old one is dropped, so setting the same texture again
  // can't destroy it in between.
  if (held) held->AddRef();
  if (m_texture) m_texture->Release();
  m_texture = held;
  return S_OK;
}

HRESULT CDirect3DDevice8::SetPaletteEntries(UINT palette, const PALETTEENTRY* entries) {
  // The caller must supply 256 entries; they are compared and copied without a count.
  if (!entries) return D3DERR_INVALIDCALL;
  // Palette textures are expanded again only when the entries they are
  // drawn through change: a caller may set the same palette every frame.
  auto found = m_palettes.find(palette);
  const bool same = found != m_palettes.end() && std::equal(entries, entries + 256, found->second.begin(),
                                                           [](const PALETTEENTRY& a, const PALETTEENTRY& b) {
                                                             return a.peRed == b.peRed && a.peGreen == b.peGreen &&
                                                                    a.peBlue == b.peBlue && a.peFlags == b.peFlags;
                                                           });
  if (same) return S_OK;
  std::copy(entries, entries + 256, m_palettes[palette].begin());
  // Other palettes need no new number here, because switching to one in SetCurrentTexturePalette
  // raises it.
  if (palette == m_currentPalette) ++m_paletteGeneration;
  return S_OK;
}

HRESULT CDirect3DDevice8::SetCurrentTexturePalette(UINT palette) {
  // A palette has to be given by SetPaletteEntries before it can be selected.
  if (!m_palettes.count(palette)) return D3DERR_INVALIDCALL;
  if (palette != m_currentPalette) ++m_paletteGeneration;
  m_currentPalette = palette;
  return S_OK;
}

// Runs for each accepted draw, so textures, palette entries and the current palette can be changed
// in any order beforehand; what counts is their state at the draw.
void CDirect3DDevice8::BindCurrentTexture() {
  CDirect3DTexture8* t = m_texture;
  if (!t) {
    m_drawing.BindTexture(nullptr, 0, 0, 0, nullptr);
    return;
  }
  const size_t texels = static_cast<size_t>(t->Width()) * t->Height();
  // The texture's number sits above bit 20 and a palette texture's palette number in the bits
  // below: texture 3 with palette generation 5 gives 3 * 1048576 + 5 = 3145733. The mask keeps the
  // palette number out of the texture's bits. Other formats leave the low bits zero, so palette
  // changes don't touch them.
  uint64_t generation = t->Generation() << 20;
  const BYTE* upload = t->Texels().data();
  if (t->Format() != D3DFMT_A8R8G8B8) {
    generation |= t->Format() == D3DFMT_P8 ? (m_paletteGeneration & 0xFFFFF) : 0;
    // When the numbers match, the expansion is skipped and upload still points at the unexpanded
    // texels. This relies on BindTexture reading them only when the generation differs from the
    // uploaded one.
    if (t->Gl().uploaded != generation) {
      m_expanded.resize(texels);
      const BYTE* in = t->Texels().data();
      uint32_t* out = m_expanded.data();
      if (t->Format() == D3DFMT_P8) {
        // The palette as BGRA words, alpha from the entries' flags.
        uint32_t words[256] = {};
        // If the current palette was never set, the words stay zero and the texture comes out as
        // transparent black.
        if (const auto found = m_palettes.find(m_currentPalette); found != m_palettes.end())
          for (int i = 0; i < 256; ++i) {
            const PALETTEENTRY& e = found->second[size_t(i)];
            // Red 0x11, green 0x22, blue 0x33 and flags 0xFF make 0xFF112233, stored in memory as
            // the bytes 33 22 11 FF.
            words[i] = uint32_t(e.peBlue) | uint32_t(e.peGreen) << 8 | uint32_t(e.peRed) << 16 | uint32_t(e.peFlags) << 24;
          }
        for (size_t i = 0; i < texels; ++i) out[i] = words[in[i]];
      } else {  // X8R8G8B8: opaque
        std::memcpy(out, in, texels * 4);
        // The fourth byte holds whatever the caller wrote, so it is forced to full alpha before
        // the upload.
        for (size_t i = 0; i < texels; ++i) out[i] |= 0xFF000000u;
      }
      upload = reinterpret_cast<const BYTE*>(m_expanded.data());
    }
  }
  m_drawing.BindTexture(&t->Gl(), generation, int(t->Width()), int(t->Height()), upload);
}

// A scene begins and ends under the front buffer's lock: a window thread's
// Present may be reading the target back with the context current on its
// own thread, and a scene begun meanwhile could not take the context.
HRESULT CDirect3DDevice8::BeginScene() {
  std::lock_guard<std::mutex> hold(m_frontLock);
  // Acquire comes last so that it is tried only when no scene is open and no other thread has the
  // context parked. A refused call leaves the scene state as it was. The thread that parked the
  // context may begin the next scene directly.
  if (m_inScene || (m_parked && m_sceneThread != std::this_thread::get_id()) || !m_drawing.Acquire())
    return D3DERR_INVALIDCALL;
  m_sceneThread = std::this_thread::get_id();
  m_inScene = true;
  return S_OK;
}

HRESULT CDirect3DDevice8::EndScene() {
  std::lock_guard<std::mutex> hold(m_frontLock);
  if (!m_inScene) return D3DERR_INVALIDCALL;
  // Both flags change under the lock, so a Present on another thread can't meet the moment where
  // neither is set and try to take a context that is still current here.
  m_inScene = false;
  m_parked = true;
  return S_OK;
}

// A clear before a scene waits for a window thread's Present to finish
// reading the target back: while that read holds the context, the clear
// could not take it and the frame would be drawn over the last one.
HRESULT CDirect3DDevice8::Clear(DWORD count, const void* rects, DWORD flags, DWORD color, float z, DWORD) {
  // A depth clear needs the depth buffer that EnableAutoDepthStencil asked for.
  if ((flags & D3DCLEAR_ZBUFFER) && !m_parameters.EnableAutoDepthStencil) return D3DERR_INVALIDCALL;
  std::lock_guard<std::mutex> hold(m_frontLock);
  // Inside a scene the guard does nothing at the end; outside one it frees the context, and a
  // parked one with it.
  InUse use(this);
  return m_drawing.Clear(count, static_cast<const LONG*>(rects), flags, color, z) ? S_OK : D3DERR_INVALIDCALL;
}

HRESULT CDirect3DDevice8::SetTransform(DWORD state, const D3DMATRIX* matrix) {
  if (!matrix || (state != D3DTS_WORLD && state != D3DTS_VIEW && state != D3DTS_PROJECTION)) return D3DERR_INVALIDCALL;
  m_drawing.SetTransform(state, *matrix);
  return S_OK;
}

HRESULT CDirect3DDevice8::SetViewport(const D3DVIEWPORT8* v) {
  // The viewport must lie inside the target: at a width of 640, X 600 with width 40 passes and
  // width 41 is refused. MinZ may equal MaxZ.
  if (!v || v->X + v->Width > UINT(m_drawing.Width()) || v->Y + v->Height > UINT(m_drawing.Height()) ||
      v->MinZ < 0 || v->MaxZ > 1 || v->MinZ > v->MaxZ)
    return D3DERR_INVALIDCALL;
  m_drawing.SetViewport(int(v->X), int(v->Y), int(v->Width), int(v->Height), v->MinZ, v->MaxZ);
  return S_OK;
}

HRESULT CDirect3DDevice8::SetMaterial(const D3DMATERIAL8* material) {
  if (!material) return D3DERR_INVALIDCALL;
  m_drawing.SetMaterial(GlMaterial{material->Diffuse, material->Ambient, material->Specular, material->Emissive,
                                   material->Power});
  return S_OK;
}

HRESULT CDirect3DDevice8::SetLight(DWORD index, const D3DLIGHT8* light) {
  // Point and directional lights are drawn.
  if (!light || (light->Type != D3DLIGHT_POINT && light->Type != 3)) return D3DERR_INVALIDCALL;
  GlLight& kept = m_drawing.Light(index);
  // The whole entry is replaced below, so the switch is carried over; otherwise changing a lit
  // light would turn it off.
  const bool enabled = kept.enabled;
  kept = GlLight{light->Type,     light->Diffuse, light->Specular, light->Ambient, light->Position, light->Direction,
                 light->Range,    {light->Attenuation0, light->Attenuation1, light->Attenuation2}, enabled};
  return S_OK;
}

HRESULT CDirect3DDevice8::LightEnable(DWORD index, BOOL enable) {
  // Enabling a light never set gives it the default white directional light.
  if (!m_drawing.HasLight(index)) {
    GlLight& made = m_drawing.Light(index);
    made.type = 3;
    made.diffuse = D3DCOLORVALUE{1, 1, 1, 0};
    made.direction = D3DVECTOR{0, 0, 1};
  }
  m_drawing.Light(index).enabled = enable != FALSE;
  return S_OK;
}

HRESULT CDirect3DDevice8::SetRenderState(DWORD state, DWORD value) {
  if (state == 0 || state > 255) return D3DERR_INVALIDCALL;
  m_drawing.SetRenderState(state, value);
  return S_OK;
}

HRESULT CDirect3DDevice8::SetTextureStageState(DWORD stage, DWORD type, DWORD value) {
  if (stage >= 8 || type == 0 || type > 32) return D3DERR_INVALIDCALL;
  m_drawing.SetTextureStageState(stage, type, value);
  return S_OK;
}

HRESULT CDirect3DDevice8::SetVertexShader(DWORD shader) {
  // Flexible vertex formats only: a position of three floats, normal,
  // diffuse colour and one pair of texture coordinates.
  if ((shader & ~DWORD(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1)) || !(shader & D3DFVF_XYZ))
    return D3DERR_INVALIDCALL;
  // Never zero here, since the position bit is required; DrawPrimitiveUP takes zero as no format
  // set.
  m_vertexShader = shader;
  return S_OK;
}

HRESULT CDirect3DDevice8::DrawPrimitiveUP(DWORD type, UINT primitiveCount, const void* vertices, UINT stride) {
  const UINT count = VerticesOf(type, primitiveCount);
  // A count of 0 covers both an unknown primitive type and a call with no primitives. These checks
  // come before the bind, so a refused draw expands no texture.
  if (!m_inScene || !vertices || !m_vertexShader || count == 0 || primitiveCount > LayerCaps(0, m_type).MaxPrimitiveCount)
    return D3DERR_INVALIDCALL;
  BindCurrentTexture();
  return m_drawing.Draw(type, m_vertexShader, count, vertices, stride) ? S_OK : D3DERR_INVALIDCALL;
}

}  // namespace yrel::platform::d3d
