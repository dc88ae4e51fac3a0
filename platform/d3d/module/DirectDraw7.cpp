// The module that "DDRAW.DLL" names: DirectDrawEnumerateExA,
// DirectDrawCreateEx, DirectDrawCreate (the first DirectDraw object, for its
// capabilities) and the DirectDraw 7 and Direct3D 7 objects the render
// back-ends call. One display driver, the primary monitor, renders into
// windows; its Direct3D offers the software, hardware-rasterizer and
// transform-and-lighting devices, all drawn by Mesa through CGlDrawing into
// the 3D surface they are made on, with 32-bit and palette textures. The primary surface stands for the
// screen: a blit onto it draws into its clipper's window and is kept, so
// locking or reading it gives what was shown.
//
// Owner: reference counts; a device holds its target, a surface its
// clipper and attached depth buffer. Threads: as the Direct3D 8
// device (one thread at a time; the context is released by a clear or a
// read of the surface outside a scene).
#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "platform/d3d/D3D7.h"
#include "platform/d3d/DirectDraw.h"
#include "platform/d3d/module/Direct3D8Device.h"
#include "platform/d3d/module/GlDrawing.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

namespace yrel::platform::d3d {

namespace {

// The devices, told apart by their first field.
GUID DeviceGuid(unsigned index) { return GUID{0x5D3D7000u + index, 0x7E11, 0x4D3D, {0x9A, 0x4E, 0x53, 0x41, 0x2D, 0x4D, 0x45, 0x53}}; }

struct OfferedDevice {
  const char* description;
  DWORD caps;
};
// An entry's position is its identity: EnumDevices and GetCaps build the GUID from the index, and
// CreateDevice searches the GUIDs to get the index back. Entry 2, for example, answers to the GUID
// whose first field is 0x5D3D7002. If entries change places, a GUID that a caller has kept means a
// different device.
const OfferedDevice kDevices[] = {
    {"Direct3D 7 software rasterizer on ", 0},
    {"Direct3D 7 hardware rasterizer on ", D3DDEVCAPS_HWRASTERIZATION},
    {"Direct3D 7 transform and lighting on ", D3DDEVCAPS_HWRASTERIZATION | D3DDEVCAPS_HWTRANSFORMANDLIGHT},
};

// The fixed rectangle is used when the monitor can't be queried, so that CreateSurface and
// GetDisplayMode still get a size that isn't empty.
RECT MonitorArea() {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (!GetMonitorInfoA(PrimaryMonitor(), &info)) return RECT{0, 0, 1024, 768};
  return info.rcMonitor;
}

// Both variants lay a pixel out as 0xAARRGGBB and differ only in the alpha flag and mask.
// BindCurrentTexture tests that flag to decide whether the top byte counts as alpha.
DDPIXELFORMAT Rgb32(bool alpha) {
  return DDPIXELFORMAT{sizeof(DDPIXELFORMAT), DWORD(DDPF_RGB | (alpha ? DDPF_ALPHAPIXELS : 0)), 0, 32, 0x00FF0000,
                       0x0000FF00, 0x000000FF, alpha ? 0xFF000000u : 0u};
}

// The negative height makes row 0 the top row, the order in which a surface keeps its memory. Rows
// of 32-bit pixels need no padding, so a row is width * 4 bytes, the same as the surface's
// Pitch().
BITMAPINFO TopDown(int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

}  // namespace

// The entries of a texture palette, fixed when it is made. A palette
// texture draws each texel as its entry with peFlags as alpha: the layer
// knows no palette of the screen, only of textures, and the back-end's
// slices keep the transparency its palette gives them.
class CDirectDrawPalette final : public Counted<IDirectDrawPalette> {
 public:
  // Reads exactly 256 entries, so the caller's array must hold that many. An entry with red 0x11,
  // green 0x22, blue 0x33 and peFlags 0x80 becomes 0x80112233, which lies in memory as blue,
  // green, red, alpha.
  explicit CDirectDrawPalette(const PALETTEENTRY* entries) {
    for (int i = 0; i < 256; ++i) {
      const PALETTEENTRY& e = entries[i];
      words[size_t(i)] =
          uint32_t(e.peBlue) | uint32_t(e.peGreen) << 8 | uint32_t(e.peRed) << 16 | uint32_t(e.peFlags) << 24;
    }
  }
  std::array<uint32_t, 256> words{};  // BGRA
  // Counts from 1, so 0 is free to mean "no palette" in the key that BindCurrentTexture builds.
  // Unlike the object's address, the number isn't handed out again when a palette is destroyed and
  // another takes its place in memory.
  const uint64_t id = ++s_made;

 private:
  static inline std::atomic<uint64_t> s_made{0};
};

class CDirectDrawClipper final : public Counted<IDirectDrawClipper> {
 public:
  HRESULT STDMETHODCALLTYPE SetHWnd(DWORD, HWND window) override {
    this->window = window;
    return S_OK;
  }
  // Only the handle is kept, not ownership of the window. While it is null, a blit to the primary
  // surface updates the stored pixels and draws nothing.
  HWND window = nullptr;
};

// One class serves for the primary surface, 3D surfaces, depth buffers and textures, told apart by
// caps. For a 3D surface the current picture lives in drawing, and memory is a copy that Pixels()
// refreshes; for the others memory is the picture itself. The methods cast interface pointers
// straight to this class, so a surface, clipper or palette passed in must be one made by this
// module.
class CDirectDrawSurface7 final : public Counted<IDirectDrawSurface7> {
 public:
  CDirectDrawSurface7(DWORD caps, DWORD width, DWORD height, const DDPIXELFORMAT& format)
      : caps(caps), width(width), height(height), format(format) {
    // Zeroed, so a new surface is black and a palette texture starts with index 0 in each texel.
    // Pitch() reads width and format, which are already set when the constructor's body runs.
    memory.assign(static_cast<size_t>(Pitch()) * height, 0);
  }
  // Gives back the references that SetPalette, SetClipper and AddAttachedSurface took.
  ~CDirectDrawSurface7() override {
    if (palette) palette->Release();
    if (clipper) clipper->Release();
    if (depth) depth->Release();
  }
  // Bytes per row without padding: 640 pixels at 32 bits give 2560, at 8 bits 640. The lower bound
  // of one byte keeps a format with a bit count under 8 from giving a pitch of 0.
  LONG Pitch() const { return LONG(width * std::max<DWORD>(format.dwRGBBitCount / 8, 1)); }
  bool IsPrimary() const { return caps & DDSCAPS_PRIMARYSURFACE; }
  // The primary surface is left out even if it was asked for with the 3D flag, so CreateDevice
  // refuses to make a device on it.
  bool Is3d() const { return (caps & DDSCAPS_3DDEVICE) && !IsPrimary(); }
  // The pixels: read from the drawing first for a 3D surface.
  BYTE* Pixels() {
    // The drawing overwrites memory here, so bytes written into a 3D surface through Lock last
    // only until the next call of this method.
    if (drawing && drawing->Width() > 0) drawing->ReadPixels(0, 0, int(width), int(height), memory.data(), Pitch());
    // ReadPixels makes the context current on this thread. Outside a scene it is let go at once,
    // so that another thread can take it; inside a scene the draws that follow still need it.
    if (drawing && !inScene()) drawing->Release();
    return memory.data();
  }

  HRESULT STDMETHODCALLTYPE AddAttachedSurface(IDirectDrawSurface7* surface) override {
    auto* attached = static_cast<CDirectDrawSurface7*>(surface);
    // Takes one depth buffer at most: a second one is refused until the first is detached. It has
    // to be attached before the first device is made on this surface, because CreateDevice reads
    // its bit count when it creates the drawing.
    if (!attached || !(attached->caps & DDSCAPS_ZBUFFER) || depth) return DDERR_INVALIDPARAMS;
    attached->AddRef();
    depth = attached;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE DeleteAttachedSurface(DWORD, IDirectDrawSurface7* surface) override {
    // A null surface detaches whatever is attached; any other pointer must be the attached depth
    // buffer itself.
    if (!depth || (surface && surface != depth)) return DDERR_INVALIDPARAMS;
    depth->Release();
    depth = nullptr;
    return S_OK;
  }
  // Onto the primary surface only: the source's rectangle into the
  // destination (screen coordinates), shown in the clipper's window.
  HRESULT STDMETHODCALLTYPE Blt(RECT* destination, IDirectDrawSurface7* source, RECT* sourceRect, DWORD,
                                void*) override {
    auto* from = static_cast<CDirectDrawSurface7*>(source);
    // The 32-bit test matters for the copy below, which moves four bytes a pixel. A null source is
    // refused too, so there is no colour fill through this call.
    if (!IsPrimary() || !from || !destination || from->format.dwRGBBitCount != 32) return DDERR_UNSUPPORTED;
    const RECT all{0, 0, LONG(from->width), LONG(from->height)};
    const RECT s = sourceRect ? *sourceRect : all;
    RECT d = *destination;
    // No stretching: both rectangles must have the same size, though they may lie at different
    // places.
    if (s.right - s.left != d.right - d.left || s.bottom - s.top != d.bottom - d.top) return DDERR_UNSUPPORTED;
    const BYTE* pixels = from->Pixels();
    // Kept where it lies on the screen, clipped to it.
    for (LONG y = std::max<LONG>(d.top, 0); y < std::min<LONG>(d.bottom, LONG(height)); ++y) {
      // Clipping moves the source along with the destination. With d.top at -10 and s.top at 0,
      // the loop starts at y = 0 and reads source row 10, so the part above the screen is skipped
      // and not shifted into view. Source rows outside the surface are passed over.
      const LONG sy = s.top + (y - d.top);
      if (sy < 0 || sy >= LONG(from->height)) continue;
      for (LONG x = std::max<LONG>(d.left, 0); x < std::min<LONG>(d.right, LONG(width)); ++x) {
        const LONG sx = s.left + (x - d.left);
        if (sx >= 0 && sx < LONG(from->width))
          std::memcpy(&memory[size_t(y) * Pitch() + size_t(x) * 4], pixels + size_t(sy) * from->Pitch() + size_t(sx) * 4, 4);
      }
    }
    // The stored picture is already up to date here, so a missing window or clipper still counts
    // as success.
    HWND window = clipper ? clipper->window : nullptr;
    if (!window) return S_OK;
    // The destination is in screen coordinates but the window's DC counts from its client area. A
    // destination at (300, 200) in a window whose client area starts at (290, 170) is drawn at
    // (10, 30).
    POINT origin{d.left, d.top};
    ScreenToClient(window, &origin);
    HDC dc = ::GetDC(window);
    if (!dc) return DDERR_INVALIDOBJECT;
    const BITMAPINFO info = TopDown(LONG(from->width), LONG(from->height));
    // The starting row handed over is the distance from the rectangle's lower edge to the last row
    // of the image. For a source 480 high it is 0 when the rectangle reaches the bottom and 380
    // when s.bottom is 100.
    SetDIBitsToDevice(dc, origin.x, origin.y, DWORD(s.right - s.left), DWORD(s.bottom - s.top), s.left,
                      LONG(from->height) - s.bottom, 0, from->height, pixels, &info, DIB_RGB_COLORS);
    ::ReleaseDC(window, dc);
    return S_OK;
  }
  // A memory DC over a copy of the pixels (32-bit surfaces).
  HRESULT STDMETHODCALLTYPE GetDC(HDC* dc) override {
    // One DC at a time: dcHeld, dcBitmap and dcOld have room for a single one, and a second call
    // would lose the handles that ReleaseDC must free.
    if (!dc || format.dwRGBBitCount != 32 || dcHeld) return DDERR_UNSUPPORTED;
    const BITMAPINFO info = TopDown(LONG(width), LONG(height));
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC made = bitmap ? CreateCompatibleDC(nullptr) : nullptr;
    if (!made) {
      // The bitmap may exist although the DC could not be made, so it is freed here; nothing has
      // been stored in the members yet.
      if (bitmap) DeleteObject(bitmap);
      return DDERR_INVALIDOBJECT;
    }
    // The section is width * height * 4 bytes, just the size of memory for a 32-bit surface. For a
    // 3D surface, Pixels() first brings in what was drawn.
    std::memcpy(bits, Pixels(), memory.size());
    dcBitmap = bitmap;
    // The DC's own bitmap is remembered because ReleaseDC has to select it back: GDI does not
    // delete a bitmap that is still selected into a DC.
    dcOld = SelectObject(made, bitmap);
    *dc = dcHeld = made;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE ReleaseDC(HDC dc) override {
    // Accepts only the DC that GetDC handed out last, so a second release fails here before any
    // handle is deleted twice.
    if (!dc || dc != dcHeld) return DDERR_INVALIDPARAMS;
    SelectObject(dc, dcOld);
    DeleteDC(dc);
    DeleteObject(dcBitmap);
    dcHeld = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Lock(RECT* rect, DDSURFACEDESC2* description, DWORD, HANDLE) override {
    // Only the whole surface can be locked, and only once at a time; a rectangle is refused.
    if (!description || rect || locked) return DDERR_INVALIDPARAMS;
    description->dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    description->dwWidth = width;
    description->dwHeight = height;
    description->lPitch = Pitch();
    // Points straight into memory, not at a copy. The vector is sized once in the constructor, so
    // the pointer holds while the surface lives.
    description->lpSurface = Pixels();
    description->ddpfPixelFormat = format;
    description->ddsCaps.dwCaps = caps;
    locked = true;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Unlock(RECT*) override {
    if (!locked) return DDERR_INVALIDPARAMS;
    locked = false;
    // Tells BindCurrentTexture that the texels may have changed. The lock does not record whether
    // anything was written, so a lock just for reading also costs a new upload at the next draw.
    ++generation;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetClipper(IDirectDrawClipper* set) override {
    // The new clipper is referenced before the old one is released. In the other order, setting
    // the clipper that is already set could destroy it in between. SetPalette and the device's
    // SetTexture keep the same order.
    if (set) set->AddRef();
    if (clipper) clipper->Release();
    clipper = static_cast<CDirectDrawClipper*>(set);
    return S_OK;
  }
  // Palette textures only.
  HRESULT STDMETHODCALLTYPE SetPalette(IDirectDrawPalette* set) override {
    if (!(format.dwFlags & DDPF_PALETTEINDEXED8)) return DDERR_UNSUPPORTED;
    if (set) set->AddRef();
    if (palette) palette->Release();
    palette = static_cast<CDirectDrawPalette*>(set);
    return S_OK;
  }

  const DWORD caps;
  DWORD width, height;
  DDPIXELFORMAT format;
  std::vector<BYTE> memory;
  // Compared with the generation last uploaded to gl; a difference makes CGlDrawing::BindTexture
  // send the texels again.
  uint64_t generation = 1;
  GlTexture gl;
  CDirectDrawClipper* clipper = nullptr;
  CDirectDrawPalette* palette = nullptr;
  CDirectDrawSurface7* depth = nullptr;
  std::shared_ptr<CGlDrawing> drawing;  // a 3D surface's, made with its first device
  // Lets Pixels() ask whether the device is inside a scene without holding the device. Without a
  // device the answer is no, so the context is released after each read.
  std::function<bool()> inScene = [] { return false; };
  bool locked = false;
  HDC dcHeld = nullptr;
  HBITMAP dcBitmap = nullptr;
  HGDIOBJ dcOld = nullptr;
};

// Checks each call's arguments and passes the rest to the CGlDrawing that belongs to the target
// surface. CreateDevice fills in that drawing before it constructs a device, and Drawing() relies
// on this.
class CDirect3DDevice7 final : public Counted<IDirect3DDevice7> {
 public:
  CDirect3DDevice7(unsigned index, CDirectDrawSurface7* target) : m_index(index), m_target(target) {
    target->AddRef();
    // The callback captures this device by address without a reference, so the destructor must
    // replace it.
    target->inScene = [this] { return m_inScene.load(); };
  }
  ~CDirect3DDevice7() override {
    if (m_texture) m_texture->Release();
    // The target can outlive the device, and a later Pixels() would otherwise call into a
    // destroyed object. This comes before Release, which may destroy the target.
    m_target->inScene = [] { return false; };
    m_target->Release();
  }
  CGlDrawing& Drawing() { return *m_target->drawing; }
  // Gives up the context unless a scene is open, so a Clear between BeginScene and EndScene leaves
  // it current for the draws that follow.
  void Idle() {
    if (!m_inScene) Drawing().Release();
  }
  // Calls Idle() when the enclosing method returns, after its result has been worked out,
  // whichever return is taken.
  struct InUse {
    CDirect3DDevice7* device;
    ~InUse() { device->Idle(); }
  };

  HRESULT STDMETHODCALLTYPE GetCaps(D3DDEVICEDESC7* d) override {
    if (!d) return DDERR_INVALIDPARAMS;
    *d = D3DDEVICEDESC7{};
    d->dwDevCaps = kDevices[m_index].caps;
    d->dwMinTextureWidth = d->dwMinTextureHeight = 1;
    // At least 1, so that the range never ends below the minimum of 1 reported above.
    d->dwMaxTextureWidth = d->dwMaxTextureHeight = DWORD(std::max(Drawing().MaxTextureSize(), 1));
    d->deviceGUID = DeviceGuid(m_index);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE EnumTextureFormats(LPD3DENUMPIXELFORMATSCALLBACK callback, LPVOID context) override {
    if (!callback) return DDERR_INVALIDPARAMS;
    // Palette textures are named as 8 bits with no colour masks, since their colours come from
    // SetPalette.
    DDPIXELFORMAT palette{sizeof(DDPIXELFORMAT), DDPF_PALETTEINDEXED8 | DDPF_RGB, 0, 8, 0, 0, 0, 0};
    DDPIXELFORMAT formats[] = {Rgb32(true), Rgb32(false), palette};
    for (DDPIXELFORMAT& f : formats)
      if (callback(&f, context) == D3DENUMRET_CANCEL) break;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetRenderTarget(IDirectDrawSurface7* target, DWORD) override {
    // The surface the device was made on, the only one it draws into.
    return target == m_target ? S_OK : DDERR_UNSUPPORTED;
  }
  HRESULT STDMETHODCALLTYPE SetTexture(DWORD stage, IDirectDrawSurface7* texture) override {
    auto* t = static_cast<CDirectDrawSurface7*>(texture);
    // Only stage 0 can hold a texture. Clearing stages 1 to 7 with null is accepted and does
    // nothing, so a caller may reset all eight in a loop.
    if (stage >= 8 || (stage > 0 && t) || (t && !(t->caps & DDSCAPS_TEXTURE))) return DDERR_INVALIDPARAMS;
    if (stage > 0) return S_OK;
    if (t) t->AddRef();
    if (m_texture) m_texture->Release();
    m_texture = t;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE BeginScene() override {
    // The scene counts as open only once the context is current on this thread; if Acquire fails,
    // m_inScene stays false and the caller may try again.
    if (m_inScene || !Drawing().Acquire()) return DDERR_INVALIDPARAMS;
    m_inScene = true;
    return S_OK;
  }
  // The context stays current on this thread until its next clear or read
  // of the surface: releasing it would make Mesa rasterize every scene of
  // a frame on its own.
  HRESULT STDMETHODCALLTYPE EndScene() override {
    if (!m_inScene) return DDERR_INVALIDPARAMS;
    m_inScene = false;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Clear(DWORD count, const void* rects, DWORD flags, DWORD color, float z, DWORD) override {
    // A depth clear without an attached depth buffer is refused as a whole, so the colour isn't
    // cleared either.
    if ((flags & D3DCLEAR_ZBUFFER) && !m_target->depth) return DDERR_INVALIDPARAMS;
    InUse use{this};
    return Drawing().Clear(count, static_cast<const LONG*>(rects), flags, color, z) ? S_OK : DDERR_INVALIDPARAMS;
  }
  HRESULT STDMETHODCALLTYPE SetTransform(DWORD state, D3DMATRIX* matrix) override {
    if (!matrix || (state != D3DTS_WORLD && state != D3DTS_VIEW && state != D3DTS_PROJECTION))
      return DDERR_INVALIDPARAMS;
    Drawing().SetTransform(state, *matrix);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetViewport(D3DVIEWPORT7* v) override {
    // The viewport must lie within the target: on one 640 wide, x = 320 with width 320 passes and
    // with width 321 fails. Depth must stay ordered within 0 to 1.
    if (!v || v->dwX + v->dwWidth > m_target->width || v->dwY + v->dwHeight > m_target->height || v->dvMinZ < 0 ||
        v->dvMaxZ > 1 || v->dvMinZ > v->dvMaxZ)
      return DDERR_INVALIDPARAMS;
    Drawing().SetViewport(int(v->dwX), int(v->dwY), int(v->dwWidth), int(v->dwHeight), v->dvMinZ, v->dvMaxZ);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetMaterial(D3DMATERIAL7* m) override {
    if (!m) return DDERR_INVALIDPARAMS;
    Drawing().SetMaterial(GlMaterial{m->diffuse, m->ambient, m->specular, m->emissive, m->power});
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetLight(DWORD index, D3DLIGHT7* l) override {
    // Takes point lights and type 3, which CGlDrawing treats as directional; other types are
    // refused.
    if (!l || (l->dltType != D3DLIGHT_POINT && l->dltType != 3)) return DDERR_INVALIDPARAMS;
    GlLight& kept = Drawing().Light(index);
    // LightEnable owns the on/off switch. It is saved across the assignment, so changing a light
    // that is on does not turn it off.
    const bool enabled = kept.enabled;
    kept = GlLight{l->dltType,  l->dcvDiffuse, l->dcvSpecular, l->dcvAmbient, l->dvPosition, l->dvDirection,
                   l->dvRange, {l->dvAttenuation0, l->dvAttenuation1, l->dvAttenuation2}, enabled};
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE LightEnable(DWORD index, BOOL enable) override {
    // An index that SetLight has not described gets a white directional light shining along +z.
    // This also happens when the call switches the light off.
    if (!Drawing().HasLight(index)) {
      GlLight& made = Drawing().Light(index);
      made.type = 3;
      made.diffuse = D3DCOLORVALUE{1, 1, 1, 0};
      made.direction = D3DVECTOR{0, 0, 1};
    }
    Drawing().Light(index).enabled = enable != FALSE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetRenderState(DWORD state, DWORD value) override {
    if (state == 0 || state > 255) return DDERR_INVALIDPARAMS;
    Drawing().SetRenderState(state, value);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetTextureStageState(DWORD stage, DWORD type, DWORD value) override {
    if (stage >= 8 || type == 0 || type > 32) return DDERR_INVALIDPARAMS;
    Drawing().SetTextureStageState(stage, type, value);
    return S_OK;
  }
  // count: vertices, packed in the order of the flexible format.
  HRESULT STDMETHODCALLTYPE DrawPrimitive(DWORD type, DWORD vertexFormat, LPVOID vertices, DWORD count,
                                          DWORD) override {
    // Any flag outside these four is refused, because the stride below would not count its bytes
    // and each vertex after the first would be read from the wrong place.
    if ((vertexFormat & ~DWORD(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1)) ||
        !(vertexFormat & D3DFVF_XYZ) || !m_inScene || !vertices || count == 0)
      return DDERR_INVALIDPARAMS;
    // Position 12 bytes, normal 12, diffuse colour 4, one pair of texture coordinates 8. Position,
    // normal and texture give 32; all four give 36. CGlDrawing::Draw walks the same order to find
    // the offsets.
    const UINT stride = 12 + ((vertexFormat & D3DFVF_NORMAL) ? 12 : 0) + ((vertexFormat & D3DFVF_DIFFUSE) ? 4 : 0) +
                        ((vertexFormat & D3DFVF_TEX1) ? 8 : 0);
    BindCurrentTexture();
    return Drawing().Draw(type, vertexFormat, count, vertices, stride) ? S_OK : DDERR_INVALIDPARAMS;
  }

 private:
  void BindCurrentTexture() {
    CDirectDrawSurface7* t = m_texture;
    // Without a texture the drawing must still be told, or it would go on using the one bound for
    // the previous draw.
    if (!t) return Drawing().BindTexture(nullptr, 0, 0, 0, nullptr);
    const BYTE* upload = t->memory.data();
    if (t->format.dwFlags & DDPF_PALETTEINDEXED8) {
      // Expanded through the palette it has when drawn: a new palette is
      // a new generation of the texels.
      const uint64_t generation = t->generation << 24 | (t->palette ? t->palette->id & 0xFFFFFF : 0);
      // When the key matches, upload still points at the raw indices, but BindTexture does not
      // read them for a generation it already has.
      if (t->gl.uploaded != generation) {
        const size_t texels = size_t(t->width) * t->height;
        m_expanded.resize(texels * 4);
        auto* out = reinterpret_cast<uint32_t*>(m_expanded.data());
        if (t->palette)
          for (size_t i = 0; i < texels; ++i) out[i] = t->palette->words[t->memory[i]];
        else
          std::fill(out, out + texels, 0u);
        upload = m_expanded.data();
      }
      return Drawing().BindTexture(&t->gl, generation, int(t->width), int(t->height), upload);
    }
    if (!(t->format.dwFlags & DDPF_ALPHAPIXELS) && t->gl.uploaded != t->generation) {
      // Opaque texels: the unused byte is not alpha.
      m_expanded.assign(t->memory.begin(), t->memory.end());
      // Byte 3 of each pixel is the top byte of 0xAARRGGBB. The change is made in a copy, so a
      // later Lock still shows the bytes the caller wrote.
      for (size_t i = 3; i < m_expanded.size(); i += 4) m_expanded[i] = 0xFF;
      upload = m_expanded.data();
    }
    Drawing().BindTexture(&t->gl, t->generation, int(t->width), int(t->height), upload);
  }

  unsigned m_index;
  CDirectDrawSurface7* m_target;
  std::atomic<bool> m_inScene{false};
  CDirectDrawSurface7* m_texture = nullptr;
  // Scratch space for the converted texels, kept between draws so that its storage can be reused.
  // Its contents matter only until BindTexture returns.
  std::vector<BYTE> m_expanded;
};

class CDirect3D7 final : public Counted<IDirect3D7> {
 public:
  HRESULT STDMETHODCALLTYPE EnumDevices(LPD3DENUMDEVICESCALLBACK7 callback, LPVOID context) override {
    if (!callback) return DDERR_INVALIDPARAMS;
    for (unsigned i = 0; i < std::size(kDevices); ++i) {
      D3DDEVICEDESC7 d{};
      d.dwDevCaps = kDevices[i].caps;
      d.deviceGUID = DeviceGuid(i);
      // The text, name and description are locals of one turn of the loop, so a callback that
      // wants to keep them must copy them.
      std::string description = kDevices[i].description + CGlDrawing::RendererName();
      char name[] = "Mesa";
      if (callback(description.data(), name, &d, context) == D3DENUMRET_CANCEL) break;
    }
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE CreateDevice(REFCLSID guid, IDirectDrawSurface7* target,
                                         IDirect3DDevice7** created) override {
    if (!created) return DDERR_INVALIDPARAMS;
    *created = nullptr;
    auto* surface = static_cast<CDirectDrawSurface7*>(target);
    unsigned index = 0;
    while (index < std::size(kDevices) && !IsEqualGUID(guid, DeviceGuid(index))) ++index;
    // An index equal to the size of the table means that no GUID matched.
    if (index == std::size(kDevices) || !surface || !surface->Is3d() || surface->format.dwRGBBitCount != 32)
      return DDERR_INVALIDPARAMS;
    // The drawing stays with the surface, so a device made later on the same surface goes on with
    // it and with the states set in it.
    if (!surface->drawing) {
      auto drawing = std::make_shared<CGlDrawing>();
      const int depth = surface->depth ? int(surface->depth->format.dwRGBBitCount) : 0;
      const bool made = drawing->Create(int(surface->width), int(surface->height), depth);
      // Create leaves the context current on this thread. It is released on success and failure
      // alike, and BeginScene takes it again.
      drawing->Release();
      if (!made) return DDERR_UNSUPPORTED;
      surface->drawing = drawing;
    }
    *created = new (std::nothrow) CDirect3DDevice7(index, surface);
    return *created ? S_OK : E_OUTOFMEMORY;
  }
  HRESULT STDMETHODCALLTYPE EnumZBufferFormats(REFCLSID, LPD3DENUMPIXELFORMATSCALLBACK callback,
                                               LPVOID context) override {
    if (!callback) return DDERR_INVALIDPARAMS;
    DDPIXELFORMAT formats[] = {{sizeof(DDPIXELFORMAT), DDPF_ZBUFFER | DDPF_STENCILBUFFER, 0, 32, 0, 0, 0, 0},
                               {sizeof(DDPIXELFORMAT), DDPF_ZBUFFER, 0, 24, 0, 0, 0, 0},
                               {sizeof(DDPIXELFORMAT), DDPF_ZBUFFER, 0, 16, 0, 0, 0, 0},
                               {sizeof(DDPIXELFORMAT), DDPF_ZBUFFER, 0, 32, 0, 0, 0, 0}};
    for (DDPIXELFORMAT& f : formats)
      if (callback(&f, context) == D3DENUMRET_CANCEL) break;
    return S_OK;
  }
};

// The display driver's capabilities, as both DirectDraw objects give them.
HRESULT DisplayCaps(DDCAPS* driver, DDCAPS* emulation) {
  if (!driver && !emulation) return DDERR_INVALIDPARAMS;
  // Either pointer may be null, but not both; the same values go to each one given.
  for (DDCAPS* caps : {driver, emulation})
    if (caps) {
      caps->dwCaps = 0;
      caps->dwCaps2 = DDCAPS2_CANRENDERWINDOWED;
      caps->dwVidMemTotal = 256u << 20;  // Mesa's textures live in system memory
    }
  return S_OK;
}

class CDirectDraw final : public Counted<IDirectDraw> {
 public:
  HRESULT STDMETHODCALLTYPE GetCaps(DDCAPS* driver, DDCAPS* emulation) override {
    return DisplayCaps(driver, emulation);
  }
};

class CDirectDraw7 final : public Counted<IDirectDraw7> {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    // Returns a new object with its own reference count, not another face of this one, so
    // releasing it leaves the DirectDraw object alone.
    if (IsEqualIID(iid, IID_IDirect3D7)) {
      *object = static_cast<IDirect3D7*>(new (std::nothrow) CDirect3D7);
      return *object ? S_OK : E_OUTOFMEMORY;
    }
    if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_IDirectDraw7)) return E_NOINTERFACE;
    AddRef();
    *object = static_cast<IDirectDraw7*>(this);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE CreateClipper(DWORD, IDirectDrawClipper** clipper, IUnknown* outer) override {
    if (!clipper || outer) return DDERR_INVALIDPARAMS;
    *clipper = new (std::nothrow) CDirectDrawClipper;
    return *clipper ? S_OK : E_OUTOFMEMORY;
  }
  HRESULT STDMETHODCALLTYPE CreatePalette(DWORD flags, PALETTEENTRY* entries, IDirectDrawPalette** palette,
                                          IUnknown* outer) override {
    if (!palette || !entries || outer || !(flags & DDPCAPS_8BIT)) return DDERR_INVALIDPARAMS;
    *palette = new (std::nothrow) CDirectDrawPalette(entries);
    return *palette ? S_OK : E_OUTOFMEMORY;
  }
  // The primary surface (the screen), 3D surfaces, depth buffers, and
  // 32-bit and palette textures.
  HRESULT STDMETHODCALLTYPE CreateSurface(DDSURFACEDESC2* d, IDirectDrawSurface7** surface,
                                          IUnknown* outer) override {
    if (!d || !surface || outer || !(d->dwFlags & DDSD_CAPS)) return DDERR_INVALIDPARAMS;
    *surface = nullptr;
    const DWORD caps = d->ddsCaps.dwCaps;
    // The primary surface takes its size and format from the monitor; whatever size the caller
    // gives is not looked at.
    if (caps & DDSCAPS_PRIMARYSURFACE) {
      const RECT screen = MonitorArea();
      *surface = new CDirectDrawSurface7(caps, DWORD(screen.right - screen.left), DWORD(screen.bottom - screen.top),
                                         Rgb32(false));
      return S_OK;
    }
    if (!(d->dwFlags & DDSD_WIDTH) || !(d->dwFlags & DDSD_HEIGHT) || d->dwWidth == 0 || d->dwHeight == 0)
      return DDERR_INVALIDPARAMS;
    // The format of plain offscreen and 3D surfaces, whatever pixel format the description holds.
    // Depth buffers and textures replace it below.
    DDPIXELFORMAT format = Rgb32(false);
    if (caps & DDSCAPS_ZBUFFER) {
      if (!(d->dwFlags & DDSD_PIXELFORMAT) || !(d->ddpfPixelFormat.dwFlags & DDPF_ZBUFFER)) return DDERR_INVALIDPARAMS;
      format = d->ddpfPixelFormat;
      const DWORD bits = format.dwRGBBitCount;
      if (bits != 16 && bits != 24 && bits != 32) return DDERR_UNSUPPORTED;
      // CGlDrawing::Create takes 24 as depth with stencil. A request for 32 bits with stencil is
      // therefore stored as 24 and gets GL_DEPTH24_STENCIL8, while 32 without stencil stays a pure
      // depth buffer.
      if ((format.dwFlags & DDPF_STENCILBUFFER) && bits == 32) format.dwRGBBitCount = 24;  // 24 depth, 8 stencil
    } else if (caps & DDSCAPS_TEXTURE) {
      if (!(d->dwFlags & DDSD_PIXELFORMAT)) return DDERR_INVALIDPARAMS;
      format = d->ddpfPixelFormat;
      if (format.dwFlags & DDPF_PALETTEINDEXED8) {
        // Set here whatever count the caller gave, since Pitch() must come to one byte a texel for
        // the palette lookup.
        format.dwRGBBitCount = 8;
      } else if (!(format.dwFlags & DDPF_RGB) || format.dwRGBBitCount != 32 || format.dwRBitMask != 0x00FF0000) {
        return DDERR_UNSUPPORTED;
      }
    } else if (!(caps & (DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE))) {
      return DDERR_UNSUPPORTED;
    }
    *surface = new (std::nothrow) CDirectDrawSurface7(caps, d->dwWidth, d->dwHeight, format);
    return *surface ? S_OK : E_OUTOFMEMORY;
  }
  HRESULT STDMETHODCALLTYPE GetCaps(DDCAPS* driver, DDCAPS* emulation) override {
    return DisplayCaps(driver, emulation);
  }
  HRESULT STDMETHODCALLTYPE GetDisplayMode(DDSURFACEDESC2* d) override {
    if (!d) return DDERR_INVALIDPARAMS;
    const RECT screen = MonitorArea();
    d->dwFlags = DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    d->dwWidth = DWORD(screen.right - screen.left);
    d->dwHeight = DWORD(screen.bottom - screen.top);
    // Four bytes a pixel, to match the 32-bit format: 1920 pixels give 7680.
    d->lPitch = LONG(d->dwWidth * 4);
    d->ddpfPixelFormat = Rgb32(false);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetCooperativeLevel(HWND, DWORD flags) override {
    return flags & DDSCL_NORMAL ? S_OK : DDERR_UNSUPPORTED;  // windowed only
  }
};

}  // namespace yrel::platform::d3d

extern "C" __attribute__((visibility("default"))) HRESULT WINAPI DirectDrawCreateEx(GUID* guid, LPVOID* object,
                                                                                     REFIID iid, IUnknown* outer) {
  if (!object) return DDERR_INVALIDPARAMS;
  *object = nullptr;
  if (guid || outer || !IsEqualIID(iid, IID_IDirectDraw7)) return DDERR_INVALIDPARAMS;  // the primary driver only
  *object = static_cast<IDirectDraw7*>(new (std::nothrow) yrel::platform::d3d::CDirectDraw7);
  return *object ? S_OK : E_OUTOFMEMORY;
}

extern "C" __attribute__((visibility("default"))) HRESULT WINAPI DirectDrawCreate(GUID* guid, IDirectDraw** object,
                                                                                   IUnknown* outer) {
  if (!object) return DDERR_INVALIDPARAMS;
  *object = nullptr;
  if (guid || outer) return DDERR_INVALIDPARAMS;  // the primary driver only
  *object = new (std::nothrow) yrel::platform::d3d::CDirectDraw;
  return *object ? S_OK : E_OUTOFMEMORY;
}

extern "C" __attribute__((visibility("default"))) HRESULT WINAPI DirectDrawEnumerateExA(LPDDENUMCALLBACKEXA callback,
                                                                                        LPVOID context, DWORD) {
  if (!callback) return DDERR_INVALIDPARAMS;
  std::string description = "Direct3D on " + yrel::platform::d3d::CGlDrawing::RendererName();
  char name[] = "display";
  // The one driver is named by a null GUID, the only value the two create functions accept. With
  // nothing further to list, the callback's answer is not needed.
  callback(nullptr, description.data(), name, context, yrel::platform::d3d::PrimaryMonitor());
  return S_OK;
}
