#pragma once
// CCameraDialog: the modeless dialog of the frame-grabber camera, with
// "Single" and "Cont." acquisitions handed to its owner.
//
// Owner: the session operations' dialog list. Threads: the main thread.
#include <functional>

#include "dataserver/dialogs/ExtendedDialog.h"

class CCameraDialog : public CExtendedDialog {
  DECLARE_DYNAMIC(CCameraDialog)
 public:
  static constexpr int kSingleButton = 1001;
  static constexpr int kContinuousButton = 1002;
  using Start = std::function<void()>;

  CCameraDialog(Start single, Start continuous);
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  Start m_single, m_continuous;
};
