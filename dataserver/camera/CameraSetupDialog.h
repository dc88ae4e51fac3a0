#pragma once
// CCameraSetupDialog: the modal "Camera Setup" dialog that chooses the
// frame grabber, the camera and the channel among those the camera
// dialog's drivers offer.
//
// Owner: the camera dialog's "Setup" command, on the stack. Threads: the
// main thread.
#include "dataserver/dialogs/ExtendedDialog.h"

class CCameraDialog;

class CCameraSetupDialog : public CExtendedDialog {
 public:
  static constexpr UINT kTemplate = 3041;
  enum Control { kGrabber = 2001, kCamera = 1462, kChannel = 1468 };

  CCameraSetupDialog();
  // TRUE with the names handed back when the dialog ended with OK.
  BOOL Run(CCameraDialog* owner);
  BOOL OnInitDialog() override;
  BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;

  BOOL FillGrabbers();
  BOOL FillCameras();
  BOOL FillChannels();

  CSafeString m_cameraName, m_grabberName, m_channelName;

 private:
  CCameraDialog* m_owner = nullptr;
};
