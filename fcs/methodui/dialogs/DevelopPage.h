#pragma once
// The pages of the method optimization window: child windows made from a
// dialog template of their own in place of a placeholder control of the
// owner, hosting the template's outside controls. CDevelopControlParent is
// the base of the three pages with what the owner drives them by.
//
// Ownership: members of their owner window; destroyed with its window.
// Threads: the host's main thread.
#include "fcs/methodui/link/FcsServerLink.h"
#include "platform/afx/Dialog.h"

class FcsDoc;
class CMethodOptimizationDlg;

class CDialogControlParent : public CDialog {
 public:
  CDialogControlParent() = default;
  // Called once after the page has been placed.
  virtual BOOL InitPage() { return FALSE; }
  UINT PlacingTemplate() const { return m_placingTemplate; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnEvent(UINT ctrlId, DISPID dispid, DISPPARAMS* params) override;
  // FALSE: a page made inside its owner leaves the focus where it is.
  // PlacePage shows the members once the page is in place.
  BOOL OnInitDialog() override { return FALSE; }
  void OnOK() override {}      // Enter and Escape belong to the owner
  void OnCancel() override {}

 private:
  friend BOOL PlacePage(CDialogControlParent& page, CWnd& owner, UINT templateId);
  UINT m_placingTemplate = 0;  // only while the window is made
};

class CDevelopControlParent : public CDialogControlParent {
 public:
  // Modes of ApplyPage.
  enum { kApplyQuiet = 0, kApplyBeforeMeasure = 1, kApplyBeforeStore = 2 };

  // Validates the page and writes its values into the current parameters.
  virtual BOOL ApplyPage(int mode);
  virtual BOOL ActivatePage() { return TRUE; }
  virtual void OnPageNotify(long code, VARIANT* parameter);

  void SetLinks(CFcsServerLink* link, CMethodOptimizationDlg* owner, FcsDoc* document) {
    m_link = link, m_owner = owner, m_document = document;
  }

  BOOL m_initialised = FALSE;
  LONG m_channels = 0;
  CFcsServerLink* m_link = nullptr;
  CMethodOptimizationDlg* m_owner = nullptr;
  FcsDoc* m_document = nullptr;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// Makes the page in place of the owner's control whose identifier is the
// template's; FALSE (the owner unchanged) when there is none or the page
// cannot be made.
BOOL PlacePage(CDialogControlParent& page, CWnd& owner, UINT templateId);
