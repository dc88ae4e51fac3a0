#pragma once
// CStatusDialog: the scan and system information window of the session.
// This build has no window for it: it is made, takes every property event
// of the session (kept in Events for its later display) and is never shown.
//
// Owner: the session root. Threads: the main thread.
#include <string>
#include <vector>

#include "platform/base/WinTypes.h"

class CStatusDialog {
 public:
  struct Event {
    LONG event;
    std::string object;
    LONG property;
  };
  // FALSE: the window cannot be shown in this build.
  BOOL Show(void* sessionRoot);
  void Hide() {}
  BOOL IsVisible() const { return FALSE; }
  void OnEvent(LONG event, const char* object, LONG property);
  const std::vector<Event>& Events() const { return m_events; }

 private:
  std::vector<Event> m_events;
};
