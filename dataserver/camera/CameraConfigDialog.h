#pragma once
// CCameraConfigDialog: the modal "Camera Configurations" dialog. It stores
// the camera dialog's settings under a name, applies a stored configuration
// to them, or deletes one; the configurations are the ".ziz" files of the
// configuration folder, listed by their names.
//
// Owner: the camera dialog's "Config" command, on the stack. Threads: the
// main thread.
#include <memory>
#include <vector>

#include "dataserver/camera/CameraConfiguration.h"
#include "dataserver/dialogs/ExtendedDialog.h"

class CCameraConfigDialog : public CExtendedDialog {
 public:
  static constexpr UINT kTemplate = 3040;
  enum Control { kName = 1517, kStore = 1520, kApply = 1519, kDelete = 1518, kClose = 2 };

  CCameraConfigDialog();
  // TRUE when a configuration was applied (the argument then holds it).
  BOOL Run(CCameraConfiguration& configuration);
  BOOL OnInitDialog() override;
  BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;

  BOOL FillList();
  void OnStore();
  void OnApply();
  void OnDelete();
  const std::vector<std::unique_ptr<CCameraConfiguration>>& Stored() const { return m_stored; }
  CCameraConfiguration& Working() { return m_working; }

 private:
  BOOL TypedName(CSafeString& name);
  CCameraConfiguration* Find(const char* name);

  CCameraConfiguration m_working;
  std::vector<std::unique_ptr<CCameraConfiguration>> m_stored;
};
