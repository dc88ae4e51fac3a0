#pragma once
// CYrelRoot: the object behind "Frontis.YrelRoot", the one object the main
// program creates in this library. It takes the command line and the
// command distributor, starts the automation host (class Kqv7Application)
// and waits for its initialisation, logs in at the first configuration load,
// creates the command groups of the factory table after login and hands
// them the distributor, the shared value store and the host's objects,
// connects the stand controller and the dye database, relays the events of
// the three to the groups and shuts down. It is itself a command server for
// its core commands, registered from the moment it has the distributor.
//
// Owner: the main program (COM references). Lives in the main program's
// single-threaded apartment; every call and every event arrives on that
// thread. The last release does what SetCommandDistributor(null) does.
#include <memory>
#include <string>

#include "interfaces/automation/IKqvApplication.h"
#include "interfaces/dataserver/IDyeDatabase.h"
#include "interfaces/stand/Stativo.h"
#include "interfaces/uiroot/Frontis.h"
#include "platform/atl/AtlBase.h"
#include "uiroot/framework/CommandGroup.h"
#include "uiroot/framework/CommandGroupList.h"
#include "uiroot/framework/HostEventSink.h"
#include "uiroot/root/CommandGroupFactory.h"

namespace frontis {

class CYrelRoot : public CComObjectRootEx<CComSingleThreadModel>,
                  public CComCoClass<CYrelRoot, &CLSID_YrelRoot>,
                  public IDispatchImpl<IYrelRoot>,
                  public CCommandGroup<CYrelRoot> {
 public:
  // In-process, programmable, no threading model: it lives in its creator's apartment.
  DECLARE_CLASS_REGISTRY(kYrelRootProgId, kYrelRootIndependentProgId, kYrelRootDescription, nullptr)

  BEGIN_COM_MAP(CYrelRoot)
  COM_INTERFACE_ENTRY(IYrelRoot)
  COM_INTERFACE_ENTRY(IYrelCommandServer)
  COM_INTERFACE_ENTRY2(IDispatch, IYrelRoot)
  END_COM_MAP()

  static constexpr const char* kStartupConfiguration = "StartupKqv770";
  static constexpr DWORD kInitPollMs = 200;
  static constexpr DWORD kInitLimitMs = 8000;
  static constexpr OLE_COLOR kButtonFace = static_cast<OLE_COLOR>(0x8000000F);

  CYrelRoot();
  void FinalRelease();

  // --- IYrelRoot ---
  STDMETHOD(SetCommandDistributor)(IYrelCommandDistributor* pServer) override;
  STDMETHOD(SetCommandLine)(BSTR CommandLine) override;
  STDMETHOD(GetCommandLine)(BSTR* pCommandLine) override;
  STDMETHOD(GetStartupConfiguration)(BSTR* pListString) override;
  STDMETHOD(PreConfigurationLoad)(VARIANT_BOOL* bContinue) override;
  STDMETHOD(PostConfigurationLoad)() override;
  STDMETHOD(PreConfigurationUnload)(VARIANT_BOOL* bContinue) override;
  STDMETHOD(PostConfigurationUnload)() override;
  STDMETHOD(Shutdown)(VARIANT_BOOL* bContinue) override;
  STDMETHOD(MessageFilter)(LONG_PTR hMessageWnd, ULONG msg, WPARAM wp, LPARAM lp, VARIANT_BOOL* bHandled) override;
  STDMETHOD(DoIdle)(VARIANT_BOOL* bContinue) override;
  STDMETHOD(GetIApc)(IUnknown** pIApc) override;
  STDMETHOD(SetMainWindow)(LONG_PTR hMainWindow) override;

  // --- the core commands (their table is in CoreCommands.cpp) ---
  bool BuildCommands();
  int IsTestChecked(LONG id);
  BOOL FlipTest(LONG id);
  LONG GetTestValue(LONG id);
  BOOL SetTestValue(LONG id, LONG value);
  BOOL GetTestString(LONG id, CCommandText& text);
  int IsOfflineChecked(LONG id);
  int IsOnlineChecked(LONG id);
  BOOL SwitchConnectionMode(LONG id);
  int IsStandKind(LONG id);
  BOOL ForceStandKind(LONG id);
  int IsConfigurationKind(LONG id);
  BOOL ForceConfigurationKind(LONG id);
  BOOL BuildVersionText(LONG id, CCommandText& text);
  BOOL BuildProductTitle(LONG id, CCommandText& text);
  BOOL GetCopyright(LONG id, CCommandText& text);
  OLE_COLOR GetButtonFace(LONG id);
  // "3, 2, 1, 0" gives "3.2": spaces dropped, the first comma a point, up to the second comma.
  static std::string VersionNumber(const std::string& productVersion);
  void DetectStandKind();
  void DetectConfigurationKind();

  // --- state, for the core commands and tests ---
  bool IsOffline() const { return offline_; }
  bool IsModeGiven() const { return modeGiven_; }
  bool IsKqvSwitch() const { return kqvSwitch_; }
  bool IsFcsSwitch() const { return fcsSwitch_; }
  const std::string& GetDatabaseName() const { return database_; }
  LONG GetStandKind() const { return standKind_; }
  LONG GetConfigurationKind() const { return configurationKind_; }
  bool HasAutomationHost() const { return application_ != nullptr; }
  bool HasGroup(int slot) const { return groups_[slot].Exists(); }
  CCommandGroupList& Store() { return store_; }
  // Replaces the table of groups the root creates (the sixteen slots).
  void UseGroupFactories(const CGroupFactoryTable& table) { factories_ = table; }

 private:
  HRESULT CreateAutomationHost();
  HRESULT ReleaseAutomationHost();
  HRESULT Logout();
  HRESULT ConnectMicroscopeController();
  void DisconnectMicroscopeController();
  HRESULT ConnectDyeDatabase();
  void DisconnectDyeDatabase();
  HRESULT CreateGroups(IYrelCommandDistributor* distributor);
  void ReleaseCommandGroups();
  HRESULT IsLoggedIn(bool& loggedIn);
  void ParseDatabaseSwitch(const std::string& line);
  bool ToolsCall(const char16_t* member, std::initializer_list<CComVariant> args, LONG* byRefLong, bool& answer);

  // The automation host's objects, each one reference or null.
  IKqvApplication* application_ = nullptr;
  IVobrinMassageFilter* filter_ = nullptr;
  IKqv* kqv_ = nullptr;
  IFcs* fcs_ = nullptr;
  IDispatch* tools_ = nullptr;
  IKqvInfo* info_ = nullptr;
  IKqvConstants* constants_ = nullptr;
  IDispatch* options_ = nullptr;
  IMicroscopeController* controller_ = nullptr;
  IDyeDatabase* dyeDatabase_ = nullptr;

  CCommandGroupList store_;
  std::unique_ptr<CHostEventSink> applicationSink_;
  std::unique_ptr<CHostEventSink> controllerSink_;
  std::unique_ptr<CHostEventSink> dyeDatabaseSink_;

  CGroupFactoryTable factories_;
  std::array<CGroupInstance, kGroupCount> groups_;

  std::string database_;
  bool modeGiven_ = false;
  bool offline_ = false;
  bool kqvSwitch_ = true;
  bool fcsSwitch_ = true;
  LONG testValue_ = 0;
  LONG testToggle_ = 0;
  LONG standKind_ = -1;
  LONG configurationKind_ = -1;
};

}  // namespace frontis
