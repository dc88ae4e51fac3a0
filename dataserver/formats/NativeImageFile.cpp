/*
 * Forwards each call to a codec that is created on first use and then kept. Every call goes
 * through EnsureCodec first and returns its failure value when there is no codec. The reading
 * calls then run PassSettings, so a step changed between two calls takes effect at the next one.
 */
#include "dataserver/formats/NativeImageFile.h"

#include <new>

#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/formats/NativeImageMessages.h"

using namespace native_messages;

// Leaves m_codec set whenever it returns true, which PassSettings and the forwarding calls rely
// on. After a failure m_codec stays null, so the next call tries again.
bool CNativeImageFile::EnsureCodec(DWORD failureCode) {
  if (m_codec) return true;
  try {
    // The nothrow form turns a failed allocation into null, but a factory or a constructor may
    // still throw bad_alloc; both end in the same report.
    m_codec.reset(m_factory ? m_factory() : new (std::nothrow) CNativeImageCodec);
  } catch (const std::bad_alloc&) {
    m_codec.reset();
  }
  if (m_codec) return true;
  ReportMessage(failureCode);
  return false;
}

void CNativeImageFile::PassSettings() {
  m_codec->SetXYStep(m_xyStep);
  m_codec->SetZStep(m_zStep);
  m_codec->SetTimeStep(m_timeStep);
  m_codec->SetEightBit(m_eightBit);
}

int CNativeImageFile::ReadImages(const char* fileName, CImageDataStore* store1, CImageDataStore* store2,
                                 CImageDataStore* store3, CProgressThread* progress, BOOL silent) {
  if (!EnsureCodec(kLowOnMemory | (silent ? kSilent : 0))) return 0;
  PassSettings();
  return m_codec->ReadImages(fileName, store1, store2, store3, progress, silent);
}

int CNativeImageFile::WriteImages(const char* fileName, CImageDataStore* store1, CImageDataStore* store2,
                                  CImageDataStore* store3, CProgressThread* progress, BOOL compress) {
  // There is no silent choice for a save, so running out of memory is always reported. The
  // settings are for reading and are not passed.
  if (!EnsureCodec(kLowOnMemory)) return 0;
  return m_codec->WriteImages(fileName, store1, store2, store3, progress, compress);
}

HBITMAP CNativeImageFile::GetPreviewBitmap(const char* fileName, int timePoint, int plane, int left, int top,
                                           int right, int bottom, HANDLE cancelEvent, BOOL silent) {
  // The settings are not passed here either: the preview does not depend on the steps or the 8-bit
  // choice.
  if (!EnsureCodec(kLowOnMemory | (silent ? kSilent : 0))) return nullptr;
  return m_codec->GetPreviewBitmap(fileName, timePoint, plane, left, top, right, bottom, cancelEvent, silent);
}

BOOL CNativeImageFile::ReadImageInfo(CImageGeometry& geometry, double* voxelSize, const char* fileName, int image,
                                     BOOL silent) {
  if (!EnsureCodec(kLowOnMemory | (silent ? kSilent : 0))) return FALSE;
  PassSettings();
  return m_codec->ReadImageInfo(&geometry, voxelSize, fileName, image, silent);
}

BOOL CNativeImageFile::ReadAttributes(CImageDataStore* store, const char* fileName, BOOL withScanInfo, int image,
                                      BOOL silent) {
  if (!EnsureCodec(kLowOnMemory | (silent ? kSilent : 0))) return FALSE;
  PassSettings();
  return m_codec->ReadAttributes(store, fileName, withScanInfo, image, silent);
}
