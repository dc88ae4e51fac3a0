/*
 * Resolves a ProgID to its class and binds the driver to that class's running object, falling back
 * to the driver's own binding or a new object.
 */
#include "automation/core/ServerDispatch.h"

#include <string>

#include "platform/com/RunningObjects.h"
#include "platform/com/ServerRegistry.h"
#include "platform/com/Utf16.h"

BOOL CreateServerDispatch(COleDispatchDriver& driver, LPCSTR progId) {
  const std::u16string name = yrel::com::Utf8ToUtf16(progId ? progId : "");
  CLSID clsid{};
  if (FAILED(CLSIDFromProgID(name.c_str(), &clsid))) return FALSE;
  IUnknown* running = nullptr;
  if (SUCCEEDED(GetActiveObject(clsid, nullptr, &running)) && running) {
    IDispatch* dispatch = nullptr;
    const HRESULT hr = running->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch));
    running->Release();
    if (FAILED(hr) || !dispatch) return FALSE;
    driver.AttachDispatch(dispatch, TRUE);
    return TRUE;
  }
  // Reached only when no running object was found; one without IDispatch has already ended the
  // call with the driver untouched.
  if (driver.m_lpDispatch) return TRUE;
  return driver.CreateDispatch(progId);
}
