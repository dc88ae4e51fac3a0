#pragma once
// CDataBaseGalleryView: the gallery of an image database window: one cell
// per record (a thumbnail and up to six caption lines), a row scroll bar,
// selection by mouse and keys, dragging and dropping of recordings and
// opening by double click. Thumbnails come from the rows in routine mode,
// else from the image files through the view's worker, which works only
// on the cells in view: it makes the picture under the view's lock and
// asks the window thread to draw the cell, so the highlight is read there.
// Owner: its frame (the window deletes itself); main thread, and the
// worker through the shared item cache only.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "dataserver/databases/imagedb/DatabaseRecordView.h"
#include "dataserver/formats/PackedDib.h"

class CDatabaseDocument;
class CDatabaseViewWorker;

class CDataBaseGalleryView : public CDatabaseRecordView {
 public:
  static constexpr int kCellWidth = 148, kCellBase = 148, kCaptionCount = 6;
  static constexpr int kScrollBarId = 2014;
  static constexpr COLORREF kBackground = RGB(191, 191, 191);
  static constexpr UINT kThumbnailReadyMessage = WM_APP + 0x312;

  CDataBaseGalleryView();
  ~CDataBaseGalleryView() override;

  void SetCurrentRecord(int index) override { SetCurrentItem(index); }
  void RefreshRecords() override { Rebuild(); }
  void Rebuild();
  void SetCurrentItem(int index);

  int GetItemCount() const { return m_count; }
  int GetColumns() const { return m_columns; }
  int GetRowsInView() const { return m_rowsInView; }
  int GetRowsPerPage() const { return m_rowsPerPage; }
  int GetFirstRow() const { return m_firstRow; }
  int GetCurrentItem() const { return m_current; }
  int GetAnchor() const { return m_anchor; }
  int GetCellHeight() const;
  BOOL IsScrollBarShown() const { return m_barWidth > 0; }
  int HitTest(int x, int y) const;
  // The item's caption texts as loaded (empty for captions switched off).
  std::vector<std::string> GetCaptions(int index) const;
  BOOL HasThumbnail(int index) const;
  BOOL IsWaitingForThumbnail(int index) const;

  // Shortens a caption to fit `available` pixels in the context ("..." ending).
  static std::string ShortenCaption(HDC dc, const std::string& text, int available);

  void OnDraw(CDC* dc) override;
  void OnInitialUpdate() override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  struct Items;

  void Layout(int width, int height);
  void KeepCurrentInView();
  void PlaceScrollBar();
  void SetFirstRow(int row);
  void PublishVisibleRange();
  int TotalRows() const;
  int CaptionHeight();
  int CaptionsShown() const;
  bool IsCaptionShown(int caption) const;
  BOOL LoadItem(int index);
  void DrawCell(HDC dc, int index, const RECT& cell);
  void DrawCellNow(int index);
  bool IsHighlighted(int index) const;
  void Repaint();
  void MakeCurrentRecord();
  void SelectRange(int a, int b);
  void OnKey(UINT key);
  void OnButtonDown(UINT flags, POINT p);
  void OnButtonUp(UINT flags, POINT p);
  void OnMove(POINT p);
  void OnDoubleClick(UINT flags, POINT p);
  void OnScroll(UINT code, int position);
  void StartWorker();
  void FreeItems();

  std::shared_ptr<Items> m_items;
  CDatabaseViewWorker* m_worker = nullptr;
  std::vector<HBITMAP> m_bitmaps;  // screen bitmaps of the items' pictures (window thread)
  int m_count = 0, m_columns = 1, m_rowsInView = 1, m_rowsPerPage = 1, m_firstRow = 0, m_lastFirstRow = 0;
  int m_current = 0, m_pressed = -1, m_anchor = -1, m_barWidth = 0, m_captionHeight = 0;
  int m_clientWidth = 0, m_clientHeight = 0;
  HWND m_scrollBar = nullptr;
  HFONT m_captionFont = nullptr;
};
