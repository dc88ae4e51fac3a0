#pragma once
// CMultiPaneRecordingView: the base of the analysis views. It shows no image
// of its own: its panes (child windows, typically an image pane and diagram
// or table panes) lie in a pane tree that places them side by side or
// stacked, with splitter bars the user drags. The view sizes the panes,
// draws and drags the bars, answers the whole-window operations (fitted
// drawing, bitmaps, status text, hit tests, leaving the mode) from its
// recording-view panes, and passes the overlay-editing commands on to its
// image pane.
//
// Ownership: owns the pane tree (the derived view builds it); the pane
// windows are children of the view and go with it. Threads: the
// user-interface thread.
#include <functional>
#include <memory>
#include <vector>

#include "dataserver/display/PaneLayout.h"
#include "dataserver/views/base/RecordingViewWithZoom.h"

class CMultiPaneRecordingView : public CRecordingViewWithZoom {
  DECLARE_DYNCREATE(CMultiPaneRecordingView)
 public:
  CMultiPaneRecordingView() = default;
  ~CMultiPaneRecordingView() override;

  // Takes the tree the derived view built (null: none).
  void SetPaneLayout(std::unique_ptr<CPaneLayout> layout);
  CPaneLayout* GetPaneLayout() const { return m_layout.get(); }

  // Lays the panes out into (0, 0, cx, cy).
  virtual void RecalcPaneLayout(UINT type, int cx, int cy);
  // The pane that takes the overlay-editing commands; null in the base.
  virtual CRecordingView* GetImagePaneView() { return nullptr; }
  // Whether fitted drawing keeps the panes' on-screen proportions.
  virtual BOOL KeepsAspectRatioWhenFitted() const { return TRUE; }

  // The recording-view panes, in tree order; visible ones only when asked.
  std::vector<CRecordingView*> GetPaneViews(BOOL visibleOnly) const;
  // rect shrunk to the proportions of `panes` and centred.
  static RECT FitProportions(const RECT& panes, const RECT& rect);
  // A pane's window rectangle in the view's client coordinates.
  static RECT PaneRectIn(CWnd* pane, HWND view);
  // `pane`, a part of `all`, mapped into `rect` as `all` maps onto it.
  static RECT MapPaneRect(const RECT& pane, const RECT& all, const RECT& rect);
  // The panes as one metafile picture on the clipboard, each drawn at
  // `scale`; false (the low-memory message shown once the picture was begun)
  // when nothing could be placed there.
  BOOL CopyPanesToClipboard(const std::vector<CRecordingView*>& panes, double scale);
  // The panes' union in the view's client coordinates (empty: none shown).
  RECT UnionOfPanes(const std::vector<CRecordingView*>& panes) const;
  // A metafile picture of ten units a pixel of the panes' union, drawn by
  // `draw` (dc, union, width, height), onto the clipboard; low memory is
  // reported. FALSE when no pane is shown.
  BOOL PutPanesPicture(const std::vector<CRecordingView*>& panes,
                       const std::function<void(CDC&, const RECT&, LONG, LONG)>& draw);
  // `panes` drawn into `rect` as they lie on screen, their union fitted to
  // its proportions; false for an empty rectangle or no pane.
  BOOL DrawPanesFitted(CDC* dc, const RECT* rect, const std::vector<CRecordingView*>& panes);

  void OnDraw(CDC* dc) override;
  void ReleaseModeResources() override;
  BOOL FitFrameToImage(BOOL redraw, int zoomStep, int zoomIndex) override;
  BOOL DrawImageFitted(CDC* dc, const RECT* rect) override;
  HBITMAP RenderToBitmap(BOOL dib) override;
  // Print items numbered across the visible panes, each pane's own first:
  // the pane's item laid out in its share of the printable area, drawn and
  // given its menu by the pane.
  BOOL CalcPrintLayout(int item, const RECT* printable, RECT* rect, double* scaleX, double* scaleY, int* keepAspect,
                       int* drawsScaled) override;
  BOOL DrawToMetafile(CDC* dc, int item, const RECT* rect, double scaleX, double scaleY) override;
  BOOL DrawPageItem(int item, CWnd* owner, int screenX, int screenY) override;
  // The panes' pictures numbered across the visible panes.
  BOOL CalcMetafileExtent(int index, RECT* rect, double* scale, DWORD* flags) override;
  // Item `index` of the visible panes that export one (their item 0 each).
  BOOL ExportImageItem(CParameterArchive* archive, int index, int* cx, int* cy, DWORD* flags) override;
  // Every print item of the visible panes as one metafile picture, ten
  // times their screen size, with the program's own format beside it.
  BOOL CopyToClipboard() override;
  // The panes draw themselves over the view: no clip-children style.
  BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
  BOOL AppendStatusText(CSafeString* text) override;
  BOOL HitTest(const POINT* pt, int* x, int* y, int* z, int* t, int* channel) override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // The union of the visible panes' rectangles in client coordinates.
  RECT PaneUnion() const;
  // The pane owning print item `item` and its own number there, each pane
  // asked with `asked` (null: its own window rectangle); FALSE: none.
  BOOL FindPrintItem(int item, const RECT* asked, CRecordingView** pane, int* own) const;
  RECT ImageArea() const;
  void OnSplitterDown(POINT pt);
  void OnSplitterMove(POINT pt, BOOL buttonDown);
  void OnSplitterUp(POINT pt);

  std::unique_ptr<CPaneLayout> m_layout;
  CPaneLayout* m_dragged = nullptr;
  RECT m_tracker{};
};
