#pragma once
// CFileCommandGroup: the 31 file, processing, 3D and options commands: each
// calls the host's entry object, which opens the data server's dialog or
// does the file operation; the five recent-database commands follow the
// host's list of recent databases. The group keeps no state.
//
// Owner: the root, which creates it after login (one COM reference) and
// releases it at logout. Main thread only.
#include <string>

#include "platform/atl/AtlBase.h"
#include "uiroot/framework/AutomationLinks.h"
#include "uiroot/framework/CommandGroup.h"
#include "uiroot/framework/SharedValueListener.h"

namespace frontis {

class CFileCommandGroup : public CComObjectRootEx<CComSingleThreadModel>,
                          public CSharedValueListener,
                          public CAutomationLinks,
                          public CCommandGroup<CFileCommandGroup> {
 public:
  BEGIN_COM_MAP(CFileCommandGroup)
  COM_INTERFACE_ENTRY(IYrelCommandServer)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()

  static constexpr int kCommandCount = 31;
  static constexpr LONG kFirstRecent = 6, kLastRecent = 10, kOptions = 27;

  CFileCommandGroup() { Rebuild(); }
  void FinalRelease() { SetCommandDistributor(nullptr); }

  bool BuildCommands();

  // Recent databases (ids 6 to 10).
  int HasRecent(LONG id);
  BOOL GetRecentName(LONG id, CCommandText& text);
  // Processing and options (ids 12 to 30).
  int IsAvailable(LONG id);
  BOOL ExecuteFile(LONG id);

  // The recent-database list changed (event 9).
  void OnEvent(LONG eventNumber, const VARIANT& value) override;

 private:
  // The name of recent entry k; false when there is none (empty or a single blank counts as none).
  bool RecentName(LONG k, std::string& name);
};

}  // namespace frontis
