/*
 * Forwards automation calls to a channel colour list that it does not own and turns the results
 * into COM values. Result pointers are checked first, then the list pointer, since clients can
 * keep the object after Detach.
 */
#include "dataserver/session/OlePredefinedChannelColors.h"

#include "dataserver/session/PredefinedChannelColorList.h"
#include "platform/afx/OleLock.h"

IMPLEMENT_DYNCREATE(COlePredefinedChannelColors, CCmdTarget)

BEGIN_DISPATCH_MAP(COlePredefinedChannelColors, CCmdTarget)
  DISP_INTERFACE(IOlePredefinedChannelColors)
END_DISPATCH_MAP()

BEGIN_INTERFACE_MAP(COlePredefinedChannelColors, CCmdTarget)
  INTERFACE_PART(COlePredefinedChannelColors, IID_IOlePredefinedChannelColors, IOlePredefinedChannelColors)
END_INTERFACE_MAP()

COlePredefinedChannelColors::COlePredefinedChannelColors(CPredefinedChannelColorList* list) : m_pList(list) {
  EnableAutomation();
  // Released again in the destructor.
  AfxOleLockApp();
}

COlePredefinedChannelColors::~COlePredefinedChannelColors() { AfxOleUnlockApp(); }

STDMETHODIMP COlePredefinedChannelColors::get_Count(LONG* value) {
  if (!value) return E_POINTER;
  *value = m_pList ? m_pList->Count() : 0;
  return S_OK;
}

STDMETHODIMP COlePredefinedChannelColors::get_Value(LONG Index, LONG* value) {
  if (!value) return E_POINTER;
  // Preset because GetColor's own result is ignored; without a list the caller receives this 0.
  int color = 0;
  if (m_pList) m_pList->GetColor(Index, color);
  *value = color;
  return S_OK;
}

STDMETHODIMP COlePredefinedChannelColors::put_Value(LONG Index, LONG value) {
  if (m_pList) m_pList->SetColor(Index, value);
  return S_OK;
}

STDMETHODIMP COlePredefinedChannelColors::AddNew(LONG Color, LONG* index) {
  if (!index) return E_POINTER;
  *index = -1;
  if (!m_pList) return S_OK;
  // Taken before the add, the count is the index the new last entry will have: with 3 colours
  // stored, success returns 3. A refused add leaves -1.
  const int next = m_pList->Count();
  if (m_pList->AddColor(Color)) *index = next;
  return S_OK;
}

// A successful removal is reported as -1, automation's true.
STDMETHODIMP COlePredefinedChannelColors::Remove(LONG Index, SHORT* removed) {
  if (!removed) return E_POINTER;
  *removed = m_pList && m_pList->RemoveColor(Index) ? -1 : 0;
  return S_OK;
}

STDMETHODIMP COlePredefinedChannelColors::ColorDialogBox() {
  if (m_pList) m_pList->ShowDialog();
  return S_OK;
}
