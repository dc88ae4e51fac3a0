// The camera mode of a camera recording: the one whose frame fits, with the
// tracks' observation times scaled by the modes' relative intensities.
#include <strings.h>

#include <iterator>
#include <vector>

#include "dataserver/parameters/ChannelNameLists.h"
#include "dataserver/parameters/OleDetectionChannel.h"
#include "dataserver/parameters/OleDetectionChannels.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/parameters/OleTrack.h"
#include "dataserver/parameters/OleTracks.h"
#include "interfaces/scan/YrelRastrion.h"
#include "platform/atl/CComPtr.h"

namespace {

// Reads the camera modes the hardware offers, picks one for a camera recording and puts its
// binning, super sampling and frame size into the recording. SelectCameraMode first backs up the
// four values it replaces, then gives the affected tracks a time factor and sends everything to
// the hardware; RestoreCameraSettings brings the values back. There is a single backup, so a
// restore belongs between two selections, or the second backup would hold the first selection's
// mode.
struct CameraMode {
  LONG binning = 0, superSampling = 0, width = 0, height = 0;
  BOOL rgb = FALSE;
  double intensity = 0;
};

// Stops at the first failing query; modes may then hold the entries read so far, and
// SelectCameraMode drops them by returning FALSE.
bool ReadModes(IYrelScanHardwareInfo* info, std::vector<CameraMode>& modes) {
  LONG count = 0;
  if (FAILED(info->GetCameraNumberModes(0, &count))) return false;
  for (LONG m = 0; m < count; ++m) {
    CameraMode mode;
    if (FAILED(info->GetCameraModeBinning(0, m, &mode.binning)) ||
        FAILED(info->GetCameraModeSuperSampling(0, m, &mode.superSampling)) ||
        FAILED(info->GetCameraModeRGB(0, m, &mode.rgb)) || FAILED(info->GetCameraModeFrameWidth(0, m, &mode.width)) ||
        FAILED(info->GetCameraModeFrameHeight(0, m, &mode.height)) ||
        FAILED(info->GetCameraModeRelativeIntensity(0, m, &mode.intensity)))
      return false;
    modes.push_back(mode);
  }
  return true;
}

bool HasAcquiredCameraDetector(COleTrack* track) {
  COleDetectionChannels* detectors = track->DetectionChannels();
  for (long i = 0; i < detectors->GetCount(); ++i) {
    auto* detector = static_cast<COleDetectionChannel*>(detectors->GetItemAt(i));
    if (detector == nullptr || !detector->GetAcquire()) continue;
    for (const char* name : kCameraChannelNames)
      if (strcasecmp(detector->GetName(), name) == 0) return true;
  }
  return false;
}

}  // namespace

BOOL COleRecording::SelectCameraMode() {
  CComPtr<IOldRastrion> rastrion;
  // Attach takes the pointer without a further AddRef, so the reference that Rastrion() returns is
  // released when this method ends.
  rastrion.Attach(Rastrion());
  CComPtr<IYrelScanHardwareInfo> info;
  if (!rastrion ||
      FAILED(rastrion->QueryInterface(__uuidof(IYrelScanHardwareInfo), reinterpret_cast<void**>(&info))) || !info)
    return FALSE;
  // TRUE here means there is no mode to choose. A recording that acquires both scanner and camera
  // detectors counts as a scanner recording.
  if (IsScannerRecording() || !IsCameraRecording()) return TRUE;
  std::vector<CameraMode> modes;
  if (!ReadModes(info, modes)) return FALSE;
  // A colour mode for the colour channels, a grey one for the monochrome camera.
  const bool monochrome = IsMonochromeCamera();
  auto colourFits = [&](const CameraMode& m) { return m.rgb ? !monochrome : monochrome; };
  Lock();
  long binning = m_cameraBinning, superSampling = m_cameraSuperSampling;
  long width = m_cameraFrameWidth, height = m_cameraFrameHeight;
  Unlock();
  auto frameFits = [&](const CameraMode& m) { return m.width >= width && m.height >= height && colourFits(m); };
  const CameraMode* first = nullptr;
  // The earliest fitting mode with the recording's own binning and super sampling wins; the next
  // loop drops those two conditions and does nothing when first is set. With binning 2 wanted, a
  // fitting mode of binning 1 listed earlier is passed over here, but taken there if no mode of
  // binning 2 fits.
  for (const CameraMode& m : modes)
    if (!first && m.binning == binning && m.superSampling == superSampling && frameFits(m)) first = &m;
  for (const CameraMode& m : modes)
    if (!first && frameFits(m)) first = &m;
  if (first == nullptr || first->intensity < 1e-10) return TRUE;
  const CameraMode* best = first;
  for (const CameraMode& m : modes)
    if (colourFits(m) && m.width < best->width && m.height < best->height) best = &m;
  // Intensity 1.0 for first and 0.25 for best gives the factor 4; it is 1 when best is still
  // first.
  const double factor = first->intensity / best->intensity;
  Lock();
  m_cameraBackup[0] = m_cameraBinning;
  m_cameraBackup[1] = m_cameraSuperSampling;
  m_cameraBackup[2] = m_cameraFrameWidth;
  m_cameraBackup[3] = m_cameraFrameHeight;
  m_cameraBackedUp = TRUE;
  m_cameraBinning = best->binning;
  m_cameraSuperSampling = best->superSampling;
  m_cameraFrameWidth = best->width;
  m_cameraFrameHeight = best->height;
  Unlock();
  COleTracks* tracks = GetTrackList();
  for (long order = 1; order <= tracks->GetCount(); ++order) {
    COleTrack* track = GetTrackByMultiplexOrder(order);
    if (track && track->GetAcquire() && HasAcquiredCameraDetector(track)) track->SetSampleTimeFactor(factor, TRUE);
  }
  // Sent last, so that the hardware gets the new mode together with the tracks' factors.
  SendAllToHardware();
  return TRUE;
}

// Returns the number of multiplex orders walked, not of tracks changed: with three tracks the loop
// ends at order 4 and the result is 3. The tracks' flag is cleared even when there was no backup.
long COleRecording::RestoreCameraSettings() {
  // Only a chosen mode changed the settings: a scanner recording keeps its own.
  Lock();
  if (m_cameraBackedUp) {
    m_cameraBinning = m_cameraBackup[0];
    m_cameraSuperSampling = m_cameraBackup[1];
    m_cameraFrameWidth = m_cameraBackup[2];
    m_cameraFrameHeight = m_cameraBackup[3];
    // Cleared so that a second call does not overwrite camera values set in the meantime.
    m_cameraBackedUp = FALSE;
  }
  Unlock();
  COleTracks* tracks = GetTrackList();
  long order = 1;
  for (; order <= tracks->GetCount(); ++order) {
    COleTrack* track = GetTrackByMultiplexOrder(order);
    if (track && track->GetAcquire()) track->SetAlwaysApplyFactor(FALSE);
  }
  return order - 1;
}
