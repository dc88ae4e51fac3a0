/*
 * Draws Direct3D-style primitives with fixed-function OpenGL into a framebuffer object. The
 * setters here only store render states, stage states, matrices and the viewport; each Draw
 * translates them all through ApplyState, so they may be set in any order and without a current
 * context. Create has to succeed before anything is drawn. Clear, BindTexture, Draw and ReadPixels
 * make the context current and leave it so, and the caller ends that with Release. Direct3D counts
 * rows from the top and OpenGL from the bottom, so viewport, scissor and read-back turn y around.
 */
#include "platform/d3d/module/GlDrawing.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "platform/win/SystemMetrics.h"
#include "platform/win/gdi/WinGdi.h"

// Must come before the OpenGL header, which declares functions such as glGenFramebuffers only when
// this is defined.
#define GL_GLEXT_PROTOTYPES 1
#include "platform/gl/OpenGl.h"

namespace yrel::platform::d3d {

namespace {

// Render states and their defaults as a new device has them.
enum : DWORD {
  // These numbers are the ones callers pass to SetRenderState, which stores them unchanged as
  // keys.
  kZEnable = 7,
  kShadeMode = 9,
  kZWriteEnable = 14,
  kAlphaTestEnable = 15,
  kSrcBlend = 19,
  kDestBlend = 20,
  kCullMode = 22,
  kZFunc = 23,
  kAlphaRef = 24,
  kAlphaFunc = 25,
  kAlphaBlendEnable = 27,
  kSpecularEnable = 29,
  kLighting = 137,
  kAmbient = 139,
  kColorVertex = 141,
  kLocalViewer = 142,
  kNormalizeNormals = 143,
  kDiffuseSource = 145,
  kSpecularSource = 146,
  kAmbientSource = 147,
};

// Texture-stage states.
enum : DWORD {
  kColorOp = 1,
  kColorArg1 = 2,
  kColorArg2 = 3,
  kAlphaOp = 4,
  kAlphaArg1 = 5,
  kAlphaArg2 = 6,
  kAddressU = 13,
  kAddressV = 14,
  kMagFilter = 16,
  kMinFilter = 17,
};

// Read through the functions below, these mean: blend factors one and zero, depth test
// less-or-equal, alpha test always passing, counter-clockwise faces culled, lighting on. Create
// copies them once and then sets kZEnable itself.
const std::map<DWORD, DWORD>& DefaultRenderStates() {
  static const std::map<DWORD, DWORD> states = {
      {kZEnable, 0},         {kShadeMode, 2},        {kZWriteEnable, 1},     {kAlphaTestEnable, 0},
      {kSrcBlend, 2},        {kDestBlend, 1},        {kCullMode, 3},         {kZFunc, 4},
      {kAlphaRef, 0},        {kAlphaFunc, 8},        {kAlphaBlendEnable, 0}, {kSpecularEnable, 0},
      {kLighting, 1},        {kAmbient, 0},          {kColorVertex, 1},      {kLocalViewer, 1},
      {kNormalizeNormals, 0}, {kDiffuseSource, 1},   {kSpecularSource, 2},   {kAmbientSource, 0},
  };
  return states;
}

// Used for a state that has not been set. On stage 0 the defaults give texture times vertex
// colour, with the texture's own alpha.
DWORD StageDefault(DWORD stage, DWORD type) {
  switch (type) {
    case kColorOp: return stage == 0 ? 4 : 1;  // modulate; disabled
    case kAlphaOp: return stage == 0 ? 2 : 1;  // first argument; disabled
    case kColorArg1:
    case kAlphaArg1: return 2;  // the texture
    case kColorArg2:
    case kAlphaArg2: return 1;  // the current colour
    case kAddressU:
    case kAddressV: return 1;  // wrap
    case kMagFilter:
    case kMinFilter: return 1;  // point
    default: return 0;
  }
}

// Entry 0 only fills the place, as the factors start at 1: 5 gives GL_SRC_ALPHA and 6
// GL_ONE_MINUS_SRC_ALPHA. Values past the table become GL_ONE.
GLenum Blend(DWORD value) {
  static const GLenum kBlends[] = {GL_ZERO,      GL_ZERO,     GL_ONE,       GL_SRC_COLOR,
                                   GL_ONE_MINUS_SRC_COLOR,   GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA,
                                   GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA,    GL_DST_COLOR, GL_ONE_MINUS_DST_COLOR};
  return value < std::size(kBlends) ? kBlends[value] : GL_ONE;
}

// Both lists run in the same order from "never" to "always", so an offset is enough: 4 gives
// GL_NEVER + 3, which is GL_LEQUAL.
GLenum Compare(DWORD value) { return value >= 1 && value <= 8 ? GL_NEVER + (value - 1) : GL_ALWAYS; }

// Relies on r, g, b and a being four floats in a row. The pointer leads into the argument, which
// must outlive its use.
const float* Rgba(const D3DCOLORVALUE& c) { return &c.r; }

D3DMATRIX Identity() {
  D3DMATRIX m{};
  for (int i = 0; i < 4; ++i) m.m[i][i] = 1;
  return m;
}

// Direct3D's clip depth runs 0..w, OpenGL's -w..w.
constexpr GLfloat kDepthToGl[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2, 0, 0, 0, -1, 1};

}  // namespace

HMONITOR PrimaryMonitor() { return MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY); }

// A one-pixel drawing is made on the first call to ask OpenGL for its name, and the text is kept
// for later calls. If that fails, the answer is plain "Mesa", and this too is kept.
std::string CGlDrawing::RendererName() {
  static const std::string name = [] {
    CGlDrawing probe;
    std::string text = "Mesa";
    if (probe.Create(1, 1, 0) && probe.Acquire())
      if (const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER)))
        text += std::string(" ") + renderer;
    probe.Release();
    return text;
  }();
  return name;
}

CGlDrawing::~CGlDrawing() {
  // OpenGL objects can be deleted only while their context is current, so they go first. The
  // context is then released and deleted before the pbuffer under it, and the pbuffer's DC is
  // given back before the pbuffer is destroyed.
  if (m_context && Acquire()) {
    DeleteDroppedTextures();
    if (m_framebuffer) glDeleteFramebuffers(1, &m_framebuffer);
    if (m_colour) glDeleteRenderbuffers(1, &m_colour);
    if (m_depth) glDeleteRenderbuffers(1, &m_depth);
  }
  Release();
  if (m_context) wglDeleteContext(m_context);
  if (m_pbufferDc) wglReleasePbufferDCARB(m_pbuffer, m_pbufferDc);
  if (m_pbuffer) wglDestroyPbufferARB(m_pbuffer);
  if (m_dc) DeleteDC(m_dc);
}

// Returns at once if the context is already current on this thread, so each method can call it
// freely. It fails when there is no context or when it can't be made current, for instance because
// another thread holds it.
bool CGlDrawing::Acquire() {
  if (!m_context) return false;
  if (wglGetCurrentContext() == m_context) return true;
  if (!wglMakeCurrent(m_pbufferDc, m_context)) return false;
  if (m_framebuffer) glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
  return true;
}

void CGlDrawing::Release() {
  // Acts only if this drawing's own context is current, so releasing one drawing does not take the
  // context away from another.
  if (m_context && wglGetCurrentContext() == m_context) wglMakeCurrent(nullptr, nullptr);
}

// May be called again to change size or depth: the context is made once, while the storage is
// allocated anew each time and its old contents are lost. On success the context is left current.
bool CGlDrawing::Create(int width, int height, int depthBits) {
  if (width <= 0 || height <= 0) return false;
  if (!m_context) {
    m_renderStates = DefaultRenderStates();
    m_world = m_view = m_projection = Identity();
    // The context draws into the framebuffer object only; a pbuffer of one
    // pixel gives it a surface that, unlike a bitmap, is not read back each
    // time the context is released.
    m_dc = CreateCompatibleDC(nullptr);
    if (!m_dc) return false;
    // Pairs of attribute and value, ended by a 0.
    const int wanted[] = {WGL_DRAW_TO_PBUFFER_ARB, TRUE, WGL_SUPPORT_OPENGL_ARB, TRUE, WGL_PIXEL_TYPE_ARB,
                          WGL_TYPE_RGBA_ARB, WGL_COLOR_BITS_ARB, 24, 0};
    int format = 0;
    UINT count = 0;
    if (!wglChoosePixelFormatARB(m_dc, wanted, nullptr, 1, &format, &count) || count == 0) return false;
    // Each step needs the handle from the one before, and && stops at the first failure. Handles
    // already made stay in the members for the destructor.
    if (!(m_pbuffer = wglCreatePbufferARB(m_dc, format, 1, 1, nullptr)) || !(m_pbufferDc = wglGetPbufferDCARB(m_pbuffer)) ||
        !(m_context = wglCreateContext(m_pbufferDc)))
      return false;
  }
  if (!Acquire()) return false;
  if (!m_framebuffer) {
    glGenFramebuffers(1, &m_framebuffer);
    glGenRenderbuffers(1, &m_colour);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
  glBindRenderbuffer(GL_RENDERBUFFER, m_colour);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_colour);
  if (depthBits) {
    if (!m_depth) glGenRenderbuffers(1, &m_depth);
    glBindRenderbuffer(GL_RENDERBUFFER, m_depth);
    // 24 means packed depth and stencil, which must be attached at the combined point; 16 and 32
    // are depth alone.
    const bool stencil = depthBits == 24;
    glRenderbufferStorage(GL_RENDERBUFFER,
                          stencil ? GL_DEPTH24_STENCIL8 : depthBits == 16 ? GL_DEPTH_COMPONENT16 : GL_DEPTH_COMPONENT32,
                          width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, stencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                              GL_RENDERBUFFER, m_depth);
  } else {
    // Detaches a depth buffer left from an earlier Create, whose size might no longer match the
    // colour buffer.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
  }
  glDrawBuffer(GL_COLOR_ATTACHMENT0);
  glReadBuffer(GL_COLOR_ATTACHMENT0);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return false;
  if (!m_maxTexture) glGetIntegerv(GL_MAX_TEXTURE_SIZE, &m_maxTexture);
  // Stored only once the framebuffer is complete; the y conversions elsewhere depend on m_height
  // being the height of the real storage.
  m_width = width;
  m_height = height;
  m_depthBits = depthBits;
  // Until SetViewport is called the viewport follows the size given here; afterwards the caller's
  // viewport is kept.
  if (!m_viewportSet) {
    m_viewport[0] = m_viewport[1] = 0;
    m_viewport[2] = width;
    m_viewport[3] = height;
  }
  m_renderStates[kZEnable] = depthBits ? 1 : 0;
  return true;
}

int CGlDrawing::MaxTextureSize() { return m_maxTexture; }

void CGlDrawing::DeleteDroppedTextures() {
  std::vector<unsigned> names;
  {
    // The lock covers only the swap, so a thread in DeleteTexture does not wait for OpenGL. The
    // context must be current when this is called, as it is in BindTexture and the destructor.
    std::lock_guard<std::mutex> hold(m_droppedLock);
    names.swap(m_dropped);
  }
  if (!names.empty()) glDeleteTextures(GLsizei(names.size()), names.data());
}

void CGlDrawing::SetRenderState(DWORD state, DWORD value) { m_renderStates[state] = value; }

DWORD CGlDrawing::GetRenderState(DWORD state) const {
  // A state that was neither set nor given a default reads as 0.
  auto it = m_renderStates.find(state);
  return it == m_renderStates.end() ? 0 : it->second;
}

void CGlDrawing::SetTextureStageState(DWORD stage, DWORD type, DWORD value) {
  if (stage < m_stageStates.size()) m_stageStates[stage][type] = value;
}

void CGlDrawing::SetTransform(DWORD state, const D3DMATRIX& matrix) {
  if (state == D3DTS_WORLD) m_world = matrix;
  if (state == D3DTS_VIEW) m_view = matrix;
  if (state == D3DTS_PROJECTION) m_projection = matrix;
}

void CGlDrawing::SetViewport(int x, int y, int width, int height, float minZ, float maxZ) {
  m_viewport[0] = x;
  m_viewport[1] = y;
  m_viewport[2] = width;
  m_viewport[3] = height;
  m_depthRange[0] = minZ;
  m_depthRange[1] = maxZ;
  m_viewportSet = true;
}

bool CGlDrawing::Clear(DWORD count, const LONG* rects, DWORD flags, DWORD color, float z) {
  if (!Acquire()) return false;
  // glClear obeys the write masks, and a draw with depth writing off leaves the depth mask closed.
  // Without these two calls the depth clear that follows would do nothing.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glClearColor(((color >> 16) & 0xFF) / 255.0f, ((color >> 8) & 0xFF) / 255.0f, (color & 0xFF) / 255.0f,
               (color >> 24) / 255.0f);
  glClearDepth(z);
  const GLbitfield mask = ((flags & D3DCLEAR_TARGET) ? GL_COLOR_BUFFER_BIT : 0) |
                          ((flags & D3DCLEAR_ZBUFFER) && m_depthBits ? GL_DEPTH_BUFFER_BIT : 0);
  // A clear covers the viewport, or the rectangles within it.
  glEnable(GL_SCISSOR_TEST);
  auto clearArea = [&](LONG x1, LONG y1, LONG x2, LONG y2) {
    x1 = std::max<LONG>(x1, m_viewport[0]);
    y1 = std::max<LONG>(y1, m_viewport[1]);
    x2 = std::min<LONG>(x2, m_viewport[0] + m_viewport[2]);
    y2 = std::min<LONG>(y2, m_viewport[1] + m_viewport[3]);
    // An empty overlap is skipped, since glScissor rejects a negative width or height.
    if (x2 <= x1 || y2 <= y1) return;
    // The lower edge in Direct3D becomes OpenGL's y: with a height of 480, rows 10 to 110 give y =
    // 370 and a height of 100.
    glScissor(x1, m_height - y2, x2 - x1, y2 - y1);
    glClear(mask);
  };
  if (!rects || count == 0)
    clearArea(m_viewport[0], m_viewport[1], m_viewport[0] + m_viewport[2], m_viewport[1] + m_viewport[3]);
  for (DWORD i = 0; rects && i < count; ++i) clearArea(rects[4 * i], rects[4 * i + 1], rects[4 * i + 2], rects[4 * i + 3]);
  // Switched off again, or later draws would be cut to the last cleared rectangle.
  glDisable(GL_SCISSOR_TEST);
  return true;
}

void CGlDrawing::BindTexture(GlTexture* texture, uint64_t generation, int width, int height, const BYTE* bgra) {
  // Set even when there is no texture; ApplyTextureStage reads it to turn texturing on or off.
  m_textured = texture != nullptr;
  if (!texture || !Acquire()) return;
  // A convenient moment for names queued by DeleteTexture, as the context is known to be current.
  DeleteDroppedTextures();
  if (!texture->name) glGenTextures(1, &texture->name);
  glBindTexture(GL_TEXTURE_2D, texture->name);
  // The texels are read only when the generation differs, so a caller need not prepare them for
  // one already uploaded.
  if (texture->uploaded != generation) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // Row 0 of the texels is the top row, which texture coordinate v = 0 reads.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, bgra);
    texture->uploaded = generation;
  }
}

// Needs no current context: the name is only queued, under a lock, and deleted later by
// DeleteDroppedTextures. Setting it to 0 makes a second call harmless.
void CGlDrawing::DeleteTexture(GlTexture* texture) {
  if (!texture->name) return;
  std::lock_guard<std::mutex> hold(m_droppedLock);
  m_dropped.push_back(texture->name);
  texture->name = 0;
}

void CGlDrawing::ApplyTextureStage() {
  const auto& stage = m_stageStates[0];
  auto get = [&](DWORD type) {
    auto it = stage.find(type);
    return it == stage.end() ? StageDefault(0, type) : it->second;
  };
  if (!m_textured || get(kColorOp) == 1) {
    glDisable(GL_TEXTURE_2D);
    return;
  }
  glEnable(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, get(kMagFilter) == 1 ? GL_NEAREST : GL_LINEAR);
  // Neither filter uses mipmaps, so the single level that BindTexture uploads makes a complete
  // texture.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, get(kMinFilter) == 1 ? GL_NEAREST : GL_LINEAR);
  auto address = [](DWORD mode) {
    return mode == 3 ? GL_CLAMP_TO_EDGE : mode == 2 ? GL_MIRRORED_REPEAT : GL_REPEAT;
  };
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, address(get(kAddressU)));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, address(get(kAddressV)));
  // The stage's operations: select one argument (2, 3) or modulate (4);
  // arguments are the texture (2) or the colour so far (0, 1).
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
  auto source = [](DWORD argument) { return (argument & 0xF) == 2 ? GL_TEXTURE : GL_PRIMARY_COLOR; };
  // OpenGL's replace mode reads only its first source, so selecting the second argument (3) moves
  // it into first place. Modulate (4) multiplies the two.
  auto combine = [&](DWORD op, DWORD arg1, DWORD arg2, GLenum mode, GLenum source0, GLenum source1) {
    if (op == 3) arg1 = arg2;
    glTexEnvi(GL_TEXTURE_ENV, mode, op == 4 ? GL_MODULATE : GL_REPLACE);
    glTexEnvi(GL_TEXTURE_ENV, source0, source(arg1));
    glTexEnvi(GL_TEXTURE_ENV, source1, source(arg2));
  };
  combine(get(kColorOp), get(kColorArg1), get(kColorArg2), GL_COMBINE_RGB, GL_SRC0_RGB, GL_SRC1_RGB);
  const DWORD alphaOp = get(kAlphaOp);
  // Disabled alpha (1) becomes "select the second argument" with argument 1, so the vertex alpha
  // passes through. The default, 2 with the texture as argument, takes the texture's alpha
  // instead.
  combine(alphaOp == 1 ? 3 : alphaOp, get(kAlphaArg1), alphaOp == 1 ? 1 : get(kAlphaArg2), GL_COMBINE_ALPHA,
          GL_SRC0_ALPHA, GL_SRC1_ALPHA);
}

void CGlDrawing::ApplyState(DWORD vertexFormat) {
  auto state = [&](DWORD s) { return GetRenderState(s); };
  auto enable = [](GLenum cap, bool on) { on ? glEnable(cap) : glDisable(cap); };
  // OpenGL places the viewport by its lower edge: height 480, y = 20 and a viewport 200 high give
  // 260.
  glViewport(m_viewport[0], m_height - m_viewport[1] - m_viewport[3], m_viewport[2], m_viewport[3]);
  glDepthRange(m_depthRange[0], m_depthRange[1]);
  enable(GL_DEPTH_TEST, m_depthBits && state(kZEnable));
  glDepthMask(state(kZWriteEnable) ? GL_TRUE : GL_FALSE);
  glDepthFunc(Compare(state(kZFunc)));
  glShadeModel(state(kShadeMode) == 1 ? GL_FLAT : GL_SMOOTH);
  enable(GL_BLEND, state(kAlphaBlendEnable));
  glBlendFunc(Blend(state(kSrcBlend)), Blend(state(kDestBlend)));
  enable(GL_ALPHA_TEST, state(kAlphaTestEnable));
  glAlphaFunc(Compare(state(kAlphaFunc)), (state(kAlphaRef) & 0xFF) / 255.0f);
  // Both name the winding as it looks on the screen: culling clockwise (2)
  // keeps OpenGL's counter-clockwise front faces, counter-clockwise (3)
  // keeps clockwise ones.
  const DWORD cull = state(kCullMode);
  enable(GL_CULL_FACE, cull == 2 || cull == 3);
  glCullFace(GL_BACK);
  glFrontFace(cull == 2 ? GL_CCW : GL_CW);
  enable(GL_NORMALIZE, state(kNormalizeNormals));

  glMatrixMode(GL_PROJECTION);
  // Gives z' = 2z - w: z = 0 becomes -w and z = w stays w, which spans OpenGL's range. Loaded
  // first, it is applied after the projection.
  glLoadMatrixf(kDepthToGl);
  glMultMatrixf(&m_projection.m[0][0]);  // row vectors: the same memory as OpenGL's column vectors
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixf(&m_view.m[0][0]);

  // Vertices without normals are drawn unlit, with their own colour or white, even when the
  // lighting state is on.
  const bool lighting = state(kLighting) && (vertexFormat & D3DFVF_NORMAL);
  enable(GL_LIGHTING, lighting);
  if (lighting) {
    const DWORD ambient = state(kAmbient);
    const GLfloat global[4] = {((ambient >> 16) & 0xFF) / 255.0f, ((ambient >> 8) & 0xFF) / 255.0f,
                               (ambient & 0xFF) / 255.0f, (ambient >> 24) / 255.0f};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, global);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, state(kLocalViewer) ? GL_TRUE : GL_FALSE);
    // Adds the highlight after texturing, so the texture's colour does not darken it.
    glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
    // Lights are in world space: placed under the view alone.
    GLint maxLights = 8;
    glGetIntegerv(GL_MAX_LIGHTS, &maxLights);
    int next = 0;
    for (auto& [index, light] : m_lights) {
      if (!light.enabled || next >= maxLights) continue;
      // OpenGL's lights are filled without gaps: enabled lights 3 and 7 take GL_LIGHT0 and
      // GL_LIGHT1. Enabled lights beyond the limit are left out.
      const GLenum gl = GL_LIGHT0 + next++;
      glEnable(gl);
      // A directional light gets w = 0 and points back to its source: direction (0, 0, 1) becomes
      // (0, 0, -1, 0). A point light keeps its position with w = 1.
      const GLfloat position[4] = {light.type == 3 ? -light.direction.x : light.position.x,
                                   light.type == 3 ? -light.direction.y : light.position.y,
                                   light.type == 3 ? -light.direction.z : light.position.z,
                                   light.type == 3 ? 0.0f : 1.0f};
      glLightfv(gl, GL_POSITION, position);
      glLightfv(gl, GL_DIFFUSE, Rgba(light.diffuse));
      const D3DCOLORVALUE none{0, 0, 0, 1};
      glLightfv(gl, GL_SPECULAR, Rgba(state(kSpecularEnable) ? light.specular : none));
      glLightfv(gl, GL_AMBIENT, Rgba(light.ambient));
      glLightf(gl, GL_SPOT_CUTOFF, 180.0f);
      glLightf(gl, GL_CONSTANT_ATTENUATION, light.type == 3 ? 1.0f : light.attenuation[0]);
      glLightf(gl, GL_LINEAR_ATTENUATION, light.type == 3 ? 0.0f : light.attenuation[1]);
      glLightf(gl, GL_QUADRATIC_ATTENUATION, light.type == 3 ? 0.0f : light.attenuation[2]);
    }
    // Turns off lights that an earlier draw used and this one does not.
    for (int i = next; i < maxLights; ++i) glDisable(GL_LIGHT0 + i);
    const GlMaterial& m = m_material;
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, Rgba(m.diffuse));
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, Rgba(m.ambient));
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, Rgba(m.specular));
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, Rgba(m.emissive));
    // OpenGL rejects a shininess outside 0 to 128.
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, std::clamp(m.power, 0.0f, 128.0f));
    // The vertex colour stands for the diffuse material where asked.
    const bool colourMaterial = (vertexFormat & D3DFVF_DIFFUSE) && state(kColorVertex) && state(kDiffuseSource) == 1;
    enable(GL_COLOR_MATERIAL, colourMaterial);
    if (colourMaterial) glColorMaterial(GL_FRONT_AND_BACK, GL_DIFFUSE);
  } else {
    glDisable(GL_COLOR_MATERIAL);
  }
  // Must follow the lights, because glLightfv transforms a position by the matrix current at that
  // moment. Multiplied in earlier, the world matrix would move the lights along with each object.
  glMultMatrixf(&m_world.m[0][0]);
  ApplyTextureStage();
}

bool CGlDrawing::Draw(DWORD type, DWORD vertexFormat, UINT vertexCount, const void* vertices, UINT stride) {
  static const GLenum kModes[] = {0, GL_POINTS, GL_LINES, GL_LINE_STRIP, GL_TRIANGLES, GL_TRIANGLE_STRIP,
                                  GL_TRIANGLE_FAN};
  // The position bits must be plain XYZ. Pre-transformed vertices are refused, since ApplyState
  // loads matrices for all that is drawn.
  if (type == 0 || type >= std::size(kModes) || (vertexFormat & 0x00E) != D3DFVF_XYZ ||
      !vertices || !Acquire())
    return false;
  if (vertexCount == 0) return true;
  ApplyState(vertexFormat);
  const auto* bytes = static_cast<const BYTE*>(vertices);
  // Runs through the vertex in its fixed order. With normal, diffuse and texture the offsets are
  // 12, 24 and 28; fields that are not drawn are still stepped over.
  size_t offset = 12;
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(3, GL_FLOAT, GLsizei(stride), bytes);
  if (vertexFormat & D3DFVF_NORMAL) {
    glEnableClientState(GL_NORMAL_ARRAY);
    glNormalPointer(GL_FLOAT, GLsizei(stride), bytes + offset);
    offset += 12;
  } else {
    glDisableClientState(GL_NORMAL_ARRAY);
  }
  if (vertexFormat & 0x020) offset += 4;  // point size
  if (vertexFormat & D3DFVF_DIFFUSE) {
    glEnableClientState(GL_COLOR_ARRAY);
    // A colour 0xAARRGGBB lies in memory as blue, green, red, alpha, which GL_BGRA describes.
    glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, GLsizei(stride), bytes + offset);
    offset += 4;
  } else {
    glDisableClientState(GL_COLOR_ARRAY);
    // White leaves a modulated texture unchanged. It is set each time because drawing with a
    // colour array leaves the current colour undefined.
    glColor4f(1, 1, 1, 1);
  }
  if (vertexFormat & 0x080) offset += 4;  // specular colour
  if ((vertexFormat & 0xF00) >= D3DFVF_TEX1) {
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, GLsizei(stride), bytes + offset);
  } else {
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  }
  // The arrays are read from the caller's memory during this call, so the vertices need not
  // outlive it.
  glDrawArrays(kModes[type], 0, GLsizei(vertexCount));
  return glGetError() == GL_NO_ERROR;
}

void CGlDrawing::ReadPixels(int x, int y, int width, int height, BYTE* out, int pitch) {
  // On failure out is left as it was.
  if (!Acquire() || width <= 0 || height <= 0) return;
  glFinish();
  std::vector<BYTE> rows(static_cast<size_t>(width) * height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  // Converts the top row to OpenGL's lower edge: height 480, y = 100 and 50 rows start at 330. The
  // rows arrive tightly packed, and the loop below places them by the caller's pitch, which may be
  // larger.
  glReadPixels(x, m_height - y - height, width, height, GL_BGRA, GL_UNSIGNED_BYTE, rows.data());
  // OpenGL's rows run bottom-up.
  for (int row = 0; row < height; ++row)
    std::memcpy(out + static_cast<ptrdiff_t>(row) * pitch, rows.data() + static_cast<size_t>(height - 1 - row) * width * 4,
                static_cast<size_t>(width) * 4);
}

}  // namespace yrel::platform::d3d
