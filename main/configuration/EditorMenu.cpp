// The user-interface editor's context menu and what it starts: the lock of
// a container, the insertion of a control centred on the click and the
// deletion of the selected control.
#include <new>
#include <vector>

#include "interfaces/main/YrelControls.h"
#include "main/configuration/ConfigurationManager.h"
#include "main/configuration/HostedControls.h"
#include "main/dialogs/YrelDialog.h"
#include "platform/com/Utf16.h"
#include "platform/com/Variant.h"
#include "platform/win/Menus.h"
#include "platform/win/WindowStyles.h"

namespace {

enum : UINT {
  kDeleteControl = 123,
  kTabOrder = 124,
  kInsert = 125,
  kLock = 148,
  kUiEditorRole = 149,
  kMainRole = 150,
  kNewDialog = 151,
  kDeleteDialog = 152,
  kSaveConfiguration = 156,
  kLoadConfiguration = 157
};

struct ControlKindItem {
  UINT id;
  const char* progId;
  int width, height;
};

// The kinds of the "&Insert" submenu, in its order.
constexpr ControlKindItem kKinds[] = {
    {126, "YrelControls.Button.1", 50, 50},
    {127, "YrelControls.OptionButton.1", 50, 50},
    {128, "YrelControls.Frame.1", 200, 200},
    {129, "YrelControls.Static.1", 70, 30},
    {130, "YrelControls.Display.1", 70, 30},
    {131, "YrelControls.DisplayButton.1", 70, 30},
    {132, "YrelControls.DisplayOptionButton.1", 70, 30},
    {133, "YrelControls.Slider.1", 200, 30},
    {134, "YrelControls.ZovSlider.1", 200, 30},
    {135, "YrelControls.Edit.1", 60, 30},
    {136, "YrelControls.ValueEdit.1", 60, 30},
    {137, "YrelControls.TimeEdit.1", 60, 30},
    {138, "YrelControls.List.1", 160, 250},
    {139, "YrelControls.MultiList.1", 160, 250},
    {155, "YrelControls.SliceCtrl.1", 160, 250},
    {140, "YrelControls.ComboBox.1", 160, 30},
    {141, "YrelControls.CheckBox.1", 160, 30},
    {142, "YrelControls.GrabField.1", 160, 160},
    {143, "YrelControls.Objective.1", 80, 100},
    {144, "YrelControls.PopupDialog.1", 80, 100},
    {145, "YrelControls.ButtonList.1", 160, 160},
    {146, "YrelControls.SpectraCtrl.1", 260, 120},
    {154, "YrelControls.Tree.1", 260, 120},
    {147, "YrelControls.PropertyBrowser.1", 300, 400},
};

const ControlKindItem* FindKind(UINT id) {
  for (const ControlKindItem& kind : kKinds)
    if (kind.id == id) return &kind;
  return nullptr;
}

// Appends the item whose text is string `id`; false when the text or the item cannot be had.
bool AppendItem(HMENU menu, UINT id, UINT flags = MF_STRING, HMENU popup = nullptr) {
  CSmallString text;
  if (!text.LoadString(id)) return false;
  return AppendMenuA(menu, flags, popup ? reinterpret_cast<UINT_PTR>(popup) : id, text) != FALSE;
}

// The container's hosted control through IDispatch, one reference; null when none.
IDispatch* ContainerDispatch(HWND window) {
  HWND container = FindContainerWindow(window);
  IUnknown* control = container ? HostedControl(container) : nullptr;
  if (!control) return nullptr;
  IDispatch* dispatch = nullptr;
  control->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch));
  control->Release();
  return dispatch;
}

bool LockedDispid(IDispatch* dispatch, DISPID* dispid) {
  static char16_t name[] = u"Locked";
  LPOLESTR names[] = {name};
  return SUCCEEDED(dispatch->GetIDsOfNames(IID_NULL, names, 1, LOCALE_SYSTEM_DEFAULT, dispid));
}

// The control container of a window's dialog, one reference; null when none.
IYrelControlContainer* DialogContainer(CYrelDialog* dialog) {
  IYrelMultiPageFrame* frame = dialog ? dialog->GetFrame() : nullptr;
  IYrelControlContainer* container = nullptr;
  if (frame) frame->QueryInterface(__uuidof(IYrelControlContainer), reinterpret_cast<void**>(&container));
  return container;
}

}  // namespace

bool CConfigurationManager::IsContainerLocked(HWND window) {
  if (IDispatch* dispatch = ContainerDispatch(window)) {
    DISPID dispid = 0;
    const bool named = LockedDispid(dispatch, &dispid);
    bool locked = false;
    if (named) {
      DISPPARAMS none = {};
      VARIANT result;
      VariantInit(&result);
      if (SUCCEEDED(dispatch->Invoke(dispid, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, &result,
                                     nullptr, nullptr)))
        locked = result.vt == VT_BOOL && result.boolVal != VARIANT_FALSE;
      VariantClear(&result);
    }
    dispatch->Release();
    if (named) return locked;
  }
  CYrelDialog* dialog = GetDialog(FindDialogByWindow(window));
  VARIANT_BOOL locked = VARIANT_FALSE;
  return dialog && SUCCEEDED(dialog->get_Locked(&locked)) && locked != VARIANT_FALSE;
}

bool CConfigurationManager::SetContainerLocked(HWND window, bool lock) {
  if (IDispatch* dispatch = ContainerDispatch(window)) {
    DISPID dispid = 0;
    const bool named = LockedDispid(dispatch, &dispid);
    bool set = false;
    if (named) {
      VARIANT value;
      VariantInit(&value);
      value.vt = VT_BOOL;
      value.boolVal = lock ? VARIANT_TRUE : VARIANT_FALSE;
      DISPID put = DISPID_PROPERTYPUT;
      DISPPARAMS params = {&value, &put, 1, 1};
      set = SUCCEEDED(dispatch->Invoke(dispid, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYPUT, &params, nullptr,
                                       nullptr, nullptr));
    }
    dispatch->Release();
    if (named) return set;
  }
  CYrelDialog* dialog = GetDialog(FindDialogByWindow(window));
  return dialog && SUCCEEDED(dialog->put_Locked(lock ? VARIANT_TRUE : VARIANT_FALSE));
}

bool CConfigurationManager::InsertControl(HWND clicked, const char* progId, int x, int y, int width, int height) {
  if (!progId) return false;
  IYrelControlContainer* container = nullptr;
  HWND origin = FindContainerWindow(clicked);
  if (IUnknown* control = origin ? HostedControl(origin) : nullptr) {
    control->QueryInterface(__uuidof(IYrelControlContainer), reinterpret_cast<void**>(&container));
    control->Release();
  }
  if (!container) {
    const int index = FindDialogByWindow(clicked);
    container = DialogContainer(GetDialog(index));
    origin = GetDialogWindow(index);
  }
  if (!container) return false;
  POINT point = {x, y};
  ScreenToClient(origin, &point);
  const std::u16string wide = yrel::com::Utf8ToUtf16(progId);
  const HRESULT hr = container->AddControl(reinterpret_cast<LPCOLESTR>(wide.c_str()), point.x - width / 2,
                                           point.y - height / 2, width, height);
  container->Release();
  return SUCCEEDED(hr);
}

void CConfigurationManager::DeleteSelectedControl() {
  if (!m_selectedControl) return;
  if (IsWindow(m_selectedControl)) DestroyWindow(m_selectedControl);
  SelectControl(nullptr);
}

void CConfigurationManager::ShowContextMenu(HWND dialogWindow, HWND clicked, int x, int y, bool locked,
                                            bool developer) {
  if (locked && !developer) return;
  HMENU menu = CreatePopupMenu();
  if (!menu) return;
  bool built = true;
  if (!locked) {
    built = AppendItem(menu, kTabOrder, m_tabOrder ? MF_CHECKED : MF_STRING) &&
            AppendItem(menu, kDeleteControl, m_selectedControl && !m_tabOrder ? MF_STRING : MF_STRING | MF_GRAYED);
  }
  CYrelDialog* dialog = GetDialog(FindDialogByWindow(dialogWindow));
  if (built && developer && dialog) {
    VARIANT_BOOL flag = VARIANT_FALSE;
    built = AppendItem(menu, kLock, IsContainerLocked(clicked) ? MF_CHECKED : MF_STRING);
    if (built && SUCCEEDED(dialog->get_UiEditor(&flag)))
      built = AppendItem(menu, kUiEditorRole, flag ? MF_CHECKED : MF_STRING);
    if (built && SUCCEEDED(dialog->get_MainDialog(&flag)))
      built = AppendItem(menu, kMainRole, flag ? MF_CHECKED : MF_STRING);
    built = built && AppendItem(menu, kDeleteDialog);
  }
  if (built && developer) {
    HMENU insert = CreatePopupMenu();
    built = insert != nullptr;
    for (const ControlKindItem& kind : kKinds) built = built && AppendItem(insert, kind.id);
    if (!built && insert) DestroyMenu(insert);
    built = built && AppendItem(menu, kNewDialog) && AppendItem(menu, kLoadConfiguration) &&
            AppendItem(menu, kSaveConfiguration);
    if (built && !AppendItem(menu, kInsert, MF_POPUP, insert)) {
      DestroyMenu(insert);
      built = false;
    }
  }
  if (!built) {
    DestroyMenu(menu);
    return;
  }
  const UINT chosen = static_cast<UINT>(
      TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, x, y, 0, dialogWindow, nullptr));
  DestroyMenu(menu);
  CKeepAlive alive(this);
  VARIANT_BOOL flag = VARIANT_FALSE;
  switch (chosen) {
    case kDeleteControl:
      DeleteSelectedControl();
      break;
    case kTabOrder:
      if (m_tabOrder) {
        m_tabOrder.reset();
      } else if ((m_tabOrder.reset(new (std::nothrow) CTabOrderEditor), m_tabOrder)) {
        m_tabOrder->Show(clicked, true);
      }
      break;
    case kLock:
      SetContainerLocked(clicked, !IsContainerLocked(clicked));
      break;
    case kUiEditorRole:
      if ((dialog = GetDialog(FindDialogByWindow(dialogWindow))) && SUCCEEDED(dialog->get_UiEditor(&flag)))
        dialog->put_UiEditor(flag ? VARIANT_FALSE : VARIANT_TRUE);
      break;
    case kMainRole:
      if ((dialog = GetDialog(FindDialogByWindow(dialogWindow))) && SUCCEEDED(dialog->get_MainDialog(&flag)))
        dialog->put_MainDialog(flag ? VARIANT_FALSE : VARIANT_TRUE);
      break;
    case kNewDialog:
      NewDialog();
      break;
    case kDeleteDialog:
      DeleteDialog(FindDialogByWindow(dialogWindow), true);
      break;
    case kSaveConfiguration:
      SaveWithFileDialog(kKindConfiguration);
      break;
    case kLoadConfiguration:
      OpenWithFileDialog();
      break;
    default:
      if (const ControlKindItem* kind = FindKind(chosen))
        InsertControl(clicked, kind->progId, x, y, kind->width, kind->height);
      break;
  }
}
