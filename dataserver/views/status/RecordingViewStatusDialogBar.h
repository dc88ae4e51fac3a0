#pragma once
// CRecordingViewStatusDialogBar: the scan information bar at the image
// window's left edge. One row per scan-information item the user options
// show: the label in the left column, the value (several lines where the
// value has them) in the right one; every row is as high as its taller cell
// plus 8 pixels. The bar keeps no row data: each paint and size request
// formats the rows anew from the document's current store and recording.
//
// Ownership: the view manager's, created with the image window's bars and
// given its links before its window; destroyed with the frame. UI thread.
#include "dataserver/toolbars/bars/DialogBarWithPipes.h"

class CRecordingDocument;
class CImageDataStore;
class COleRecording;
class CTextTable;
struct IOptionsLink;

// The style the owner creates it with: a hidden child docked at the left.
inline constexpr DWORD kImageWindowStatusBarStyle =
    WS_CHILD | CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT | CBRS_FLYBY | CBRS_TOOLTIPS | CBRS_SIZE_DYNAMIC;

class CRecordingViewStatusDialogBar : public CDialogBarWithPipes {
  DECLARE_DYNCREATE(CRecordingViewStatusDialogBar)
 public:
  CRecordingViewStatusDialogBar() = default;

  // The document whose stores and recording the rows show (not owned).
  void SetDocumentLink(CRecordingDocument* document) { m_document = document; }
  // Where the show flags come from (not owned); null: no row is shown.
  void SetOptionsLink(IOptionsLink* options) { m_options = options; }

  // Width: widest label + widest value + 24; height: the rows + 16.
  // (0, 0) without a window, image data or recording, or when a row fails.
  CSize CalcLayout(int width, int height) override;
  // Shown row i into field i: its label in line 0, its value in line 1.
  // FALSE without a table, image data or recording, or at the first row
  // that fails (the rows before it stay).
  BOOL FillTextTable(CTextTable* table);
  // The label and value columns of the shown rows, measured on dc.
  BOOL MeasureRows(HDC dc, COleRecording* recording, CImageDataStore* store, CImageDataStore* second, RECT* labels,
                   RECT* values);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // The main store with data, its recording (one use, the caller releases)
  // and the second store; FALSE when there is no data or recording.
  BOOL GetSources(CImageDataStore** store, COleRecording** recording, CImageDataStore** second);
  BOOL IsRowShown(int row);
  void Paint(HDC dc);

  CRecordingDocument* m_document = nullptr;
  IOptionsLink* m_options = nullptr;
};
