// The IDarvo members whose work belongs to the hardware connection, the
// session operations, the file and calculation jobs, the dialogs and the FCS
// display server. Until those are part of the session each answers its
// failure value: FALSE, null or nothing, without an automation exception.
#include "dataserver/session/DarvoSessionRoot.h"


STDMETHODIMP CDarvoSessionRoot::RoiList(IDispatch * *result) {
  return NotAvailable(result);
}

STDMETHODIMP CDarvoSessionRoot::StartScanMeanOfRois(IDispatch * *result) {
  return NotAvailable(result);
}

STDMETHODIMP CDarvoSessionRoot::Bleach(LONG MultiplexOrder, SHORT * result) {
  (void)MultiplexOrder;
  return NotAvailable(result);
}

STDMETHODIMP CDarvoSessionRoot::AutoDdsShiftCorrection(LONG TrackMultiplexOrder, SHORT * result) {
  (void)TrackMultiplexOrder;
  return NotAvailable(result);
}


STDMETHODIMP CDarvoSessionRoot::ImageScalingModalDialog(SHORT * result) {
  return NotAvailable(result);
}

STDMETHODIMP CDarvoSessionRoot::DyeDatabaseDialog(SHORT * result) {
  return NotAvailable(result);
}

STDMETHODIMP CDarvoSessionRoot::OpenGuidedModeDatabase(SHORT * result) {
  return NotAvailable(result);
}

STDMETHODIMP CDarvoSessionRoot::ExportToGuidedMode(SHORT * result) {
  return NotAvailable(result);
}

STDMETHODIMP CDarvoSessionRoot::ReuseFromGuidedMode(LONG slIDRecording, SHORT * result) {
  (void)slIDRecording;
  return NotAvailable(result);
}

