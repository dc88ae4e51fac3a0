#pragma once
// CTopographyGradientHistoView: the gradient histogram pane of the
// topography display mode: the levels of the gradient image it derives from
// the height map (and keeps until new results come) as green bars over a
// slope axis, with the read-out "Rdq" (the slopes' root mean square) below
// the diagram, which the right button copies to the clipboard.
//
// A child window of CTopographyView (see CTopographyDiagramView); owns its
// gradient image. UI thread only.
#include <string>

#include "dataserver/topography/views/TopographyDiagramView.h"

class CTextTable;

class CTopographyGradientHistoView : public CTopographyDiagramView {
  DECLARE_DYNCREATE(CTopographyGradientHistoView)
 public:
  static constexpr UINT kCmdCopyParameters = 1552;

  CTopographyGradientHistoView();
  ~CTopographyGradientHistoView() override;

  // The kept gradient image, made and computed on first use or when asked;
  // null without a height map or when it cannot be computed.
  CImageDataStore* GetGradientImage(BOOL recompute);
  // Cells 1 to 3 of row 0: "Rdq", the value, the unit.
  BOOL GetGradientTexts(CTextTable* table);
  BOOL GetGradientText(std::string* text);
  BOOL CopyGradientParameters();
  // Drops the gradient image and the diagram.
  void DiscardGradient();

  BOOL BuildDiagram(BOOL resetZoom, BOOL resetCursors) override;
  BOOL DrawReadout(RECT* rect, HDC dc, BOOL measureOnly, double fontScale) override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  CImageDataStore* m_gradient = nullptr;
};
