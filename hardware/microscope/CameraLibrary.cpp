/*
 * Loads a camera control library from the folder of the installed libraries and fills a set of
 * function pointers from it. Load reduces the given name to a path, returns the copy already in
 * use if there is one, and otherwise loads the module and has Bind look up the entries. The map of
 * loaded modules holds only weak references, so the shared pointers of the users decide when a
 * module is freed.
 */
#include "hardware/microscope/CameraLibrary.h"

#include <map>
#include <mutex>

#include "platform/base/Module.h"

namespace yrel::hardware {
namespace {

// Guards the map behind Loaded(); callers take it before they touch the map.
std::mutex g_lock;
// The loaded modules by file; an entry lives while a camera holds it.
std::map<std::string, std::weak_ptr<CCameraLibrary>>& Loaded() {
  // The map is allocated once and never destroyed, so it can still be used while static objects
  // are being torn down.
  static auto* loaded = new std::map<std::string, std::weak_ptr<CCameraLibrary>>();
  return *loaded;
}

// The folder of the installed libraries: where the platform's own is.
std::string LibraryFolder() {
  char path[4096];
  // Asks for the module that contains LoadLibraryA itself; the name is cut after its last '/', and
  // without one the folder is empty.
  const DWORD length =
      GetModuleFileNameA(platform::ModuleOfAddress(reinterpret_cast<const void*>(&LoadLibraryA)), path, sizeof path);
  const std::string file(path, length);
  return file.substr(0, file.find_last_of('/') + 1);
}

}  // namespace

// The position in this table is the index Bind uses, so an entry added, removed or moved here
// means changing the numbers there. Entries that get no pointer, such as 8 and 17, must still
// exist in the library.
const char* const CCameraLibrary::kEntryNames[kEntries] = {
    "_VornInit@0", "_VornClose@0", "_VornInfo@4", "_VOrnIsAvailable@0", "_VornGetNumberOfResolutions@0",
    "_VornGetResolutionValues@16", "_VornSetResolution@4", "_VornGetCurrentResolution@0", "_VornHasBitsPerPixel@4",
    "_VornSetBitsPerPixel@4", "_VornGetCurrentBitsPerPixel@0", "_VornHasBinning@4", "_VornSetBinning@4",
    "_VornGetCurrentBinning@0", "_VornHasFrame@0", "_VornSetFrameSize@4", "_VornGetCurrentFrameSize@4",
    "_VornAcquisition@12", "_VornAcquisitionEx@16", "_VornGetExposureRange@12", "_VornSetExposure@4",
    "_VornGetCurrentExposure@0", "_VornHasFastAcquisition@0", "_VornStartFastAcquisition@0",
    "_VornAbortFastAcquisition@0", "_VornIsFastAcquisitionReady@12", "_VornHasBlackRef@0",
    "_VornCalculateBlackRef@4", "_VornSetBlackRef@4", "_VornGetCurrentBlackRef@0", "_VornSetImageWhiteBalance@24",
    "_VornSetWhiteBalance@24", "_VornGetCurrentWhiteBalance@12", "_VornGetCurrentDataSize@8",
    "_VornIsColorProcessingEnabled@0", "_VornEnableColorProcessing@4", "_VornEnableSharpener@4",
    "_VornIsSharpenerEnabled@0", "_VornButtonWasPressed@4", "_VornShutterControl@8", "_VornSetErrorMessages@4",
    "_VornGetCurrentErrorMessages@0", "_VornSetColorSaturation@24", "_VornHasWhiteRef@0", "_VornSetWhiteRef@4",
    "_VornGetCurrentWhiteRef@0", "_VornCalculateWhiteRef@4"};

std::string CCameraLibrary::PlainName(const std::string& decorated) {
  std::string name = decorated;
  if (!name.empty() && name[0] == '_') name.erase(0, 1);
  const size_t at = name.rfind('@');
  if (at != std::string::npos) name.erase(at);
  return name;
}

std::string CCameraLibrary::ResolvePath(const std::string& control) {
  const size_t slash = control.find_last_of("/\\");
  // Folders in the given name are dropped: sub/cam.dll and sub\cam.dll both give cam.dll.
  const std::string base = slash == std::string::npos ? control : control.substr(slash + 1);
  if (base.empty() || base == "." || base == "..") return {};
  return LibraryFolder() + base;
}

std::shared_ptr<CCameraLibrary> CCameraLibrary::Load(const std::string& control, std::string& error) {
  const std::string path = ResolvePath(control);
  if (path.empty()) {
    error = "Failed to load DLL!";
    return nullptr;
  }
  // The lock is held through loading and binding, so two cameras asking for the same file at once
  // end up sharing one module.
  std::lock_guard<std::mutex> guard(g_lock);
  if (auto shared = Loaded()[path].lock()) return shared;
  std::shared_ptr<CCameraLibrary> library(new CCameraLibrary());
  library->path_ = path;
  library->module_ = LoadLibraryA(path.c_str());
  if (!library->module_) {
    error = "Failed to load DLL!";
    return nullptr;
  }
  // On failure the shared pointer goes out of scope here and its destructor frees the module.
  if (!library->Bind(error)) return nullptr;
  Loaded()[path] = library;
  return library;
}

long CCameraLibrary::Users(const std::string& control) {
  std::lock_guard<std::mutex> guard(g_lock);
  auto it = Loaded().find(ResolvePath(control));
  // An entry outlives its last camera as an expired reference, which counts 0.
  return it == Loaded().end() ? 0 : long(it->second.use_count());
}

CCameraLibrary::~CCameraLibrary() {
  if (module_) FreeLibrary(module_);
}

bool CCameraLibrary::Bind(std::string& error) {
  void* entries[kEntries] = {};
  for (int i = 0; i < kEntries; ++i) {
    entries[i] = reinterpret_cast<void*>(GetProcAddress(module_, PlainName(kEntryNames[i]).c_str()));
    if (!entries[i]) {
      error = std::string("Missing entry ") + kEntryNames[i];
      return false;
    }
  }
  // Pointers are set only after all lookups have succeeded. Each address is cast to the type of
  // its slot without a check, so the slot's declared type must match the library's function.
  auto bind = [&entries](auto& slot, int index) { slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(entries[index]); };
  bind(Init, 0);
  bind(Close, 1);
  bind(Info, 2);
  bind(IsAvailable, 3);
  bind(GetNumberOfResolutions, 4);
  bind(GetResolutionValues, 5);
  bind(SetResolution, 6);
  bind(GetCurrentResolution, 7);
  bind(SetBitsPerPixel, 9);
  bind(GetCurrentBitsPerPixel, 10);
  bind(HasBinning, 11);
  bind(SetBinning, 12);
  bind(GetCurrentBinning, 13);
  bind(HasFrame, 14);
  bind(SetFrameSize, 15);
  bind(GetCurrentFrameSize, 16);
  bind(AcquisitionEx, 18);
  bind(GetExposureRange, 19);
  bind(SetExposure, 20);
  bind(GetCurrentExposure, 21);
  bind(HasFastAcquisition, 22);
  bind(StartFastAcquisition, 23);
  bind(AbortFastAcquisition, 24);
  bind(IsFastAcquisitionReady, 25);
  bind(HasBlackRef, 26);
  bind(CalculateBlackRef, 27);
  bind(SetBlackRef, 28);
  bind(GetCurrentBlackRef, 29);
  bind(SetImageWhiteBalance, 30);
  bind(SetWhiteBalance, 31);
  bind(GetCurrentWhiteBalance, 32);
  bind(GetCurrentDataSize, 33);
  bind(IsColorProcessingEnabled, 34);
  bind(EnableColorProcessing, 35);
  bind(SetColorSaturation, 42);
  return true;
}

}  // namespace yrel::hardware
