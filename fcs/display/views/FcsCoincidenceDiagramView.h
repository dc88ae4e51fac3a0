#pragma once
// CFcsCoincidenceDiagramView: the coincidence pane of the coincidence view.
// For the current entry it shows the frequency image of the two channels'
// count rates (CFcsCoincidenceImage) stretched into a square with its axes
// and a colour legend beside it; it is built again when the current entry
// changes (1387) and on a refresh, and copied as a picture like the
// diagram panes.
//
// Owner: its parent view (framework-deleted window). Threads: the main
// thread.
#include <memory>

#include "dataserver/topography/DiagramAxis.h"
#include "fcs/display/ui/FcsCoincidenceImage.h"
#include "fcs/display/ui/FcsView.h"

class CFcsCoincidenceDiagramView : public CFcsView {
  DECLARE_DYNCREATE(CFcsCoincidenceDiagramView)
 public:
  static constexpr UINT kBuildCommand = 1387;
  CFcsCoincidenceDiagramView() { SetKind(kFcsViewCoincidence); }
  ~CFcsCoincidenceDiagramView() override;
  // From the document's data; FALSE leaves the view without an image.
  BOOL BuildImage(IFcsData& data, int g, int repeat);
  BOOL IsReady() const { return m_bitmap != nullptr && m_image.IsReady() && m_axes[0] && m_axes[1]; }
  // The axis of the first (0) or second (1) channel's rates, or null.
  CDiagramAxis* GetAxis(int axis) const { return axis == 0 || axis == 1 ? m_axes[axis].get() : nullptr; }
  const CFcsCoincidenceImage& Image() const { return m_image; }
  HBITMAP GetBitmap() const { return m_bitmap; }
  // Diagram, axes and legend in the rectangle (a negative scale: screen
  // fonts at scale 1; no context: the window's); FALSE leaves the
  // rectangle white.
  BOOL Draw(HDC dc, const RECT& target, double scale);
  // The square the image is stretched into by the last Draw.
  const RECT& GetImageRect() const { return m_square; }
  static RECT PreferredRect() { return RECT{0, 0, 240, 180}; }
  // The window's drawing: Draw into the client area with screen fonts.
  void OnDraw(CDC* dc) override;

  // The image of the data's current entry, drawn at once.
  void RefreshView();
  // The multi-pane view's refresh reaches the pane by this name.
  void OnDisplayModeActivated() override { RefreshView(); }
  BOOL GetPreferredSize(RECT& size) override {
    size = PreferredRect();
    return TRUE;
  }
  BOOL CanCopyPicture() const { return IsReady(); }
  // Drawn at 0.8 times the larger scale.
  BOOL DrawPicture(HDC dc, int left, int top, int right, int bottom, double scaleX, double scaleY);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void FreeBitmap();
  CFcsCoincidenceImage m_image;
  HBITMAP m_bitmap = nullptr;
  std::unique_ptr<CDiagramAxis> m_axes[2];  // counts per second, shown in kHz
  RECT m_square{};
};
