#pragma once
// CReportPicture: a diagram in a report document, held as a metafile and
// drawn on screen from a bitmap rendered once per cell size.
//
// Owner: the report document. Threads: the main thread.
#include "fcs/display/report/ReportObject.h"

class CReportPicture : public CReportObject {
 public:
  CReportPicture() = default;
  ~CReportPicture() override;

  // The data handle is an HENHMETAFILE.
  HANDLE GetData() override;
  int SetData(HANDLE metafile) override;
  int IsPicture() const override { return 1; }
  int Draw(HDC dc, const RECT& clip, const RECT& object, int cellWidth, int cellHeight, HFONT font,
           BOOL inverted) override;
  int Print(HDC dc, const ReportPageLayout& layout, const RECT& body, const RECT& object, int penWidth) override;

  // How often the metafile was rendered into the cached bitmap.
  int GetRenderCount() const { return m_renders; }

 private:
  void DropBitmap();

  HENHMETAFILE m_metafile = nullptr;
  HBITMAP m_bitmap = nullptr;
  SIZE m_bitmapSize{0, 0};  // pixels
  int m_renders = 0;
};
