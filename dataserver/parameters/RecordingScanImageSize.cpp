// How large the images of a scan of a recording are: the frame of the scan
// mode, shrunk to the bounds of the enabled regions where the recording fits
// the frame to them.
#include <strings.h>

#include <algorithm>
#include <cstdlib>

#include "dataserver/parameters/OleRecording.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "interfaces/scan/YrelRastrion.h"

namespace {

// A frame's boundary from 0, 0 (LONG coordinates, as the overlay takes them).
RECT Boundary(long width, long height) { return RECT{0, 0, static_cast<LONG>(width), static_cast<LONG>(height)}; }

}  // namespace

// The frame as the scan delivers it. A camera in a mean-of-regions mode delivers one value, hence
// 1 x 1. If camera and scanner both take part, each side takes the larger: 512 x 512 and 1024 x
// 256 give 1024 x 512.
void COleRecording::DerivedFrame(long& width, long& height) {
  width = height = 0;
  if (IsCameraRecording()) {
    Lock();
    bool means = ModeIs("MeanOfRoi") || ModeIs("StackMeanOfRoi");
    width = means ? 1 : m_cameraFrameWidth;
    height = means ? 1 : m_cameraFrameHeight;
    Unlock();
  }
  if (IsScannerRecording()) {
    width = std::max(width, GetSamplesPerLine());
    height = std::max(height, GetLinesPerPlane());
  }
}

// The frame on which the regions lie, taken straight from the fields. It keeps the camera's full
// size in the mean-of-regions modes, where DerivedFrame gives 1 x 1.
void COleRecording::StoredFrame(long& width, long& height) {
  width = height = 0;
  BOOL camera = IsCameraRecording(), scanner = IsScannerRecording();
  Lock();
  if (camera) {
    width = m_cameraFrameWidth;
    height = m_cameraFrameHeight;
  }
  if (scanner) {
    width = std::max(width, m_samplesPerLine);
    height = std::max(height, m_linesPerPlane);
  }
  Unlock();
}

// Passing no mask pointer asks the overlay for the bounds alone. Bounds without area give FALSE,
// and the callers then keep the full frame.
BOOL COleRecording::RoiBounds(RECT& bounds, const RECT& boundary, double rowScale) {
  bounds = RECT{0, 0, 0, 0};
  if (m_roiOverlay == nullptr || !m_roiOverlay->MakeRoiMask(nullptr, &bounds, boundary, -1, rowScale, FALSE))
    return FALSE;
  return bounds.right > bounds.left && bounds.bottom > bounds.top;
}

// Both switches must be on, the mode must be in the caller's list and a region must be enabled.
BOOL COleRecording::FitsFrameToRois(std::initializer_list<const char*> modes) {
  Lock();
  bool fit = m_fitFramesizeToRois && m_useRois && m_roiOverlay != nullptr &&
             std::any_of(modes.begin(), modes.end(), [this](const char* mode) { return ModeIs(mode); });
  Unlock();
  return fit && GetRoiCount() != 0;
}

double COleRecording::ZScanRowScale() {
  Lock();
  // Samples per plane step: a sample spacing of 0.1 and a plane spacing of 0.5 give 0.2. A spacing
  // of practically zero would blow up the division, so it gives 1.0.
  double scale = m_planeSpacing > 1e-10 ? m_sampleSpacing / m_planeSpacing : 1.0;
  Unlock();
  return scale;
}

long COleRecording::GetScanImageWidth() {
  Lock();
  bool point = ModeIs("Point"), readBack = ModeIs("ReadBack"), zScan = ModeIs("ZScan");
  IOldRastrion* rastrion = m_rastrion;
  // Taken under the lock for the point branch; both ways out of the function below release it
  // once.
  if (rastrion) rastrion->AddRef();
  Unlock();
  if (point) {
    // A point scan's samples come from the scan controller, two per point.
    LONG pixels = 0;
    IYrelScanHardwareInfo* info = nullptr;
    if (rastrion && SUCCEEDED(rastrion->QueryInterface(__uuidof(IYrelScanHardwareInfo), reinterpret_cast<void**>(&info)))) {
      if (FAILED(info->GetPixelsXForPointScan(&pixels))) pixels = 0;
      info->Release();
    }
    if (rastrion) rastrion->Release();
    // GetScanImageStacks doubles the stacks in return, so the total stays the same: 1000 samples
    // and 3 stacks become 500 wide and 6 stacks.
    return pixels / 2;
  }
  if (rastrion) rastrion->Release();
  long width = 0, height = 0;
  DerivedFrame(width, height);
  // Read-back is not among the modes fitted below, so the doubled width is never cut to regions.
  if (readBack) width *= 2;
  if (FitsFrameToRois({"Plane", "Stack", "ZScan"})) {
    RECT bounds;
    // In a Z scan the rows of the image are planes, so the regions are bounded by the plane count
    // instead of the lines.
    RECT boundary = zScan ? Boundary(width, GetPlanesPerVolume()) : Boundary(width, height);
    if (RoiBounds(bounds, boundary, zScan ? ZScanRowScale() : 1.0)) return bounds.right - bounds.left;
  }
  return width;
}

// Z scans are left out of the fit, because there the vertical extent of the regions shrinks the
// planes, in GetScanImagePlanes.
long COleRecording::GetScanImageHeight() {
  long width = 0, height = 0;
  DerivedFrame(width, height);
  RECT bounds;
  if (FitsFrameToRois({"Plane", "Stack"}) && RoiBounds(bounds, Boundary(width, height), 1.0))
    return bounds.bottom - bounds.top;
  return height;
}

long COleRecording::GetScanImagePlanes() {
  long planes = GetPlanesPerVolume();
  RECT bounds;
  if (FitsFrameToRois({"ZScan"}) && RoiBounds(bounds, Boundary(GetSamplesPerLine(), planes), ZScanRowScale()))
    return bounds.bottom - bounds.top;
  return planes;
}

long COleRecording::GetScanImageStacks() {
  Lock();
  bool point = ModeIs("Point");
  Unlock();
  long stacks = GetStacksPerRecord();
  return point ? 2 * stacks : stacks;
}

// In the mean-of-regions modes this is the area the means are taken from, not the size of the
// resulting image, so it starts from the stored frame.
long COleRecording::GetRoiFrameWidth() {
  Lock();
  bool means = ModeIs("MeanOfRoi") || ModeIs("StackMeanOfRoi");
  Unlock();
  if (!means) return GetScanImageWidth();
  long width = 0, height = 0;
  StoredFrame(width, height);
  RECT bounds;
  if (FitsFrameToRois({"MeanOfRoi", "StackMeanOfRoi"}) && RoiBounds(bounds, Boundary(width, height), 1.0))
    return bounds.right - bounds.left;
  return width;
}

long COleRecording::GetRoiFrameHeight() {
  Lock();
  bool means = ModeIs("MeanOfRoi") || ModeIs("StackMeanOfRoi");
  Unlock();
  if (!means) return GetScanImageHeight();
  long width = 0, height = 0;
  StoredFrame(width, height);
  RECT bounds;
  if (FitsFrameToRois({"MeanOfRoi", "StackMeanOfRoi"}) && RoiBounds(bounds, Boundary(width, height), 1.0))
    return bounds.bottom - bounds.top;
  return height;
}

// Offset of the fitted frame within the stored one. It is 0 whenever the frame is not fitted, and
// also in a Z scan.
long COleRecording::GetRoiFrameLeft() {
  long width = 0, height = 0;
  StoredFrame(width, height);
  RECT bounds;
  if (FitsFrameToRois({"Plane", "Stack", "MeanOfRoi", "StackMeanOfRoi"}) &&
      RoiBounds(bounds, Boundary(width, height), 1.0))
    return bounds.left;
  return 0;
}

long COleRecording::GetRoiFrameTop() {
  long width = 0, height = 0;
  StoredFrame(width, height);
  RECT bounds;
  if (FitsFrameToRois({"Plane", "Stack", "MeanOfRoi", "StackMeanOfRoi"}) &&
      RoiBounds(bounds, Boundary(width, height), 1.0))
    return bounds.top;
  return 0;
}
