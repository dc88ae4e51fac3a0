// The window classes the system registers itself: controls and dialogs.
#include <mutex>

#include "platform/win/WindowClassTable.h"

namespace yrel::platform::win {

void EnsureSystemClasses() {
  static std::once_flag once;
  std::call_once(once, [] {});
}

}  // namespace yrel::platform::win
