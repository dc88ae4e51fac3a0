// The window classes the system registers itself: controls and dialogs.
#include <mutex>

#include "platform/win/Controls.h"
#include "platform/win/WindowClassTable.h"

namespace yrel::platform::win {

void RegisterButtonClass();
void RegisterStaticClass();
void RegisterEditClass();
void RegisterListBoxClass();
void RegisterComboBoxClass();
void RegisterScrollBarClass();
void RegisterTrackbarClass();
void RegisterUpDownClass();
void RegisterProgressClass();
void RegisterTabClass();
void RegisterDialogClass();
void RegisterMdiClientClass();
void RegisterListViewClass();
void RegisterTreeViewClass();
void RegisterToolTipClass();

// Concurrent first callers wait until the one running the list has finished, so none returns with
// half the classes registered. If a registration throws, the flag stays unset and the next call
// starts again from the first entry. No registration may call back into this function, as
// call_once would then wait on itself.
void EnsureSystemClasses() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (auto registerClass : {RegisterButtonClass, RegisterStaticClass, RegisterEditClass, RegisterListBoxClass,
                               RegisterComboBoxClass, RegisterScrollBarClass, RegisterTrackbarClass,
                               RegisterUpDownClass, RegisterProgressClass, RegisterTabClass, RegisterDialogClass,
                               RegisterMdiClientClass, RegisterListViewClass, RegisterTreeViewClass,
                               RegisterToolTipClass})
      registerClass();
  });
}

}  // namespace yrel::platform::win

// The requested set is not read, so null is accepted and the whole list is registered.
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX*) {
  yrel::platform::win::EnsureSystemClasses();
  return TRUE;
}

void InitCommonControls() { yrel::platform::win::EnsureSystemClasses(); }
