// CRenderWindowFrame::Update: brings the displays up to date with the
// current settings by the change analysis.
#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/render3d/windows/FrameChangeAnalysis.h"
#include "dataserver/render3d/windows/RenderWindowFrame.h"

HRESULT CRenderWindowFrame::Update(BOOL force, BOOL interactive, BOOL full) {
  IUnknown* image = m_imageObject;
  // Returning before the comparison leaves m_applied as it was, so settings changed without an
  // image still show up as changes once there is one.
  if (!image) return S_OK;
  const LONG oldMode = m_applied.GetRenderMode();
  const LONG mode = m_current.GetRenderMode();
  // Without a usable provider the settings' own channels are compared.
  const int channels = m_image.Connect() ? m_image.GetChannelCount() : m_current.GetChannelCount();
  ClearRecordedError();
  // A kept picture or texture set is only good for the image it was made of.
  if (m_imageChanged) force = TRUE;
  m_imageChanged = false;
  const CFrameChange change = AnalyseFrameChange(m_applied, m_current, channels, force != FALSE);
  bool newFrame = full || change.newFrame;
  bool redraw = change.redraw;
  force = force || change.force;
  if (change.orientationChanged || change.positionChanged) {
    switch (mode) {
      case 4:
        // An interactive move does not by itself ask for another frame while one is in work; after
        // a rotation drag, the full update on button release makes up for it.
        if (!(interactive && m_hardware->IsBusy())) newFrame = true;
        break;
      case 7:
        redraw = true;
        break;
      case 8:
        newFrame = true;
        break;
      default:
        redraw = true;
        // In the software modes a shift by itself needs just a redraw. Another orientation needs a
        // new frame, again left out for an interactive change while the display is busy.
        if (change.orientationChanged && !(interactive && m_software->IsBusy())) newFrame = true;
        break;
    }
  }
  // Modes 0 and 1 have no rotation controls; the layout in force is
  // compared, so that a first mode set before the window also lays out.
  if (m_layoutNoRotation != (mode <= 1) && m_window) {
    RECT client{};
    ::GetClientRect(m_window, &client);
    OnSize(client.right, client.bottom);
    InvalidateRect(m_window, nullptr, FALSE);
  }
  // The displays are given m_applied below, so the copy has to follow the analysis, which needs
  // both states, and come before those calls.
  if (!m_applied.Assign(&m_current)) return RecordOutOfMemory();
  SetCheckStates();
  const bool wasHardware = IsHardwareMode(oldMode), hardware = IsHardwareMode(mode);
  HRESULT result = S_OK;
  if (hardware && !m_hardware->GetWindow()) {
    if (HRESULT hr = m_hardware->SetRendererKind(m_applied.GetRendererType()); FAILED(hr)) return hr;
    result = m_hardware->Create(m_window, kHardwareDisplayId);
    if (FAILED(result)) {
      ShowRecordedErrorsOnce();
      m_software->Show(FALSE);
      // A failed Create that still left a window goes on with it, and its error is returned at the
      // end.
      if (!m_hardware->GetWindow()) return result;
    }
    if (HRESULT hr = m_hardware->SetPosition(m_layout.view, TRUE); FAILED(hr)) return hr;
  }
  if (hardware != wasHardware) {
    // On leaving a hardware mode the running frame gets a limited time to end before the displays
    // change places.
    if (wasHardware && m_hardware->IsRunning()) m_hardware->WaitUntilIdle(CRenderThreadBase::kStopTimeoutMs);
    const RECT& v = m_layout.view;
    if (m_software->GetWindow()) m_software->SetPosition(v.left, v.top, v.right, v.bottom, !hardware);
    if (m_hardware->GetWindow()) m_hardware->SetPosition(v, hardware);
  }
  // Interactive software updates redraw even when no new frame is started, so the picture can
  // follow the input during a rendering.
  if (!hardware && interactive) redraw = true;
  if (newFrame) {
    m_sink.SetTotal(1.0);
    m_sink.SetPosition(0.0);
  }
  if (hardware) {
    if (HRESULT hr = m_hardware->SetRendererKind(m_applied.GetRendererType()); FAILED(hr)) return hr;
    if (m_hardware->GetWindow() && IsWindowVisible(m_hardware->GetWindow())) m_hardware->Show(TRUE);
    // When both are due, the settings reach the display before the frame that uses them starts.
    if (redraw)
      if (HRESULT hr = m_hardware->SetRenderProperties(m_applied); FAILED(hr)) return hr;
    if (newFrame)
      if (HRESULT hr = m_hardware->StartFrame(m_applied, force, image, m_sink.GetCallback()); FAILED(hr)) return hr;
  } else {
    if (redraw)
      if (HRESULT hr = m_software->UpdateSettings(&m_applied); FAILED(hr)) return hr;
    if (newFrame)
      if (HRESULT hr = m_software->SetSceneAndRender(&m_applied, image, m_sink.GetCallback()); FAILED(hr))
        return hr;
  }
  return result;
}
