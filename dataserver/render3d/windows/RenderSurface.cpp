// The surface services of CRenderWindowBase: per-thread contexts, present
// and re-present, the swap test, the image cache, read-back into a DIB,
// the renderer texts and the calls into the render memory manager.
#include <emmintrin.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <new>
#include <vector>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/foundation/SafeString.h"
#include "dataserver/render3d/core/LibraryMessages.h"
#include "dataserver/render3d/device/RenderMemoryManager.h"
#include "dataserver/render3d/windows/RenderWindowBase.h"
#include "platform/base/ModuleThreadLocal.h"
#include "platform/gl/WinGl.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

constexpr GLenum kGlBgra = 0x80E1;  // GL_EXT_bgra
// The figure counts pixels of four bytes: 32768 * 4 = 131072 bytes. CopyToBitmap turns it into
// whole rows, 32 of them at a width of 1024, and a row wider than the whole band still gets a band
// of its own.
constexpr int kReadBackBandPixels = 32768;  // 128 KB of read-back a band

// A thread's band of read-back, kept from one read to the next. Not a
// thread_local object: that would keep the server that read loaded.
struct ReadBackBand {
  // Resized for each read. A vector keeps its capacity when it gets smaller, so later reads on the
  // same thread seldom allocate.
  std::vector<DWORD> pixels;
};
YREL_FIRST_STATIC yrel::platform::ModuleThreadLocal<ReadBackBand> g_readBackBands;

// `count` pixels with their fourth bytes cleared; whole 16-byte blocks of
// the target are stored past the cache.
void CopyClearingFourthBytes(DWORD* to, const DWORD* from, size_t count) {
  // The streaming store below faults on a target that is not 16-byte aligned, so up to three
  // pixels are copied singly first: a target at 0x1004 takes three and reaches 0x1010.
  size_t i = 0;
  for (; i < count && (reinterpret_cast<uintptr_t>(to + i) & 15) != 0; ++i) to[i] = from[i] & 0x00FFFFFF;
  const __m128i mask = _mm_set1_epi32(0x00FFFFFF);
  for (; i + 4 <= count; i += 4) {
    // Only the target was aligned; the source may start anywhere, hence the unaligned load.
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
    _mm_stream_si128(reinterpret_cast<__m128i*>(to + i), _mm_and_si128(v, mask));
  }
  // Streaming stores are weakly ordered. The fence puts them before all later stores, so whoever
  // is told afterwards that the pixels are ready finds them written.
  _mm_sfence();
  // The rest that fills no block: of 10 pixels to an aligned target, 8 go through the loop above
  // and 2 through this one.
  for (; i < count; ++i) to[i] = from[i] & 0x00FFFFFF;
}

// Reads the whole area as RGBA and tells whether every pixel's colour
// bytes are `value`.
bool AllPixels(COpenGlBinding& gl, int width, int height, std::vector<DWORD>& pixels, BYTE value) {
  gl.glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  if (gl.glGetError() != GL_NO_ERROR) return false;
  for (DWORD pixel : pixels) {
    const BYTE* bytes = reinterpret_cast<const BYTE*>(&pixel);
    if (bytes[0] != value || bytes[1] != value || bytes[2] != value) return false;
  }
  return true;
}

// The chain stops at the first step that fails, so after false the text may hold only part of the
// line.
bool AppendLine(CSafeString& text, LONG id, bool yes) {
  CSafeString answer;
  return text.Append("\n") && text.AppendTableString(id) && text.Append(" ") &&
         answer.LoadTableString(yes ? kTextYes : kTextNo) && text.Append(answer);
}

}  // namespace

// Having no binding is a success with nothing to do, so code that also serves a back end can call
// this without a test. The DC is fetched on a thread's first call and kept through the reference
// ThreadDc returns; RenderThreadDone gives the render thread's DC back.
HRESULT CRenderWindowBase::MakeContextCurrent() {
  if (!m_binding) return S_OK;
  if (m_kind != 0 && m_kind != 1) return RecordError(E_NOTIMPL);
  HDC& dc = ThreadDc();
  if (!dc) {
    dc = m_window ? GetDC(m_window) : nullptr;
    if (!dc) return RecordOsError(kErrOsError);
  }
  return ThreadContext().MakeCurrent(m_binding.get(), dc, ContextOptionsOf());
}

// Must run on the thread that called MakeContextCurrent, because context and DC are looked up per
// thread. A thread without a DC cannot have made the context current, so an unpaired call there
// fails.
HRESULT CRenderWindowBase::ReleaseContext() {
  if (!m_binding) return S_OK;
  if (!ThreadDc()) return RecordError(E_UNEXPECTED);
  return ThreadContext().ReleaseCurrent(m_binding.get());
}

// Swaps only when drawing goes to the back buffer; what was drawn to the front buffer is visible
// already. GL errors are checked before the swap, so an error returns with the image not yet
// shown. A back end, if there is one, is presented after the swap.
HRESULT CRenderWindowBase::Present() {
  if (m_binding) {
    HDC dc = ThreadDc();
    if (!dc) return RecordError(E_UNEXPECTED);
    GLint drawBuffer = GL_BACK;
    m_binding->glGetIntegerv(GL_DRAW_BUFFER, &drawBuffer);
    if (HRESULT hr = COpenGlBinding::CheckGlError(m_binding.get()); FAILED(hr)) return hr;
    if (drawBuffer == GL_BACK && !m_binding->SwapBuffers(dc)) return RecordOsError(kErrOsError);
  }
  if (m_backEnd) return m_backEnd->Present();
  return S_OK;
}

// Shows the last image again without rendering. An image drawn to another buffer than the back one
// needs no swap. With back-buffer drawing a second swap shows the same picture only if the first
// left the back buffer intact; otherwise E_NOTIMPL tells the caller that this way is closed.
HRESULT CRenderWindowBase::RepresentImage() {
  if (m_binding) {
    GLint drawBuffer = GL_BACK;
    m_binding->glGetIntegerv(GL_DRAW_BUFFER, &drawBuffer);
    if (drawBuffer != GL_BACK && drawBuffer != GL_FRONT_AND_BACK) return S_OK;
    return m_swapPreservesImage ? Present() : RecordError(E_NOTIMPL);
  }
  return m_backEnd ? m_backEnd->Present() : S_OK;
}

// Clears the back buffer to white, then to black, and compares it before and after Present. One
// colour would not do: if the swap exchanges the buffers and the front happens to be white, the
// white round passes, but the black round then gets that white back and fails. The context must
// already be current on the calling thread, and the window's picture is overwritten.
BOOL CRenderWindowBase::TestSwapPreservesImage() {
  RECT client{};
  if (!m_binding || !GetClientRect(&client) || IsRectEmpty(&client)) return FALSE;
  const int width = client.right - client.left, height = client.bottom - client.top;
  std::vector<DWORD> pixels;
  try {
    // Widened before the multiplication, so a large area does not overflow int.
    pixels.resize(static_cast<size_t>(width) * height);
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  COpenGlBinding& gl = *m_binding;
  SetNeutralPixelState(gl, true);
  // Ends the test on an error raised before or by the state change, so that the check in AllPixels
  // does not take it for a failed read.
  if (gl.glGetError() != GL_NO_ERROR) return FALSE;
  gl.glDrawBuffer(GL_BACK);
  gl.glReadBuffer(GL_BACK);
  for (BYTE value : {BYTE(255), BYTE(0)}) {
    const float c = value / 255.0f;
    gl.glClearColor(c, c, c, c);
    gl.glClear(GL_COLOR_BUFFER_BIT);
    if (!AllPixels(gl, width, height, pixels, value)) return FALSE;
    if (FAILED(Present()) || !AllPixels(gl, width, height, pixels, value)) return FALSE;
  }
  return TRUE;
}

// The old image is invalidated first, so every later failure leaves the cache empty rather than
// stale. A missing or hidden window answers TRUE although nothing is stored; RestoreCachedImage
// then goes by IsValid, not by this answer.
BOOL CRenderWindowBase::CacheImage() {
  if (!m_imageCache) return FALSE;
  m_imageCache->Invalidate();
  if (!m_binding) return FALSE;
  if (!m_window || !IsWindowVisible(m_window)) return TRUE;
  RECT client{}, clip{};
  GetClientRect(&client);
  HDC dc = ThreadDc();
  // The clip box must be one rectangle equal to the client area. Where another window covers part
  // of this one, the pixels there need not belong to this window, and the cache would keep them as
  // part of the image.
  if (!dc || GetClipBox(dc, &clip) != SIMPLEREGION || !EqualRect(&clip, &client)) return FALSE;
  return SUCCEEDED(m_imageCache->Store(m_binding.get(), client.right, client.bottom, FALSE)) &&
         m_imageCache->IsValid();
}

BOOL CRenderWindowBase::RestoreCachedImage() {
  if (!m_imageCache || !m_binding || !m_imageCache->IsValid()) return FALSE;
  return SUCCEEDED(m_imageCache->Restore(m_binding.get(), FALSE));
}

// Sizes the surface to the window's client area or, without a live window, to the GL viewport,
// then fills it from GL or, with no binding, from the back end. `binding` takes precedence over
// the window's own. Both GL paths leave pixels as 0x00RRGGBB.
HRESULT CRenderWindowBase::CopyToBitmap(CDibSurface* surface, BOOL fromBackBuffer, COpenGlBinding* binding) {
  if (!surface) return RecordError(E_INVALIDARG);
  COpenGlBinding* reader = binding ? binding : m_binding.get();
  RECT rect{};
  if (m_window && IsWindow(m_window)) {
    if (!GetClientRect(&rect)) return RecordOsError(kErrOsError);
  } else if (reader) {
    GLint viewport[4] = {0, 0, 0, 0};
    reader->glGetIntegerv(GL_VIEWPORT, viewport);
    if (HRESULT hr = COpenGlBinding::CheckGlError(reader); FAILED(hr)) return hr;
    // The viewport comes as origin and size, the RECT needs edges: {10, 20, 640, 480} becomes {10,
    // 20, 650, 500}, which gives width 640 and height 480 again below.
    rect = RECT{viewport[0], viewport[1], viewport[0] + viewport[2], viewport[1] + viewport[3]};
  } else {
    return RecordError(E_UNEXPECTED);
  }
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  if (HRESULT hr = surface->Resize(width, height); FAILED(hr)) return hr;
  // An empty area is a success, with the surface already resized to it. The band computation below
  // divides by the width and relies on this return.
  if (width <= 0 || height <= 0) return S_OK;
  if (reader) {
    COpenGlBinding& gl = *reader;
    // A context the caller has current is used and left current; only one made current here is
    // released again. Every exit after this point therefore has to test madeCurrent.
    const bool madeCurrent = !gl.wglGetCurrentContext();
    if (madeCurrent) {
      if (HRESULT hr = MakeContextCurrent(); FAILED(hr)) return hr;
    }
    SetNeutralPixelState(gl, true);
    gl.glReadBuffer(fromBackBuffer ? GL_BACK : GL_FRONT);
    auto* bits = static_cast<DWORD*>(surface->GetBits());
    const size_t count = static_cast<size_t>(width) * height;
    HRESULT hr = S_OK;
    if (gl.IsExtensionSupported("GL_EXT_bgra")) {
      // Both bottom-up. Band by band into a scratch buffer that stays in
      // the cache, then into the bitmap with its fourth bytes cleared,
      // stored past the cache so the bitmap is not read first.
      const int band = std::max(1, kReadBackBandPixels / width);
      // The buffer belongs to the calling thread, so two threads reading at once do not share it.
      // No buffer for the thread and no memory to enlarge it are handled alike, as out of memory.
      ReadBackBand* kept = g_readBackBands.Get();
      bool room = kept != nullptr;
      if (room) {
        try {
          kept->pixels.resize(static_cast<size_t>(band) * width);
        } catch (const std::bad_alloc&) {
          room = false;
        }
      }
      if (!room) {
        if (madeCurrent) ReleaseContext();
        return RecordOutOfMemory();
      }
      std::vector<DWORD>& scratch = kept->pixels;
      // Width 1000 and height 100 give 32 rows a band, read as 32, 32, 32 and 4. The first failed
      // read ends the loop, leaving the earlier bands in the bitmap.
      for (int y = 0; y < height && SUCCEEDED(hr); y += band) {
        const int rows = std::min(band, height - y);
        gl.glReadPixels(rect.left, rect.top + y, width, rows, kGlBgra, GL_UNSIGNED_BYTE, scratch.data());
        hr = COpenGlBinding::CheckGlError(reader);
        if (SUCCEEDED(hr))
          CopyClearingFourthBytes(bits + static_cast<size_t>(y) * width, scratch.data(),
                                  static_cast<size_t>(rows) * width);
      }
    } else {
      std::vector<BYTE> rgb;
      try {
        rgb.resize(count * 3);
      } catch (const std::bad_alloc&) {
        if (madeCurrent) ReleaseContext();
        return RecordOutOfMemory();
      }
      // The loop below walks three bytes a pixel with no gap between rows, so the buffer must be
      // filled without row padding.
      gl.glReadPixels(rect.left, rect.top, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
      hr = COpenGlBinding::CheckGlError(reader);
      if (SUCCEEDED(hr)) {
        const BYTE* in = rgb.data();
        // Builds the same layout as the BGRA path: the bytes 0x11, 0x22, 0x33 (red, green, blue)
        // become 0x00112233.
        for (size_t i = 0; i < count; ++i, in += 3) bits[i] = (DWORD(in[0]) << 16) | (DWORD(in[1]) << 8) | in[2];
      }
    }
    if (madeCurrent) ReleaseContext();
    return hr;
  }
  // Without a GL reader the back end draws into the surface's own DC, so no pixel conversion is
  // needed here.
  if (m_backEnd) return m_backEnd->CopyToDC(surface->GetDC(), fromBackBuffer);
  return RecordError(kErrNoDirect3dDevice);
}

// Without a library the text stays empty and the result is S_OK, so success alone does not mean
// there is a name. For GL the text is the renderer, a comma and the vendor; a null from
// glGetString counts as an empty string, so the comma is there even then.
HRESULT CRenderWindowBase::GetRendererName(CSafeString* text) {
  if (!text) return RecordError(E_INVALIDARG);
  text->Empty();
  if (m_kind <= 1) {
    if (!m_binding) return S_OK;
    if (HRESULT hr = MakeContextCurrent(); FAILED(hr)) return hr;
    const char* renderer = reinterpret_cast<const char*>(m_binding->glGetString(GL_RENDERER));
    const char* vendor = reinterpret_cast<const char*>(m_binding->glGetString(GL_VENDOR));
    ReleaseContext();
    if (!text->Assign(renderer ? renderer : "") || !text->Append(", ") || !text->Append(vendor ? vendor : ""))
      return RecordOutOfMemory();
    return S_OK;
  }
  return m_backEnd ? m_backEnd->GetDeviceName(text, 0) : S_OK;
}

HRESULT CRenderWindowBase::GetRendererVersion(CSafeString* text) {
  if (!text) return RecordError(E_INVALIDARG);
  text->Empty();
  if (m_kind <= 1) {
    if (!m_binding) return S_OK;
    if (HRESULT hr = MakeContextCurrent(); FAILED(hr)) return hr;
    const char* version = reinterpret_cast<const char*>(m_binding->glGetString(GL_VERSION));
    ReleaseContext();
    return text->Assign(version ? version : "") ? S_OK : RecordOutOfMemory();
  }
  return m_backEnd ? m_backEnd->GetVersionText(text) : S_OK;
}

// Makes a temporary device and asks it for its limits, then writes one line for each answer.
// Device and context are given back before the text is built, so the text steps need no clean-up
// of their own.
HRESULT CRenderWindowBase::GetCapabilityReport(CSafeString* text) {
  if (!text) return RecordError(E_INVALIDARG);
  text->Empty();
  if (HRESULT hr = MakeContextCurrent(); FAILED(hr)) return hr;
  // MakeRenderer records its own error when it fails, which is why that error is returned below;
  // E_UNEXPECTED is recorded here only when there is neither a binding nor a back end.
  IRenderDevice* renderer = m_binding || m_backEnd ? MakeRenderer() : nullptr;
  if (!renderer) {
    ReleaseContext();
    return m_binding || m_backEnd ? GetRecordedError() : RecordError(E_UNEXPECTED);
  }
  LONG budget = 0, minimum = 0, maximum = 0;
  VARIANT_BOOL nonSquare = 0, palette = 0, ia = 0, bgra = 0, rgba = 0;
  HRESULT hr = renderer->GetVideoMemoryBudget(&budget);
  if (SUCCEEDED(hr)) hr = renderer->GetTextureSizeRange(&minimum, &maximum);
  if (SUCCEEDED(hr)) hr = renderer->SupportsNonSquareTextures(&nonSquare);
  if (SUCCEEDED(hr)) hr = renderer->SupportsPaletteTextures(&palette);
  if (SUCCEEDED(hr)) hr = renderer->SupportsIntensityAlphaTextures(&ia);
  if (SUCCEEDED(hr)) hr = renderer->SupportsBgraTextures(&bgra);
  if (SUCCEEDED(hr)) hr = renderer->SupportsRgbaTextures(&rgba);
  renderer->Release();
  ReleaseContext();
  // A recorded error says more than the plain result, so it is preferred; hr is the fallback when
  // nothing was recorded.
  if (FAILED(hr)) return GetRecordedError() < 0 ? GetRecordedError() : hr;
  CSafeString line;
  // The budget is shown in units of 1048576 bytes with one decimal: 50331648 gives 48.0. The
  // square-texture line is the negated answer, "yes" when non-square textures are not supported. A
  // step that fails leaves the lines already added in the text.
  bool ok = line.FormatTableString(kTextBoardMemory, "%.1lf", budget / 1048576.0) && text->Append(line) &&
            text->Append("\n") &&
            line.FormatTableString(kTextTextureSizeRange, "%ld %ld", static_cast<long>(minimum),
                                   static_cast<long>(maximum)) &&
            text->Append(line) &&
            AppendLine(*text, kTextSquareTextures, !nonSquare) && AppendLine(*text, kTextPaletteTextures, palette) &&
            AppendLine(*text, kTextIntensityAlphaTextures, ia) && AppendLine(*text, kTextBgraTextures, bgra) &&
            AppendLine(*text, kTextRgbaTextures, rgba);
  return ok ? S_OK : RecordOutOfMemory();
}

// Render memory.

HRESULT CRenderWindowBase::GetVideoMemorySize(LONG* bytes) {
  if (!bytes) return RecordError(E_INVALIDARG);
  // The manager counts in 64 bits, the caller gets a LONG. Larger sizes are capped: 3221225472
  // bytes are reported as 2147483647 instead of wrapping to a negative number.
  const int64_t size = TheRenderMemoryManager().GetVideoMemorySize();
  *bytes = size > INT32_MAX ? INT32_MAX : static_cast<LONG>(size);
  return S_OK;
}

LONG CRenderWindowBase::SetVideoMemoryRatio(double ratio) { return TheRenderMemoryManager().SetUsageRatio(ratio); }

HRESULT CRenderWindowBase::GetVideoMemoryBudget(LONG* bytes) {
  if (!bytes) return RecordError(E_INVALIDARG);
  *bytes = TheRenderMemoryManager().GetBudget();
  return S_OK;
}

HRESULT CRenderWindowBase::GetVideoMemoryInUse(LONG* bytes) {
  if (!bytes) return RecordError(E_INVALIDARG);
  *bytes = TheRenderMemoryManager().GetInUse();
  return S_OK;
}

// Bookings are kept under the window's address, so ReturnVideoMemory and GetTrimRequest must be
// called on the same object.
HRESULT CRenderWindowBase::BookVideoMemory(LONG bytes, BOOL* pending) {
  if (!pending) return RecordError(E_INVALIDARG);
  return TheRenderMemoryManager().Book(this, bytes, pending);
}

// Passes the amount on as a negative change: 4096 becomes -4096. A negative argument would turn
// the return into a further booking, and the smallest LONG could not be negated at all.
HRESULT CRenderWindowBase::ReturnVideoMemory(LONG bytes) {
  if (bytes < 0) return RecordError(E_INVALIDARG);
  return TheRenderMemoryManager().ChangeBooking(this, -bytes);
}

// Run passes this amount to NotifyReleaseResources when the trim event wakes the render thread.
LONG CRenderWindowBase::GetTrimRequest() { return TheRenderMemoryManager().GetTrimRequest(this); }
