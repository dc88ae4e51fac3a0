/*
 * Turns a flat list of items with levels into a window's menu bar and accelerator table, and runs
 * the distributor's command when an id comes back from either. Registration gives an item its
 * client handle, MenuIdOf maps that handle to a small id, and ExecuteMenuCommand maps the id back.
 * Rebuild, reached from a command change, a lock change or Load, makes bar and accelerators anew
 * from the current items. Handles mean something only to the distributor that gave them, so they
 * are given back before the distributor or the loaded items are replaced.
 */
#include "main/dialogs/DialogMenu.h"

#include <cstring>
#include <string>

#include "main/dialogs/StreamValues.h"
#include "platform/com/Bstr.h"
#include "platform/win/Menus.h"
#include "platform/win/VirtualKeys.h"

using yrel::com::BstrFromUtf8;
using yrel::com::BstrToUtf8;

namespace {

// The comparison is clipped at the end of the text, so a rest shorter than the prefix is simply
// unequal.
bool StartsWith(const std::string& text, size_t at, const char* prefix) {
  return text.compare(at, std::strlen(prefix), prefix) == 0;
}

// One token: modifiers, then the key's name.
bool ParseToken(const std::string& token, ShortcutKey* key) {
  BYTE flags = FVIRTKEY;
  size_t at = 0;
  // Goes round until no prefix matches, so modifiers may come in any order: of "Shift+Ctrl+F5" the
  // first round takes Shift+ and the second Ctrl+. A modifier already taken is not matched again,
  // so "Ctrl+Ctrl+S" leaves "Ctrl+S" as the key's name and is refused.
  for (bool more = true; more;) {
    more = false;
    for (auto [name, flag] : {std::pair{"Ctrl+", FCONTROL}, std::pair{"Shift+", FSHIFT}, std::pair{"Alt+", FALT}}) {
      if (StartsWith(token, at, name) && !(flags & flag)) {
        flags |= static_cast<BYTE>(flag);
        at += std::strlen(name);
        more = true;
      }
    }
  }
  const std::string name = token.substr(at);
  // The whole name is compared, so "F12" is not taken for F1; "F5" gives VK_F1 + 4.
  for (int n = 12; n >= 1; --n) {
    if (name == "F" + std::to_string(n)) {
      *key = {flags, static_cast<WORD>(VK_F1 + n - 1)};
      return true;
    }
  }
  if (name == "Ins") return *key = {flags, VK_INSERT}, true;
  if (name == "Del") return *key = {flags, VK_DELETE}, true;
  if (name == "Bksp") return *key = {flags, VK_BACK}, true;
  // A capital letter or a digit only with Ctrl: a plain one is typing.
  // Digits too: the menu shows "Ctrl+1", and a shortcut it shows must work.
  if (name.size() == 1 && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= '0' && name[0] <= '9')) &&
      (flags & FCONTROL))
    return *key = {flags, static_cast<WORD>(name[0])}, true;
  // "Alt+S" and "Ctrl+s" end here too: a letter counts only as a capital and with Ctrl.
  return false;
}

BSTR NewBstr(const CSmallString& text) { return text.AllocSysString(); }

}  // namespace

// Commas separate tokens as blanks do: "Ctrl+S, Shift+Del" gives two keys in that order. A null
// text gives none.
std::vector<ShortcutKey> ParseShortcutText(const char* text) {
  std::vector<ShortcutKey> keys;
  if (!text) return keys;
  const std::string all(text);
  size_t at = 0;
  while (at < all.size()) {
    while (at < all.size() && (all[at] == ' ' || all[at] == ',')) ++at;
    size_t end = at;
    while (end < all.size() && all[end] != ' ' && all[end] != ',') ++end;
    ShortcutKey key{};
    // Blanks at the end of the text leave an empty token here. A token without a key is dropped
    // and the ones after it still count.
    if (end > at && ParseToken(all.substr(at, end - at), &key)) keys.push_back(key);
    at = end;
  }
  return keys;
}

CDialogMenu::~CDialogMenu() {
  if (m_accelerators) DestroyAcceleratorTable(m_accelerators);
  if (m_distributor) m_distributor->Release();
  m_distributor = nullptr;
  m_items.RemoveAll();
}

// Finds the handle's id or appends the handle to the table. Entries are not removed when items go,
// so an id already in a menu or accelerator table keeps its handle across rebuilds. The first
// handle gets 0x1000, the next 0x1001; 0 means no id.
UINT CDialogMenu::MenuIdOf(LONG handle) {
  if (handle == 0) return 0;
  for (size_t i = 0; i < m_menuIds.size(); ++i)
    if (m_menuIds[i] == handle) return kFirstMenuId + static_cast<UINT>(i);
  if (kFirstMenuId + m_menuIds.size() > 0xFFFF) return 0;  // no room left below 16 bits
  m_menuIds.push_back(handle);
  return kFirstMenuId + static_cast<UINT>(m_menuIds.size() - 1);
}

// IYrelDialogMenu.

#define YREL_ITEM_(index)                                      \
  CDialogMenuItem* item = GetItem(index);                      \
  if (!item) return E_INVALIDARG

STDMETHODIMP CDialogMenu::InsertItem(LONG index) {
  // An index equal to the count appends.
  if (index < 0 || index > m_items.GetCount()) return E_INVALIDARG;
  return m_items.InsertNewAt(index) ? S_OK : E_OUTOFMEMORY;
}

STDMETHODIMP CDialogMenu::RemoveItem(LONG index) {
  YREL_ITEM_(index);
  // Done while the item still exists, since it holds the only handle by which the registration can
  // be ended.
  if (item->clientHandle && m_distributor) m_distributor->UnregisterCommandClient(item->clientHandle, Client());
  m_items.RemoveAt(index);
  return S_OK;
}

STDMETHODIMP CDialogMenu::GetCount(LONG* count) {
  if (!count) return E_INVALIDARG;
  *count = m_items.GetCount();
  return S_OK;
}

// The text goes out as a new BSTR that the caller frees. The index is checked before the pointer.
#define YREL_TEXT_GET_(Name, field)                                \
  STDMETHODIMP CDialogMenu::Name(LONG index, BSTR* out) {          \
    YREL_ITEM_(index);                                             \
    if (!out) return E_INVALIDARG;                                 \
    *out = NewBstr(item->field);                                   \
    return *out ? S_OK : E_OUTOFMEMORY;                            \
  }
// These setters only store the text; the bar and the accelerators pick it up at the next Rebuild.
#define YREL_TEXT_SET_(Name, field)                                         \
  STDMETHODIMP CDialogMenu::Name(LONG index, BSTR value) {                  \
    YREL_ITEM_(index);                                                      \
    return item->field.Assign(BstrToUtf8(value).c_str()) ? S_OK : E_OUTOFMEMORY; \
  }
// Of the three texts only the command has its setter written out, because changing it also changes
// the item's registration.
YREL_TEXT_GET_(GetText, text)
YREL_TEXT_SET_(SetText, text)
YREL_TEXT_GET_(GetCommand, command)
YREL_TEXT_GET_(GetShortcut, shortcut)
YREL_TEXT_SET_(SetShortcut, shortcut)

STDMETHODIMP CDialogMenu::SetCommand(LONG index, BSTR command) {
  YREL_ITEM_(index);
  if (!item->command.Assign(BstrToUtf8(command).c_str())) return E_OUTOFMEMORY;
  // Without a distributor the name just waits in the item until SetCommandDistributor registers it
  // through RegisterClients.
  if (!m_distributor) return S_OK;
  // The old registration ends before its handle is overwritten. An empty command leaves the item
  // with handle 0.
  if (item->clientHandle) m_distributor->UnregisterCommandClient(item->clientHandle, Client());
  item->clientHandle = 0;
  if (item->command.GetLength()) {
    BSTR name = NewBstr(item->command);
    if (name) m_distributor->RegisterCommandClient(name, Client(), &item->clientHandle);
    SysFreeString(name);
  }
  return S_OK;
}

STDMETHODIMP CDialogMenu::GetLevel(LONG index, LONG* level) {
  YREL_ITEM_(index);
  if (!level) return E_INVALIDARG;
  *level = item->level;
  return S_OK;
}

STDMETHODIMP CDialogMenu::SetLevel(LONG index, LONG level) {
  YREL_ITEM_(index);
  // BuildMenu starts at level 0 and returns at a lower one, so a negative level would cut the bar
  // off at this item.
  if (level < 0) return E_INVALIDARG;
  item->level = level;
  return S_OK;
}

STDMETHODIMP CDialogMenu::GetSeparator(LONG index, VARIANT_BOOL* separator) {
  YREL_ITEM_(index);
  if (!separator) return E_INVALIDARG;
  *separator = item->separator ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

STDMETHODIMP CDialogMenu::SetSeparator(LONG index, VARIANT_BOOL separator) {
  YREL_ITEM_(index);
  item->separator = separator ? 1 : 0;
  return S_OK;
}

STDMETHODIMP CDialogMenu::GetLocked(VARIANT_BOOL* locked) {
  if (!locked) return E_INVALIDARG;
  *locked = m_locked ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

// An unlocked menu also shows items whose commands are invisible, so a change of state needs a
// rebuild; setting the same state again does nothing.
STDMETHODIMP CDialogMenu::SetLocked(VARIANT_BOOL locked) {
  const BOOL flag = locked ? TRUE : FALSE;
  if (flag == m_locked) return S_OK;
  m_locked = flag;
  return Rebuild();
}

// IYrelCommandClient.

STDMETHODIMP CDialogMenu::SetCommandDistributor(IYrelCommandDistributor* distributor) {
  // The order matters: the handles go back to the old distributor while it is still held, and the
  // new one is referenced before the old is released, so passing the current distributor again
  // cannot destroy it in between.
  UnregisterClients();
  if (distributor) distributor->AddRef();
  if (m_distributor) m_distributor->Release();
  m_distributor = distributor;
  return distributor ? RegisterClients() : S_OK;
}

// Visibility, enabled state and "<string>" values are all read while building, so a change of one
// command rebuilds everything.
STDMETHODIMP CDialogMenu::OnCommandChanged(LONG) { return Rebuild(); }

// The menu shows nothing from a command's list.
STDMETHODIMP CDialogMenu::OnCommandListChanged(LONG) { return S_OK; }

HRESULT CDialogMenu::RegisterClients() {
  if (!m_distributor) return E_UNEXPECTED;
  for (int i = 0; i < m_items.GetCount(); ++i) {
    CDialogMenuItem* item = m_items.GetAt(i);
    if (!item || item->command.GetLength() == 0) continue;
    // The item may already be registered, through SetCommand for example; ending that first keeps
    // it to one registration.
    if (item->clientHandle) m_distributor->UnregisterCommandClient(item->clientHandle, Client());
    item->clientHandle = 0;
    BSTR name = NewBstr(item->command);
    if (name) m_distributor->RegisterCommandClient(name, Client(), &item->clientHandle);
    SysFreeString(name);
  }
  return S_OK;
}

HRESULT CDialogMenu::UnregisterClients() {
  bool stillHeld = false;
  for (int i = 0; i < m_items.GetCount(); ++i) {
    CDialogMenuItem* item = m_items.GetAt(i);
    if (!item || !item->clientHandle) continue;
    // Without a distributor a handle cannot be given back: it is kept, and the result becomes
    // E_UNEXPECTED.
    if (!m_distributor) {
      stillHeld = true;
      continue;
    }
    m_distributor->UnregisterCommandClient(item->clientHandle, Client());
    item->clientHandle = 0;
  }
  return stillHeld ? E_UNEXPECTED : S_OK;
}

// The handles go with the items, so UnregisterClients has to run before this, the order Load
// follows.
void CDialogMenu::RemoveAllItems() { m_items.RemoveAll(); }

BOOL CDialogMenu::ExecuteMenuCommand(UINT id) {
  if (id == 0 || !m_distributor || m_items.GetCount() == 0) return FALSE;
  if (id < kFirstMenuId || id - kFirstMenuId >= m_menuIds.size()) return FALSE;
  // Id 0x1002 is entry 2 of the table. MenuIdOf never stores handle 0, so the search below cannot
  // match an unregistered item.
  const LONG handle = m_menuIds[id - kFirstMenuId];
  IYrelCommandDistributor* distributor = m_distributor;
  distributor->AddRef();  // an execution may rebuild or detach the menu
  BOOL done = FALSE;
  // Count and item are fetched anew each round, as an execution may change the items. After a
  // failure the search goes on to another item with the same handle; the first success ends it.
  for (int i = 0; i < m_items.GetCount() && !done; ++i) {
    CDialogMenuItem* item = m_items.GetAt(i);
    if (!item || item->clientHandle != handle) continue;
    if (SUCCEEDED(distributor->ExecuteCommand(handle))) done = TRUE;
    else MessageBeep(static_cast<UINT>(-1));
  }
  distributor->Release();
  return done;
}

BOOL CDialogMenu::TranslateAccelerator(MSG* message) {
  if (!m_accelerators) return FALSE;
  // For a matching key the system sends the menu window a WM_COMMAND with the entry's id, the same
  // kind of id ExecuteMenuCommand takes.
  return ::TranslateAccelerator(GetMenuWindow(), m_accelerators, message) ? TRUE : FALSE;
}

// Building.

bool CDialogMenu::Flag(HRESULT (IYrelCommandDistributor::*query)(LONG, VARIANT_BOOL*), LONG handle) {
  // Handle 0, no distributor and a failed query all read as false, so an item without a
  // registration is greyed, and hidden unless everything is shown.
  if (!handle || !m_distributor) return false;
  VARIANT_BOOL value = VARIANT_FALSE;
  return SUCCEEDED((m_distributor->*query)(handle, &value)) && value != VARIANT_FALSE;
}

STDMETHODIMP CDialogMenu::Rebuild() {
  HWND window = GetMenuWindow();
  if (!window) return S_OK;
  HMENU old = GetMenu(window);
  HMENU bar = BuildMenuBar(!m_locked);
  // The old bar is destroyed only once the window has let go of it. A null bar takes the menu off
  // the window, and a bar the window refused is destroyed here because nobody else owns it.
  if (SetMenu(window, bar)) {
    if (old && old != bar) DestroyMenu(old);
  } else if (bar) {
    DestroyMenu(bar);
  }
  DrawMenuBar(window);
  return RebuildAccelerators();
}

HMENU CDialogMenu::BuildMenuBar(bool showAll) {
  if (!m_distributor) return nullptr;
  HMENU menu = nullptr;
  int index = 0;
  // A list with nothing to show succeeds with a null menu. After a failure the partly built menu
  // is destroyed along with the popups already attached to it.
  if (!BuildMenu(menu, index, 0, true, showAll)) {
    if (menu) DestroyMenu(menu);
    return nullptr;
  }
  return menu;
}

// Appends the items of one level to the menu and returns at the first item of a lower level,
// leaving index on it for the caller. The menu is created with its first entry, so it stays null
// when nothing is shown. With levels 0, 1, 1, 0 the first item becomes a popup of two, and the
// walk goes on at index 3.
bool CDialogMenu::BuildMenu(HMENU& menu, int& index, LONG level, bool hideShortcuts, bool showAll) {
  auto ensure = [&menu] { return menu || (menu = CreateMenu()) != nullptr; };
  bool pendingSeparator = false;
  bool plainAppended = false;
  while (index < m_items.GetCount()) {
    CDialogMenuItem* item = m_items.GetAt(index);
    if (!item) return false;
    if (item->level > level) {
      // Deeper items without a heading of their own join this same menu: with levels 0, 2 the
      // popup of the first item holds the second directly.
      if (!BuildMenu(menu, index, level + 1, hideShortcuts, showAll)) return false;
      continue;
    }
    if (item->level < level) return true;
    const CDialogMenuItem* next = index + 1 < m_items.GetCount() ? m_items.GetAt(index + 1) : nullptr;
    // At the end of the list -1 lies below every level, so the last item is not taken for a
    // heading.
    const LONG nextLevel = next ? next->level : -1;
    if (nextLevel > level) {
      // A separator cannot open a popup: it is added at once, and the deeper items after it land
      // in this menu.
      if (item->separator) {
        if (!ensure() || !AppendMenu(menu, MF_SEPARATOR | MF_BYPOSITION, 0, nullptr)) return false;
        ++index;
        continue;
      }
      // A heading without a command is visible, unlike a plain item without one.
      bool visible = item->clientHandle ? Flag(&IYrelCommandDistributor::IsVisible, item->clientHandle) : true;
      if (showAll) visible = true;
      HMENU popup = nullptr;
      // The popup is built even for a hidden heading, because that walk is what moves inner past
      // the deeper items.
      int inner = index + 1;
      if (!BuildMenu(popup, inner, level + 1, false, showAll)) {
        if (popup) DestroyMenu(popup);
        return false;
      }
      // Null when none of the deeper items is shown; the heading is then left out as well.
      if (popup) {
        if (visible && ensure()) {
          AppendMenu(menu, MF_POPUP | MF_BYPOSITION, reinterpret_cast<UINT_PTR>(popup), item->text);
        } else {
          // Only an attached popup is destroyed with its parent menu, so this one must go here.
          DestroyMenu(popup);
        }
      }
      index = inner;
      continue;
    }
    if (item->separator) {
      // Held back until a visible plain item follows an earlier one, so a leading or trailing
      // separator draws no line and a run of them draws one.
      pendingSeparator = true;
    } else {
      const bool enabled = Flag(&IYrelCommandDistributor::IsEnabled, item->clientHandle);
      const bool visible = showAll || Flag(&IYrelCommandDistributor::IsVisible, item->clientHandle);
      if (visible) {
        if (!ensure()) return false;
        if (pendingSeparator && plainAppended && !AppendMenu(menu, MF_SEPARATOR | MF_BYPOSITION, 0, nullptr))
          return false;
        pendingSeparator = false;
        // A copy, so the item keeps its placeholder and the next rebuild can fill in the current
        // value. When the value cannot be read, the placeholder becomes empty.
        CSmallString caption = item->text;
        if (caption.Find("<string>") >= 0) {
          CSmallString value;
          BSTR text = nullptr;
          if (item->clientHandle && m_distributor && SUCCEEDED(m_distributor->GetStringValue(item->clientHandle, &text)))
            value.Assign(BstrToUtf8(text).c_str());
          SysFreeString(text);
          caption.Replace("<string>", value);
        }
        // The tab puts the shortcut in the popup's right-hand column; the bar has no such column
        // and passes hideShortcuts.
        if (item->shortcut.GetLength() && !hideShortcuts) caption.AppendFormat("\t%s", item->shortcut.GetText());
        const UINT flags = MF_BYPOSITION | (enabled ? 0 : MF_GRAYED | MF_DISABLED);
        // An item without a handle gets id 0, which ExecuteMenuCommand refuses.
        if (!AppendMenu(menu, flags, MenuIdOf(item->clientHandle), caption)) return false;
        plainAppended = true;
      }
    }
    ++index;
    if (nextLevel < level) return true;
  }
  return true;
}

HRESULT CDialogMenu::RebuildAccelerators() {
  if (m_accelerators) DestroyAcceleratorTable(m_accelerators);
  // Cleared at once, so an early return leaves no destroyed table behind.
  m_accelerators = nullptr;
  std::vector<ACCEL> entries;
  for (int i = 0; i < m_items.GetCount(); ++i) {
    CDialogMenuItem* item = m_items.GetAt(i);
    if (!item) return E_UNEXPECTED;
    // Visibility is not asked here: an item left off the bar keeps its shortcut.
    if (item->separator || !item->clientHandle || item->shortcut.GetLength() == 0) continue;
    const WORD command = static_cast<WORD>(MenuIdOf(item->clientHandle));
    if (!command) continue;
    // One shortcut text may name several keys, each an entry with the same id.
    for (const ShortcutKey& key : ParseShortcutText(item->shortcut)) entries.push_back({key.flags, key.key, command});
  }
  // Without entries the table stays null, and TranslateAccelerator then passes every message by.
  if (entries.empty()) return S_OK;
  m_accelerators = CreateAcceleratorTable(entries.data(), static_cast<int>(entries.size()));
  return m_accelerators ? S_OK : E_OUTOFMEMORY;
}

// The menu block.

HRESULT CDialogMenu::Save(IStream* stream) {
  if (!stream) return E_POINTER;
  ULONGLONG block = 0, header = 0;
  HRESULT hr = StreamPosition(stream, &block);
  // Each length is written as 0 and patched once the end of its block is known. Lengths count
  // their own word, so a menu without items has header length 12 and block length 16.
  if (SUCCEEDED(hr)) hr = WriteWord(stream, 0);
  if (SUCCEEDED(hr)) hr = StreamPosition(stream, &header);
  if (SUCCEEDED(hr)) hr = WriteWord(stream, 0);
  if (SUCCEEDED(hr)) hr = WriteWord(stream, static_cast<ULONG>(m_items.GetCount()));
  if (SUCCEEDED(hr)) hr = WriteWord(stream, 1);
  if (SUCCEEDED(hr)) hr = PatchBlockLength(stream, header);
  for (int i = 0; SUCCEEDED(hr) && i < m_items.GetCount(); ++i) {
    const CDialogMenuItem* item = m_items.GetAt(i);
    if (!item) return E_UNEXPECTED;
    ULONGLONG start = 0;
    hr = StreamPosition(stream, &start);
    if (SUCCEEDED(hr)) hr = WriteWord(stream, 0);
    if (SUCCEEDED(hr)) hr = WriteStringValue(item->text, stream);
    if (SUCCEEDED(hr)) hr = WriteStringValue(item->command, stream);
    if (SUCCEEDED(hr)) hr = WriteStringValue(item->shortcut, stream);
    if (SUCCEEDED(hr)) hr = WriteLongValue(item->level, stream);
    if (SUCCEEDED(hr)) hr = WriteLongValue(item->separator, stream);
    if (SUCCEEDED(hr)) hr = PatchBlockLength(stream, start);
  }
  if (SUCCEEDED(hr)) hr = PatchBlockLength(stream, block);
  return hr;
}

HRESULT CDialogMenu::Load(IStream* stream) {
  if (!stream) return E_POINTER;
  ULONGLONG block = 0, header = 0;
  ULONG blockLength = 0, headerLength = 0, count = 0, version = 0;
  HRESULT hr = StreamPosition(stream, &block);
  if (SUCCEEDED(hr)) hr = ReadWord(stream, &blockLength);
  if (SUCCEEDED(hr)) hr = StreamPosition(stream, &header);
  if (SUCCEEDED(hr)) hr = ReadWord(stream, &headerLength);
  if (SUCCEEDED(hr)) hr = ReadWord(stream, &count);
  if (SUCCEEDED(hr)) hr = ReadWord(stream, &version);
  if (FAILED(hr)) return hr;
  // Each item takes at least its length word: a count the block cannot hold is refused.
  if (headerLength < 12 || count > blockLength / 4) return E_FAIL;
  // Goes by the stored header length, so a header longer than the three words read here is skipped
  // whole.
  if (HRESULT seek = SeekStream(stream, header + headerLength); FAILED(seek)) return seek;
  // Nothing is given up before the header has been accepted; from here on the former items are
  // gone, even if a later read fails.
  UnregisterClients();
  m_items.RemoveAll();
  for (ULONG i = 0; i < count; ++i) {
    ULONGLONG start = 0;
    ULONG length = 0;
    CDialogMenuItem* item = m_items.InsertNewAt(static_cast<int>(i));
    if (!item) return E_OUTOFMEMORY;
    LONG separator = 0;
    hr = StreamPosition(stream, &start);
    if (SUCCEEDED(hr)) hr = ReadWord(stream, &length);
    if (SUCCEEDED(hr)) hr = ReadStringValue(item->text, stream);
    if (SUCCEEDED(hr)) hr = ReadStringValue(item->command, stream);
    if (SUCCEEDED(hr)) hr = ReadStringValue(item->shortcut, stream);
    if (SUCCEEDED(hr)) hr = ReadLongValue(&item->level, stream);
    // The same limit as in SetLevel.
    if (SUCCEEDED(hr) && item->level < 0) hr = E_FAIL;
    if (SUCCEEDED(hr)) hr = ReadLongValue(&separator, stream);
    if (FAILED(hr)) return hr;
    item->separator = separator;
    // Goes to the item's stored end, past whatever follows the separator flag.
    if (HRESULT seek = SeekStream(stream, start + length); FAILED(seek)) return seek;
  }
  if (HRESULT seek = SeekStream(stream, block + blockLength); FAILED(seek)) return seek;
  // Registration comes before the rebuild, which needs the handles to ask for each command's
  // state.
  if (HRESULT registered = RegisterClients(); FAILED(registered)) return registered;
  return Rebuild();
}
