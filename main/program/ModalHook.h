#pragma once
// CModalHook: the main program's object in front of the macro engine's own
// modal-state object. Every call is passed on to the engine's previous
// object; around it the hook disables and re-enables the program's own
// windows (one list per modal level, holding exactly the windows that level
// disabled) and runs the main object's message loop while the engine asks.
//
// Owner: the main object (one reference; the hook's owner pointer is not
// counted), and the engine while the hook is installed there: unhooking
// installs the engine's previous object again. A COM object with one
// module lock while it lives.
// Threads: the main thread; PushMessageLoop re-enters the main loop.
#include "dataserver/foundation/OwningArray.h"
#include "main/distributor/ValueArray.h"
#include "platform/vba/ModalState.h"
#include "platform/win/WinUser.h"

class CMainObject;

class CModalHook : public IApcModalState {
 public:
  static HRESULT Create(CModalHook** hook);

  STDMETHOD(QueryInterface)(REFIID iid, void** object) override;
  STDMETHOD_(ULONG, AddRef)() override;
  STDMETHOD_(ULONG, Release)() override;
  STDMETHOD(ModalSlot3)(LONG argument) override;
  STDMETHOD(ModalSlot4)() override;
  STDMETHOD(BeginModal)() override;
  STDMETHOD(EndModal)() override;
  STDMETHOD(ModalSlot7)() override;
  STDMETHOD(PushMessageLoop)(LONG argument, LONG* goOn) override;
  STDMETHOD(ReleaseInner)() override;

  // Hooks into the engine behind the object (null unhooks); true when hooked.
  bool Hook(CMainObject* owner, IUnknown* engineObject);
  void SetMainWindow(HWND window) { m_mainWindow = window; }
  HWND GetMainWindow() const { return m_mainWindow; }
  int GetModalDepth() const { return m_disableStack.GetCount(); }

 private:
  CModalHook();
  virtual ~CModalHook();
  bool IsOfMainWindow(HWND window) const;
  void GiveBack();

  LONG m_refs = 1;
  IApcModalState* m_inner = nullptr;
  IApcEngine* m_engine = nullptr;
  // Window handles at their full width, one list per modal level.
  COwningArray<CValueArray<HWND>> m_disableStack;
  CMainObject* m_owner = nullptr;
  HWND m_mainWindow = nullptr;
};
