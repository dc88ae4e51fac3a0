#include "hardware/link/VideoSwitch.h"

#include <cctype>

#include "hardware/core/ErrorReport.h"
#include "hardware/interfaces/InterfaceRegistry.h"
#include "platform/com/Bstr.h"

namespace yrel::hardware {
namespace {

bool SameText(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

CVideoSwitch::CVideoSwitch() = default;

CVideoSwitch::~CVideoSwitch() { Close(); }

void CVideoSwitch::SetState(int id) {
  status_ = MessageText(id);
  statusCode_ = id == 201 ? 1 : id == 200 ? 2 : statusCode_;
}

void CVideoSwitch::Report(const std::string& text) const { ReportDeviceError(name_, text); }

bool CVideoSwitch::ReadFieldsData(const DeviceRecord& record, bool systemDummy) {
  if (!record.ReadText("ID Available", name_) || !record.ReadText("Status", status_)) return false;
  dummy_ = SameText(status_, MessageText(202));
  notDummy_ = SameText(status_, MessageText(258));
  simulated_ = !notDummy_ && (dummy_ || systemDummy);
  if (notDummy_) dummy_ = false;
  return record.ReadText("Control", control_) && record.ReadText("Summary", summary_) &&
         record.ReadInt("Input Channels", inputChannels_) && record.ReadInt("Output Channels", outputChannels_) &&
         record.ReadInt("Track Registers", trackRegisters_);
}

bool CVideoSwitch::Init() {
  SetState(200);
  CInterfaces* link = InterfaceRegistry::Instance().Find(control_);
  if (!link) {
    Report(control_ + ": Interface not found");
    return false;
  }
  command_.reset();
  if (link->Kind() == 501) command_ = std::make_unique<CCmdVideoSwitchCan>(simulated_);
  if (!command_) {
    Report(MessageText(211));
    return false;
  }
  command_->SetInterface(link, 0, nullptr, 0);
  if (!command_->IsHwAccessible()) {
    Report(MessageText(227));
    return false;
  }
  SetState(201);
  {
    std::lock_guard<std::mutex> guard(lock_);
    requested_.Clear();
    current_.Clear();
  }
  return command_->ClearAllRegister() && command_->UpdateAllRegister();
}

void CVideoSwitch::Close() {
  {
    std::lock_guard<std::mutex> guard(lock_);
    quit_ = true;
  }
  wake_.notify_all();
  if (writer_.joinable()) writer_.join();
  command_.reset();
}

STDMETHODIMP CVideoSwitch::strName(BSTR* name) {
  if (!name) return E_INVALIDARG;
  *name = yrel::com::BstrFromUtf8(name_);
  return S_OK;
}
STDMETHODIMP CVideoSwitch::strStatus(BSTR* status) {
  if (!status) return E_INVALIDARG;
  *status = yrel::com::BstrFromUtf8(status_);
  return S_OK;
}
STDMETHODIMP CVideoSwitch::lStatus(LONG* status) {
  if (!status) return E_INVALIDARG;
  *status = statusCode_;
  return S_OK;
}
STDMETHODIMP CVideoSwitch::strSummary(BSTR* summary) {
  if (!summary) return E_INVALIDARG;
  *summary = yrel::com::BstrFromUtf8(summary_);
  return S_OK;
}
STDMETHODIMP CVideoSwitch::IsSimulation(VARIANT_BOOL* value) {
  if (!value) return E_INVALIDARG;
  *value = simulated_ ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}
STDMETHODIMP CVideoSwitch::IsThisObjectDummy(VARIANT_BOOL* value) {
  if (!value) return E_INVALIDARG;
  *value = dummy_ ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

STDMETHODIMP CVideoSwitch::SetVideoChannel(LONG track, LONG channel, LONG sum, BOOL on) {
  const bool valid = ValidTrack(track) && channel >= 1 && channel <= inputChannels_ && sum >= 1 &&
                     sum <= outputChannels_ && requested_.SetField(int(track), int(channel), on ? int(sum - 1) : VideoSwitchImage::kOff);
  if (valid) return S_OK;
  Report(MessageText(253));
  return E_FAIL;
}

STDMETHODIMP CVideoSwitch::WriteSwitchRegister() {
  std::lock_guard<std::mutex> guard(lock_);
  idle_ = false;
  writeRequested_ = true;
  pending_ = requested_;
  work_ = true;
  if (!running_) {
    running_ = true;
    quit_ = false;
    writer_ = std::thread([this] { WriterLoop(); });
  }
  wake_.notify_all();
  return S_OK;
}

STDMETHODIMP CVideoSwitch::ClearVideoChannels(LONG track) {
  if (!ValidTrack(track)) {
    Report(MessageText(253));
    return E_FAIL;
  }
  requested_.ClearTrack(int(track));
  return S_OK;
}

STDMETHODIMP CVideoSwitch::SetAllZOVChannelsOn() {
  requested_.Clear();
  for (LONG track = 0; track < 4; ++track)
    for (LONG d = 1; d <= 8; ++d)
      if (FAILED(SetVideoChannel(track, 8 * track + d, d, TRUE))) return E_FAIL;
  return S_OK;
}

STDMETHODIMP CVideoSwitch::TrackRegisters(LONG* count) {
  if (!count) return E_INVALIDARG;
  *count = trackRegisters_;
  return S_OK;
}

STDMETHODIMP CVideoSwitch::GetTrackRegister(LONG track, LONG* p1, LONG* p2, LONG* p3, LONG* p4, LONG* p5, LONG* p6,
                                            LONG* p7, LONG* p8, LONG* p9) {
  LONG* parts[VideoSwitchImage::kWords] = {p1, p2, p3, p4, p5, p6, p7, p8, p9};
  if (!ValidTrack(track)) return E_INVALIDARG;
  for (LONG* part : parts)
    if (!part) return E_INVALIDARG;
  std::lock_guard<std::mutex> guard(lock_);
  for (int w = 0; w < VideoSwitchImage::kWords; ++w) *parts[w] = current_.words[size_t(track)][size_t(w)];
  return S_OK;
}

STDMETHODIMP CVideoSwitch::IsBusy(VARIANT_BOOL* busy) {
  if (!busy) return E_INVALIDARG;
  std::lock_guard<std::mutex> guard(lock_);
  *busy = (writeRequested_ || !idle_) ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

STDMETHODIMP CVideoSwitch::ReadSwitchRegisterFromHW() {
  std::lock_guard<std::mutex> guard(lock_);
  if (!command_) return E_FAIL;
  // A word that cannot be read does not stop the others: the image holds
  // what was read (0 for a failed word) and becomes the request either way.
  bool all = true;
  for (int t = 0; t < trackRegisters_ && t < VideoSwitchImage::kTracks; ++t)
    for (int w = 0; w < VideoSwitchImage::kWords; ++w)
      all = command_->ReadPart(t, w + 1, current_.words[size_t(t)][size_t(w)]) && all;
  requested_ = current_;
  return all ? S_OK : E_FAIL;
}

STDMETHODIMP CVideoSwitch::SetTrackRegister(LONG track, LONG p1, LONG p2, LONG p3, LONG p4, LONG p5, LONG p6, LONG p7,
                                            LONG p8, LONG p9) {
  if (!ValidTrack(track)) return E_INVALIDARG;
  const LONG parts[VideoSwitchImage::kWords] = {p1, p2, p3, p4, p5, p6, p7, p8, p9};
  std::lock_guard<std::mutex> guard(lock_);
  for (int w = 0; w < VideoSwitchImage::kWords; ++w) requested_.words[size_t(track)][size_t(w)] = uint16_t(parts[w]);
  return S_OK;
}

void CVideoSwitch::WriterLoop() {
  for (;;) {
    {
      std::unique_lock<std::mutex> guard(lock_);
      wake_.wait(guard, [this] { return work_ || quit_; });
      if (quit_) {
        running_ = false;
        return;
      }
      work_ = false;
    }
    WriteCycle();
  }
}

bool CVideoSwitch::WriteCycle() {
  if (!command_) {
    std::lock_guard<std::mutex> guard(lock_);
    writeRequested_ = false;
    idle_ = true;
    return false;
  }
  VideoSwitchImage current;
  {
    std::lock_guard<std::mutex> guard(lock_);
    working_ = pending_;
    idle_ = false;
    writeRequested_ = false;
    current = current_;
  }
  // What the hardware holds: the words whose commands went out.
  VideoSwitchImage written = current;
  bool ok = true, sent = false;
  for (int t = 0; t < trackRegisters_ && t < VideoSwitchImage::kTracks; ++t) {
    if (working_.TrackCleared(t)) {
      if (current.words[size_t(t)] != working_.words[size_t(t)]) {
        if (ok) {
          ok = command_->ClearRegister(t);
          if (ok) written.ClearTrack(t);
        }
        sent = true;
      }
      continue;
    }
    for (int w = 0; w < VideoSwitchImage::kWords; ++w) {
      const uint16_t word = working_.words[size_t(t)][size_t(w)];
      if (word == current.words[size_t(t)][size_t(w)]) continue;
      if (ok) {
        ok = command_->WritePart(t, w + 1, word);
        if (ok) written.words[size_t(t)][size_t(w)] = word;
      }
      sent = true;
    }
  }
  bool result = true;
  if (sent) {
    result = ok && command_->UpdateAllRegister();
    if (!result) Report("HW Error");
    // Registers written but not latched: nothing of the image is known, so
    // the next cycle writes every word again.
    if (ok && !result) written.Invalidate();
  }
  {
    std::lock_guard<std::mutex> guard(lock_);
    current_ = written;
  }
  std::lock_guard<std::mutex> guard(lock_);
  idle_ = true;
  return result;
}

}  // namespace yrel::hardware
