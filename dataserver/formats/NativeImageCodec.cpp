/*
 * Runs each operation on a native image file with a reader or writer made for that one call, so
 * nothing but the settings and the preview object lasts between calls. The reading calls copy the
 * settings into their reader through Configure; writing and previewing do not use them. A preview
 * is either drawn as a curve or taken from the stored thumbnail, which arrives as a packed bitmap
 * and is copied into a section bitmap for the caller.
 */
#include "dataserver/formats/NativeImageCodec.h"

#include <cstring>
#include <new>
#include <vector>

#include "dataserver/foundation/MessageReporter.h"

#include "dataserver/formats/NativeDirectory.h"
#include "dataserver/formats/NativeImageMessages.h"
#include "dataserver/formats/NativePlotPreview.h"
#include "dataserver/formats/NativeThumbnailPreview.h"
#include "dataserver/parameters/OleRecording.h"
#include "platform/base/AllocationFaults.h"
#include "platform/base/LastError.h"
#include "platform/base/WaitableObject.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

CNativeImageCodec::CNativeImageCodec(std::unique_ptr<CNativeFilePreview> preview) : m_preview(std::move(preview)) {}

CNativeImageCodec::~CNativeImageCodec() = default;

void CNativeImageCodec::Configure(CNativeImageReader& reader) const {
  reader.SetSteps(m_xyStep, m_zStep, m_timeStep);
  reader.SetEightBit(m_eightBit);
}

int CNativeImageCodec::WriteImages(const char* fileName, CImageDataStore* store1, CImageDataStore* store2,
                                   CImageDataStore* store3, CProgressThread* progress, BOOL compress) {
  CNativeImageWriter writer;
  COleRecording* recording = nullptr;
  // The recording of the first store goes into the file; without a store or a recording the writer
  // runs without one. The reference obtained here is held until the write has finished, because
  // the writer works with it.
  if (store1 && store1->GetRecording(&recording) && recording) writer.SetRecording(recording);
  const int result = writer.WriteImages(fileName, store1, store2, store3, progress, compress);
  if (recording) recording->Release();
  return result;
}

BOOL CNativeImageCodec::ReadImageInfo(CImageGeometry* geometry, double* voxelSize, const char* fileName, int image,
                                      BOOL silent) {
  CNativeImageReader reader;
  Configure(reader);
  return reader.ReadImageInfo(geometry, voxelSize, fileName, image, silent);
}

int CNativeImageCodec::ReadImages(const char* fileName, CImageDataStore* store1, CImageDataStore* store2,
                                  CImageDataStore* store3, CProgressThread* progress, BOOL silent) {
  CNativeImageReader reader;
  Configure(reader);
  return reader.ReadImages(fileName, store1, store2, store3, progress, silent);
}

BOOL CNativeImageCodec::ReadAttributes(CImageDataStore* store, const char* fileName, BOOL withScanInfo, int image,
                                       BOOL silent) {
  CNativeImageReader reader;
  Configure(reader);
  if (!reader.ReadAttributes(store, fileName, image, silent)) return FALSE;
  // The attributes are in the store by now, so a failure further down returns FALSE with the store
  // already changed.
  if (!withScanInfo || !store) return TRUE;
  COleRecording* recording = nullptr;
  if (!store->GetRecording(&recording) || !recording) return FALSE;
  const BOOL ok = reader.ReadRecording(recording, fileName, image, silent);
  recording->Release();
  return ok;
}

// Tests for cancellation, then picks the kind of preview from the file's directory, then draws. A
// file that cannot be opened or parsed here still goes on to ReadPreview, which makes the report
// for it.
HBITMAP CNativeImageCodec::GetPreviewBitmap(const char* fileName, int timePoint, int plane, int left, int top,
                                            int right, int bottom, HANDLE cancelEvent, BOOL silent) {
  if (!m_preview) {
    // Made on first use and kept for later previews; if memory runs out, m_preview stays null and
    // the next call tries again.
    m_preview.reset(new (std::nothrow) CNativeThumbnailPreview);
    if (!m_preview) return nullptr;
  }
  // A selection already changed again: not even the directory is read.
  if (cancelEvent && WaitForSingleObject(cancelEvent, 0) == WAIT_OBJECT_0) return nullptr;
  const RECT target{left, top, right, bottom};
  // Point and single-line scans preview as curves.
  CNativeFileSource file;
  NativeDirectory dir;
  if (fileName && file.Open(fileName) && dir.Read(file, 0)) {
    // The kind of scan is in the low 16 bits. Type 5 is drawn as a curve whatever its size; types
    // 2 and 7 only when Y, Z and time are all 1. Type 2 with 10 sections therefore shows its
    // thumbnail.
    const uint32_t scan = dir.info.scanType & 0xFFFF;
    const bool single = dir.info.dimensionY == 1 && dir.info.dimensionZ == 1 && dir.info.dimensionTime == 1;
    if (scan == 5 || ((scan == 2 || scan == 7) && single))
      return DrawFilePlotPreview(fileName, target, cancelEvent, silent);
  }
  DibPtr dib = m_preview->ReadPreview(fileName, timePoint, plane, target, cancelEvent, silent != FALSE);
  return dib ? CreateBitmapFromPackedDib(dib.get(), silent) : nullptr;
}

namespace {

enum class Failure { None, Screen, Bitmap };

// Makes a section bitmap from the header and colour table, then copies the pixels in. On null,
// failure tells which step was refused, so that the caller can choose the message.
HBITMAP SectionFromDib(const BYTE* dib, Failure& failure) {
  failure = Failure::None;
  const BITMAPINFOHEADER* header = DibHeader(dib);
  const size_t colors = GetDibColorCount(dib);
  // A separate copy in 32-bit words gives the BITMAPINFO proper alignment. The extra word covers
  // the rounding down: 40 bytes of header and 256 colours make 1064 bytes, held in 267 words.
  std::vector<uint32_t> info((sizeof(BITMAPINFOHEADER) + colors * sizeof(RGBQUAD)) / 4 + 1, 0);
  std::memcpy(info.data(), dib, sizeof(BITMAPINFOHEADER) + colors * sizeof(RGBQUAD));
  HDC screen = nullptr;
  try {
    yrel::platform::CheckAllocation(kPreviewScreenDcAllocation);
    screen = GetDC(nullptr);
  } catch (const std::bad_alloc&) {
    // An allocation failure ends up the same as a null from GetDC, so one test below covers both.
    screen = nullptr;
  }
  if (!screen) {
    failure = Failure::Screen;
    return nullptr;
  }
  void* pixels = nullptr;
  HBITMAP bitmap = nullptr;
  try {
    yrel::platform::CheckAllocation(kPreviewBitmapAllocation);
    bitmap = CreateDIBSection(screen, reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS, &pixels,
                              nullptr, 0);
  } catch (const std::bad_alloc&) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  }
  // The report gives the system's text of why the bitmap was refused.
  const DWORD refused = GetLastError();
  ReleaseDC(nullptr, screen);
  // Without a pixel address there is nowhere to copy to, so such a bitmap counts as refused.
  if (bitmap && !pixels) {
    DeleteObject(bitmap);
    bitmap = nullptr;
  }
  if (!bitmap) {
    // ReleaseDC and DeleteObject may have changed the last error, so the saved code is put back
    // for the caller's report.
    SetLastError(refused);
    failure = Failure::Bitmap;
    return nullptr;
  }
  uint64_t bytes = 0;
  DibImageBytes(header->biWidth, header->biHeight, header->biBitCount, bytes);
  // The packed bitmap must hold the full image size computed from its header, since the copy takes
  // that many bytes.
  std::memcpy(pixels, GetDibBits(dib), static_cast<size_t>(bytes));
  return bitmap;
}

}  // namespace

HBITMAP CreateBitmapFromPackedDib(const BYTE* dib) {
  if (!dib) return nullptr;
  Failure failure;
  return SectionFromDib(dib, failure);
}

HBITMAP CreateBitmapFromPackedDib(const BYTE* dib, BOOL silent) {
  using namespace native_messages;
  if (!dib) return nullptr;
  Failure failure;
  HBITMAP bitmap = SectionFromDib(dib, failure);
  // The silent flag is combined into the message code, so ReportMessage is called either way.
  const DWORD quiet = silent ? kSilent : 0;
  if (failure == Failure::Screen) ReportMessage(kLowOnMemory | quiet);
  if (failure == Failure::Bitmap) ReportMessage(kLastSystemError | quiet);
  return bitmap;
}
