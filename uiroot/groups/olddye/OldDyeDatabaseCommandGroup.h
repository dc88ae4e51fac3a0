#pragma once
// COldDyeDatabaseCommandGroup: the fluorescence table of the older dye
// database as five read-only lists (the dye names and their excitation and
// emission ranges), read on demand from the cursor the host opens at
// attach, so every question shows the table's current rows.
//
// Owner: the root, which creates it after login (one COM reference) and
// releases it at logout; the cursor is held until then. Main thread only.
#include "interfaces/automation/IDarvoFluorescenseDatabase.h"
#include "platform/atl/AtlBase.h"
#include "uiroot/framework/AutomationLinks.h"
#include "uiroot/framework/CommandGroup.h"
#include "uiroot/framework/SharedValueListener.h"

namespace frontis {

class COldDyeDatabaseCommandGroup : public CComObjectRootEx<CComSingleThreadModel>,
                                    public CSharedValueListener,
                                    public CAutomationLinks,
                                    public CCommandGroup<COldDyeDatabaseCommandGroup> {
 public:
  BEGIN_COM_MAP(COldDyeDatabaseCommandGroup)
  COM_INTERFACE_ENTRY(IYrelCommandServer)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()

  static constexpr int kCommandCount = 5;

  COldDyeDatabaseCommandGroup() { Rebuild(); }
  void FinalRelease();

  bool BuildCommands();
  // The base's hand-over, then the host's default dye database opened; the open's result.
  HRESULT SetAutomationObjects(IKqvApplication* application, IKqv* kqv, IFcs* fcs, IDispatch* tools, IKqvInfo* info,
                               IKqvConstants* constants, IDispatch* options) override;

  // The rows' count; -1 without the database, 0 when it cannot be counted.
  LONG GetListSize(LONG id);
  BOOL GetListString(LONG id, LONG index, CCommandText& text);
  // No entry is ever selected.
  LONG GetLongValue(LONG) { return -1; }

  // "%d-%d", the one value that is not 0, or empty.
  static BOOL FormatRange(LONG from, LONG to, CCommandText& text);

 private:
  IDarvoFluorescenseDatabase* database_ = nullptr;
};

}  // namespace frontis
