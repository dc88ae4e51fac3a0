#pragma once
// CMainObject: the program's central COM object. It is the command
// distributor of the whole system, a built-in command server of the one
// command "CommandList" (whose server face answers every call as the
// distributor does, but RequestForServer), the top of the host-link chain,
// and the owner of the configuration manager, the macro-engine modal hook,
// the user-interface root and the message loop.
//
// Owner: the entry function holds one reference from creation until the
// message loop ends; it holds one module lock while it lives.
// Threads: the main thread; the loop re-enters from the modal hook.
#include <string>

#include "interfaces/uiroot/Frontis.h"
#include "main/distributor/BuiltInCommandServer.h"
#include "main/distributor/CommandDistributor.h"
#include "main/host/HostLink.h"

class CConfigurationManager;
class CModalHook;

// The main object's IYrelCommandServer face with its own IDispatch.
class CMainServerFace : public IDispatchImpl<IYrelCommandServer> {};

class CMainObject : public CCommandDistributor, public CMainServerFace, public CHostLink {
 public:
  static HRESULT Create(CMainObject** object);

  STDMETHOD(QueryInterface)(REFIID iid, void** object) override;
  STDMETHOD_(ULONG, AddRef)() override;
  STDMETHOD_(ULONG, Release)() override;

  // The server face: the distributor's calls, and the built-in RequestForServer.
  STDMETHOD(IsVisible)(LONG handle, VARIANT_BOOL* visible) override;
  STDMETHOD(IsEnabled)(LONG handle, VARIANT_BOOL* enabled) override;
  STDMETHOD(IsChecked)(LONG handle, VARIANT_BOOL* checked) override;
  STDMETHOD(GetMinimum)(LONG handle, DOUBLE* minimum) override;
  STDMETHOD(GetMaximum)(LONG handle, DOUBLE* maximum) override;
  STDMETHOD(GetListSize)(LONG handle, LONG* size) override;
  STDMETHOD(GetListString)(LONG handle, LONG index, BSTR* text) override;
  STDMETHOD(GetListColor)(LONG handle, LONG index, OLE_COLOR* color) override;
  STDMETHOD(GetDoubleValue)(LONG handle, DOUBLE* value) override;
  STDMETHOD(GetLongValue)(LONG handle, LONG* value) override;
  STDMETHOD(GetStringValue)(LONG handle, BSTR* text) override;
  STDMETHOD(GetColor)(LONG handle, OLE_COLOR* color) override;
  STDMETHOD(GetListLongValue)(LONG handle, LONG index, LONG* value) override;
  STDMETHOD(GetListDoubleValue)(LONG handle, LONG index, DOUBLE* value) override;
  STDMETHOD(GetInterface)(LONG handle, IUnknown** object) override;
  STDMETHOD(ExecuteCommand)(LONG handle) override;
  STDMETHOD(ExecuteListCommand)(LONG handle, LONG index) override;
  STDMETHOD(ExecuteListSelection)(LONG handle, LONG index) override;
  STDMETHOD(SetDoubleValue)(LONG handle, DOUBLE value) override;
  STDMETHOD(SetLongValue)(LONG handle, LONG value) override;
  STDMETHOD(SetStringValue)(LONG handle, BSTR text) override;
  STDMETHOD(SetColor)(LONG handle, OLE_COLOR color) override;
  STDMETHOD(RequestForServer)(LONG handle, BSTR command) override;
  STDMETHOD(FireChanged)(LONG handle) override { return CCommandDistributor::FireChanged(handle); }
  STDMETHOD(FireListChanged)(LONG handle) override { return CCommandDistributor::FireListChanged(handle); }

  HRESULT StartUp(const char* rootProgId, const char* configuration, const char* commandLine);
  bool Run(const char* rootProgId, const char* configuration, const char* commandLine);
  bool PumpMessage();
  bool PreTranslateMessage(MSG* message);
  bool OnIdle();
  HRESULT EnsureConfigurationManager();

  // Host-link operations answered here.
  BOOL RequestExit() override;
  BOOL GetCommandDistributor(IYrelCommandDistributor** distributor) override;
  BOOL QueryShutdown() override;
  BOOL PreConfigurationLoad() override;
  void PostConfigurationLoad() override;
  BOOL PreConfigurationUnload() override;
  void PostConfigurationUnload() override;
  BOOL GetCommandLine(CSmallString& commandLine) override;

  IYrelCommandServer* ServerFace() { return static_cast<CMainServerFace*>(this); }
  IYrelCommandDistributor* Distributor() { return static_cast<CCommandDistributor*>(this); }
  CConfigurationManager* GetConfigurationManager() const { return m_manager; }
  CModalHook* GetModalHook() const { return m_hook; }
  IYrelRoot* GetRoot() const { return m_root; }
  UINT QuitMessage() const { return m_quitMessage; }
  const CSmallString& GetConfigurationName() const { return m_configuration; }

  // "CommandList".
  LONG CommandListSize(LONG id);
  int CommandListString(LONG id, LONG index, CSmallString& name);

 protected:
  IYrelCommandServer* DirectServer(IYrelCommandServer* registered) override;

 private:
  CMainObject();
  ~CMainObject() override;
  void ReleaseRoot();
  void ReleaseManager();

  CBuiltInCommandServer m_builtIn;
  LONG m_refs = 1;
  CConfigurationManager* m_manager = nullptr;
  CModalHook* m_hook = nullptr;
  IYrelRoot* m_root = nullptr;
  BOOL m_idle = FALSE;
  BOOL m_quit = FALSE;
  UINT m_quitMessage;
  CSmallString m_configuration;
};
