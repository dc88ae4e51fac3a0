#pragma once
// CTabPageTable: the tab controls of one dialog, the pages of each (made
// from page templates whose controls are merged into the dialog's template)
// and, per page, each control with a visible and an enabled flag. Showing a
// page shows and enables its controls by their flags and hides and disables
// those of the tab control's other pages.
//
// Owned by its CDialogControlHelper, which it uses for its layout batches;
// lives on the dialog's window thread.
#include <memory>
#include <string>
#include <vector>

#include "platform/afx/Wnd.h"

class CDialogControlHelper;

class CTabPageTable {
 public:
  explicit CTabPageTable(CDialogControlHelper& helper) : m_helper(helper) {}

  // Merges the page template's controls into `dialogTemplate` (made from
  // the dialog's resource template on first use). FALSE when a template is missing.
  BOOL AddPage(std::unique_ptr<DialogTemplate>& dialogTemplate, UINT templateId, int tabId, UINT pageTemplateId);
  BOOL FillTabControls(CWnd* dialog);
  BOOL ShowPage(CWnd* dialog, int tabId);
  BOOL HandleMnemonic(CWnd* dialog, char character);
  BOOL SetControlVisible(int tabId, int controlId, BOOL visible);
  BOOL SetControlEnabled(int tabId, int controlId, BOOL enabled);
  BOOL SetControlState(int tabId, int controlId, BOOL flag);
  int GetPageOfControl(int tabId, int controlId) const;
  void FocusTabControl(CWnd* dialog, int tabId);
  BOOL IsTabControl(int tabId) const { return Find(tabId) != nullptr; }
  void Clear() { m_tabs.clear(); }

 private:
  struct PageControl {
    int id;
    BOOL visible, enabled;
  };
  struct Page {
    std::string name;  // with "&" before its mnemonic
    std::vector<PageControl> controls;
  };
  struct Tab {
    int id;
    std::vector<Page> pages;
  };
  Tab* Find(int tabId);
  const Tab* Find(int tabId) const;
  PageControl* FindControl(int tabId, int controlId);

  CDialogControlHelper& m_helper;
  std::vector<Tab> m_tabs;
};
