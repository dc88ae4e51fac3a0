#pragma once
// CFcsGroup: the twelve FCS commands, each opening one page of the
// correlation-spectroscopy panel through the automation host's FCS object;
// shown and enabled only on systems with an FCS unit.
//
// Owner: the root, which creates it after login and holds one reference.
// Main thread only.
#include "platform/atl/AtlBase.h"
#include "uiroot/framework/AutomationLinks.h"
#include "uiroot/framework/CommandGroup.h"
#include "uiroot/framework/SharedValueListener.h"

namespace frontis {

class CFcsGroup : public CComObjectRootEx<CComSingleThreadModel>,
                  public CSharedValueListener,
                  public CAutomationLinks,
                  public CCommandGroup<CFcsGroup> {
 public:
  BEGIN_COM_MAP(CFcsGroup)
  COM_INTERFACE_ENTRY(IYrelCommandServer)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()

  static constexpr int kCommandCount = 12;
  static constexpr LONG kEvaluate = 9;

  CFcsGroup() { Rebuild(); }

  bool BuildCommands();
  // E_FAIL when the base's hand-over fails, else its result.
  HRESULT SetAutomationObjects(IKqvApplication* application, IKqv* kqv, IFcs* fcs, IDispatch* tools, IKqvInfo* info,
                               IKqvConstants* constants, IDispatch* options) override;

  // IsVisible and IsEnabled of every command: whether the system has an FCS unit.
  int IsAvailable(LONG id);
  // ExecuteCommand of every command: opens the identifier's page.
  BOOL OpenPage(LONG id);

  void FinalRelease() { SetCommandDistributor(nullptr); }
};

}  // namespace frontis
