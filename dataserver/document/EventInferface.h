#pragma once
// CEventInferface: an automation object with the shape of a client's event
// handler. Each call is passed unchanged to the delegate of its event link
// part (none as made, so the calls do nothing). Reference counted through
// its dispatch interface; dynamically creatable by its class name. While it
// lives the application stays locked.
#include "interfaces/dataserver/IEventInterface.h"
#include "interfaces/dataserver/links/EventLink.h"
#include "platform/afx/InterfacePart.h"

class CEventInferface : public CCmdTarget, public AfxInterfacePart<CEventInferface, IEventInterface> {
  DECLARE_DYNCREATE(CEventInferface)
 public:
  CEventInferface();
  ~CEventInferface() override;

  // ThrowEvent goes to FireEvent (number, address of the parameter);
  // ThrowObjectPropertyChanged to FirePropertyEvent (number, name, property
  // number, address of the parameter).
  STDMETHODIMP ThrowEvent(LONG lEvent, VARIANT vParameter) override;
  STDMETHODIMP ThrowObjectPropertyChanged(LONG lEvent, BSTR strObjectName, LONG lProperty,
                                          VARIANT vParameter) override;

  struct EventPart final : IEventLink {};
  EventPart m_xEventLink;  // its links name the delegate

  DECLARE_DISPATCH_MAP()
  DECLARE_INTERFACE_MAP()
};
