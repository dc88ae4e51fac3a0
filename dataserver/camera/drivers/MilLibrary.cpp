#include "dataserver/camera/drivers/MilLibrary.h"

#include "dataserver/camera/GrabberLibrary.h"
#include "dataserver/foundation/FileHelpers.h"

namespace {

template <class T>
bool Resolve(HMODULE module, const char* name, T& entry) {
  entry = reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(module, name)));
  return entry != nullptr;
}

}  // namespace

void CMilLibrary::ClearEntries() {
  MappAlloc = nullptr, MappFree = nullptr, MsysAlloc = nullptr, MappControl = nullptr, MsysFree = nullptr;
  MbufAllocColor = nullptr, MbufChildColor = nullptr, MbufChildColor2d = nullptr, MbufGetColor = nullptr;
  MbufInquire = nullptr, MbufFree = nullptr, MdigAlloc = nullptr, MdigFree = nullptr, MdigGrab = nullptr;
  MdigInquire = nullptr, MdigChannel = nullptr, MdigReference = nullptr, MdigControl = nullptr;
  m_descriptor = nullptr;
}

void CMilLibrary::Unload() {
  if (m_system && MsysFree) MsysFree(m_system);
  if (m_application && MappFree) MappFree(m_application);
  m_system = m_application = 0;
  ClearEntries();
  if (m_system_library) FreeLibrary(m_system_library);
  if (m_mil) FreeLibrary(m_mil);
  m_system_library = m_mil = nullptr;
}

BOOL CMilLibrary::Load() {
  Unload();
  CQuietErrorMode quiet;
  bool ok = LoadGrabberLibraries("MIL.DLL", m_mil, "MILMET2.DLL", &m_system_library);
  ok = ok && (m_descriptor = reinterpret_cast<const void*>(GetProcAddress(m_system_library, "MDMeteorIICommandDecoder")));
  ok = ok && Resolve(m_mil, "MappAlloc", MappAlloc) && Resolve(m_mil, "MappFree", MappFree) &&
       Resolve(m_mil, "MsysAlloc", MsysAlloc) && Resolve(m_mil, "MappControl", MappControl) &&
       Resolve(m_mil, "MsysFree", MsysFree) && Resolve(m_mil, "MbufAllocColor", MbufAllocColor) &&
       Resolve(m_mil, "MbufChildColor", MbufChildColor) && Resolve(m_mil, "MbufChildColor2d", MbufChildColor2d) &&
       Resolve(m_mil, "MbufGetColor", MbufGetColor) && Resolve(m_mil, "MbufInquire", MbufInquire) &&
       Resolve(m_mil, "MbufFree", MbufFree) && Resolve(m_mil, "MdigAlloc", MdigAlloc) &&
       Resolve(m_mil, "MdigFree", MdigFree) && Resolve(m_mil, "MdigGrab", MdigGrab) &&
       Resolve(m_mil, "MdigInquire", MdigInquire) && Resolve(m_mil, "MdigChannel", MdigChannel) &&
       Resolve(m_mil, "MdigReference", MdigReference) && Resolve(m_mil, "MdigControl", MdigControl);
  if (ok) {
    MappAlloc(0x08000000, &m_application);
    if (m_application) MsysAlloc(m_descriptor, 0, 0, &m_system);
    ok = IsLoaded();
  }
  if (!ok) Unload();
  return ok ? TRUE : FALSE;
}
