#pragma once
// CKetraCollection<Collection, Item>: the wrapper pattern of the hardware
// automation objects: a dispatch connection to one device collection of the
// hardware server's hardware object and one to the device of it that is
// selected. Most members act on the selected device; a client selects by
// name or number first. The collection and its devices usually share one
// dispatch interface (Item = Collection).
//
// Attach binds the collection (the hardware object's member that hands it
// out, Fetch()) and selects its first device (no hardware object, or one
// not bound to the server, binds nothing); an empty collection
// attaches with nothing selected. Every selection attempt clears the
// selection first; a failed one leaves nothing selected. Not connected or
// nothing selected: getters answer 0 or empty, setters do nothing.
//
// Owner: the hardware-server connection (CKqvKetra) or a hardware automation
// object, by value. The owner pointer is not owned and not used after the
// attachment. Threads: the host's main thread.
#include "automation/core/KqvBase.h"
#include "automation/core/KetraProxies.h"

// The VARIANT a selection hands to the server: a by-reference number or text
// (also behind a by-reference VARIANT) becomes the same value held by value;
// any other by-reference VARIANT, or one without its referent, becomes
// empty (it selects nothing either way); a VARIANT held by value is copied.
struct CKqvSelectionValue {
  explicit CKqvSelectionValue(const VARIANT& which) {
    VariantInit(&v);
    const VARIANT* source = &which;
    if (source->vt == (VT_BYREF | VT_VARIANT)) {
      if (!source->pvarVal) return;
      source = source->pvarVal;
    }
    if (source->vt & VT_BYREF) {
      const VARTYPE base = static_cast<VARTYPE>(source->vt & ~VT_BYREF);
      if (source->byref && (base == VT_I2 || base == VT_I4 || base == VT_BSTR)) VariantCopyInd(&v, source);
    } else {
      VariantCopy(&v, source);
    }
  }
  ~CKqvSelectionValue() { VariantClear(&v); }
  CKqvSelectionValue(const CKqvSelectionValue&) = delete;
  CKqvSelectionValue& operator=(const CKqvSelectionValue&) = delete;
  VARIANT v;
};

template <class Collection, class Item = Collection>
class CKetraCollection : public CKqvBase {
 public:
  explicit CKetraCollection(LPCSTR className) : className_(className) { CKetraCollection::Initialize(); }
  ~CKetraCollection() override { Detach(); }

  // Non-zero when attached (and, for a non-empty collection, its first
  // device selected).
  virtual BOOL Attach(CKqvProxy<IHardware>* hardware) {
    if (!hardware || !hardware->m_lpDispatch) return FALSE;
    Reset();
    owner_ = hardware;
    IDispatch* collection = Fetch(*hardware);
    m_bConnected = AttachItem(&collection_, hardware, collection, className_);
    if (!m_bConnected && collection) collection->Release();
    if (m_bConnected && GetCount() > 0) return SelectByIndex(0);
    return m_bConnected;
  }
  void Detach() {
    DetachObject(&item_, "Item");
    m_bItemSelected = FALSE;
    DetachObject(&collection_, className_);
    m_bConnected = FALSE;
  }

  LONG GetCount() { return m_bConnected ? collection_.lCount() : 0; }
  BOOL Exist(LPCSTR name) { return m_bConnected ? collection_.bExists(name ? name : "") != 0 : FALSE; }

  // What the server makes of the VARIANT: numbers (VT_I2, VT_I4) select by
  // position, texts by name; anything else selects nothing. A number or text
  // held by reference (a macro's variable) is taken by value first.
  virtual BOOL SelectByVariant(const VARIANT& which) {
    if (!ResetSelection()) return FALSE;
    if (GetCount() < 1) return FALSE;
    CKqvSelectionValue value(which);
    if (!AdjustSelection(value.v)) return FALSE;
    return SelectItem(collection_.pItem(value.v));
  }
  BOOL SelectByIndex(LONG index) {
    if (!ResetSelection()) return FALSE;
    const LONG count = GetCount();
    if (count < 1 || index < 0 || index > count - 1) return FALSE;
    VARIANT number;
    VariantInit(&number);
    number.vt = VT_I2;
    number.iVal = static_cast<SHORT>(index);
    return SelectItem(collection_.pItem(number));
  }
  // By name, only when the collection has a device of exactly that name.
  BOOL Select(LPCSTR name) {
    if (!ResetSelection()) return FALSE;
    if (GetCount() < 1 || !Exist(name)) return FALSE;
    VARIANT text;
    VariantInit(&text);
    text.vt = VT_BSTR;
    text.bstrVal = yrel::com::BstrFromUtf8(name ? name : "");
    BOOL selected = FALSE;
    try {
      selected = SelectItem(collection_.pItem(text));
    } catch (...) {
      VariantClear(&text);
      throw;
    }
    VariantClear(&text);
    return selected;
  }

  CString GetName() { return Selected() ? item_.strName() : CString(); }
  CString GetStatus() { return Selected() ? item_.strStatus() : CString(); }
  CString GetSummary() { return Selected() ? item_.strSummary() : CString(); }
  BOOL RebootAll() { return m_bConnected ? collection_.bRebootAll() != 0 : FALSE; }

  void Initialize() override {
    CKqvBase::Initialize();
    m_strClassName = className_;
    owner_ = nullptr;
    m_bItemSelected = FALSE;
  }
  void Reset() override { owner_ = nullptr; }

  CKqvProxy<Collection>& CollectionDriver() { return collection_; }
  CKqvProxy<Item>& ItemDriver() { return item_; }
  BOOL Selected() const { return m_bConnected && m_bItemSelected; }

 protected:
  // A selection VARIANT as the collection's server takes it; FALSE when it
  // cannot select anything (nothing is selected then).
  virtual BOOL AdjustSelection(VARIANT&) { return TRUE; }
  // The selected device's answer, or the neutral value when nothing is selected.
  template <class T, class Read>
  T IfSelected(T neutral, Read&& read) {
    return Selected() ? static_cast<T>(read(item_)) : neutral;
  }
  template <class Act>
  void WhenSelected(Act&& act) {
    if (Selected()) act(item_);
  }

  // The hardware object's collection (a reference for the caller), or null.
  virtual IDispatch* Fetch(CKqvProxy<IHardware>& hardware) = 0;

  BOOL SelectItem(IDispatch* device) {
    m_bItemSelected = AttachItem(&item_, &collection_, device, "Item");
    if (!m_bItemSelected && device) device->Release();
    return m_bItemSelected;
  }

  LPCSTR className_;
  CKqvProxy<IHardware>* owner_ = nullptr;
  CKqvProxy<Collection> collection_;
  CKqvProxy<Item> item_;
};

// One wrapper of the common pattern: its class name and the hardware
// object's member that hands out its collection.
#define KQV_KETRA_COLLECTION(Wrapper, Collection, Item, getter)                               \
  class Wrapper : public CKetraCollection<Collection, Item> {                                 \
   public:                                                                                    \
    Wrapper() : CKetraCollection(#Wrapper) {}                                                 \
                                                                                              \
   protected:                                                                                 \
    IDispatch* Fetch(CKqvProxy<IHardware>& hardware) override { return hardware.getter(); }   \
  }
