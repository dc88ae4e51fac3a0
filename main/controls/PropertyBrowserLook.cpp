// The Property Control kind: a two-column list of the properties of the
// object its container gives it (the active dialog, or the selection while
// a control is selected), each name beside its value as the object shows
// it: a named value where the object offers one (IPerPropertyBrowsing),
// "True" or "False", else the value as text. The properties are those the
// object's type information reads without arguments, in its order; the list
// is read again whenever the object announces a change (IPropertyNotifySink).
// A double click on a property that can be written opens a field over its
// value; Enter or leaving the field writes the text typed there (a named
// value by its name, "True" or "False", else a number or text as the
// property takes it); a text the property cannot take leaves it as it was.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "main/controls/ControlLook.h"
#include "platform/com/Bstr.h"
#include "platform/com/ConnectionPoint.h"
#include "platform/com/PerPropertyBrowsing.h"
#include "platform/com/PropertyNotifySink.h"
#include "platform/com/TypeInfo.h"
#include "platform/com/TaskMemory.h"
#include "platform/com/Utf16.h"
#include "platform/com/Variant.h"
#include "platform/win/Controls.h"
#include "platform/win/WinUser.h"
#include "platform/win/WindowStyles.h"

using yrel::com::BstrToUtf8;

namespace {

std::string ValueText(IDispatch* object, MEMBERID id) {
  IPerPropertyBrowsing* browsing = nullptr;
  if (SUCCEEDED(object->QueryInterface(__uuidof(IPerPropertyBrowsing), reinterpret_cast<void**>(&browsing)))) {
    BSTR named = nullptr;
    const HRESULT hr = browsing->GetDisplayString(id, &named);
    browsing->Release();
    if (hr == S_OK && named) {
      std::string text = BstrToUtf8(named);
      SysFreeString(named);
      return text;
    }
    SysFreeString(named);
  }
  DISPPARAMS none{};
  VARIANT value;
  VariantInit(&value);
  if (FAILED(object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, &value, nullptr, nullptr)))
    return {};
  std::string text;
  if (value.vt == VT_BOOL) {
    text = value.boolVal ? "True" : "False";
  } else if (value.vt == VT_DISPATCH || value.vt == VT_UNKNOWN) {
    text = value.punkVal ? "(Object)" : "(None)";
  } else if (SUCCEEDED(VariantChangeType(&value, &value, 0, VT_BSTR)) && value.vt == VT_BSTR) {
    text = BstrToUtf8(value.bstrVal);
  }
  VariantClear(&value);
  return text;
}

struct Property {
  std::string name, value;
  MEMBERID id = 0;
  bool writable = false;
};

// The object's readable properties with their values, in its type's order.
std::vector<Property> Properties(IDispatch* object) {
  std::vector<Property> properties;
  ITypeInfo* info = nullptr;
  if (!object || FAILED(object->GetTypeInfo(0, LOCALE_USER_DEFAULT, &info)) || !info) return properties;
  TYPEATTR* attr = nullptr;
  if (SUCCEEDED(info->GetTypeAttr(&attr)) && attr) {
    std::set<MEMBERID> seen, writable;
    for (UINT i = 0; i < attr->cFuncs; ++i) {
      FUNCDESC* desc = nullptr;
      if (FAILED(info->GetFuncDesc(i, &desc)) || !desc) continue;
      if (desc->invkind == INVOKE_PROPERTYPUT && desc->cParams == 1) writable.insert(desc->memid);
      if (desc->invkind == INVOKE_PROPERTYGET && desc->cParams == 0 && seen.insert(desc->memid).second) {
        BSTR name = nullptr;
        if (SUCCEEDED(info->GetDocumentation(desc->memid, &name, nullptr, nullptr, nullptr)) && name)
          properties.push_back(Property{BstrToUtf8(name), ValueText(object, desc->memid), desc->memid, false});
        SysFreeString(name);
      }
      info->ReleaseFuncDesc(desc);
    }
    for (Property& property : properties) property.writable = writable.count(property.id) != 0;
    info->ReleaseTypeAttr(attr);
  }
  info->Release();
  return properties;
}

// The text typed for a property as the value it is written as: one of the
// object's named values, a truth value for a truth, else the type of the
// value it holds now (the object converts what it can).
bool TypedValue(IDispatch* object, MEMBERID id, const std::string& typed, VARIANT* value) {
  IPerPropertyBrowsing* browsing = nullptr;
  if (SUCCEEDED(object->QueryInterface(__uuidof(IPerPropertyBrowsing), reinterpret_cast<void**>(&browsing)))) {
    CALPOLESTR names{};
    CADWORD cookies{};
    bool found = false;
    if (browsing->GetPredefinedStrings(id, &names, &cookies) == S_OK) {
      for (ULONG i = 0; i < names.cElems; ++i) {
        if (!found && yrel::com::Utf16ToUtf8(names.pElems[i]) == typed)
          found = SUCCEEDED(browsing->GetPredefinedValue(id, cookies.pElems[i], value));
        CoTaskMemFree(names.pElems[i]);
      }
      CoTaskMemFree(names.pElems);
      CoTaskMemFree(cookies.pElems);
    }
    browsing->Release();
    if (found) return true;
  }
  DISPPARAMS none{};
  VARIANT now;
  VariantInit(&now);
  const VARTYPE type = SUCCEEDED(object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, &now,
                                                nullptr, nullptr))
                           ? now.vt
                           : VT_BSTR;
  VariantClear(&now);
  if (type == VT_BOOL) {
    if (typed != "True" && typed != "False") return false;
    value->vt = VT_BOOL;
    value->boolVal = typed == "True" ? VARIANT_TRUE : VARIANT_FALSE;
    return true;
  }
  VARIANT text;
  text.vt = VT_BSTR;
  text.bstrVal = yrel::com::BstrFromUtf8(typed);
  const bool converted = type == VT_BSTR || SUCCEEDED(VariantChangeType(value, &text, 0, type));
  if (type == VT_BSTR) *value = text;
  else VariantClear(&text);
  return converted;
}

class CPropertyBrowserLook : public CCompoundLook {
 public:
  ~CPropertyBrowserLook() override { Follow(nullptr); }
  void SetPropertyObject(IDispatch* object) override {
    Follow(object);
    Fill();
  }
  void Show() override { Fill(); }
  bool TakeTypedValue() override {
    if (!field_ || !IsWindowVisible(field_)) return false;
    Write();
    return true;
  }

 protected:
  void MakeChildren(const std::string&) override {
    list_ = Child(WC_LISTVIEW, "", WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS);
    for (const char* title : {"Property", "Value"}) {
      LVCOLUMNA column{};
      column.mask = LVCF_TEXT | LVCF_WIDTH;
      column.cx = 100;
      column.pszText = const_cast<char*>(title);
      SendMessageA(list_, LVM_INSERTCOLUMNA, title[0] == 'P' ? 0 : 1, reinterpret_cast<LPARAM>(&column));
    }
    Fill();
  }
  bool OnChildNotify(const NMHDR& header) override {
    if (header.hwndFrom != list_ || header.code != static_cast<UINT>(NM_DBLCLK)) return false;
    const int row = static_cast<int>(SendMessageA(list_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    if (row < 0 || row >= static_cast<int>(shown_.size()) || !shown_[row].writable) return true;
    // The field over the value's cell, its text chosen.
    RECT line{};
    SendMessageA(list_, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&line));
    const int names = static_cast<int>(SendMessageA(list_, LVM_GETCOLUMNWIDTH, 0, 0));
    const int values = static_cast<int>(SendMessageA(list_, LVM_GETCOLUMNWIDTH, 1, 0));
    if (!field_) field_ = Child("EDIT", "", WS_BORDER | ES_AUTOHSCROLL);
    editing_ = shown_[row].id;
    SetWindowTextA(field_, shown_[row].value.c_str());
    SetWindowPos(field_, HWND_TOP, names, line.top, values, line.bottom - line.top, SWP_SHOWWINDOW);
    SetFocus(field_);
    SendMessageA(field_, EM_SETSEL, 0, -1);
    return true;
  }
  bool OnChild(HWND child, UINT message, UINT code) override {
    if (child != field_ || message != WM_COMMAND || code != EN_KILLFOCUS) return false;
    if (IsWindowVisible(field_)) Write();
    return true;
  }
  void Layout(int width, int height) override {
    MoveWindow(list_, 0, 0, width, height, TRUE);
    // The names take the left half, the values the rest.
    const int names = std::max(1, (width - 4) / 2);
    SendMessageA(list_, LVM_SETCOLUMNWIDTH, 0, names);
    SendMessageA(list_, LVM_SETCOLUMNWIDTH, 1, std::max(1, width - 4 - names));
  }

 private:
  void Fill() {
    if (!list_ || !IsWindow(list_)) return;
    SendMessageA(list_, LVM_DELETEALLITEMS, 0, 0);
    int row = 0;
    shown_ = Properties(object_);
    for (const auto& [name, value, id, writable] : shown_) {
      LVITEMA item{};
      item.mask = LVIF_TEXT;
      item.iItem = row;
      item.pszText = const_cast<char*>(name.c_str());
      const int at = static_cast<int>(SendMessageA(list_, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
      if (at < 0) continue;
      LVITEMA cell{};
      cell.iSubItem = 1;
      cell.pszText = const_cast<char*>(value.c_str());
      SendMessageA(list_, LVM_SETITEMTEXTA, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&cell));
      ++row;
    }
  }
  // The field's text becomes the property's value; the list shows the value taken.
  void Write() {
    ShowWindow(field_, SW_HIDE);
    if (!object_) return;
    char text[512] = {};
    GetWindowTextA(field_, text, sizeof text);
    VARIANT value;
    VariantInit(&value);
    if (TypedValue(object_, editing_, text, &value)) {
      DISPID named = DISPID_PROPERTYPUT;
      DISPPARAMS parameters{&value, &named, 1, 1};
      object_->Invoke(editing_, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYPUT, &parameters, nullptr, nullptr,
                      nullptr);
    }
    VariantClear(&value);
    Fill();
  }
  // The object shown, and its announcements of changes heard.
  void Follow(IDispatch* object) {
    if (object) object->AddRef();
    if (object_) {
      Advise(false);
      object_->Release();
    }
    object_ = object;
    if (object_) Advise(true);
  }
  void Advise(bool connect) {
    IConnectionPointContainer* points = nullptr;
    if (FAILED(object_->QueryInterface(__uuidof(IConnectionPointContainer), reinterpret_cast<void**>(&points))))
      return;
    IConnectionPoint* point = nullptr;
    if (SUCCEEDED(points->FindConnectionPoint(__uuidof(IPropertyNotifySink), &point)) && point) {
      if (connect && FAILED(point->Advise(&sink_, &cookie_))) cookie_ = 0;
      if (!connect && cookie_) point->Unadvise(cookie_);
      if (!connect) cookie_ = 0;
      point->Release();
    }
    points->Release();
  }
  struct Sink : IPropertyNotifySink {
    explicit Sink(CPropertyBrowserLook* look) : look(look) {}
    STDMETHOD(QueryInterface)(REFIID iid, void** object) override {
      if (!object) return E_POINTER;
      *object = iid == IID_IUnknown || iid == __uuidof(IPropertyNotifySink) ? this : nullptr;
      return *object ? S_OK : E_NOINTERFACE;
    }
    STDMETHOD_(ULONG, AddRef)() override { return 2; }  // lives in its look
    STDMETHOD_(ULONG, Release)() override { return 1; }
    STDMETHOD(OnChanged)(DISPID) override {
      look->Fill();
      return S_OK;
    }
    STDMETHOD(OnRequestEdit)(DISPID) override { return S_OK; }
    CPropertyBrowserLook* look;
  };
  Sink sink_{this};
  DWORD cookie_ = 0;
  IDispatch* object_ = nullptr;
  HWND list_ = nullptr, field_ = nullptr;
  std::vector<Property> shown_;
  MEMBERID editing_ = 0;
};

}  // namespace

std::unique_ptr<CControlLook> MakePropertyBrowserLook() { return std::make_unique<CPropertyBrowserLook>(); }
