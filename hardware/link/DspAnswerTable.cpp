#include "hardware/link/DspAnswerTable.h"

#include <algorithm>
#include <cstring>

#include "hardware/link/DspCommand.h"
#include "hardware/link/DspProtocol.h"
#include "platform/base/EventObject.h"
#include "platform/base/KernelObject.h"
#include "platform/base/WaitableObject.h"

namespace yrel::hardware {

DspAnswerTable::DspAnswerTable() { InitializeCriticalSection(&lock_); }

DspAnswerTable::~DspAnswerTable() {
  for (Slot& slot : slots_)
    if (slot.event) CloseHandle(slot.event);
  DeleteCriticalSection(&lock_);
}

int DspAnswerTable::Take(void* destination, uint32_t size, int id) {
  if (!destination) return 0;
  EnterCriticalSection(&lock_);
  int chosen = -1;
  for (int pass = 0; pass < 2 && chosen < 0; ++pass)
    for (int i = 0; i < 50; ++i)
      if (!slots_[i].destination && (pass == 1 || !slots_[i].stale)) {
        chosen = i;
        break;
      }
  if (chosen >= 0) {
    Slot& slot = slots_[chosen];
    if (!slot.event) slot.event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    if (!slot.event) {
      chosen = -1;
    } else {
      ResetEvent(slot.event);
      slot.destination = static_cast<uint8_t*>(destination);
      slot.expected = size;
      slot.id = id;
      slot.stale = false;
      slot.staleBytes = -1;
      ++pending_;
    }
  }
  LeaveCriticalSection(&lock_);
  return chosen + 1;
}

bool DspAnswerTable::Wait(int slot, DWORD milliseconds) {
  if (slot < 1 || slot > 50) return false;
  EnterCriticalSection(&lock_);
  HANDLE event = slots_[slot - 1].event;
  LeaveCriticalSection(&lock_);
  return event && WaitForSingleObject(event, milliseconds) == WAIT_OBJECT_0;
}

void DspAnswerTable::Cancel(int slot) {
  if (slot < 1 || slot > 50) return;
  EnterCriticalSection(&lock_);
  Slot& s = slots_[slot - 1];
  if (s.destination) {
    s.destination = nullptr;
    s.expected = 0;
    s.stale = true;
    s.staleBytes = -1;
    --pending_;
  }
  LeaveCriticalSection(&lock_);
}

void DspAnswerTable::CancelAll() {
  EnterCriticalSection(&lock_);
  for (Slot& s : slots_) {
    s.destination = nullptr;
    s.expected = 0;
    s.stale = false;
    s.staleBytes = -1;
  }
  pending_ = 0;
  LeaveCriticalSection(&lock_);
}

int DspAnswerTable::Pending() const {
  EnterCriticalSection(&lock_);
  int n = pending_;
  LeaveCriticalSection(&lock_);
  return n;
}

DspAnswerTable::Delivery DspAnswerTable::Deliver(const uint8_t* record) {
  DspCommand word;
  word.word = ReadWord(record);
  const int index = word.Slot();
  if (index == 0) return Delivery::Ignored;
  if (index > 50) return Delivery::Refused;
  EnterCriticalSection(&lock_);
  Slot& slot = slots_[index - 1];
  const bool first = word.Number() == 0;
  const uint8_t* data = record + (first ? 8 : 4);
  const uint32_t bytes = first ? 24 : 28;
  Delivery result = Delivery::Delivered;
  if (!slot.destination && slot.stale) {
    // The late answer of a query that gave up: let it pass.
    if (first) slot.staleBytes = ReadWord(record + 4);
    if (slot.staleBytes >= 0) {
      slot.staleBytes -= bytes;
      if (slot.staleBytes <= 0) slot.stale = false;
    }
    result = Delivery::Ignored;
  } else if (!slot.destination || (word.Id() != 0 && word.Id() != slot.id)) {
    result = Delivery::Refused;
  } else {
    if (first) {
      const uint32_t total = ReadWord(record + 4);
      if (total > 65536) {
        LeaveCriticalSection(&lock_);
        return Delivery::Refused;
      }
      slot.expected = std::min(slot.expected, total);
    }
    const uint32_t n = std::min(bytes, slot.expected);
    std::memcpy(slot.destination, data, n);
    slot.destination += n;
    slot.expected -= n;
    if (slot.expected == 0) {
      slot.destination = nullptr;
      --pending_;
      SetEvent(slot.event);
    }
  }
  LeaveCriticalSection(&lock_);
  return result;
}

}  // namespace yrel::hardware
