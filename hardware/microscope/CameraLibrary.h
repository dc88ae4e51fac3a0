#pragma once
// CCameraLibrary: the camera control library, loaded at run time with its
// 47 entry points. The library file is named by a camera record's "Control
// Dll": only its base name counts, and it is looked for in the
// installation's library folder alone. One module per file for the whole
// process, shared by the cameras that use it: it is freed when the last
// one lets go. Any thread.
#include <memory>
#include <string>

#include "platform/base/WinTypes.h"
#include "platform/instrument/camera/kaltrix/KaltrixApi.h"

namespace yrel::hardware {

class CCameraLibrary {
 public:
  static constexpr int kEntries = 47;
  // The decorated names, in the order they are looked up.
  static const char* const kEntryNames[kEntries];

  // The plain symbol of a decorated name: the leading '_' and the "@N"
  // dropped ("_VornInit@0" -> "VornInit").
  static std::string PlainName(const std::string& decorated);
  // The file the library is loaded from: the base name of `control` in the
  // library folder; empty for a name with nothing left or of ".." alone.
  static std::string ResolvePath(const std::string& control);
  // The library, shared with its other users; null (error says why:
  // "Failed to load DLL!" or the first missing entry) when it cannot be
  // loaded or lacks an entry.
  static std::shared_ptr<CCameraLibrary> Load(const std::string& control, std::string& error);
  // How many cameras share the module of a file (0 when none is loaded).
  static long Users(const std::string& control);

  ~CCameraLibrary();
  CCameraLibrary(const CCameraLibrary&) = delete;
  CCameraLibrary& operator=(const CCameraLibrary&) = delete;

  KaltrixVoid Init = nullptr, Close = nullptr, IsAvailable = nullptr, GetNumberOfResolutions = nullptr,
              GetCurrentResolution = nullptr, GetCurrentBitsPerPixel = nullptr, GetCurrentBinning = nullptr,
              HasFrame = nullptr, GetCurrentExposure = nullptr, HasFastAcquisition = nullptr,
              StartFastAcquisition = nullptr, AbortFastAcquisition = nullptr, HasBlackRef = nullptr,
              GetCurrentBlackRef = nullptr, IsColorProcessingEnabled = nullptr;
  KaltrixPointer Info = nullptr;
  KaltrixResolutionValues GetResolutionValues = nullptr;
  KaltrixInt SetResolution = nullptr, SetBitsPerPixel = nullptr, HasBinning = nullptr, SetBinning = nullptr,
             SetExposure = nullptr, SetBlackRef = nullptr, EnableColorProcessing = nullptr;
  KaltrixRectCall SetFrameSize = nullptr, GetCurrentFrameSize = nullptr;
  KaltrixAcquisitionEx AcquisitionEx = nullptr;
  KaltrixThreeInts GetExposureRange = nullptr;
  KaltrixFastReady IsFastAcquisitionReady = nullptr;
  KaltrixBlackRef CalculateBlackRef = nullptr;
  KaltrixThreeDoubles SetImageWhiteBalance = nullptr, SetWhiteBalance = nullptr, SetColorSaturation = nullptr;
  KaltrixThreeDoublesOut GetCurrentWhiteBalance = nullptr;
  KaltrixSize GetCurrentDataSize = nullptr;

 private:
  CCameraLibrary() = default;
  bool Bind(std::string& error);

  HMODULE module_ = nullptr;
  std::string path_;
};

}  // namespace yrel::hardware
