/*
 * Moves images between a file and up to three stores on a worker thread. A reading set-up does its
 * preparation on the caller's thread: it takes uses of the stores, reads each geometry, allocates,
 * shares the display tables and starts the worker last, so the run finds everything in place. A
 * writing set-up only fills its slots and starts. RunKind picks the transfer by m_kind, Run keeps
 * its result, and OnRunEnd acts on that result before it drops the uses. The option records must
 * be filled before a set-up, because set-up and worker both read them.
 */
#include "dataserver/session/RecordingFileJob.h"

#include <functional>
#include <new>

#include "dataserver/document/RecordingDocument.h"
#include "dataserver/formats/ImageFormatRegistry.h"
#include "dataserver/formats/NativeImageFile.h"
#include "dataserver/formats/PackedDib.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ModuleStrings.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/ChannelColorTable.h"
#include "dataserver/overlay/ChannelLookupTables.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/session/DarvoSessionApp.h"
#include "dataserver/session/MainFrame.h"
#include "dataserver/session/SaveRecordGuard.h"

namespace {
constexpr UINT kStrFileExport = 4047;
constexpr UINT kStrFileImport = 4049;
constexpr UINT kStrReadingFiles = 4050;
constexpr UINT kStrSavingFiles = 4052;
constexpr UINT kStrImportedFile = 5202;  // "Imported file"
constexpr DWORD kMsgInvalidRead = kCategoryInternal | 5200;
constexpr DWORD kMsgInvalidImport = kCategoryInternal | 5201;
constexpr DWORD kMsgCannotRead = kCategorySystemResources | kMessageAppendSystemText | 3462;
constexpr DWORD kMsgCannotWrite = kCategorySystemResources | kMessageAppendSystemText | 3481;
// "%s\nThe picture in this file is %ld x %ld pixels: ... at most %ld pixels a side."
constexpr DWORD kMsgPictureTooLarge = kCategoryNotSupported | 5461;
constexpr int kStoredKindMeanOfRois = 7;
constexpr double kDefaultVoxelSize = 1e-6;  // metres

// The reader that measures an image and the one that later fills it must get the same steps and
// depth; otherwise the store allocated in PrepareImage would not match the data ReadImages
// delivers.
void ConfigureReader(CNativeImageFile& file, const CRecordingFileOptions& options) {
  file.SetXYStep(options.m_everyNthPixel);
  file.SetZStep(options.m_everyNthPlane);
  file.SetTimeStep(options.m_everyNthStack);
  file.SetEightBit(options.m_force8Bit);
}
}  // namespace

CRecordingFileJob::CRecordingFileJob() = default;

// Covers a job that never reached OnRunEnd. After a normal end the slots are already null and this
// does nothing.
CRecordingFileJob::~CRecordingFileJob() { ReleaseImages(); }

void CRecordingFileJob::GuardRecord(std::unique_ptr<CSaveRecordGuard> guard) { m_record = std::move(guard); }

// The new use is taken before the old one is dropped, so putting the same store into its slot
// again cannot destroy it in between. A null image just empties the slot.
void CRecordingFileJob::Hold(CImageDataStore* (&slots)[kImages], int index, CImageDataStore* image) {
  if (image) image->AddRef();
  if (slots[index]) slots[index]->Release();
  slots[index] = image;
}

void CRecordingFileJob::ReleaseImages() {
  for (int i = 0; i < kImages; ++i) {
    Hold(m_read, i, nullptr);
    Hold(m_write, i, nullptr);
  }
}

BOOL CRecordingFileJob::UseTitle(UINT id) {
  CSafeString title;
  if (!LoadModuleString(id, title)) return FALSE;
  SetName(title);
  return TRUE;
}

// Only image 0 is required; the companions may be null and their slots then stay empty. Later
// steps rely on this and use m_read[0] without a check. Swap folder and mode are set here because
// PrepareImage allocates afterwards.
BOOL CRecordingFileJob::BeginReading(int kind, UINT title, CImageDataStore* const images[kImages],
                                     const char* swapFolder, LONG useDisk, DWORD invalidMessage) {
  m_reading = TRUE;
  if (!UseTitle(title)) {
    ReportOutOfMemory();
    return FALSE;
  }
  m_kind = kind;
  if (!images[0]) {
    ReportMessage(invalidMessage);
    return FALSE;
  }
  for (int i = 0; i < kImages; ++i) {
    if (!images[i]) continue;
    images[i]->SetSwapFolder(swapFolder);
    images[i]->SetSwap(useDisk ? TRUE : FALSE);
    Hold(m_read, i, images[i]);
  }
  return TRUE;
}

// Gives one store its geometry and memory. The native branch measures with the file options, the
// import branch with the export settings, so m_kind must be set before. A failure leaves the uses
// held; SetUpRead releases them.
BOOL CRecordingFileJob::PrepareImage(int index) {
  CImageDataStore* image = m_read[index];
  CImageGeometry geometry;
  if (m_kind == kLoadNative) {
    CNativeImageFile file;
    ConfigureReader(file, m_options);
    double voxels[3] = {kDefaultVoxelSize, kDefaultVoxelSize, kDefaultVoxelSize};
    if (!file.ReadImageInfo(geometry, voxels, m_options.m_fileName, index, FALSE)) return FALSE;
  } else {
    CImageFormatRegistry registry;
    double voxels[3] = {kDefaultVoxelSize, kDefaultVoxelSize, kDefaultVoxelSize};
    if (registry.ReadGeometry(geometry, image, index, voxels, m_export.m_fileName.c_str(), FALSE) != 1) return FALSE;
    // A header may claim any size: no recording is made of a picture larger
    // than any image of the program, which it could never fill or hold.
    if (geometry.m_nLines > kMaxDibSide || geometry.m_nSamples > kMaxDibSide) {
      ReportMessage(kMsgPictureTooLarge, m_export.m_fileName.c_str(), static_cast<long>(geometry.m_nSamples),
                    static_cast<long>(geometry.m_nLines), static_cast<long>(kMaxDibSide));
      return FALSE;
    }
    image->SetVoxelSize(voxels[0], voxels[1], voxels[2]);
    // Without a series only one plane at one time point is allocated. RunKind passes the same flag
    // to the importer, and the two must agree.
    if (!m_export.m_importSeries) {
      geometry.m_nPlanes = 1;
      geometry.m_nTimePoints = 1;
    }
  }
  if (!image->AllocateLike(geometry)) return FALSE;
  if (index == 0) m_firstImageReady = true;
  // One sample counts as one unit of progress: 2 channels, 1 time point, 10 planes and 512 x 512
  // pixels make 5,242,880 units, each worth 1/5,242,880. The cast comes first so that the product
  // is formed in double and cannot overflow an integer. An empty geometry gives scale 0 instead of
  // a division by zero.
  const double units = static_cast<double>(geometry.m_nChannels) * geometry.m_nTimePoints * geometry.m_nPlanes *
                       geometry.m_nLines * geometry.m_nSamples;
  SetScale(units > 0 ? 1.0 / units : 0.0, FALSE);
  return TRUE;
}

// Gives the companions the very tables of image 0, not copies made here. Both getters hand out a
// use, which is dropped at the end; either table may be missing and is then skipped.
void CRecordingFileJob::ShareDisplayTables() {
  CChannelLookupTables* tables = nullptr;
  CChannelColorTable* colours = nullptr;
  m_read[0]->GetLookupTables(&tables);
  m_read[0]->GetChannelColorTable(&colours);
  for (int i = 1; i < kImages; ++i) {
    if (!m_read[i]) continue;
    if (tables) m_read[i]->SetLookupTables(tables);
    if (colours) m_read[i]->SetChannelColorTable(colours);
  }
  if (tables) tables->DropUse();
  if (colours) colours->DropUse();
}

// Runs after BeginReading has filled m_read. All images get the one recording of image 0, whose
// reference is released at the end. A store without a recording is no failure: the import goes on
// without these parameters. If the geometry cannot be read, the extents stay as they were and only
// the scan labels are set.
void CRecordingFileJob::ApplyImportParameters() {
  COleRecording* recording = nullptr;
  if (!m_read[0]->GetRecording(&recording) || !recording) return;
  for (int i = 1; i < kImages; ++i)
    if (m_read[i]) m_read[i]->SetRecording(recording);
  CImageFormatRegistry registry;
  CImageGeometry geometry;
  double voxels[3] = {kDefaultVoxelSize, kDefaultVoxelSize, kDefaultVoxelSize};
  if (registry.ReadGeometry(geometry, m_read[0], 0, voxels, m_export.m_fileName.c_str(), TRUE) == 1) {
    recording->SetSamplesPerLine(static_cast<long>(geometry.m_nSamples));
    recording->SetLinesPerPlane(static_cast<long>(geometry.m_nLines));
    recording->SetPlanesPerVolume(static_cast<long>(geometry.m_nPlanes));
    recording->SetStacksPerRecord(static_cast<long>(geometry.m_nTimePoints));
    recording->SetImportedExtents(static_cast<long>(geometry.m_nSamples), static_cast<long>(geometry.m_nLines),
                                  static_cast<long>(geometry.m_nPlanes), voxels);
  }
  CSafeString imported;
  if (LoadModuleString(kStrImportedFile, imported)) {
    recording->SetScanType(imported);
    recording->SetScanMode(imported);
    recording->SetSpecialScanMode(imported);
  }
  recording->Release();
}

// Has to be the last step of a set-up: once Resume succeeds, the worker may already be using the
// slots and options.
BOOL CRecordingFileJob::StartWorker(DWORD failureMessage, const char* fileName) {
  if (Start() && Resume()) return TRUE;
  ReportMessage(failureMessage, fileName ? fileName : "");
  return FALSE;
}

// The one way out for a failed reading set-up. A false result from prepare has been dealt with
// there, so only the memory exception is reported here; in both cases the uses taken so far are
// released.
BOOL CRecordingFileJob::SetUpRead(const std::function<bool()>& prepare) {
  try {
    if (prepare()) return TRUE;
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory();
  }
  ReleaseImages();
  return FALSE;
}

BOOL CRecordingFileJob::SetUpLoad(CImageDataStore* image1, CImageDataStore* image2, CImageDataStore* image3,
                                  const char* swapFolder, LONG useDisk) {
  CImageDataStore* const images[kImages] = {image1, image2, image3};
  return SetUpRead([&] {
    if (!BeginReading(kLoadNative, kStrReadingFiles, images, swapFolder, useDisk, kMsgInvalidRead)) return false;
    // Every store is allocated before attributes are read into any of them.
    for (int i = 0; i < kImages; ++i)
      if (m_read[i] && !PrepareImage(i)) return false;
    CNativeImageFile file;
    ConfigureReader(file, m_options);
    for (int i = 0; i < kImages; ++i)
      if (m_read[i]) file.ReadAttributes(m_read[i], m_options.m_fileName, i == 0, i, FALSE);
    // The companions show in the main image's colours and lookup: shared
    // only now, so a companion's own stored tables cannot overwrite them.
    ShareDisplayTables();
    return StartWorker(kMsgCannotRead, m_options.m_fileName) != FALSE;
  });
}

BOOL CRecordingFileJob::SetUpImport(CImageDataStore* image1, CImageDataStore* image2, CImageDataStore* image3,
                                    const char* swapFolder, LONG useDisk) {
  CImageDataStore* const images[kImages] = {image1, image2, image3};
  return SetUpRead([&] {
    if (!BeginReading(kImport, kStrFileImport, images, swapFolder, useDisk, kMsgInvalidImport)) return false;
    // The recording is filled in before PrepareImage allocates the stores.
    ApplyImportParameters();
    for (int i = 0; i < kImages; ++i)
      if (m_read[i] && !PrepareImage(i)) return false;
    ShareDisplayTables();
    return StartWorker(kMsgCannotRead, m_export.m_fileName.c_str()) != FALSE;
  });
}

BOOL CRecordingFileJob::SetUpSave(CImageDataStore* image1, CImageDataStore* image2, CImageDataStore* image3) {
  m_reading = FALSE;
  if (!UseTitle(kStrSavingFiles)) return ReportOutOfMemory();
  m_kind = kSaveNative;
  // The user asked for the file: closing the window does not drop it.
  m_stopAtExit = FALSE;
  Hold(m_write, 0, image1);
  // With the option off and an image2 of the region means kind, slots 0 and 1 are filled and slot
  // 2 stays empty; with any other kind only slot 0 is used.
  if (m_options.m_saveSelectionImage) {
    Hold(m_write, 1, image2);
    Hold(m_write, 2, image3);
  } else if (image2 && image2->GetImageKind() == kStoredKindMeanOfRois) {
    // The table of the region means is the recording's data; it is always kept.
    Hold(m_write, 1, image2);
  }
  if (StartWorker(kMsgCannotWrite, m_options.m_fileName)) return TRUE;
  ReleaseImages();
  return FALSE;
}

BOOL CRecordingFileJob::SetUpExport(CImageDataStore* image1, CImageDataStore* image2, CImageDataStore* image3) {
  m_reading = FALSE;
  if (!UseTitle(kStrFileExport)) return ReportOutOfMemory();
  m_kind = kExport;
  Hold(m_write, 0, image1);
  Hold(m_write, 1, image2);
  Hold(m_write, 2, image3);
  if (StartWorker(kMsgCannotWrite, m_export.m_fileName.c_str())) return TRUE;
  ReleaseImages();
  return FALSE;
}

BOOL CRecordingFileJob::HasImportImage(int index) {
  CImageFormatRegistry registry;
  CImageGeometry geometry;
  double voxels[3] = {kDefaultVoxelSize, kDefaultVoxelSize, kDefaultVoxelSize};
  // No store is passed, so this only asks the format reader for a geometry and allocates no image.
  return registry.ReadGeometry(geometry, nullptr, index, voxels, m_export.m_fileName.c_str(), TRUE) == 1 ? TRUE
                                                                                                          : FALSE;
}

BOOL CRecordingFileJob::HasNativeImage(int index) {
  CNativeImageFile file;
  ConfigureReader(file, m_options);
  CImageGeometry geometry;
  double voxels[3] = {kDefaultVoxelSize, kDefaultVoxelSize, kDefaultVoxelSize};
  return file.ReadImageInfo(geometry, voxels, m_options.m_fileName, index, TRUE);
}

BOOL CRecordingFileJob::GetExportFormatName(CSafeString& out, enumExportFormats value) {
  CImageFormatRegistry registry;
  return registry.GetNameForExportFormat(out, value) ? TRUE : FALSE;
}

int CRecordingFileJob::RunKind() {
  switch (m_kind) {
    case kLoadNative: {
      CNativeImageFile file;
      ConfigureReader(file, m_options);
      return file.ReadImages(m_options.m_fileName, m_read[0], m_read[1], m_read[2], this, FALSE);
    }
    case kSaveNative: {
      CNativeImageFile file;
      return file.WriteImages(m_options.m_fileName, m_write[0], m_write[1], m_write[2], this, m_options.m_compress);
    }
    case kImport: {
      CImageFormatRegistry registry;
      CImportSettings settings;
      settings.m_series = m_export.m_importSeries;
      if (!m_read[0]) return 0;
      return registry.ImportImages(m_read[0], 0, 0, m_export.m_fileName.c_str(), &settings, this);
    }
    case kExport: {
      // An export has no PrepareImage step, so the ready flag and the progress scale are set here,
      // on the worker.
      m_firstImageReady = true;
      if (!m_write[0]) return 0;
      const CImageGeometry g = m_write[0]->GetGeometry();
      const double units = static_cast<double>(g.m_nChannels) * g.m_nTimePoints * g.m_nPlanes * g.m_nSamples *
                           g.m_nLines;
      SetScale(units > 0 ? 1.0 / units : 0.0, FALSE);
      CImageFormatRegistry registry;
      return registry.Export(m_write[0], m_export.m_fileName.c_str(), m_export.m_formatName.c_str(), &m_export, this);
    }
    default:
      return 1;
  }
}

DWORD CRecordingFileJob::Run() {
  int result = 0;
  try {
    result = RunKind();
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory();
  }
  // A run out of memory leaves 0, a failure. The thread's exit code is 1 only for success, while
  // m_result keeps -1 apart from 0, which OnRunEnd needs.
  m_result = result;
  return result == 1 ? 1 : 0;
}

void CRecordingFileJob::OnRunEnd() {
  // Once, also for a job stopped before it ran, and before the job counts
  // as finished, so the window hears of it first.
  if (m_result.load() != 1 && !m_outcomeTold.exchange(true)) {
    // The record is taken back first, because the outcome depends on whether that worked. The
    // outcome is stored before the message is posted, so the window's handler finds it set.
    const BOOL recordDeleted = m_record && m_record->Undo();
    if (m_saveOutcome) {
      m_saveOutcome->store(recordDeleted ? CRecordingDocument::kSaveNotWrittenRecordDeleted
                                         : CRecordingDocument::kSaveNotWritten);
      if (m_savedWindow) ::PostMessageA(m_savedWindow, WM_COMMAND, CRecordingDocument::kCmdSaveNotWritten, 0);
    }
  }
  // The save has ended either way (its record taken back above when the
  // file was not written): its crash note goes.
  if (m_record) m_record->Journal().End();
  // A refused import closes its window, which holds nothing of the file,
  // on the main thread.
  if (m_kind == kImport && m_result.load() == 0 && m_importWindow && !m_importTold.exchange(true)) {
    CDarvoSessionApp* app = CDarvoSessionApp::Current();
    HWND frame = app ? app->GetMainFrame() : nullptr;
    if (frame) ::PostMessageA(frame, kImportRefusedMessage, m_importWindow, 0);
  }
  // The stores read into stay with their window; the job's uses go now.
  ReleaseImages();
  CJobThread::OnRunEnd();
}
