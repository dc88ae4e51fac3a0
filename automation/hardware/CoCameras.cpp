/*
 * Answers questions about the cameras and their modes from the embedded wrapper; no member here
 * writes a setting. Mode is handed on unchanged and without a range check, so which numbers are
 * valid is decided by the wrapper.
 */
#include "automation/hardware/CoCameras.h"

STDMETHODIMP CoCameras::Select(VARIANT camera, VARIANT_BOOL* selected) { return SelectOf(camera, selected); }
STDMETHODIMP CoCameras::Count(LONG* count) { return CountOf(count); }
STDMETHODIMP CoCameras::GetCameraNumberModes(LONG* modes) {
  return Value(modes, [](auto& w) { return w.GetNumberModes(); });
}
STDMETHODIMP CoCameras::GetCameraModeBinning(LONG Mode, LONG* binning) {
  return Value(binning, [&](auto& w) { return w.GetModeBinning(Mode); });
}
STDMETHODIMP CoCameras::GetCameraModeSuperSampling(LONG Mode, LONG* sampling) {
  return Value(sampling, [&](auto& w) { return w.GetModeSuperSampling(Mode); });
}
// Flag is used instead of Value because VARIANT_BOOL has -1 for true, and a plain BOOL of 1 would
// not equal VARIANT_TRUE.
STDMETHODIMP CoCameras::GetCameraModeRGB(LONG Mode, VARIANT_BOOL* colour) {
  return Flag(colour, [&](auto& w) { return w.IsModeRGB(Mode); });
}
STDMETHODIMP CoCameras::GetCameraModeFrameWidth(LONG Mode, LONG* pixels) {
  return Value(pixels, [&](auto& w) { return w.GetModeFrameWidth(Mode); });
}
STDMETHODIMP CoCameras::GetCameraModeFrameHeight(LONG Mode, LONG* pixels) {
  return Value(pixels, [&](auto& w) { return w.GetModeFrameHeight(Mode); });
}
