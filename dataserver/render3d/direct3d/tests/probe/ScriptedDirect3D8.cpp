// A stand-in "D3D8.DLL" with scripted adapters for the device-set tests:
// Direct3DCreate8 and the members the device set calls, answering from the
// script; textures and surfaces hold memory that locks with a pitch wider
// than a row. It links nothing of the tree.
#include "dataserver/render3d/direct3d/tests/probe/ScriptedDirect3D8.h"

#include <cstring>
#include <vector>

#include "dataserver/render3d/direct3d/tests/probe/ScriptedObjects.h"

namespace {

// Devices read the script through this copy whenever they are asked, so a new script also changes
// the answers of devices that already exist.
ScriptedD3D8 g_script;
// The records are kept apart from the device objects, so a test can still read the counters after
// a device is gone. There is one for each adapter slot of the script.
ScriptedD3D8Device g_devices[4];
class Surface;
// Pointers without a reference of their own: the device owns the surface and clears its entry when
// it goes.
Surface* g_backs[4] = {};

// Rows of `bytes` each, 16 bytes of padding behind every row.
struct Memory {
  UINT width = 0, height = 0, bytes = 0;
  std::vector<unsigned char> data;
  void Make(UINT w, UINT h, UINT b) {
    width = w, height = h, bytes = b;
    // The bytes start at zero, and a second Make drops the old contents.
    data.assign(static_cast<size_t>(Pitch()) * h, 0);
  }
  // A row of 40 pixels at 4 bytes has a pitch of 176, not 160, so code that steps by the row width
  // instead of the pitch reads wrong pixels from the second row on.
  INT Pitch() const { return static_cast<INT>(width * bytes + 16); }
};

UINT BytesOf(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_P8: return 1;
    case D3DFMT_R5G6B5: case D3DFMT_X1R5G5B5: case D3DFMT_A1R5G5B5: case D3DFMT_A4R4G4B4: case D3DFMT_X4R4G4B4:
      return 2;
    case D3DFMT_R8G8B8: return 3;
    // Every format not listed is taken as 4 bytes a pixel.
    default: return 4;
  }
}

class Surface : public Counted<IDirect3DSurface8> {
 public:
  Surface(UINT w, UINT h, D3DFORMAT f) : format(f) { memory.Make(w, h, BytesOf(f)); }
  HRESULT STDMETHODCALLTYPE GetDesc(D3DSURFACE_DESC* d) override {
    *d = D3DSURFACE_DESC{format, memory.width, memory.height};
    return S_OK;
  }
  // The rectangle and flags are ignored: a lock gives the whole surface from its first row.
  HRESULT STDMETHODCALLTYPE LockRect(D3DLOCKED_RECT* locked, const RECT*, DWORD) override {
    *locked = D3DLOCKED_RECT{memory.Pitch(), memory.data.data()};
    return S_OK;
  }
  // The memory can be reached at all times, so there is nothing to undo.
  HRESULT STDMETHODCALLTYPE UnlockRect() override { return S_OK; }
  D3DFORMAT format;
  Memory memory;
};

class Texture : public Counted<IDirect3DTexture8> {
 public:
  Texture(UINT w, UINT h, D3DFORMAT f) { memory.Make(w, h, BytesOf(f)); }
  // There is one block of memory for the texture, so every level locks the same bytes.
  HRESULT STDMETHODCALLTYPE LockRect(UINT, D3DLOCKED_RECT* locked, const RECT*, DWORD) override {
    *locked = D3DLOCKED_RECT{memory.Pitch(), memory.data.data()};
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE UnlockRect(UINT) override { return S_OK; }
  Memory memory;
};

class Device : public Counted<IDirect3DDevice8> {
 public:
  explicit Device(int adapter) : index(adapter) {}
  ~Device() override {
    g_devices[index].created = false;
    // Only this device's own entry is cleared. If a newer device on the same adapter has already
    // put its surface there, that entry stays.
    if (g_backs[index] == back) g_backs[index] = nullptr;
    // Gives up the device's own reference; a surface a caller still holds from GetBackBuffer lives
    // on.
    if (back) back->Release();
  }
  ScriptedD3D8Device& Seen() { return g_devices[index]; }
  const ScriptedD3D8Adapter& Script() { return g_script.adapters[index]; }
  UINT STDMETHODCALLTYPE GetAvailableTextureMem() override { return Script().availableTextureMemory; }
  // Everything but the members set below reads as zero.
  HRESULT STDMETHODCALLTYPE GetDeviceCaps(D3DCAPS8* caps) override {
    *caps = D3DCAPS8{};
    caps->DeviceType = Seen().type;
    caps->TextureCaps = Script().textureCaps;
    caps->MaxTextureWidth = caps->MaxTextureHeight = Script().maxTextureSize;
    caps->MaxPrimitiveCount = Script().maxPrimitiveCount;
    return S_OK;
  }
  // Records the new parameters and counts the call, but keeps the surface made at creation, so the
  // back buffer's size and format do not follow the new parameters.
  HRESULT STDMETHODCALLTYPE Reset(D3DPRESENT_PARAMETERS* p) override {
    Seen().parameters = *p;
    ++Seen().resets;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Present(const RECT*, const RECT*, HWND, const void*) override {
    ++Seen().presents;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetBackBuffer(UINT, DWORD, IDirect3DSurface8** s) override {
    // The caller gets a reference of its own and has to release it, as COM requires.
    back->AddRef();
    *s = back;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE CreateTexture(UINT w, UINT h, UINT, DWORD, D3DFORMAT f, DWORD,
                                          IDirect3DTexture8** t) override {
    *t = new Texture(w, h, f);
    // Counts textures made, not those still alive; releasing one does not lower it.
    ++Seen().textures;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE CreateImageSurface(UINT w, UINT h, D3DFORMAT f, IDirect3DSurface8** s) override {
    *s = new Surface(w, h, f);
    return S_OK;
  }
  // The rectangle gives only the size of the copy. Its corner and the target point are not used,
  // so pixels go from top left to top left.
  HRESULT STDMETHODCALLTYPE CopyRects(IDirect3DSurface8* from, const RECT* rect, UINT, IDirect3DSurface8* to,
                                      const POINT*) override {
    auto* a = static_cast<Surface*>(from);
    auto* b = static_cast<Surface*>(to);
    const UINT rows = static_cast<UINT>(rect->bottom - rect->top);
    // The width in bytes comes from the source format and nothing is converted, so both surfaces
    // need the same pixel size.
    const size_t row = static_cast<size_t>(rect->right - rect->left) * a->memory.bytes;
    // Stops at the shorter surface. Each side steps by its own pitch, as the two widths may
    // differ.
    for (UINT y = 0; y < rows && y < a->memory.height && y < b->memory.height; ++y)
      std::memcpy(b->memory.data.data() + y * b->memory.Pitch(), a->memory.data.data() + y * a->memory.Pitch(), row);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetFrontBuffer(IDirect3DSurface8* to) override {
    return CopyRects(back, nullptr, 0, to, nullptr);
  }
  // The back buffer is also the render target, and the reference is added in the same way.
  HRESULT STDMETHODCALLTYPE GetRenderTarget(IDirect3DSurface8** s) override { return GetBackBuffer(0, 0, s); }
  // This and the two palette calls succeed without being logged, so tests don't find them in the
  // call list.
  HRESULT STDMETHODCALLTYPE SetTexture(DWORD, IDirect3DBaseTexture8*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE SetPaletteEntries(UINT, const PALETTEENTRY*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE SetCurrentTexturePalette(UINT) override { return S_OK; }
  // From here on the drawing-side calls return what Log answers, so a test can name one of them to
  // fail.
  HRESULT STDMETHODCALLTYPE BeginScene() override { return Log(index, "BeginScene", {}); }
  HRESULT STDMETHODCALLTYPE EndScene() override { return Log(index, "EndScene", {}); }
  // Logs the flags, colour and depth only; the pixels of the back buffer stay as they were.
  HRESULT STDMETHODCALLTYPE Clear(DWORD, const void*, DWORD flags, DWORD color, float z, DWORD) override {
    return Log(index, "Clear", {double(flags), double(color), z});
  }
  // The matrix row by row.
  HRESULT STDMETHODCALLTYPE SetTransform(DWORD state, const D3DMATRIX* m) override {
    const float* e = &m->m[0][0];
    // The state and 16 elements make 17 numbers, within the 20 a logged call can hold.
    return Log(index, "SetTransform", {double(state), e[0], e[1], e[2], e[3], e[4], e[5], e[6], e[7], e[8], e[9],
                                       e[10], e[11], e[12], e[13], e[14], e[15]});
  }
  HRESULT STDMETHODCALLTYPE SetViewport(const D3DVIEWPORT8* v) override {
    return Log(index, "SetViewport",
               {double(v->X), double(v->Y), double(v->Width), double(v->Height), v->MinZ, v->MaxZ});
  }
  // Takes a different component from each colour, red, green, blue and alpha in turn, so the four
  // colours can be told apart by one number each.
  HRESULT STDMETHODCALLTYPE SetMaterial(const D3DMATERIAL8* m) override {
    return Log(index, "SetMaterial", {m->Diffuse.r, m->Specular.g, m->Ambient.b, m->Emissive.a, m->Power});
  }
  // As with the material, each colour gives a different component. The direction, the cone and the
  // other attenuation terms are not logged.
  HRESULT STDMETHODCALLTYPE SetLight(DWORD i, const D3DLIGHT8* l) override {
    return Log(index, "SetLight", {double(i), double(l->Type), l->Position.x, l->Position.y, l->Position.z,
                                   l->Diffuse.r, l->Specular.g, l->Ambient.b, l->Range, l->Attenuation0});
  }
  HRESULT STDMETHODCALLTYPE LightEnable(DWORD i, BOOL on) override {
    return Log(index, "LightEnable", {double(i), double(on)});
  }
  HRESULT STDMETHODCALLTYPE SetRenderState(DWORD state, DWORD value) override {
    return Log(index, "SetRenderState", {double(state), double(value)});
  }
  HRESULT STDMETHODCALLTYPE SetTextureStageState(DWORD stage, DWORD type, DWORD value) override {
    return Log(index, "SetTextureStageState", {double(stage), double(type), double(value)});
  }
  HRESULT STDMETHODCALLTYPE SetVertexShader(DWORD shader) override {
    return Log(index, "SetVertexShader", {double(shader)});
  }
  // Type, count, stride and the first float of the first and last vertex.
  HRESULT STDMETHODCALLTYPE DrawPrimitiveUP(DWORD type, UINT count, const void* data, UINT stride) override {
    const auto* bytes = static_cast<const unsigned char*>(data);
    // A triangle list has 3 vertices for each primitive and a line list 2; the rest are counted as
    // strips or fans, with 2 more than primitives. Two listed triangles at a stride of 24 thus
    // have their last vertex at byte 5 * 24 = 120.
    const UINT vertices = type == D3DPT_TRIANGLELIST ? 3 * count : type == D3DPT_LINELIST ? 2 * count : count + 2;
    float first = 0, last = 0;
    // Copied out bytewise, so the vertex data needs no particular alignment.
    std::memcpy(&first, bytes, sizeof first);
    std::memcpy(&last, bytes + (vertices - 1) * stride, sizeof last);
    return Log(index, "DrawPrimitiveUP", {double(type), double(count), double(stride), first, last});
  }
  int index;
  // Set by CreateDevice right after construction; the device holds this reference until its
  // destructor.
  Surface* back = nullptr;
};

// Keeps no state of its own: each answer comes from the script as it stands at the time of the
// call.
class Direct3D : public Counted<IDirect3D8> {
 public:
  // The one range check for adapter numbers; null is how the methods below recognise an adapter
  // the script doesn't have.
  const ScriptedD3D8Adapter* Adapter(UINT i) {
    return i < static_cast<UINT>(g_script.adapterCount) ? &g_script.adapters[i] : nullptr;
  }
  UINT STDMETHODCALLTYPE GetAdapterCount() override { return static_cast<UINT>(g_script.adapterCount); }
  HRESULT STDMETHODCALLTYPE GetAdapterIdentifier(UINT i, DWORD, D3DADAPTER_IDENTIFIER8* id) override {
    if (!Adapter(i)) return E_INVALIDARG;
    // Clears the fields the script doesn't supply, so they read as zero and not as whatever the
    // caller's memory held.
    std::memset(id, 0, sizeof *id);
    std::strcpy(id->Description, Adapter(i)->description);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetAdapterDisplayMode(UINT i, D3DDISPLAYMODE* mode) override {
    if (!Adapter(i)) return E_INVALIDARG;
    *mode = D3DDISPLAYMODE{1024, 768, 60, Adapter(i)->displayFormat};
    return S_OK;
  }
  // One flag answers for the whole adapter, whatever device type or formats are asked about.
  HRESULT STDMETHODCALLTYPE CheckDeviceType(UINT i, D3DDEVTYPE, D3DFORMAT, D3DFORMAT, BOOL) override {
    return Adapter(i) && Adapter(i)->windowedHal ? S_OK : E_FAIL;
  }
  HRESULT STDMETHODCALLTYPE CheckDeviceFormat(UINT i, D3DDEVTYPE, D3DFORMAT, DWORD, DWORD, D3DFORMAT f) override {
    if (!Adapter(i)) return E_INVALIDARG;
    // Unused slots hold 0 and are skipped, so asking about format 0 is refused instead of matching
    // an empty slot.
    for (D3DFORMAT accepted : Adapter(i)->depthFormats)
      if (accepted && accepted == f) return S_OK;
    return E_FAIL;
  }
  HRESULT STDMETHODCALLTYPE GetDeviceCaps(UINT i, D3DDEVTYPE type, D3DCAPS8* caps) override {
    const ScriptedD3D8Adapter* a = Adapter(i);
    // Any type other than HAL is answered by the reference flag.
    if (!a || (type == D3DDEVTYPE_HAL ? !a->halCaps : !a->referenceCaps)) return E_FAIL;
    *caps = D3DCAPS8{};
    caps->DeviceType = type;
    // Only the HAL reports transform and lighting or pure device support; other types keep zero
    // there.
    if (type == D3DDEVTYPE_HAL)
      caps->DevCaps =
          (a->transformAndLight ? D3DDEVCAPS_HWTRANSFORMANDLIGHT : 0) | (a->pure ? D3DDEVCAPS_PUREDEVICE : 0);
    return S_OK;
  }
  HMONITOR STDMETHODCALLTYPE GetAdapterMonitor(UINT i) override { return Adapter(i) ? Adapter(i)->monitor : nullptr; }
  HRESULT STDMETHODCALLTYPE CreateDevice(UINT i, D3DDEVTYPE type, HWND, DWORD behaviour, D3DPRESENT_PARAMETERS* p,
                                         IDirect3DDevice8** device) override {
    // Fails before anything is made or recorded, so the adapter's earlier record and log stay
    // untouched.
    if (!Adapter(i) || Adapter(i)->createFails) return E_FAIL;
    auto* created = new Device(static_cast<int>(i));
    created->back = new Surface(p->BackBufferWidth, p->BackBufferHeight, p->BackBufferFormat);
    g_backs[i] = created->back;
    // Replaces the whole record, which sets the reset, present and texture counters back to 0.
    g_devices[i] = ScriptedD3D8Device{true, type, behaviour, *p, 0, 0, 0};
    // The log starts again with each device, so its first entry is the new device's first call.
    g_calls[i].clear();
    *device = created;
    return S_OK;
  }
};

}  // namespace

// C linkage keeps the names unmangled for GetProcAddress, and default visibility exports them even
// where the build hides symbols.
#define EXPORT extern "C" __attribute__((visibility("default")))
EXPORT IDirect3D8* Direct3DCreate8(UINT version) {
  // A null answer, by script or for another SDK version, is how a caller learns that Direct3D 8 is
  // not available.
  if (g_script.createNothing || version != D3D_SDK_VERSION) return nullptr;
  return new Direct3D;
}
// Copied whole, so the caller may change or drop its script afterwards.
EXPORT void SetScriptedD3D8(const ScriptedD3D8* script) { g_script = *script; }
// The pointer is to the live record, so values read through it change as the device is used. The
// adapter number is used directly and has to be 0 to 3.
EXPORT const ScriptedD3D8Device* GetScriptedD3D8Device(int adapter) { return &g_devices[adapter]; }
EXPORT int ScriptedD3D8Live() { return g_live; }
EXPORT const ScriptedD3D8Call* GetScriptedD3D8Calls(int adapter, int* count) { return LoggedCalls(adapter, count); }
EXPORT void FailScriptedD3D8Call(const char* name) { FailCall(name); }
// Writes the bytes at the start of every row of the adapter's back buffer.
EXPORT void FillScriptedD3D8BackBuffer(int adapter, const unsigned char* bytes, int count) {
  // Without a device on the adapter there is no back buffer, and the call does nothing.
  if (!g_backs[adapter]) return;
  Memory& m = g_backs[adapter]->memory;
  // Only the first `count` bytes of each row change: 4 bytes set just the leftmost pixel of a
  // 32-bit buffer. The count must not exceed the pitch.
  for (UINT y = 0; y < m.height; ++y) std::memcpy(m.data.data() + y * m.Pitch(), bytes, static_cast<size_t>(count));
}
