#pragma once
// CKetraDoc: the hardware server's document (COM class Document, ProgID
// "Ketra.Document"). Every document of a process shares the one system
// object: a boot request with a mode other than 0 replaces it, and the last
// document going shuts it down; a replaced system is retired at once, so
// its devices are gone before the next boot makes new ones. The document forwards hardware events to
// the event handler its client set. Called on the client's thread.
#include "hardware/core/HardwareSystem.h"
#include "hardware/core/ServerWindow.h"
#include "interfaces/hardware/IHardware.h"
#include "platform/atl/AtlBase.h"

namespace yrel::hardware {

class CKetraDoc : public CComObjectRootEx<CComMultiThreadModel>,
                  public CComCoClass<CKetraDoc, &CLSID_KetraDocument>,
                  public IDispatchImpl<IKetra> {
 public:
  DECLARE_CLASS_REGISTRY(kKetraDocumentProgId, kKetraDocumentProgId, "Ketra Document", "")

  BEGIN_COM_MAP(CKetraDoc)
  COM_INTERFACE_ENTRY(IKetra)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()

  CKetraDoc();
  ~CKetraDoc();

  // The process's system object (no reference added), or null.
  static CHardwareSystem* System();
  static long DocumentCount();
  // The process's system object, created for a dummy boot when there is none.
  static CHardwareSystem* EnsureSystem();
  // The registry's configuration database path (empty when missing).
  static std::string RegistryDatabasePath();

  // The document's step of a hardware event the main window delivers: a
  // boot abort shuts the system down; other events go to the client's
  // event handler unless events are suppressed.
  void OnHardwareEvent(const HardwareEventRecord& record);

  STDMETHOD(get_bShowErrorLog)(VARIANT_BOOL* value) override;
  STDMETHOD(put_bShowErrorLog)(VARIANT_BOOL value) override;
  STDMETHOD(strKetraVersion)(BSTR* version) override;
  STDMETHOD(pHardwareObjects)(IDispatch** hardware) override;
  STDMETHOD(bBootAll)(LONG mode, VARIANT_BOOL* result) override;
  STDMETHOD(lBootMode)(LONG* mode) override;
  STDMETHOD(bOleSetEventHandler)(IDispatch* handler, VARIANT_BOOL* result) override;
  STDMETHOD(OleReleaseEventHandler)() override;
  STDMETHOD(bIsBootComplete)(VARIANT_BOOL* result) override;
  STDMETHOD(BootCancel)() override;
  STDMETHOD(bBootAllNew)(LONG mode, VARIANT_BOOL* result) override;
  STDMETHOD(dGetBootPercent)(VARIANT* name, DOUBLE* percent) override;
  STDMETHOD(bBootAllWithDatabase)(LONG mode, BSTR database, VARIANT_BOOL* result) override;

 private:
  static bool ReplaceSystem(long mode);
  void ReleaseHandler();
  // Steps 1 to 5 of every boot request; false when the request ends there
  // (result written).
  bool PrepareBoot(LONG mode, VARIANT_BOOL* result);

  CComPtr<IDispatch> handler_;
  bool suppressed_ = true;
};

}  // namespace yrel::hardware
