// Starting a scan, an automatic brightness/contrast run or a bleach: the
// region masks go into the scan parameters and the bleach region to the
// scan controller first, as one-bit masks with the row stride of RegionMask.h.
#include <algorithm>
#include <climits>
#include <cstdlib>

#include "dataserver/foundation/MessageCodes.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/parameters/OleTrack.h"
#include "dataserver/parameters/OleTracks.h"
#include "dataserver/parameters/RecordVariant.h"
#include "interfaces/dataserver/RegionMask.h"
#include "interfaces/scan/YrelRastrion.h"
#include "platform/atl/CComPtr.h"
#include "platform/base/LastError.h"
#include "platform/win/MessageBox.h"

namespace {

// A start runs in a fixed order: get the controller, reset and fill the scan regions, set the
// bleach region, then issue one start call. Any step may stop it, after an error or because the
// user answers No, and the start then returns 0. A bleach region that could not be set is
// remembered as a message code, which a later bleach request during the scan shows. The fast scan
// functions form a separate sequence: save and lower the sampling numbers, restore them, then send
// them to the hardware once.
constexpr DWORD kMsgNoHardwareAccess = 0x16000D2Fu;  // "No access to microscope hardware"
constexpr DWORD kAskScanWithoutRois = 0x65000E82u;   // "Unable to generate the ROI mask ..." (Yes/No)
constexpr DWORD kAskEmptyRoi = 0x65001012u;          // "There is an empty ROI. Continue?" (Yes/No)
constexpr long kBleachOutOfField = 3713;             // "Bleach region out of scan field!"
constexpr long kNoBleachRegion = 3924;               // "No bleach region defined!"
constexpr DWORD kBleachMessageBox = 0x15000000u;     // user input, OK box

// A mask made by the overlay, freed with it.
struct Mask {
  ~Mask() { std::free(bits); }
  DWORD* bits = nullptr;
  RECT bounds{0, 0, 0, 0};
  LONG Width() const { return bounds.right - bounds.left; }
  LONG Height() const { return bounds.bottom - bounds.top; }
  bool Empty() const { return bits == nullptr || Width() <= 0 || Height() <= 0; }
  LONG Bytes() const { return static_cast<LONG>(RegionMaskBytes(Width(), Height())); }
  bool failed = false;  // the overlay could not have the mask's memory
};

// True for a mask with area. A mask whose memory could not be had is
// reported ("System is low on memory.") and marked failed; one without area
// is neither.
bool MakeMask(const CVectorOverlay* overlay, Mask& mask, const RECT& boundary, int index, double scale) {
  // Cleared first, so that an out-of-memory code left by an earlier call is not taken for a
  // failure of this one.
  SetLastError(ERROR_SUCCESS);
  const BOOL made = overlay->MakeRoiMask(&mask.bits, &mask.bounds, boundary, index, scale, FALSE);
  if (!made && GetLastError() == ERROR_NOT_ENOUGH_MEMORY) {
    mask.failed = true;
    ReportMessage(kMsgLowOnMemory);
    return false;
  }
  return made && !mask.Empty();
}

// The text number fills the low bits and the box kind the high ones: 3713 is 0xE81, which gives
// 0x15000E81.
void ShowBleachMessage(long message) { ReportMessage(kBleachMessageBox | static_cast<DWORD>(message)); }

}  // namespace

// The masks need the real frame. So, unlike DerivedFrame, a camera keeps its full size in the
// mean-of-regions modes, and a scanner uses its stored samples and lines there.
void COleRecording::MaskFrame(long& width, long& height) {
  width = height = 0;
  if (IsCameraRecording()) {
    Lock();
    width = m_cameraFrameWidth;
    height = m_cameraFrameHeight;
    Unlock();
  }
  if (IsScannerRecording()) {
    Lock();
    bool means = ModeIs("MeanOfRoi") || ModeIs("StackMeanOfRoi");
    long samples = m_samplesPerLine, lines = m_linesPerPlane;
    Unlock();
    width = std::max(width, means ? samples : GetSamplesPerLine());
    height = std::max(height, means ? lines : GetLinesPerPlane());
  }
}

// FALSE means that the scan must not start; the user has then already seen a message or question.
BOOL COleRecording::SetUpScanRegions(IYrelScanParameters* parameters, long width, long height,
                                     BOOL noScanRoisForMeans) {
  Lock();
  bool zScan = ModeIs("ZScan"), means = ModeIs("MeanOfRoi") || ModeIs("StackMeanOfRoi");
  bool zRange = (ModeIs("Stack") || ModeIs("StackMeanOfRoi")) && m_limitedZRangeForRois;
  BOOL fit = m_fitFramesizeToRois != 0;
  Unlock();
  RECT boundary{0, 0, static_cast<LONG>(width), static_cast<LONG>(zScan ? GetPlanesPerVolume() : height)};
  double scale = zScan ? ZScanRowScale() : 1.0;
  CVectorOverlay* overlay = GetRoiOverlay();
  {
    // A trial with all enabled regions together. The block frees this mask before the single ones
    // are made.
    Mask all;
    // Enabled regions without area inside the frame give no mask.
    if (!MakeMask(overlay, all, boundary, -1, scale))
      return all.failed ? FALSE : ReportMessage(kAskScanWithoutRois) == IDYES;
  }
  LONG n = overlay->GetEnabledElementCount();
  parameters->put_ScanRoiArraySize(n);
  // With noScanRoisForMeans the masks are still handed over, but the scan is not limited to them.
  parameters->put_ScanUseScanRois(n >= 1 && !(means && noScanRoisForMeans));
  parameters->put_ScanFitFramesizeToRoi(n >= 1 && fit);
  // i runs over all elements and j over the enabled ones: if element 1 of 0 to 2 is disabled,
  // elements 0 and 2 go to slots 0 and 1.
  for (int i = 0, j = 0; i < overlay->GetElementCount(); ++i) {
    if (!overlay->IsElementEnabled(i)) continue;
    Mask mask;
    if (!MakeMask(overlay, mask, boundary, i, 1.0) && mask.failed) return FALSE;
    if (mask.Empty()) {
      // The mean-of-regions modes accept an empty region without asking. It still takes a slot, so
      // the regions after it keep their numbers.
      if (!means && ReportMessage(kAskEmptyRoi) != IDYES) return FALSE;
      parameters->SetScanRoiMask(j++, nullptr, 0, 0, 0, 0, 0, 0, INT_MAX);
      continue;
    }
    // Without a limited Z range the region applies from plane 0 to INT_MAX, that is, to every
    // plane.
    LONG first = zRange ? overlay->GetElementRangeFirst(i) : 0;
    LONG last = zRange ? overlay->GetElementRangeLast(i) : INT_MAX;
    parameters->SetScanRoiMask(j++, reinterpret_cast<const BYTE*>(mask.bits), mask.Bytes(), mask.bounds.left,
                               mask.bounds.top, mask.Width(), mask.Height(), first, last);
  }
  return TRUE;
}

BOOL COleRecording::SetUpBleachRegion(IOldRastrion* rastrion, long width, long height, BOOL bleach) {
  Lock();
  bool point = ModeIs("Point"), zScan = ModeIs("ZScan");
  // Reset on each setup, so that an old reason does not block a later bleach.
  m_pendingBleachMessage = 0;
  Unlock();
  CVectorOverlay* overlay = GetBleachOverlay();
  // Common way out when there is no usable region. A requested bleach outside point mode shows the
  // reason and stops. Otherwise the controller gets an empty region, which replaces the previous
  // one, and the start goes on.
  auto clear = [&](long message) {
    Lock();
    m_pendingBleachMessage = message;
    Unlock();
    if (bleach && !point) {
      ShowBleachMessage(message);
      return FALSE;
    }
    VARIANT none;
    VariantInit(&none);
    short ok = 0;
    rastrion->SetBleachRoi(0, 0, 0, 0, none, &ok);
    return TRUE;
  };
  if (point || GetBleachRegionCount() == 0) return clear(kNoBleachRegion);
  RECT boundary{0, 0, static_cast<LONG>(width), static_cast<LONG>(zScan ? GetPlanesPerVolume() : height)};
  Mask mask;
  // A memory failure has already been reported by MakeMask; a mask without area means that the
  // regions lie outside the frame.
  if (!MakeMask(overlay, mask, boundary, -1, zScan ? ZScanRowScale() : 1.0))
    return mask.failed ? FALSE : clear(kBleachOutOfField);
  VARIANT bits;
  if (!MakeByteArrayVariant(&bits, mask.bits, mask.Bytes())) {
    ReportMessage(kMsgLowOnMemory);
    return FALSE;
  }
  short ok = 0;
  rastrion->SetBleachRoi(mask.bounds.left, mask.bounds.top, mask.Width(), mask.Height(), bits, &ok);
  ClearByteArrayVariant(&bits);
  return TRUE;
}

short COleRecording::StartScan(BOOL continuous, BOOL autoBrightnessContrast, BOOL bleach, BOOL noScanRoisForMeans,
                               long trackMultiplexOrder) {
  CComPtr<IOldRastrion> rastrion;
  // Rastrion() has already counted the reference. Attach takes it over, while an assignment would
  // add a second one that nobody releases.
  rastrion.Attach(Rastrion());
  // A bleach asked for during a scan ends with the reason its region could not
  // be set.
  long pending = Get(m_pendingBleachMessage);
  if (rastrion && bleach && pending != 0 && IsScanning()) {
    ShowBleachMessage(pending);
    return 0;
  }
  Lock();
  m_readBackScan = ModeIs("ReadBack");
  Unlock();
  CComPtr<IYrelScanParameters> parameters;
  if (!rastrion ||
      FAILED(rastrion->QueryInterface(__uuidof(IYrelScanParameters), reinterpret_cast<void**>(&parameters))) ||
      !parameters) {
    ReportMessage(kMsgNoHardwareAccess);
    return 0;
  }
  long width = 0, height = 0;
  MaskFrame(width, height);
  if (!bleach) {
    NumberImageChannels();
    // Reset before every scan, so that one without regions does not inherit the masks of the scan
    // before.
    parameters->put_ScanRoiArraySize(0);
    parameters->put_ScanUseScanRois(FALSE);
    parameters->put_ScanFitFramesizeToRoi(FALSE);
    Lock();
    bool regions =
        m_useRois && m_roiOverlay != nullptr &&
        (ModeIs("Plane") || ModeIs("Stack") || ModeIs("ZScan") || ModeIs("MeanOfRoi") || ModeIs("StackMeanOfRoi"));
    Unlock();
    if (regions && GetRoiCount() != 0 && !SetUpScanRegions(parameters, width, height, noScanRoisForMeans)) return 0;
  }
  // While a scan is running its bleach region stays as it was set at the start.
  if (!IsScanning() && !SetUpBleachRegion(rastrion, width, height, bleach)) return 0;
  Lock();
  long mode = GetScanModeCode();
  BOOL timeSeries = m_timeSeries != 0;
  Unlock();
  short ok = 0;
  // A bleach ends here and skips the unmixing preparation. The value returned is the controller's
  // own answer, or 0 if the call failed.
  if (bleach) return SUCCEEDED(rastrion->Bleach(mode, trackMultiplexOrder, &ok)) ? ok : 0;
  PrepareUnmixing();
  // The brightness/contrast run ignores the continuous and time series settings.
  HRESULT hr = autoBrightnessContrast ? rastrion->StartAutoBC(mode, trackMultiplexOrder, &ok)
                                      : rastrion->StartScan(mode, continuous ? -1 : 0, timeSeries ? -1 : 0, &ok);
  return SUCCEEDED(hr) ? ok : 0;
}

// Sends the height of the regions if they are in use, whether or not the frame is fitted to them:
// bounds from row 100 to 300 send 200 lines.
BOOL COleRecording::SendRoiLines() {
  CComPtr<IOldRastrion> rastrion;
  rastrion.Attach(Rastrion());
  if (!rastrion) return FALSE;
  long lines = GetLinesPerPlane();
  Lock();
  bool regions = m_useRois && m_roiOverlay != nullptr && (ModeIs("Plane") || ModeIs("Stack"));
  Unlock();
  if (regions && GetRoiCount() != 0) {
    long width = 0, height = 0;
    DerivedFrame(width, height);
    RECT bounds;
    if (RoiBounds(bounds, RECT{0, 0, static_cast<LONG>(width), static_cast<LONG>(height)}, 1.0))
      lines = bounds.bottom - bounds.top;
  }
  rastrion->SetRoiLines(lines);
  return TRUE;
}

// Tracks with 4, 1 and 2 leave {4, 1, 2} in the backup and return 2. Restore before calling this
// again, because a second call would save the ones as the backup.
long COleRecording::PrepareFastScan() {
  COleTracks* tracks = GetTrackList();
  std::vector<long> numbers;
  long changed = 0;
  for (long i = 0; i < tracks->GetCount(); ++i) {
    auto* track = static_cast<COleTrack*>(tracks->GetItemAt(i));
    // A missing track still gets an entry, since restoring matches numbers to tracks by index.
    numbers.push_back(track ? track->GetSamplingNumber() : 1);
    if (track && track->GetSamplingNumber() != 1) {
      track->SetSamplingNumber(1);
      ++changed;
    }
  }
  Lock();
  m_fastScanBackup = std::move(numbers);
  Unlock();
  return changed;
}

long COleRecording::RestoreAfterFastScan() {
  Lock();
  // The backup is taken out under the lock, so a second restore finds nothing and changes nothing.
  std::vector<long> numbers = std::move(m_fastScanBackup);
  m_fastScanBackup.clear();
  Unlock();
  COleTracks* tracks = GetTrackList();
  long changed = 0;
  // Stops at the shorter of the two lists, as tracks may have been added or removed in between.
  for (long i = 0; i < tracks->GetCount() && i < static_cast<long>(numbers.size()); ++i) {
    auto* track = static_cast<COleTrack*>(tracks->GetItemAt(i));
    if (track && track->GetSamplingNumber() != numbers[i]) {
      track->SetSamplingNumber(numbers[i]);
      ++changed;
    }
  }
  if (changed) {
    Lock();
    // The restored numbers are so far only in the tracks; this flag makes
    // SendSamplingAfterFastScan pass them on.
    m_fastScanResend = TRUE;
    Unlock();
  }
  return changed;
}

BOOL COleRecording::SendSamplingAfterFastScan() {
  Lock();
  const BOOL resend = m_fastScanResend;
  // Read and cleared under one lock, so each restore is sent at most once.
  m_fastScanResend = FALSE;
  Unlock();
  if (!resend) return FALSE;
  COleTracks* tracks = GetTrackList();
  for (long i = 0; i < tracks->GetCount(); ++i)
    if (auto* track = static_cast<COleTrack*>(tracks->GetItemAt(i))) track->SendToHardware();
  return TRUE;
}
