// The recording file job: native files saved and loaded back (with
// reduction), imports and exports through the format registry, on the
// job's own worker.
#include "dataserver/session/RecordingFileJob.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "dataserver/formats/BmpFileFormat.h"
#include "dataserver/formats/tests/NativeFileSupport.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/parameters/OleRecording.h"

namespace {

using native_test::DifferingLines;
using native_test::MakeStore;
using native_test::Shape;
using native_test::StorePtr;
using native_test::TempFolder;

// A job is given up through Release(), so the smart pointer gets this deleter in place of a plain
// delete. It also runs when a failed ASSERT leaves a test early, so no path has to release the job
// by hand.
struct JobRelease {
  void operator()(CRecordingFileJob* job) const { job->Release(); }
};
using JobPtr = std::unique_ptr<CRecordingFileJob, JobRelease>;

// Waits for the worker to end; the run itself decides when.
int Finish(CRecordingFileJob& job) {
  while (!job.IsFinished()) std::this_thread::yield();
  while (job.IsRunning()) std::this_thread::yield();
  // Read after both waits: the job calls itself finished and its worker no longer runs, so nothing
  // can still change the result. The loops have no time limit, so a job that did not end would
  // hang the test instead of failing it.
  return job.GetResult();
}

class RecordingFileJobTest : public native_test::QuietStoreTest {
 protected:
  // Returns 0 when the set-up refuses the job, else the job's own result, where the tests take 1
  // as success. SetUpSave also gets the worker going, which is why Finish can follow without a
  // Start. `a` is the main image; `b` is the second one and may be null.
  int Save(const std::string& file, CImageDataStore* a, CImageDataStore* b, BOOL selection, BOOL compress) {
    JobPtr job(new CRecordingFileJob);
    job->FileOptions().m_fileName.Assign(file.c_str());
    job->FileOptions().m_saveSelectionImage = selection;
    job->FileOptions().m_compress = compress;
    if (!job->SetUpSave(a, b, nullptr)) return 0;
    EXPECT_EQ(job->GetKind(), CRecordingFileJob::kSaveNative);
    return Finish(*job);
  }
  // The store as a series of bitmaps, base000.bmp on.
  bool ExportSeries(CImageDataStore* store, const std::string& base) {
    // The name goes in without digits and the export numbers the files: "series.bmp" becomes
    // "series000.bmp", "series001.bmp" and so on, one per plane. Callers therefore look for base +
    // "000.bmp" and not for the name set here.
    JobPtr job(new CRecordingFileJob);
    job->ExportSettings().m_fileName = base + ".bmp";
    job->ExportSettings().m_formatName = CBmpFileFormat().GetName();
    job->ExportSettings().m_series = CExportSettings::eRawDataSeries;
    if (!job->SetUpExport(store, nullptr, nullptr)) return false;
    EXPECT_FALSE(job->IsReading());
    return Finish(*job) == 1;
  }
  TempFolder folder;
};

TEST_F(RecordingFileJobTest, SavedNativeFileLoadsBackEqualCompressedOrNot) {
  StorePtr original(MakeStore({{kImageType8Bit, kImageType12Bit}, 24, 10, 3, 2}));
  for (BOOL compress : {FALSE, TRUE}) {
    const std::string file = folder.File(compress ? "packed.kqv" : "plain.kqv");
    ASSERT_EQ(Save(file, original.get(), nullptr, FALSE, compress), 1);
    JobPtr load(new CRecordingFileJob);
    load->FileOptions().m_fileName.Assign(file.c_str());
    StorePtr copy(new CImageDataStore);
    // The fourth argument is the swap folder, which the store must hand back after the load. The
    // first image counts as ready as soon as the set-up returns, before anything has waited for
    // the worker.
    ASSERT_TRUE(load->SetUpLoad(copy.get(), nullptr, nullptr, folder.File("").c_str(), 0));
    EXPECT_TRUE(load->IsFirstImageReady());
    EXPECT_TRUE(load->IsReading());
    ASSERT_EQ(Finish(*load), 1);
    EXPECT_EQ(DifferingLines(*original, *copy), 0) << file;
    EXPECT_STREQ(copy->GetSwapFolder(), folder.File("").c_str());
  }
}

TEST_F(RecordingFileJobTest, LoadWithReductionKeepsEveryNthPixelPlaneAndStack) {
  // The shape reads samples, lines, planes, time points. With factors 2, 2 and 4 the copy must
  // have 32 / 2 = 16 samples, 16 / 2 = 8 lines, 4 / 2 = 2 planes and 4 / 4 = 1 time point.
  StorePtr original(MakeStore({{kImageType8Bit}, 32, 16, 4, 4}));
  const std::string file = folder.File("big.kqv");
  ASSERT_EQ(Save(file, original.get(), nullptr, FALSE, FALSE), 1);
  JobPtr load(new CRecordingFileJob);
  load->FileOptions().m_fileName.Assign(file.c_str());
  load->FileOptions().m_everyNthPixel = 2;
  load->FileOptions().m_everyNthPlane = 2;
  load->FileOptions().m_everyNthStack = 4;
  StorePtr copy(new CImageDataStore);
  ASSERT_TRUE(load->SetUpLoad(copy.get(), nullptr, nullptr, "", 0));
  ASSERT_EQ(Finish(*load), 1);
  const CImageGeometry g = copy->GetGeometry();
  EXPECT_EQ(g.m_nSamples, 16u);
  EXPECT_EQ(g.m_nLines, 8u);
  EXPECT_EQ(g.m_nPlanes, 2u);
  EXPECT_EQ(g.m_nTimePoints, 1u);
  // Sample (x, y) of plane z of the copy is sample (2x, 2y) of plane 2z.
  BYTE reduced[16], full[32];
  copy->ReadLine(0, 0, 1, 3, 16, kImageType8Bit, reduced);
  original->ReadLine(0, 0, 2, 6, 32, kImageType8Bit, full);
  for (int x = 0; x < 16; ++x) EXPECT_EQ(reduced[x], full[2 * x]) << x;
}

TEST_F(RecordingFileJobTest, SelectionImageIsWrittenAsAskedAndRegionMeansAlways) {
  // A second image of kind 0 is written exactly when the option asks for it, while one of kind 7
  // is written with the option off as well. The saved file is then probed by index: 0 is the main
  // image, 1 the second, and index 2 must be absent in each case.
  struct Case {
    int secondKind;
    BOOL selection;
    BOOL secondWritten;
  } cases[] = {{0, FALSE, FALSE}, {0, TRUE, TRUE}, {7, FALSE, TRUE}, {7, TRUE, TRUE}};
  StorePtr main(MakeStore({{kImageType8Bit}, 16, 8, 2, 1}));
  int n = 0;
  for (const Case& c : cases) {
    StorePtr second(MakeStore({{kImageType8Bit}, 16, 8, 2, 1}, c.secondKind));
    const std::string file = folder.File("sel" + std::to_string(n++) + ".kqv");
    ASSERT_EQ(Save(file, main.get(), second.get(), c.selection, FALSE), 1);
    JobPtr probe(new CRecordingFileJob);
    probe->FileOptions().m_fileName.Assign(file.c_str());
    EXPECT_TRUE(probe->HasNativeImage(0));
    EXPECT_EQ(probe->HasNativeImage(1), c.secondWritten) << c.secondKind << " " << c.selection;
    EXPECT_FALSE(probe->HasNativeImage(2));
  }
}

TEST_F(RecordingFileJobTest, ExportThenImportIsLosslessAndSeriesOffReadsOnePlane) {
  StorePtr original(MakeStore({{kImageType8Bit}, 20, 12, 3, 1}));
  const std::string base = folder.File("series");
  ASSERT_TRUE(ExportSeries(original.get(), base));
  const std::string first = base + "000.bmp";
  ASSERT_TRUE(std::filesystem::exists(first));
  for (bool series : {false, true}) {
    JobPtr job(new CRecordingFileJob);
    // An import takes its file name from the export settings, not from the file options. With the
    // series flag off the one named file gives one plane; with it on, the numbered files beside it
    // are read too and give all three. The loop below compares as many planes as were read.
    job->ExportSettings().m_fileName = first;
    job->ExportSettings().m_importSeries = series;
    EXPECT_TRUE(job->HasImportImage(0));
    StorePtr copy(new CImageDataStore);
    ASSERT_TRUE(job->SetUpImport(copy.get(), nullptr, nullptr, "", 0));
    EXPECT_EQ(job->GetKind(), CRecordingFileJob::kImport);
    ASSERT_EQ(Finish(*job), 1);
    const CImageGeometry g = copy->GetGeometry();
    EXPECT_EQ(g.m_nPlanes, series ? 3u : 1u);
    BYTE a[20], b[20];
    for (DWORD z = 0; z < g.m_nPlanes; ++z)
      for (int y = 0; y < 12; ++y) {
        copy->ReadLine(0, 0, z, y, 20, kImageType8Bit, a);
        original->ReadLine(0, 0, z, y, 20, kImageType8Bit, b);
        EXPECT_EQ(0, memcmp(a, b, 20)) << z << " " << y;
      }
  }
}

TEST_F(RecordingFileJobTest, AnImportedRecordingTakesTheFilesExtentsAndTodaysDate) {
  StorePtr original(MakeStore({{kImageType8Bit}, 20, 12, 3, 1}));
  const std::string base = folder.File("extents");
  ASSERT_TRUE(ExportSeries(original.get(), base));
  StorePtr copy(new CImageDataStore);
  COleRecording* recording = nullptr;
  ASSERT_EQ(copy->GetRecording(&recording), 1);
  // GetRecording hands out a use of the recording that the store goes on holding, so the import
  // changes the very object looked at below. The Release at the end gives that use back.
  recording->SetSample0Date(1.0);  // a stale date the import must replace
  JobPtr job(new CRecordingFileJob);
  job->ExportSettings().m_fileName = base + "000.bmp";
  job->ExportSettings().m_importSeries = TRUE;
  ASSERT_TRUE(job->SetUpImport(copy.get(), nullptr, nullptr, "", 0));
  ASSERT_EQ(Finish(*job), 1);
  // The voxel sizes are turned from metres into micrometres, the unit of the recording's extents.
  // An extent is the pixel count times the spacing, so 20 samples span 20 spacings and not 19.
  const double um[3] = {copy->GetVoxelSizeX() * 1e6, copy->GetVoxelSizeY() * 1e6, copy->GetVoxelSizeZ() * 1e6};
  EXPECT_DOUBLE_EQ(recording->m_planeWidth, 20 * um[0]);
  EXPECT_DOUBLE_EQ(recording->m_planeHeight, 12 * um[1]);
  EXPECT_DOUBLE_EQ(recording->m_volumeDepth, 3 * um[2]);
  EXPECT_DOUBLE_EQ(recording->GetSampleSpacing(), um[0]);
  EXPECT_NEAR(recording->GetSample0Date(), COleRecording::CurrentDate(), 1.0 / 24 / 60);
  EXPECT_STREQ(static_cast<const char*>(recording->GetScanType()), "Imported file");
  recording->Release();
}

TEST_F(RecordingFileJobTest, SetUpsWithoutImageOrFileFailAndUnknownKindSucceedsWritingNothing) {
  JobPtr load(new CRecordingFileJob);
  EXPECT_FALSE(load->SetUpLoad(nullptr, nullptr, nullptr, "", 0));
  JobPtr import(new CRecordingFileJob);
  EXPECT_FALSE(import->SetUpImport(nullptr, nullptr, nullptr, "", 0));
  JobPtr missing(new CRecordingFileJob);
  missing->FileOptions().m_fileName.Assign(folder.File("absent.kqv").c_str());
  StorePtr store(new CImageDataStore);
  EXPECT_FALSE(missing->SetUpLoad(store.get(), nullptr, nullptr, "", 0));
  EXPECT_FALSE(missing->IsFirstImageReady());

  // A job of no known kind runs and succeeds without touching a file.
  JobPtr odd(new CRecordingFileJob);
  // Start and Resume are called directly here, because none of the set-up calls would accept such
  // a kind. The folder must still be empty afterwards, which shows that the run touched no file
  // there.
  odd->SetKind(9);
  ASSERT_TRUE(odd->Start() && odd->Resume());
  EXPECT_EQ(Finish(*odd), 1);
  EXPECT_TRUE(folder.Names().empty());
}

TEST_F(RecordingFileJobTest, ExportFormatNamesComeFromTheRegistry) {
  CSafeString name;
  EXPECT_TRUE(CRecordingFileJob::GetExportFormatName(name, eExportBmp));
  EXPECT_STREQ(name, CBmpFileFormat().GetName());
  EXPECT_FALSE(CRecordingFileJob::GetExportFormatName(name, eExportNone));
}

}  // namespace
