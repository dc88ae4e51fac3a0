#pragma once
// The 50 pending-answer slots of the electronics unit's queries. A query
// takes a slot, its command names the slot, and the answer records that the
// unit returns are copied into the query's destination until its length is
// complete; then the slot's event is set.
//
// A slot whose query gave up is kept stale until the unit's late answer for
// it has passed, and is reused only when no fresh slot is free, so a late
// answer never lands in a newer query. One lock guards the table; the
// transceiver's worker delivers, client threads take, wait and cancel.
#include <cstdint>

#include "platform/base/CriticalSection.h"
#include "platform/base/WinTypes.h"

namespace yrel::hardware {

class DspAnswerTable {
 public:
  enum class Delivery { Delivered, Ignored, Refused };

  DspAnswerTable();
  ~DspAnswerTable();
  DspAnswerTable(const DspAnswerTable&) = delete;
  DspAnswerTable& operator=(const DspAnswerTable&) = delete;

  // A slot (1-50) for an answer of at most `size` bytes for command `id`; 0
  // when none is free.
  int Take(void* destination, uint32_t size, int id);
  // Waits for the slot's answer; false on time-out.
  bool Wait(int slot, DWORD milliseconds);
  // Gives up a slot whose answer did not come.
  void Cancel(int slot);
  // Frees every slot (the unit restarts, no late answer can come).
  void CancelAll();
  Delivery Deliver(const uint8_t* record);
  int Pending() const;

 private:
  struct Slot {
    HANDLE event = nullptr;
    uint8_t* destination = nullptr;
    uint32_t expected = 0;
    int id = 0;
    bool stale = false;
    int64_t staleBytes = -1;  // bytes of the late answer still to pass; -1 until its first part
  };
  mutable CRITICAL_SECTION lock_;
  Slot slots_[50];
  int pending_ = 0;
};

}  // namespace yrel::hardware
