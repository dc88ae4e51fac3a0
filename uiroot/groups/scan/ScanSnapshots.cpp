/*
 * Keeps values of a recording so that a scan can change them and have them put back. The geometry
 * snapshot is a plain save and write-back of five numbers. The settings snapshot works with two
 * copies: one is saved before the scan's changes and one after them, and the restore compares the
 * recording with the second to decide which values of the first to write. Both guard their data
 * with a valid flag that is raised only after a complete read.
 */
#include "uiroot/groups/scan/ScanSnapshots.h"

#include "platform/atl/AtlBase.h"
#include "uiroot/groups/scan/TrackFacts.h"

namespace frontis {

bool CFrameGeometrySnapshot::Save(IDarvoRecording* recording) {
  valid_ = false;
  if (!recording) return false;
  // The chain stops at the first failed read. Members read until then are already overwritten,
  // which is why the flag and not the values decides whether Restore may run.
  valid_ = SUCCEEDED(recording->get_Rotation(&rotation_)) && SUCCEEDED(recording->get_ZoomX(&zoomX_)) &&
           SUCCEEDED(recording->get_ZoomY(&zoomY_)) && SUCCEEDED(recording->get_Sample0X(&sample0X_)) &&
           SUCCEEDED(recording->get_Sample0Y(&sample0Y_));
  return valid_;
}

bool CFrameGeometrySnapshot::Restore(IDarvoRecording* recording) {
  // The flag stays set after a restore, so the same geometry can be written again until Save or
  // Invalidate changes it.
  if (!valid_ || !recording) return false;
  return SUCCEEDED(recording->put_Rotation(rotation_)) && SUCCEEDED(recording->put_ZoomX(zoomX_)) &&
         SUCCEEDED(recording->put_ZoomY(zoomY_)) && SUCCEEDED(recording->put_Sample0X(sample0X_)) &&
         SUCCEEDED(recording->put_Sample0Y(sample0Y_));
}

CScanSettingsSnapshot::CScanSettingsSnapshot(IDarvoRecording* recording, IKetraScancontrol* scanControl)
    : recording_(recording), scanControl_(scanControl) {
  // Holds its own references until the destructor. Either pointer may be null; Save and Restore
  // check before use.
  if (recording_) recording_->AddRef();
  if (scanControl_) scanControl_->AddRef();
}

CScanSettingsSnapshot::~CScanSettingsSnapshot() {
  if (recording_) recording_->Release();
  if (scanControl_) scanControl_->Release();
}

// The caller owns the returned track and has to release it. The flag tells a real scanning track
// from a camera track returned as a fallback; recording_ must not be null.
IDarvoTrack* CScanSettingsSnapshot::ScanningTrack(bool& scanning) {
  scanning = false;
  LONG count = 0;
  if (FAILED(recording_->TrackCount(&count))) return nullptr;
  IDarvoTrack* first = nullptr;
  for (LONG i = 0; i < count; ++i) {
    SHORT found = 0;
    IDarvoTrack* track = nullptr;
    if (FAILED(recording_->TrackObjectByIndex(i, &found, &track)) || !found || !track) continue;
    if (!IsCameraTrack(track)) {
      // The fallback kept so far is no longer needed, and its reference would otherwise be lost.
      if (first) first->Release();
      scanning = true;
      return track;
    }
    if (!first)
      first = track;
    else
      track->Release();
  }
  return first;
}

// The copy counts as invalid from the start until everything is read, so an early return never
// leaves a half-filled one in use.
bool CScanSettingsSnapshot::Save(Copy& copy) {
  copy.valid = false;
  if (!recording_ || !scanControl_) return false;
  CComBSTR mode, special;
  if (FAILED(recording_->get_ScanMode(&mode)) || FAILED(recording_->get_SpecialScanMode(&special))) return false;
  if (FAILED(recording_->get_SamplesPerLine(&copy.samplesPerLine)) ||
      FAILED(recording_->get_LinesPerFrame(&copy.linesPerFrame)) ||
      FAILED(recording_->get_FramesPerStack(&copy.framesPerStack)))
    return false;
  copy.scanMode = WideText(mode);
  copy.specialScanMode = WideText(special);
  bool scanning = false;
  CComPtr<IDarvoTrack> track;
  track.Attach(ScanningTrack(scanning));
  if (!track) return false;
  if (FAILED(track->get_SamplingNumber(&copy.samplingNumber))) return false;
  // A camera track has no scan speed to keep. For a scanning track the speed is stored in place of
  // the time; Restore works the time out anew once the line and frame sizes are written.
  if (scanning) {
    double time = 0;
    if (FAILED(track->get_SampleObservationTime(&time)) || FAILED(scanControl_->ScanSpeed(time, 0, &copy.speed)))
      return false;
  }
  copy.valid = true;
  return true;
}

bool CScanSettingsSnapshot::Restore() {
  if (!saved_.valid) return false;
  // Both copies are invalidated before the first write, so a failure further down cannot lead to a
  // second restore from the same data.
  const Copy saved = saved_, applied = applied_;
  saved_.valid = applied_.valid = false;
  if (!recording_) return false;
  bool ok = true;
  auto text = [&](HRESULT (STDMETHODCALLTYPE IDarvoRecording::*get)(BSTR*),
                  HRESULT (STDMETHODCALLTYPE IDarvoRecording::*put)(BSTR), const std::u16string& was,
                  const std::u16string& now) {
    CComBSTR present;
    if (FAILED((recording_->*get)(&present))) return ok = false;
    // A text that differs from the applied one was changed since, so it is kept and that is no
    // failure. Without an applied copy there is nothing to compare, and the saved text is written.
    if (applied.valid && WideText(present) != now) return true;
    CComBSTR value(static_cast<int>(was.size()), was.c_str());
    if (FAILED((recording_->*put)(value))) ok = false;
    return ok;
  };
  auto number = [&](HRESULT (STDMETHODCALLTYPE IDarvoRecording::*get)(LONG*),
                    HRESULT (STDMETHODCALLTYPE IDarvoRecording::*put)(LONG), LONG was, LONG now) {
    LONG present = 0;
    if (FAILED((recording_->*get)(&present))) return ok = false;
    // With 1024 saved and 512 applied, a present 512 goes back to 1024, while a present 256 stays.
    if (applied.valid && present != now) return true;
    if (FAILED((recording_->*put)(was))) ok = false;
    return ok;
  };
  text(&IDarvoRecording::get_SpecialScanMode, &IDarvoRecording::put_SpecialScanMode, saved.specialScanMode,
       applied.specialScanMode);
  text(&IDarvoRecording::get_ScanMode, &IDarvoRecording::put_ScanMode, saved.scanMode, applied.scanMode);
  number(&IDarvoRecording::get_SamplesPerLine, &IDarvoRecording::put_SamplesPerLine, saved.samplesPerLine,
         applied.samplesPerLine);
  number(&IDarvoRecording::get_LinesPerFrame, &IDarvoRecording::put_LinesPerFrame, saved.linesPerFrame,
         applied.linesPerFrame);
  number(&IDarvoRecording::get_FramesPerStack, &IDarvoRecording::put_FramesPerStack, saved.framesPerStack,
         applied.framesPerStack);
  bool scanning = false;
  CComPtr<IDarvoTrack> track;
  track.Attach(ScanningTrack(scanning));
  if (!track) return false;
  if (scanning && scanControl_) {
    double time = 0;
    LONG speed = 0;
    if (SUCCEEDED(track->get_SampleObservationTime(&time)) && SUCCEEDED(scanControl_->ScanSpeed(time, 0, &speed))) {
      // Compared as whole-number speeds, since the track itself holds only a time.
      if (!applied.valid || speed == applied.speed) {
        double restored = 0;
        if (FAILED(scanControl_->CalculateSampleObservationTime(saved.speed, 0, &restored)) ||
            FAILED(track->put_SampleObservationTime(restored)))
          ok = false;
      }
    } else {
      ok = false;
    }
  }
  LONG sampling = 0;
  if (FAILED(track->get_SamplingNumber(&sampling))) return false;
  if ((!applied.valid || sampling == applied.samplingNumber) && FAILED(track->put_SamplingNumber(saved.samplingNumber)))
    ok = false;
  return ok;
}

}  // namespace frontis
