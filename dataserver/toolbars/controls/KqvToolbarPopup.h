#pragma once
// CKqvToolbarPopup: the palette a toolbar button opens beside itself. It
// shows its items in a grid, tracks the mouse from the opening press on,
// and when it closes sends WM_COMMAND (the opening button's id, its own
// window) to the toolbar control, which reads the choice.
//
// Owned and deleted by the toolbar control; the window is made at the first
// opening, hidden on close and destroyed with its owner. UI thread only.
#include <vector>

#include "dataserver/toolbars/controls/ToolbarButton.h"
#include "platform/afx/FrameWnd.h"

class CKqvToolbarPopup : public CMiniFrameWnd {
  DECLARE_DYNCREATE(CKqvToolbarPopup)
 public:
  CKqvToolbarPopup() = default;
  ~CKqvToolbarPopup() override;

  // Takes over the item; items are enabled, plain and without dither.
  void AddItem(CToolbarButton* item);
  void ClearItems();
  int GetItemCount() const { return static_cast<int>(m_items.size()); }
  CToolbarButton* GetItem(int index) const;
  void SetLayout(int rows, int columns, BOOL columnFirst);
  void SetBorder(int border) { m_border = border; }
  void SetMinCellSize(int width, int height) { m_minCellWidth = width, m_minCellHeight = height; }

  // The client size the items need (with the 2-pixel frame).
  SIZE CalcSize();
  // Places the items in the client rectangle.
  void LayoutItems(const RECT& client);
  // Opens beside the button's screen rectangle, fitted to the desktop.
  BOOL Open(CWnd* toolbar, UINT commandId, const RECT& buttonScreenRect);
  // Ends the popup: releases the capture, tells the toolbar, hides.
  void Close();

  BOOL TakeSelectionMade() {
    const BOOL made = m_selectionMade;
    m_selectionMade = FALSE;
    return made;
  }

  void PostNcDestroy() override {}

  CWnd* m_notifyWindow = nullptr;
  BOOL m_initialPress = FALSE;
  int m_rows = 0, m_columns = 0;
  int m_hotIndex = -1;
  BOOL m_columnFirst = TRUE;
  int m_spacing = 0, m_border = 0;
  int m_selectedIndex = -1;
  int m_minCellWidth = 0, m_minCellHeight = 0;
  BOOL m_selectionMade = FALSE;
  WORD m_commandId = 0;
  BOOL m_imageFollows = FALSE, m_textFollows = FALSE;
  int m_selectedValue = -1;

 protected:
  void OnPaint();
  BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnLButtonDblClk(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  LRESULT OnActivateApp(WPARAM active, LPARAM thread);
  LRESULT OnActivate(WPARAM state, LPARAM other);
  DECLARE_MESSAGE_MAP()

 private:
  int ItemAt(POINT point) const;
  void SetHot(int index);
  void Select(int index);
  int EffectiveColumns() const;
  int EffectiveRows() const;

  std::vector<CToolbarButton*> m_items;
  bool m_open = false;
};
