#pragma once
// CImageCommandGroup: closing all image windows, the full-screen image
// window, the scan information (status) window and the help file of the
// installed instrument. Every answer is asked of the host afresh; the group
// keeps no state.
//
// Owner: the root, which creates it after login (one COM reference) and
// releases it at logout. Main thread only.
#include "platform/atl/AtlBase.h"
#include "uiroot/framework/AutomationLinks.h"
#include "uiroot/framework/CommandGroup.h"
#include "uiroot/framework/SharedValueListener.h"

namespace frontis {

class CImageCommandGroup : public CComObjectRootEx<CComSingleThreadModel>,
                           public CSharedValueListener,
                           public CAutomationLinks,
                           public CCommandGroup<CImageCommandGroup> {
 public:
  BEGIN_COM_MAP(CImageCommandGroup)
  COM_INTERFACE_ENTRY(IYrelCommandServer)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()

  static constexpr int kCommandCount = 4;
  enum : LONG { kCloseAll = 0, kFullScreen = 1, kScanInfo = 2, kHelp = 3 };

  CImageCommandGroup() { Rebuild(); }
  void FinalRelease() { SetCommandDistributor(nullptr); }

  bool BuildCommands();

  BOOL Execute(LONG id);
  // Whether the status window is shown (id 2 only).
  int IsChecked(LONG id);

  // The status window was shown or hidden elsewhere (event 11).
  void OnEvent(LONG eventNumber, const VARIANT& value) override;

 private:
  BOOL OpenHelp();
};

}  // namespace frontis
