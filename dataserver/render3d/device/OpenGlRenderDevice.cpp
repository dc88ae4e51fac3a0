/*
 * Carries out the 3D library's drawing calls on a borrowed OpenGL binding: state, matrices, light,
 * primitives, textures, display lists and text. Attach must come first, and the caller's context
 * must be current. A call validates its arguments, issues its OpenGL commands and usually ends in
 * Check, which turns a pending OpenGL error into the result. Between calls the device keeps the
 * open display list and a copy of the palette; everything else lives in the OpenGL context, so one
 * call's settings affect the next.
 */
#include "dataserver/render3d/device/OpenGlRenderDevice.h"

#include <algorithm>
#include <new>
#include <string>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/render3d/core/ColorConversion.h"
#include "dataserver/render3d/device/ImageCache.h"
#include "dataserver/render3d/device/TextLines.h"
#include "platform/com/Utf16.h"
#include "platform/win/OleColor.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

// Just the low 16 bits count, as in a VARIANT_BOOL: 0xFFFF is on, 0x10000 is off.
bool On(LONG flag) { return (flag & 0xFFFF) != 0; }

// The largest power of two strictly below the reported size (1 at 2 or less).
LONG PowerBelow(GLint reported) {
  // A reported 2048 gives 1024, because 1024 * 2 is not below 2048; 2049 gives 2048. The product
  // is taken in 64 bits because doubling 2^30 would overflow a LONG.
  LONG size = 1;
  while (static_cast<int64_t>(size) * 2 < reported) size *= 2;
  return size;
}

// Floats per vertex: position at 0 to 2, normal at 3 to 5 and, in the longer form, texture
// coordinates at 6 to 8.
constexpr int kLitStride = 6, kTexturedStride = 9;

}  // namespace

COpenGlRenderDevice::COpenGlRenderDevice() = default;

COpenGlRenderDevice::~COpenGlRenderDevice() {
  // The caller's context is still current.
  if (m_openList && m_binding) {
    // A list still open has to be ended first, or the caller's next commands would go on being
    // recorded into it. Finished lists and textures are not tracked here; the caller deletes them.
    m_binding->glEndList();
    m_binding->glDeleteLists(m_openList, 1);
  }
}

// Both pointers are borrowed and must outlive their use here. With a null binding the drawing
// calls return E_UNEXPECTED.
void COpenGlRenderDevice::Attach(CRenderSurfaceServices* window, COpenGlBinding* binding) {
  m_window = window;
  m_binding = binding;
}

bool COpenGlRenderDevice::IsBound() const { return m_binding != nullptr; }

// Needs an attached binding; IsBound tells whether there is one.
bool COpenGlRenderDevice::IsAccelerated() const { return m_binding->IsAccelerated(); }

// Answers the capabilities that are fixed for this device. OpenGL is not asked, yet a binding must
// be attached.
HRESULT COpenGlRenderDevice::Flag(VARIANT_BOOL* out, bool value) {
  if (!out) return RecordError(E_INVALIDARG);
  if (!m_binding) return RecordError(E_UNEXPECTED);
  *out = value ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

// Capabilities.

STDMETHODIMP COpenGlRenderDevice::GetVideoMemoryBudget(LONG* bytes) { return WindowBudget(bytes); }

STDMETHODIMP COpenGlRenderDevice::GetTextureSizeRange(LONG* minimum, LONG* maximum) {
  if (!m_binding) return RecordError(E_UNEXPECTED);
  if (!minimum || !maximum) return RecordError(E_INVALIDARG);
  // Stays 0 if the query delivers nothing; the range is then 1 to 1.
  GLint reported = 0;
  m_binding->glGetIntegerv(GL_MAX_TEXTURE_SIZE, &reported);
  if (HRESULT hr = Check(); FAILED(hr)) return hr;
  *maximum = PowerBelow(reported);
  *minimum = std::min<LONG>(1, *maximum);
  return S_OK;
}

STDMETHODIMP COpenGlRenderDevice::GetTexture3DSizeRange(LONG* minimum, LONG* maximum) {
  if (!m_binding) return RecordError(E_UNEXPECTED);
  if (!minimum || !maximum) return RecordError(E_INVALIDARG);
  *minimum = *maximum = 0;
  // Without volume textures the call succeeds with the range 0 to 0, so a caller has to look at
  // the maximum and not just at the result.
  if (!m_binding->IsExtensionSupported("GL_EXT_texture3D")) return S_OK;
  GLint reported = 0;
  m_binding->glGetIntegerv(GL_MAX_3D_TEXTURE_SIZE_EXT, &reported);
  if (HRESULT hr = Check(); FAILED(hr)) return hr;
  *maximum = PowerBelow(reported);
  *minimum = std::min<LONG>(1, *maximum);
  return S_OK;
}

STDMETHODIMP COpenGlRenderDevice::SupportsNonSquareTextures(VARIANT_BOOL* supported) { return Flag(supported, true); }
STDMETHODIMP COpenGlRenderDevice::SupportsIntensityAlphaTextures(VARIANT_BOOL* supported) {
  return Flag(supported, true);
}
STDMETHODIMP COpenGlRenderDevice::SupportsRgbaTextures(VARIANT_BOOL* supported) { return Flag(supported, true); }
STDMETHODIMP COpenGlRenderDevice::SupportsDisplayLists(VARIANT_BOOL* supported) { return Flag(supported, true); }
// Goes with CreateTextureBgra, which returns E_NOTIMPL; the two must change together.
STDMETHODIMP COpenGlRenderDevice::SupportsBgraTextures(VARIANT_BOOL* supported) { return Flag(supported, false); }

STDMETHODIMP COpenGlRenderDevice::SupportsPaletteTextures(VARIANT_BOOL* supported) {
  if (!supported) return RecordError(E_INVALIDARG);
  if (!m_binding) return RecordError(E_UNEXPECTED);
  // The same two names decide the path in CreateTexturePalette and SetPalette. An extension added
  // to one of the three has to be added to the others.
  const bool palette = m_binding->IsExtensionSupported("EXT_shared_texture_palette") ||
                       m_binding->IsExtensionSupported("GL_SGI_texture_color_table");
  *supported = palette ? VARIANT_TRUE : VARIANT_FALSE;
  return Check();
}

STDMETHODIMP COpenGlRenderDevice::SupportsTextures3D(VARIANT_BOOL* supported) {
  if (!supported) return RecordError(E_INVALIDARG);
  if (!m_binding) return RecordError(E_UNEXPECTED);
  *supported = m_binding->IsExtensionSupported("GL_EXT_texture3D") ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

STDMETHODIMP COpenGlRenderDevice::GetViewportWidth(LONG* width) {
  if (!m_binding || !m_window) return RecordError(E_UNEXPECTED);
  if (!width) return RecordError(E_INVALIDARG);
  // Starts empty, so a window that fills nothing in reports 0. The right edge equals the width
  // because a client rectangle starts at 0, 0.
  RECT client{};
  m_window->GetClientRect(&client);
  *width = client.right;
  return S_OK;
}

STDMETHODIMP COpenGlRenderDevice::GetViewportHeight(LONG* height) {
  if (!m_binding || !m_window) return RecordError(E_UNEXPECTED);
  if (!height) return RecordError(E_INVALIDARG);
  RECT client{};
  m_window->GetClientRect(&client);
  *height = client.bottom;
  return S_OK;
}

// State and matrices.

STDMETHODIMP COpenGlRenderDevice::SetFlatShading() {
  if (!m_binding) return RecordError(E_UNEXPECTED);
  m_binding->glShadeModel(GL_FLAT);
  return Check();
}

STDMETHODIMP COpenGlRenderDevice::SetSmoothShading() {
  if (!m_binding) return RecordError(E_UNEXPECTED);
  m_binding->glShadeModel(GL_SMOOTH);
  return Check();
}

STDMETHODIMP COpenGlRenderDevice::EnableDepthTest(LONG on) {
  if (!m_binding) return RecordError(E_UNEXPECTED);
  if (On(on)) {
    m_binding->glEnable(GL_DEPTH_TEST);
    // Fragments at equal depth pass, so something drawn later on the same surface, such as a line
    // along an edge, can still show. Clear looks at this same switch to decide whether to reset
    // the depth buffer.
    m_binding->glDepthFunc(GL_LEQUAL);
  } else {
    m_binding->glDisable(GL_DEPTH_TEST);
  }
  return Check();
}

STDMETHODIMP COpenGlRenderDevice::EnableNormalize(LONG on) {
  if (!m_binding) return RecordError(E_UNEXPECTED);
  // Makes OpenGL bring normals back to length 1 after the model-view matrix; without it a scaling
  // matrix changes the brightness of lit surfaces.
  On(on) ? m_binding->glEnable(GL_NORMALIZE) : m_binding->glDisable(GL_NORMALIZE);
  return Check();
}

STDMETHODIMP COpenGlRenderDevice::EnableLighting(LONG on) {
  if (!m_binding) return RecordError(E_UNEXPECTED);
  if (On(on)) {
    // SetLight sets up this one light. While lighting is on, OpenGL takes colours from the
    // material, and the glColor3f colours of lines and quads have no effect unless colour material
    // is enabled.
    m_binding->glEnable(GL_LIGHT0);
    m_binding->glEnable(GL_LIGHTING);
  } else {
    m_binding->glDisable(GL_LIGHTING);
  }
  return Check();
}

STDMETHODIMP COpenGlRenderDevice::EnableCulling(LONG on) {
  if (!m_binding) return RecordError(E_UNEXPECTED);
  if (On(on)) {
    // Triangles whose corners run counter-clockwise on the screen count as front faces. Which side
    // is culled is left to the context's setting, by default the back.
    m_binding->glFrontFace(GL_CCW);
    m_binding->glEnable(GL_CULL_FACE);
  } else {
    m_binding->glDisable(GL_CULL_FACE);
  }
  return Check();
}

STDMETHODIMP COpenGlRenderDevice::EnableBlending(LONG on) {
  if (!m_binding) return RecordError(E_UNEXPECTED);
  if (On(on)) {
    m_binding->glEnable(GL_BLEND);
    // The new colour is weighted by its alpha and the old by the rest: with alpha 0.25 a pixel
    // becomes a quarter new and three quarters old. The result therefore depends on drawing order.
    m_binding->glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  } else {
    m_binding->glDisable(GL_BLEND);
  }
  return Check();
}

STDMETHODIMP COpenGlRenderDevice::SetModelViewMatrix(const FLOAT* matrix) {
  if (!m_binding) return RecordError(E_UNEXPECTED);
  if (!matrix) return RecordError(E_INVALIDARG);
  // The mode is selected on each call because SetProjectionMatrix leaves the projection stack
  // selected. The matrix is 16 floats in OpenGL's column order.
  m_binding->glMatrixMode(GL_MODELVIEW);
  m_binding->glLoadMatrixf(matrix);
  return Check();
}

STDMETHODIMP COpenGlRenderDevice::SetProjectionMatrix(const FLOAT* matrix) {
  if (!m_binding || !m_window) return RecordError(E_UNEXPECTED);
  if (!matrix) return RecordError(E_INVALIDARG);
  RECT client{};
  m_window->GetClientRect(&client);
  m_binding->glMatrixMode(GL_PROJECTION);
  m_binding->glLoadIdentity();
  m_binding->glLoadMatrixf(matrix);
  // The viewport follows the window's client size at this moment, so after a resize the projection
  // has to be set again.
  m_binding->glViewport(0, 0, client.right, client.bottom);
  return Check();
}

STDMETHODIMP COpenGlRenderDevice::SetLight(FLOAT x, FLOAT y, FLOAT z, COLORREF specular, COLORREF ambient) {
  if (!m_binding) return RecordError(E_UNEXPECTED);
  // Holds the identity in case the query delivers nothing, so that the restore below loads a valid
  // matrix.
  GLdouble saved[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  m_binding->glGetDoublev(GL_MODELVIEW_MATRIX, saved);
  if (HRESULT hr = Check(); FAILED(hr)) return hr;
  m_binding->glMatrixMode(GL_MODELVIEW);
  // OpenGL transforms a light position by the model-view matrix in force when it is set. Under the
  // identity x, y and z are eye coordinates, and the light stays fixed to the viewer while the
  // model turns.
  m_binding->glLoadIdentity();
  // The fourth value 1 makes this a light at a point; 0 would make it a direction.
  const GLfloat position[4] = {x, y, z, 1};
  const GLfloat ambientColour[4] = {float(ColorRedFraction(ambient)), float(ColorGreenFraction(ambient)),
                                    float(ColorBlueFraction(ambient)), 1};
  const GLfloat black[4] = {0, 0, 0, 1};
  const GLfloat specularColour[4] = {float(ColorRedFraction(specular)), float(ColorGreenFraction(specular)),
                                     float(ColorBlueFraction(specular)), 1};
  m_binding->glLightfv(GL_LIGHT0, GL_POSITION, position);
  m_binding->glLightfv(GL_LIGHT0, GL_AMBIENT, ambientColour);
  m_binding->glLightfv(GL_LIGHT0, GL_DIFFUSE, black);
  m_binding->glLightfv(GL_LIGHT0, GL_SPECULAR, specularColour);
  // Gives the caller's model-view matrix back; the model-view stack stays selected.
  m_binding->glLoadMatrixd(saved);
  return Check();
}

STDMETHODIMP COpenGlRenderDevice::SetMaterial(COLORREF specular, COLORREF ambient, FLOAT shininess) {
  if (!m_binding) return RecordError(E_UNEXPECTED);
  const GLint off = 0, on = 1;
  const GLfloat black[4] = {0, 0, 0, 1};
  const GLfloat ambientColour[4] = {float(ColorRedFraction(ambient)), float(ColorGreenFraction(ambient)),
                                    float(ColorBlueFraction(ambient)), 1};
  const GLfloat specularColour[4] = {float(ColorRedFraction(specular)), float(ColorGreenFraction(specular)),
                                     float(ColorBlueFraction(specular)), 1};
  m_binding->glLightModeliv(GL_LIGHT_MODEL_TWO_SIDE, &off);
  // Highlights are worked out from the direction of the eye to each vertex, not from one fixed
  // direction.
  m_binding->glLightModeliv(GL_LIGHT_MODEL_LOCAL_VIEWER, &on);
  // Switches off OpenGL's own global ambient light, which is not black by default. The ambient
  // part is then the light's colour times the material's: 0.5 and 0.5 give 0.25.
  m_binding->glLightModelfv(GL_LIGHT_MODEL_AMBIENT, black);
  m_binding->glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambientColour);
  m_binding->glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, black);
  m_binding->glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specularColour);
  m_binding->glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, black);
  // OpenGL accepts 0 to 128; a value outside raises an error, which Check reports.
  m_binding->glMaterialfv(GL_FRONT_AND_BACK, GL_SHININESS, &shininess);
  return Check();
}

STDMETHODIMP COpenGlRenderDevice::Clear(COLORREF color) {
  if (!m_binding) return RecordError(E_UNEXPECTED);
  GLbitfield mask = GL_COLOR_BUFFER_BIT;
  // The depth buffer is cleared only while the depth test is on, so EnableDepthTest has to come
  // before Clear. Otherwise depths of the last picture remain and can hide parts of the new one.
  if (m_binding->glIsEnabled(GL_DEPTH_TEST)) {
    // 1.0 is the farthest depth, so the first fragment at each pixel passes the test.
    m_binding->glClearDepth(1.0);
    mask |= GL_DEPTH_BUFFER_BIT;
  }
  m_binding->glClearColor(float(ColorRedFraction(color)), float(ColorGreenFraction(color)),
                          float(ColorBlueFraction(color)), 1.0f);
  m_binding->glClear(mask);
  return Check();
}

// OpenGL has no scene bracket, so these two just confirm that a binding is attached.
STDMETHODIMP COpenGlRenderDevice::BeginScene() { return m_binding ? S_OK : RecordError(E_UNEXPECTED); }
STDMETHODIMP COpenGlRenderDevice::EndScene() { return m_binding ? S_OK : RecordError(E_UNEXPECTED); }

// Presentation and synchronisation.

STDMETHODIMP COpenGlRenderDevice::Present() {
  if (!m_binding || !m_window) return RecordError(E_UNEXPECTED);
  // When the window says its swap does not preserve the image, nothing is shown and the result is
  // still S_OK.
  return m_window->SwapPreservesImage() ? m_window->RepresentImage() : S_OK;
}

STDMETHODIMP COpenGlRenderDevice::Finish() {
  if (!m_binding) return RecordError(E_UNEXPECTED);
  COpenGlBinding& gl = *m_binding;
  SetNeutralPixelState(gl, false);
  gl.glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // The pixel must come from the buffer being drawn to, so the read buffer is set to the draw
  // buffer. GL_BACK stands if the query delivers nothing. The read buffer keeps this setting
  // afterwards.
  GLint drawBuffer = GL_BACK;
  gl.glGetIntegerv(GL_DRAW_BUFFER, &drawBuffer);
  gl.glReadBuffer(static_cast<GLenum>(drawBuffer));
  if (HRESULT hr = Check(); FAILED(hr)) return hr;
  // Reading a pixel back makes the driver finish every drawing issued.
  DWORD scratch = 0;
  // One RGB pixel takes 3 bytes, which fit the 4 bytes of scratch; its value is not used.
  gl.glReadPixels(0, 0, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, &scratch);
  return Check();
}

// Primitives.

STDMETHODIMP COpenGlRenderDevice::DrawLine(const FLOAT* vertices, FLOAT width, LONG smooth, COLORREF color) {
  if (!m_binding) return RecordError(E_UNEXPECTED);
  if (!vertices) return RecordError(E_INVALIDARG);
  COpenGlBinding& gl = *m_binding;
  // A width of 0 or less draws with the width in force: OpenGL would
  // refuse 0 and report the line, which it draws, as failed.
  if (width > 0) gl.glLineWidth(width);
  // Smoothing and width stay in force for later lines.
  On(smooth) ? gl.glEnable(GL_LINE_SMOOTH) : gl.glDisable(GL_LINE_SMOOTH);
  gl.glBegin(GL_LINES);
  gl.glColor3f(float(ColorRedFraction(color)), float(ColorGreenFraction(color)), float(ColorBlueFraction(color)));
  gl.glVertex3f(vertices[0], vertices[1], vertices[2]);
  // The second end starts at float 6. The normals in between are skipped, so the array needs at
  // least 9 floats.
  gl.glVertex3f(vertices[kLitStride], vertices[kLitStride + 1], vertices[kLitStride + 2]);
  gl.glEnd();
  return Check();
}

// Shared by strips, fans and separate triangles. The vertices lie one after another and the
// lengths cut them into runs: lengths 4 and 3 use vertices 0 to 3 and 4 to 6. Vertices beyond the
// sum are left undrawn.
HRESULT COpenGlRenderDevice::Strips(GLenum mode, const FLOAT* vertices, LONG vertexCount, const LONG* lengths,
                                    LONG stripCount) {
  if (!m_binding) return RecordError(E_UNEXPECTED);
  if (vertexCount < 0 || stripCount < 0 || (vertexCount > 0 && !vertices) || (stripCount > 0 && !lengths))
    return RecordError(E_INVALIDARG);
  // Summed in 64 bits, since two large lengths can overflow a LONG. All lengths are checked before
  // the first glBegin, so a refused call draws nothing.
  int64_t total = 0;
  for (LONG i = 0; i < stripCount; ++i) {
    if (lengths[i] < 0) return RecordError(E_INVALIDARG);
    total += lengths[i];
  }
  if (total > vertexCount) return RecordError(E_INVALIDARG);
  COpenGlBinding& gl = *m_binding;
  // The four entries read once: each vertex then costs two direct calls.
  using Begin = void(APIENTRY*)(GLenum);
  using End = void(APIENTRY*)();
  using Vector = void(APIENTRY*)(const GLfloat*);
  const auto begin = reinterpret_cast<Begin>(reinterpret_cast<void (*)()>(gl.CoreEntry("glBegin")));
  const auto end = reinterpret_cast<End>(reinterpret_cast<void (*)()>(gl.CoreEntry("glEnd")));
  const auto normal = reinterpret_cast<Vector>(reinterpret_cast<void (*)()>(gl.CoreEntry("glNormal3fv")));
  const auto position = reinterpret_cast<Vector>(reinterpret_cast<void (*)()>(gl.CoreEntry("glVertex3fv")));
  const FLOAT* vertex = vertices;
  // These pointers are called without a null test, so all four must be present. Otherwise the loop
  // below goes through the wrappers, which skip a missing entry.
  if (begin && end && normal && position) {
    for (LONG i = 0; i < stripCount; ++i) {
      begin(mode);
      for (LONG k = 0; k < lengths[i]; ++k, vertex += kLitStride) {
        // The normal goes first: a vertex takes the normal in force when its position arrives.
        normal(vertex + 3);
        position(vertex);
      }
      end();
    }
    // Checked after the last glEnd, because asking for an error between glBegin and glEnd is
    // itself an error.
    return Check();
  }
  for (LONG i = 0; i < stripCount; ++i) {
    gl.glBegin(mode);
    for (LONG k = 0; k < lengths[i]; ++k, vertex += kLitStride) {
      gl.glNormal3f(vertex[3], vertex[4], vertex[5]);
      gl.glVertex3f(vertex[0], vertex[1], vertex[2]);
    }
    gl.glEnd();
  }
  return Check();
}

STDMETHODIMP COpenGlRenderDevice::DrawTriangleStrips(const FLOAT* vertices, LONG vertexCount, const LONG* lengths,
                                                     LONG stripCount) {
  return Strips(GL_TRIANGLE_STRIP, vertices, vertexCount, lengths, stripCount);
}

STDMETHODIMP COpenGlRenderDevice::DrawTriangleFans(const FLOAT* vertices, LONG vertexCount, const LONG* lengths,
                                                   LONG stripCount) {
  return Strips(GL_TRIANGLE_FAN, vertices, vertexCount, lengths, stripCount);
}

STDMETHODIMP COpenGlRenderDevice::DrawTriangles(const FLOAT* vertices, LONG count) {
  if (!m_binding) return RecordError(E_UNEXPECTED);
  if (count < 0 || (count > 0 && !vertices)) return RecordError(E_INVALIDARG);
  // Even with nothing to draw the check runs: it reports an earlier error.
  const LONG used = count - count % 3;
  // An incomplete last triangle is dropped: 8 vertices give 8 - 2 = 6, two triangles, passed on as
  // a single run.
  return Strips(GL_TRIANGLES, vertices, used, &used, 1);
}

// Textures.

HRESULT COpenGlRenderDevice::CreateTexture(GLint internal2d, GLint internal3d, GLenum format, const BYTE* texels,
                                           LONG width, LONG height, LONG depth, ULONG* texture) {
  if (!m_binding) return RecordError(E_UNEXPECTED);
  if (!texture || !texels || width <= 0 || height <= 0) return RecordError(E_INVALIDARG);
  // A depth of 1 or less makes a flat texture; volumes start at two slices.
  const bool volume = depth >= 2;
  if (volume && !m_binding->IsExtensionSupported("GL_EXT_texture3D")) return RecordError(E_NOTIMPL);
  COpenGlBinding& gl = *m_binding;
  GLuint id = 0;
  // The name is handed out before the image is loaded. If a later step fails the texture still
  // exists, and the caller can free it with DeleteTexture.
  gl.glGenTextures(1, &id);
  *texture = id;
  if (HRESULT hr = Check(); FAILED(hr)) return hr;
  const GLclampf priority = 1.0f;
  // The highest priority asks OpenGL to keep the texture resident; it is a hint, not a promise.
  gl.glPrioritizeTextures(1, &id, &priority);
  if (HRESULT hr = Check(); FAILED(hr)) return hr;
  const GLenum target = volume ? GL_TEXTURE_3D_EXT : GL_TEXTURE_2D;
  gl.glBindTexture(target, id);
  // The texel rows are packed without padding. At 3 texels of 2 bytes a row has 6 bytes; with
  // OpenGL's default alignment of 4 it would step 8 and shear the image.
  gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl.glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  gl.glTexParameteri(target, GL_TEXTURE_WRAP_S, GL_CLAMP);
  gl.glTexParameteri(target, GL_TEXTURE_WRAP_T, GL_CLAMP);
  if (volume) gl.glTexParameteri(target, GL_TEXTURE_WRAP_R_EXT, GL_CLAMP);
  gl.glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // The default minifying filter needs mipmaps. Just level 0 is loaded, so without this line the
  // texture would be incomplete and would not be applied.
  gl.glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  if (HRESULT hr = Check(); FAILED(hr)) return hr;
  if (volume)
    gl.glTexImage3DEXT(target, 0, internal3d, width, height, depth, 0, format, GL_UNSIGNED_BYTE, texels);
  else
    gl.glTexImage2D(target, 0, internal2d, width, height, 0, format, GL_UNSIGNED_BYTE, texels);
  // Unbound whether or not the image was taken: the check reports the
  // image's error all the same.
  gl.glBindTexture(target, 0);
  return Check();
}

STDMETHODIMP COpenGlRenderDevice::CreateTextureBgra(const BYTE*, LONG, LONG, LONG, LONG, ULONG*) {
  if (!m_binding) return RecordError(E_UNEXPECTED);
  return RecordError(E_NOTIMPL);
}

STDMETHODIMP COpenGlRenderDevice::CreateTextureRgba(const BYTE* texels, LONG, LONG width, LONG height, LONG depth,
                                                    ULONG* texture) {
  // As a 2D internal format 4 means four components, the older spelling of GL_RGBA; the 3D call is
  // given the named format. Each texel takes 4 bytes.
  return CreateTexture(4, GL_RGBA, GL_RGBA, texels, width, height, depth, texture);
}

STDMETHODIMP COpenGlRenderDevice::CreateTextureIntensityAlpha(const BYTE* texels, LONG, LONG width, LONG height,
                                                              LONG depth, ULONG* texture) {
  // Two bytes a texel, intensity then alpha; 2 is again the component count for the 2D call.
  return CreateTexture(2, GL_LUMINANCE_ALPHA, GL_LUMINANCE_ALPHA, texels, width, height, depth, texture);
}

STDMETHODIMP COpenGlRenderDevice::CreateTexturePalette(const BYTE* texels, LONG, LONG width, LONG height,
                                                       LONG depth, ULONG* texture) {
  if (!m_binding) return RecordError(E_UNEXPECTED);
  // With a shared palette the texture stores 8-bit indices, so a later SetPalette recolours
  // textures that already exist. In the second branch the index is stored as an intensity, which
  // the colour table then turns into a colour.
  if (m_binding->IsExtensionSupported("EXT_shared_texture_palette"))
    return CreateTexture(GL_COLOR_INDEX8_EXT, GL_COLOR_INDEX8_EXT, GL_COLOR_INDEX, texels, width, height, depth,
                         texture);
  if (m_binding->IsExtensionSupported("GL_SGI_texture_color_table"))
    return CreateTexture(GL_INTENSITY8, GL_INTENSITY8, GL_LUMINANCE, texels, width, height, depth, texture);
  // Without a palette extension an intensity texture would show grey
  // levels in place of the palette's colours.
  return RecordError(E_NOTIMPL);
}

STDMETHODIMP COpenGlRenderDevice::DeleteTexture(ULONG texture) {
  if (!m_binding) return RecordError(E_UNEXPECTED);
  // OpenGL ignores 0 and names that are not textures, so deleting one of these is no error.
  const GLuint id = texture;
  m_binding->glDeleteTextures(1, &id);
  return Check();
}

STDMETHODIMP COpenGlRenderDevice::SetPalette(const ULONG* palette) {
  if (!m_binding) return RecordError(E_UNEXPECTED);
  if (!palette) return RecordError(E_INVALIDARG);
  try {
    // Reads 256 entries, so the caller must supply that many. The copy is kept because
    // DrawTexturedQuad may have to load it into each texture.
    m_palette.assign(palette, palette + 256);
  } catch (const std::bad_alloc&) {
    return RecordOutOfMemory();
  }
  COpenGlBinding& gl = *m_binding;
  if (gl.IsExtensionSupported("EXT_shared_texture_palette")) {
    gl.glEnable(GL_SHARED_TEXTURE_PALETTE_EXT);
    // Each entry is read as the bytes red, green, blue, alpha in memory order: on a little-endian
    // machine 0xFF0000FF is opaque red.
    gl.glColorTableEXT(GL_SHARED_TEXTURE_PALETTE_EXT, GL_RGBA8, 256, GL_RGBA, GL_UNSIGNED_BYTE, m_palette.data());
  } else if (gl.IsExtensionSupported("GL_SGI_texture_color_table")) {
    gl.glEnable(GL_TEXTURE_COLOR_TABLE_SGI);
    if (HRESULT hr = Check(); FAILED(hr)) return hr;
    gl.glColorTableSGI(GL_TEXTURE_COLOR_TABLE_SGI, GL_RGBA, 256, GL_RGBA, GL_UNSIGNED_BYTE, m_palette.data());
  } else {
    // No table can be set for all textures here. The palette is kept, and DrawTexturedQuad loads
    // it per texture where paletted textures are supported.
    return S_OK;
  }
  return Check();
}

STDMETHODIMP COpenGlRenderDevice::DrawTexturedQuad(ULONG texture, const FLOAT* vertices, LONG dimension,
                                                   COLORREF color) {
  if (!m_binding) return RecordError(E_UNEXPECTED);
  if (dimension != 2 && dimension != 3) return RecordError(E_NOTIMPL);
  if (!vertices) return RecordError(E_INVALIDARG);
  COpenGlBinding& gl = *m_binding;
  const GLenum target = dimension == 3 ? GL_TEXTURE_3D_EXT : GL_TEXTURE_2D;
  gl.glEnable(target);
  gl.glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  gl.glTexParameteri(target, GL_TEXTURE_WRAP_S, GL_CLAMP);
  gl.glTexParameteri(target, GL_TEXTURE_WRAP_T, GL_CLAMP);
  if (dimension == 3) gl.glTexParameteri(target, GL_TEXTURE_WRAP_R_EXT, GL_CLAMP);
  gl.glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl.glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl.glBindTexture(target, texture);
  if (HRESULT hr = Check(); FAILED(hr)) return hr;
  // This palette belongs to the bound texture, so it has to be loaded after glBindTexture and
  // again for each quad. With a shared palette SetPalette has already done the work.
  if (!m_palette.empty() && !gl.IsExtensionSupported("EXT_shared_texture_palette") &&
      gl.IsExtensionSupported("EXT_paletted_texture")) {
    gl.glColorTableEXT(target, GL_RGBA8, 256, GL_RGBA, GL_UNSIGNED_BYTE, m_palette.data());
    if (HRESULT hr = Check(); FAILED(hr)) return hr;
  }
  gl.glBegin(GL_QUADS);
  gl.glColor3f(float(ColorRedFraction(color)), float(ColorGreenFraction(color)), float(ColorBlueFraction(color)));
  // Corner i starts at float i * 9, so corner 2 has its position at 18 and its texture coordinates
  // from 24. Coordinate and normal precede the position, which completes the corner.
  for (int i = 0; i < 4; ++i) {
    const FLOAT* v = vertices + i * kTexturedStride;
    if (dimension == 2)
      gl.glTexCoord2f(v[6], v[7]);
    else
      gl.glTexCoord3f(v[6], v[7], v[8]);
    gl.glNormal3f(v[3], v[4], v[5]);
    gl.glVertex3f(v[0], v[1], v[2]);
  }
  gl.glEnd();
  // Texturing is switched off again, or the lines and strips drawn next would be textured too.
  gl.glBindTexture(target, 0);
  gl.glDisable(target);
  return Check();
}

// Display lists.

STDMETHODIMP COpenGlRenderDevice::BeginDisplayList() {
  if (!m_binding) return RecordError(E_UNEXPECTED);
  COpenGlBinding& gl = *m_binding;
  // OpenGL allows one open list at a time, so a list begun but not ended is closed and thrown
  // away.
  if (m_openList) {
    gl.glEndList();
    gl.glDeleteLists(m_openList, 1);
    m_openList = 0;
  }
  m_openList = gl.glGenLists(1);
  if (HRESULT hr = Check(); FAILED(hr)) return hr;
  // GL_COMPILE records without drawing. If no list could be reserved the number is 0, which
  // glNewList refuses, and the check below reports it.
  gl.glNewList(m_openList, GL_COMPILE);
  if (HRESULT hr = Check(); FAILED(hr)) {
    gl.glDeleteLists(m_openList, 1);
    m_openList = 0;
    return hr;
  }
  return S_OK;
}

STDMETHODIMP COpenGlRenderDevice::EndDisplayList(ULONG* list) {
  if (!m_binding) return RecordError(E_UNEXPECTED);
  if (!list) return RecordError(E_INVALIDARG);
  if (!m_openList) return RecordError(E_FAIL);
  m_binding->glEndList();
  // The finished list passes to the caller, who frees it with DeleteDisplayList. Clearing the
  // member keeps the destructor and the next BeginDisplayList from deleting it.
  const GLuint open = m_openList;
  m_openList = 0;
  if (HRESULT hr = Check(); FAILED(hr)) return hr;
  *list = open;
  return S_OK;
}

STDMETHODIMP COpenGlRenderDevice::CallDisplayList(ULONG list) {
  if (!m_binding) return RecordError(E_UNEXPECTED);
  // OpenGL ignores a number without a list. The recorded commands change the current state just as
  // direct calls would.
  m_binding->glCallList(list);
  return Check();
}

STDMETHODIMP COpenGlRenderDevice::DeleteDisplayList(ULONG list) {
  if (!m_binding) return RecordError(E_UNEXPECTED);
  m_binding->glDeleteLists(list, 1);
  return Check();
}

// Text: the lines are drawn by GDI into a bitmap of one bit a pixel and
// handed to glBitmap at the raster position.

// The GDI objects of one DrawText, given back on every path in the order
// they were taken, the last first.
struct COpenGlRenderDevice::TextDrawing {
  HFONT font = nullptr;
  HDC desktop = nullptr;
  HDC memory = nullptr;
  HBITMAP dib = nullptr;
  HGDIOBJ oldBitmap = nullptr, oldFont = nullptr;
  // CLR_INVALID marks a colour as not saved; 0 would not do, being black.
  COLORREF oldText = CLR_INVALID, oldBack = CLR_INVALID;

  // Clears what it has restored, so the destructor's call after an early one does nothing. The
  // bitmap stays selected until the destructor.
  void RestoreMemoryDc() {
    if (!memory) return;
    if (oldFont) SelectObject(memory, oldFont);
    if (oldBack != CLR_INVALID) SetBkColor(memory, oldBack);
    if (oldText != CLR_INVALID) SetTextColor(memory, oldText);
    oldFont = nullptr;
    oldBack = oldText = CLR_INVALID;
  }
  // GDI does not properly delete a font or bitmap that is still selected into a DC, so both are
  // selected out first. The desktop DC came from GetDC and is released, not deleted.
  ~TextDrawing() {
    RestoreMemoryDc();
    if (memory && oldBitmap) SelectObject(memory, oldBitmap);
    if (memory) DeleteDC(memory);
    if (dib) DeleteObject(dib);
    if (font) DeleteObject(font);
    if (desktop) ReleaseDC(nullptr, desktop);
  }
};

STDMETHODIMP COpenGlRenderDevice::DrawText(BSTR text, FLOAT x, FLOAT y, FLOAT z, LPCOLESTR fontName, LONG height,
                                           COLORREF color, LONG centred) {
  if (!m_binding) return RecordError(E_UNEXPECTED);
  // Declared outside the try block, so its objects are freed on return and after an exception
  // alike.
  TextDrawing gdi;
  try {
    return DrawTextLines(gdi, text, x, y, z, fontName, height, color, centred);
  } catch (const std::bad_alloc&) {
    return RecordOutOfMemory();
  } catch (...) {
    return RecordError(E_UNEXPECTED);
  }
}

HRESULT COpenGlRenderDevice::DrawTextLines(TextDrawing& gdi, BSTR text, FLOAT x, FLOAT y, FLOAT z,
                                           LPCOLESTR fontName, LONG height, COLORREF color, LONG centred) {
  // An OLE colour: a system colour of any index; one it refuses goes on as
  // given (drawn as the colours of the other members are).
  COLORREF resolved = color;
  if (FAILED(OleTranslateColor(color, nullptr, &resolved))) resolved = color;
  const std::vector<std::string> lines = SplitTextLines(text);
  // No lines is a success, and no GDI object is made.
  if (lines.empty()) return S_OK;
  gdi.font = CreateLabelFont(fontName, height);
  if (!gdi.font) return RecordOsError(kErrOsError);
  gdi.desktop = GetDC(nullptr);
  if (!gdi.desktop) return RecordOsError(kErrOsError);
  // Line extents on the desktop DC.
  HGDIOBJ desktopFont = SelectObject(gdi.desktop, gdi.font);
  LONG widest = 0, total = 0;
  std::vector<LONG> lineHeights;
  const bool measured = MeasureTextLines(gdi.desktop, lines, &widest, &total, &lineHeights);
  // The font is taken out of the desktop DC before the result is tested, so that the error path
  // can delete it as well.
  SelectObject(gdi.desktop, desktopFont);
  if (!measured) return RecordOsError(kErrOsError);
  // Rounded up to a multiple of 32: a width of 33 gives 64 / 32 * 32 = 64, and 0 gives 32. Each
  // one-bit row then fills whole groups of 4 bytes.
  const LONG paddedWidth = std::max<LONG>(32, (widest + 31) / 32 * 32);
  const LONG rows = total + 1;
  std::vector<GLubyte> bits(static_cast<size_t>(paddedWidth / 8) * rows, 0);
  BITMAPINFO info{};
  // A positive height makes the DIB start with its bottom row, the order glBitmap expects, so no
  // row has to be flipped. At 32 bits a pixel is one DWORD.
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), paddedWidth, rows, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* pixels = nullptr;
  gdi.memory = CreateCompatibleDC(gdi.desktop);
  if (!gdi.memory) return RecordOsError(kErrOsError);
  gdi.dib = CreateDIBSection(gdi.memory, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
  if (!gdi.dib) return RecordOsError(kErrOsError);
  gdi.oldBitmap = SelectObject(gdi.memory, gdi.dib);
  gdi.oldText = SetTextColor(gdi.memory, RGB(0, 0, 0));
  gdi.oldBack = SetBkColor(gdi.memory, RGB(255, 255, 255));
  gdi.oldFont = SelectObject(gdi.memory, gdi.font);
  RECT all{0, 0, paddedWidth, rows};
  // A new DIB is all zero, which is black and would count as text. The fill also covers the extra
  // bottom row, which no line of text reaches.
  FillRect(gdi.memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  LONG top = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    RECT line{0, top, paddedWidth, top + lineHeights[i]};
    ExtTextOutA(gdi.memory, 0, top, ETO_OPAQUE, &line, lines[i].c_str(), static_cast<UINT>(lines[i].size()), nullptr);
    top += lineHeights[i];
  }
  // GDI may hold drawing calls back in a batch; they must be finished before the pixels are read
  // directly.
  GdiFlush();
  // One bit a pixel, bottom row first, set where the text is: the bottom
  // row (the extra one) holds background only.
  const auto* dibPixels = static_cast<const DWORD*>(pixels);
  const size_t stride = static_cast<size_t>(paddedWidth / 8);
  // Dark pixels become set bits, the leftmost in the highest bit: column 10 goes to byte 1 with
  // 0x80 >> 2 = 0x20. The halfway threshold settles the grey edges of smoothed letters.
  for (LONG row = 0; row < rows; ++row)
    for (LONG column = 0; column < paddedWidth; ++column)
      if ((dibPixels[static_cast<size_t>(row) * paddedWidth + column] & 0xFFFFFF) < 0x808080)
        bits[row * stride + column / 8] |= static_cast<GLubyte>(0x80 >> (column % 8));
  gdi.RestoreMemoryDc();
  COpenGlBinding& gl = *m_binding;
  // Set again because CreateTexture leaves the alignment at 1.
  gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // Must come before glRasterPos3f: the raster position takes over the colour in force at that
  // moment, and glBitmap draws with that.
  gl.glColor3f(float(ColorRedFraction(resolved)), float(ColorGreenFraction(resolved)),
               float(ColorBlueFraction(resolved)));
  // The point goes through the current matrices. If it falls outside the view the raster position
  // is invalid, and glBitmap draws nothing without raising an error.
  gl.glRasterPos3f(x, y, z);
  // The text block's rows run from the extra bottom row; it starts one row up.
  const GLfloat originX = On(centred) ? GLfloat(widest) / 2 : 0;
  // The origin is subtracted from the raster position. At a height of 20, centred text reaches 10
  // below and 10 above the point; otherwise the point is the top left corner. The horizontal
  // centre uses the measured width, so the padding does not shift the text.
  const GLfloat originY = On(centred) ? GLfloat(total) / 2 : GLfloat(total);
  // Skips the extra bottom row. With a widest line of 40 and a height of 20, the buffer has 21
  // rows of 8 bytes, 168 in all, and the 160 from byte 8 on are drawn.
  gl.glBitmap(paddedWidth, total, originX, originY, 0, 0, bits.data() + stride);
  return Check();
}

// Render memory: booked only by an accelerated context.

STDMETHODIMP COpenGlRenderDevice::GetVideoMemoryInUse(LONG* bytes) { return WindowMemoryInUse(bytes); }

// The memory calls pass straight to the window helpers; no figure is kept or altered here.
STDMETHODIMP COpenGlRenderDevice::BookVideoMemory(LONG bytes, VARIANT_BOOL* overBudget) {
  return WindowBook(bytes, overBudget);
}

STDMETHODIMP COpenGlRenderDevice::ReturnVideoMemory(LONG bytes) { return WindowReturn(bytes); }

STDMETHODIMP COpenGlRenderDevice::GetTrimRequest(LONG* bytes) { return WindowTrimRequest(bytes); }
