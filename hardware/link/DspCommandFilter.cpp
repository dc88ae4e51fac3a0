#include "hardware/link/DspCommandFilter.h"

namespace yrel::hardware {

DspCommandFilter::DspCommandFilter(Sender sender) : sender_(std::move(sender)), entries_(1024) {
  InitializeCriticalSection(&lock_);
}

DspCommandFilter::~DspCommandFilter() { DeleteCriticalSection(&lock_); }

bool DspCommandFilter::SendLocked(Entry& entry, const DspCommand& command) {
  return sender_(command, entry.coalesce);
}

void DspCommandFilter::Record(Entry& entry, const DspCommand& command) {
  const int k = command.Number();
  if (entry.recorded.size() < size_t(k) + 1) entry.recorded.resize(size_t(k) + 1);
  entry.recorded[k] = command;
  entry.lastNumber = k + 1;
}

bool DspCommandFilter::Send(const DspCommand& command) {
  const int id = command.Id();
  EnterCriticalSection(&lock_);
  Entry& entry = entries_[id];
  const int k = command.Number();
  bool ok = true;
  if (entry.mode != kDrop) entry.lastNumber = k;
  switch (entry.mode) {
    case kDrop:
      break;
    case kRecord:
      Record(entry, command);
      break;
    case kDefer:
      entry.deferred.push_back(command);
      break;
    case kSendIfChanged: {
      if (k == 0) entry.heldBack = 0;
      const int n = entry.heldBack;
      if (n > 0 && k != n) {
        ok = false;
        break;
      }
      const bool unchanged =
          (n > 0 || k == 0) && entry.recorded.size() >= size_t(k) + 1 && entry.recorded[k] == command;
      if (unchanged) {
        entry.heldBack = k + 1;
        break;
      }
      for (int i = 0; i < n && ok; ++i) ok = SendLocked(entry, entry.recorded[i]);
      entry.heldBack = 0;
      if (ok) ok = SendLocked(entry, command);
      if (ok) Record(entry, command);
      break;
    }
    case kSendAndRecord:
      ok = SendLocked(entry, command);
      if (ok) Record(entry, command);
      break;
    default:
      break;
  }
  LeaveCriticalSection(&lock_);
  return ok;
}

bool DspCommandFilter::Flush(Entry& entry) {
  if (entry.recorded.size() < size_t(entry.lastNumber)) return true;
  for (int i = 0; i < entry.lastNumber; ++i)
    if (!SendLocked(entry, entry.recorded[i])) return false;
  for (const DspCommand& command : entry.deferred)
    if (!SendLocked(entry, command)) return false;
  entry.deferred.clear();
  return true;
}

bool DspCommandFilter::SetMode(int id, int mode) {
  if (id < 0 || id >= 1024) return false;
  EnterCriticalSection(&lock_);
  Entry& entry = entries_[id];
  bool ok = true;
  if (mode == kRecord || mode == kDefer) {
    if (entry.mode == kSendIfChanged) {
      entry.recorded.clear();
      entry.heldBack = 0;
    }
  } else if (mode == kSendIfChanged || mode == kSendAndRecord) {
    if (entry.mode == kRecord || entry.mode == kDefer) ok = Flush(entry);
    if (ok && mode == kSendAndRecord) {
      entry.recorded.clear();
      entry.heldBack = 0;
    }
  }
  if (ok) entry.mode = mode;
  LeaveCriticalSection(&lock_);
  return ok;
}

bool DspCommandFilter::SetCoalescing(int id, bool on) {
  if (id < 0 || id >= 1024) return false;
  EnterCriticalSection(&lock_);
  entries_[id].coalesce = on;
  LeaveCriticalSection(&lock_);
  return true;
}

bool DspCommandFilter::ClearLastNumber(int id) {
  if (id < 0 || id >= 1024) return false;
  EnterCriticalSection(&lock_);
  entries_[id].lastNumber = 0;
  LeaveCriticalSection(&lock_);
  return true;
}

void DspCommandFilter::ClearLists() {
  EnterCriticalSection(&lock_);
  for (Entry& entry : entries_) {
    entry.recorded.clear();
    entry.deferred.clear();
    entry.heldBack = 0;
    entry.lastNumber = 0;
  }
  LeaveCriticalSection(&lock_);
}

int DspCommandFilter::ModeOf(int id) const {
  if (id < 0 || id >= 1024) return -1;
  EnterCriticalSection(&lock_);
  int mode = entries_[id].mode;
  LeaveCriticalSection(&lock_);
  return mode;
}

}  // namespace yrel::hardware
