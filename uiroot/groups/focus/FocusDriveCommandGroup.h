#pragma once
// CFocusDriveCommandGroup: the calibration and levelling of the
// high-resolution z-drive, the focus position (its text, and a position set
// moves the focus there) and the stage dialog.
// Holds the hardware's focus and z-drive objects and the z-drive's name
// from attach, and the focus position (micrometres) kept up to date by the
// host's focus events.
//
// Owner: the root, which creates it after login (one COM reference) and
// releases it at logout. Main thread only.
#include <string>

#include "interfaces/automation/IKetraFocus.h"
#include "interfaces/automation/IKetraZfin.h"
#include "platform/atl/AtlBase.h"
#include "uiroot/framework/AutomationLinks.h"
#include "uiroot/framework/CommandGroup.h"
#include "uiroot/framework/SharedValueListener.h"

namespace frontis {

class CFocusDriveCommandGroup : public CComObjectRootEx<CComSingleThreadModel>,
                                public CSharedValueListener,
                                public CAutomationLinks,
                                public CCommandGroup<CFocusDriveCommandGroup> {
 public:
  BEGIN_COM_MAP(CFocusDriveCommandGroup)
  COM_INTERFACE_ENTRY(IYrelCommandServer)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()

  static constexpr int kCommandCount = 4;
  enum : LONG { kPositionText = 29, kStageDialog = 30, kCalibration = 31, kLeveling = 32 };

  CFocusDriveCommandGroup() { Rebuild(); }
  void FinalRelease();

  bool BuildCommands();
  // The base's hand-over, then the selected focus, its position and the
  // z-drive with its name; E_FAIL when any but the name cannot be had.
  HRESULT SetAutomationObjects(IKqvApplication* application, IKqv* kqv, IFcs* fcs, IDispatch* tools, IKqvInfo* info,
                               IKqvConstants* constants, IDispatch* options) override;

  int IsVisible(LONG id);
  int IsEnabled(LONG id);
  double GetMinimum(LONG id);
  double GetMaximum(LONG id);
  double GetDoubleValue(LONG id);
  BOOL PutDouble(LONG id, double value);
  BOOL GetStringValue(LONG id, CCommandText& text);
  BOOL Execute(LONG id);

  void OnObjectPropertyChanged(LONG eventNumber, const char* objectName, LONG propertyNumber,
                               const VARIANT& value) override;

 private:
  // The z-drive selected by its name; null when it cannot be.
  IKetraZfin* SelectedZfin();
  bool IsScanning();
  void ReleaseDevices();

  IKetraFocus* focus_ = nullptr;
  IKetraZfin* zfin_ = nullptr;
  std::string zfinName_;
  double focusPosition_ = 0;  // micrometres
};

}  // namespace frontis
