#pragma once
// CBitmapRenderJob: draws the 3D view of a render window frame into a
// bitmap of the host's, centred on white. The hardware render modes (4, 7,
// 8) are copied from the displayed image when it has the bitmap's size and
// is kept across presentation, else rendered again at the bitmap's size in
// a hidden off-screen window behind the "Render to Bitmap" progress dialog;
// the software modes let the frame's software display draw its frame
// directly. The result is S_OK, the render's failure, or E_ABORT when the
// user aborted (the bitmap then keeps what it held).
//
// Owner: the frame makes one per call (new, RenderToBitmap, Release).
// Threads: RenderToBitmap on the frame's window thread; the render on the
// dialog's worker and the off-screen window's render thread.
#include "dataserver/render3d/windows/BitmapRenderWindow.h"
#include "dataserver/render3d/windows/RenderProgressDialog.h"

class CRenderWindowFrame;

class CBitmapRenderJob : public CRenderProgressDialog {
 public:
  static constexpr UINT kDialogId = 500;
  static constexpr UINT kProgressItem = 400;

  CBitmapRenderJob();

  HRESULT RenderToBitmap(HBITMAP bitmap, CRenderWindowFrame* frame, const CRenderPropertyData& settings,
                         IUnknown* image);
  CBitmapRenderWindow& GetWindow3d() { return *m_window; }
  // True when the last call copied the displayed image.
  bool CopiedDisplay() const { return m_copied; }

 protected:
  ~CBitmapRenderJob() override;
  HRESULT Render(CProgressSink* sink) override;

 private:
  HRESULT RenderHardware(CRenderWindowFrame* frame, const CRenderPropertyData& settings, IUnknown* image, int width,
                         int height);

  CBitmapRenderWindow* m_window;
  bool m_copied = false;
};
