// The configuration manager's commands: the built-in dialog and editor
// commands, one "Dialog.Show" per dialog and one "Configuration.Load" per
// embedded configuration.
#include <cfloat>

#include "main/configuration/ConfigurationManager.h"
#include "main/configuration/DesktopShortcut.h"
#include "main/configuration/EmbeddedConfiguration.h"
#include "main/configuration/FileReports.h"
#include "main/dialogs/YrelDialog.h"
#include "platform/win/WindowStyles.h"

namespace {

using Manager = CConfigurationManager;
using Def = BuiltInCommandDef<Manager>;

Def Record(const char* name, LONG id, int (Manager::*enabled)(LONG), int (Manager::*checked)(LONG), bool execute) {
  Def def;
  def.name = name;
  def.id = id;
  def.IsEnabled = enabled;
  def.IsChecked = checked;
  if (execute) def.ExecuteCommand = &Manager::ExecuteCommand;
  return def;
}

Def ListRecord() {
  Def def;
  def.name = "Dialog.List";
  def.id = 2;
  def.GetListSize = &Manager::DialogListSize;
  def.GetListString = &Manager::DialogListString;
  def.GetLongValue = &Manager::DialogListValue;
  def.ExecuteListCommand = &Manager::DialogListCommand;
  def.ExecuteListSelection = &Manager::DialogListSelection;
  return def;
}

const Def* CommandTable() {
  static const Def table[] = {
      Record("Dialog.Close", 1, nullptr, &Manager::IsCommandChecked, true),
      ListRecord(),
      Record("Dialog.Delete", 3, &Manager::IsCommandEnabled, &Manager::IsCommandChecked, true),
      Record("Dialog.Show", 4, &Manager::IsCommandEnabled, &Manager::IsCommandChecked, true),
      Record("Exit", 5, nullptr, &Manager::IsCommandChecked, true),
      Record("UIEditor.NewDialog", 6, nullptr, nullptr, true),
      Record("UIEditor.OpenFile", 7, nullptr, nullptr, true),
      Record("UIEditor.SaveDialog", 8, &Manager::IsCommandEnabled, nullptr, true),
      Record("UIEditor.SaveConfiguration", 9, &Manager::IsCommandEnabled, nullptr, true),
      Record("UIEditor.SaveSwitchboard", 10, &Manager::IsCommandEnabled, nullptr, true),
      Record("UIEditor.CreateDesktopIcon", 11, nullptr, nullptr, true),
      Record("UIEditor.EditMode", 12, nullptr, &Manager::IsCommandChecked, true),
      Record("UIEditor.RunMode", 13, nullptr, &Manager::IsCommandChecked, true),
      Def{},  // never registered: the first record a run-time addition reuses
  };
  return table;
}
constexpr int kCommandCount = 14;

bool InDialogRange(LONG id) { return id >= CConfigurationManager::kDialogShowBase && id < CConfigurationManager::kConfigurationLoadBase; }
bool InConfigurationRange(LONG id) { return id >= CConfigurationManager::kConfigurationLoadBase && id < 0x30000000; }

}  // namespace

HRESULT CConfigurationManager::SetUpCommands() { return m_server.SetUp(this, CommandTable(), kCommandCount); }

int CConfigurationManager::IsCommandEnabled(LONG id) {
  switch (id) {
    case 3:
    case 4:
    case 8:
      return m_listSelection >= 0 && m_listSelection < GetDialogCount();
    case 9:
      for (int i = 0; i < GetDialogCount(); ++i)
        if (GetEntry(i)->kind == Ordinary) return 1;
      return 0;
    case 10:
      return FindSwitchboard() >= 0;
    default:
      return 1;
  }
}

int CConfigurationManager::IsCommandChecked(LONG id) {
  if (InDialogRange(id)) return IsDialogOpen(id - kDialogShowBase);
  if (id == 12) return m_editMode;
  if (id == 13) return !m_editMode;
  return 0;
}

int CConfigurationManager::ExecuteCommand(LONG id) {
  if (InDialogRange(id)) return ShowDialog(nullptr, id - kDialogShowBase);
  if (InConfigurationRange(id)) return SUCCEEDED(PostLoadConfiguration(id - kConfigurationLoadBase));
  switch (id) {
    case 1:
      return CloseFromFocus();
    case 3:
      return DeleteDialog(m_listSelection, true);
    case 4:
      return ShowDialog(nullptr, m_listSelection);
    case 5:
      return Exit();
    case 6:
      return SUCCEEDED(NewDialog());
    case 7:
      return OpenWithFileDialog();
    case 8:
      return SaveWithFileDialog(kKindDialog);
    case 9:
      return SaveWithFileDialog(kKindConfiguration);
    case 10:
      return SaveWithFileDialog(kKindSwitchboard);
    case 11:
      return SUCCEEDED(CreateDesktopShortcut("Test", nullptr, "", nullptr, 1));
    case 12:
    case 13:
      return SetEditMode(id == 12);
    default:
      return 0;
  }
}

int CConfigurationManager::Exit() {
  if (!QueryShutdown()) return 1;
  m_closing = true;
  CloseAllDialogs();
  return 1;
}

// "Dialog.Close": the popup that holds the focus, else the topmost dialog.
int CConfigurationManager::CloseFromFocus() {
  HWND focus = GetFocus();
  const int index = FindDialogByWindow(focus);
  if (focus && index >= 0) {
    HWND dialogWindow = GetDialogWindow(index);
    for (HWND w = focus; w && w != dialogWindow; w = GetParent(w))
      if (GetWindowLong(w, GWL_STYLE) & WS_POPUP) return PostMessage(w, m_destroyWindowMessage, 0, 0) != FALSE;
  }
  const int top = FindTopDialog();
  if (top >= 0) CloseDialogAt(top);
  return 1;
}

LONG CConfigurationManager::DialogListSize(LONG id) { return id == 2 ? GetDialogCount() : 0; }

int CConfigurationManager::DialogListString(LONG id, LONG index, CSmallString& text) {
  if (id != 2 || index < 0 || index >= GetDialogCount()) return 0;
  text.Assign(GetEntry(index)->name);
  return 1;
}

LONG CConfigurationManager::DialogListValue(LONG id) { return id == 2 ? m_listSelection : 0; }

int CConfigurationManager::DialogListCommand(LONG id, LONG index) { return id == 2 && ShowDialog(nullptr, index); }

int CConfigurationManager::DialogListSelection(LONG id, LONG index) {
  if (id != 2) return 0;
  m_listSelection = index;
  for (LONG changed : {3, 4, 8}) m_server.FireChangedById(changed);
  return 1;
}

// The dynamic records.

HRESULT CConfigurationManager::RemoveDialogShowCommand(int index) {
  const LONG id = kDialogShowBase + index;
  while (m_server.FindById(id)) {
    CBuiltInCommand* record = m_server.FindById(id);
    if (record->handle) {
      if (HRESULT hr = m_server.UnregisterById(id); FAILED(hr)) return hr;
    }
    record = m_server.FindById(id);
    if (record) {
      record->Reset();
      record->name.Empty();
    }
  }
  return S_OK;
}

HRESULT CConfigurationManager::AddDialogShowCommand(int index) {
  if (HRESULT hr = RemoveDialogShowCommand(index); FAILED(hr)) return hr;
  if (index < 0 || index >= GetDialogCount()) return E_INVALIDARG;
  const CSmallString& name = GetEntry(index)->name;
  // Detached (closing), every record is free: none is taken over then.
  if (name.GetLength() == 0 || !m_server.GetDistributor()) return S_OK;
  int at = -1;
  CBuiltInCommand* record = m_server.GetFreeRecord(&at);
  if (!record) return E_OUTOFMEMORY;
  record->Reset();
  if (!record->name.Format("Dialog.Show \"%s\"", name.GetText())) return E_OUTOFMEMORY;
  record->id = kDialogShowBase + index;
  record->callbacks.IsChecked = [this](LONG id) { return IsCommandChecked(id); };
  record->callbacks.ExecuteCommand = [this](LONG id) { return ExecuteCommand(id); };
  return m_server.RegisterOne(at);
}

HRESULT CConfigurationManager::EnumerateConfigurations() {
  std::vector<std::string> names;
  if (!EnumerateEmbeddedConfigurations(kRawConfigurationType, names)) return E_FAIL;
  for (const std::string& name : names)
    if (FAILED(AddConfigurationCommand(name.c_str()))) break;
  return S_OK;
}

HRESULT CConfigurationManager::AddConfigurationCommand(const char* name) {
  if (!name) return E_INVALIDARG;
  const int index = m_configurations.GetCount();
  CSmallString* stored = m_configurations.InsertNewAt(index);
  if (!stored || !stored->Assign(name)) return E_OUTOFMEMORY;
  if (!m_server.GetDistributor()) return S_OK;
  int at = -1;
  CBuiltInCommand* record = m_server.GetFreeRecord(&at);
  if (!record) return E_OUTOFMEMORY;
  record->Reset();
  if (!record->name.Format("Configuration.Load \"%s\"", name)) return E_OUTOFMEMORY;
  record->id = kConfigurationLoadBase + index;
  record->callbacks.ExecuteCommand = [this](LONG id) { return ExecuteCommand(id); };
  return m_server.RegisterOne(at);
}

HRESULT CConfigurationManager::PostLoadConfiguration(int index) {
  if (index < 0 || index >= m_configurations.GetCount()) return E_INVALIDARG;
  if (m_posted.Post(m_loadConfigMessage, m_configurations.GetAt(index)->GetText())) return S_OK;
  ReportFileError(false, m_configurations.GetAt(index)->GetText(), E_OUTOFMEMORY);
  return E_OUTOFMEMORY;
}
