/*
 * Prepares the edit set and the hardware before a first apply can run. Initialize takes the given
 * lock and stores the links first, because SizeEditSet reads every device count through model_.
 * Only then come the options, the invalidated running set and the commands to the detectors and
 * the electronics unit. A failure returns at once and leaves the stored links and finished steps
 * in place.
 */
#include "scan/setup/ScanSetup.h"

#include "platform/base/SectionLock.h"
#include "scan/hardware/HardwareAccess.h"
#include "scan/hardware/ScanHardwareModel.h"
#include "scan/parameters/ScanOptions.h"
#include "scan/setup/ScanCalibrationSettings.h"

HRESULT CScanSetup::SizeEditSet() {
  const int tracks = model_->GetNumberTracks();
  if (!edit_.SetTrackCount(tracks, false)) return E_OUTOFMEMORY;
  for (int t = 0; t < tracks; ++t)
    if (!edit_.SetDetectorCount(t, model_->GetNumberDetectors(), false) ||
        !edit_.SetAttenuatorCount(t, model_->GetNumberAttenuators(), false) ||
        !edit_.SetBeamSplitterCount(t, model_->GetNumberBeamSplitters(), false))
      return E_OUTOFMEMORY;
  // The bleach entry has to exist before its attenuator list can be sized, hence the order inside
  // the condition.
  if (!edit_.SetBleachCount(1, false) || !edit_.SetBleachAttenuatorCount(0, model_->GetNumberAttenuators(), false) ||
      !edit_.SetTimeStageCount(1, false))
    return E_OUTOFMEMORY;
  if (!edit_.SetTimeStageUsed(0, 1)) return E_UNEXPECTED;
  if (!edit_.SetRatioCount(kRatioChannels, false)) return E_OUTOFMEMORY;
  return S_OK;
}

HRESULT CScanSetup::Initialize(CHardwareAccess* access, const CScanHardwareModel* model, CRITICAL_SECTION* lock,
                               CLaserShutterControl* shutters) {
  if (!access || !model || !lock) return E_INVALIDARG;
  yrel::platform::SectionLock held(*lock);
  access_ = access;
  shutters_ = shutters;
  model_ = model;
  lock_ = lock;
  const HRESULT sized = SizeEditSet();
  if (FAILED(sized)) return sized;
  edit_.SetUseMaximumPossibleIntegrationTime(CScanOptions::ReadUseMaximumPossibleIntegrationTime());
  edit_.SetDefaultIntegrationTimeRatio(CScanOptions::ReadDefaultIntegrationTimeRatio());
  // With no valid running values, the next apply finds differences and sends the groups.
  running_.Invalidate();
  for (int d = 0; d < model_->GetNumberDetectors(); ++d) {
    CSafeString pmt;
    // A photomultiplier name of one character or none is passed over, not treated as an error.
    if (model_->GetDetectorPhotomultiplierName(d, pmt) && pmt.GetLength() > 1 &&
        !access_->SwitchDetectorOn(pmt, TRUE))
      return E_FAIL;
  }
  if (!access_->DspSetBiDirectionalShiftCorrection(CScanCalibrationSettings::ReadCorrectionAngleX(),
                                                   CScanCalibrationSettings::ReadCorrectionAngleY()))
    return E_FAIL;
  return S_OK;
}
