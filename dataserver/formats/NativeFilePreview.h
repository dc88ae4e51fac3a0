#pragma once
// The thumbnail of a native image file for one time point and section, as
// the import and database views ask for it. Owned by its caller for one
// call, on the caller's thread; the reader behind it lives and dies with it.
#include "dataserver/formats/PackedDib.h"
#include "platform/base/WinTypes.h"

class CNativeFilePreview {
 public:
  virtual ~CNativeFilePreview() = default;
  // The stored 128 x 128 thumbnail as a packed bitmap, or none: when the
  // cancel event is set (tested without waiting), or, after a report
  // (none when silent), when the file cannot be read or holds no thumbnail.
  virtual DibPtr ReadPreview(const char* path, int timePoint, int section, const RECT& target, HANDLE cancelEvent,
                             bool silent) = 0;
};
