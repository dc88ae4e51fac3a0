#pragma once
// CDtLibrary: the run-time binding of the monochrome frame grabber's
// libraries "OLFG32.DLL" and "OLIMG32.DLL" from the data server module's
// folder, or both from the library search path when the first is not there
// (LoadGrabberLibraries): the thirteen entry points and the open device. Loaded counts only
// with a device; any missing piece unloads everything, silently.
//
// Owner: one per DT3152 driver. Threads: under the driver's lock.
#include "platform/base/Module.h"
#include "platform/base/WinTypes.h"
#include "platform/instrument/camera/dt/DtApi.h"

class CDtLibrary {
 public:
  CDtLibrary() = default;
  ~CDtLibrary() { Unload(); }
  CDtLibrary(const CDtLibrary&) = delete;
  CDtLibrary& operator=(const CDtLibrary&) = delete;

  BOOL Load();
  void Unload();
  BOOL IsLoaded() const { return m_device != 0; }
  DtDevice GetDevice() const { return m_device; }

  DtImgOpenDevice OlImgOpenDevice = nullptr;
  DtImgCloseDevice OlImgCloseDevice = nullptr;
  DtImgGetDeviceInfo OlImgGetDeviceInfo = nullptr;
  DtFgAcquireFrameToDevice OlFgAcquireFrameToDevice = nullptr;
  DtFgAsyncAcquireFrameToDevice OlFgAsyncAcquireFrameToDevice = nullptr;
  DtFgIsAsyncAcquireJobDone OlFgIsAsyncAcquireJobDone = nullptr;
  DtFgCancelAsyncAcquireJob OlFgCancelAsyncAcquireJob = nullptr;
  DtFgAllocateBuiltInFrame OlFgAllocateBuiltInFrame = nullptr;
  DtFgDestroyFrame OlFgDestroyFrame = nullptr;
  DtFgMapFrame OlFgMapFrame = nullptr;
  DtFgUnmapFrame OlFgUnmapFrame = nullptr;
  DtFgSetInputControlValue OlFgSetInputControlValue = nullptr;
  DtFgSetInputVideoSource OlFgSetInputVideoSource = nullptr;

 private:
  HMODULE m_frames = nullptr, m_images = nullptr;
  DtDevice m_device = 0;
};
