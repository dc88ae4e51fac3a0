#pragma once
// CConfigurationManager in its least form: the hidden application window,
// the deferred load of a configuration and the pre-translation hook of the
// main loop. Loading knows no configuration files yet, so a load opens no
// dialog, and with no dialog open the manager asks its parent link to exit.
//
// Owner: the main object (one reference); its parent link is the main
// object's. A COM object holding one module lock while it lives.
// Threads: the main thread.
#include <string>

#include "main/program/HostLink.h"
#include "platform/com/Unknown.h"

class CConfigurationManager : public IUnknown, public CHostLink {
 public:
  static HRESULT Create(CConfigurationManager** manager);

  STDMETHOD(QueryInterface)(REFIID iid, void** object) override;
  STDMETHOD_(ULONG, AddRef)() override;
  STDMETHOD_(ULONG, Release)() override;

  // The hidden application window (caption string 100); true when it exists.
  bool CreateAppWindow();
  HWND GetAppWindow() const { return m_appWindow; }
  // Posts the load of the named configuration; negative on failure.
  HRESULT StartUp(const char* configuration);
  // True when the message was handled here.
  BOOL PreTranslateMessage(MSG* message);

  UINT DestroyWindowMessage() const { return m_destroyWindowMessage; }
  UINT OpenFileMessage() const { return m_openFileMessage; }
  UINT LoadConfigMessage() const { return m_loadConfigMessage; }
  int GetDialogCount() const { return 0; }

 private:
  CConfigurationManager();
  ~CConfigurationManager() override;
  void LoadConfigurationByName(const char* name);

  LONG m_refs = 1;
  HWND m_appWindow = nullptr;
  bool m_loading = false;
  UINT m_destroyWindowMessage;
  UINT m_openFileMessage;
  UINT m_loadConfigMessage;
};
