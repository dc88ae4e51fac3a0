#pragma once
// CDialogMenu: a dialog's menu bar and keyboard shortcuts, bound to commands
// of the distributor. Each item that names a command is a client of it; the
// bar is built from the items' levels and the commands' states, and rebuilt
// whenever a bound command changes. Shortcut texts become accelerators.
// Menu identifiers are small numbers mapped to the items' client handles
// through a table, so no handle is cut to the 16 bits of WM_COMMAND.
//
// Owner: the dialog it is a base of, which gives the COM identity and the
// window. Holds one reference on its distributor. Threads: the main thread.
#include <vector>

#include "dataserver/foundation/OwningArray.h"
#include "interfaces/main/IYrelDialogMenu.h"
#include "interfaces/uiroot/Frontis.h"
#include "platform/com/Storage.h"
#include "platform/win/Accelerators.h"

struct CDialogMenuItem {
  LONG level = 0;          // 0: on the bar, 1: in a popup of the bar, ...
  CSmallString text;       // "<string>" shows the command's string value
  CSmallString command;    // empty: no command
  CSmallString shortcut;   // shown after a tab in popups; parsed into accelerators
  BOOL separator = FALSE;
  LONG clientHandle = 0;   // the distributor's, 0 while unregistered; not saved
};

// One accelerator entry parsed from a shortcut text.
struct ShortcutKey {
  BYTE flags;  // FVIRTKEY with FCONTROL, FSHIFT, FALT
  WORD key;
  bool operator==(const ShortcutKey&) const = default;
};
// The keys of a shortcut text: blank-separated tokens such as "Ctrl+Shift+F5",
// "Shift+Del", "Alt+Bksp", "Ctrl+S"; a token names one key, so "Ctrl+Del" is
// Ctrl+Delete only. Tokens that name no key give nothing.
std::vector<ShortcutKey> ParseShortcutText(const char* text);

class CDialogMenu : public IYrelDialogMenu, public IYrelCommandClient {
 public:
  static constexpr UINT kFirstMenuId = 0x1000;

  CDialogMenu() = default;
  CDialogMenu(const CDialogMenu&) = delete;
  CDialogMenu& operator=(const CDialogMenu&) = delete;
  virtual ~CDialogMenu();

  // The window the menu bar belongs to (null before creation).
  virtual HWND GetMenuWindow() const = 0;

  // IYrelDialogMenu.
  STDMETHOD(InsertItem)(LONG index) override;
  STDMETHOD(RemoveItem)(LONG index) override;
  STDMETHOD(GetCount)(LONG* count) override;
  STDMETHOD(Rebuild)() override;
  STDMETHOD(GetText)(LONG index, BSTR* text) override;
  STDMETHOD(SetText)(LONG index, BSTR text) override;
  STDMETHOD(GetCommand)(LONG index, BSTR* command) override;
  STDMETHOD(SetCommand)(LONG index, BSTR command) override;
  STDMETHOD(GetShortcut)(LONG index, BSTR* shortcut) override;
  STDMETHOD(SetShortcut)(LONG index, BSTR shortcut) override;
  STDMETHOD(GetLevel)(LONG index, LONG* level) override;
  STDMETHOD(SetLevel)(LONG index, LONG level) override;
  STDMETHOD(GetSeparator)(LONG index, VARIANT_BOOL* separator) override;
  STDMETHOD(SetSeparator)(LONG index, VARIANT_BOOL separator) override;
  STDMETHOD(GetLocked)(VARIANT_BOOL* locked) override;
  STDMETHOD(SetLocked)(VARIANT_BOOL locked) override;

  // IYrelCommandClient.
  STDMETHOD(SetCommandDistributor)(IYrelCommandDistributor* distributor) override;
  STDMETHOD(OnCommandChanged)(LONG handle) override;
  STDMETHOD(OnCommandListChanged)(LONG handle) override;

  HRESULT RegisterClients();
  HRESULT UnregisterClients();
  // A WM_COMMAND id from the menu or an accelerator; true when a command ran.
  BOOL ExecuteMenuCommand(UINT id);
  BOOL TranslateAccelerator(MSG* message);
  HRESULT RebuildAccelerators();
  HMENU BuildMenuBar(bool showAll);
  void RemoveAllItems();
  // The menu block of a dialog record: its length, a header (length 12, item
  // count, version 1), then per item a length, its text, command and
  // shortcut (string values), its level and separator flag (long values).
  HRESULT Save(IStream* stream);
  HRESULT Load(IStream* stream);

  HACCEL GetAcceleratorTable() const { return m_accelerators; }
  CDialogMenuItem* GetItem(int index) { return index >= 0 && index < m_items.GetCount() ? m_items.GetAt(index) : nullptr; }
  // The menu identifier of a client handle (0 for none).
  UINT MenuIdOf(LONG handle);

 private:
  bool BuildMenu(HMENU& menu, int& index, LONG level, bool hideShortcuts, bool showAll);
  bool Flag(HRESULT (IYrelCommandDistributor::*query)(LONG, VARIANT_BOOL*), LONG handle);
  IYrelCommandClient* Client() { return static_cast<IYrelCommandClient*>(this); }

  COwningArray<CDialogMenuItem> m_items;
  IYrelCommandDistributor* m_distributor = nullptr;
  BOOL m_locked = TRUE;
  HACCEL m_accelerators = nullptr;
  std::vector<LONG> m_menuIds;  // menu id - kFirstMenuId -> client handle
};
