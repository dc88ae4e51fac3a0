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
  // Makes the worker when there is none, invalidates its result and asks
  // for the shown plane and time.
  void ResetModeAndDisplay() override;
  // Only the measuring state goes (the aspect buttons stay as they are).
  void HideModeBars() override {}
  // The slice bar's plane and time: a position the worker's request does not
  // match asks for a new result. TRUE when something changed.
  BOOL OnSliceBarMoved(int plane, int time);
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
  // The display-mode word of the positions: 0x2001 for z-scans, else 0.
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

 private:
  // Draws a valid result at once, or hands the worker the shown plane and
  // time and the document a job that shows its progress.
  void ShowOrCalculate();
  void ApplyStoredPositions() override;
  BOOL IsZScanRecording() const;

  CLambdaWorker* m_worker = nullptr;
  DWORD m_positionMode = 0;
  // The result's own tables and the contrast copy put in their place while
  // the result is locked.
  CImageDataStore* m_locked = nullptr;
  CChannelLookupTables* m_ownTables = nullptr;
  CChannelLookupTables* m_contrast = nullptr;
};
