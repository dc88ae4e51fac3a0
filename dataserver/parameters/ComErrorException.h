#pragma once
// A failing HRESULT of another server's interface, raised to the caller with
// the interface it came from. Thrown as a pointer; the catcher calls Delete.
#include "platform/afx/OleDispatchDriver.h"

class CComErrorException : public COleException {
 public:
  CComErrorException(HRESULT hr, REFIID iid) : COleException(hr), m_iid(iid) {}
  IID m_iid;
};

// Throws for a failed call; returns hr otherwise.
inline HRESULT CheckComResult(HRESULT hr, REFIID iid) {
  if (FAILED(hr)) throw new CComErrorException(hr, iid);
  return hr;
}
