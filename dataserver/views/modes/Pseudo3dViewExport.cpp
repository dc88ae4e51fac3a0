// CPseudo3dView's export, printing and renderer choice: the surface's value
// table to the clipboard and to a text file, the print item, bitmaps,
// metafiles, the own clipboard format and the OpenGL renderer kind.
#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "dataserver/topography/gl/Pseudo3dGlSurface.h"
#include "dataserver/foundation/MessageCodes.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ParameterArchive.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/render3d/OpenGlSurface.h"
#include "dataserver/render3d/RendererSelectDialog.h"
#include "dataserver/topography/Pseudo3dRenderer.h"
#include "dataserver/views/base/MetafileClipboard.h"
#include "platform/win/WaitCursor.h"
#include "dataserver/views/modes/Pseudo3dView.h"
#include "dataserver/views/print/PrintProperties.h"
#include "dataserver/views/print/SurfaceArchive.h"
#include "dataserver/volume/SeriesFileDialog.h"
#include "platform/base/AtomicFile.h"
#include "platform/base/LastError.h"
#include "platform/base/PathLayer.h"
#include "platform/win/Clipboard.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

constexpr DWORD kMsgLowMemory = kMsgLowOnMemory;  // "System is low on memory."
constexpr DWORD kMsgCannotWriteFile = 0x13100CB8u;                 // "\"%s\"\nUnable to write to the file."
constexpr int kPrintItemUnits = 700;
// Both the label scales and the pen width in DrawToMetafile are multiplied by this, on top of the
// enlargements the user set in the print properties.
constexpr double kPrintScaleShare = 0.6;
constexpr int kMetafileMagnification = 10;
constexpr double kMetafileScale = 12.0;

// The value table prints micro-units: one sample, line and displayed value
// are 1e-6 while it lives; the factors the axes are labelled with come back.
class ValueUnits {
 public:
  // The three factors are read in the initialiser list, before the body overwrites them. The
  // renderer is held by reference and must outlive the scope.
  explicit ValueUnits(CPseudo3dRenderer& renderer)
      : m_renderer(renderer), m_kept{renderer.GetUnitFactor(0), renderer.GetUnitFactor(1), renderer.GetUnitFactor(2)} {
    m_renderer.SetXUnitFactor(1e-6);
    m_renderer.SetYUnitFactor(1e-6);
    m_renderer.SetZUnitFactor(1e-6);
  }
  ~ValueUnits() {
    m_renderer.SetXUnitFactor(m_kept[0]);
    m_renderer.SetYUnitFactor(m_kept[1]);
    m_renderer.SetZUnitFactor(m_kept[2]);
  }
  ValueUnits(const ValueUnits&) = delete;
  ValueUnits& operator=(const ValueUnits&) = delete;

 private:
  CPseudo3dRenderer& m_renderer;
  double m_kept[3];
};

// Holds the view's drawing lock for a scope.
class ViewLock {
 public:
  // The destructor gives the lock back, so the early returns in DrawToMetafile and ExportImageItem
  // cannot leave the view locked.
  explicit ViewLock(CRecordingView& view) : m_view(view) { m_view.LockView(); }
  ~ViewLock() { m_view.UnlockView(); }
  ViewLock(const ViewLock&) = delete;
  ViewLock& operator=(const ViewLock&) = delete;

 private:
  CRecordingView& m_view;
};

}  // namespace

CPrintProperties* CPseudo3dView::GetPrintProperties() {
  // Built once and then reused, so the profile is read on the first call alone. InitPseudo3d comes
  // first because the entries have to exist before the stored values are loaded into them.
  if (!m_printProperties) {
    m_printProperties.reset(new (std::nothrow) CPrintProperties);
    if (!m_printProperties) return nullptr;
    m_printProperties->InitPseudo3d();
    m_printProperties->LoadFromProfile();
  }
  return m_printProperties.get();
}

// Source of the text for both the clipboard and the file. The units object lives until the return
// value has been computed, so the text is built with the micro factors and the renderer gets its
// own back whether or not the copy succeeds. Without a renderer or a plane the result is FALSE and
// the text is left as it was.
BOOL CPseudo3dView::ValueText(BOOL second, CSafeString& text) {
  if (!m_renderer) return FALSE;
  Surface surface;
  if (!ExtractSurface(surface)) return FALSE;
  m_renderer->SetPixelAspect(m_aspectRatio);
  // Sample and line numbers and the displayed values.
  ValueUnits units(*m_renderer);
  return second ? m_renderer->CopyValuesAsList(text, surface.dataRect, surface.data.get(), surface.width,
                                               surface.width, surface.height)
                : m_renderer->CopyValuesAsTable(text, surface.dataRect, surface.data.get(), surface.width,
                                                surface.width, surface.height);
}

BOOL CPseudo3dView::CopySurfaceValuesToClipboard(BOOL second) {
  CWaitCursor wait;
  CSafeString text;
  if (!ValueText(second, text)) return FALSE;
  // CF_TEXT ends at a zero byte, so the block holds one byte more than the text: 10 characters
  // take 11 bytes.
  const size_t bytes = static_cast<size_t>(text.GetLength()) + 1;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (!block) return FALSE;
  if (void* into = GlobalLock(block)) {
    std::memcpy(into, static_cast<const char*>(text), bytes);
    GlobalUnlock(block);
  }
  BOOL handed = FALSE;
  if (::OpenClipboard(m_hWnd)) {
    // EmptyClipboard makes this window the clipboard's owner and has to come before
    // SetClipboardData.
    handed = ::EmptyClipboard() && ::SetClipboardData(CF_TEXT, block) != nullptr;
    ::CloseClipboard();
  }
  // Once SetClipboardData succeeds the system owns the block and it must not be freed here. In the
  // other cases it still belongs to this method and would leak.
  if (!handed) GlobalFree(block);
  return handed;
}

BOOL CPseudo3dView::SaveSurfaceValues(BOOL second) {
  CSafeString text;
  // The text is made before the dialog opens, so the user is not asked for a file name when there
  // is nothing to save.
  if (!ValueText(second, text)) return FALSE;
  CSafeString path;
  if (!AskSeriesFilePath(m_hWnd, TRUE, "txt", kValuesFilter, path)) return FALSE;
  // Exactly the text: a terminating zero has no place in a text file.
  std::string posix;
  // A path that cannot be converted skips the write, and both failures end in the same report.
  if (!yrel::platform::ToPosixPath(path, posix) ||
      !yrel::platform::WriteFileAtomically(posix, static_cast<const char*>(text),
                                           static_cast<size_t>(text.GetLength()))) {
    // Carries errno over to the Win32 last error before the message is reported, as later calls
    // may change errno.
    yrel::platform::SetLastErrorFromErrno();
    ReportMessage(kMsgCannotWriteFile, static_cast<const char*>(path));
    return FALSE;
  }
  return TRUE;
}

void CPseudo3dView::ChooseRenderer() {
  CRendererSelectDialog dialog(kRendererDialogOpenGl);
  dialog.m_renderer = m_rendererKind;
  if (dialog.DoModal() != IDOK) return;
  // Only 0 or 1 reaches the member and the profile, whatever the dialog hands back.
  m_rendererKind = std::clamp(dialog.m_renderer, 0, 1);
  WriteProfileLong("Render3D", "Renderer", m_rendererKind);
  // The OpenGL surface may not exist yet at this point. The choice is already stored, so it is
  // kept even if this allocation fails.
  if (!m_glSurface) m_glSurface.reset(new (std::nothrow) CPseudo3dGlSurface);
  if (!m_glSurface) {
    ReportMessage(kMsgLowMemory);
    return;
  }
  // Kind 1 adds the hardware flag, kind 0 leaves it out. The flags have to be set before
  // CreateSurface makes the window.
  m_glSurface->Window().SetCreationFlags(COpenGlSurface::kSurfaceFlags + (m_rendererKind == 1 ? COpenGlSurface::kHardware : 0));
  if (!m_glSurface->Window().HasWindow() && m_hWnd) m_glSurface->Window().CreateSurface(this, kOpenGlWindow);
}

BOOL CPseudo3dView::CalcPrintLayout(int item, const RECT* page, RECT* rect, double* scaleX, double* scaleY,
                                    int* keepAspect, int* drawsScaled) {
  if (item != 0 || !page || !rect || !scaleX || !scaleY || !keepAspect || !drawsScaled) return FALSE;
  const RECT& printable = *page;
  *rect = RECT{0, 0, kPrintItemUnits, kPrintItemUnits};
  // The smaller ratio wins, so the square fits both ways. A printable area of 1400 x 2100 from the
  // origin gives ratios 2 and 3, hence scale 2. The rectangle keeps its 700 units and is only
  // moved, by (1400 - 1400) / 2 = 0 across and (2100 - 1400) / 2 = 350 down.
  const double scale = std::min(static_cast<double>(printable.right - printable.left) / kPrintItemUnits,
                                static_cast<double>(printable.bottom - printable.top) / kPrintItemUnits);
  *scaleX = *scaleY = scale;
  *keepAspect = FALSE;
  *drawsScaled = TRUE;
  ::OffsetRect(rect, static_cast<int>((printable.left + printable.right - kPrintItemUnits * scale) / 2),
               static_cast<int>((printable.top + printable.bottom - kPrintItemUnits * scale) / 2));
  return TRUE;
}

BOOL CPseudo3dView::DrawPageItem(int item, CWnd* owner, int screenX, int screenY) {
  CPrintProperties* properties = item == 0 ? GetPrintProperties() : nullptr;
  return properties && properties->TrackMenu(owner ? owner->m_hWnd : nullptr, screenX, screenY);
}

// Serves printing as well as CopyToClipboard, which passes its own fixed scale. FALSE tells the
// caller that nothing usable was recorded.
BOOL CPseudo3dView::DrawToMetafile(CDC* dc, int index, const RECT* rect, double scaleX, double scaleY) {
  ViewLock lock(*this);
  if (index != 0 || !dc || !dc->GetSafeHdc() || !rect || !m_renderer) return FALSE;
  CPrintProperties* properties = GetPrintProperties();
  if (!properties) return FALSE;
  const double fonts = properties->GetFontEnlargement(0), lines = properties->GetLineEnlargement(0);
  // With a scale of 12 and a font enlargement of 1 the label scale is 12 * 1 * 0.6 = 7.2. The pen
  // width below takes the line enlargement but not the scale.
  const double labelX = scaleX * fonts * kPrintScaleShare, labelY = scaleY * fonts * kPrintScaleShare;
  const double pen = lines * kPrintScaleShare;
  HDC hdc = dc->GetSafeHdc();
  // The OpenGL mode branches off before a plane is extracted here; DrawOffScreen is not handed
  // one.
  if (m_diagramMode == kOpenGl) return DrawOffScreen(hdc, *rect, labelX, labelY, pen);
  Surface surface;
  return ExtractSurface(surface) && DrawSurface(hdc, *rect, surface, labelX, labelY, pen);
}

HBITMAP CPseudo3dView::RenderToBitmap(BOOL dib) {
  const RECT image = EffectiveImageRect();
  // The bitmap reaches from the client origin to the image's right and bottom edges, so OnDraw can
  // paint at its usual coordinates without an offset.
  return DrawIntoNewBitmap(dib, image.right, image.bottom, [this](HDC memory) {
    CDC dc(memory);
    OnDraw(&dc);
    return TRUE;
  });
}

BOOL CPseudo3dView::RenderToDC(HDC dc, int x, int y, int cx, int cy) {
  if (!m_renderer || !dc) return FALSE;
  Surface surface;
  if (!ExtractSurface(surface)) return FALSE;
  // The result of the drawing is not passed on: TRUE means that there was a renderer and that the
  // plane could be extracted.
  DrawSurface(dc, RECT{x, y, x + cx, y + cy}, surface);
  return TRUE;
}

BOOL CPseudo3dView::DrawImageFitted(CDC* dc, const RECT* rect) {
  if (!dc || !dc->GetSafeHdc() || !rect) return FALSE;
  Surface surface;
  if (!ExtractSurface(surface)) return FALSE;
  // Without a renderer nothing is drawn and the result is still TRUE, unlike RenderToDC, which
  // returns FALSE then.
  if (m_renderer) DrawSurface(dc->GetSafeHdc(), *rect, surface);
  return TRUE;
}

BOOL CPseudo3dView::ExportImageItem(CParameterArchive* archive, int index, int* cx, int* cy, DWORD* flags) {
  ViewLock lock(*this);
  if (index != 0 || !archive || !m_renderer) return FALSE;
  if (flags) *flags = 1;
  Surface surface;
  if (!ExtractSurface(surface)) return FALSE;
  RECT area{};
  GetClientRect(&area);
  ApplyColours();
  // The renderer lays the surface out for the area (without drawing).
  RECT layout = area;
  // Has to run before ExchangeSurface, which is given this renderer. It works on a copy of the
  // rectangle, so area still holds the client size for cx and cy.
  m_renderer->Render(nullptr, &layout, surface.dataRect, surface.data.get(), surface.width, surface.height,
                     surface.width, -1, -1, -1, TRUE);
  if (cx) *cx = area.right;
  if (cy) *cy = area.bottom;
  SurfacePicture picture;
  picture.surfaceRect = surface.dataRect;
  picture.sampleWidth = surface.width;
  picture.sampleHeight = surface.height;
  const BYTE* data = surface.data.get();
  // One byte per pixel, copied because the extracted plane ends with this call. The casts come
  // before the multiplication, as 50000 x 50000 pixels would overflow an int.
  picture.samples.assign(data, data + static_cast<size_t>(surface.width) * static_cast<size_t>(surface.height));
  // A local copy goes into the exchange, so the view's own settings cannot be changed by it.
  CRender3dProperties properties = m_renderProperties;
  archive->StartWriting();
  return ExchangeSurface(*archive, *m_renderer, properties, picture);
}

BOOL CPseudo3dView::CopyToClipboard() {
  // These two modes go to the base class as a bitmap; the others are recorded as a metafile below.
  if (m_diagramMode == kFilled || m_diagramMode == kProfileB) return CRecordingView::CopyToClipboard();
  if (!m_renderer || !m_hWnd) return FALSE;
  BeginUpdate();
  RECT picture{};
  GetClientRect(&picture);
  // A client rectangle starts at 0, 0, so scaling right and bottom is enough: 800 x 600 becomes
  // 8000 x 6000 logical units.
  picture.right *= kMetafileMagnification;
  picture.bottom *= kMetafileMagnification;
  HDC recorder = ::CreateMetaFile(nullptr);
  BOOL drawn = FALSE;
  if (recorder) {
    ::SetMapMode(recorder, MM_ANISOTROPIC);
    ::SetWindowOrgEx(recorder, picture.left, picture.top, nullptr);
    ::SetWindowExtEx(recorder, picture.right - picture.left, picture.bottom - picture.top, nullptr);
    CDC dc(recorder);
    drawn = DrawToMetafile(&dc, 0, &picture, kMetafileScale, kMetafileScale);
  }
  // The recorder must be closed even after failed drawing, because closing it yields the handle
  // that can then be deleted.
  HMETAFILE metafile = recorder ? ::CloseMetaFile(recorder) : nullptr;
  EndUpdate();
  if (recorder && !drawn) {
    // Drawing has said what went wrong, if anything.
    if (metafile) ::DeleteMetaFile(metafile);
    return FALSE;
  }
  // The own format joins while the clipboard is still open.
  const BOOL handed =
      PutMetafileOnClipboard(m_hWnd, metafile, picture.right, picture.bottom, [this] { CopyDataToClipboard(); });
  if (!handed) ReportMessage(kMsgLowMemory);
  return handed;
}
