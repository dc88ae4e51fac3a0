#include "dataserver/camera/CameraSetupDialog.h"

#include "dataserver/camera/CameraDialog.h"
#include "dataserver/foundation/MessageReporter.h"
#include "platform/win/Controls.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinUser.h"

namespace {

using S = CCameraSetupDialog;
constexpr DWORD kMsgSetupDialogInit = 3457;

UINT EnsureSetupTemplate() {
  static const bool made = [] {
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    t.caption = "Camera Setup";
    t.fontFace = "Helv";
    t.cx = 220;
    t.cy = 90;
    const struct {
      const char* label;
      int id;
    } rows[] = {{"Frame Grabber :", S::kGrabber}, {"Camera :", S::kCamera}, {"Channel :", S::kChannel}};
    int y = 8;
    for (const auto& r : rows) {
      t.items.push_back({WC_STATIC, r.label, 0xFFFF, WS_VISIBLE, 0, 8, y + 2, 60, 8});
      t.items.push_back({WC_COMBOBOX, "", r.id, CBS_DROPDOWN | CBS_SORT | WS_VSCROLL | WS_VISIBLE | WS_TABSTOP, 0, 70,
                         y, 140, 80});
      y += 18;
    }
    t.items.push_back({WC_BUTTON, "&OK", IDOK, BS_DEFPUSHBUTTON | WS_VISIBLE | WS_TABSTOP, 0, 70, y + 6, 50, 14});
    t.items.push_back({WC_BUTTON, "&Cancel", IDCANCEL, BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP, 0, 130, y + 6, 50, 14});
    yrel::platform::AddDialogResource(nullptr, MAKEINTRESOURCE(S::kTemplate), t);
    return true;
  }();
  (void)made;
  return S::kTemplate;
}

}  // namespace

CCameraSetupDialog::CCameraSetupDialog() : CExtendedDialog(EnsureSetupTemplate(), nullptr) {}

BOOL CCameraSetupDialog::Run(CCameraDialog* owner) {
  if (!owner) return FALSE;
  m_owner = owner;
  m_grabberName = owner->m_grabberName;
  m_cameraName = owner->m_cameraName;
  m_channelName = owner->m_channelName;
  if (DoModal() != IDOK) return FALSE;
  owner->m_grabberName = m_grabberName;
  owner->m_cameraName = m_cameraName;
  owner->m_channelName = m_channelName;
  return TRUE;
}

BOOL CCameraSetupDialog::OnInitDialog() {
  if (!CExtendedDialog::OnInitDialog()) return FALSE;
  if (!FillGrabbers() || !FillCameras() || !FillChannels()) {
    ReportMessage(kMsgSetupDialogInit);
    EndDialog(IDCANCEL);
  }
  return TRUE;
}

BOOL CCameraSetupDialog::FillGrabbers() {
  CDialogControlHelper::ResetCombo(m_hWnd, kGrabber);
  CSafeString name;
  for (int i = 0; m_owner->GetDriverName(name, i); ++i)
    if (!CDialogControlHelper::AddComboString(m_hWnd, kGrabber, name, 0)) return FALSE;
  const int found = CDialogControlHelper::FindComboStringExact(m_hWnd, kGrabber, -1, m_grabberName);
  if (found >= 0) CDialogControlHelper::SetComboSel(m_hWnd, kGrabber, found);
  return TRUE;
}

BOOL CCameraSetupDialog::FillCameras() {
  CDialogControlHelper::ResetCombo(m_hWnd, kCamera);
  CSafeString grabber, name;
  if (!CDialogControlHelper::GetComboSelText(m_hWnd, kGrabber, grabber)) return TRUE;
  for (int i = 0; m_owner->GetCameraName(name, grabber, i); ++i)
    if (!CDialogControlHelper::AddComboString(m_hWnd, kCamera, name, 0)) return FALSE;
  const int found = CDialogControlHelper::FindComboStringExact(m_hWnd, kCamera, -1, m_cameraName);
  if (found >= 0) CDialogControlHelper::SetComboSel(m_hWnd, kCamera, found);
  return TRUE;
}

BOOL CCameraSetupDialog::FillChannels() {
  CDialogControlHelper::ResetCombo(m_hWnd, kChannel);
  CSafeString grabber, camera, name;
  if (!CDialogControlHelper::GetComboSelText(m_hWnd, kGrabber, grabber) ||
      !CDialogControlHelper::GetComboSelText(m_hWnd, kCamera, camera))
    return TRUE;
  for (int i = 0; m_owner->GetChannelName(name, grabber, camera, i); ++i)
    if (!CDialogControlHelper::AddComboString(m_hWnd, kChannel, name, 0)) return FALSE;
  if (m_channelName.IsEmpty()) {
    CDialogControlHelper::SetComboSel(m_hWnd, kChannel, 0);
  } else {
    const int found = CDialogControlHelper::FindComboStringExact(m_hWnd, kChannel, -1, m_channelName);
    if (found >= 0) CDialogControlHelper::SetComboSel(m_hWnd, kChannel, found);
  }
  return TRUE;
}

BOOL CCameraSetupDialog::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
  if (code == CBN_SELCHANGE && !handlerInfo && m_hWnd) {
    CSafeString text;
    switch (static_cast<int>(id)) {
      case kGrabber:
        if (CDialogControlHelper::GetComboSelText(m_hWnd, kGrabber, text)) m_grabberName = text;
        FillCameras();
        FillChannels();
        return TRUE;
      case kCamera:
        if (CDialogControlHelper::GetComboSelText(m_hWnd, kCamera, text)) m_cameraName = text;
        FillChannels();
        return TRUE;
      case kChannel:
        if (CDialogControlHelper::GetComboSelText(m_hWnd, kChannel, text)) m_channelName = text;
        return TRUE;
      default: break;
    }
  }
  return CExtendedDialog::OnCmdMsg(id, code, extra, handlerInfo);
}
