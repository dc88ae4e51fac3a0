#pragma once
// CDirectDrawLibrary: "DDRAW.DLL" bound at run time for the DirectDraw
// back-end: loads it (through the platform's registered library only, never
// a folder or a search path), resolves DirectDrawCreateEx and
// DirectDrawEnumerateExA, forwards calls to them and maps their failures to
// the render library's codes (0x80150010 for a missing library, entry or
// failed creation). Every failure is recorded for the calling thread.
//
// Owner: a member of its back-end; the destructor unloads. Not locked: one
// thread at a time.
#include "platform/base/Module.h"
#include "platform/d3d/DirectDraw.h"

class CDirectDrawLibrary {
 public:
  CDirectDrawLibrary() = default;
  CDirectDrawLibrary(const CDirectDrawLibrary&) = delete;
  CDirectDrawLibrary& operator=(const CDirectDrawLibrary&) = delete;
  ~CDirectDrawLibrary() { Unload(); }

  // S_OK at once when loaded; a failed load leaves the object unbound.
  HRESULT Load();
  // Always leaves the object unbound.
  void Unload();
  HRESULT CreateDevice(GUID* device, LPVOID* directDraw, REFIID iid, IUnknown* outer);
  HRESULT EnumerateDevices(LPDDENUMCALLBACKEXA callback, LPVOID context, DWORD flags);

  bool IsLoaded() const { return m_module != nullptr; }

 private:
  HMODULE m_module = nullptr;
  LPDIRECTDRAWCREATEEX m_create = nullptr;
  LPDIRECTDRAWENUMERATEEXA m_enumerate = nullptr;
};
