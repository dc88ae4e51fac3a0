// The Property Control kind: a two-column list of the properties of the
// object its container gives it (the active dialog, or the selection while
// a control is selected), each name beside its value as the object shows
// it: a named value where the object offers one (IPerPropertyBrowsing),
// "True" or "False", else the value as text. The properties are those the
// object's type information reads without arguments, in its order.
#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "main/controls/ControlLook.h"
#include "platform/com/Bstr.h"
#include "platform/com/PerPropertyBrowsing.h"
#include "platform/com/TypeInfo.h"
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

// The object's readable properties: names and values, in its type's order.
std::vector<std::pair<std::string, std::string>> Properties(IDispatch* object) {
  std::vector<std::pair<std::string, std::string>> properties;
  ITypeInfo* info = nullptr;
  if (!object || FAILED(object->GetTypeInfo(0, LOCALE_USER_DEFAULT, &info)) || !info) return properties;
  TYPEATTR* attr = nullptr;
  if (SUCCEEDED(info->GetTypeAttr(&attr)) && attr) {
    std::set<MEMBERID> seen;
    for (UINT i = 0; i < attr->cFuncs; ++i) {
      FUNCDESC* desc = nullptr;
      if (FAILED(info->GetFuncDesc(i, &desc)) || !desc) continue;
      if (desc->invkind == INVOKE_PROPERTYGET && desc->cParams == 0 && seen.insert(desc->memid).second) {
        BSTR name = nullptr;
        if (SUCCEEDED(info->GetDocumentation(desc->memid, &name, nullptr, nullptr, nullptr)) && name)
          properties.emplace_back(BstrToUtf8(name), ValueText(object, desc->memid));
        SysFreeString(name);
      }
      info->ReleaseFuncDesc(desc);
    }
    info->ReleaseTypeAttr(attr);
  }
  info->Release();
  return properties;
}

class CPropertyBrowserLook : public CCompoundLook {
 public:
  ~CPropertyBrowserLook() override {
    if (object_) object_->Release();
  }
  void SetPropertyObject(IDispatch* object) override {
    if (object) object->AddRef();
    if (object_) object_->Release();
    object_ = object;
    Fill();
  }
  void Show() override { Fill(); }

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
    for (const auto& [name, value] : Properties(object_)) {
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
  IDispatch* object_ = nullptr;
  HWND list_ = nullptr;
};

}  // namespace

std::unique_ptr<CControlLook> MakePropertyBrowserLook() { return std::make_unique<CPropertyBrowserLook>(); }
