#pragma once
// CRecordingViewDcvOrtho: the view of the orthogonal sections mode. With the
// deconvolution switch of its bar on, the two vertical sections are shown
// restored: the section worker computes the x-z section at the crossing
// point's line and the y-z section at its sample, and each picture shows its
// result once it belongs to the shown position and time; meanwhile (and for
// a moved line or sample, which asks for that section alone) the recorded
// section is drawn. The x-y picture is always the recorded plane.
//
// The per-channel deconvolution and the parameter editor are those of the
// XY mode's view (CRecordingViewDcvXy).
// Ownership and threads: as CRecordingViewOrthogonalSections; the worker is
// the view's.
#include "dataserver/views/modes/DeconvolutionSectionWorker.h"
#include "dataserver/views/modes/RecordingViewOrthogonalSections.h"

class CRecordingViewDcvOrtho : public CRecordingViewOrthogonalSections {
  DECLARE_DYNCREATE(CRecordingViewDcvOrtho)
 public:
  static constexpr DWORD kXzResultWord = 0x2191, kYzResultWord = 0x1196;

  CRecordingViewDcvOrtho() = default;
  ~CRecordingViewDcvOrtho() override;

  // The bar's switch and fast button.
  void SetDeconvolution(BOOL on, BOOL fast);
  BOOL IsDeconvolutionOn() const { return m_on; }
  BOOL IsFastOn() const { return m_fast; }
  // Makes the worker when there is none; a recording not marked as
  // calculated data turns the switch off; with it on both sections are
  // requested. Then the base's reset (entering the mode resets through here).
  void ResetDisplay() override;
  // The switch was flipped: draw again.
  void OnDeconvolution();
  // The mode follows the button; a changed mode computes both sections again.
  void OnFastDeconvolution(BOOL fast);
  // As the XY mode's view, for both sections.
  void OnDeconvolutionParameters();
  CDeconvolutionSectionWorker* GetWorker() const { return m_worker; }

 protected:
  BOOL DrawSectionImage(HDC hdc, int picture, const RECT& r) override;
  // The section bar's switch (1566), fast button (1567) and parameters
  // button (1568).
  BOOL OnBarCommand(UINT command) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // Both sections (or one: the other position -1) at the crossing point.
  void Request(int column, int row);
  int CurrentTime() const;
  BOOL PaintResult(HDC hdc, CImageDataStore* result, DWORD word, const RECT& r);

  CDeconvolutionSectionWorker* m_worker = nullptr;
  BOOL m_on = FALSE, m_fast = FALSE;
};
