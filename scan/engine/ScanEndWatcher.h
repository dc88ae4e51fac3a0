#pragma once
// CScanEndWatcher: after a read-back grab, tells of the end of the scan:
// it looks every 100 ms whether the engine still scans and, once it does
// not, notifies event 8 (scan end) to its parent.
//
// Owner: the engine, for its whole life. Threads: Resume and Stop on the
// client's thread; Run on its own thread, asking the engine (which locks
// itself) and never holding its lock while it waits.
#include <functional>

#include "scan/engine/EventNotifier.h"
#include "scan/engine/ScanThread.h"

class CScanEndWatcher : public CScanThread {
 public:
  static constexpr DWORD kPollMs = 100;

  explicit CScanEndWatcher(std::function<bool()> scanning) : m_scanning(std::move(scanning)) {}
  ~CScanEndWatcher() override { EndThread(); }
  CEventNotifier& Notifier() { return m_notifier; }

 protected:
  DWORD Run() override;

 private:
  std::function<bool()> m_scanning;
  CEventNotifier m_notifier;
};
