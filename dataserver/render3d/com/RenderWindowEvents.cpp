/*
 * Delivers each event by walking the connection point's list of sinks and calling every one that
 * offers IDispatch.
 */
#include "dataserver/render3d/com/RenderWindowEvents.h"

#include "interfaces/render3d/RenderWindowEvents.h"

CRenderWindowEvents::CRenderWindowEvents(yrel::com::ConnectionPoint::ContainerResolver resolve, void* owner)
    : m_point(resolve, owner, DIID_RenderWindowEvents) {}

HRESULT CRenderWindowEvents::FireToSinks(DISPID id, UINT argumentCount, VARIANTARG* arguments) {
  for (IUnknown* sink : m_point.Sinks()) {
    IDispatch* dispatch = nullptr;
    if (SUCCEEDED(sink->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch))) && dispatch) {
      // A null argument array forces the count to 0, so a sink is not told of arguments that do
      // not exist.
      DISPPARAMS parameters = {arguments, nullptr, arguments ? argumentCount : 0u, 0u};
      dispatch->Invoke(id, GUID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &parameters, nullptr, nullptr, nullptr);
      dispatch->Release();
    }
    sink->Release();
  }
  return S_OK;
}
