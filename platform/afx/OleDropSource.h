#pragma once
// The framework's drop source: a drag goes on while the button that started
// it is held, drops when it is released and is cancelled by Escape or by
// pressing the other button. Derived classes change the rules.
//
// Ownership: a stack object or one made with new; COleDataSource::DoDragDrop
// uses one of its own when given none.
#include "platform/afx/UnknownPart.h"
#include "platform/com/DataObject.h"

class COleDropSource : public CCmdTarget {
  DECLARE_DYNAMIC(COleDropSource)
 public:
  COleDropSource() : m_xDropSource(this) {}
  virtual SCODE QueryContinueDrag(BOOL bEscapePressed, DWORD dwKeyState);
  virtual SCODE GiveFeedback(DROPEFFECT dropEffect);
  LPDROPSOURCE GetDropSource() { return &m_xDropSource; }

  DWORD m_dwButtonDrop = MK_LBUTTON;    // the button whose release drops
  DWORD m_dwButtonCancel = MK_RBUTTON;  // pressing it cancels

  DECLARE_INTERFACE_MAP()

 private:
  struct XDropSource : AfxNestedInterface<IDropSource> {
    using AfxNestedInterface::AfxNestedInterface;
    STDMETHODIMP QueryContinueDrag(BOOL escapePressed, DWORD keyState) override;
    STDMETHODIMP GiveFeedback(DWORD effect) override;
  } m_xDropSource;
};
