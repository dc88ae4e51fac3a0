#pragma once
// CRecordingViewLambdaCode: what the two lambda-coded modes of a lambda stack
// share. Instead of the recording the view shows a result image that its
// worker derives from the shown plane and time point; a new result is asked
// for at a display reset and when the channel colours, the plane or the time
// point change, and drawn when the worker posts command 3711. A result stays
// valid for every repaint until then; a result of an older request is never
// shown. Without a result the image area shows the background colour.
//
// The subclasses choose the calculation (ResultKind) and may add to the
// handling of a ready result.
// Ownership and threads: as CRecordingViewXY; the worker is the view's
// (counted) and runs below normal priority.
#include "dataserver/calc/LambdaCalculation.h"
#include "dataserver/foundation/SafeString.h"
#include "dataserver/views/modes/RecordingViewXY.h"

class CRecordingViewLambdaCode : public CRecordingViewXY {
 public:
  static constexpr UINT kCmdChannelColors = 1471;
  static constexpr DWORD kZScanModeWord = 0x2001;

  ~CRecordingViewLambdaCode() override;

  void OnDraw(CDC* dc) override;
  // The result fitted into rect (the full screen, the clipboard's metafile,
  // the print item); without one the background colour, and FALSE: the
  // recording itself is never shown in its place.
  BOOL DrawImageFitted(CDC* dc, const RECT* rect) override;
  // Every reset: makes the worker when there is none, invalidates its
  // result and asks for the shown plane and time; then the x-y reset and
  // the stored positions.
  void ResetDisplay() override;
  // Only the crop frame goes (its button comes up); the mode bar stays.
  void HideModeBars() override { ResetFrame(); }
  // The slice bar's plane and time: a position the worker's request does not
  // match asks for a new result. TRUE when something changed.
  BOOL OnSliceBarMoved(int plane, int time);
  void OnSlicePositions(int plane, int time, int lambda) override;
  void OnAnimationPosition(int plane, int time) override;
  void OnChannelColorsChanged();
  // ", Intensity (x,y)" (x,z for a z-scan) and " R v G v B v" of the result under pt
  // (client coordinates; the cursor when null); emptied and FALSE without a
  // hit or a result.
  BOOL AppendStatusText(const POINT* pt, CSafeString& text);
  // The status line's text: the same at the last mouse point.
  BOOL AppendStatusText(CSafeString* text) override;
  // The spectral channels are folded into the result.
  int GetLambdaCount() const override { return 1; }
  // The display-mode word the positions were last given: 0x2001 for
  // z-scans, else 0.
  DWORD GetPositionModeWord() const { return m_positionMode; }
  BOOL SelectImageCell(int index) override;
  CLockedWorkerThread* GetWorker() const { return m_worker; }

 protected:
  CRecordingViewLambdaCode() = default;
  virtual LambdaResult ResultKind() const = 0;
  // Command 3711: refresh and draw at once.
  virtual void OnResultReady();
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The worker's result, with the recording's contrast while it is locked.
  CImageDataStore* LockDerivedImage(BOOL* ownColours) override;
  void UnlockDerivedImage() override;
  BOOL DerivedImageFoldsChannels() const override { return TRUE; }

 private:
  // Draws a valid result at once, or hands the worker the shown plane and
  // time and the document a job that shows its progress.
  void ShowOrCalculate();
  // A new result when the shown plane or time is not the request's.
  BOOL RecalculateIfMoved();
  // The display-mode word (0x2001 for z-scans, else 0) and the stored
  // sample, line, plane and time positions go to the display; the spectral
  // position does not (the result has folded it).
  void ApplyStoredPositions() override;
  BOOL IsZScanRecording() const;
  // The image's place in the window and the pixels it shows, anew.
  void RefreshMapping() { CRecordingView::CalcImageLayout(TRUE, nullptr); }

  CLambdaWorker* m_worker = nullptr;
  DWORD m_positionMode = 0;
  // The result's own tables and the contrast copy put in their place while
  // the result is locked.
  CImageDataStore* m_locked = nullptr;
  CChannelLookupTables* m_ownTables = nullptr;
  CChannelLookupTables* m_contrast = nullptr;
};
