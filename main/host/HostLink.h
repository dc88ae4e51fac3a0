#pragma once
// CHostLink: the owner chain of the main program's objects. A dialog's
// parent link is the configuration manager, whose parent link is the main
// object. Each object answers the operations it overrides; every other
// operation goes unchanged to the forward link (the parent) and, with no
// parent, answers 0 (false, null).
//
// Owner: the object that derives from it; the parent is not counted (the
// owner outlives what it owns). Threads: the main thread.
#include "dataserver/foundation/SmallString.h"
#include "interfaces/uiroot/Frontis.h"
#include "platform/win/WinUser.h"

class CYrelDialog;

class CHostLink {
 public:
  CHostLink() = default;
  CHostLink(const CHostLink&) = delete;
  CHostLink& operator=(const CHostLink&) = delete;
  virtual ~CHostLink() = default;

  void SetParentLink(CHostLink* parent) { m_parent = parent; }

  virtual CHostLink* GetParentLink() { return m_parent; }
  virtual CHostLink* GetSecondLink() { return m_second; }
  virtual CHostLink* GetForwardLink() { return GetParentLink(); }
  virtual CHostLink* GetForwardSecondLink() { return GetSecondLink(); }
  virtual void OnDialogDestroyed(CYrelDialog* dialog, HWND window);
  virtual void CloseDialog(HWND window);
  virtual HWND GetSelectedControl();
  virtual HWND GetActiveDialogWindow();
  virtual HWND GetCurrentDialogWindow();
  virtual void SelectControl(HWND window);
  virtual void SetActiveDialogWindow(HWND window);
  virtual BOOL RequestExit();
  virtual BOOL GetCommandDistributor(IYrelCommandDistributor** distributor);
  virtual BOOL RenameDialog(HWND window, CSmallString& name);
  virtual void SetMainDialog(CYrelDialog* dialog, BOOL flag);
  virtual BOOL IsMainDialog(CYrelDialog* dialog);
  virtual void SetUiEditorDialog(CYrelDialog* dialog, BOOL flag);
  virtual BOOL IsUiEditorDialog(CYrelDialog* dialog);
  virtual BOOL IsEditMode();
  virtual BOOL QueryShutdown();
  virtual BOOL PreConfigurationLoad();
  virtual void PostConfigurationLoad();
  virtual BOOL PreConfigurationUnload();
  virtual void PostConfigurationUnload();
  virtual BOOL GetCommandLine(CSmallString& commandLine);

 private:
  CHostLink* m_parent = nullptr;
  CHostLink* m_second = nullptr;  // a further link; null in this program
};
