#pragma once
// CPhotometricsCamera: the camera library "PhotomDll" bound at run time
// through its 36 "Photometrics" entry points. All of them must be exported;
// a library lacking one is refused. Every call goes through one lock (the
// dialog and a grab job call from different threads) and no exception of the
// library leaves a wrapper. Unloaded, a wrapper does nothing and answers 0.
//
// Owner: the session operations, one per session. Threads: any.
#include <cstdint>
#include <mutex>
#include <string>

#include "platform/base/WinTypes.h"

struct DezirevSettings;

class CPhotometricsCamera {
 public:
  // The library's Windows name; the simulated camera answers to it.
  static constexpr const char* kLibraryName = "PhotomDll.DLL";

  CPhotometricsCamera() = default;
  ~CPhotometricsCamera() { Unload(); }
  CPhotometricsCamera(const CPhotometricsCamera&) = delete;
  CPhotometricsCamera& operator=(const CPhotometricsCamera&) = delete;

  // library null: beside this module, then by name. FALSE when the library
  // is missing, lacks an entry point or refuses to start; LastError says
  // which, with the library's path.
  BOOL Load(const char* library = nullptr);
  BOOL Unload();
  BOOL IsLoaded() const { return m_module != nullptr; }
  const std::string& LastError() const { return m_lastError; }

  int SetImageOffsetX(int v) { return Call(kSetImageOffsetX, v); }
  int SetImageOffsetY(int v) { return Call(kSetImageOffsetY, v); }
  int SetImageSizeX(int v) { return Call(kSetImageSizeX, v); }
  int SetImageSizeY(int v) { return Call(kSetImageSizeY, v); }
  int SetImageBinX(int v) { return Call(kSetImageBinX, v); }
  int SetImageBinY(int v) { return Call(kSetImageBinY, v); }
  int SetImageMax(int v) { return Call(kSetImageMax, v); }
  int SetImageMin(int v) { return Call(kSetImageMin, v); }
  int SetEnableDarkRefImage(int v) { return Call(kSetEnableDarkRefImage, v); }
  int SetEnableWhiteRefImage(int v) { return Call(kSetEnableWhiteRefImage, v); }
  int SetImageResolution(int v) { return Call(kSetImageResolution, v); }
  int SetEnableImageWait(int v) { return Call(kSetEnableImageWait, v); }
  int SetExpoTime(int v) { return Call(kSetExpoTime, v); }
  int SnapSingleImage(void* buffer) { return Call(kSnapSingleImage, reinterpret_cast<intptr_t>(buffer)); }
  int SnapSingleClearImage() { return Call(kSnapSingleClearImage, 0); }
  int SetEnableAcquireImage(int enable, void* buffer);
  int GetEnableAcquireImage() { return Call(kGetEnableAcquireImage); }
  int GetImageCounter() { return Call(kGetImageCounter); }
  int GetPixelCounter() { return Call(kGetPixelCounter); }
  int CancelAcquiring() { return Call(kCancelAcquiring); }

  // Offset 0, size in binned pixels, binning, levels and exposure time.
  void SetUp(const DezirevSettings& settings);
  // The light reference exposure; FALSE (a beep) while an acquisition runs.
  BOOL ExposeLightReference(const DezirevSettings* settings);

  // The entry points in binding order.
  enum Entry {
    kInitCamera, kExitCamera, kSetImageOffsetX, kSetImageOffsetY, kSetImageSizeX, kSetImageSizeY, kSetImageBinX,
    kSetImageBinY, kSetImageMax, kSetImageMin, kSetEnableDarkRefImage, kSetEnableWhiteRefImage,
    kSetImageResolution, kSetEnableImageWait, kSetExpoTime, kSnapSingleImage, kSnapSingleClearImage,
    kSetEnableAcquireImage, kGetEnableAcquireImage, kGetImageCounter, kGetPixelCounter, kCancelAcquiring,
    kGetImageOffsetX, kGetImageOffsetY, kGetImageSizeX, kGetImageSizeY, kGetImageBinX, kGetImageBinY,
    kGetImageMin, kGetImageMax, kGetEnableDarkRefImage, kGetEnableWhiteRefImage, kGetImageResolution,
    kGetEnableImageWait, kGetExpoTime, kGetCurrentTmp, kReadParameterFile, kWriteParameterFile, kEntryCount
  };
  static const char* EntryName(Entry entry);

 private:
  using Function = intptr_t (*)(intptr_t, intptr_t);
  int Call(Entry entry, intptr_t first = 0, intptr_t second = 0);
  BOOL Bind(const std::string& path);

  std::recursive_mutex m_lock;
  HMODULE m_module = nullptr;
  Function m_entries[kEntryCount] = {};
  std::string m_lastError;
};
