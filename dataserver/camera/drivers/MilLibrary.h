#pragma once
// CMilLibrary: the run-time binding of the video frame grabber's imaging
// library: "MIL.DLL" and the board system library "MILMET2.DLL", both from
// the data server module's folder, or both from the library search path
// when "MIL.DLL" is not there (LoadGrabberLibraries); the eighteen entry
// points and the descriptor, the application and the system. Loaded counts
// only when both identifiers are set; any missing piece unloads everything,
// silently.
//
// Owner: one per Meteor-II driver. Threads: under the driver's lock.
#include "dataserver/foundation/SafeString.h"
#include "platform/base/Module.h"
#include "platform/instrument/camera/mil/MilApi.h"

class CMilLibrary {
 public:
  CMilLibrary() = default;
  ~CMilLibrary() { Unload(); }
  CMilLibrary(const CMilLibrary&) = delete;
  CMilLibrary& operator=(const CMilLibrary&) = delete;

  BOOL Load();
  void Unload();
  BOOL IsLoaded() const { return m_system && m_application; }
  MilId GetSystem() const { return m_system; }

  MilAppAlloc MappAlloc = nullptr;
  MilAppFree MappFree = nullptr;
  MilSysAlloc MsysAlloc = nullptr;
  MilAppControl MappControl = nullptr;
  MilSysFree MsysFree = nullptr;
  MilBufAllocColor MbufAllocColor = nullptr;
  MilBufChildColor MbufChildColor = nullptr;
  MilBufChildColor2d MbufChildColor2d = nullptr;
  MilBufGetColor MbufGetColor = nullptr;
  MilBufInquire MbufInquire = nullptr;
  MilBufFree MbufFree = nullptr;
  MilDigAlloc MdigAlloc = nullptr;
  MilDigFree MdigFree = nullptr;
  MilDigGrab MdigGrab = nullptr;
  MilDigInquire MdigInquire = nullptr;
  MilDigChannel MdigChannel = nullptr;
  MilDigReference MdigReference = nullptr;
  MilDigControl MdigControl = nullptr;

 private:
  void ClearEntries();
  HMODULE m_mil = nullptr, m_system_library = nullptr;
  const void* m_descriptor = nullptr;
  MilId m_system = 0, m_application = 0;
};
