#pragma once
// The layer's Direct3D 8 device, its surfaces and textures. A device draws
// with CGlDrawing into an off-screen target of the back-buffer size;
// Present copies the target into the window, as SwapBuffers does, and keeps
// it as the front buffer. Surfaces and textures hold their texels in memory
// with a row pitch; a texture's texels go to OpenGL when it is drawn after
// they changed (palette textures expanded through the current palette).
//
// Owner: reference counts; a surface or texture holds its device. Threads:
// one thread at a time per device, as the render back-ends call it, except
// that Present from another thread while a scene is open shows the last
// presented frame again (a window repainting during a frame).
#include <array>
#include <atomic>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/d3d/D3D8.h"
#include "platform/d3d/module/GlDrawing.h"

namespace yrel::platform::d3d {

template <typename Interface>
class Counted : public Interface {
 public:
  virtual ~Counted() = default;
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = IsEqualIID(iid, IID_IUnknown) ? static_cast<IUnknown*>(this) : nullptr;
    if (!*object) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --m_references;
    if (left == 0) delete this;
    return left;
  }

 private:
  std::atomic<ULONG> m_references{1};
};

class CDirect3DDevice8;

// Bytes per texel of the formats the layer keeps in memory; 0 for others.
UINT FormatBytes(D3DFORMAT format);

class CDirect3DSurface8 final : public Counted<IDirect3DSurface8> {
 public:
  // An image in memory, or (back = true) the device's back buffer, whose
  // lock reads the picture drawn so far.
  CDirect3DSurface8(CDirect3DDevice8* device, UINT width, UINT height, D3DFORMAT format, bool back);
  ~CDirect3DSurface8() override;
  HRESULT STDMETHODCALLTYPE GetDesc(D3DSURFACE_DESC* description) override;
  HRESULT STDMETHODCALLTYPE LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
  HRESULT STDMETHODCALLTYPE UnlockRect() override;

  // The texels, read from the target first for the back buffer.
  BYTE* Texels();
  INT Pitch() const { return static_cast<INT>(m_width * FormatBytes(m_format)); }
  UINT Width() const { return m_width; }
  UINT Height() const { return m_height; }
  D3DFORMAT Format() const { return m_format; }
  bool IsBackBuffer() const { return m_back; }

 private:
  CDirect3DDevice8* m_device;
  UINT m_width, m_height;
  D3DFORMAT m_format;
  bool m_back;
  bool m_locked = false;
  std::vector<BYTE> m_texels;
};

class CDirect3DTexture8 final : public Counted<IDirect3DTexture8> {
 public:
  CDirect3DTexture8(CDirect3DDevice8* device, UINT width, UINT height, D3DFORMAT format);
  ~CDirect3DTexture8() override;
  HRESULT STDMETHODCALLTYPE LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
  HRESULT STDMETHODCALLTYPE UnlockRect(UINT level) override;

  UINT Width() const { return m_width; }
  UINT Height() const { return m_height; }
  D3DFORMAT Format() const { return m_format; }
  const std::vector<BYTE>& Texels() const { return m_texels; }
  uint64_t Generation() const { return m_generation; }
  GlTexture& Gl() { return m_gl; }

 private:
  CDirect3DDevice8* m_device;
  UINT m_width, m_height;
  D3DFORMAT m_format;
  bool m_locked = false;
  std::vector<BYTE> m_texels;
  uint64_t m_generation;
  GlTexture m_gl;
};

// What a device of an adapter can do, as GetDeviceCaps tells it.
D3DCAPS8 LayerCaps(UINT adapter, D3DDEVTYPE type);

class CDirect3DDevice8 final : public Counted<IDirect3DDevice8> {
 public:
  CDirect3DDevice8(UINT adapter, D3DDEVTYPE type, DWORD behaviour);
  ~CDirect3DDevice8() override;
  // The target and depth buffer of the parameters (a zero size takes the
  // window's client size); D3DERR_NOTAVAILABLE when they cannot be made.
  HRESULT Setup(const D3DPRESENT_PARAMETERS& parameters, HWND focus);
  CGlDrawing& Drawing() { return m_drawing; }
  // Ends the use of the context on this thread unless a scene is open.
  // A scene's end leaves it current on the scene's thread until that
  // thread's next call that uses it outside a scene (a clear, present or
  // read-back): releasing it flushes Mesa's drawing, and a frame of one
  // scene per slice would be rasterized slice by slice.
  void Idle();

  UINT STDMETHODCALLTYPE GetAvailableTextureMem() override;
  HRESULT STDMETHODCALLTYPE GetDeviceCaps(D3DCAPS8* caps) override;
  HRESULT STDMETHODCALLTYPE Reset(D3DPRESENT_PARAMETERS* parameters) override;
  HRESULT STDMETHODCALLTYPE Present(const RECT* source, const RECT* destination, HWND window,
                                    const void* dirty) override;
  HRESULT STDMETHODCALLTYPE GetBackBuffer(UINT index, DWORD type, IDirect3DSurface8** surface) override;
  HRESULT STDMETHODCALLTYPE CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                                          DWORD pool, IDirect3DTexture8** texture) override;
  HRESULT STDMETHODCALLTYPE CreateImageSurface(UINT width, UINT height, D3DFORMAT format,
                                               IDirect3DSurface8** surface) override;
  HRESULT STDMETHODCALLTYPE CopyRects(IDirect3DSurface8* source, const RECT* rects, UINT count,
                                      IDirect3DSurface8* target, const POINT* points) override;
  HRESULT STDMETHODCALLTYPE GetFrontBuffer(IDirect3DSurface8* target) override;
  HRESULT STDMETHODCALLTYPE GetRenderTarget(IDirect3DSurface8** target) override;
  HRESULT STDMETHODCALLTYPE SetTexture(DWORD stage, IDirect3DBaseTexture8* texture) override;
  HRESULT STDMETHODCALLTYPE SetPaletteEntries(UINT palette, const PALETTEENTRY* entries) override;
  HRESULT STDMETHODCALLTYPE SetCurrentTexturePalette(UINT palette) override;
  HRESULT STDMETHODCALLTYPE BeginScene() override;
  HRESULT STDMETHODCALLTYPE EndScene() override;
  HRESULT STDMETHODCALLTYPE Clear(DWORD count, const void* rects, DWORD flags, DWORD color, float z,
                                  DWORD stencil) override;
  HRESULT STDMETHODCALLTYPE SetTransform(DWORD state, const D3DMATRIX* matrix) override;
  HRESULT STDMETHODCALLTYPE SetViewport(const D3DVIEWPORT8* viewport) override;
  HRESULT STDMETHODCALLTYPE SetMaterial(const D3DMATERIAL8* material) override;
  HRESULT STDMETHODCALLTYPE SetLight(DWORD index, const D3DLIGHT8* light) override;
  HRESULT STDMETHODCALLTYPE LightEnable(DWORD index, BOOL enable) override;
  HRESULT STDMETHODCALLTYPE SetRenderState(DWORD state, DWORD value) override;
  HRESULT STDMETHODCALLTYPE SetTextureStageState(DWORD stage, DWORD type, DWORD value) override;
  HRESULT STDMETHODCALLTYPE SetVertexShader(DWORD shader) override;
  HRESULT STDMETHODCALLTYPE DrawPrimitiveUP(DWORD type, UINT primitiveCount, const void* vertices,
                                            UINT stride) override;

 private:
  HRESULT MakeTarget();
  void BindCurrentTexture();

  UINT m_adapter;
  D3DDEVTYPE m_type;
  DWORD m_behaviour;
  D3DPRESENT_PARAMETERS m_parameters{};
  HWND m_window = nullptr;
  CGlDrawing m_drawing;
  std::atomic<bool> m_inScene{false};
  std::thread::id m_sceneThread;
  std::atomic<bool> m_parked{false};  // current on m_sceneThread between scenes
  DWORD m_vertexShader = 0;
  CDirect3DTexture8* m_texture = nullptr;  // stage 0, held
  std::map<UINT, std::array<PALETTEENTRY, 256>> m_palettes;
  UINT m_currentPalette = 0;
  uint64_t m_paletteGeneration = 1;
  std::mutex m_frontLock;  // guards m_front: the window thread presents it again during a frame
  std::vector<BYTE> m_front;  // the last presented picture, BGRA rows top-down
  std::vector<uint32_t> m_expanded;  // texels as BGRA words for the upload
};

}  // namespace yrel::platform::d3d
