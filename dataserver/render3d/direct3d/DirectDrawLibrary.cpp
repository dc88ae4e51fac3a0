/*
 * Keeps the module handle and the two entry points in step: Load sets all three or none, and
 * Unload clears them together. The two forwarding calls test only their own pointer, so before a
 * successful Load they are refused with E_UNEXPECTED.
 */
#include "dataserver/render3d/direct3d/DirectDrawLibrary.h"

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/render3d/core/LibraryMessages.h"

HRESULT CDirectDrawLibrary::Load() {
  if (m_module) return S_OK;
  m_module = yrel::platform::LoadRegisteredLibrary("DDRAW.DLL");
  if (!m_module) return RecordError(kErrNoDirect3dDevice);
  m_create = reinterpret_cast<LPDIRECTDRAWCREATEEX>(
      reinterpret_cast<void*>(GetProcAddress(m_module, "DirectDrawCreateEx")));
  m_enumerate = reinterpret_cast<LPDIRECTDRAWENUMERATEEXA>(
      reinterpret_cast<void*>(GetProcAddress(m_module, "DirectDrawEnumerateExA")));
  if (!m_create || !m_enumerate) {
    // Unloads before recording, so that a half-bound library is not taken for a loaded one by the
    // next Load.
    Unload();
    return RecordError(kErrNoDirect3dDevice);
  }
  return S_OK;
}

void CDirectDrawLibrary::Unload() {
  if (m_module) FreeLibrary(m_module);
  m_module = nullptr;
  m_create = nullptr;
  m_enumerate = nullptr;
}

HRESULT CDirectDrawLibrary::CreateDevice(GUID* device, LPVOID* directDraw, REFIID iid, IUnknown* outer) {
  if (!m_create) return RecordError(E_UNEXPECTED);
  // Any result but S_OK, other success codes included, becomes this one recorded code.
  return m_create(device, directDraw, iid, outer) == S_OK ? S_OK : RecordError(kErrNoDirect3dDevice);
}

HRESULT CDirectDrawLibrary::EnumerateDevices(LPDDENUMCALLBACKEXA callback, LPVOID context, DWORD flags) {
  if (!m_enumerate) return RecordError(E_UNEXPECTED);
  const HRESULT hr = m_enumerate(callback, context, flags);
  if (hr == S_OK) return S_OK;
  if (hr == E_NOTIMPL) return RecordError(kErrNoDirect3dDevice);
  // The callback may have recorded why it stopped.
  const HRESULT recorded = GetRecordedError();
  return FAILED(recorded) ? recorded : RecordError(E_UNEXPECTED);
}
