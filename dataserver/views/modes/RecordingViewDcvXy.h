#pragma once
// CRecordingViewDcvXy: the view of the XY display mode. For frames it is the
// XY view; for z-scans it can show the x-z image deconvolved: with the
// deconvolution switch of the aspect-ratio bar on, its worker restores the
// section at the shown plane and time and the view draws the result in place
// of the recorded image once it is ready (command 1684).
//
// The per-channel deconvolution is the outside deconvolution server's
// (DeconvolveChannelInPlace) unless another is installed (SetChannelCall);
// without one no deconvolution is offered. Each request
// is handed to the document as a job, so the status line shows the
// worker's progress ("Calculating DCV").
// Ownership and threads: as CRecordingViewXY; the worker is the view's.
#include "dataserver/views/modes/DeconvolutionWorker.h"
#include "dataserver/views/modes/RecordingViewXY.h"

class CRecordingViewDcvXy : public CRecordingViewXY {
  DECLARE_DYNCREATE(CRecordingViewDcvXy)
 public:
  CRecordingViewDcvXy() = default;
  ~CRecordingViewDcvXy() override;

  // Null restores the outside server's call.
  static void SetChannelCall(CDeconvolutionWorker::ChannelCall call);
  static const CDeconvolutionWorker::ChannelCall& GetChannelCall();
  // Edits a copy of the parameter set: 1 on OK. The default is the
  // deconvolution channel dialog; null restores it.
  using ParameterEditor = std::function<int(CWnd* parent, CDeconvolutionParameters* set)>;
  static void SetParameterEditor(ParameterEditor editor);
  static int EditParameters(CWnd* parent, CDeconvolutionParameters* set);

  // The bar's switch and fast button (the aspect-ratio bar fills them).
  void SetDeconvolution(BOOL on, BOOL fast);
  BOOL IsDeconvolutionOn() const { return m_on; }
  // For a z-scan: makes the worker when there is none; a recording not
  // marked as calculated data turns the switch off; the mode follows the
  // fast button; with the switch on the section is requested. Then the XY
  // view's reset (entering the mode resets through here as well).
  void ResetDisplay() override;
  // Switch on: a valid result is drawn, else the section at the shown plane
  // and time is requested; off: the recorded image is drawn again.
  void OnDeconvolution();
  // The fast button: the mode follows it; a changed mode recomputes.
  void OnFastDeconvolution(BOOL fast);
  // The parameters button: on OK the edited set is taken over, the fast
  // button follows its mode, the set is written to the profile and the
  // section computed again.
  void OnDeconvolutionParameters();
  // The slice bar: for a z-scan with the switch on, a plane or time the
  // worker's request does not match recomputes. TRUE when it did.
  BOOL OnSliceBarMoved(int plane, int time);
  // The slice bar's sliders: the XY view's handling, then the above.
  void OnSlicePositions(int plane, int time, int lambda) override;
  BOOL IsFastOn() const { return m_fast; }
  CDeconvolutionWorker* GetWorker() const { return m_worker; }
  void OnDraw(CDC* dc) override;
  // The restored section while the switch is on and a result is there,
  // holding the recording's colour table, palette and lookup tables.
  CImageDataStore* LockDerivedImage(BOOL* ownColours) override;
  void UnlockDerivedImage() override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The x-z aspect-ratio bar's switch (1566), fast button (1567) and
  // parameters button (1568).
  BOOL OnBarCommand(UINT command) override;

 private:
  BOOL IsZScanRecording() const;
  // Requests the x-z section at the shown plane and time.
  void Request();

  CDeconvolutionWorker* m_worker = nullptr;
  BOOL m_on = FALSE, m_fast = FALSE;
};
