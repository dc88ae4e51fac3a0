#pragma once
// CSpectralRoiPseudo3dView: the spectrum of one element of the
// spectral-region view as a surface over wavelength (x, the bands) and time
// (y, the time points), the height the region's mean in that band at that
// time (fractions of the full scale as bytes, 0 .. 255). The palette is
// the recording's own lookup tables (channels 2, 1 and 0 as blue, green and
// red); the rotation, tilt and height are shared by every such pane of the
// view.
//
// DrawPseudo3dItem is the item drawing of the pseudo-3D panes of the
// analysis views and of the topography surface pane: into metafiles a
// filled or profile surface goes as a bitmap of the pane, everything else
// as the renderer's vector output.
//
// Ownership: created by CSpectralRoiView::CreatePanes, a child of that
// view; owns its height grid. Threads: the user-interface thread.
#include <vector>

#include "dataserver/views/modes/Pseudo3dView.h"

class CSpectralRoiView;

BOOL DrawPseudo3dItem(CPseudo3dView* pane, CDC* dc, int item, const RECT* rect, double scaleX, double scaleY);
// Where DrawPseudo3dItem stretches a bw x bh bitmap in rect: its aspect kept
// (rounded), the longer side filling rect, at least 1 x 1, centred; a bitmap
// without pixels gets 1 x 1.
RECT FitPseudo3dBitmap(const RECT& rect, int bw, int bh);

class CSpectralRoiPseudo3dView : public CPseudo3dView {
  DECLARE_DYNCREATE(CSpectralRoiPseudo3dView)
 public:
  CSpectralRoiPseudo3dView();
  ~CSpectralRoiPseudo3dView() override;

  void SetOwner(CSpectralRoiView* owner) { m_owner = owner; }
  // Stores the element index, then the base's first update.
  void SetRegionIndex(int index);
  int GetRegionIndex() const { return m_region; }
  // The grid from the region job's time series of the element; FALSE (grid
  // unchanged) when the job has none.
  BOOL LoadRegionData();
  void Update();
  void ApplyLookupTablePalette();
  int GetGridWidth() const { return m_width; }
  int GetGridHeight() const { return m_height; }
  const std::vector<BYTE>& GetGrid() const { return m_grid; }

  BOOL GetSurfaceData(BYTE** data, int* width, int* height) override;
  BOOL CreateRenderer(BOOL silent) override;
  void OnViewAnglesChanged() override;
  BOOL DrawToMetafile(CDC* dc, int index, const RECT* rect, double scaleX, double scaleY) override;
  COLORREF GetBackgroundColour() const override;

 private:
  CSpectralRoiView* m_owner = nullptr;
  int m_region = -1;
  int m_width = 0, m_height = 0;
  std::vector<BYTE> m_grid;
};
