#pragma once
// CRoutineModeCommandGroup: the guided routine mode, six pages from the
// choice of a stored method (from a list or five buttons) to the display,
// the catalogue of methods in the host's guided-mode database, the editing
// of which methods the list and the buttons offer (written back to the
// database), the scan-mode labels and the database actions. The catalogue
// is read at the first use after login and after every configuration load.
//
// Owner: the root, which creates it after login (one COM reference) and
// releases it at logout; the methods' pictures are counted references
// released with the catalogue. Main thread only.
#include <string>
#include <vector>

#include "interfaces/automation/IDarvoGuidedModeDatabase.h"
#include "interfaces/automation/IDarvoRecording.h"
#include "platform/atl/AtlBase.h"
#include "uiroot/framework/AutomationLinks.h"
#include "uiroot/framework/CommandGroup.h"
#include "uiroot/framework/LongArray.h"
#include "uiroot/framework/SharedValueListener.h"

namespace frontis {

struct CRoutineMethod {
  CComPtr<IDispatch> picture;
  LONG id = 0;
  std::string name, description, notes;
};

class CRoutineModeCommandGroup : public CComObjectRootEx<CComSingleThreadModel>,
                                 public CSharedValueListener,
                                 public CAutomationLinks,
                                 public CCommandGroup<CRoutineModeCommandGroup> {
 public:
  BEGIN_COM_MAP(CRoutineModeCommandGroup)
  COM_INTERFACE_ENTRY(IYrelCommandServer)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()

  static constexpr int kCommandCount = 33;
  static constexpr int kButtons = 5;
  static constexpr int kLastPage = 5;

  CRoutineModeCommandGroup() { Rebuild(); }
  void FinalRelease();

  // The catalogue's methods, in database order.
  const std::vector<CRoutineMethod>& Methods() const { return methods_; }

  bool BuildCommands();
  // The base's hand-over, then the time-series flag; E_FAIL when it cannot be read.
  HRESULT SetAutomationObjects(IKqvApplication* application, IKqv* kqv, IFcs* fcs, IDispatch* tools, IKqvInfo* info,
                               IKqvConstants* constants, IDispatch* options) override;

  int IsVisible(LONG id);
  int IsEnabled(LONG id);
  int IsChecked(LONG id);
  BOOL GetStringValue(LONG id, CCommandText& text);
  OLE_COLOR GetColor(LONG id);
  HRESULT PictureOf(LONG id, IUnknown** object);
  BOOL Execute(LONG id);
  LONG GetListSize(LONG id);
  BOOL GetListString(LONG id, LONG index, CCommandText& text);
  LONG ListFlag(LONG id, LONG index);
  LONG SelectedOf(LONG id);
  BOOL ListCommand(LONG id, LONG index);
  BOOL ListSelection(LONG id, LONG index);
  BOOL PutLong(LONG id, LONG value);

  void OnEvent(LONG eventNumber, const VARIANT& value) override;
  void OnSharedValueChanged(LONG index, const VARIANT& value) override;

  LONG Page() const { return page_; }

 private:
  void Activate();
  bool LoadCatalogue();
  void WriteBack();
  const CRoutineMethod& MethodAt(LONG index) const;
  const CRoutineMethod* MethodById(LONG id) const;
  static LONG IdAt(const CLongArray& ids, LONG index);
  void Apply(LONG id);
  BOOL NextPage();
  BOOL PreviousPage();
  void RemoveId(CLongArray& ids, LONG id);
  bool IsScanMode(LONG mode);
  bool PageEnabled(LONG page);
  void FireList(std::initializer_list<LONG> ids);
  void FireButtons();
  bool Database(CComPtr<IDarvoGuidedModeDatabase>& db);

  CComPtr<IDarvoRecording> recording_;

  std::vector<CRoutineMethod> methods_;
  // The method ids of the list and of the buttons, in their order.
  CLongArray listIds_, buttonIds_;
  LONG page_ = 0;
  LONG listSelection_ = -1, buttonSelection_ = -1;
  LONG current_ = -1;
  LONG buttonEdit_ = 0, listEdit_ = 0;
  bool timeSeries_ = false;
  bool active_ = false;
  bool reloadPending_ = false;
};

}  // namespace frontis
