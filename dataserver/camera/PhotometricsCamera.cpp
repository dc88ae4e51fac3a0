/*
 * Binds a camera library to a table of function pointers at run time and drives the camera through
 * it. Load searches for the library, lets Bind fill the table and then starts the camera; the
 * public wrappers go through Call, which indexes the table, and Unload stops the camera and
 * empties it. One recursive lock covers the module and the table, so a method holding it can still
 * use the wrappers. m_lastError also steers the search: text left there by Bind means a library
 * was found but refused.
 */
#include "dataserver/camera/PhotometricsCamera.h"

#include <dlfcn.h>

#include "dataserver/camera/DezirevSettings.h"
#include "dataserver/foundation/FileHelpers.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/SafeString.h"
#include "platform/afx/Exception.h"
#include "platform/base/ErrorMode.h"
#include "platform/base/Module.h"
#include "platform/win/WaitCursor.h"
#include "platform/win/WinUser.h"

namespace {

constexpr DWORD kInvalidGrabParameter = 0x12000D02;  // 3330, internal
constexpr UINT kSimpleBeep = 0xFFFFFFFF;

// Indexed by Entry, so the order must match the enum name for name; otherwise a wrapper would call
// another function without any error. The getters list minimum before maximum, the setters the
// other way round.
const char* const kEntryNames[CPhotometricsCamera::kEntryCount] = {
    "PhotometricsInitCamera", "PhotometricsExitCamera", "PhotometricsSetImageOffsetX",
    "PhotometricsSetImageOffsetY", "PhotometricsSetImageSizeX", "PhotometricsSetImageSizeY",
    "PhotometricsSetImageBinX", "PhotometricsSetImageBinY", "PhotometricsSetImageMax", "PhotometricsSetImageMin",
    "PhotometricsSetEnableDarkRefImage", "PhotometricsSetEnableWhiteRefImage", "PhotometricsSetImageResolution",
    "PhotometricsSetEnableImageWait", "PhotometricsSetExpoTime", "PhotometricsSnapSingleImage",
    "PhotometricsSnapSingleClearImage", "PhotometricsSetEnableAcquireImage", "PhotometricsGetEnableAcquireImage",
    "PhotometricsGetImageCounter", "PhotometricsGetPixelCounter", "PhotometricsCancelAcquiring",
    "PhotometricsGetImageOffsetX", "PhotometricsGetImageOffsetY", "PhotometricsGetImageSizeX",
    "PhotometricsGetImageSizeY", "PhotometricsGetImageBinX", "PhotometricsGetImageBinY", "PhotometricsGetImageMin",
    "PhotometricsGetImageMax", "PhotometricsGetEnableDarkRefImage", "PhotometricsGetEnableWhiteRefImage",
    "PhotometricsGetImageResolution", "PhotometricsGetEnableImageWait", "PhotometricsGetExpoTime",
    "PhotometricsGetCurrentTmp", "PhotometricsReadParameterFile", "PhotometricsWriteParameterFile"};

// The simulated camera stands in for the vendor's library on this machine:
// the library beside the platform's own.
const bool kAliasRegistered = [] {
  Dl_info info{};
  if (dladdr(reinterpret_cast<const void*>(&LoadLibraryA), &info) == 0 || !info.dli_fname) return false;
  std::string path = info.dli_fname;
  // Keeps the folder and swaps the file name: "/opt/app/libbase.so" gives
  // "/opt/app/libyrel_photomdll.so". Without a slash, npos + 1 is 0 and the folder is empty.
  path = path.substr(0, path.find_last_of('/') + 1) + "libyrel_photomdll.so";
  yrel::platform::RegisterLibraryAlias(CPhotometricsCamera::kLibraryName, path.c_str());
  return true;
}();

// Runs a call of the library; any exception it throws ends as `failed`.
template <class Work>
intptr_t Guarded(Work work, intptr_t failed) {
  try {
    return work();
  } catch (CException* e) {
    // These exceptions are thrown by pointer, so the catcher has to release the object.
    e->Delete();
  } catch (...) {
  }
  return failed;
}

}  // namespace

const char* CPhotometricsCamera::EntryName(Entry entry) { return kEntryNames[entry]; }

// The answer 0 can mean no library, an exception in the library or the library's own 0; a caller
// cannot tell them apart.
int CPhotometricsCamera::Call(Entry entry, intptr_t first, intptr_t second) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  if (!m_module || !m_entries[entry]) return 0;
  return static_cast<int>(Guarded([&] { return m_entries[entry](first, second); }, 0));
}

int CPhotometricsCamera::SetEnableAcquireImage(int enable, void* buffer) {
  return Call(kSetEnableAcquireImage, enable, reinterpret_cast<intptr_t>(buffer));
}

// A library that does not load leaves m_lastError empty, while a lacking entry point fills it. In
// the second case the module stays in m_module, and Load's clean-up through Unload frees it.
BOOL CPhotometricsCamera::Bind(const std::string& path) {
  m_module = LoadLibraryA(path.c_str());
  if (!m_module) return FALSE;
  for (int i = 0; i < kEntryCount; ++i) {
    m_entries[i] = reinterpret_cast<Function>(GetProcAddress(m_module, kEntryNames[i]));
    if (!m_entries[i]) {
      m_lastError = "The camera library " + path + " lacks the entry point " + kEntryNames[i] + ".";
      return FALSE;
    }
  }
  return TRUE;
}

BOOL CPhotometricsCamera::Load(const char* library) {
  Unload();
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  m_lastError.clear();
  const UINT previousMode = SetErrorMode(SEM_FAILCRITICALERRORS);
  std::string tried;
  BOOL bound = FALSE;
  if (library) bound = Bind(tried = library);
  // The search goes on only while no library was found. One that loaded but lacks an entry point
  // ends it, so its message is kept and no other copy is used silently.
  if (!bound && m_lastError.empty()) {
    CSafeString own;
    if (GetOwnModulePath(own)) {
      std::string folder(static_cast<const char*>(own));
      // Cuts after the last separator of either kind: "C:\App\Server.dll" leaves "C:\App\". With
      // no separator everything goes, and the plain library name remains.
      folder.erase(folder.find_last_of("/\\") + 1);
      bound = Bind(tried = folder + kLibraryName);
    }
  }
  if (!bound && m_lastError.empty()) bound = Bind(tried = kLibraryName);
  if (bound) {
    const intptr_t ready = Guarded([&] { return m_entries[kInitCamera](0, 0); }, 0);
    if (!ready) m_lastError = "The camera library " + tried + " could not start the camera.";
    bound = ready != 0;
  } else if (m_lastError.empty()) {
    m_lastError = "The camera library " + tried + " cannot be loaded.";
  }
  SetErrorMode(previousMode);
  if (!bound) {
    const std::string reason = m_lastError;
    Unload();
    m_lastError = reason;
  }
  return bound;
}

BOOL CPhotometricsCamera::Unload() {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  if (!m_module) return TRUE;
  intptr_t ok = 1;
  // The exit call must come before FreeLibrary, which takes its code away. The pointer is null
  // when binding stopped before reaching it.
  if (m_entries[kExitCamera]) ok = Guarded([&] { return m_entries[kExitCamera](0, 0); }, 0) != 0 ? 1 : 0;
  if (!FreeLibrary(m_module)) ok = 0;
  m_module = nullptr;
  for (Function& f : m_entries) f = nullptr;
  return ok != 0;
}

void CPhotometricsCamera::SetUp(const DezirevSettings& settings) {
  // A binning of 0 or less counts as 1, which also keeps the divisions below from dividing by
  // zero. The sizes round down: 1035 sensor pixels at binning 2 give 517.
  const int binning = settings.binning > 0 ? settings.binning : 1;
  SetImageOffsetX(0);
  SetImageOffsetY(0);
  SetImageSizeX(settings.sizeX / binning);
  SetImageSizeY(settings.sizeY / binning);
  SetImageBinX(binning);
  SetImageBinY(binning);
  SetImageMax(settings.maximumLevel);
  SetImageMin(settings.minimumLevel);
  SetExpoTime(settings.exposureTime);
}

BOOL CPhotometricsCamera::ExposeLightReference(const DezirevSettings* settings) {
  if (!settings || !IsLoaded()) {
    ReportMessage(kInvalidGrabParameter);
    return FALSE;
  }
  // Held from the acquisition check to the snap, so no other thread's wrapper call can start an
  // acquisition or change a setting in between. The nested wrappers take the same recursive lock
  // again.
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  if (GetEnableAcquireImage()) {
    MessageBeep(kSimpleBeep);
    return FALSE;
  }
  CWaitCursor wait;
  SetUp(*settings);
  SetImageResolution(12);
  SetEnableImageWait(1);
  return SnapSingleClearImage() != 0;
}
