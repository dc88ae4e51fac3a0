#pragma once
// CTopographyTiltBars: the manual tilt's two scroll bars of a topography
// pane, pitch (horizontal, along the bottom) and yaw (vertical, at the right
// edge), with the value tip that shows the angle while a bar moves and the
// drag that tilts by the moved pixels. The pane feeds it its scroll and
// mouse messages and says what follows a change (the bar's slopes, the
// commands to the topography view, the redraw).
//
// Ownership: a member of its pane; the bars and the tip are the pane's
// child windows. UI thread only.
#include <memory>
#include <string>

#include "dataserver/views/modes/AnnotationWindow.h"
#include "platform/afx/ScrollBar.h"

class CTopographyDialogBar;

class CTopographyTiltBars {
 public:
  // 0..1699 with a page of 100; the position is atan(slope) in tenths of a
  // degree plus 800.
  static constexpr UINT kPitchBar = 2209, kYawBar = 2210;
  static constexpr int kMaximum = 1699, kPage = 100, kCentre = 800;
  static int TiltPosition(double slope);
  static double TiltSlope(int position);

  CTopographyTiltBars() = default;
  ~CTopographyTiltBars();

  // Both bars made (hidden, range and page set) as children of `pane`
  // unless they are; FALSE when they cannot be.
  BOOL Create(CWnd* pane);
  BOOL IsCreated() const { return m_pitch && m_yaw; }
  CScrollBar* GetBar(UINT id) const { return id == kPitchBar ? m_pitch.get() : m_yaw.get(); }
  // The bar among the two that sent a scroll message, 0 for another.
  UINT FindBar(HWND from) const;
  // The bar's pitch on the horizontal bar, its yaw on the vertical one.
  void SetPositions(double pitch, double yaw);
  void Show(BOOL shown);
  // In a client area of cx x cy (at least 100 x 100): the yaw bar at the
  // right edge, full height less the pitch bar's, the pitch bar along the
  // bottom left of it; the corner square between them stays free.
  void Place(int cx, int cy);

  // A scroll message of bar `id`: line -10 (-1 with Ctrl), +10 (+1), page
  // -100 / +100, thumb to its position, clamped to the range; then the angle
  // in `tipFormat` (one double, degrees) in the value tip and *slope its
  // tangent. TRUE when the slope was set; the end of scrolling hides the tip.
  BOOL Scroll(UINT id, UINT code, int position, const char* tipFormat, double* slope);
  const std::string& GetTip() const { return m_tip; }
  CAnnotationWindow* GetTipWindow() const { return m_tipHwnd && ::IsWindow(m_tipHwnd) ? m_tipWindow : nullptr; }
  void CloseTip();

  // A left-button drag in manual-tilt mode: pitch and yaw grow by 0.005 a
  // moved pixel (x, y) and the bars follow. TRUE when the point moved.
  void BeginDrag(POINT at) { m_dragPoint = at; }
  BOOL Drag(POINT at, double* pitch, double* yaw);
  // The release: WM_COMMAND 1770 posted to the pane's parent and the bar's
  // manual-tilt mode ended with the fit "No fit".
  static void EndDrag(HWND pane, CTopographyDialogBar* bar);
  // WM_COMMAND 2962 sent to the pane's parent: the tilt changed.
  static void NotifyTiltChanged(HWND pane);

 private:
  void ShowTip(UINT id);

  CWnd* m_pane = nullptr;
  std::unique_ptr<CScrollBar> m_pitch, m_yaw;
  std::string m_tip;
  // The tip deletes itself with its window: it is used only while that lives.
  CAnnotationWindow* m_tipWindow = nullptr;
  HWND m_tipHwnd = nullptr;
  POINT m_dragPoint{0, 0};
};
