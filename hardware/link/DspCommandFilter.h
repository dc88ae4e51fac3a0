#pragma once
// The per-identifier command filter in front of the output queue. Each of
// the 1024 identifiers has a mode: 0 drop, 1 record (keep the newest parts,
// send nothing), 2 defer (keep in order, send nothing), 3 send-if-changed,
// 4 send-and-record. Switching from record/defer to a sending mode flushes
// what was kept. One lock (held across the queue append: filter lock before
// queue lock); owned by the transceiver.
#include <functional>
#include <vector>

#include "hardware/link/DspCommand.h"
#include "platform/base/CriticalSection.h"

namespace yrel::hardware {

class DspCommandFilter {
 public:
  enum Mode { kDrop = 0, kRecord = 1, kDefer = 2, kSendIfChanged = 3, kSendAndRecord = 4 };
  using Sender = std::function<bool(const DspCommand&, bool coalesce)>;

  explicit DspCommandFilter(Sender sender);
  ~DspCommandFilter();
  DspCommandFilter(const DspCommandFilter&) = delete;
  DspCommandFilter& operator=(const DspCommandFilter&) = delete;

  // Passes a command through its identifier's mode; false when refused.
  bool Send(const DspCommand& command);
  bool SetMode(int id, int mode);
  bool SetCoalescing(int id, bool on);
  bool ClearLastNumber(int id);
  // Empties every entry's kept commands and counts (modes stay).
  void ClearLists();
  int ModeOf(int id) const;

 private:
  struct Entry {
    int mode = kSendAndRecord;
    bool coalesce = false;
    std::vector<DspCommand> recorded;
    std::vector<DspCommand> deferred;
    int heldBack = 0;
    int lastNumber = 0;
  };
  bool SendLocked(Entry& entry, const DspCommand& command);
  void Record(Entry& entry, const DspCommand& command);
  bool Flush(Entry& entry);

  Sender sender_;
  mutable CRITICAL_SECTION lock_;
  std::vector<Entry> entries_;
};

}  // namespace yrel::hardware
