#include "dataserver/camera/CameraDialog.h"

#include "platform/win/Dialogs.h"

IMPLEMENT_DYNAMIC(CCameraDialog, CExtendedDialog)

namespace {
constexpr UINT kCameraTemplate = 3470;

UINT CameraTemplate() {
  static const bool made = [] {
    DialogTemplate dialog;
    dialog.caption = "Camera";
    dialog.cx = 120;
    dialog.cy = 40;
    dialog.items.push_back({WC_BUTTON, "Single", CCameraDialog::kSingleButton, WS_VISIBLE | BS_PUSHBUTTON, 0, 5, 5,
                            50, 14});
    dialog.items.push_back({WC_BUTTON, "Cont.", CCameraDialog::kContinuousButton, WS_VISIBLE | BS_PUSHBUTTON, 0, 65,
                            5, 50, 14});
    yrel::platform::AddDialogResource(nullptr, MAKEINTRESOURCE(kCameraTemplate), dialog);
    return true;
  }();
  (void)made;
  return kCameraTemplate;
}
}  // namespace

CCameraDialog::CCameraDialog(Start single, Start continuous)
    : CExtendedDialog(CameraTemplate(), nullptr), m_single(std::move(single)), m_continuous(std::move(continuous)) {}

BOOL CCameraDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (id == kSingleButton && m_single) {
    m_single();
    return TRUE;
  }
  if (id == kContinuousButton && m_continuous) {
    m_continuous();
    return TRUE;
  }
  return CExtendedDialog::OnCommand(wParam, lParam);
}
