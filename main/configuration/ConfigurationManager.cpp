#include "main/configuration/ConfigurationManager.h"

#include <cstring>
#include <new>
#include <utility>

#include "main/configuration/HostedControls.h"
#include "main/dialogs/StreamValues.h"
#include "main/dialogs/YrelDialog.h"
#include "main/host/ServerModule.h"
#include "platform/base/Module.h"
#include "platform/win/WindowStyles.h"

namespace {

constexpr UINT kDeleteQuestionId = 116;


// True when the window is the dialog window or lies below it: owners for
// popups, parents for the rest.
bool IsOwnedBy(HWND window, HWND dialog) {
  while (window && IsWindow(window)) {
    if (window == dialog) return true;
    window = (GetWindowLong(window, GWL_STYLE) & WS_POPUP) ? GetWindow(window, GW_OWNER) : GetParent(window);
  }
  return false;
}

void CentreOnScreen(HWND window) {
  RECT place = {};
  RECT screen = {};
  GetWindowRect(window, &place);
  GetWindowRect(GetDesktopWindow(), &screen);
  const int width = place.right - place.left, height = place.bottom - place.top;
  MoveWindow(window, ((screen.right - screen.left) - width) / 2, ((screen.bottom - screen.top) - height) / 2, width,
             height, TRUE);
}

}  // namespace

DialogEntry::~DialogEntry() {
  if (dialog) dialog->Release();
  SetSavedState(nullptr);
}

void DialogEntry::SetSavedState(IStream* stream) {
  if (stream) stream->AddRef();
  if (savedState) savedState->Release();
  savedState = stream;
}

HRESULT CConfigurationManager::Create(CConfigurationManager** manager) {
  if (!manager) return E_POINTER;
  *manager = new (std::nothrow) CConfigurationManager;
  return *manager ? S_OK : E_OUTOFMEMORY;
}

CConfigurationManager::CConfigurationManager()
    : m_server(static_cast<IUnknown*>(this)),
      m_destroyWindowMessage(RegisterWindowMessage("YREL_DESTROY_WINDOW")),
      m_openFileMessage(RegisterWindowMessage("YREL_OPEN_FILE")),
      m_loadConfigMessage(RegisterWindowMessage("YREL_LOAD_CONFIG")),
      m_points(this) {
  Module().Lock();
  SetUpCommands();
}

CConfigurationManager::~CConfigurationManager() {
  m_refs = 1 << 20;  // nothing below may delete it again
  SetParentLink(nullptr);  // its owner is letting go: no consent is asked of it now
  m_closing = true;        // and nothing comes back
  m_tabOrder.reset();
  if (m_appWindow && IsWindow(m_appWindow)) DestroyWindow(m_appWindow);
  m_appWindow = nullptr;
  CloseAllDialogs();
  SelectControlWindow(nullptr);
  // Windows still open go now; their entries go with the list.
  for (int i = 0; i < GetDialogCount(); ++i)
    if (HWND window = GetDialogWindow(i)) {
      GetEntry(i)->dialog->SetParentLink(nullptr);
      DestroyWindow(window);
    }
  m_configurations.RemoveAll();
  m_dialogs.RemoveAll();
  m_server.SetDistributor(nullptr);
  Module().Unlock();
}

STDMETHODIMP CConfigurationManager::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  if (iid == IID_IUnknown || iid == IID_IDispatch || iid == __uuidof(IYrelDialogCollection)) {
    *object = static_cast<IYrelDialogCollection*>(this);
    AddRef();
    return S_OK;
  }
  if (iid == IID_IConnectionPointContainer) {
    *object = static_cast<IConnectionPointContainer*>(&m_points);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CConfigurationManager::AddRef() { return static_cast<ULONG>(++m_refs); }

STDMETHODIMP_(ULONG) CConfigurationManager::Release() {
  const LONG refs = --m_refs;
  if (refs == 0) delete this;
  return static_cast<ULONG>(refs);
}

// Start-up.

HRESULT CConfigurationManager::StartUp(const char* configuration) {
  // What cannot be attached fails the start-up: a program without dialogs
  // could never be ended by its user.
  if (!m_destroyWindowMessage || !m_openFileMessage || !m_loadConfigMessage) return E_FAIL;
  IYrelCommandDistributor* distributor = nullptr;
  if (!GetCommandDistributor(&distributor) || !distributor) return E_FAIL;
  HRESULT result = E_FAIL;
  do {
    if (FAILED(result = m_server.SetDistributor(distributor))) break;
    bool loaded = false;
    if (configuration && std::strcmp(configuration, "Developer") != 0) loaded = LoadConfigurationByName(configuration);
    if (FAILED(result = EnumerateConfigurations())) break;
    if (!loaded) {
      m_developer = true;
      result = ShowUiEditorDialog(m_appWindow);
    } else {
      result = 1;
    }
  } while (false);
  distributor->Release();
  return result;
}

void CConfigurationManager::LetGo() {
  m_server.SetDistributor(nullptr);
  SelectControlWindow(nullptr);
}

// Lookups.

CYrelDialog* CConfigurationManager::GetDialog(int index) const {
  return index >= 0 && index < GetDialogCount() ? GetEntry(index)->dialog : nullptr;
}

HWND CConfigurationManager::GetDialogWindow(int index) const {
  CYrelDialog* dialog = GetDialog(index);
  return dialog ? dialog->GetWindow() : nullptr;
}

bool CConfigurationManager::IsDialogOpen(int index) const {
  HWND window = GetDialogWindow(index);
  return window && IsWindow(window);
}

int CConfigurationManager::FindDialogByName(const char* name) const {
  if (!name) return -1;
  for (int i = 0; i < GetDialogCount(); ++i)
    if (std::strcmp(GetEntry(i)->name.GetText(), name) == 0) return i;
  return -1;
}

int CConfigurationManager::FindDialogByWindow(HWND window) const {
  if (!window) return -1;
  for (int i = 0; i < GetDialogCount(); ++i)
    if (IsDialogOpen(i) && IsOwnedBy(window, GetDialogWindow(i))) return i;
  return -1;
}

int CConfigurationManager::FindActiveDialog() const {
  if (!m_activeDialog) return -1;
  for (int i = 0; i < GetDialogCount(); ++i)
    if (IsDialogOpen(i) && GetDialogWindow(i) == m_activeDialog) return i;
  return -1;
}

int CConfigurationManager::FindTopDialog() const {
  int first = -1;
  for (int i = 0; i < GetDialogCount() && first < 0; ++i)
    if (IsDialogOpen(i)) first = i;
  if (first < 0) return -1;
  for (HWND w = GetWindow(GetDialogWindow(first), GW_HWNDFIRST); w; w = GetWindow(w, GW_HWNDNEXT))
    for (int i = 0; i < GetDialogCount(); ++i)
      if (IsDialogOpen(i) && GetDialogWindow(i) == w) return i;
  return first;
}

int CConfigurationManager::FindSwitchboard() const {
  for (int i = 0; i < GetDialogCount(); ++i)
    if (GetEntry(i)->kind == Switchboard) return i;
  return -1;
}

int CConfigurationManager::FindEntry(CYrelDialog* dialog) const {
  if (!dialog) return -1;
  for (int i = 0; i < GetDialogCount(); ++i)
    if (GetEntry(i)->dialog == dialog) return i;
  return -1;
}

// Making, showing, closing and deleting dialogs.

HRESULT CConfigurationManager::MakeDialog(DialogEntry* entry, HWND parent) {
  CYrelDialog* dialog = nullptr;
  if (HRESULT hr = CYrelDialog::Create(&dialog); FAILED(hr)) return hr;
  entry->dialog = dialog;
  dialog->SetParentLink(this);
  if (!dialog->CreateDialogWindow(parent ? parent : m_appWindow)) {
    entry->dialog = nullptr;
    dialog->SetParentLink(nullptr);
    dialog->Release();
    return E_OUTOFMEMORY;
  }
  return S_OK;
}

HRESULT CConfigurationManager::AddDialog(HWND parent, int* index, bool createWindow, bool show) {
  const int at = GetDialogCount();
  DialogEntry* entry = m_dialogs.InsertNewAt(at);
  if (!entry) return E_OUTOFMEMORY;
  if (index) *index = at;
  if (createWindow) {
    if (HRESULT hr = MakeDialog(entry, parent); FAILED(hr)) {
      m_dialogs.RemoveAt(at);
      if (index) *index = -1;
      return hr;
    }
    entry->dialog->put_Locked(m_editMode ? VARIANT_FALSE : VARIANT_TRUE);
    if (show) ShowWindow(entry->dialog->GetWindow(), SW_SHOW);
  } else {
    CYrelDialog* dialog = nullptr;
    if (HRESULT hr = CYrelDialog::Create(&dialog); FAILED(hr)) {
      m_dialogs.RemoveAt(at);
      return hr;
    }
    entry->dialog = dialog;
    dialog->SetParentLink(this);
  }
  FireListChanges();
  return S_OK;
}

bool CConfigurationManager::ShowDialog(HWND parent, int index) {
  if (index < 0 || index >= GetDialogCount()) return false;
  DialogEntry* entry = GetEntry(index);
  if (!entry->dialog && !entry->savedState) return false;
  if (IsDialogOpen(index)) return BringWindowToTop(GetDialogWindow(index)) != FALSE;
  if (!entry->dialog) {
    if (FAILED(MakeDialog(entry, parent))) return false;
  } else if (!entry->dialog->GetWindow() && !entry->dialog->CreateDialogWindow(parent ? parent : m_appWindow)) {
    return false;
  }
  if (entry->savedState) {
    if (FAILED(SeekStream(entry->savedState, 0)) || FAILED(entry->dialog->Load(entry->savedState))) {
      if (HWND window = entry->dialog->GetWindow()) DestroyWindow(window);
      return false;
    }
  }
  if (entry->kind == UiEditor) {
    if (!m_editMode) SetEditMode(true);
    entry->dialog->put_Locked(VARIANT_TRUE);
  } else {
    entry->dialog->put_Locked(m_editMode ? VARIANT_FALSE : VARIANT_TRUE);
  }
  ShowWindow(entry->dialog->GetWindow(), SW_SHOW);
  return true;
}

bool CConfigurationManager::CloseDialogAt(int index) {
  if (index < 0 || index >= GetDialogCount()) return false;
  if (IsDialogOpen(index)) CloseDialogWindow(GetDialogWindow(index));
  return true;
}

bool CConfigurationManager::DeleteDialog(int index, bool ask) {
  if (index < 0 || index >= GetDialogCount()) return false;
  DialogEntry* entry = GetEntry(index);
  if (!entry->dialog && !entry->savedState) return false;
  if (ask) {
    CSmallString text, caption;
    if (!text.FormatResource(kDeleteQuestionId, entry->name.GetText()) || !caption.LoadString(kAppCaptionId))
      return false;
    if (MessageBox(nullptr, text, caption, MB_YESNO | MB_ICONEXCLAMATION) != IDYES) return false;
  }
  if (entry->dialog) {
    // The entry goes with its window, which finds no saved state then.
    const bool open = entry->dialog->GetWindow() && IsWindow(entry->dialog->GetWindow());
    if (open) CloseDialogWindow(entry->dialog->GetWindow());
    entry->SetSavedState(nullptr);
    if (!open) RemoveEntry(index);
    return true;
  }
  RemoveEntry(index);
  return true;
}

void CConfigurationManager::RemoveEntry(int index) {
  const int count = GetDialogCount();
  for (int i = index; i < count; ++i) RemoveDialogShowCommand(i);
  DialogEntry* entry = GetEntry(index);
  if (entry->dialog) entry->dialog->SetParentLink(nullptr);
  m_dialogs.RemoveAt(index);
  for (int i = index; i < GetDialogCount(); ++i) AddDialogShowCommand(i);
  bool selectionMoved = false;
  if (index < m_listSelection) {
    --m_listSelection;
    selectionMoved = true;
  } else if (index == m_listSelection) {
    if (m_listSelection >= GetDialogCount()) --m_listSelection;
    selectionMoved = true;
  }
  if (selectionMoved) FireSelectionChanges();
  m_server.FireListChangedById(kDialogListId);
}

void CConfigurationManager::DiscardNewDialog(int index) {
  if (index < 0 || index >= GetDialogCount()) return;
  DialogEntry* entry = GetEntry(index);
  entry->SetSavedState(nullptr);
  if (entry->dialog && entry->dialog->GetWindow()) {
    DestroyWindow(entry->dialog->GetWindow());  // the entry goes with the window
    if (index < GetDialogCount() && GetEntry(index) == entry) RemoveEntry(index);
  } else {
    RemoveEntry(index);
  }
}

HRESULT CConfigurationManager::NewDialog() {
  int index = -1;
  if (HRESULT hr = AddDialog(m_appWindow, &index, true, false); FAILED(hr)) return hr;
  HWND window = GetDialogWindow(index);
  CentreOnScreen(window);
  ShowWindow(window, SW_SHOW);
  UpdatePropertyTargets();
  return S_OK;
}

HRESULT CConfigurationManager::ShowUiEditorDialog(HWND parent) {
  int index = -1;
  for (int i = 0; i < GetDialogCount() && index < 0; ++i)
    if (GetEntry(i)->kind == UiEditor) index = i;
  if (index < 0) {
    index = GetDialogCount();
    DialogEntry* entry = m_dialogs.InsertNewAt(index);
    if (!entry) return E_OUTOFMEMORY;
    entry->kind = UiEditor;
  }
  DialogEntry* entry = GetEntry(index);
  if (IsDialogOpen(index)) {
    BringWindowToTop(GetDialogWindow(index));
  } else {
    if (!entry->dialog && FAILED(MakeDialog(entry, parent))) {
      if (!entry->savedState) m_dialogs.RemoveAt(index);
      return E_OUTOFMEMORY;
    }
    if (entry->savedState && SUCCEEDED(SeekStream(entry->savedState, 0))) entry->dialog->Load(entry->savedState);
    entry->dialog->put_Locked(m_editMode ? VARIANT_FALSE : VARIANT_TRUE);
    CentreOnScreen(entry->dialog->GetWindow());
    ShowWindow(entry->dialog->GetWindow(), SW_SHOW);
  }
  FireListChanges();
  return S_OK;
}

void CConfigurationManager::CloseAllDialogs() {
  for (int i = 0; i < GetDialogCount(); ++i) {
    CloseDialogAt(i);
    RemoveDialogShowCommand(i);
  }
  m_server.SetDistributor(nullptr);
}

void CConfigurationManager::CheckDialogs() {
  CKeepAlive alive(this);
  bool anyDialog = false;
  int editor = -1, mainEntry = -1, switchboard = -1;
  for (int i = 0; i < GetDialogCount(); ++i) {
    const DialogEntry* entry = GetEntry(i);
    if (entry->dialog) anyDialog = true;
    if (entry->kind == UiEditor) editor = i;
    if (entry->kind == Main) mainEntry = i;
    if (entry->kind == Switchboard) switchboard = i;
  }
  if (m_editMode && (editor < 0 || !IsDialogOpen(editor))) SetEditMode(false);
  if (mainEntry >= 0) {
    if (IsDialogOpen(mainEntry)) return;
    for (int i = 0; i < GetDialogCount(); ++i)
      if (GetEntry(i)->kind == Ordinary) CloseDialogAt(i);
  }
  if (switchboard >= 0) {
    if (IsDialogOpen(switchboard)) return;
    if (!m_closing && !m_loading) {
      ShowDialog(nullptr, switchboard);
      return;
    }
  }
  if ((editor >= 0 && IsDialogOpen(editor)) || m_loading) return;
  if (!m_closing) {
    m_closing = true;
    CloseAllDialogs();
  }
  if (!anyDialog) RequestExit();
}

bool CConfigurationManager::CloseDialogWindow(HWND window) {
  const int index = FindDialogByWindow(window);
  if (index < 0) return false;
  DialogEntry* entry = GetEntry(index);
  HWND dialogWindow = GetDialogWindow(index);
  LPARAM unloadAgreed = 0;
  if (entry->dialog) {
    if (entry->kind == Switchboard && !m_closing && !m_loading) {
      if (!QueryShutdown()) return false;
      m_closing = true;
      CloseAllDialogs();
    } else {
      // A load has asked for the unload once already; an exit's agreed
      // shutdown stands for it (the root has no host left to ask).
      if (entry->kind == Main && !m_loading) {
        if (!m_closing && !PreConfigurationUnload()) return false;
        unloadAgreed = 1;
      }
      IStream* stream = nullptr;
      if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, &stream))) return false;
      const HRESULT saved = entry->dialog->Save(stream);
      if (FAILED(saved)) {
        stream->Release();
        return false;
      }
      entry->SetSavedState(stream);
      stream->Release();
    }
    entry->dialog->SaveWindowPosition();
  }
  return PostMessage(dialogWindow, m_destroyWindowMessage, 0, unloadAgreed) != FALSE;
}

HRESULT CConfigurationManager::DialogDestroyed(CYrelDialog* dialog, HWND window) {
  const int index = FindEntry(dialog);
  if (index < 0) return E_INVALIDARG;
  CKeepAlive alive(this);
  if (window == m_activeDialog) m_activeDialog = nullptr;
  // The dialog's controls may be gone already; a dead selection was in it.
  const bool selectionGoes =
      m_selectedControl && (!IsWindow(m_selectedControl) || IsOwnedBy(m_selectedControl, window));
  if (selectionGoes) m_selectedControl = nullptr;
  // The tab-order mode ends with its dialog.
  if (m_tabOrder && (!IsWindow(m_tabOrder->GetWindow()) || IsOwnedBy(m_tabOrder->GetWindow(), window)))
    m_tabOrder.reset();
  DialogEntry* entry = GetEntry(index);
  entry->dialog = nullptr;
  dialog->SetParentLink(nullptr);
  dialog->Release();
  if (!entry->savedState) RemoveEntry(index);
  if (selectionGoes) SelectControlWindow(nullptr);  // the editor ends with it
  else UpdatePropertyTargets();
  CheckDialogs();
  return S_OK;
}

// Names and roles.

BOOL CConfigurationManager::RenameDialog(HWND window, CSmallString& name) {
  if (!window) return FALSE;
  int index = -1;
  for (int i = 0; i < GetDialogCount() && index < 0; ++i)
    if (GetDialogWindow(i) == window) index = i;
  if (index < 0) return FALSE;
  const int owner = FindDialogByName(name);
  if (owner >= 0 && owner != index) {
    CSmallString numbered;
    bool found = false;
    for (long n = 1; n <= 999 && !found; ++n) {
      if (!numbered.Format("%s %ld", name.GetText(), n)) return FALSE;
      found = FindDialogByName(numbered) < 0;
    }
    if (!found || !name.Assign(numbered)) return FALSE;
  }
  if (!GetEntry(index)->name.Assign(name)) return FALSE;
  m_server.FireListChangedById(kDialogListId);
  return SUCCEEDED(AddDialogShowCommand(index));
}

bool CConfigurationManager::SetMainDialogRole(CYrelDialog* dialog, bool on) {
  const int index = FindEntry(dialog);
  if (index < 0) return false;
  DialogEntry* entry = GetEntry(index);
  if (entry->kind == Main) {
    if (on) return true;
    for (int i = 0; i < GetDialogCount(); ++i) {
      if (i == index || GetEntry(i)->kind != Ordinary || !GetEntry(i)->dialog) continue;
      GetEntry(i)->kind = Main;
      entry->kind = Ordinary;
      return true;
    }
    return false;
  }
  if (entry->kind != Ordinary) return false;
  if (!on) return true;
  for (int i = 0; i < GetDialogCount(); ++i)
    if (GetEntry(i)->kind == Main) GetEntry(i)->kind = Ordinary;
  entry->kind = Main;
  return true;
}

BOOL CConfigurationManager::IsMainDialog(CYrelDialog* dialog) {
  const int index = FindEntry(dialog);
  return index >= 0 && GetEntry(index)->kind == Main;
}

bool CConfigurationManager::SetUiEditorRole(CYrelDialog* dialog, bool on) {
  const int index = FindEntry(dialog);
  if (index < 0) return false;
  if (on) {
    GetEntry(index)->kind = UiEditor;
    return true;
  }
  bool openMain = false;
  for (int i = 0; i < GetDialogCount(); ++i)
    if (GetEntry(i)->kind == Main && IsDialogOpen(i)) openMain = true;
  GetEntry(index)->kind = openMain ? Ordinary : Main;
  return true;
}

BOOL CConfigurationManager::IsUiEditorDialog(CYrelDialog* dialog) {
  const int index = FindEntry(dialog);
  return index >= 0 && GetEntry(index)->kind == UiEditor;
}

bool CConfigurationManager::SetEditMode(bool on) {
  if (!on) SelectControl(nullptr);
  m_editMode = on;
  for (int i = 0; i < GetDialogCount(); ++i) {
    DialogEntry* entry = GetEntry(i);
    if (!entry->dialog) continue;
    const bool locked = entry->kind == UiEditor && !m_developer ? true : !on;
    entry->dialog->put_Locked(locked ? VARIANT_TRUE : VARIANT_FALSE);
  }
  m_server.FireChangedById(kEditModeId);
  m_server.FireChangedById(kRunModeId);
  return true;
}

// Selection and the active dialog.

HWND CConfigurationManager::GetCurrentDialogWindow() {
  if (m_editMode) return m_activeDialog;
  return GetDialogWindow(FindTopDialog());
}

void CConfigurationManager::SetActiveDialogWindow(HWND window) {
  if (window == m_activeDialog) return;
  m_activeDialog = window;
  UpdatePropertyTargets();
}

bool CConfigurationManager::SelectControlWindow(HWND window) {
  m_selectedControl = window;
  UpdatePropertyTargets();
  if (window) {
    if (!m_editor) m_editor = new (std::nothrow) CControlEditor(this);
    if (!m_editor) return false;
    m_editor->Select(static_cast<IYrelDialogCollection*>(this), window);
  } else if (CControlEditor* editor = std::exchange(m_editor, nullptr)) {
    editor->Select(nullptr, nullptr);
    editor->Release();
  }
  return true;
}

bool CConfigurationManager::DragThroughDialog(HWND control, POINT grab) {
  CYrelDialog* dialog = GetDialog(FindDialogByWindow(control));
  IYrelControlContainer* container = nullptr;
  if (!dialog || FAILED(dialog->QueryInterface(__uuidof(IYrelControlContainer), reinterpret_cast<void**>(&container))))
    return false;
  const HRESULT hr = container->DragControl(control, grab.x, grab.y);
  container->Release();
  return SUCCEEDED(hr);
}

bool CConfigurationManager::UpdateSelectionRect() {
  RECT place = {0, 0, 0, 0};
  if (m_selectedControl && IsWindow(m_selectedControl)) {
    GetWindowRect(m_selectedControl, &place);
    if (HWND parent = GetParent(m_selectedControl)) {
      POINT corners[2] = {{place.left, place.top}, {place.right, place.bottom}};
      ScreenToClient(parent, &corners[0]);
      ScreenToClient(parent, &corners[1]);
      place = {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    }
  }
  if (std::memcmp(&place, &m_selectionRect, sizeof place) == 0) return false;
  // A move keeps the size: only Left and Top are announced then.
  if (place.left != m_selectionRect.left) {
    m_selectionRect.right += place.left - m_selectionRect.left;
    m_selectionRect.left = place.left;
    m_points.FireChanged(1);
  }
  if (place.top != m_selectionRect.top) {
    m_selectionRect.bottom += place.top - m_selectionRect.top;
    m_selectionRect.top = place.top;
    m_points.FireChanged(2);
  }
  if (place.right != m_selectionRect.right) {
    m_selectionRect.right = place.right;
    m_points.FireChanged(3);
  }
  if (place.bottom != m_selectionRect.bottom) {
    m_selectionRect.bottom = place.bottom;
    m_points.FireChanged(4);
  }
  return true;
}

void CConfigurationManager::UpdatePropertyTargets() {
  IDispatch* edited = nullptr;
  IDispatch* control = nullptr;
  if (m_selectedControl) {
    edited = static_cast<IYrelDialogCollection*>(this);
    edited->AddRef();
    if (IUnknown* hosted = HostedControl(m_selectedControl)) {
      if (FAILED(hosted->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&control)))) control = nullptr;
      hosted->Release();
    }
  } else if (const int active = FindActiveDialog(); active >= 0) {
    edited = static_cast<IYrelDialog*>(GetEntry(active)->dialog);
    edited->AddRef();
  }
  UpdateSelectionRect();
  for (int i = 0; i < GetDialogCount(); ++i) {
    if (!IsDialogOpen(i)) continue;
    CYrelDialog* dialog = GetEntry(i)->dialog;
    dialog->RefreshCaptionActivation();
    IYrelControlContainer* container = nullptr;
    if (dialog->GetFrame() && SUCCEEDED(dialog->GetFrame()->QueryInterface(__uuidof(IYrelControlContainer),
                                                                          reinterpret_cast<void**>(&container)))) {
      container->SetPropertyObject(edited);
      if (control) container->SetSelectedObject(control);
      container->Release();
    }
  }
  if (control) control->Release();
  if (edited) edited->Release();
}

// The change reports of the commands that follow the list.

void CConfigurationManager::FireSelectionChanges() {
  for (LONG id : {kDialogDeleteId, kDialogShowId, kSaveDialogId, kSaveSwitchboardId, kSaveConfigurationId})
    m_server.FireChangedById(id);
}

void CConfigurationManager::FireListChanges() {
  m_server.FireListChangedById(kDialogListId);
  FireSelectionChanges();
}
