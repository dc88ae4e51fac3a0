#pragma once
// CDyeSelectPopup: a borderless popup in which the user picks a dye of the
// spectra database, like a drop-down list: the dye tree, the spectrum of the
// dye in hand with its MBS, excitation and objective, and "Select" and
// "Delete" buttons. "Select" (or Enter on a dye) tells the owner by a sent
// WM_COMMAND (the command id, the popup's window) and hides the popup; any
// other key, a click outside it (also on another window of the program) or
// switching to another application hides it without a choice.
//
// Owned by its owner's object, which makes it once, calls Show each time
// and deletes it; the window is made on the first Show and only hidden
// after, so the tree keeps what the user opened. The database pointer
// stays the owner's. Used on the window thread.
#include <memory>

#include "dataserver/databases/KqvDyeTreeControl.h"
#include "dataserver/databases/SpectraDatabaseAccess.h"
#include "dataserver/databases/SpectrumDiagram.h"
#include "dataserver/toolbars/controls/KqvToolbarControl.h"
#include "platform/afx/FrameWnd.h"

inline constexpr UINT kPopupSelectCommand = 1;
inline constexpr UINT kPopupDeleteCommand = 2646;

class CDyeSelectPopup : public CMiniFrameWnd {
  DECLARE_DYNCREATE(CDyeSelectPopup)
 public:
  CDyeSelectPopup();
  ~CDyeSelectPopup() override;

  // `anchor` in screen coordinates: the popup opens to its right, or below
  // it when there is no room. FALSE without a database or when a window
  // cannot be made.
  BOOL Show(IUnknown* database, CWnd* owner, UINT commandId, const RECT& anchor);
  // The chosen dye's fields (wavelengths in metres); FALSE when memory runs out.
  BOOL GetResult(CSafeString& name, CSafeString& mbs, CSafeString& objective, CDynArray<double>& intensities,
                 CDynArray<double>& wavelengths, CDynArray<double>& excitation) const;

  CKqvDyeTreeControl* Tree() { return m_pTree.get(); }
  const CSafeString& InfoText() const { return m_infoText; }
  long SplineStyle() const { return m_spline; }
  const CSpectrumDiagram* Diagram() const { return m_diagram.get(); }
  CKqvToolbarControl* SelectBar() { return m_selectButton.get(); }
  CKqvToolbarControl* DeleteBar() { return m_deleteButton.get(); }
  BOOL SelectEnabled() const;
  BOOL DeleteEnabled() const;
  void OnSelect();
  void OnClosePopup();
  void OnDelete();

  // Client layout (pixels).
  static RECT SelectButtonRect();
  static RECT DeleteButtonRect();
  static RECT TreeRect();
  RECT InfoRect() const;
  RECT DiagramRect() const;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override {}

 private:
  void UpdateButtons();
  void OnTreeChanged();
  void Paint();

  CWnd* m_pOwner = nullptr;
  IUnknown* m_pDatabase = nullptr;
  std::unique_ptr<CSpectraDatabaseAccess> m_access;
  std::unique_ptr<CKqvDyeTreeControl> m_pTree;
  std::unique_ptr<CKqvToolbarControl> m_selectButton, m_deleteButton;
  std::unique_ptr<CSpectrumDiagram> m_diagram;
  UINT m_commandId = 0;
  BOOL m_bDyeRead = FALSE;
  CSafeString m_infoText;
  CDyeSpectrumRecord m_record;
  long m_spline = 1;
};
