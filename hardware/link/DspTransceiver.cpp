/*
 * Runs the link to the electronics unit on one worker thread that alternates a request block with
 * the data sets it asked for. Clients queue commands, wait for answers and start grabs;
 * DownloadFirmware loads the unit and starts the thread. Every set ends in a status block, from
 * which the thread delivers events and answers, distributes image data and advances the grab
 * state. A grab goes from idle to grabbing and back when its bytes are in, or through stop
 * requested and draining when it is stopped. The state_ lock guards the grab figures shared
 * between clients and the thread.
 */
#include "hardware/link/DspTransceiver.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <new>
#include <vector>

#include "platform/base/SectionLock.h"
#include "hardware/core/ErrorReport.h"
#include "hardware/link/DeviceSettings.h"
#include "hardware/core/FormatText.h"
#include "hardware/link/DspProtocol.h"
#include "platform/base/Clock.h"
#include "platform/base/EventObject.h"
#include "platform/base/KernelObject.h"
#include "platform/base/ThreadObject.h"
#include "platform/base/WaitableObject.h"
#include "platform/win/MessageBox.h"

namespace yrel::hardware {
namespace {

constexpr DWORD kFirmwareChunk = 10240;

}  // namespace

// The filter's callback captures this and appends to queue_, so the object must stay at its
// address.
CDspTransceiver::CDspTransceiver(const std::string& name)
    : name_(name), filter_([this](const DspCommand& c, bool coalesce) { return queue_.Append(c, coalesce); }) {
  InitializeCriticalSection(&state_);
  startTick_ = GetTickCount64();
  int flags = ReadSettingInt("YrelDsp", "Trace", 0, INT32_MIN, INT32_MAX);
  // The constructor blocks here until the user answers. Yes also clears the stored setting, so the
  // next start does not ask.
  if (flags != 0 &&
      MessageBoxA(nullptr, "Warning!\n\nThe diagnostics tracer is enabled.\nDisable now (recommended)?",
                  "YREL DSP Tranceiver", MB_YESNO | MB_TOPMOST | MB_SETFOREGROUND) == IDYES) {
    WriteSettingInt("YrelDsp", "Trace", 0);
    flags = 0;
  }
  // Flag 64 limits each request block to one command.
  singleCommand_ = (flags & 64) != 0;
  trace_.SetFlags(flags);
  trace_.SetPrefix("KETRA -> DSP : ");
}

CDspTransceiver::~CDspTransceiver() {
  // The thread waits on both events, so it has to end before their handles are closed.
  Stop();
  if (kick_) CloseHandle(kick_);
  if (stop_) CloseHandle(stop_);
  DeleteCriticalSection(&state_);
}

void CDspTransceiver::SetName(const std::string& name) { name_ = name; }

void CDspTransceiver::Report(const std::string& text) const { ReportDeviceError(name_, text); }

void CDspTransceiver::Kick() {
  if (kick_) SetEvent(kick_);
}

// With simulated set, SendDsp accepts commands and drops them; otherwise it reports the missing
// connection.
void CDspTransceiver::SetLinkOffline(bool simulated) {
  offlineSimulated_ = simulated;
  offline_ = true;
}

void CDspTransceiver::SetTickPeriod(double seconds) {
  platform::SectionLock lock(state_);
  tickPeriod_ = seconds;
}

// The thread can end by itself after a link error while thread_ still holds its handle, so the
// exit code decides.
bool CDspTransceiver::IsRunning() const {
  if (!thread_) return false;
  DWORD code = 0;
  return GetExitCodeThread(thread_, &code) && code == STILL_ACTIVE;
}

void CDspTransceiver::Stop() {
  if (thread_) {
    // stop_ is a manual-reset event and stays set, so the waits in Run, TakeFree and Discard can
    // all see it.
    if (stop_) SetEvent(stop_);
    Kick();
    if (WaitForSingleObject(thread_, 5000) != WAIT_OBJECT_0) TerminateThread(thread_, STILL_ACTIVE);
    CloseHandle(thread_);
    thread_ = nullptr;
  }
  platform::SectionLock lock(state_);
  link_ = nullptr;
  grabState_ = kIdle;
}

bool CDspTransceiver::DownloadFirmware(const std::string& posixPath, DspLink* link) {
  if (!link) return false;
  // The old thread uses the queue, the pool and the link, so it must be gone before they are
  // cleared or set up again.
  Stop();
  events_.Clear();
  timestamps_.Clear();
  filter_.ClearLists();
  queue_.Clear();
  answers_.CancelAll();
  if (!link->SendLinkCommand()) {
    Report("Communication problem\nCan not transfer firmware to electronics unit");
    return false;
  }
  std::unique_ptr<uint8_t[]> chunk(new (std::nothrow) uint8_t[kFirmwareChunk]());
  if (!chunk) {
    Report("Can not allocate transfer buffer");
    return false;
  }
  std::FILE* file = std::fopen(posixPath.c_str(), "rb");
  if (!file) {
    Report(FormatText("Can not open electronics unit firmware file %s", posixPath.c_str()));
    return false;
  }
  bool ok = std::fseek(file, 0, SEEK_END) == 0;
  long size = ok ? std::ftell(file) : -1;
  ok = ok && size >= 0 && std::fseek(file, 0, SEEK_SET) == 0;
  if (!ok) {
    std::fclose(file);
    Report(FormatText("Can not read from electronics unit firmware file %s", posixPath.c_str()));
    return false;
  }
  // Sends the file in blocks of at most 10240 bytes; 25000 bytes go as 10240, 10240 and 4520.
  for (long left = size; left > 0;) {
    const DWORD n = static_cast<DWORD>(std::min<long>(left, kFirmwareChunk));
    if (std::fread(chunk.get(), 1, n, file) != n) {
      std::fclose(file);
      Report(FormatText("Can not read from electronics unit firmware file %s", posixPath.c_str()));
      return false;
    }
    if (!link->WriteData(chunk.get(), n)) {
      std::fclose(file);
      Report("Communication problem\nCan not transfer firmware to electronics unit");
      return false;
    }
    left -= n;
  }
  std::fclose(file);
  if (link->FirmwareVersion() <= 2001) {
    Report(FormatText("Obsolete DRVK firmware %s", link->GetBoardInfo(0).c_str()));
    return false;
  }
  if (!kick_) kick_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  if (!stop_) stop_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  if (!kick_ || !stop_) {
    Report("Out of memory");
    return false;
  }
  // Still set from the last Stop; without the reset the new thread would end at once.
  ResetEvent(stop_);
  const bool two = link->HasTwoBuffers();
  // A link with a single buffer has it split into two halves.
  const uint32_t size2 = two ? link->GetBufferSize() : link->GetBufferSize() / 2;
  if (!pool_.SetUp(link->GetBuffer(false), link->GetBuffer(true), size2)) {
    Report("Out of memory");
    return false;
  }
  {
    platform::SectionLock lock(state_);
    startTick_ = GetTickCount64();
    ringFullReported_ = false;
    link_ = link;
    // A link that states no maximum is taken as 15 MB/s. SizeRequest caps its rate estimate with
    // this value.
    maxRate_ = link->MaxTransferRateMBs() == 0 ? 15000000.0 : link->MaxTransferRateMBs() * 1000000.0;
    grabState_ = kIdle;
    error_ = false;
  }
  offline_ = false;
  offlineSimulated_ = false;
  // Started last, because Run uses the link, the events and the pool without checking them.
  thread_ = yrel::platform::StartThread([this] { return Run(); }, 0, 0, nullptr);
  return thread_ != nullptr;
}

bool CDspTransceiver::SendDsp(const DspCommand& command) {
  if (offline_) {
    if (offlineSimulated_) return true;
    Report("There is no connection to the electronics unit");
    return false;
  }
  if (!IsRunning()) {
    Report("Unable to send command");
    Report("There is no connection to the electronics unit");
    return false;
  }
  if (filter_.Send(command)) {
    // Other commands wait for the next cycle, at most about 100 ms when idle, so several can share
    // one block.
    if (command.Id() == C_SCAN_START || queue_.Count() > 50) Kick();
    return true;
  }
  ReportDeviceMessage(name_, 247);
  SetLinkOffline(false);
  return false;
}

// Blocks until the answer arrives or the time is up. It goes straight to the queue, past the
// filter, and is not merged with other commands.
bool CDspTransceiver::QueryDsp(DspCommand command, void* destination, uint32_t size, double timeoutSeconds) {
  if (offline_ || !IsRunning()) return false;
  const int slot = answers_.Take(destination, size, command.Id());
  if (slot == 0) return false;
  command.SetSlot(slot);
  const bool queued = queue_.Append(command, false);
  // Outside idle the thread wakes itself after each cycle and needs no kick.
  if (queued && State() == kIdle) Kick();
  if (queued && answers_.Wait(slot, static_cast<DWORD>(timeoutSeconds * 1000))) return true;
  // The destination belongs to the caller and may be gone after the return, so the slot must not
  // stay open for a late answer.
  answers_.Cancel(slot);
  return false;
}

// Fails unless the previous grab is back to idle. Clearing error_ here gives a new grab a fresh
// start after a data error.
bool CDspTransceiver::StartGrab(int64_t totalBytes, int64_t bytesPerScan, int64_t bytesPerTimePoint,
                                uint32_t grabUnit, double nominalRate, double smoothing) {
  platform::SectionLock lock(state_);
  if (grabState_ != kIdle) return false;
  if (!IsRunning()) {
    Report("Unable to start grabbing");
    Report("There is no connection to the electronics unit");
    return false;
  }
  // A unit that does not fit a buffer beside the status block cannot be grabbed.
  if (grabUnit == 0 || bytesPerScan <= 0 || bytesPerTimePoint <= 0 ||
      uint64_t(grabUnit) + kStatusBlockBytes > pool_.BufferSize())
    return false;
  remaining_ = totalBytes;
  perScan_ = bytesPerScan;
  perTimePoint_ = bytesPerTimePoint;
  unit_ = grabUnit;
  rate_ = nominalRate;
  smoothing_ = smoothing;
  delivered_ = 0;
  receivedLastCycle_ = 0;
  error_ = false;
  grabState_ = kGrabbing;
  Kick();
  return true;
}

void CDspTransceiver::RequestGrabStop() {
  platform::SectionLock lock(state_);
  // A bleach without a grab can be stopped too. From here on Distribute ignores arriving data.
  if (grabState_ == kGrabbing || bleaching_) grabState_ = kStopRequested;
}

CDspTransceiver::GrabState CDspTransceiver::State() const {
  platform::SectionLock lock(state_);
  return grabState_;
}

bool CDspTransceiver::WaitForPiece(double timeoutSeconds, GrabPiece* piece) {
  const double ms = std::max(0.0, timeoutSeconds * 1000);
  // Converting a double beyond the DWORD range is undefined, so very long times become INFINITE;
  // negative ones become 0.
  return pool_.Wait(ms >= 4294967294.0 ? INFINITE : static_cast<DWORD>(ms), error_, piece);
}

uint32_t CDspTransceiver::Load() const { platform::SectionLock lock(state_); return load_; }
uint32_t CDspTransceiver::InputFill() const { platform::SectionLock lock(state_); return inputFill_; }
uint32_t CDspTransceiver::OutputFill() const { platform::SectionLock lock(state_); return outputFill_; }
uint32_t CDspTransceiver::FcsOverrun() const { platform::SectionLock lock(state_); return fcs_ & 0x80100; }
uint32_t CDspTransceiver::UserAdc() const { platform::SectionLock lock(state_); return userAdc_; }
uint32_t CDspTransceiver::UserPortIn() const { platform::SectionLock lock(state_); return userPortIn_; }
double CDspTransceiver::TimerAlarm() const { platform::SectionLock lock(state_); return timerAlarm_; }
bool CDspTransceiver::TimerWait() const { platform::SectionLock lock(state_); return timerWait_; }
bool CDspTransceiver::Bleaching() const { platform::SectionLock lock(state_); return bleaching_; }
void CDspTransceiver::SetBleaching(bool on) { platform::SectionLock lock(state_); bleaching_ = on; }

double CDspTransceiver::GetDspTime() const {
  platform::SectionLock lock(state_);
  // Offline there is no tick counter from the unit, so the host clock since the last start stands
  // in.
  if (offline_) return double(GetTickCount64() - startTick_) * 0.001;
  return double(tickCounter_) * tickPeriod_;
}

void CDspTransceiver::SetTraceFlags(int32_t flags) {
  WriteSettingInt("YrelDsp", "Trace", flags);
  singleCommand_ = (flags & 64) != 0;
  trace_.SetFlags(flags);
}

// Chooses how much the next cycle reads. With units of 10000 bytes, a limit of 320000, 10 MB/s and
// 100000 bytes waiting, want is 1000000: three sets of 320000.
void CDspTransceiver::SizeRequest(uint32_t queued, uint32_t* grabBytes, uint32_t* sets) {
  platform::SectionLock lock(state_);
  *grabBytes = 0;
  *sets = 1;
  if (remaining_ <= 0 || grabState_ == kIdle) return;
  const uint32_t U = unit_;
  // A set holds at most 32 units and must leave room for the status block behind the data.
  const uint64_t cap = std::min<uint64_t>(uint64_t(32) * U, pool_.BufferSize() - kStatusBlockBytes);
  if (cap < U) return;
  const double now = double(tickCounter_) * tickPeriod_;
  if (delivered_ > 0) {
    // Bytes produced since the last request: the growth of the unit's buffer plus what was read
    // meanwhile. The time is at least 1 ms to avoid dividing by zero.
    const double produced = double(outputFill_) + double(receivedLastCycle_) - double(previousFill_);
    rate_ = smoothing_ * (produced / std::max(now - previousTime_, 0.001)) + (1 - smoothing_) * rate_;
  }
  previousTime_ = now;
  previousFill_ = outputFill_;
  const double r = std::max(0.0, std::min(maxRate_, rate_));
  // Asks for what is waiting plus 90 ms of production. With more than 50 commands queued it asks
  // just for what is waiting, which shortens the cycle.
  double want = queued <= 50 ? std::trunc(r * 0.09 + outputFill_) : double(outputFill_);
  if (double(remaining_) < want) want = double(remaining_);
  uint64_t units;
  if (want > double(cap)) {
    *sets = static_cast<uint32_t>(want / double(cap));
    units = cap / U;
  } else {
    // Whole units, at least one: 25000 wanted bytes with units of 10000 give 20000. The last
    // request may exceed remaining_, which Distribute cuts off.
    units = std::max<uint64_t>(static_cast<uint64_t>(want) / U, 1);
  }
  *grabBytes = static_cast<uint32_t>(units * U);
}

// False ends the handling of this cycle's sets; the fill levels and tick counter then keep their
// previous values.
bool CDspTransceiver::ProcessStatus(const DspStatus& status) {
  {
    platform::SectionLock lock(state_);
    timerWait_ = (status.stateBits & 0x4) != 0;
    timerAlarm_ = status.timerAlarm;
  }
  const double period = tickPeriod_;
  const uint8_t* records = status.records;
  for (uint32_t i = 0; i < status.eventCount; ++i) {
    YrelDspEvent event;
    // Event records lie behind the answer records: with 2 answers, event 0 starts at byte 64.
    if (!DecodeEvent(records + 32 * (status.answerCount + i), period, &event)) continue;
    if (!events_.Append(event)) return false;
    if (event.eEventType == eYrelDspEventBleachStart) SetBleaching(true);
    if (event.eEventType == eYrelDspEventBleachDone) SetBleaching(false);
  }
  for (uint32_t i = 0; i < status.answerCount; ++i) {
    trace_.Answer(records + 32 * i);
    if (answers_.Deliver(records + 32 * i) == DspAnswerTable::Delivery::Refused) {
      ReportDeviceMessage(name_, 238);
      return false;
    }
  }
  if (status.errorCode != 0) {
    if (status.errorCode == 1) Report("DSP output command queue is full");
    if (status.errorCode == 3) Report("DSP Cmd argument out of valid range");
    // Reported once per firmware download, while the acknowledgement below goes out for every
    // nonzero code.
    if (status.errorCode == 2 && !ringFullReported_) {
      ringFullReported_ = true;
      Report("Output Event ring full, trigger lost ");
    }
    if (!SendDsp(DspCommand(C_ERROR_ACK))) return false;
  }
  platform::SectionLock lock(state_);
  load_ = status.load;
  outputFill_ = status.outputFill;
  inputFill_ = status.inputFill;
  fcs_ = status.fcsStatus;
  userAdc_ = status.userAdc;
  userPortIn_ = status.userPortIn;
  tickCounter_ = status.tickCounter;
  stateBits_ = status.stateBits;
  return true;
}

// Passes on the end of the current scan and the newest data, and skips whole scans between them.
// With 100 bytes per scan, 130 delivered and 300 new, it queues 70, skips 200 and queues the last
// 30.
void CDspTransceiver::Distribute(uint8_t* data, const DspStatus& status) {
  platform::SectionLock lock(state_);
  int64_t g = status.validBytes;
  if (grabState_ != kGrabbing || g <= 0) return;
  g = std::min<int64_t>(g, remaining_);
  const int64_t S = perScan_, P = perTimePoint_, U = unit_;
  int unitIndex = 0;
  const double period = tickPeriod_;
  auto part = [&](int64_t offset, int64_t length, bool skip) {
    uint32_t count = 0;
    // unitIndex also counts skipped units, so it keeps pointing at the right timestamp. A time is
    // stored where a unit begins a time point.
    for (int64_t x = 0; x < length; x += U, ++unitIndex)
      if (!skip && (delivered_ + x) % P == 0 && timestamps_.Append(double(status.Timestamp(unitIndex)) * period))
        ++count;
    if (!skip) pool_.Queue(data + offset, static_cast<uint32_t>(length), count);
    delivered_ += length;
    remaining_ -= length;
  };
  const int64_t r = delivered_ % S;
  if (g < r + S) {
    part(0, g, false);
  } else {
    int64_t offset = 0, h = g;
    if (r > 0) {
      part(0, S - r, false);
      offset = S - r;
      h = g - (S - r);
    }
    // The -1 keeps a complete last scan: 200 bytes left with scans of 100 skip 100 and deliver
    // 100.
    const int64_t m = ((h - 1) / S) * S;
    if (m > 0) part(offset, m, true);
    part(offset + m, h - m, false);
  }
  if (remaining_ <= 0) grabState_ = kIdle;
}

// Both steps can happen on one status: a stopped unit with empty buffers goes from stop requested
// to idle at once.
void CDspTransceiver::Transitions(const DspStatus& status) {
  platform::SectionLock lock(state_);
  if (grabState_ == kStopRequested && (status.stateBits & 0x12) == 0 &&
      ((status.fcsStatus & 0x600) == 0 || (status.stateBits & 0x200) == 0)) {
    grabState_ = kDraining;
    bleaching_ = false;
  }
  if (grabState_ == kDraining && status.inputFill == 0 && status.outputFill == 0) {
    grabState_ = kIdle;
    remaining_ = 0;
    if (error_) pool_.DropQueued();
  }
}

// Reads announced sets past in 512-byte pieces. Left on the link, they would be taken for the
// reply to the next request. Their status blocks go unread, with any events and answers in them.
bool CDspTransceiver::Discard(uint32_t sets, uint32_t setBytes) {
  std::unique_ptr<uint8_t[]> emergency(new (std::nothrow) uint8_t[512]);
  if (!emergency) {
    Report("Unable to create emergency buffer");
    Report("Terminating connection to electronics unit");
    return false;
  }
  for (uint32_t s = 0; s < sets; ++s) {
    if (WaitForSingleObject(stop_, 0) == WAIT_OBJECT_0) return false;
    for (uint32_t left = setBytes; left > 0;) {
      const uint32_t n = std::min<uint32_t>(left, 512);
      if (!link_->ReadData(emergency.get(), n)) {
        error_ = true;
        Report("SCSI Read Error");
        Report("Terminating connection to electronics unit");
        return false;
      }
      left -= n;
    }
  }
  return true;
}

DWORD CDspTransceiver::Run() {
  std::vector<uint8_t> request(kRequestBlockBytes);
  DspCommand commands[kMaxCommandsPerBlock];
  for (;;) {
    const int queued = queue_.Count();
    // Polls faster while commands pile up or someone waits for an answer. A timeout also runs a
    // cycle, which keeps the status fresh.
    const DWORD wait = queued > 10 ? 0 : answers_.Pending() > 0 ? 10 : 100;
    HANDLE handles[2] = {kick_, stop_};
    // When both events are set, the lower index, kick_, is returned. The later checks of stop_
    // cover that case.
    if (WaitForMultipleObjects(2, handles, FALSE, wait) == WAIT_OBJECT_0 + 1) break;
    // Reset before the queue is read, so a kick that comes in afterwards starts another cycle.
    ResetEvent(kick_);
    uint32_t grabBytes = 0, sets = 1;
    SizeRequest(static_cast<uint32_t>(queued), &grabBytes, &sets);
    const GrabState state = State();
    const bool hold = state == kDraining || queued > 50;
    const int count = queue_.Pop(commands, singleCommand_ ? 1 : kMaxCommandsPerBlock);
    for (int i = 0; i < count; ++i) trace_.Command(commands[i]);
    EncodeRequestBlock(request.data(), grabBytes, sets, hold, commands, count);
    if (grabBytes > 0 || trace_.Enabled(16))
      trace_.Line(16 | 32, FormatText("Send Block -> %ld bytes , request %ld bytes, %ld sets, rate %lf bytes/s",
                                  long(kRequestBlockBytes), long(grabBytes), long(sets), rate_));
    if (!link_->WriteData(request.data(), kRequestBlockBytes)) {
      error_ = true;
      Report("SCSI Write Error");
      Report("Terminating connection to electronics unit");
      break;
    }
    // Each set is the image data followed by its status block; with grabBytes 0 the status comes
    // alone.
    const uint32_t setBytes = grabBytes + kStatusBlockBytes;
    uint32_t received = 0;
    bool fatal = false;
    for (uint32_t s = 0; s < sets; ++s) {
      // A stop ends the cycle between two sets: the link is closed after it,
      // and the sets left unread go with it.
      if (WaitForSingleObject(stop_, 0) == WAIT_OBJECT_0) {
        fatal = true;
        break;
      }
      uint8_t* buffer = pool_.TakeFree(setBytes, 10000, stop_);
      if (!buffer) {
        if (WaitForSingleObject(stop_, 0) == WAIT_OBJECT_0) {
          fatal = true;
          break;
        }
        // Reported once until error_ is cleared. The thread survives a slow client: it drops the
        // queued pieces and reads the remaining sets past.
        if (!error_) Report("Data receiver client is not responding");
        error_ = true;
        pool_.DropQueued();
        if (!Discard(sets - s, setBytes)) fatal = true;
        break;
      }
      if (!link_->ReadData(buffer, setBytes)) {
        pool_.GiveBack(buffer);
        error_ = true;
        Report("SCSI Read Error");
        Report("Terminating connection to electronics unit");
        fatal = true;
        break;
      }
      const DspStatus status = DecodeStatusBlock(buffer + grabBytes);
      trace_.Line(16 | 32, FormatText("Received Block -> %ld bytes , grabbed %ld bytes", long(setBytes),
                                  long(status.validBytes)));
      const bool processed = ProcessStatus(status);
      if (processed) {
        received += std::min(status.validBytes, grabBytes);
        Distribute(buffer, status);
        Transitions(status);
      }
      // Must follow Distribute, whose queued pieces point into this buffer.
      const bool back = pool_.GiveBack(buffer);
      if (!processed) {
        // The rest of the cycle's sets still come from the unit: read them past.
        if (s + 1 < sets && !Discard(sets - s - 1, setBytes)) fatal = true;
        break;
      }
      if (!back) break;
    }
    {
      platform::SectionLock lock(state_);
      receivedLastCycle_ = received;
    }
    if (fatal) break;
    // During a grab the cycles follow each other without waiting.
    if (State() != kIdle) Kick();
    if (WaitForSingleObject(stop_, 0) == WAIT_OBJECT_0) break;
  }
  platform::SectionLock lock(state_);
  // Leaves no grab pending after a link error, so State does not report one that nobody serves.
  grabState_ = kIdle;
  return 0;
}

}  // namespace yrel::hardware
