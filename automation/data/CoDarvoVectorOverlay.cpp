#include "automation/data/CoDarvoVectorOverlay.h"

STDMETHODIMP CoDarvoVectorOverlay::MakeRoiMask(LONG*, LONG*, LONG*, LONG*, LONG, LONG, LONG, LONG, VARIANT_BOOL,
                                               VARIANT*) {
  return E_NOTIMPL;
}
STDMETHODIMP CoDarvoVectorOverlay::OneElementRoiMask(LONG, LONG*, LONG*, LONG*, LONG*, LONG, LONG, LONG, LONG,
                                                     VARIANT_BOOL, VARIANT*) {
  return E_NOTIMPL;
}
