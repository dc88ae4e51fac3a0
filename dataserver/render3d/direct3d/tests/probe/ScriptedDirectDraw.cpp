// A stand-in "DDRAW.DLL" with Direct3D 7 for the Direct3D 7 back-end tests:
// the two entry points and the members the back-end calls, answering from
// the script and logging per driver; surfaces hold memory that locks with a
// pitch wider than a row. It links nothing of the tree.
#include "dataserver/render3d/direct3d/tests/probe/ScriptedDirectDraw.h"

#include <cstring>
#include <vector>

#include "dataserver/render3d/direct3d/tests/probe/ScriptedObjects.h"

namespace {

// All the objects here share this one script. They keep a driver index and look the script up at
// each call, so a new script changes the answers of objects that already exist. The exception is a
// device's caps, copied when it is created.
ScriptedDDraw g_script;

class Palette : public Counted<IDirectDrawPalette> {};

class Clipper : public Counted<IDirectDrawClipper> {
 public:
  explicit Clipper(int d) : driver(d) {}
  HRESULT STDMETHODCALLTYPE SetHWnd(DWORD, HWND) override { return Log(driver, "SetHWnd", {}); }
  int driver;
};

class Surface : public Counted<IDirectDrawSurface7> {
 public:
  // A size left at zero becomes 4, and a missing pixel format or bit count means 4 bytes a pixel,
  // so there is always memory to lock. An 8-bit palette format gives bytes = 1, which SetPalette
  // checks for.
  Surface(int d, const DDSURFACEDESC2& desc) : driver(d), caps(desc.ddsCaps.dwCaps) {
    width = desc.dwWidth ? desc.dwWidth : 4;
    height = desc.dwHeight ? desc.dwHeight : 4;
    bytes = (desc.dwFlags & DDSD_PIXELFORMAT) && desc.ddpfPixelFormat.dwRGBBitCount
                ? desc.ddpfPixelFormat.dwRGBBitCount / 8
                : 4;
    data.assign(static_cast<size_t>(Pitch()) * height, 0);
  }
  ~Surface() override {
    if (palette) palette->Release();
  }
  // The 12 extra bytes keep the pitch from ever equaling the row length, so code that steps by
  // width instead of lPitch writes its rows to the wrong place. A surface 4 wide at 4 bytes a
  // pixel has rows of 16 bytes and a pitch of 28; at 4 rows high it holds 112 bytes.
  LONG Pitch() const { return static_cast<LONG>(width * bytes + 12); }
  HRESULT STDMETHODCALLTYPE AddAttachedSurface(IDirectDrawSurface7*) override {
    return Log(driver, "AddAttachedSurface", {});
  }
  HRESULT STDMETHODCALLTYPE DeleteAttachedSurface(DWORD, IDirectDrawSurface7*) override {
    return Log(driver, "DeleteAttachedSurface", {});
  }
  // Both rectangles are read, so neither may be null. The source's left and top are not logged,
  // and no pixels are copied.
  HRESULT STDMETHODCALLTYPE Blt(RECT* d, IDirectDrawSurface7*, RECT* s, DWORD flags, void*) override {
    return Log(driver, "Blt", {double(d->left), double(d->top), double(d->right), double(d->bottom),
                               double(s->right), double(s->bottom), double(flags)});
  }
  HRESULT STDMETHODCALLTYPE GetDC(HDC*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE ReleaseDC(HDC) override { return S_OK; }
  // Fills only the size, pitch and pointer of the caller's description, and does so even when the
  // call is scripted to fail. The pointer stays good for the surface's life, as the memory is
  // sized once in the constructor. The logged caps tell which kind of surface was locked.
  HRESULT STDMETHODCALLTYPE Lock(RECT*, DDSURFACEDESC2* d, DWORD, HANDLE) override {
    d->dwWidth = width;
    d->dwHeight = height;
    d->lPitch = Pitch();
    d->lpSurface = data.data();
    return Log(driver, "Lock", {double(caps)});
  }
  HRESULT STDMETHODCALLTYPE Unlock(RECT*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE SetClipper(IDirectDrawClipper*) override { return Log(driver, "SetClipper", {}); }
  HRESULT STDMETHODCALLTYPE SetPalette(IDirectDrawPalette* p) override {
    // The refusal comes before the log, so a refused palette leaves no entry.
    if (bytes != 1) return E_FAIL;  // only palette textures take one
    if (palette) palette->Release();
    palette = p;
    // The surface holds a reference of its own until another palette replaces this one or the
    // surface goes, so a palette the caller has released still counts as live.
    p->AddRef();
    return Log(driver, "SetPalette", {});
  }
  int driver;
  DWORD caps;
  DWORD width, height, bytes;
  std::vector<unsigned char> data;
  IDirectDrawPalette* palette = nullptr;
};

class Device : public Counted<IDirect3DDevice7> {
 public:
  Device(int d, DWORD c) : driver(d), caps(c) {}
  const ScriptedDDrawDriver& Script() { return g_script.drivers[driver]; }
  // The texture limits come from the current script, the device caps from the time of creation.
  // Everything else is zero.
  HRESULT STDMETHODCALLTYPE GetCaps(D3DDEVICEDESC7* d) override {
    *d = D3DDEVICEDESC7{};
    d->dwDevCaps = caps;
    d->dpcTriCaps.dwTextureCaps = Script().squareOnly ? D3DPTEXTURECAPS_SQUAREONLY : 0;
    d->dwMinTextureWidth = d->dwMinTextureHeight = Script().minTexture;
    d->dwMaxTextureWidth = d->dwMaxTextureHeight = Script().maxTexture;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE EnumTextureFormats(LPD3DENUMPIXELFORMATSCALLBACK callback, LPVOID context) override {
    // Same size and masks as the argb format below; only the flags differ. A search that compares
    // bits and masks alone would stop here, since this one is offered first.
    DDPIXELFORMAT bump{sizeof(DDPIXELFORMAT), DDPF_BUMPDUDV | DDPF_ALPHAPIXELS, 0, 32, 0x00FF0000, 0x0000FF00,
                       0x000000FF, 0xFF000000};
    DDPIXELFORMAT rgb16{sizeof(DDPIXELFORMAT), DDPF_RGB, 0, 16, 0xF800, 0x07E0, 0x001F, 0};
    DDPIXELFORMAT argb{sizeof(DDPIXELFORMAT), DDPF_RGB | DDPF_ALPHAPIXELS, 0, 32, 0x00FF0000, 0x0000FF00,
                       0x000000FF, 0xFF000000};
    DDPIXELFORMAT p8{sizeof(DDPIXELFORMAT), DDPF_RGB | DDPF_PALETTEINDEXED8, 0, 8, 0, 0, 0, 0};
    // These two are offered whatever the script says. The formats a script can withhold come last,
    // so the callback sees the unsuitable ones before them.
    std::vector<DDPIXELFORMAT*> formats = {&bump, &rgb16};
    if (Script().argbFormat) formats.push_back(&argb);
    if (Script().paletteFormat) formats.push_back(&p8);
    for (DDPIXELFORMAT* f : formats)
      if (callback(f, context) == D3DENUMRET_CANCEL) break;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetRenderTarget(IDirectDrawSurface7*, DWORD) override {
    return Log(driver, "SetRenderTarget", {});
  }
  // Logs only whether a texture was given, as 1 or 0. The pointer is not kept and no reference is
  // taken.
  HRESULT STDMETHODCALLTYPE SetTexture(DWORD stage, IDirectDrawSurface7* t) override {
    return Log(driver, "SetTexture", {double(stage), t ? 1.0 : 0.0});
  }
  HRESULT STDMETHODCALLTYPE BeginScene() override { return Log(driver, "BeginScene", {}); }
  HRESULT STDMETHODCALLTYPE EndScene() override { return Log(driver, "EndScene", {}); }
  HRESULT STDMETHODCALLTYPE Clear(DWORD, const void*, DWORD flags, DWORD color, float z, DWORD) override {
    return Log(driver, "Clear", {double(flags), double(color), z});
  }
  // Logs the state and then the 16 elements row by row: 17 numbers, within the 20 that a logged
  // call can hold.
  HRESULT STDMETHODCALLTYPE SetTransform(DWORD state, D3DMATRIX* m) override {
    const float* e = &m->m[0][0];
    return Log(driver, "SetTransform", {double(state), e[0], e[1], e[2], e[3], e[4], e[5], e[6], e[7], e[8], e[9],
                                        e[10], e[11], e[12], e[13], e[14], e[15]});
  }
  HRESULT STDMETHODCALLTYPE SetViewport(D3DVIEWPORT7* v) override {
    return Log(driver, "SetViewport",
               {double(v->dwX), double(v->dwY), double(v->dwWidth), double(v->dwHeight), v->dvMinZ, v->dvMaxZ});
  }
  // Takes a different channel from each color, so four numbers cover all four colors and swapped
  // ones can be told apart. SetLight samples its three colors the same way.
  HRESULT STDMETHODCALLTYPE SetMaterial(D3DMATERIAL7* m) override {
    return Log(driver, "SetMaterial", {m->diffuse.r, m->specular.g, m->ambient.b, m->emissive.a, m->power});
  }
  HRESULT STDMETHODCALLTYPE SetLight(DWORD i, D3DLIGHT7* l) override {
    return Log(driver, "SetLight", {double(i), double(l->dltType), l->dvPosition.x, l->dvPosition.y,
                                    l->dvPosition.z, l->dcvDiffuse.r, l->dcvSpecular.g, l->dcvAmbient.b,
                                    l->dvRange, l->dvAttenuation0});
  }
  HRESULT STDMETHODCALLTYPE LightEnable(DWORD i, BOOL on) override {
    return Log(driver, "LightEnable", {double(i), double(on)});
  }
  HRESULT STDMETHODCALLTYPE SetRenderState(DWORD state, DWORD value) override {
    return Log(driver, "SetRenderState", {double(state), double(value)});
  }
  HRESULT STDMETHODCALLTYPE SetTextureStageState(DWORD stage, DWORD type, DWORD value) override {
    return Log(driver, "SetTextureStageState", {double(stage), double(type), double(value)});
  }
  // Type, format, vertex count and the first float of the first and last vertex.
  HRESULT STDMETHODCALLTYPE DrawPrimitive(DWORD type, DWORD format, LPVOID data, DWORD count, DWORD) override {
    // Bytes per vertex: a position is 12, a normal 12 and a diffuse color 4, giving 24 and 16 for
    // the first two formats. Any other format is taken as 32, which fits position, normal and one
    // pair of texture coordinates (12 + 12 + 8).
    const DWORD stride =
        format == (D3DFVF_XYZ | D3DFVF_NORMAL) ? 24 : format == (D3DFVF_XYZ | D3DFVF_DIFFUSE) ? 16 : 32;
    const auto* bytes = static_cast<const unsigned char*>(data);
    float first = 0, last = 0;
    std::memcpy(&first, bytes, sizeof first);
    // The count must be at least 1. With 3 vertices of 16 bytes the last one starts at byte 32.
    // Reading it shows that the caller's vertex layout and count agree with the format it passed.
    std::memcpy(&last, bytes + (count - 1) * stride, sizeof last);
    return Log(driver, "DrawPrimitive", {double(type), double(format), double(count), first, last});
  }
  int driver;
  DWORD caps;
};

class Direct3D : public Counted<IDirect3D7> {
 public:
  explicit Direct3D(int d) : driver(d) {}
  const ScriptedDDrawDriver& Script() { return g_script.drivers[driver]; }
  HRESULT STDMETHODCALLTYPE EnumDevices(LPD3DENUMDEVICESCALLBACK7 callback, LPVOID context) override {
    for (int i = 0; i < Script().deviceCount; ++i) {
      D3DDEVICEDESC7 desc{};
      desc.dwDevCaps = Script().devices[i].caps;
      // The GUID carries the index plus one, so device 0 has Data1 = 1; CreateDevice subtracts the
      // one again.
      desc.deviceGUID.Data1 = static_cast<unsigned>(i + 1);
      char name[] = "device";
      char description[48];
      // The callback takes writable strings, so the description is copied into a local buffer of
      // the same 48 bytes as the script's. Strings and description last for one round only; a
      // callback must copy what it wants to keep.
      std::strcpy(description, Script().devices[i].description);
      if (callback(description, name, &desc, context) == D3DENUMRET_CANCEL) break;
    }
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE CreateDevice(REFCLSID guid, IDirectDrawSurface7*, IDirect3DDevice7** device) override {
    // Expects a GUID handed out by EnumDevices: Data1 = 2 gives index 1, the second device. The
    // index is logged before a scripted failure returns, so refused attempts show in the log too.
    const int index = static_cast<int>(guid.Data1) - 1;
    if (HRESULT hr = Log(driver, "CreateDevice", {double(index)}); FAILED(hr)) return hr;
    *device = new Device(driver, Script().devices[index].caps);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE EnumZBufferFormats(REFCLSID, LPD3DENUMPIXELFORMATSCALLBACK callback,
                                               LPVOID context) override {
    DDPIXELFORMAT stencil{sizeof(DDPIXELFORMAT), DDPF_ZBUFFER | 0x4000, 0, 32, 0, 0, 0, 0};
    DDPIXELFORMAT depth{sizeof(DDPIXELFORMAT), DDPF_ZBUFFER, 0, 16, 0, 0, 0, 0};
    // The 32-bit format is always offered first, the plain 16-bit one only if the script has it. A
    // cancel on the first ends the enumeration.
    if (callback(&stencil, context) == D3DENUMRET_CANCEL) return S_OK;
    if (Script().depthFormat) callback(&depth, context);
    return S_OK;
  }
  int driver;
};

class DirectDraw : public Counted<IDirectDraw7> {
 public:
  explicit DirectDraw(int d) : driver(d) {}
  const ScriptedDDrawDriver& Script() { return g_script.drivers[driver]; }
  // Replaces the base's blanket refusal for one interface, Direct3D 7. The new object starts with
  // one reference, which belongs to the caller; for any other id the pointer is left null.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    *object = nullptr;
    if (std::memcmp(&iid, &IID_IDirect3D7, sizeof iid) != 0) return E_NOINTERFACE;
    *object = static_cast<IDirect3D7*>(new Direct3D(driver));
    return S_OK;
  }
  // Never fails and is not logged; a clipper shows in the log through SetHwnd and the surface's
  // SetClipper.
  HRESULT STDMETHODCALLTYPE CreateClipper(DWORD, IDirectDrawClipper** clipper, IUnknown*) override {
    *clipper = new Clipper(driver);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE CreatePalette(DWORD flags, PALETTEENTRY*, IDirectDrawPalette** palette,
                                          IUnknown*) override {
    if (HRESULT hr = Log(driver, "CreatePalette", {double(flags)}); FAILED(hr)) return hr;
    *palette = new Palette;
    return S_OK;
  }
  // Caps, second caps, width and height.
  HRESULT STDMETHODCALLTYPE CreateSurface(DDSURFACEDESC2* d, IDirectDrawSurface7** surface, IUnknown*) override {
    // Logged before either failure, so a test sees each attempt, including a retry with other
    // caps.
    if (HRESULT hr = Log(driver, "CreateSurface",
                         {double(d->ddsCaps.dwCaps), double(d->ddsCaps.dwCaps2), double(d->dwWidth),
                          double(d->dwHeight)});
        FAILED(hr))
      return hr;
    // Only a texture that asks for video memory by flag is refused. The same request without
    // DDSCAPS_VIDEOMEMORY succeeds, as do surfaces that are not textures, so a fallback can be
    // followed in the log.
    if (Script().videoMemoryFull && (d->ddsCaps.dwCaps & DDSCAPS_TEXTURE) && (d->ddsCaps.dwCaps & DDSCAPS_VIDEOMEMORY))
      return E_OUTOFMEMORY;
    *surface = new Surface(driver, *d);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetCaps(DDCAPS* driverCaps, DDCAPS*) override {
    driverCaps->dwCaps2 = Script().canRenderWindowed ? DDCAPS2_CANRENDERWINDOWED : 0;
    driverCaps->dwVidMemTotal = Script().videoMemoryTotal;
    return S_OK;
  }
  // Only the bit depth is filled in; the size and the other fields keep what the caller put there.
  HRESULT STDMETHODCALLTYPE GetDisplayMode(DDSURFACEDESC2* d) override {
    d->ddpfPixelFormat.dwRGBBitCount = Script().displayBits;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetCooperativeLevel(HWND, DWORD flags) override {
    return Log(driver, "SetCooperativeLevel", {double(flags)});
  }
  int driver;
};

}  // namespace

#define EXPORT extern "C" __attribute__((visibility("default")))
EXPORT HRESULT DirectDrawCreateEx(GUID* guid, LPVOID* object, REFIID, IUnknown*) {
  // Reads the index that DirectDrawEnumerateExA put into Data1; no GUID means driver 0. The range
  // check comes before the array is indexed, and on failure the caller's pointer is not written.
  const int driver = guid ? static_cast<int>(guid->Data1) : 0;
  if (driver < 0 || driver >= g_script.driverCount || g_script.drivers[driver].createFails) return E_FAIL;
  *object = static_cast<IDirectDraw7*>(new DirectDraw(driver));
  return S_OK;
}
// Driver 0 is the primary display (no GUID); the others carry their index.
EXPORT HRESULT DirectDrawEnumerateExA(LPDDENUMCALLBACKEXA callback, LPVOID context, DWORD) {
  char description[] = "Scripted display", name[] = "display";
  for (int i = 0; i < g_script.driverCount; ++i) {
    GUID guid{};
    guid.Data1 = static_cast<unsigned>(i);
    // The GUID lives for one round of the loop, so the callback must copy it. A zero answer ends
    // the enumeration. A driver whose creation is scripted to fail is still reported.
    if (!callback(i == 0 ? nullptr : &guid, description, name, context, g_script.drivers[i].monitor)) break;
  }
  return S_OK;
}
// Copies the script, so the caller's may go away or change afterwards. The logs of all drivers are
// emptied, but the name of the failing call and the count of live objects carry over.
EXPORT void SetScriptedDDraw(const ScriptedDDraw* script) {
  g_script = *script;
  for (auto& calls : g_calls) calls.clear();
}
// The result points into the live log: it holds until the driver's next logged call or the next
// script. The driver number indexes the log directly and must be in range.
EXPORT const ScriptedCall* GetScriptedDDrawCalls(int driver, int* count) { return LoggedCalls(driver, count); }
// Applies to the named call on every driver and until another name is set, not just once. The
// failing call is still logged.
EXPORT void FailScriptedDDrawCall(const char* name) { FailCall(name); }
// Counts every COM object of this module that is not yet destroyed, whatever its driver, so a rise
// across a test means a reference was not released.
EXPORT int ScriptedDDrawLive() { return g_live; }
