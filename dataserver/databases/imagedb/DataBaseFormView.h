#pragma once
// CDataBaseFormView: the form of an image database window: the current
// record's name, description and notes as edit fields (written back when
// they lose the focus), its user, a preview of one section and time point
// with sliders to choose them, and read-only detail fields from the
// record's description. The preview is read by the view's worker; the
// worker only makes the picture (under the preview lock) and asks the
// window thread to paint it, so nothing is painted after it was dropped.
// Owner: its frame (the window deletes itself); main thread, and the
// preview worker through the shared preview state only.
#include <memory>
#include <mutex>
#include <string>

#include "dataserver/databases/imagedb/DatabaseRecordView.h"
#include "dataserver/formats/PackedDib.h"

class CDatabaseDocument;
class CDatabaseViewWorker;
class CFastViewInformation;

class CDataBaseFormView : public CDatabaseRecordView {
 public:
  enum : int {
    kNameEdit = 1601, kDescriptionEdit = 1590, kNotesEdit = 1594, kUserField = 1613,
    kSectionSlider = 1599, kSectionLabel = 2492, kSectionValue = 1598,
    kTimeSlider = 1606, kTimeLabel = 2787, kTimeValue = 1607,
    kPreviewFrame = 1611,
    kDateField = 1589, kScanModeField = 1602, kStackSizeField = 1608, kScalingField = 1605, kSketchField = 1591,
    kPositionField = 1596, kPixelTimeField = 1612, kObjectiveField = 1595, kBeamSplitterField = 1588,
    kWavelengthField = 1593, kFilterField = 1592, kPinholeField = 1597, kHistoryField = 1600, kImageSizeField = 2062,
  };
  // Posted by the worker when a new preview is ready.
  static constexpr UINT kPreviewReadyMessage = WM_APP + 0x311;

  // The form's size in pixels (492 x 332 dialog units of its font).
  static SIZE GetFormSize();

  CDataBaseFormView();
  ~CDataBaseFormView() override;

  void SetCurrentRecord(int index) override;
  void RefreshRecords() override { Refresh(); }
  void Refresh();

  int GetCurrentRecord() const { return m_current; }
  int GetTimeCount() const { return m_timeCount; }
  int GetSectionCount() const { return m_sectionCount; }
  int GetTimePosition() const;
  int GetSectionPosition() const;
  // The image file the worker reads the preview from; empty for none.
  std::string GetPreviewSource() const;
  // A picture is ready (from the worker, or the routine-mode thumbnail).
  BOOL HasPreview() const;
  const char* GetUserText() const { return m_user.c_str(); }
  // The preview area in the view's client coordinates.
  RECT GetPreviewRect() const;
  // Copies of the texts drawn in a detail field (lines joined with '\n'), as last drawn.
  std::string GetFieldText(int controlId);

  void OnDraw(CDC* dc) override;
  void OnInitialUpdate() override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  struct PreviewState;

  BOOL CreateControls();
  BOOL LoadRecord();
  void SetUpSliders();
  void SetUpSlider(int slider, int label, int value, int count, int position);
  void OnSliderMoved();
  // The routine-mode thumbnail goes too unless kept (a slider move keeps it: it has no sections).
  void DropPreview(bool keepThumbnail = false);
  void PaintPreview(bool erase);
  void DrawField(const DRAWITEMSTRUCT& item);
  void DrawTrackTable(HDC dc, RECT inside, int controlId);
  void DrawSketch(HDC dc, const RECT& inside);
  void RedrawFields();
  void OnEditLeft(int controlId);
  void StartWorker();

  int m_current = -1;
  int m_timeCount = 0, m_sectionCount = 0;
  std::string m_user;
  std::shared_ptr<PreviewState> m_state;
  CDatabaseViewWorker* m_worker = nullptr;
  HBITMAP m_thumbnail = nullptr;      // routine mode: the row's stored picture
  HBITMAP m_previewBitmap = nullptr;  // the worker's picture as a screen bitmap
  unsigned m_previewGeneration = 0;   // of m_previewBitmap
  HFONT m_font = nullptr;
};
