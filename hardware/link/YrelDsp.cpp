/*
 * Turns the automation calls on a scanner DSP into numbered commands of 32-bit parameters and
 * hands them to a transceiver, which also delivers the grabbed data, events and status values.
 * ReadFieldsData must come first, because it sets the clock, the boot file and the link that Init
 * needs; Init then starts the unit or falls back to simulation, and Close ends the session.
 * Configuration calls also feed a scan model and an AOTF model, and StartScan takes its byte
 * counts from what they left there. When simulation_ is set, scans and grab buffers come from the
 * simulator instead of the transceiver. The helper objects are created on first use under lock_,
 * so a method calls the matching Ensure method before it touches one.
 */
#include "hardware/link/YrelDsp.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/base/SectionLock.h"
#include "hardware/core/ErrorReport.h"
#include "hardware/core/HardwareEvents.h"
#include "hardware/interfaces/InterfaceRegistry.h"
#include "platform/base/ConfinedPath.h"
#include "platform/base/EventObject.h"
#include "platform/base/KernelObject.h"
#include "platform/base/PathLayer.h"
#include "platform/base/ProgramFolder.h"
#include "platform/base/ThreadObject.h"
#include "platform/base/WaitableObject.h"
#include "platform/com/Bstr.h"

namespace yrel::hardware {
namespace {

// Command parameters are 32-bit integers, so a float travels as its bit pattern, not as a
// converted number: 1.0f becomes 0x3F800000. The memcpy avoids reading a float through an integer
// pointer, which the language leaves undefined.
int32_t FloatBits(float f) {
  int32_t bits;
  std::memcpy(&bits, &f, 4);
  return bits;
}

// VARIANT_TRUE is -1, not 1, so a C++ bool must not be stored in a VARIANT_BOOL directly.
VARIANT_BOOL Bool(bool b) { return b ? VARIANT_TRUE : VARIANT_FALSE; }

// The length test comes first so that the loop can index b up to a.size() without passing its end.
// The casts matter because tolower is undefined for negative char values.
bool EqualNoCase(const std::string& a, const char* b) {
  if (a.size() != std::strlen(b)) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// The highest set bit of a combination count, searched from bit 31 down to 1.
int HighBit(int32_t count) {
  // For a power of two this is the logarithm, so 8 gives 3; other counts round down, so 6 gives 2.
  // The callers use it as the number of bits that a sum of that many samples grows by.
  for (int n = 31; n >= 1; --n)
    if (uint32_t(count) & (1u << n)) return n;
  // Bit 0 needs no test, because counts 0 and 1 both mean a shift of 0.
  return 0;
}

// Byte total given to a continuous scan, so that no record size ends it.
constexpr int64_t kUnboundedBytes = INT64_MAX;

// A firmware file named by the database, as a POSIX path inside the program
// folder; empty when the name would leave it.
std::string FirmwareFileInProgramFolder(const std::string& name) {
  const std::string& folder = yrel::platform::ProgramFolder();
  std::string posix;
  // A name with a drive letter is absolute: it is translated to a POSIX path first and must then
  // lie below the program folder. Other names are taken as relative to that folder.
  if (name.size() >= 2 && name[1] == ':') {
    std::string translated;
    if (!yrel::platform::TranslatePath(name.c_str(), translated)) return {};
    // The slash belongs to the comparison: with the folder /app, a path /app2/x shares the letters
    // but not "/app/", and is refused.
    if (translated.compare(0, folder.size() + 1, folder + "/") != 0) return {};
    // The prefix match alone does not decide; the rest of the path goes through ConfinePath just
    // like a relative name.
    return yrel::platform::ConfinePath(folder.c_str(), translated.substr(folder.size() + 1), posix) ? posix
                                                                                                     : std::string();
  }
  return yrel::platform::ConfinePath(folder.c_str(), name, posix) ? posix : std::string();
}

}  // namespace

// The critical section has to exist before any Ensure method runs, since each of them enters it to
// create its object.
CYrelDsp::CYrelDsp() : statusText_(MessageText(200)) { InitializeCriticalSection(&lock_); }

// The timer thread goes first, because its loop uses this object and lock_; the lock goes last.
CYrelDsp::~CYrelDsp() {
  if (timerThread_) {
    SetEvent(timerStop_);
    // The loop waits on timerStop_, so it normally ends at once. A thread still running after 5
    // seconds is ended by force, since the members it uses are about to disappear.
    if (WaitForSingleObject(timerThread_, 5000) != WAIT_OBJECT_0) TerminateThread(timerThread_, STILL_ACTIVE);
    CloseHandle(timerThread_);
  }
  if (timerStop_) CloseHandle(timerStop_);
  aotf_.reset();
  transceiver_.reset();
  scan_.reset();
  simulator_.reset();
  DeleteCriticalSection(&lock_);
}

void CYrelDsp::ReportErrorCode(int code) { ReportDeviceMessage(name_, code); }

// Creating the object under the lock keeps two threads from each making one. The nothrow form
// turns a failed allocation into a false result, which callers report as an HRESULT. The pointer
// then stays until the destructor, so callers use it without holding the lock.
bool CYrelDsp::EnsureTransceiver() {
  platform::SectionLock lock(lock_);
  if (!transceiver_) transceiver_.reset(new (std::nothrow) CDspTransceiver(name_));
  return transceiver_ != nullptr;
}

bool CYrelDsp::EnsureScanModel() {
  platform::SectionLock lock(lock_);
  if (!scan_) scan_.reset(new (std::nothrow) CDspScanModel());
  return scan_ != nullptr;
}

bool CYrelDsp::EnsureAotfModel() {
  platform::SectionLock lock(lock_);
  if (!aotf_) aotf_.reset(new (std::nothrow) CAotfBitModel());
  return aotf_ != nullptr;
}

bool CYrelDsp::EnsureSimulator() {
  platform::SectionLock lock(lock_);
  if (!simulator_) simulator_.reset(new (std::nothrow) CDspSimulator());
  return simulator_ != nullptr;
}

// E_UNEXPECTED means there is no transceiver; E_FAIL means that the transceiver did not accept the
// command.
HRESULT CYrelDsp::Send(const DspCommand& command) {
  if (!EnsureTransceiver()) return E_UNEXPECTED;
  return transceiver_->SendDsp(command) ? S_OK : E_FAIL;
}

// The list fills the parameters from index 0 up. The number tells apart commands that share an id,
// such as the seven parts of C_PREP_SCAN_POSITIONING.
HRESULT CYrelDsp::Send(int id, int number, std::initializer_list<int32_t> parameters) {
  DspCommand command(id, number);
  int i = 0;
  for (int32_t p : parameters) command.SetParameter(i++, p);
  return Send(command);
}

// Used by Init when the real unit cannot be used: the object stays alive and scans go to the
// simulator. There is no way back except another ReadFieldsData, which sets simulation_ afresh.
void CYrelDsp::GoSimulation() {
  simulation_ = true;
  if (transceiver_) transceiver_->SetLinkOffline(true);
}

// Uses transceiver_ without a check, so the caller must have run EnsureTransceiver, as Init does.
bool CYrelDsp::Query(int id, int32_t parameter, void* destination, uint32_t size) {
  DspCommand command(id);
  command.SetParameter(0, parameter);
  return transceiver_->QueryDsp(command, destination, size, 5.0);
}

// ---- lifecycle -------------------------------------------------------------

bool CYrelDsp::ReadFieldsData(const DeviceRecord& record, bool systemDummy, bool zovSystem) {
  if (!record.ReadText("ID Available", name_)) return false;
  // A transceiver that already exists was built with an earlier name; one made later takes name_
  // in EnsureTransceiver.
  if (transceiver_) transceiver_->SetName(name_);
  std::string status;
  if (!record.ReadText("Status", status)) return false;
  dummy_ = EqualNoCase(status, MessageText(202).c_str());
  simulation_ = dummy_ || systemDummy;
  // This status overrides the system-wide setting: with systemDummy true and this text in the
  // record, the device still runs on real hardware.
  if (EqualNoCase(status, MessageText(258).c_str())) simulation_ = false;
  // A simulated device has no board to ask, so the properties that Init takes from the reset reply
  // are derived from the kind of system here.
  if (simulation_) {
    zovBoard_ = zovSystem;
    needsCommand35_ = !zovSystem;
    capability_ = true;
  }
  double mhz = 0;
  if (!record.ReadDouble("Clock", mhz)) return false;
  // The record holds MHz and clock_ holds Hz, so 20 becomes 20000000. The range check below also
  // keeps zero out of the later divisions by clock_.
  clock_ = mhz * 1000000.0;
  if (clock_ < 100000.0 || clock_ > 100000000.0) {
    char text[128];
    std::snprintf(text, sizeof(text), "The DSP clock of %g MHz is invalid", mhz);
    ReportDeviceError(name_, text);
    return false;
  }
  std::string file;
  if (!record.ReadText("Software File", file)) return false;
  // Cleared first so that a second read with an empty or refused name does not keep the previous
  // path.
  firmwarePath_.clear();
  if (!file.empty()) {
    // A refused file is reported but does not fail the record. The path stays empty, so Init stops
    // for a real unit, while a simulated one needs no boot file.
    firmwarePath_ = FirmwareFileInProgramFolder(file);
    if (firmwarePath_.empty())
      ReportDeviceError(name_, "The DSP boot file " + file + " lies outside the program folder");
  }
  if (!record.ReadText("Control", control_)) return false;
  // The link is required even for a simulated device, because Init returns false without it.
  link_ = InterfaceRegistry::Instance().FindAs<CiSCSI>(control_);
  if (!link_) {
    ReportDeviceError(name_, control_ + ": Interface not found");
    return false;
  }
  if (!record.ReadText("Summary", summary_)) return false;
  // The three orientation columns are optional as a group: if one is missing, all flags stay
  // false. Once they are all there, a failed read fails the record.
  exchangeXY_ = mirrorX_ = mirrorY_ = false;
  if (record.ColumnExists("Exchange XY") && record.ColumnExists("Mirror X") && record.ColumnExists("Mirror Y")) {
    if (!record.ReadBool("Exchange XY", exchangeXY_) || !record.ReadBool("Mirror X", mirrorX_) ||
        !record.ReadBool("Mirror Y", mirrorY_))
      return false;
  }
  return true;
}

// A true result does not mean that a real unit is running: trouble with the download, the start-up
// replies, the revisions or the start-up command switches to simulation and still returns true.
// False is left for a missing object, link or boot file name and for a failed transform or AOTF
// setup command.
bool CYrelDsp::Init() {
  if (!EnsureTransceiver() || !EnsureAotfModel()) return false;
  // Text 200 with code 2 holds until start-up succeeds. The fallbacks to simulation return before
  // the change to text 201 and code 1, which a device read as simulated gets right away.
  statusText_ = MessageText(200);
  statusCode_ = 2;
  if (!link_) return false;
  // One DSP tick is four clock periods: at 20 MHz, 4 / 20000000 gives 200 ns. The timing methods
  // further down use the same unit, written as 1 / (clock_ * 0.25).
  transceiver_->SetTickPeriod(4.0 / clock_);
  if (simulation_) {
    statusText_ = MessageText(201);
    statusCode_ = 1;
    transceiver_->SetLinkOffline(true);
    return true;
  }
  if (firmwarePath_.empty()) {
    ReportDeviceError(name_, "System configration problem!\nNo DSP boot file name specified");
    return false;
  }
  uint8_t reset[28] = {}, secrets[12] = {};
  char version[512] = {};
  // The order counts: the program must be loaded before it can answer the three queries, and the
  // || chain stops at the first failure.
  if (!transceiver_->DownloadFirmware(firmwarePath_, link_) || !Query(C_RESET, 101, reset, 28) ||
      !Query(C_GET_DSP_SECRETS, 0, secrets, 12) || !Query(C_TELL_VERSION, 512, version, 512)) {
    GoSimulation();
    return true;
  }
  // Reads the i-th 32-bit word of a reply. The buffers hold 7 and 3 words, so indexes must stay
  // below those counts.
  auto word = [](const uint8_t* p, int i) { return int32_t(ReadWord(p + 4 * i)); };
  const int32_t board = word(reset, 3);
  // Board 1 needs no start-up command 35, boards 2 to 5 do, and from 6 on the board counts as a
  // ZOV board, which again does not. Board 3, for example, ends with needsCommand35_ true and
  // zovBoard_ false.
  needsCommand35_ = board != 1;
  zovBoard_ = board >= 6;
  if (zovBoard_) needsCommand35_ = false;
  capability_ = word(reset, 4) != 0;
  palRevision_ = word(reset, 5);
  programVersion_ = word(secrets, 0);
  queueCapacity_ = word(secrets, 1);
  furtherWord_ = word(secrets, 2);
  // The reply can fill all 512 bytes, so the end is forced before the buffer is read as a C
  // string.
  version[511] = 0;
  firmwareVersion_ = version;
  LONG mode = 0;
  // Sends the orientation from the database to the unit and stores it in flipMode_, so later piezo
  // changes can resend it.
  if (FAILED(GetImageFlipMode(&mode, TRUE)) || FAILED(SetImageFlipMode(mode))) return false;
  if (palRevision_ < 1) {
    GoSimulation();
    ReportDeviceError(name_, "Obsolete PAL Revision in DRVK1!");
    return true;
  }
  // The version is a whole number of hundredths: 270 stands for 2.70.
  if (programVersion_ < 270) {
    GoSimulation();
    ReportDeviceError(name_, "System configration problem!\nDSP program version must be least 2.70.");
    return true;
  }
  if (needsCommand35_ && FAILED(Send(C_STARTUP_35, 0, {0}))) {
    GoSimulation();
    ReportDeviceError(name_, "Internal problem!\nTry to send a command to the DSP failed.");
    return true;
  }
  // These ids carry settings, where sending the same values again changes nothing. The modes are
  // set only after start-up has succeeded; simulated devices and the fallbacks return earlier and
  // keep the transceiver's initial modes. FCSLeave restores modes from these lists, so change both
  // together.
  for (int id : {C_SWITCH_MONITOR, C_SET_DATA_SOURCES, C_SET_BIDIR_SHIFT, C_SET_VIDEO_GAIN, C_SET_AOTF_BITS,
                 C_SET_AOTF_DAC, C_SET_AOTF_INCR_ENABLE, C_SETUP_AOTF, C_SET_TRACK_COUNT, C_SWITCH_BASE_GENERATOR,
                 C_SET_BASE_LINE, C_SET_SCAN_INTERVAL, C_SET_ROI_MASK, C_SET_BLEACH_QUANTITY, C_SET_BLEACH_MASK,
                 C_CONFIG_EVENT, C_SET_TRIGOUT_SPECIFIC, C_SET_ZFIN_SPECIFIC, C_SET_USERPORT_OUT, C_SET_USER_DAC,
                 C_SET_EXT_PARK_POSITION, C_SET_EXT_PARK_POSITION_XYZ, C_FCS_PARAMETER, C_FCS_SET_BLKSIZE,
                 C_STARTUP_35, C_SET_ANGLE_ROT})
    transceiver_->SetFilterMode(id, DspCommandFilter::kSendIfChanged);
  // Many of these ids trigger an action, and a repeat with equal parameters is a new request: a
  // second scan start must still reach the unit, which a filter on changes would suppress.
  for (int id : {C_SET_SCAN_SPEED, C_PREP_SCAN_POSITIONING, C_SET_SCAN_DIR, C_SET_SCAN_ZOOM, C_SET_SCAN_OFFSET,
                 C_SET_GROUPING_LINE, C_SET_IMGPROC_MODE, C_SW_EVENT, C_SET_ZFIN_POSITION, C_SCAN_START, C_SCAN_STOP,
                 C_SCAN_ON_DEMAND, C_SCAN_PAUSE, C_FCS_ENTER, C_FCS_LEAVE, C_FCS_START, C_FCS_STOP, C_FCS_ILLUM,
                 C_RESET, C_GET_DSP_SECRETS, C_TELL_VERSION, C_EXIT})
    transceiver_->SetFilterMode(id, DspCommandFilter::kSendAndRecord);
  for (int id : {C_SET_ANGLE_ROT, C_SET_BIDIR_SHIFT, C_SET_SCAN_SPEED, C_SET_BASE_LINE})
    transceiver_->SetCoalescing(id, true);
  statusText_ = MessageText(201);
  statusCode_ = 1;
  // The mask keeps the lower 30 bits of the polarity word and clears the top two.
  return SUCCEEDED(Send(C_SETUP_AOTF, 0, {int32_t(aotf_->Polarity() & 0x3FFFFFFF)}));
}

// The exit command goes out before Stop because the transceiver has to carry it; in simulation
// there is no unit to tell. With link_ cleared, a later Init fails until ReadFieldsData has found
// the interface again.
void CYrelDsp::Close() {
  platform::SectionLock lock(lock_);
  if (transceiver_) {
    if (!simulation_) transceiver_->SendDsp(DspCommand(C_EXIT));
    transceiver_->Stop();
  }
  link_ = nullptr;
}

// ---- IYrelObject -----------------------------------------------------------

STDMETHODIMP CYrelDsp::strName(BSTR* name) {
  if (!name) return E_INVALIDARG;
  *name = yrel::com::BstrFromUtf8(name_);
  // A null string here means that the allocation failed. By COM convention the caller owns the
  // returned string and frees it.
  return *name ? S_OK : E_OUTOFMEMORY;
}
STDMETHODIMP CYrelDsp::strStatus(BSTR* status) {
  if (!status) return E_INVALIDARG;
  *status = yrel::com::BstrFromUtf8(statusText_);
  return *status ? S_OK : E_OUTOFMEMORY;
}
STDMETHODIMP CYrelDsp::lStatus(LONG* status) {
  if (!status) return E_INVALIDARG;
  *status = statusCode_;
  return S_OK;
}
STDMETHODIMP CYrelDsp::strSummary(BSTR* summary) {
  if (!summary) return E_INVALIDARG;
  *summary = yrel::com::BstrFromUtf8(summary_);
  return *summary ? S_OK : E_OUTOFMEMORY;
}
// Also true after Init has fallen back to simulation, whereas IsThisObjectDummy reflects the
// record's own status. With systemDummy set and an ordinary status, this gives true and the other
// false.
STDMETHODIMP CYrelDsp::IsSimulation(VARIANT_BOOL* value) {
  if (!value) return E_INVALIDARG;
  *value = Bool(simulation_);
  return S_OK;
}
STDMETHODIMP CYrelDsp::IsThisObjectDummy(VARIANT_BOOL* value) {
  if (!value) return E_INVALIDARG;
  *value = Bool(dummy_);
  return S_OK;
}

// ---- configuration ----------------------------------------------------------

STDMETHODIMP CYrelDsp::SetMultiplexer(LONG track, LONG in1, LONG in2, LONG in3, LONG in4) {
  if (!EnsureTransceiver()) return E_UNEXPECTED;
  if (!EnsureScanModel()) return E_OUTOFMEMORY;
  const LONG inputs[4] = {in1, in2, in3, in4};
  int used = 0;
  bool monitor = false;
  // A negative input is unused. Input 8 is the monitor: it is sent as 7 together with the monitor
  // switch, and that switch is what tells it from a plain 7. Inputs 0, 8, -1, -1 give used = 2,
  // monitor on and the sources 0, 7, -1, -1.
  for (LONG in : inputs) {
    used += in >= 0;
    monitor |= in == 8;
  }
  // The model learns the channel count before anything is sent, so it changes even if a command
  // then fails. StartScan sizes its data with this model.
  scan_->SetChannels(track, used);
  if (FAILED(Send(C_SWITCH_MONITOR, 0, {monitor ? 1 : 0}))) return E_FAIL;
  auto mux = [](LONG in) { return in == 8 ? 7 : in; };
  return Send(C_SET_DATA_SOURCES, 0, {track, used, mux(in1), mux(in2), mux(in3), mux(in4)});
}

STDMETHODIMP CYrelDsp::SetZovMultiplexer(LONG track, BOOL d1l, BOOL d1h, BOOL d2l, BOOL d2h, BOOL d3l, BOOL d3h,
                                         BOOL d4l, BOOL d4h, BOOL e1, BOOL e2, BOOL e3, BOOL e4) {
  if (!EnsureTransceiver()) return E_UNEXPECTED;
  if (!EnsureScanModel()) return E_OUTOFMEMORY;
  const BOOL enables[8] = {d1l, d1h, d2l, d2h, d3l, d3h, d4l, d4h};
  // Each enabled input sets the bit of its place in the list: d1h and d3l give 2 + 16 = 18 and
  // used = 2. The four external inputs have a mask of their own and are not counted as channels.
  int32_t bits = 0, used = 0;
  for (int i = 0; i < 8; ++i)
    if (enables[i]) {
      bits |= 1 << i;
      ++used;
    }
  const int32_t external = (e1 ? 1 : 0) | (e2 ? 2 : 0) | (e3 ? 4 : 0) | (e4 ? 8 : 0);
  scan_->SetChannels(track, used);
  return Send(C_ZOV_SET_DATA_SOURCES, 0, {track, bits, external});
}

STDMETHODIMP CYrelDsp::SetZovInputDataType(LONG bits, BOOL multiplex) {
  return Send(C_ZOV_SET_DATA_TYPE, 0, {bits, multiplex ? 2 : 1});
}

STDMETHODIMP CYrelDsp::SetScanField(LONG Width, LONG lOffsetX, LONG PosPerLine, LONG RepeatPos, LONG DeadPosBefore,
                                    LONG DeadPosAfter, FLOAT StepSizeX, LONG Height, LONG OffsetY,
                                    LONG LinesPerPlane, LONG RepeatLine, LONG DeadLinesBefore, LONG DeadLinesAfter,
                                    FLOAT StepSizeY, LONG Depth, LONG OffsetZ, LONG PlanesPerStack, LONG RepeatPlane,
                                    FLOAT StepSizeZ, LONG VolsPerRecord, LONG RepeatStack, LONG OffsetXBl,
                                    LONG BleachDacsY, LONG BleachOffsetDacsY, LONG LinesPerPlaneBl,
                                    LONG BleachQuantity) {
  if (!EnsureTransceiver()) return E_UNEXPECTED;
  if (!EnsureScanModel()) return E_OUTOFMEMORY;
  {
    // SetScanAngle holds this lock while it sends its two parts, so the reset cannot fall between
    // them.
    platform::SectionLock lock(lock_);
    transceiver_->ClearLastNumber(C_SET_ANGLE_ROT);
  }
  // The model gets just the counts that determine the amount of data; offsets, sizes and step
  // sizes matter to the unit alone.
  scan_->SetField(PosPerLine, LinesPerPlane, PlanesPerStack, VolsPerRecord, RepeatLine, RepeatPlane, RepeatStack,
                  DeadPosBefore, DeadPosAfter);
  // The direction and the shifts are those last accepted by SetBiDirectional and
  // SetBiDirectionalShiftCorrection. They travel again with parts 3 and 6, so the field agrees
  // with those calls.
  const int32_t bidir = bidirectional_ ? 1 : 0;
  // Parts 0 to 3 describe line, plane, stack and repetition in time; parts 4 to 6 do the same for
  // bleaching. The index is the command number, so the order of the rows is part of the protocol.
  // The lists live as long as the array, so the loop below can read them.
  const std::initializer_list<int32_t> parts[7] = {
      {Width, lOffsetX, PosPerLine, RepeatPos, DeadPosBefore, DeadPosAfter, FloatBits(StepSizeX)},
      {Height, OffsetY, LinesPerPlane, RepeatLine, DeadLinesBefore, DeadLinesAfter, FloatBits(StepSizeY)},
      {Depth, OffsetZ, PlanesPerStack, RepeatPlane, 0, 0, FloatBits(StepSizeZ)},
      {0, 0, VolsPerRecord, RepeatStack, bidir, shiftX_, shiftY_},
      {0, OffsetXBl, 0, 0, 0, 0, 0},
      {BleachDacsY, BleachOffsetDacsY, LinesPerPlaneBl, 1, 0, 0, 0},
      {0, 0, BleachQuantity, 1, bidir, 0, 0},
  };
  // Stops at the first failure; parts sent before it are not taken back.
  for (int n = 0; n < 7; ++n)
    if (FAILED(Send(C_PREP_SCAN_POSITIONING, n, parts[n]))) return E_FAIL;
  return S_OK;
}

STDMETHODIMP CYrelDsp::SetScanAngle(FLOAT angle, LONG offsetX, LONG offsetY, LONG width, LONG height,
                                    LONG offsetXBl, LONG offsetYBl, LONG heightBl) {
  if (!EnsureTransceiver()) return E_UNEXPECTED;
  // Send enters the same lock again through EnsureTransceiver, which works because a critical
  // section can be re-entered by its owner. Holding it here keeps the two parts of one angle
  // together.
  platform::SectionLock lock(lock_);
  // The unit takes radians: 90 degrees go out as the bits of about 1.5708f.
  const int32_t radians = FloatBits(float(angle * 3.14159265358979323846 / 180.0));
  if (FAILED(Send(C_SET_ANGLE_ROT, 0, {radians, offsetX, offsetY, width, height, 0, 0}))) return E_FAIL;
  return Send(C_SET_ANGLE_ROT, 1, {radians, offsetXBl, offsetYBl, width, heightBl, 0, 0});
}

STDMETHODIMP CYrelDsp::SetBiDirectional(BOOL on) {
  if (!EnsureTransceiver()) return E_UNEXPECTED;
  if (!EnsureScanModel()) return E_OUTOFMEMORY;
  scan_->SetBidirectional(on != 0);
  HRESULT hr = Send(C_SET_SCAN_DIR, 0, {on ? 1 : 0});
  // Stored only when the command was accepted, so SetScanField does not repeat a direction that
  // the unit refused. The scan model has already been changed by then.
  if (SUCCEEDED(hr)) bidirectional_ = on != 0;
  return hr;
}

STDMETHODIMP CYrelDsp::SetBiDirectionalShiftCorrection(FLOAT x, FLOAT y) {
  HRESULT hr = Send(C_SET_BIDIR_SHIFT, 0, {FloatBits(x), FloatBits(y)});
  if (SUCCEEDED(hr)) {
    shiftX_ = FloatBits(x);
    shiftY_ = FloatBits(y);
  }
  return hr;
}

STDMETHODIMP CYrelDsp::SetScanZoom(LONG axis, LONG zoom) { return Send(C_SET_SCAN_ZOOM, 0, {axis, zoom}); }

STDMETHODIMP CYrelDsp::SetScanOffset(LONG axis, LONG value) {
  if (axis >= 0 && axis < 2) {
    // The plain value is kept apart from the correction, so either can change without the other
    // being set again. Offset 100 with correction -5 sends 95; a later correction of 10 sends 110.
    offset_[axis] = value;
    return Send(C_SET_SCAN_OFFSET, 0, {axis, value + offsetCorrection_[axis]});
  }
  return Send(C_SET_SCAN_OFFSET, 0, {axis, value});
}

STDMETHODIMP CYrelDsp::SetScanOffsetCorrection(LONG axis, LONG value) {
  // Only X and Y keep an offset; other axes have nothing to correct.
  if (axis < 0 || axis >= 2) return E_INVALIDARG;
  offsetCorrection_[axis] = value;
  return Send(C_SET_SCAN_OFFSET, 0, {axis, offset_[axis] + value});
}

STDMETHODIMP CYrelDsp::SetVideoGain(LONG track, LONG channel, LONG gain) {
  return Send(C_SET_VIDEO_GAIN, 0, {track, channel, gain});
}
STDMETHODIMP CYrelDsp::SetVideoOffset(LONG track, LONG channel, LONG offset) {
  return Send(C_SET_VIDEO_OFFSET, 0, {track, channel, offset});
}

// Sends a track's outside and inside words together, so each change in the AOTF model ends with a
// call to this. Callers must have run EnsureAotfModel, since aotf_ is used without a check.
HRESULT CYrelDsp::SendAotfWords(int track) {
  return Send(C_SET_AOTF_BITS, 0,
              {track, int32_t(0xFFFF1F80), int32_t(aotf_->Outside(track)), int32_t(0xFFFF1F80),
               int32_t(aotf_->Inside(track))});
}

STDMETHODIMP CYrelDsp::EnableAOTF(LONG track, LONG channel, BOOL on) {
  if (!EnsureTransceiver()) return E_UNEXPECTED;
  // A track or channel that the model refuses gives the same E_OUTOFMEMORY as a missing model, and
  // nothing is sent.
  if (!EnsureAotfModel() || !aotf_->SetChannel(track, channel, on != 0)) return E_OUTOFMEMORY;
  return SendAotfWords(track);
}

STDMETHODIMP CYrelDsp::SetAOTFDac(LONG track, LONG channel, LONG value, DOUBLE increment) {
  // The increment goes out in steps of 1/256, rounded to the nearest: 1.5 becomes 384, and 0.3
  // becomes 76.8 and then 77.
  return Send(C_SET_AOTF_DAC, 0, {track, channel, value, int32_t(std::floor(increment * 256 + 0.5))});
}

STDMETHODIMP CYrelDsp::SetAOTFStackBrightnessCorrection(BOOL enable, BOOL stack) {
  // Disabling wins over the stack flag: 0 is off, 4 corrects over the stack and 2 is the other
  // mode.
  return Send(C_SET_AOTF_INCR_ENABLE, 0, {!enable ? 0 : stack ? 4 : 2});
}

STDMETHODIMP CYrelDsp::SetAOTFConstantIllumination(BOOL on) {
  if (!EnsureTransceiver()) return E_UNEXPECTED;
  if (!EnsureAotfModel() || !aotf_->SetConstant(on != 0)) return E_OUTOFMEMORY;
  // The flag is common to the tracks, so the words of tracks 0 to 6 are sent again. The loop ends
  // at the first failure, leaving the later tracks with their old words.
  for (int track = 0; track < 7; ++track)
    if (FAILED(SendAotfWords(track))) return E_FAIL;
  return S_OK;
}

STDMETHODIMP CYrelDsp::SetTrackAOTFConstantIllumination(LONG track, BOOL on) {
  if (!EnsureTransceiver()) return E_UNEXPECTED;
  if (!EnsureAotfModel() || !aotf_->SetTrackConstant(track, on != 0)) return E_OUTOFMEMORY;
  return SendAotfWords(track);
}

STDMETHODIMP CYrelDsp::SetAOTFBlanking(LONG track, LONG index, BOOL blank) {
  if (!EnsureTransceiver()) return E_UNEXPECTED;
  if (!EnsureAotfModel() || !aotf_->SetBlanking(track, index, blank != 0)) return E_OUTOFMEMORY;
  return SendAotfWords(track);
}

STDMETHODIMP CYrelDsp::SetLineAverage(LONG bits, LONG lines, BOOL sum) {
  if (!EnsureTransceiver()) return E_UNEXPECTED;
  if (!EnsureScanModel()) return E_OUTOFMEMORY;
  scan_->SetBitsPerPixel(bits);
  scan_->SetLineRepeat(lines);
  const int n = HighBit(lines);
  // On other than ZOV boards the shift takes 12 bits down to the requested depth, less the bits
  // that a sum gains: 8 bits and 4 lines give 12 - 8 = 4 when averaging and 4 - 2 = 2 when
  // summing. ZOV boards shift by 0 or, for the sum, by -2.
  const int32_t shift = zovBoard_ ? (sum ? -n : 0) : (sum ? 12 - bits - n : 12 - bits);
  // Upper limit for a sum, the largest value of the depth: 8 bits give 0xFFFFFFFF >> 24 = 0xFF.
  // The test for bits above 0 and the limit of 32 keep the shift count between 0 and 31, since
  // shifting by 32 is undefined. Averaging sends 0.
  const int32_t saturation = sum && bits > 0 ? int32_t(0xFFFFFFFFu >> (32 - std::min<LONG>(bits, 32))) : 0;
  return Send(C_SET_GROUPING_LINE, 0, {lines, lines, shift, saturation});
}

STDMETHODIMP CYrelDsp::SetImageProcessingMode(LONG bits, LONG averageX, LONG averageY, BOOL sum) {
  if (!EnsureTransceiver()) return E_UNEXPECTED;
  if (!EnsureScanModel()) return E_OUTOFMEMORY;
  scan_->SetBitsPerPixel(bits);
  // Despite their names, averageX is the line repeat and averageY the number of positions per
  // pixel; the command below sends them in the order Y, X.
  scan_->SetLineRepeat(averageX);
  scan_->SetPositionsPerPixel(averageY);
  const int n = HighBit(averageX);
  const int32_t shift = zovBoard_ ? (sum ? -n : 0) : (sum ? 12 - bits - n : 12 - bits);
  const int32_t saturation = sum && bits > 0 ? int32_t(0xFFFFFFFFu >> (32 - std::min<LONG>(bits, 32))) : 0;
  // With 8 bits, boards other than ZOV keep the upper 8 of 12 bits (0xFF0), while ZOV boards keep
  // the low byte.
  const int32_t mask = zovBoard_ ? (bits == 8 ? 0xFF : 0xFFFF) : (bits == 8 ? 0xFF0 : 0xFFF);
  // The last parameter is the depth in whole bytes, rounded up: 8 bits give 1 and 12 bits give 2.
  return Send(C_SET_IMGPROC_MODE, 0, {shift, mask, averageY, averageX, saturation, (bits + 7) / 8});
}

STDMETHODIMP CYrelDsp::SetTrackCount(LONG count, LONG t1, LONG t2, LONG t3, LONG t4) {
  if (!EnsureTransceiver()) return E_UNEXPECTED;
  if (!EnsureScanModel()) return E_OUTOFMEMORY;
  const LONG tracks[4] = {t1, t2, t3, t4};
  int slots[4];
  // Slots from count on are marked -1, whatever the caller passed: count 2 with tracks 3, 5, 0, 0
  // gives 3, 5, -1, -1.
  for (int k = 0; k < 4; ++k) slots[k] = k < count ? tracks[k] : -1;
  scan_->SetTrackSlots(slots);
  return Send(C_SET_TRACK_COUNT, 0, {count, slots[0], slots[1], slots[2], slots[3]});
}

STDMETHODIMP CYrelDsp::SetScanFrequency(DOUBLE hz, DOUBLE ratio) {
  if (!EnsureTransceiver()) return E_UNEXPECTED;
  if (!EnsureScanModel()) return E_OUTOFMEMORY;
  // Must come before DataRate is asked below, so that the simulator's rate follows the new
  // frequency.
  scan_->SetFrequency(hz);
  if (simulation_) {
    if (!EnsureSimulator()) return E_UNEXPECTED;
    simulator_->SetRate(scan_->DataRate(false));
    return S_OK;
  }
  DspCommand speed(C_SET_SCAN_SPEED);
  speed.SetFloat(0, float(hz));
  speed.SetFloat(1, float(ratio));
  speed.SetParameter(2, 1);
  return Send(speed);
}

// The unit's switch works the other way round: on sends 0 and off sends 1.
STDMETHODIMP CYrelDsp::EnableLineGeneration(BOOL on) { return Send(C_SWITCH_BASE_GENERATOR, 0, {on ? 0 : 1}); }

STDMETHODIMP CYrelDsp::SendScannerPositions(LONG count, LONG* vector) {
  if (count > 0 && !vector) return E_INVALIDARG;
  DspCommand command(C_SET_BASE_LINE);
  int number = 0;
  // A command holds up to six positions after their count, and the number runs on from 0: 14
  // positions go out as 6, 6 and 2 with numbers 0, 1 and 2. The command object is reused, so a
  // short last packet still carries old values behind its count.
  for (LONG done = 0; done < count; ++number) {
    const LONG k = std::min<LONG>(count - done, 6);
    command.SetNumber(number);
    command.SetParameter(0, k);
    for (LONG i = 0; i < k; ++i) command.SetParameter(1 + i, vector[done + i]);
    if (FAILED(Send(command))) return E_FAIL;
    done += k;
  }
  // A packet with count 0 closes the list, number 3 in the example of 14. With count 0 from the
  // caller it is the only one sent.
  command.SetNumber(number);
  command.SetParameter(0, 0);
  return Send(command);
}

STDMETHODIMP CYrelDsp::SetScanInterval(FLOAT interval) { return Send(C_SET_SCAN_INTERVAL, 0, {FloatBits(interval)}); }

// Packs 14 values into 7 parameters. Parameter 0 holds the repeat in the low 16 bits and the
// number of pairs in use in the high ones; each further parameter holds off in the low half and on
// in the high half. Off 10 and on 20 give 0x0014000A, and a repeat of 2 with that one pair gives
// 0x00010002.
HRESULT CYrelDsp::SendMask(int id, LONG number, LONG repeat, const LONG pairs[12]) {
  int32_t count = 0;
  // A pair counts as used when either of its values is above zero.
  for (int i = 0; i < 6; ++i) count += pairs[2 * i] > 0 || pairs[2 * i + 1] > 0;
  DspCommand command(id, number);
  command.SetParameter(0, (repeat & 0xFFFF) | count << 16);
  for (int i = 0; i < 6; ++i) command.SetParameter(1 + i, (pairs[2 * i] & 0xFFFF) | pairs[2 * i + 1] << 16);
  return Send(command);
}

STDMETHODIMP CYrelDsp::SetRoiMask(LONG number, LONG repeat, LONG off1, LONG on1, LONG off2, LONG on2, LONG off3,
                                  LONG on3, LONG off4, LONG on4, LONG off5, LONG on5, LONG off6, LONG on6) {
  const LONG pairs[12] = {off1, on1, off2, on2, off3, on3, off4, on4, off5, on5, off6, on6};
  return SendMask(C_SET_ROI_MASK, number, repeat, pairs);
}

STDMETHODIMP CYrelDsp::SetBleachQuantity(LONG quantity) { return Send(C_SET_BLEACH_QUANTITY, 0, {quantity}); }

STDMETHODIMP CYrelDsp::SetBleachRoiMask(LONG number, LONG repeat, LONG off1, LONG on1, LONG off2, LONG on2,
                                        LONG off3, LONG on3, LONG off4, LONG on4, LONG off5, LONG on5, LONG off6,
                                        LONG on6) {
  const LONG pairs[12] = {off1, on1, off2, on2, off3, on3, off4, on4, off5, on5, off6, on6};
  return SendMask(C_SET_BLEACH_MASK, number, repeat, pairs);
}

STDMETHODIMP CYrelDsp::ConfigureEvent(LONG event, LONG action, BOOL on, LONG volume, FLOAT time, FLOAT interval,
                                      LONG triggerOut) {
  // The subtraction relies on the four trigger inputs having consecutive values; they become codes
  // 0 to 3. An event outside the listed ones returns E_FAIL and nothing is sent.
  int32_t code;
  if (event >= eYrelDspEventTriggerIn0 && event <= eYrelDspEventTriggerIn3)
    code = event - eYrelDspEventTriggerIn0;
  else if (event == eYrelDspEventVolumneNumber)
    code = 8;
  else if (event == eYrelDspEventTimer)
    code = 9;
  else
    return E_FAIL;
  // Only the low six bits of the action are passed on, as in SetSoftwareEvent.
  return Send(C_CONFIG_EVENT, 0,
              {code, action & 0x3F, on ? 1 : 0, volume, FloatBits(time), FloatBits(interval), triggerOut});
}

STDMETHODIMP CYrelDsp::SetSoftwareEvent(LONG action, LONG triggerOut) {
  return Send(C_SW_EVENT, 0, {action & 0x3F, triggerOut});
}
STDMETHODIMP CYrelDsp::SetTriggerOutPulseLength(LONG triggerOut, FLOAT length) {
  return Send(C_SET_TRIGOUT_SPECIFIC, 0, {triggerOut, FloatBits(length)});
}
STDMETHODIMP CYrelDsp::SetZfinPosition(LONG z) { return Send(C_SET_ZFIN_POSITION, 0, {z}); }
STDMETHODIMP CYrelDsp::SetZfinSpecific(FLOAT range, FLOAT acceleration, FLOAT retardation) {
  return Send(C_SET_ZFIN_SPECIFIC, 0, {FloatBits(range), FloatBits(acceleration), FloatBits(retardation)});
}
STDMETHODIMP CYrelDsp::SetUserPortOut(LONG reset, LONG set) {
  return Send(C_SET_USERPORT_OUT, 0, {set | (reset == 0 ? 1 : 0), reset | set});
}
STDMETHODIMP CYrelDsp::GetUserPortIn(LONG* value) {
  if (!value) return E_INVALIDARG;
  if (!EnsureTransceiver()) return E_UNEXPECTED;
  *value = LONG(transceiver_->UserPortIn());
  return S_OK;
}
STDMETHODIMP CYrelDsp::SetUserDac(LONG value) { return Send(C_SET_USER_DAC, 0, {value}); }
STDMETHODIMP CYrelDsp::GetUserAdc(LONG* value) {
  if (!value) return E_INVALIDARG;
  if (!EnsureTransceiver()) return E_UNEXPECTED;
  *value = LONG(transceiver_->UserAdc());
  return S_OK;
}

STDMETHODIMP CYrelDsp::ScannerShutter(BOOL on) {
  const int32_t park = on ? parkOffset_ : 2047;
  // Off puts 2047 into the positions of both commands; on uses parkOffset_ in the first and 0 in
  // the second. If the first fails, the second is not sent.
  if (FAILED(Send(C_SET_EXT_PARK_POSITION, 0, {on ? 1 : 0, 4095, 4095, -1, park, park, -1}))) return E_FAIL;
  const int32_t offset = on ? 0 : 2047;
  return Send(C_SET_EXT_PARK_POSITION_XYZ, 0, {offset, offset, -1});
}

STDMETHODIMP CYrelDsp::RepeatBleach(BOOL on, LONG count) { return Send(C_REPEAT_BLEACH, 0, {on ? 1 : 0, count}); }
STDMETHODIMP CYrelDsp::SpotBleachPosition(BOOL on, LONG x, LONG y) {
  return Send(C_SET_SPOTBLEACH_POS, 0, {on ? 1 : 0, x, y});
}

STDMETHODIMP CYrelDsp::EnablePiezoMode(BOOL on, LONG direction) {
  // The direction shares the transform command with the flip mode, whose three bits lie below it:
  // direction 1 gives 8, and with flip mode 5 the unit receives 13. That is why a change resends
  // the flip mode, and an unchanged direction sends nothing.
  const LONG bits = direction << 3;
  if (bits != piezoBits_) {
    piezoBits_ = bits;
    if (FAILED(SetImageFlipMode(flipMode_))) return E_FAIL;
  }
  if (simulation_) return S_OK;
  return Send(C_PIEZO_MODE, 0, {on ? 1 : 0});
}

// ---- scanning ----------------------------------------------------------------

HRESULT CYrelDsp::StartSimulator(bool readback, int64_t total) {
  // Expects the simulator and the scan model to exist already. The channel count is raised to at
  // least 1 for a scan started before a multiplexer call has set one.
  const bool ok = simulator_->StartScan(total, scan_->TimePointBytes(readback), scan_->DataRate(readback),
                                        scan_->BitsPerSample(readback), scan_->PixelsPerLine(readback),
                                        scan_->LinesPerFrame(), scan_->RawPositionsPerLine(readback),
                                        std::max(1, scan_->TotalChannels()));
  return ok ? S_OK : E_FAIL;
}

STDMETHODIMP CYrelDsp::StartScan(LONG flags) {
  if (!EnsureTransceiver() || !EnsureSimulator()) return E_UNEXPECTED;
  if (!EnsureScanModel()) return E_OUTOFMEMORY;
  const bool readback = flags & SCANFLAG_READBACK;
  const bool bleachOnly = flags & SCANFLAG_BLEACH_WITHOUT_GRAB;
  const bool continuous = flags & SCANFLAG_CONTINUOUS;
  if (simulation_) {
    // Bleaching without channels produces no data, so there is nothing to simulate.
    if (bleachOnly && scan_->TotalChannels() == 0) return S_OK;
    return StartSimulator(readback, continuous ? kUnboundedBytes : scan_->RecordBytes(readback));
  }
  // A new grab is refused while another grab or a bleach is running. A scan that only bleaches
  // passes this test.
  if (!bleachOnly && (transceiver_->State() != CDspTransceiver::kIdle || transceiver_->Bleaching())) return E_FAIL;
  // Translates the interface's flags into the unit's own bits, so the two numberings stay
  // independent. A flag without an entry here is dropped silently.
  static const std::pair<LONG, int32_t> kFlags[] = {
      {SCANFLAG_CONTINUOUS, 0x1},       {SCANFLAG_ON_DEMAND, 0x2},
      {SCANFLAG_READBACK, 0x10},        {SCANFLAG_USE_ROI_DESCRIPTION, 0x20},
      {SCANFLAG_BLEACH_WITHOUT_GRAB, 0x40}, {SCANFLAG_USE_Z_SCANNER, 0x80},
      {SCANFLAG_INTERVAL_IS_SCAN_PERIOD, 0x100}, {SCANFLAG_INTERVAL_IS_PAUSE_BETWEEN_SCANS, 0x200},
      {SCANFLAG_SCAN_UNDER_EVENT_CONTROL, 0x400}, {SCANFLAG_BLEACH_ON_EVENT, 0x800}};
  int32_t unitFlags = 0;
  for (const auto& [flag, bit] : kFlags)
    if (flags & flag) unitFlags |= bit;
  const int64_t line = scan_->LineBytes(readback);
  int64_t raw = scan_->RawLineBytes(readback);
  // ZOV boards need half the raw bytes at 8 bits per sample: 2048 become 1024.
  if (zovBoard_ && scan_->BitsPerSample(readback) == 8) raw /= 2;
  // The grab has to be ready before the start command, because data can arrive as soon as the unit
  // scans. If it cannot be set up, the scan is not started.
  if (!bleachOnly) {
    const int64_t record = scan_->RecordBytes(readback);
    if (!transceiver_->StartGrab(continuous ? kUnboundedBytes : record, record, scan_->TimePointBytes(readback),
                                 uint32_t(line), scan_->DataRate(readback), 0.5))
      return E_OUTOFMEMORY;
  }
  // A scan that only bleaches sends 0 for both line sizes, as no grab was set up to take data.
  HRESULT hr = Send(C_SCAN_START, 0,
                    {unitFlags, 1, 0, 0, 0, bleachOnly ? 0 : int32_t(line), bleachOnly ? 0 : int32_t(raw)});
  if (SUCCEEDED(hr)) {
    // StartScan, StopScan and IsBleaching look at this flag, as no grab state shows that a scan
    // which only bleaches is running.
    if (bleachOnly) transceiver_->SetBleaching(true);
    return S_OK;
  }
  // The scan did not start, so the grab prepared above has to be wound down again.
  if (!bleachOnly) transceiver_->RequestGrabStop();
  return E_FAIL;
}

STDMETHODIMP CYrelDsp::StopScan() {
  if (!EnsureTransceiver()) return E_UNEXPECTED;
  if (simulation_) {
    if (EnsureSimulator()) simulator_->Stop();
    return S_OK;
  }
  // Stopping when nothing runs is a success, not an error.
  if (transceiver_->State() == CDspTransceiver::kIdle && !transceiver_->Bleaching()) return S_OK;
  // Requested before the command, so the grab winds down even if sending the stop fails.
  transceiver_->RequestGrabStop();
  return Send(C_SCAN_STOP, 0, {0});
}

STDMETHODIMP CYrelDsp::ScanDemand() {
  if (!EnsureTransceiver() || !EnsureSimulator()) return E_UNEXPECTED;
  if (!EnsureScanModel()) return E_OUTOFMEMORY;
  // In simulation each demand starts a run of one record, without readback.
  if (simulation_) return StartSimulator(false, scan_->RecordBytes(false));
  // A demand outside a running grab is ignored and still returns S_OK.
  if (transceiver_->State() != CDspTransceiver::kGrabbing) return S_OK;
  return Send(C_SCAN_ON_DEMAND, 0, {1});
}

// The parameter is inverted: pausing sends 0 and resuming sends 1.
STDMETHODIMP CYrelDsp::SetScanPause(BOOL pause) { return Send(C_SCAN_PAUSE, 0, {pause ? 0 : 1}); }

// ---- status --------------------------------------------------------------------

STDMETHODIMP CYrelDsp::GetDspTime(DOUBLE* time) {
  if (!time) return E_INVALIDARG;
  if (!EnsureTransceiver()) return E_UNEXPECTED;
  *time = transceiver_->GetDspTime();
  return S_OK;
}

STDMETHODIMP CYrelDsp::IsGrabbing(VARIANT_BOOL* value) {
  if (!value) return E_INVALIDARG;
  if (!EnsureTransceiver() || !EnsureSimulator()) return E_UNEXPECTED;
  *value = Bool(simulation_ ? simulator_->IsRunning() : transceiver_->State() != CDspTransceiver::kIdle);
  return S_OK;
}

STDMETHODIMP CYrelDsp::IsBleaching(VARIANT_BOOL* value) {
  if (!value) return E_INVALIDARG;
  if (!EnsureTransceiver()) return E_UNEXPECTED;
  *value = Bool(transceiver_->Bleaching());
  return S_OK;
}

STDMETHODIMP CYrelDsp::IsStopped(VARIANT_BOOL* value) {
  if (!value) return E_INVALIDARG;
  // Not simply the opposite of IsGrabbing: a transceiver state that is neither idle nor grabbing
  // makes both true. In simulation the two are exact opposites.
  if (!EnsureTransceiver() || !EnsureSimulator()) return E_UNEXPECTED;
  *value = Bool(simulation_ ? !simulator_->IsRunning() : transceiver_->State() != CDspTransceiver::kGrabbing);
  return S_OK;
}

STDMETHODIMP CYrelDsp::IsTimerWait(VARIANT_BOOL* value) {
  if (!value) return E_INVALIDARG;
  if (!EnsureTransceiver()) return E_UNEXPECTED;
  *value = Bool(transceiver_->TimerWait());
  return S_OK;
}

STDMETHODIMP CYrelDsp::GetDspTimerAlarm(DOUBLE* time) {
  if (!time) return E_INVALIDARG;
  if (!EnsureTransceiver()) return E_UNEXPECTED;
  *time = transceiver_->TimerAlarm();
  return S_OK;
}

STDMETHODIMP CYrelDsp::IsFCSOverrun(VARIANT_BOOL* value) {
  if (!value) return E_INVALIDARG;
  if (!EnsureTransceiver()) return E_UNEXPECTED;
  *value = Bool(transceiver_->FcsOverrun() != 0);
  return S_OK;
}

STDMETHODIMP CYrelDsp::GetDspLoad(FLOAT* load, FLOAT* input, FLOAT* output) {
  if (!EnsureTransceiver()) return E_UNEXPECTED;
  // The three outputs are optional. The load arrives as a word that already holds float bits, so
  // it is copied; a cast would convert the integer value instead.
  if (load) {
    const uint32_t bits = transceiver_->Load();
    std::memcpy(load, &bits, 4);
  }
  const float capacity = float(queueCapacity_);
  // Fill is given as a share of the queue: 16 of 64 gives 0.25. A capacity below 1, as when it has
  // not been read from the unit, gives 0 instead of a division by zero.
  if (input) *input = queueCapacity_ < 1 ? 0.0f : float(transceiver_->InputFill()) / capacity;
  if (output) *output = queueCapacity_ < 1 ? 0.0f : float(transceiver_->OutputFill()) / capacity;
  return S_OK;
}

STDMETHODIMP CYrelDsp::AdjustScanSpeed(DOUBLE f, LONG n, DOUBLE* out) {
  if (!out) return E_INVALIDARG;
  // Invalid input hands the requested frequency back unchanged along with the error.
  if (n < 0 || f < 0.0001) {
    *out = f;
    return E_INVALIDARG;
  }
  // Finds the nearest frequency that fits whole ticks, with 2n positions per period. At 20 MHz a
  // tick is 200 ns; f = 1000 and n = 512 need 4.88 ticks, rounded to 5, which gives 976.5625.
  const double T = 1.0 / (clock_ * 0.25);
  const double half = double(0.50001f);
  // Lower limit of 640 ns per position, in ticks: at 20 MHz 3.2 rounds to 3. A request for 2000
  // with n = 512 would round to 2 ticks, is raised to 3 and returns about 1627.6.
  const double nMin = std::trunc(6.4e-7 / T + half);
  double ticks = std::trunc(1.0 / (2.0 * n * f * T) + half);
  ticks = std::max(ticks, nMin);
  *out = 1.0 / (ticks * T) / (2.0 * n);
  return S_OK;
}

STDMETHODIMP CYrelDsp::PixelTimeFromIntegrationTime(DOUBLE integration, DOUBLE ratio, DOUBLE* out) {
  if (!out) return E_INVALIDARG;
  // Rounds up to whole ticks, but adding just under 1 lets an excess of less than 0.0001 tick pass
  // as rounding noise. At 20 MHz, an integration of 1 µs with ratio 0.8 needs 6.25 ticks and gives
  // 7, which is 1.4 µs.
  const double T = double(float(1.0 / (clock_ * 0.25)));
  *out = T * std::floor(integration / (ratio * T) + double(0.9999f));
  return S_OK;
}

STDMETHODIMP CYrelDsp::IntegrationTimeFromPixelTime(DOUBLE pixel, DOUBLE ratio, DOUBLE* out) {
  if (!out) return E_INVALIDARG;
  const double T = double(float(1.0 / (clock_ * 0.25)));
  // Counterpart of PixelTimeFromIntegrationTime, rounding down. The factor lifts values that
  // rounding left just below a whole tick: 1.4 µs with ratio 0.8 at 20 MHz is 5.6 ticks, becomes 5
  // and returns the 1 µs from before.
  double n = std::floor(pixel * ratio / T * double(1.00055f));
  // The result is kept within 3 to 2049 ticks, so very short or long pixel times do not convert
  // back to themselves.
  if (n <= 2) n = 3;
  if (n > 2049) n = 2049;
  *out = n * T;
  return S_OK;
}

STDMETHODIMP CYrelDsp::IsZovInterfaceBoard(VARIANT_BOOL* value) {
  if (!value) return E_INVALIDARG;
  *value = Bool(zovBoard_);
  return S_OK;
}

STDMETHODIMP CYrelDsp::GetTotalNumberTracks(LONG* tracks) {
  if (!tracks) return E_INVALIDARG;
  *tracks = 8;
  return S_OK;
}

// ---- fluorescence correlation ----------------------------------------------------

STDMETHODIMP CYrelDsp::FCSEnter() {
  if (!EnsureTransceiver()) return E_UNEXPECTED;
  // The filter modes change before the enter command is sent. Each id in these two lists must also
  // be in one of the lists in FCSLeave, or it keeps its measuring mode afterwards.
  if (!simulation_) {
    for (int id : {C_SET_BIDIR_SHIFT, C_SET_SCAN_SPEED, C_SET_SCAN_ZOOM, C_SET_SCAN_OFFSET, C_SET_ZFIN_POSITION,
                   C_SET_ANGLE_ROT, C_SET_USER_DAC, C_SET_TRACK_COUNT, C_SET_ROI_MASK, C_SET_BLEACH_MASK,
                   C_SET_BASE_LINE, C_SWITCH_BASE_GENERATOR, C_SCAN_PAUSE})
      transceiver_->SetFilterMode(id, DspCommandFilter::kRecord);
    for (int id : {C_SWITCH_MONITOR, C_SET_DATA_SOURCES, C_ZOV_SET_DATA_TYPE, C_ZOV_SET_DATA_SOURCES,
                   C_SET_IMGPROC_MODE, C_SW_EVENT})
      transceiver_->SetFilterMode(id, DspCommandFilter::kDefer);
  }
  // The same 8192 is given to StartGrab in FCSStartMeasure; change both together.
  if (FAILED(Send(C_FCS_SET_BLKSIZE, 0, {8192}))) return E_FAIL;
  return Send(C_FCS_ENTER, 0, {});
}

STDMETHODIMP CYrelDsp::FCSLeave() {
  // If the unit does not accept the leave command, the filters stay as FCSEnter set them.
  if (FAILED(Send(C_FCS_LEAVE, 0, {}))) return E_FAIL;
  if (simulation_) return S_OK;
  // Collected with &= so that a failure for one id does not stop the others from being restored.
  bool ok = true;
  for (int id : {C_SET_BIDIR_SHIFT, C_SET_ANGLE_ROT, C_SWITCH_MONITOR, C_SET_DATA_SOURCES, C_SET_USER_DAC,
                 C_SET_TRACK_COUNT, C_SET_ROI_MASK, C_SET_BLEACH_MASK, C_SET_BASE_LINE, C_SWITCH_BASE_GENERATOR})
    ok &= transceiver_->SetFilterMode(id, DspCommandFilter::kSendIfChanged);
  for (int id : {C_SET_SCAN_SPEED, C_SET_SCAN_ZOOM, C_SET_SCAN_OFFSET, C_SET_ZFIN_POSITION, C_ZOV_SET_DATA_TYPE,
                 C_ZOV_SET_DATA_SOURCES, C_SET_IMGPROC_MODE, C_SCAN_PAUSE, C_SW_EVENT})
    ok &= transceiver_->SetFilterMode(id, DspCommandFilter::kSendAndRecord);
  return ok ? S_OK : E_FAIL;
}

STDMETHODIMP CYrelDsp::FCSSwitchAPDs(BOOL on) {
  // 2051 is 2048 plus the 3 that is sent either way. FCSStartMeasure repeats the choice from
  // fcsPower_, which changes only when the command was accepted.
  HRESULT hr = Send(C_FCS_PARAMETER, 0, {on ? 2051 : 3});
  if (SUCCEEDED(hr)) fcsPower_ = on != 0;
  return hr;
}

STDMETHODIMP CYrelDsp::FCSSwitchAOTFs(LONG track, BOOL on) { return Send(C_FCS_ILLUM, 0, {track, on ? 1 : 0}); }

STDMETHODIMP CYrelDsp::FCSStartMeasure() {
  if (!EnsureTransceiver() || !EnsureSimulator()) return E_UNEXPECTED;
  if (transceiver_->State() != CDspTransceiver::kIdle) return E_FAIL;
  if (simulation_) return simulator_->StartCounts(750000, 250000) ? S_OK : E_FAIL;
  // The parameter goes out first without its two low bits and then with them, so they change from
  // 0 to 1 just before the start while the 2048 bit stays as chosen.
  if (FAILED(Send(C_FCS_PARAMETER, 0, {fcsPower_ ? 2048 : 0}))) return E_FAIL;
  if (FAILED(Send(C_FCS_PARAMETER, 0, {fcsPower_ ? 2051 : 3}))) return E_FAIL;
  // A measurement has no fixed length, so total, record and time point all get this huge size and
  // the grab runs until it is stopped.
  const int64_t unbounded = 0x7FFFFFFF00000000ll;
  if (!transceiver_->StartGrab(unbounded, unbounded, unbounded, 8192, 2000000.0, 0.2)) return E_OUTOFMEMORY;
  if (SUCCEEDED(Send(C_FCS_START, 0, {}))) return S_OK;
  // As in StartScan, the grab was set up before the start command and is wound down if that fails.
  transceiver_->RequestGrabStop();
  return E_FAIL;
}

STDMETHODIMP CYrelDsp::FCSStopMeasure() {
  if (!EnsureTransceiver() || !EnsureSimulator()) return E_UNEXPECTED;
  if (simulation_) {
    simulator_->Stop();
    return S_OK;
  }
  if (transceiver_->State() == CDspTransceiver::kIdle) return S_OK;
  transceiver_->RequestGrabStop();
  return Send(C_FCS_STOP, 0, {});
}

// ---- diagnostics -------------------------------------------------------------------

STDMETHODIMP CYrelDsp::GetFirmwareVersion(BSTR* version) {
  // After a fallback this answers "Simulation" even if the unit had already told its version.
  if (!version) return E_INVALIDARG;
  *version = yrel::com::BstrFromUtf8(simulation_ ? "Simulation" : firmwareVersion_);
  return *version ? S_OK : E_OUTOFMEMORY;
}

STDMETHODIMP CYrelDsp::SendCommand(LONG id, LONG number, LONG p1, LONG p2, LONG p3, LONG p4, LONG p5, LONG p6,
                                   LONG p7) {
  // Goes straight to the transceiver and past the models and remembered values: a scan direction
  // sent this way leaves bidirectional_ and the scan model as they were.
  return Send(id, number, {p1, p2, p3, p4, p5, p6, p7});
}

STDMETHODIMP CYrelDsp::GetImageFlipMode(LONG* mode, BOOL fromDatabase) {
  // The result must stay below 8, because the piezo direction starts at bit 3 of the same word.
  // Exchange and mirror Y together give 4 + 1 = 5. Without fromDatabase, the mode last passed to
  // SetImageFlipMode is returned.
  if (!mode) return E_POINTER;
  *mode = fromDatabase ? 4 * exchangeXY_ + 2 * mirrorX_ + mirrorY_ : flipMode_;
  return S_OK;
}

STDMETHODIMP CYrelDsp::SetImageFlipMode(LONG mode) {
  // Stored before sending, so the new mode is kept and goes out with the next piezo change even if
  // this command fails.
  flipMode_ = mode;
  return Send(C_SET_TRANSFORM, 0, {mode | piezoBits_});
}

STDMETHODIMP CYrelDsp::get_TraceFlags(LONG* flags) {
  if (!flags) return E_INVALIDARG;
  if (!EnsureTransceiver()) return E_FAIL;
  *flags = transceiver_->TraceFlags();
  return S_OK;
}

STDMETHODIMP CYrelDsp::put_TraceFlags(LONG flags) {
  if (!EnsureTransceiver()) return E_FAIL;
  transceiver_->SetTraceFlags(flags);
  return S_OK;
}

STDMETHODIMP CYrelDsp::TraceGet(BSTR* text) {
  if (!text) return E_INVALIDARG;
  if (!EnsureTransceiver()) return E_FAIL;
  *text = yrel::com::BstrFromUtf8(transceiver_->TakeTrace());
  return *text ? S_OK : E_OUTOFMEMORY;
}

void CYrelDsp::TimerLoop() {
  float accumulated = 0;
  // The wait is both the 50 ms clock and the stop signal: a timeout means another pass, and a set
  // event ends the thread.
  while (WaitForSingleObject(timerStop_, 50) == WAIT_TIMEOUT) {
    LONG event;
    double period;
    {
      // Event and period are copied under the lock so that they belong to the same SetTimer call.
      // The lock is released before the event fires, so a handler does not hold up other calls
      // that need it.
      platform::SectionLock lock(lock_);
      event = timerEvent_;
      period = timerPeriod_;
    }
    if (event == 0) continue;
    // Counts a nominal 50 ms per pass, so the period is approximate and moves in those steps: 0.12
    // fires on the third pass, at 0.15.
    accumulated += 0.05f;
    if (accumulated > period) {
      VARIANT empty;
      VariantInit(&empty);
      FireHardwareEvent(event, "YrelDsp", 0, empty);
      accumulated = 0;
    }
  }
}

STDMETHODIMP CYrelDsp::SetTimer(LONG event, DOUBLE period) {
  platform::SectionLock lock(lock_);
  timerEvent_ = event;
  timerPeriod_ = period;
  // The thread starts with the first nonzero event and is then reused. Event 0 just makes the loop
  // skip its work; the destructor ends the thread. The stop event is of the manual-reset kind, so
  // it stays set once signalled.
  if (event != 0 && !timerThread_) {
    if (!timerStop_) timerStop_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (!timerStop_) return E_OUTOFMEMORY;
    timerThread_ = yrel::platform::StartThread(
        [this] {
          TimerLoop();
          return DWORD(0);
        },
        0, 0, nullptr);
    if (!timerThread_) return E_OUTOFMEMORY;
  }
  return S_OK;
}

// ---- grab buffers ------------------------------------------------------------------

STDMETHODIMP CYrelDsp::WaitForNextGrabBuffer(double timeout, long* validBytes, void** buffer, long* timestamps,
                                             long* handle) {
  // The timestamps pointer may be null, the others may not. The handle is zeroed first, so a
  // failed call leaves no handle that could be mistaken for a piece to release.
  if (!validBytes || !buffer || !handle) return E_INVALIDARG;
  *handle = 0;
  if (!EnsureTransceiver() || !EnsureSimulator()) return E_UNEXPECTED;
  if (simulation_) {
    uint8_t* data = nullptr;
    uint32_t bytes = 0, stamps = 0;
    // The simulator is asked once without waiting, so timeout has no effect here. E_PENDING tells
    // the caller to try again.
    if (!simulator_->NextPiece(&data, &bytes, &stamps)) return E_PENDING;
    *validBytes = long(bytes);
    *buffer = data;
    if (timestamps) *timestamps = long(stamps);
    *handle = 1;
    return S_OK;
  }
  if (transceiver_->ErrorFlag()) {
    *buffer = nullptr;
    return E_FAIL;
  }
  GrabPiece piece;
  if (!transceiver_->WaitForPiece(timeout, &piece)) {
    // Checked again because the error can arise during the wait; it separates a failed grab
    // (E_FAIL) from a plain timeout (E_PENDING).
    if (transceiver_->ErrorFlag()) {
      *buffer = nullptr;
      return E_FAIL;
    }
    return E_PENDING;
  }
  *validBytes = long(piece.length);
  *buffer = piece.data;
  if (timestamps) *timestamps = long(piece.timestamps);
  *handle = piece.handle;
  return S_OK;
}

STDMETHODIMP CYrelDsp::ReleaseGrabBuffer(long handle) {
  if (!EnsureTransceiver() || !EnsureSimulator()) return E_UNEXPECTED;
  // Simulated pieces all carry handle 1 and need no release. A real piece has to come back here
  // with the handle it was delivered with.
  if (simulation_) return S_OK;
  return transceiver_->ReleasePiece(LONG(handle)) ? S_OK : E_FAIL;
}

STDMETHODIMP CYrelDsp::GetNumberEvents(long* number) {
  if (!number) return E_INVALIDARG;
  if (!EnsureTransceiver()) return E_UNEXPECTED;
  *number = transceiver_->Events().Count();
  return S_OK;
}

STDMETHODIMP CYrelDsp::RemoveEvents(YrelDspEvent* events, long number) {
  if (!events) return E_INVALIDARG;
  if (!EnsureTransceiver()) return E_UNEXPECTED;
  // Only the pointer is checked, so the caller's array must have room for number entries.
  return transceiver_->Events().Remove(events, number) ? S_OK : E_FAIL;
}

STDMETHODIMP CYrelDsp::CleanupEventBuffer() {
  if (!EnsureTransceiver()) return E_UNEXPECTED;
  transceiver_->Events().Clear();
  return S_OK;
}

STDMETHODIMP CYrelDsp::GetNumberTimestamps(long* number) {
  if (!number) return E_INVALIDARG;
  if (!EnsureTransceiver() || !EnsureSimulator()) return E_UNEXPECTED;
  *number = simulation_ ? simulator_->Timestamps().Count() : transceiver_->Timestamps().Count();
  return S_OK;
}

STDMETHODIMP CYrelDsp::RemoveTimestamps(double* timestamps, long number) {
  if (!timestamps) return E_INVALIDARG;
  if (!EnsureTransceiver() || !EnsureSimulator()) return E_UNEXPECTED;
  // Both sources have the same buffer type, so this binds to the original; a copy would leave the
  // removed entries in place.
  auto& buffer = simulation_ ? simulator_->Timestamps() : transceiver_->Timestamps();
  return buffer.Remove(timestamps, number) ? S_OK : E_FAIL;
}

STDMETHODIMP CYrelDsp::CleanupTimestampBuffer() {
  if (!EnsureTransceiver() || !EnsureSimulator()) return E_UNEXPECTED;
  (simulation_ ? simulator_->Timestamps() : transceiver_->Timestamps()).Clear();
  return S_OK;
}

}  // namespace yrel::hardware
