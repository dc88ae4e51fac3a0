#include "dataserver/camera/drivers/DtLibrary.h"

#include "dataserver/camera/GrabberLibrary.h"
#include "dataserver/foundation/FileHelpers.h"
#include "dataserver/foundation/SafeString.h"

namespace {

template <class T>
bool Bind(HMODULE module, const char* name, T& entry) {
  entry = reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(module, name)));
  return entry != nullptr;
}

}  // namespace

void CDtLibrary::Unload() {
  if (m_device && OlImgCloseDevice) OlImgCloseDevice(m_device);
  m_device = 0;
  OlImgOpenDevice = nullptr, OlImgCloseDevice = nullptr, OlImgGetDeviceInfo = nullptr;
  OlFgAcquireFrameToDevice = nullptr, OlFgAsyncAcquireFrameToDevice = nullptr, OlFgIsAsyncAcquireJobDone = nullptr;
  OlFgCancelAsyncAcquireJob = nullptr, OlFgAllocateBuiltInFrame = nullptr, OlFgDestroyFrame = nullptr;
  OlFgMapFrame = nullptr, OlFgUnmapFrame = nullptr, OlFgSetInputControlValue = nullptr;
  OlFgSetInputVideoSource = nullptr;
  if (m_images) FreeLibrary(m_images);
  if (m_frames) FreeLibrary(m_frames);
  m_images = m_frames = nullptr;
}

BOOL CDtLibrary::Load() {
  Unload();
  CQuietErrorMode quiet;
  bool ok = LoadGrabberLibraries("OLFG32.DLL", m_frames, "OLIMG32.DLL", &m_images);
  ok = ok && Bind(m_images, "OlImgOpenDevice", OlImgOpenDevice) &&
            Bind(m_images, "OlImgCloseDevice", OlImgCloseDevice) &&
            Bind(m_images, "OlImgGetDeviceInfo", OlImgGetDeviceInfo) &&
            Bind(m_frames, "OlFgAcquireFrameToDevice", OlFgAcquireFrameToDevice) &&
            Bind(m_frames, "OlFgAsyncAcquireFrameToDevice", OlFgAsyncAcquireFrameToDevice) &&
            Bind(m_frames, "OlFgIsAsyncAcquireJobDone", OlFgIsAsyncAcquireJobDone) &&
            Bind(m_frames, "OlFgCancelAsyncAcquireJob", OlFgCancelAsyncAcquireJob) &&
            Bind(m_frames, "OlFgAllocateBuiltInFrame", OlFgAllocateBuiltInFrame) &&
            Bind(m_frames, "OlFgDestroyFrame", OlFgDestroyFrame) && Bind(m_frames, "OlFgMapFrame", OlFgMapFrame) &&
            Bind(m_frames, "OlFgUnmapFrame", OlFgUnmapFrame) &&
            Bind(m_frames, "OlFgSetInputControlValue", OlFgSetInputControlValue) &&
            Bind(m_frames, "OlFgSetInputVideoSource", OlFgSetInputVideoSource);
  if (ok) {
    DtDeviceInfo info{};
    info.size = sizeof info;
    ok = OlImgGetDeviceInfo(&info, sizeof info) == 0;
    info.alias[sizeof info.alias - 1] = 0;
    ok = ok && OlImgOpenDevice(info.alias, &m_device) == 0 && m_device != 0;
  }
  if (!ok) {
    m_device = 0;
    Unload();
  }
  return ok ? TRUE : FALSE;
}
