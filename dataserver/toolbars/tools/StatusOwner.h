#pragma once
// What the status window needs of the session: the scan recording whose
// settings it shows and the data server's events to its client.
#include "platform/base/WinTypes.h"

class COleRecording;

inline constexpr LONG kEventStatusWindow = 11;

struct IStatusOwner {
  virtual COleRecording* GetScanRecording() = 0;
  virtual void FireDataServerEvent(LONG event, LONG parameter) = 0;

 protected:
  ~IStatusOwner() = default;
};
