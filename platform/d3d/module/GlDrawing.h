#pragma once
// CGlDrawing: the fixed-function device behind the layer's Direct3D
// devices, drawn by Mesa through an OpenGL context of platform/gl on a
// pbuffer and a framebuffer object of the target's size. It keeps the
// Direct3D state (render and texture-stage states, row-vector transforms,
// depth range 0..1, lights, material, the bound texture) and applies it at
// each draw, so a device's state outlives a reset of its target.
//
// Owner: one Direct3D device. Threads: one thread at a time; each call
// makes the context current on the calling thread (Acquire) and leaves it
// current until Release, which the device calls at the end of a scene, on
// present and when it is destroyed.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <mutex>
#include <vector>

#include "platform/d3d/D3DCommon.h"
#include "platform/gl/WinGl.h"
#include "platform/win/gdi/GdiTypes.h"

namespace yrel::platform::d3d {

// A light as both versions give it.
struct GlLight {
  DWORD type = 0;
  D3DCOLORVALUE diffuse{}, specular{}, ambient{};
  D3DVECTOR position{}, direction{};
  float range = 0, attenuation[3] = {1, 0, 0};
  bool enabled = false;
};

struct GlMaterial {
  D3DCOLORVALUE diffuse{}, ambient{}, specular{}, emissive{};
  float power = 0;
};

// A texture's GL name and the generation of the texels it holds.
struct GlTexture {
  unsigned name = 0;
  uint64_t uploaded = 0;
};

// The monitor the layer's one adapter shows on.
HMONITOR PrimaryMonitor();

class CGlDrawing {
 public:
  // "Mesa" and the renderer's name, read once.
  static std::string RendererName();

  CGlDrawing() = default;
  ~CGlDrawing();
  CGlDrawing(const CGlDrawing&) = delete;
  CGlDrawing& operator=(const CGlDrawing&) = delete;

  // A target of width x height (pixels) with a depth buffer of depthBits
  // (0: none); false when no context could be made or the framebuffer is
  // incomplete. Again on a made device: the target is remade at that size.
  bool Create(int width, int height, int depthBits);
  int Width() const { return m_width; }
  int Height() const { return m_height; }
  // Makes the context current on this thread; false when it cannot be.
  bool Acquire();
  void Release();
  // Known once the target is made; 0 before.
  int MaxTextureSize();

  void SetRenderState(DWORD state, DWORD value);
  DWORD GetRenderState(DWORD state) const;
  void SetTextureStageState(DWORD stage, DWORD type, DWORD value);
  void SetTransform(DWORD state, const D3DMATRIX& matrix);
  // x, y, width, height in target pixels from the top left; depth range.
  void SetViewport(int x, int y, int width, int height, float minZ, float maxZ);
  void SetMaterial(const GlMaterial& material) { m_material = material; }
  GlLight& Light(DWORD index) { return m_lights[index]; }
  bool HasLight(DWORD index) const { return m_lights.count(index) != 0; }
  // rects: count x {x1, y1, x2, y2} (LONG), or null for the whole target.
  // False when the context is current on another thread.
  bool Clear(DWORD count, const LONG* rects, DWORD flags, DWORD color, float z);
  // Uploads top-down rows of BGRA bytes into the texture when `generation`
  // is newer than its texels; 0 unbinds.
  void BindTexture(GlTexture* texture, uint64_t generation, int width, int height, const BYTE* bgra);
  // Its name is deleted the next time the context is in use on a thread;
  // any thread may drop a texture.
  void DeleteTexture(GlTexture* texture);
  // A primitive of the Direct3D type from vertices of the flexible format.
  bool Draw(DWORD type, DWORD vertexFormat, UINT vertexCount, const void* vertices, UINT stride);
  // Top-down rows of BGRA bytes of the target, pitch bytes apart.
  void ReadPixels(int x, int y, int width, int height, BYTE* out, int pitch);

 private:
  void ApplyState(DWORD vertexFormat);
  void ApplyTextureStage();
  void DeleteDroppedTextures();

  HDC m_dc = nullptr;  // a memory DC the pbuffer's format is chosen on
  HPBUFFERARB m_pbuffer = nullptr;
  HDC m_pbufferDc = nullptr;
  HGLRC m_context = nullptr;
  unsigned m_framebuffer = 0, m_colour = 0, m_depth = 0;
  int m_width = 0, m_height = 0, m_depthBits = 0;
  std::map<DWORD, DWORD> m_renderStates;
  std::array<std::map<DWORD, DWORD>, 8> m_stageStates;
  D3DMATRIX m_world{}, m_view{}, m_projection{};
  int m_viewport[4] = {0, 0, 0, 0};
  bool m_viewportSet = false;
  float m_depthRange[2] = {0, 1};
  GlMaterial m_material;
  std::map<DWORD, GlLight> m_lights;
  bool m_textured = false;
  int m_maxTexture = 0;
  std::mutex m_droppedLock;
  std::vector<unsigned> m_dropped;  // texture names no texture holds any more
};

}  // namespace yrel::platform::d3d
