#pragma once
// A bar docked at an edge of its frame (dialog bars, tool bars, status
// bars). Commands from its controls go to the frame's routing; in idle time
// its controls are enabled by the command handlers that exist.
//
// Ownership: the frame's or program's member; its window is a child of the frame.
#include "platform/afx/Wnd.h"

#define CBRS_SIZE_DYNAMIC 0x0004L
#define CBRS_TOOLTIPS 0x0010L
#define CBRS_FLYBY 0x0020L
#define CBRS_BORDER_LEFT 0x0100L
#define CBRS_BORDER_TOP 0x0200L
#define CBRS_BORDER_RIGHT 0x0400L
#define CBRS_BORDER_BOTTOM 0x0800L
#define CBRS_ALIGN_LEFT 0x1000L
#define CBRS_ALIGN_TOP 0x2000L
#define CBRS_ALIGN_RIGHT 0x4000L
#define CBRS_ALIGN_BOTTOM 0x8000L
#define CBRS_ALIGN_ANY 0xF000L
#define CBRS_TOP (CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM)
#define CBRS_BOTTOM (CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP)
#define CBRS_LEFT (CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT)
#define CBRS_RIGHT (CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT)

// What CalcDynamicLayout is asked for.
#define LM_STRETCH 0x01
#define LM_HORZ 0x02
#define LM_MRUWIDTH 0x04
#define LM_HORZDOCK 0x08
#define LM_VERTDOCK 0x10
#define LM_LENGTHY 0x20
#define LM_COMMIT 0x40

class CFrameWnd;

class CControlBar : public CWnd {
  DECLARE_DYNAMIC(CControlBar)
 public:
  ~CControlBar() override;
  // The bar's size when docked (`horizontal`: along the top or bottom).
  virtual CSize CalcFixedLayout(BOOL stretch, BOOL horizontal);
  // The size for a length along the bar's edge and the LM_ mode; the frame
  // asks this when it lays out its bars. Base: the fixed layout.
  virtual CSize CalcDynamicLayout(int length, DWORD mode);
  virtual void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler);
  DWORD GetBarStyle() const { return m_dwStyle; }
  void SetBarStyle(DWORD style) { m_dwStyle = style; }
  void EnableDocking(DWORD style) { m_dwDockStyle = style; }
  DWORD GetDockStyle() const { return m_dwDockStyle; }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  // Draws the edges the bar style names (CBRS_BORDER_LEFT ...) along the
  // sides of `rect`, each an etched line of two pixels (shadow outside,
  // highlight inside), and takes them off `rect`. The bar draws them after
  // erasing its background; a bar that paints its whole face calls it then.
  void DrawBorders(HDC dc, RECT& rect) const;

  CFrameWnd* m_pDockSite = nullptr;

 protected:
  // Creates the bar's window on the parent and docks it at the style's edge
  // (defaultAlign when the style names none).
  BOOL CreateBar(CWnd* parent, DWORD style, UINT id, DWORD defaultAlign);
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  DWORD m_dwStyle = 0;
  DWORD m_dwDockStyle = 0;
  CSize m_sizeDefault;
};
