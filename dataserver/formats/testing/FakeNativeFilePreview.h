#pragma once
// Test double of the native file preview: answers a copy of the picture it
// was given (none when it has none), records each call, and gives none
// when the cancel event is set, as the real one does.
#include <string>
#include <vector>

#include "dataserver/formats/NativeFilePreview.h"

class CFakeNativeFilePreview : public CNativeFilePreview {
 public:
  struct Call {
    std::string path;
    int timePoint;
    int section;
    RECT target;
    bool silent;
  };
  explicit CFakeNativeFilePreview(DibPtr picture = nullptr) : m_picture(std::move(picture)) {}
  DibPtr ReadPreview(const char* path, int timePoint, int section, const RECT& target, HANDLE cancelEvent,
                     bool silent) override;
  const std::vector<Call>& Calls() const { return m_calls; }

 private:
  DibPtr m_picture;
  std::vector<Call> m_calls;
};
