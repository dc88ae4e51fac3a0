#pragma once
// CPrintSheetItem: one picture on a print sheet: an enhanced metafile, a
// pseudo-3D surface of an image plane, or a table of texts, with its place
// (page units), its enlargement and whether it keeps its aspect ratio. It
// draws itself into any device context and is the data source that drags
// it to other windows in the program's own image data format.
//
// Owner: the print sheet's item list; window thread only.
#include <memory>

#include "dataserver/views/print/SurfaceArchive.h"
#include "platform/afx/OleDataSource.h"

class CParameterArchive;
class CPseudo3dRenderer;
class CTextTable;
struct CRender3dProperties;

class CPrintSheetItem : public COleDataSource {
 public:
  enum Kind { eEmpty = 0, eTextTable = 1, eSurface = 3, eMetafile = 5 };

  CPrintSheetItem();
  ~CPrintSheetItem() override;

  void Clear();
  // Takes the handle; FALSE for null.
  BOOL SetEnhMetafile(HENHMETAFILE metafile);
  // FALSE (and an empty item) for an archive that is not a whole surface.
  BOOL LoadSurface(CParameterArchive& archive);
  BOOL SetTextTable(const CTextTable& table);

  // Draws into `target` (logical units of `hdc`) with zoom factors for
  // items that draw scaled; 1 for an empty target (nothing drawn).
  BOOL Draw(HDC hdc, const RECT* target, double zoomX, double zoomY);
  // The item offering the own format for delayed rendering, or null.
  COleDataSource* PrepareDataSource();
  BOOL OnRenderGlobalData(LPFORMATETC format, HGLOBAL* out) override;

  int Kind() const { return m_kind; }
  const CTextTable* Table() const { return m_table.get(); }
  const SurfacePicture& Surface() const { return m_surface; }

  RECT rect{};  // unscaled, page units; its top left is the position on the page
  double scaleX = 1.0, scaleY = 1.0;
  int drawsScaled = 0;
  int keepAspect = 1;

 private:
  int m_kind = eEmpty;
  HENHMETAFILE m_metafile = nullptr;
  SurfacePicture m_surface;
  std::unique_ptr<CPseudo3dRenderer> m_renderer;
  std::unique_ptr<CRender3dProperties> m_renderProperties;
  std::unique_ptr<CTextTable> m_table;
};
