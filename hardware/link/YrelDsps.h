#pragma once
// CYrelDsps: the collection of the electronics unit objects (table "Ketra
// Dsps"), created by the boot. CreateObjects makes one CYrelDsp per usable
// record, lets it read its record, then starts every unit; DeleteCollection
// closes and drops them. Clients reach it as pDsps of IHardware. One lock
// guards the item array; any thread.
#include <vector>

#include "hardware/core/BootCollection.h"
#include "hardware/link/YrelDsp.h"
#include "interfaces/hardware/IYrelDsp.h"
#include "platform/atl/CComPtr.h"

namespace yrel::hardware {

class CYrelDsps : public CComObjectRootEx<CComMultiThreadModel>, public IDispatchImpl<IYrelDsps> {
 public:
  BEGIN_COM_MAP(CYrelDsps)
  COM_INTERFACE_ENTRY(IYrelDsps)
  COM_INTERFACE_ENTRY(IYrelObjectCollection)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()

  CYrelDsps();
  ~CYrelDsps();

  void CreateObjects(BootContext& context);
  void DeleteCollection();

  // IYrelObjectCollection
  STDMETHOD(lCount)(LONG* count) override;
  STDMETHOD(pItem)(VARIANT index, IDispatch** item) override;
  STDMETHOD(bExists)(BSTR name, BOOL* exists) override;
  STDMETHOD(strName)(BSTR* name) override;
  // IYrelDsps
  STDMETHOD(Count)(LONG* count) override;
  STDMETHOD(ItemFromIndex)(LONG index, IYrelDsp** item) override;
  STDMETHOD(ItemFromName)(BSTR name, IYrelDsp** item) override;
  STDMETHOD(Item)(VARIANT index, IYrelDsp** item) override;

 private:
  CRITICAL_SECTION lock_;
  std::vector<CComObject<CYrelDsp>*> items_;  // one reference each
};

// The boot's handle on the collection.
class YrelDspsCollection : public BootCollection {
 public:
  YrelDspsCollection();
  std::string Name() const override { return "Ketra Dsps"; }
  void CreateObjects(BootContext& context) override { collection_->CreateObjects(context); }
  void DeleteCollection() override { collection_->DeleteCollection(); }
  IDispatch* Dispatch() override { return static_cast<IYrelDsps*>(collection_.p); }
  HRESULT GetObjectInterface(const std::string& name, REFIID iid, void** out) override;
  HRESULT GetObjectInterfaceByIndex(long index, REFIID iid, void** out) override;
  long ReadNumOfObjects() override;

 private:
  CComPtr<CComObject<CYrelDsps>> collection_;
};

}  // namespace yrel::hardware
