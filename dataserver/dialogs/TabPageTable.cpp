/*
 * Builds tabbed dialogs from one flat template: AddPage copies a page's controls into the dialog's
 * template before the window exists and records them per tab and page. Once the window is there,
 * FillTabControls creates the tabs, and ShowPage switches the controls by the selected index. The
 * tab index in the window equals the page's index in the record, and everything after AddPage
 * rests on that. The visible and enabled flags live in the record, so they survive while a page is
 * hidden.
 */
#include "dataserver/dialogs/TabPageTable.h"

#include <algorithm>
#include <cctype>

#include "dataserver/dialogs/DialogControlHelper.h"
#include "platform/afx/Dialog.h"
#include "platform/win/WinUser.h"

namespace {

const DialogItemTemplate* FindItem(const DialogTemplate& t, int id) {
  for (const DialogItemTemplate& item : t.items)
    if (item.id == id) return &item;
  return nullptr;
}

// The character after the first single "&", 0 when none.
char Mnemonic(const std::string& name) {
  // A doubled "&" stands for a literal one and is stepped over whole, so "A&&B&Cd" gives 'c'. An
  // "&" at the very end has no character after it and is not looked at.
  for (size_t i = 0; i + 1 < name.size(); ++i) {
    if (name[i] != '&') continue;
    if (name[i + 1] != '&') return static_cast<char>(std::tolower(static_cast<unsigned char>(name[i + 1])));
    ++i;
  }
  return 0;
}

// An id no control of the template or of the items being added has, from
// the top of the range down.
int UnusedId(const DialogTemplate& t, const std::vector<DialogItemTemplate>& adding) {
  // Starts below 0xFFFF because AddPage treats that value as "no id".
  for (int id = 0xFFFE;; --id)
    if (!FindItem(t, id) &&
        std::none_of(adding.begin(), adding.end(), [id](const DialogItemTemplate& item) { return item.id == id; }))
      return id;
}

HWND TabWindow(CWnd* dialog, int tabId) {
  return dialog && ::IsWindow(dialog->m_hWnd) ? ::GetDlgItem(dialog->m_hWnd, tabId) : nullptr;
}

}  // namespace

CTabPageTable::Tab* CTabPageTable::Find(int tabId) {
  for (Tab& tab : m_tabs)
    if (tab.id == tabId) return &tab;
  return nullptr;
}

const CTabPageTable::Tab* CTabPageTable::Find(int tabId) const {
  // The cast is harmless here, since the other overload changes nothing itself and the result is
  // const again.
  return const_cast<CTabPageTable*>(this)->Find(tabId);
}

CTabPageTable::PageControl* CTabPageTable::FindControl(int tabId, int controlId) {
  if (Tab* tab = Find(tabId))
    for (Page& page : tab->pages)
      for (PageControl& control : page.controls)
        if (control.id == controlId) return &control;
  return nullptr;
}

BOOL CTabPageTable::AddPage(std::unique_ptr<DialogTemplate>& dialogTemplate, UINT templateId, int tabId,
                            UINT pageTemplateId) {
  // The page is looked up before the dialog's template is made, so a missing page leaves a null
  // dialogTemplate null.
  const DialogTemplate* page = yrel::platform::FindDialogResource(AfxGetResourceHandle(), MAKEINTRESOURCE(pageTemplateId));
  if (!page) return FALSE;
  if (!dialogTemplate) {
    const DialogTemplate* base = yrel::platform::FindDialogResource(AfxGetResourceHandle(), MAKEINTRESOURCE(templateId));
    if (!base) return FALSE;
    dialogTemplate = std::make_unique<DialogTemplate>(*base);
  }
  const DialogItemTemplate* tabItem = FindItem(*dialogTemplate, tabId);
  if (!tabItem) return FALSE;
  const int x = tabItem->x, y = tabItem->y;
  // The page's controls follow the tab control, in front of the pages added
  // before: they come next in the tab order.
  auto insertAt = dialogTemplate->items.begin() + (tabItem - dialogTemplate->items.data()) + 1;
  // Reached after the lookups have succeeded, so a failed call records no tab.
  Tab* tab = Find(tabId);
  if (!tab) {
    m_tabs.push_back(Tab{tabId, {}});
    tab = &m_tabs.back();
  }
  // Page controls are laid out relative to the tab control's corner.
  Page added{page->caption, {}};
  // tabItem and insertAt point into the template's own vector and adding to it could invalidate
  // them. The new items are therefore gathered here and inserted in one step.
  std::vector<DialogItemTemplate> items;
  for (DialogItemTemplate item : page->items) {
    // A label without an id of its own gets one, so that each page shows
    // and hides its own labels.
    if (item.id == -1 || item.id == 0xFFFF) item.id = UnusedId(*dialogTemplate, items);
    // A control the page keeps hidden starts disabled as well.
    const BOOL visible = (item.style & WS_VISIBLE) != 0;
    added.controls.push_back({item.id, visible, visible});
    // With the tab control at (10, 20), a control at (5, 5) on its page lands at (15, 25) in the
    // dialog.
    item.x += x;
    item.y += y;
    items.push_back(std::move(item));
  }
  dialogTemplate->items.insert(insertAt, std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
  tab->pages.push_back(std::move(added));
  return TRUE;
}

// Can run again for the same dialog: the old tabs are deleted first, so none appear twice. Tab
// controls that the dialog lacks are skipped.
BOOL CTabPageTable::FillTabControls(CWnd* dialog) {
  for (const Tab& tab : m_tabs) {
    HWND control = TabWindow(dialog, tab.id);
    if (!control) continue;
    ::SendMessageA(control, TCM_DELETEALLITEMS, 0, 0);
    for (size_t i = 0; i < tab.pages.size(); ++i) {
      TCITEMA item{};
      item.mask = TCIF_TEXT;
      // pszText is not const, so the message gets a copy of the name.
      std::string name = tab.pages[i].name;
      item.pszText = name.data();
      ::SendMessageA(control, TCM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&item));
    }
    // The pages' controls are the tab control's siblings: beneath them it
    // frames them, above them its face would hide them.
    ::SetWindowPos(control, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ShowPage(dialog, tab.id);
  }
  return TRUE;
}

// Applies the recorded flags to the windows. It has to run again after a flag of the shown page
// changes, because the setters touch the record alone.
BOOL CTabPageTable::ShowPage(CWnd* dialog, int tabId) {
  const Tab* tab = Find(tabId);
  HWND control = TabWindow(dialog, tabId);
  if (!tab || !control) return FALSE;
  // Without a selection this is -1, which matches no page, so all pages are hidden.
  const int selected = static_cast<int>(::SendMessageA(control, TCM_GETCURSEL, 0, 0));
  // A batch the caller has already opened stays open, so several changes can be laid out together;
  // otherwise this call opens and closes its own.
  const bool batchOpen = m_helper.IsLayoutOpen();
  if (!batchOpen) m_helper.BeginControlLayout();
  BOOL all = TRUE;
  for (size_t i = 0; i < tab->pages.size(); ++i) {
    const bool shown = static_cast<int>(i) == selected;
    for (const PageControl& c : tab->pages[i].controls) {
      // "&=" does not short-circuit: a control that fails makes the result FALSE, but the rest are
      // still switched.
      all &= CDialogControlHelper::EnableControl(dialog, c.id, shown && c.enabled);
      all &= m_helper.ShowControl(dialog, c.id, shown && c.visible);
    }
  }
  if (!batchOpen) m_helper.EndControlLayout();
  return all;
}

BOOL CTabPageTable::HandleMnemonic(CWnd* dialog, char character) {
  const char wanted = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
  if (!wanted) return FALSE;
  // With the same mnemonic on two pages, the one added first wins, in the order of the tab
  // controls and then of their pages.
  for (const Tab& tab : m_tabs) {
    HWND control = TabWindow(dialog, tab.id);
    if (!control) continue;
    for (size_t i = 0; i < tab.pages.size(); ++i) {
      if (Mnemonic(tab.pages[i].name) != wanted) continue;
      FocusTabControl(dialog, tab.id);
      ::SendMessageA(control, TCM_SETCURSEL, i, 0);
      // TCM_SETCURSEL changes the tab without notifying the parent. The notification is sent by
      // hand so the dialog reacts as it does to a click.
      NMHDR header{control, static_cast<UINT_PTR>(tab.id), TCN_SELCHANGE};
      ::SendMessageA(dialog->m_hWnd, WM_NOTIFY, static_cast<WPARAM>(tab.id), reinterpret_cast<LPARAM>(&header));
      return TRUE;
    }
  }
  return FALSE;
}

BOOL CTabPageTable::SetControlVisible(int tabId, int controlId, BOOL visible) {
  PageControl* control = FindControl(tabId, controlId);
  if (!control) return FALSE;
  control->visible = visible;
  return TRUE;
}

BOOL CTabPageTable::SetControlEnabled(int tabId, int controlId, BOOL enabled) {
  PageControl* control = FindControl(tabId, controlId);
  if (!control) return FALSE;
  control->enabled = enabled;
  return TRUE;
}

BOOL CTabPageTable::SetControlState(int tabId, int controlId, BOOL flag) {
  // Both setters run before the results are combined, so one cannot keep the other from being
  // called.
  BOOL visible = SetControlVisible(tabId, controlId, flag);
  BOOL enabled = SetControlEnabled(tabId, controlId, flag);
  return visible && enabled;
}

// The result counts from 0; -1 means either that the tab control is unknown or that none of its
// pages has the control.
int CTabPageTable::GetPageOfControl(int tabId, int controlId) const {
  const Tab* tab = Find(tabId);
  if (!tab) return -1;
  for (size_t i = 0; i < tab->pages.size(); ++i)
    for (const PageControl& c : tab->pages[i].controls)
      if (c.id == controlId) return static_cast<int>(i);
  return -1;
}

void CTabPageTable::FocusTabControl(CWnd* dialog, int tabId) {
  HWND control = Find(tabId) ? TabWindow(dialog, tabId) : nullptr;
  // TRUE in lParam says that wParam is a window handle, not a direction. Going through the dialog
  // instead of SetFocus keeps its default button in step.
  if (control) ::SendMessageA(dialog->m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
}
