#pragma once
// CConfigurationManager: the one owner of the program's dialogs. It keeps the
// dialog entries with their roles (main dialog, switchboard, the editor's
// dialog), opens, closes, adds and deletes dialogs, ends the program when no
// dialog holds it, loads and saves configurations, routes the main loop's
// messages, owns the hidden application window and serves the built-in
// dialog and editor commands with one command per dialog and per embedded
// configuration.
//
// Owner: the main object (one reference); its parent link is the main
// object's. A COM object holding one module lock while it lives. It owns the
// dialogs (one reference each) and their saved states.
// Threads: the main thread; re-entered only through its own message pump.
#include <memory>

#include "dataserver/foundation/OwningArray.h"
#include "interfaces/main/IYrelDialogCollection.h"
#include "dataserver/foundation/SmallString.h"
#include "main/configuration/PostedTexts.h"
#include "main/configuration/ControlEditor.h"
#include "main/configuration/TabOrderEditor.h"
#include "main/distributor/BuiltInCommandServer.h"
#include "main/host/HostLink.h"
#include "platform/atl/IDispatchImpl.h"
#include "platform/com/ConnectionPoint.h"
#include "platform/com/Storage.h"
#include "platform/com/Unknown.h"

#include <vector>

class CYrelDialog;
struct ConfigurationBodyEntry;

// Holds a reference across a call that may end the program (the main object
// lets go of the manager in its exit path).
struct CKeepAlive {
  explicit CKeepAlive(IUnknown* object) : object(object) { object->AddRef(); }
  ~CKeepAlive() { object->Release(); }
  CKeepAlive(const CKeepAlive&) = delete;
  CKeepAlive& operator=(const CKeepAlive&) = delete;
  IUnknown* object;
};

enum DialogKind : LONG { Ordinary = 0, UiEditor = 1, Main = 2, Switchboard = 3 };

struct DialogEntry {
  DialogEntry() = default;
  DialogEntry(const DialogEntry&) = delete;
  DialogEntry& operator=(const DialogEntry&) = delete;
  ~DialogEntry();
  void SetSavedState(IStream* stream);

  CYrelDialog* dialog = nullptr;  // one reference, null while closed
  IStream* savedState = nullptr;  // one reference: the dialog's record
  CSmallString name;
  DialogKind kind = Ordinary;
};

// The kinds of a configuration stream, by their string ids.
enum : UINT { kKindDialog = 117, kKindConfiguration = 118, kKindSwitchboard = 119 };
// The program's caption, string 100.
inline constexpr UINT kAppCaptionId = 100;
// The built-in commands whose states follow the dialog list, by identifier.
enum : LONG {
  kDialogListId = 2,
  kDialogDeleteId = 3,
  kDialogShowId = 4,
  kSaveDialogId = 8,
  kSaveConfigurationId = 9,
  kSaveSwitchboardId = 10,
  kEditModeId = 12,
  kRunModeId = 13
};

class CConfigurationManager;

// The manager's connection point container: one point, for
// IPropertyNotifySink of IYrelDialogCollection. Part of the manager.
class CSelectionPoints : public IConnectionPointContainer {
 public:
  explicit CSelectionPoints(CConfigurationManager* owner);
  STDMETHOD(QueryInterface)(REFIID iid, void** object) override;
  STDMETHOD_(ULONG, AddRef)() override;
  STDMETHOD_(ULONG, Release)() override;
  STDMETHOD(EnumConnectionPoints)(IEnumConnectionPoints** points) override;
  STDMETHOD(FindConnectionPoint)(REFIID iid, IConnectionPoint** point) override;
  // Tells every sink that a member changed.
  void FireChanged(DISPID dispid);

 private:
  CConfigurationManager* m_owner;
  yrel::com::ConnectionPoint m_point;
};

class CConfigurationManager : public IDispatchImpl<IYrelDialogCollection>, public CHostLink {
 public:
  static constexpr LONG kDialogShowBase = 0x10000000;
  static constexpr LONG kConfigurationLoadBase = 0x20000000;

  static HRESULT Create(CConfigurationManager** manager);

  STDMETHOD(QueryInterface)(REFIID iid, void** object) override;
  STDMETHOD_(ULONG, AddRef)() override;
  STDMETHOD_(ULONG, Release)() override;

  // IYrelDialogCollection: the selected control's rectangle.
  YREL_DISP_OVERRIDES(IYRELDIALOGCOLLECTION_MEMBERS)
  const RECT& GetSelectionRect() const { return m_selectionRect; }

  // Start-up: the configuration (null or "Developer": the developer start,
  // also when the load fails). 1 after a load, S_OK after the developer
  // start; negative when the commands cannot be attached or the editor's
  // dialog cannot be shown.
  HRESULT StartUp(const char* configuration);
  // Before the owner's last release: the distributor lets go of the commands
  // and the frames of the selection (they hold the manager as what they
  // show); both references would keep it and its dialogs alive.
  void LetGo();

  // The dialog list.
  int GetDialogCount() const { return m_dialogs.GetCount(); }
  DialogEntry* GetEntry(int index) const { return m_dialogs.GetAt(index); }
  CYrelDialog* GetDialog(int index) const;
  HWND GetDialogWindow(int index) const;
  bool IsDialogOpen(int index) const;
  int FindDialogByName(const char* name) const;
  int FindDialogByWindow(HWND window) const;
  int FindActiveDialog() const;
  int FindTopDialog() const;
  int FindSwitchboard() const;
  HRESULT AddDialog(HWND parent, int* index, bool createWindow, bool show);
  bool ShowDialog(HWND parent, int index);
  bool CloseDialogAt(int index);
  bool DeleteDialog(int index, bool ask);
  HRESULT NewDialog();
  HRESULT ShowUiEditorDialog(HWND parent);
  void CloseAllDialogs();
  void CheckDialogs();
  bool SetEditMode(bool on);
  bool CloseDialogWindow(HWND window);
  bool SetMainDialogRole(CYrelDialog* dialog, bool on);
  bool SetUiEditorRole(CYrelDialog* dialog, bool on);
  HRESULT DialogDestroyed(CYrelDialog* dialog, HWND window);
  bool SelectControlWindow(HWND window);
  bool UpdateSelectionRect();
  void UpdatePropertyTargets();
  bool IsDeveloper() const { return m_developer; }
  bool IsClosing() const { return m_closing; }
  bool IsLoading() const { return m_loading; }
  LONG GetListSelection() const { return m_listSelection; }

  // The dynamic commands.
  HRESULT AddDialogShowCommand(int index);
  HRESULT RemoveDialogShowCommand(int index);
  HRESULT EnumerateConfigurations();
  HRESULT AddConfigurationCommand(const char* name);
  HRESULT PostLoadConfiguration(int index);
  int GetConfigurationCount() const { return m_configurations.GetCount(); }
  CBuiltInCommandServer& CommandServer() { return m_server; }

  // Loading and saving (the configuration files).
  bool LoadConfigurationByName(const char* name);
  bool LoadConfigurationFile(const char* path);
  HRESULT LoadFromStream(int* index, const char* name, IStream* stream);
  HRESULT ReadConfigurationBody(IStream* stream);
  // reported: set when the failure was shown by the file write itself.
  HRESULT SaveConfigurationFile(const char* path, UINT kind, int index, bool* reported = nullptr);
  bool OpenWithFileDialog();
  bool SaveWithFileDialog(UINT kind);
  // The desktop shortcut offered after a saved configuration or switchboard.
  bool OfferDesktopShortcut(const char* path);

  // The editor's context menu (a right click in a dialog) and what it starts.
  void ShowContextMenu(HWND dialogWindow, HWND clicked, int x, int y, bool locked, bool developer);
  bool IsContainerLocked(HWND window);
  bool SetContainerLocked(HWND window, bool lock);
  bool InsertControl(HWND clicked, const char* progId, int x, int y, int width, int height);
  void DeleteSelectedControl();
  // The tab-order mode, null while it is off.
  CTabOrderEditor* GetTabOrderEditor() const { return m_tabOrder.get(); }
  // The selection editor, while a control is selected.
  CControlEditor* GetControlEditor() const { return m_editor; }
  // The editor's fallback: the control's dialog hands it to its container's drag.
  bool DragThroughDialog(HWND control, POINT grab);

  // Routing and the application window.
  bool CreateAppWindow();
  // A second start of the program asked for this one: the main dialog comes
  // to the front and active, or the question that holds it over it.
  void ComeForward();
  HWND GetAppWindow() const { return m_appWindow; }
  BOOL PreTranslateMessage(MSG* message);
  void PumpPendingMessages();
  UINT DestroyWindowMessage() const { return m_destroyWindowMessage; }
  UINT OpenFileMessage() const { return m_openFileMessage; }
  UINT LoadConfigMessage() const { return m_loadConfigMessage; }
  size_t PendingPostCount() const { return m_posted.Count(); }

  // The built-in commands' callbacks.
  int IsCommandEnabled(LONG id);
  int IsCommandChecked(LONG id);
  int ExecuteCommand(LONG id);
  LONG DialogListSize(LONG id);
  int DialogListString(LONG id, LONG index, CSmallString& text);
  LONG DialogListValue(LONG id);
  int DialogListCommand(LONG id, LONG index);
  int DialogListSelection(LONG id, LONG index);

  // Host-link operations answered here.
  void OnDialogDestroyed(CYrelDialog* dialog, HWND window) override { DialogDestroyed(dialog, window); }
  void CloseDialog(HWND window) override { CloseDialogWindow(window); }
  HWND GetSelectedControl() override { return m_selectedControl; }
  HWND GetActiveDialogWindow() override { return m_activeDialog; }
  HWND GetCurrentDialogWindow() override;
  void SelectControl(HWND window) override { SelectControlWindow(window); }
  void SetActiveDialogWindow(HWND window) override;
  BOOL RenameDialog(HWND window, CSmallString& name) override;
  void SetMainDialog(CYrelDialog* dialog, BOOL flag) override { SetMainDialogRole(dialog, flag != FALSE); }
  BOOL IsMainDialog(CYrelDialog* dialog) override;
  void SetUiEditorDialog(CYrelDialog* dialog, BOOL flag) override { SetUiEditorRole(dialog, flag != FALSE); }
  BOOL IsUiEditorDialog(CYrelDialog* dialog) override;
  BOOL IsEditMode() override { return m_editMode; }

 private:
  CConfigurationManager();
  ~CConfigurationManager() override;
  HRESULT SetUpCommands();
  // The selected control moved or sized to a rectangle in its parent.
  HRESULT MoveSelection(const RECT& place, DISPID dispid);
  HRESULT SizeSelection(const RECT& place);
  HRESULT AddBodyDialogs(std::vector<std::unique_ptr<ConfigurationBodyEntry>>& body);
  int FindEntry(CYrelDialog* dialog) const;
  HRESULT MakeDialog(DialogEntry* entry, HWND parent);
  void DiscardNewDialog(int index);
  void RemoveEntry(int index);
  void FireListChanges();
  void FireSelectionChanges();
  int CloseFromFocus();
  int Exit();

  LONG m_refs = 1;
  CBuiltInCommandServer m_server;
  COwningArray<DialogEntry> m_dialogs;
  COwningArray<CSmallString> m_configurations;
  CPostedTexts m_posted;
  std::unique_ptr<CTabOrderEditor> m_tabOrder;
  CControlEditor* m_editor = nullptr;  // one reference
  HWND m_appWindow = nullptr;
  HWND m_selectedControl = nullptr;
  HWND m_activeDialog = nullptr;
  UINT m_destroyWindowMessage;
  UINT m_openFileMessage;
  UINT m_loadConfigMessage;
  bool m_closing = false;
  bool m_loading = false;
  bool m_developer = false;
  bool m_editMode = false;
  LONG m_listSelection = -1;
  RECT m_selectionRect = {0, 0, 0, 0};
  CSelectionPoints m_points;
};
