/*
 * Holds one picture of a sheet in one of three forms and both draws it and hands it to a drag.
 * Each setter clears the old content first and sets m_kind only once the new content is in place;
 * Draw and OnRenderGlobalData then choose by m_kind. For a drag, PrepareDataSource merely
 * announces the format, and the data is built when OnRenderGlobalData is called.
 */
#include "dataserver/views/print/PrintSheetItem.h"

#include "dataserver/drawing/TextTable.h"
#include "dataserver/foundation/ParameterArchive.h"
#include "dataserver/foundation/Render3dProperties.h"
#include "dataserver/formats/ClipboardRecordBlock.h"
#include "dataserver/topography/Pseudo3dRenderer.h"
#include "dataserver/topography/gl/Pseudo3dGlRendering.h"
#include "dataserver/views/print/SheetTextTable.h"
#include "platform/win/gdi/WinGdi.h"

// Defined here, like the destructor, because the header only forward-declares the types held by
// unique_ptr, and deleting them needs the full types.
CPrintSheetItem::CPrintSheetItem() = default;

CPrintSheetItem::~CPrintSheetItem() { Clear(); }

// Drops the content only: place, scales and the two flags keep their values for the next content.
void CPrintSheetItem::Clear() {
  if (m_metafile) DeleteEnhMetaFile(m_metafile);
  m_metafile = nullptr;
  m_surface = SurfacePicture{};
  m_renderer.reset();
  m_renderProperties.reset();
  m_table.reset();
  m_kind = eEmpty;
}

// The item owns the handle from here on, and Clear deletes it. A null handle still empties the
// item.
BOOL CPrintSheetItem::SetEnhMetafile(HENHMETAFILE metafile) {
  Clear();
  if (!metafile) return FALSE;
  m_metafile = metafile;
  m_kind = eMetafile;
  drawsScaled = 0;
  keepAspect = 0;
  return TRUE;
}

BOOL CPrintSheetItem::LoadSurface(CParameterArchive& archive) {
  Clear();
  archive.StartReading();
  auto renderer = std::make_unique<CPseudo3dRenderer>();
  auto properties = std::make_unique<CRender3dProperties>();
  SurfacePicture picture;
  // Everything is read into locals, so a failed read leaves the item empty, not half filled.
  if (!ExchangeSurface(archive, *renderer, *properties, picture)) return FALSE;
  m_renderer = std::move(renderer);
  m_renderProperties = std::move(properties);
  m_surface = std::move(picture);
  m_kind = eSurface;
  drawsScaled = 1;
  return TRUE;
}

// The table must not be the item's own, since Clear destroys that before the copy is made.
BOOL CPrintSheetItem::SetTextTable(const CTextTable& table) {
  Clear();
  auto copy = std::make_unique<CTextTable>();
  if (!copy->CopyFrom(&table)) return FALSE;
  m_table = std::move(copy);
  m_kind = eTextTable;
  drawsScaled = 0;
  return TRUE;
}

BOOL CPrintSheetItem::Draw(HDC hdc, const RECT* target, double zoomX, double zoomY) {
  if (!hdc) return FALSE;
  // Written as !(zoom > 0) so that a NaN is turned away as well.
  if (!target || IsRectEmpty(target) || !(zoomX > 0) || !(zoomY > 0)) return TRUE;
  switch (m_kind) {
    case eTextTable: return m_table && DrawTable(hdc, target, *m_table, "Arial", 10);
    case eSurface: {
      if (m_surface.samples.empty() || !m_renderer) return FALSE;
      const SurfacePicture& p = m_surface;
      // The zoom scales this drawing's labels and lines; the renderer keeps its settings.
      if (m_renderer->GetSurfaceMode() == CPseudo3dRenderer::eSurfaceOpenGl) {
        CRender3dPropertiesEx lit;
        if (m_renderProperties) static_cast<CRender3dProperties&>(lit) = *m_renderProperties;
        return RenderLitSurface(*m_renderer, hdc, *target, p.surfaceRect, p.samples.data(), p.sampleWidth,
                                p.sampleHeight, p.sampleWidth, SurfaceLighting{&lit, nullptr}, 0.6 * zoomX, 0.6 * zoomY);
      }
      RECT rect = *target;
      // The last factor is the mean of the other two: zooms of 2 and 1 give 1.2, 0.6 and 0.9.
      return m_renderer->Render(hdc, &rect, p.surfaceRect, p.samples.data(), p.sampleWidth, p.sampleHeight,
                                p.sampleWidth, 0.6 * zoomX, 0.6 * zoomY, 0.3 * (zoomX + zoomY), TRUE);
    }
    case eMetafile: {
      // Without a buffer the call returns the size in bytes, so 0 means an unusable metafile.
      if (!m_metafile || GetEnhMetaFileBits(m_metafile, 0, nullptr) == 0) return FALSE;
      const int mode = SetMapMode(hdc, MM_ANISOTROPIC);
      const BOOL ok = PlayEnhMetaFile(hdc, m_metafile, target);
      if (mode) SetMapMode(hdc, mode);
      return ok;
    }
    default: return FALSE;
  }
}

COleDataSource* CPrintSheetItem::PrepareDataSource() {
  Empty();
  if (m_kind != eTextTable && m_kind != eSurface && m_kind != eMetafile) return nullptr;
  CClipboardRecordBlock block;
  DelayRenderData(static_cast<CLIPFORMAT>(block.GetFormat()));
  // This is the item itself, not a copy, so it must outlive the drag that asks for its data.
  return this;
}

BOOL CPrintSheetItem::OnRenderGlobalData(LPFORMATETC format, HGLOBAL* out) {
  CClipboardRecordBlock block;
  // A caller that brings its own memory in *out is refused; only a new block is handed out.
  if (!format || !out || *out || format->cfFormat != block.GetFormat()) return FALSE;
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  CClipboardRecordBlock::Values values;
  values.width = width;
  values.height = height;
  values.scaledWidth = static_cast<int32_t>(width * scaleX);
  values.scaledHeight = static_cast<int32_t>(height * scaleY);
  values.tag = keepAspect;
  BOOL ok = FALSE;
  switch (m_kind) {
    case eMetafile: ok = block.AppendMetafile(m_metafile, values); break;
    case eTextTable: ok = m_table && block.AppendTextTable(*m_table, values); break;
    case eSurface: {
      CParameterArchive archive;
      archive.StartWriting();
      ok = m_renderer && m_renderProperties && ExchangeSurface(archive, *m_renderer, *m_renderProperties, m_surface) &&
           block.AppendArchive(archive, values);
      break;
    }
    default: break;
  }
  // Detach is reached only after a successful append, so *out stays null on failure.
  if (!ok) return FALSE;
  *out = block.Detach();
  return *out != nullptr;
}
