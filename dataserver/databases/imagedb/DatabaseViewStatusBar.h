#pragma once
// CDatabaseViewStatusBar: the four byte-count panes under a database view:
// the database's total size, the selection, the current recording and the
// database clipboard. The document sets the values; the bar lays its panes
// out on every resize and paints "label  count" in each.
// Owner: the database document (deleted by it); main thread only.
#include <string>

#include "platform/afx/ControlBar.h"

class CDatabaseViewStatusBar : public CControlBar {
 public:
  static constexpr int kPaneCount = 4;
  enum Pane { kTotal, kSelected, kCurrent, kClipboard };

  static constexpr int kBarHeight = 28;
  // Creates the bar as a visible child strip (control id 4128) of the frame,
  // docked at its bottom edge.
  BOOL CreateBar(CWnd* frame);
  // As wide as the frame, kBarHeight high.
  CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
  void SetPaneValue(int index, ULONGLONG bytes);
  ULONGLONG GetPaneValue(int index) const { return index >= 0 && index < kPaneCount ? m_values[index] : 0; }
  RECT GetPaneRect(int index) const { return index >= 0 && index < kPaneCount ? m_panes[index] : RECT{}; }
  // "Total :  1.500 MByte" and the like.
  std::string GetPaneText(int index) const;
  // The byte count as a pane shows it.
  static std::string FormatBytes(ULONGLONG bytes);
  void LayOut(int width, int height);
  // The font the panes are written in: the bar's template font.
  HFONT GetFont() const { return m_font; }
  ~CDatabaseViewStatusBar() override;

 protected:
  void OnSize(UINT, int cx, int cy) { LayOut(cx, cy); }
  void OnPaint();
  DECLARE_MESSAGE_MAP()

 private:
  RECT m_panes[kPaneCount] = {};
  ULONGLONG m_values[kPaneCount] = {};
  HFONT m_font = nullptr;
};
