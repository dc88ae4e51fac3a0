/*
 * Presents one camera to COM clients: its identity and state, resolutions, exposure, colour
 * settings and grabbing. ReadFieldsData takes in the device record, Init then creates the camera
 * command and the grab thread that uses it, and BuildTable lists the resolutions and their
 * binnings as one table. Settings calls go to command_, buffer and time-stamp calls to grab_;
 * before Init both kinds return E_FAIL. StartGrab starts a run whose frames are fetched with
 * WaitForNextGrabBuffer and given back with ReleaseGrabBuffer.
 */
#include "hardware/microscope/CameraObject.h"

#include <strings.h>

#include <algorithm>

#include "hardware/core/BootCollection.h"
#include "hardware/core/ErrorReport.h"
#include "hardware/core/HardwareSystem.h"
#include "hardware/core/Timeout.h"
#include "hardware/light/FilterOle.h"
#include "hardware/light/FiltersetsOle.h"
#include "hardware/microscope/CmdCameraKaltrix.h"
#include "hardware/microscope/ObjRevOle.h"
#include "hardware/microscope/ObjectiveOle.h"
#include "platform/base/Clock.h"
#include "platform/com/Bstr.h"

namespace yrel::hardware {
namespace {

bool Same(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

}  // namespace

CCameraObject::CCameraObject() = default;

CCameraObject::~CCameraObject() {
  // The grab thread goes first here and in Init: its destructor joins the thread, which calls
  // through a plain pointer into command_.
  grab_.reset();
  command_.reset();
}

void CCameraObject::SetState(int id) {
  status_ = MessageText(id);
  // Only ids 200 to 202 change the state code; any other id changes the text and keeps the code.
  stateCode_ = id == 201 ? 1 : id == 200 ? 2 : id == 202 ? 0 : stateCode_;
}

void CCameraObject::Report(const std::string& text) const { ReportDeviceError(name_, text); }

void CCameraObject::ReportErrorById(int id) const { ReportDeviceMessage(name_, id); }

// Returns false if a required field can't be read, with the fields read before it already
// overwritten. Summary, adapter magnification and sensor size may be missing and get defaults.
bool CCameraObject::ReadFieldsData(const DeviceRecord& record, bool systemDummy) {
  std::string text;
  if (!record.ReadText("ID Available", name_) || !record.ReadText("Status", status_)) return false;
  dummy_ = Same(status_, MessageText(202).c_str()) || systemDummy;
  notDummy_ = Same(status_, MessageText(258).c_str());
  // The status text of message 258 wins over both other sources: with it the camera is treated as
  // real even if systemDummy is set.
  if (notDummy_) dummy_ = false;
  simulated_ = dummy_;
  kind_ = KindOfRecord(record, "Kind", KindMatch::kAnyCase);
  if (!record.ReadText("Summary", summary_)) summary_.clear();
  bool rgb = false;
  if (!record.ReadText("Control Dll", library_) || !record.ReadText("Port", port_) || !record.ReadBool("RGB", rgb) ||
      !record.ReadDouble("Pixel Size X", pixelX_) || !record.ReadDouble("Pixel Size Y", pixelY_) ||
      !record.ReadText("Binning Brightness", text))
    return false;
  colourColumn_ = colourPossible_ = rgb;
  binningBrightness_ = Same(text, "linear") ? eLinear : Same(text, "square") ? eSquare : eNone;
  double adapter = 0;
  // A missing or zero magnification becomes 1.0, since GetPixelSize divides by a product that
  // contains it.
  adapter_ = record.ReadDouble("Adapter Magnification", adapter) && adapter != 0 ? adapter : 1.0;
  long size = 0;
  sensorX_ = record.ReadInt("CCD Size X", size) ? size : 0;
  sensorY_ = record.ReadInt("CCD Size Y", size) ? size : 0;
  return true;
}

// Command and grab thread are switched together, as the grab thread writes test images only when
// it is itself told to simulate. The cast holds because Init creates no other kind of command.
bool CCameraObject::StartCommand(bool simulated) {
  auto* kaltrix = static_cast<CCmdCameraKaltrix*>(command_.get());
  kaltrix->SetSimulated(simulated);
  grab_->SetSimulated(simulated);
  return kaltrix->OpenCamera();
}

bool CCameraObject::Init() {
  grab_.reset();
  command_.reset();
  if (kind_ != kKaltrix) {
    Report("Camera Type not found!");
    return false;
  }
  auto kaltrix = std::make_unique<CCmdCameraKaltrix>(simulated_);
  kaltrix->SetControlLibrary(library_);
  if (colourColumn_) kaltrix->SetColorSensor();
  else kaltrix->SetMonochromeSensor();
  kaltrix->SetSensorSize(sensorX_, sensorY_);
  command_ = std::move(kaltrix);
  grab_ = std::make_unique<CCameraGrabThread>(command_.get(), simulated_, name_);
  const bool real = !simulated_;
  if (StartCommand(simulated_)) {
    SetState(201);
    // Six bytes a pixel leave room for three 16-bit samples. Frames up to this size can use both
    // buffers; 1300 x 1030 pixels give 8034000 bytes.
    if (real) grab_->SetCapacity(size_t(command_->MaxWidth()) * size_t(command_->MaxHeight()) * 6);
  } else {
    ReportErrorById(227);
    // The fallback leaves simulated_ unchanged, so a later InitCamera tries the real camera again,
    // while IsSimulation reports the fallback through the grab thread.
    if (!StartCommand(true)) return false;
    // Running without the camera: the state says so.
    SetState(202);
  }
  if (!command_->GetColorMode()) colourPossible_ = false;
  return BuildTable();
}

// The command is kept, so settings can still be used; grab, buffer and time-stamp calls return
// E_FAIL until the next Init.
void CCameraObject::Exit() { grab_.reset(); }

// Writes a row for each usable resolution, followed by one for each binning from 2 to 5 that the
// camera offers in it. Five resolutions at most make 25 rows, which table_ must have room for. If
// a resolution can't be read, the rows so far stay and the result is false.
bool CCameraObject::BuildTable() {
  CCmdCamera& c = *command_;
  const long remembered = c.GetCurrentResolution();
  const bool colourOff = colourColumn_ && !c.GetColorMode();
  count_ = 0;
  bool ok = true;
  for (long i = 0; i < std::min(c.GetResolutionCount(), 5L); ++i) {
    CameraResolution r;
    if (!c.GetResolutionValues(i, r)) {
      ok = false;
      break;
    }
    const bool scanned = r.kind >= 3 && r.kind <= 5;
    // Skipped resolutions make table positions differ from the camera's own numbers, so each row
    // stores i as its index.
    if (colourOff && scanned) continue;
    table_[size_t(count_++)] = {r.width, r.height, scanned ? eScanned : eStandard, 1, i};
    // HasBinning is asked with this resolution selected; the former one is put back after the
    // loop.
    c.SetResolution(i);
    // The binned width is cut down to a multiple of 4 and the height to a multiple of 2: 1300 x
    // 1030 with binning 2 gives 650 x 515, stored as 648 x 514.
    for (long j = 2; j <= 5; ++j)
      if (c.HasBinning(j)) table_[size_t(count_++)] = {r.width / j / 4 * 4, r.height / j / 2 * 2, eBinned, j, i};
  }
  if (remembered >= 0) ok = c.SetResolution(remembered) && ok;
  return ok;
}

// Returns count_ when no row fits the camera's resolution and binning; callers must test for it
// before indexing table_.
long CCameraObject::CurrentEntry() {
  const long resolution = command_->GetCurrentResolution(), binning = command_->GetCurrentBinning();
  for (long i = 0; i < count_; ++i)
    if (table_[size_t(i)].index == resolution && table_[size_t(i)].binning == binning) return i;
  return count_;
}

bool CCameraObject::Grabbing() const {
  // A black reference run counts as grabbing too; it is asked of the class, not of this camera's
  // command.
  return (grab_ && grab_->Running()) || CCmdCameraKaltrix::BlackRefRunning();
}

// IYrelObject

STDMETHODIMP CCameraObject::strName(BSTR* name) {
  // By the COM rule for out parameters, the caller frees the returned string.
  if (!name) return E_INVALIDARG;
  *name = yrel::com::BstrFromUtf8(name_);
  return S_OK;
}
STDMETHODIMP CCameraObject::strStatus(BSTR* status) {
  if (!status) return E_INVALIDARG;
  *status = yrel::com::BstrFromUtf8(status_);
  return S_OK;
}
STDMETHODIMP CCameraObject::lStatus(LONG* status) {
  if (!status) return E_INVALIDARG;
  *status = LONG(stateCode_);
  return S_OK;
}
STDMETHODIMP CCameraObject::strSummary(BSTR* summary) {
  if (!summary) return E_INVALIDARG;
  *summary = yrel::com::BstrFromUtf8(summary_);
  return S_OK;
}
STDMETHODIMP CCameraObject::IsSimulation(VARIANT_BOOL* value) {
  // Tells the mode in use, not the one the record asked for; without a grab thread the answer is
  // false.
  if (!value) return E_INVALIDARG;
  *value = grab_ && grab_->Simulated() ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}
STDMETHODIMP CCameraObject::IsThisObjectDummy(VARIANT_BOOL* value) {
  if (!value) return E_INVALIDARG;
  *value = dummy_ ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

// ICamera

STDMETHODIMP CCameraObject::InitCamera() { return Init() ? S_OK : E_FAIL; }

STDMETHODIMP CCameraObject::GetResolutionCount(LONG* count) {
  if (!count) return E_INVALIDARG;
  *count = LONG(count_);
  return S_OK;
}

STDMETHODIMP CCameraObject::GetResolutionValues(LONG index, LONG* width, LONG* height, LONG* mode, LONG* binning) {
  if (index < 0 || index >= count_ || !width || !height || !mode || !binning) return E_INVALIDARG;
  const CameraTableEntry& e = table_[size_t(index)];
  *width = LONG(e.width);
  *height = LONG(e.height);
  *mode = LONG(e.mode);
  *binning = LONG(e.binning);
  return S_OK;
}

STDMETHODIMP CCameraObject::SetResolution(LONG index) {
  if (!command_) return E_FAIL;
  if (index < 0 || index >= count_) return E_INVALIDARG;
  const CameraTableEntry& e = table_[size_t(index)];
  // Both calls are made even if the first fails, the resolution before the binning.
  const bool resolution = command_->SetResolution(e.index);
  const bool binning = command_->SetBinning(e.binning);
  return resolution && binning ? S_OK : E_FAIL;
}

STDMETHODIMP CCameraObject::IsColorPossible(BOOL* possible) {
  if (!possible) return E_INVALIDARG;
  *possible = colourPossible_ ? 1 : 0;
  return S_OK;
}

STDMETHODIMP CCameraObject::GetExposureTimeRange(DOUBLE* minimum, DOUBLE* maximum, DOUBLE* step) {
  if (!command_) return E_FAIL;
  if (!minimum || !maximum || !step) return E_POINTER;
  long a = 0, b = 0, c = 0;
  // The command works in whole microseconds, the interface in seconds. All three values are
  // written even when the call fails.
  const bool ok = command_->GetExposureRange(&a, &b, &c);
  *minimum = double(a) * 1e-6;
  *maximum = double(b) * 1e-6;
  *step = double(c) * 1e-6;
  return ok ? S_OK : E_FAIL;
}

STDMETHODIMP CCameraObject::SetExposureTime(DOUBLE seconds) {
  if (!command_) return E_FAIL;
  // 0.25 s becomes 250000; a fraction of a microsecond is cut off, not rounded.
  return command_->SetExposure(long(seconds * 1e6)) ? S_OK : E_FAIL;
}

STDMETHODIMP CCameraObject::GetExposureTime(DOUBLE* seconds) {
  if (!command_) return E_FAIL;
  if (!seconds) return E_POINTER;
  long us = 0;
  if (!command_->GetExposure(&us)) return E_FAIL;
  *seconds = double(us) * 1e-6;
  return S_OK;
}

STDMETHODIMP CCameraObject::IsFramePossible(BOOL* possible) {
  if (!command_) return E_FAIL;
  if (!possible) return E_POINTER;
  *possible = command_->HasFrame() ? 1 : 0;
  return S_OK;
}

STDMETHODIMP CCameraObject::SetFrame(LONG left, LONG right, LONG top, LONG bottom) {
  if (!command_) return E_FAIL;
  return command_->SetFrame({left, top, right, bottom}) ? S_OK : E_FAIL;
}

STDMETHODIMP CCameraObject::GetFrame(LONG* left, LONG* right, LONG* top, LONG* bottom) {
  if (!command_) return E_FAIL;
  if (!left || !right || !top || !bottom) return E_INVALIDARG;
  CameraRect frame;
  if (!command_->GetFrame(frame)) return E_FAIL;
  *left = LONG(frame.left);
  *right = LONG(frame.right);
  *top = LONG(frame.top);
  *bottom = LONG(frame.bottom);
  return S_OK;
}

// Replaces a grab that is still running: asks it to stop, waits up to 5 s for it and for a black
// reference run, then joins the old thread, since the grab thread's Start refuses while one runs.
// The caller is blocked meanwhile.
STDMETHODIMP CCameraObject::StartGrab(LONG frames) {
  if (!grab_ || !command_) return E_FAIL;
  StopGrab();
  CTimeout timeout(5000);
  while (Grabbing()) {
    if (timeout.IsExpired()) return E_FAIL;
    Sleep(50);
  }
  if (!grab_->Stop(5000)) return E_FAIL;
  return grab_->Start(frames) ? S_OK : E_FAIL;
}

STDMETHODIMP CCameraObject::StopGrab() {
  if (!grab_ || !command_) return E_FAIL;
  if (grab_->Running()) {
    // The flag is set before the abort, so the grab loop doesn't go on to another frame when the
    // abort ends the current one. Nothing is waited for here; IsGrabbing tells when the run is
    // over.
    grab_->RequestStop();
    command_->AbortAcquisition();
  }
  return S_OK;
}

STDMETHODIMP CCameraObject::IsGrabbing(BOOL* grabbing) {
  if (!grabbing) return E_INVALIDARG;
  *grabbing = Grabbing() ? 1 : 0;
  return S_OK;
}

STDMETHODIMP CCameraObject::SetImageWhiteBalance(DOUBLE red, DOUBLE green, DOUBLE blue) {
  if (!command_) return E_FAIL;
  return command_->SetImageWhiteBalance(red, green, blue) ? S_OK : E_FAIL;
}
STDMETHODIMP CCameraObject::SetWhiteBalance(DOUBLE red, DOUBLE green, DOUBLE blue) {
  if (!command_) return E_FAIL;
  return command_->SetWhiteBalance(red, green, blue) ? S_OK : E_FAIL;
}
STDMETHODIMP CCameraObject::ResetWhiteBalance() {
  if (!command_) return E_FAIL;
  return command_->ResetWhiteBalance() ? S_OK : E_FAIL;
}

STDMETHODIMP CCameraObject::get_ColorMode(BOOL* colour) {
  if (!command_) return E_FAIL;
  if (!colour) return E_POINTER;
  *colour = command_->GetColorMode() ? 1 : 0;
  return S_OK;
}
STDMETHODIMP CCameraObject::put_ColorMode(BOOL colour) {
  if (!command_) return E_FAIL;
  if (!command_->SetColorMode(colour)) return E_FAIL;
  // The rows depend on the colour mode, as scanned resolutions are left out with colour off, so
  // table indices a client got earlier must be read again.
  return BuildTable() ? S_OK : E_FAIL;
}

STDMETHODIMP CCameraObject::GetAcquisitionTime(DOUBLE* seconds) {
  if (!command_) return E_FAIL;
  if (!seconds) return E_POINTER;
  double us = 0;
  if (!command_->GetAcquisitionTime(&us)) return E_FAIL;
  *seconds = us * 1e-6;
  return S_OK;
}

// Scales the sensor's pixel size to the specimen. With a pixel size of 6.45, a 10x objective,
// adapter and tube factors of 1 and a row 650 wide on a camera with a maximum width of 1300, the
// result is 6.45 / 10 / 650 * 1300 = 1.29.
STDMETHODIMP CCameraObject::GetPixelSize(DOUBLE* micrometres) {
  if (!command_) return E_FAIL;
  if (!micrometres) return E_POINTER;
  if (!CHardwareSystem::Current()) return E_FAIL;
  CObjRevOle* revolver = CObjRevOle::Devices().Find("OBJREV");
  if (!revolver) return E_FAIL;
  double tube = 1.0;
  if (CFiltersetsOle* lens = CFiltersetsOle::Devices().Find("Tubelens")) {
    CFilterOle* filter = nullptr;
    if (lens->ReturnCurrentFilter(filter) && filter) tube = filter->TubeLensFactor();
  }
  CObjectiveOle* objective = nullptr;
  // Without an objective there is no size in the specimen: a failure, not a
  // number a caller could take for one.
  if (!revolver->ReturnCurrentObjective(objective) || !objective) return E_FAIL;
  const double m = objective->Magnification() * adapter_ * tube;
  const long entry = CurrentEntry();
  // A zero magnification or no matching row is reported as -1.0 with S_OK, so callers must check
  // the value as well as the result.
  if (m == 0 || entry >= count_ || table_[size_t(entry)].width == 0) {
    *micrometres = -1.0;
    return S_OK;
  }
  *micrometres = pixelX_ / m / double(table_[size_t(entry)].width) * double(command_->MaxWidth());
  return S_OK;
}

STDMETHODIMP CCameraObject::GetBinningMode(LONG* mode) {
  if (!mode) return E_POINTER;
  *mode = LONG(binningBrightness_);
  return S_OK;
}

STDMETHODIMP CCameraObject::CameraTime(DOUBLE* seconds) {
  if (!grab_) return E_FAIL;
  if (!seconds) return E_POINTER;
  *seconds = grab_->CameraTime();
  return S_OK;
}

STDMETHODIMP CCameraObject::GetPort(LONG* port) {
  if (!port) return E_POINTER;
  const struct {
    const char* text;
    eCameraPort port;
  } ports[] = {{"TV", eTVFront}, {"FRONT", eTVFront}, {"SPR", eSPr}, {"SPL", eSPl}, {"BASE", eBP}, {"FOTO", eFoto}};
  *port = eTVFront;
  // A port text that matches none of these keeps eTVFront; letter case is ignored.
  for (const auto& p : ports)
    if (Same(port_, p.text)) *port = p.port;
  return S_OK;
}

STDMETHODIMP CCameraObject::SetColorSaturation(DOUBLE red, DOUBLE green, DOUBLE blue) {
  if (!command_) return E_FAIL;
  return command_->SetColorSaturation(red, green, blue) ? S_OK : E_FAIL;
}
STDMETHODIMP CCameraObject::IsColorProcessingEnabled(BOOL* enabled) {
  if (!command_) return E_FAIL;
  if (!enabled) return E_POINTER;
  *enabled = command_->IsColorProcessingEnabled() ? 1 : 0;
  return S_OK;
}
STDMETHODIMP CCameraObject::EnableColorProcessing(BOOL on) {
  if (!command_) return E_FAIL;
  command_->EnableColorProcessing(on);
  return S_OK;
}
STDMETHODIMP CCameraObject::GetWhiteBalance(DOUBLE* red, DOUBLE* green, DOUBLE* blue) {
  if (!command_) return E_FAIL;
  if (!red || !green || !blue) return E_POINTER;
  return command_->GetWhiteBalance(red, green, blue) ? S_OK : E_FAIL;
}
STDMETHODIMP CCameraObject::IsBlackRefPossible(BOOL* possible) {
  if (!command_) return E_FAIL;
  if (!possible) return E_POINTER;
  *possible = command_->HasBlackRef() ? 1 : 0;
  return S_OK;
}
STDMETHODIMP CCameraObject::get_bBlackRef(BOOL* on) {
  if (!command_) return E_FAIL;
  if (!on) return E_POINTER;
  *on = command_->GetBlackRef() ? 1 : 0;
  return S_OK;
}
STDMETHODIMP CCameraObject::put_bBlackRef(BOOL on) {
  if (!command_) return E_FAIL;
  return command_->SetBlackRef(on) ? S_OK : E_FAIL;
}
STDMETHODIMP CCameraObject::CalculateBlackRef() {
  if (!command_) return E_FAIL;
  return command_->CalculateBlackRef() ? S_OK : E_FAIL;
}

// IYrelCameraGrabBuffers

STDMETHODIMP CCameraObject::WaitForNextGrabBuffer(double timeout, long* validBytes, void** buffer, long* timestamps,
                                                  long* handle) {
  if (!grab_) return E_FAIL;
  // The pointer may be null; otherwise it is set to 1 even when the wait times out.
  if (timestamps) *timestamps = 1;
  return grab_->WaitForNextGrabBuffer(timeout, validBytes, buffer, handle);
}
STDMETHODIMP CCameraObject::ReleaseGrabBuffer(long handle) {
  if (!grab_) return E_FAIL;
  // Each buffer handed out needs this call: with both kept, the grab thread finds none free and
  // waits.
  return grab_->ReleaseGrabBuffer(handle);
}
STDMETHODIMP CCameraObject::GetNumberTimestamps(long* number) {
  if (!grab_) return E_FAIL;
  if (!number) return E_INVALIDARG;
  *number = grab_->TimestampCount();
  return S_OK;
}
STDMETHODIMP CCameraObject::RemoveTimestamps(double* stamps, long count) {
  if (!grab_) return E_FAIL;
  if (!stamps) return E_INVALIDARG;
  // The array must have room for count values. A count above GetNumberTimestamps gives E_FAIL and
  // leaves the list as it was.
  return grab_->RemoveTimestamps(stamps, count) ? S_OK : E_FAIL;
}
STDMETHODIMP CCameraObject::CleanupTimestampBuffer() {
  if (!grab_) return E_FAIL;
  grab_->CleanupTimestamps();
  return S_OK;
}

}  // namespace yrel::hardware
