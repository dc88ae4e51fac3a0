#include "dataserver/document/EventInferface.h"

#include "platform/afx/OleLock.h"

IMPLEMENT_DYNCREATE(CEventInferface, CCmdTarget)

BEGIN_DISPATCH_MAP(CEventInferface, CCmdTarget)
  DISP_INTERFACE(IEventInterface)
END_DISPATCH_MAP()

BEGIN_INTERFACE_MAP(CEventInferface, CCmdTarget)
  INTERFACE_PART(CEventInferface, IID_IEventInterface, IEventInterface)
END_INTERFACE_MAP()

CEventInferface::CEventInferface() {
  EnableAutomation();
  AfxOleLockApp();
}

CEventInferface::~CEventInferface() { AfxOleUnlockApp(); }

STDMETHODIMP CEventInferface::ThrowEvent(LONG lEvent, VARIANT vParameter) {
  m_xEventLink.FireEvent(lEvent, reinterpret_cast<LinkWord>(&vParameter));
  return S_OK;
}

STDMETHODIMP CEventInferface::ThrowObjectPropertyChanged(LONG lEvent, BSTR strObjectName, LONG lProperty,
                                                         VARIANT vParameter) {
  m_xEventLink.FirePropertyEvent(lEvent, reinterpret_cast<LinkWord>(strObjectName), lProperty,
                                 reinterpret_cast<LinkWord>(&vParameter));
  return S_OK;
}
