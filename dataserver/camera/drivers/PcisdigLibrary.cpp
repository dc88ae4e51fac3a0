/*
 * Loads the grabber library at run time, resolves its entry points and opens the device with a
 * start-up script, keeping the result only when every step succeeds. Load runs the steps in order
 * and hands any failure to Unload, which is also its reset at the start and the destructor's work.
 * After Load the object holds either an open device with all its entries or nothing.
 */
#include "dataserver/camera/drivers/PcisdigLibrary.h"

#include "dataserver/camera/GrabberLibrary.h"
#include "dataserver/foundation/DarvoException.h"
#include "dataserver/foundation/FileHelpers.h"
#include "dataserver/foundation/ModuleStrings.h"
#include "platform/base/Resources.h"

namespace {

constexpr DWORD kMsgDeviceText = 3435;
constexpr UINT kStrError = 3360, kStrWarning = 3361;

template <class T>
bool Entry(HMODULE module, const char* name, T& entry) {
  entry = reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(module, name)));
  return entry != nullptr;
}

}  // namespace

// The device is closed before FreeLibrary because m_close points into the module. The null tests
// let a half-finished Load be undone, and clearing the pointers makes a second call do nothing.
void CPcisdigLibrary::Unload() {
  if (m_device && m_close) m_close(m_device);
  m_device = nullptr;
  m_open = nullptr, m_close = nullptr, m_ordinal4 = nullptr;
  m_addUserFunction = nullptr, m_iniFilename = nullptr, m_interpret = nullptr;
  if (m_module) FreeLibrary(m_module);
  m_module = nullptr;
}

BOOL CPcisdigLibrary::Load() {
  Unload();
  CQuietErrorMode quiet;
  bool ok = LoadGrabberLibraries("mvsdig32.DLL", m_module) && Entry(m_module, "mvOpenDevice", m_open) && Entry(m_module, "mvCloseDevice", m_close) &&
            Entry(m_module, MAKEINTRESOURCEA(4), m_ordinal4) &&
            Entry(m_module, "mvAddUserFunction", m_addUserFunction) &&
            Entry(m_module, "mvGetIniFilename", m_iniFilename) && Entry(m_module, "mvInterpretString", m_interpret);
  if (ok) {
    static const char* const kScript[] = {"[SDIG]",
                                          "SetLogDevice \"mv.log\"",
                                          "SetMemBase 0 0xA0000000 0",
                                          "AllocFrameBuffer 0x400000L",
                                          "InitBoard",
                                          "SetInputPitch 1280L",
                                          nullptr};
    int scratch = 0;
    m_device = m_open(nullptr, kScript, &scratch, m_ordinal4);
    ok = m_device != nullptr;
  }
  if (ok) {
    // Only the low 12 bits count as the number: 0x8003 gives 3, while 0x8000 gives 0 and passes as
    // success.
    const int number = m_device->error & 0x0FFF;
    CSafeString text;
    if (number) {
      const char* message = m_device->message ? m_device->message : "";
      if (!(m_device->error & 0x4000)) text.FormatResource(kStrWarning, message);
      if (!(m_device->error & 0x8000)) text.FormatResource(kStrError, message);
    }
    // The text is formatted before this point because the record's message is replaced here.
    m_device->error = 0;
    m_device->message = "";
    if (number) {
      CSystemResourcesError error(kMsgDeviceText, static_cast<const char*>(text));
      error.ShowMessage();
      ok = false;
    }
  }
  if (!ok) Unload();
  return ok ? TRUE : FALSE;
}
