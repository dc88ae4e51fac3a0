/*
 * Finds out whether a camera is there by going from the document to the hardware object, then to
 * its camera collection, and counting the entries.
 */
#include "stand/elements/CameraElement.h"

#include "interfaces/hardware/ICameras.h"
#include "stand/elements/HardwareLookup.h"

namespace stativo {

HRESULT CCameraElement::GetKind(LONG* kind) {
  if (enabled_ == 0) return S_OK;
  CComPtr<IHardware> hardware;
  HRESULT hr = CHardwareLookup(document_).Hardware(&hardware);
  if (FAILED(hr)) return hr;
  CComPtr<IDispatch> collection;
  // A server that gives no collection counts as having no camera, not as an error.
  if (FAILED(hardware->get_pCameras(&collection))) {
    *kind = kind_ = eMicroKindNotAvailable;
    return S_OK;
  }
  CComQIPtr<ICameras> cameras(collection.p);
  if (!cameras) {
    *kind = kind_ = eMicroKindNotAvailable;
    return E_UNEXPECTED;
  }
  LONG count = 0;
  hr = cameras->Count(&count);
  if (FAILED(hr)) return hr;
  *kind = kind_ = count > 0 ? eMicroKindControllable : eMicroKindNotAvailable;
  return S_OK;
}

}  // namespace stativo
