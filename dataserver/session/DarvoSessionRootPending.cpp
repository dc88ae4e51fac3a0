// The IDarvo members whose work belongs to the hardware connection, the
// session operations, the file and calculation jobs, the dialogs and the FCS
// display server. Until those are part of the session each answers its
// failure value: FALSE, null or nothing, without an automation exception.
#include "dataserver/session/DarvoSessionRoot.h"

STDMETHODIMP CDarvoSessionRoot::get_FcsSelectKqvImagePositions(SHORT * value) {
  return NotAvailable(value);
}

STDMETHODIMP CDarvoSessionRoot::put_FcsSelectKqvImagePositions(SHORT value) {
  (void)value;
  return NotAvailable();
}

STDMETHODIMP CDarvoSessionRoot::get_FcsSelectKqvCorsshair(SHORT * value) {
  return NotAvailable(value);
}

STDMETHODIMP CDarvoSessionRoot::put_FcsSelectKqvCorsshair(SHORT value) {
  (void)value;
  return NotAvailable();
}

STDMETHODIMP CDarvoSessionRoot::get_FcsSelectKqvCorsshairLock(SHORT * value) {
  return NotAvailable(value);
}

STDMETHODIMP CDarvoSessionRoot::put_FcsSelectKqvCorsshairLock(SHORT value) {
  (void)value;
  return NotAvailable();
}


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

STDMETHODIMP CDarvoSessionRoot::CalculateProjection(IDispatch * *result) {
  return NotAvailable(result);
}

STDMETHODIMP CDarvoSessionRoot::CalculateDepthCoding(IDispatch * *result) {
  return NotAvailable(result);
}

STDMETHODIMP CDarvoSessionRoot::CalculateStereoImage(IDispatch * *result) {
  return NotAvailable(result);
}

STDMETHODIMP CDarvoSessionRoot::CalculateRatio(IDispatch * *result) {
  return NotAvailable(result);
}

STDMETHODIMP CDarvoSessionRoot::CalculateAdd(IDispatch * *result) {
  return NotAvailable(result);
}

STDMETHODIMP CDarvoSessionRoot::CalculateSubtract(IDispatch * *result) {
  return NotAvailable(result);
}

STDMETHODIMP CDarvoSessionRoot::CalculateMultiply(IDispatch * *result) {
  return NotAvailable(result);
}

STDMETHODIMP CDarvoSessionRoot::CalculateDivide(IDispatch * *result) {
  return NotAvailable(result);
}

STDMETHODIMP CDarvoSessionRoot::CalculateFilter(IDispatch * *result) {
  return NotAvailable(result);
}

STDMETHODIMP CDarvoSessionRoot::NewRecordingWithCurrentBandC(IDispatch * *result) {
  return NotAvailable(result);
}

STDMETHODIMP CDarvoSessionRoot::DuplicateRecordingDocument(IDispatch * *result) {
  return NotAvailable(result);
}

STDMETHODIMP CDarvoSessionRoot::DisplayChannelCopy(IDispatch * *result) {
  return NotAvailable(result);
}

STDMETHODIMP CDarvoSessionRoot::CalculateProjectionModlessDialog(SHORT * result) {
  return NotAvailable(result);
}

STDMETHODIMP CDarvoSessionRoot::CalculateDepthCodingModlessDialog(SHORT * result) {
  return NotAvailable(result);
}

STDMETHODIMP CDarvoSessionRoot::CalculateStereoImageModlessDialog(SHORT * result) {
  return NotAvailable(result);
}

STDMETHODIMP CDarvoSessionRoot::CalculateRatioModlessDialog(SHORT * result) {
  return NotAvailable(result);
}

STDMETHODIMP CDarvoSessionRoot::CalculateAddModlessDialog(SHORT * result) {
  return NotAvailable(result);
}

STDMETHODIMP CDarvoSessionRoot::CalculateSubtractModlessDialog(SHORT * result) {
  return NotAvailable(result);
}

STDMETHODIMP CDarvoSessionRoot::CalculateMultiplyModlessDialog(SHORT * result) {
  return NotAvailable(result);
}

STDMETHODIMP CDarvoSessionRoot::CalculateDivideModlessDialog(SHORT * result) {
  return NotAvailable(result);
}

STDMETHODIMP CDarvoSessionRoot::CalculateFilterModlessDialog(SHORT * result) {
  return NotAvailable(result);
}

STDMETHODIMP CDarvoSessionRoot::CalculatePixelShiftModlessDialog(SHORT * result) {
  return NotAvailable(result);
}

STDMETHODIMP CDarvoSessionRoot::InterpolateContrastModlessDialog(SHORT * result) {
  return NotAvailable(result);
}

STDMETHODIMP CDarvoSessionRoot::DisplayChannelCopyModlessDialog(SHORT * result) {
  return NotAvailable(result);
}

STDMETHODIMP CDarvoSessionRoot::CalculateDeconvolutionDialog(SHORT * result) {
  return NotAvailable(result);
}

STDMETHODIMP CDarvoSessionRoot::CalculateIonConcentrationDialog(SHORT * result) {
  return NotAvailable(result);
}

STDMETHODIMP CDarvoSessionRoot::LinearUnmixingModelessDialog(SHORT * result) {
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

STDMETHODIMP CDarvoSessionRoot::FcsCanAddKqvPositions(SHORT * result) {
  return NotAvailable(result);
}

STDMETHODIMP CDarvoSessionRoot::FcsBurnKqvCoordinatesToOverlay() {
  return NotAvailable();
}

STDMETHODIMP CDarvoSessionRoot::FcsUpdateKqvCoordinatesToOverlay() {
  return NotAvailable();
}

STDMETHODIMP CDarvoSessionRoot::CalculateTopography(IDispatch * Destination, IDispatch * Source, LONG SourceChannel, DOUBLE ThresholdLow, DOUBLE ThresholdHigh, IDispatch * *result) {
  (void)Destination;
  (void)Source;
  (void)SourceChannel;
  (void)ThresholdLow;
  (void)ThresholdHigh;
  return NotAvailable(result);
}
