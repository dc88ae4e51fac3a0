// Scans into a recording document: its jobs, the display readied for a
// live scan, and reusing its scan parameters.
#include "dataserver/document/tests/RecordingDocumentSupport.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/parameters/OleTrack.h"
#include "dataserver/parameters/OleTracks.h"

namespace {

using RecordingDocumentScanTest = RecordingDocumentTest;

TEST_F(RecordingDocumentScanTest, FinishedJobsAreDroppedAndTheFirstIsCurrent) {
  SessionDouble session;
  CRecordingDocument document;
  document.SetSession(&session);
  JobDouble live(true, "Scanning"), other(false, "Averaging");
  EXPECT_EQ(document.GetCurrentScanJob(), nullptr);
  EXPECT_EQ(document.AddScanJob(&live), 1);
  EXPECT_EQ(document.AddScanJob(&other), 1);
  // One use is the test's own and one the document's; the count falls back to 1 when the document
  // drops the job.
  EXPECT_EQ(live.uses, 2);
  EXPECT_EQ(document.GetCurrentScanJob(), &live);
  EXPECT_TRUE(document.IsLiveScanRunning());
  document.RequestStopFirstJob();
  EXPECT_TRUE(live.stopRequested);
  // Setting the flag does not tell the document anything. The next request for the current job
  // finds it finished, drops it and moves on to the second.
  live.finished = true;
  EXPECT_EQ(document.GetCurrentScanJob(), &other);
  EXPECT_EQ(live.uses, 1);
  EXPECT_FALSE(document.IsLiveScanRunning());
}

// A result of 1 means that no job stands in the way any more. A scan is stopped with the given
// timeout, while running averaging is left alone and gives 0; its stoppedWith stays 0 because Stop
// is not called.
TEST_F(RecordingDocumentScanTest, StoppingAJobDependsOnWhatItDoes) {
  struct Case {
    const char* name;
    bool finished;
    int result;
    DWORD stoppedWith;
  } cases[] = {{"Scanning", false, 1, 300}, {"Averaging", false, 0, 0}, {"Averaging", true, 1, 0}};
  for (const Case& c : cases) {
    CRecordingDocument document;
    JobDouble job(false, c.name);
    document.AddScanJob(&job);
    // A finished job is dropped before it is asked: the document then has none.
    job.finished = c.finished;
    EXPECT_EQ(document.StopScanningJob(300), c.result) << c.name;
    EXPECT_EQ(job.stoppedWith, c.stoppedWith);
  }
  CRecordingDocument idle;
  EXPECT_EQ(idle.StopScanningJob(300), 1);
}

TEST_F(RecordingDocumentScanTest, AClosingDocumentStopsItsScanAndHandsTheJobThatMustFinishToTheSession) {
  JobDouble running(true, "Scanning"), waiting(false, "Saving");
  SessionDouble session;  // ends first: its list lets go of the job it took
  waiting.stopAtExit = false;
  {
    CRecordingDocument document;
    document.SetSession(&session);
    document.AddScanJob(&running);
    document.AddScanJob(&waiting);
  }
  EXPECT_EQ(running.stoppedWith, 5000u);
  EXPECT_EQ(running.uses, 1);
  EXPECT_EQ(session.jobs.FirstJob(), &waiting);
  EXPECT_EQ(waiting.stoppedWith, 0u) << "it runs on under the session";
  // The test's own use plus that of the session's list; the document's use is gone.
  EXPECT_EQ(waiting.uses, 2);
}

TEST_F(RecordingDocumentScanTest, ALiveScanBringsTheDisplayToAModeThatFollowsIt) {
  struct Case {
    int before, after;
  } cases[] = {{eDisplayModeOrthoSections, eDisplayModeXY}, {eDisplayModePrintPreview, eDisplayModeXY},
               {eDisplayModeLambdaMean, eDisplayModeGallery}, {eDisplayModeHistogram, eDisplayModeHistogram}};
  // Adding the live job is what switches the mode. Section and print preview views go to XY and
  // the lambda mean goes to the gallery, while the histogram can stay.
  for (const Case& c : cases) {
    SessionDouble session;
    CRecordingDocument document;
    document.SetSession(&session);
    document.SwitchDisplayMode(c.before, 0);
    JobDouble live(true, "Scanning");
    document.AddScanJob(&live);
    EXPECT_EQ(document.GetDisplayMode(), c.after) << c.before;
  }
}

class ReuseTest : public RecordingDocumentTest {
 protected:
  void SetUp() override {
    RecordingDocumentTest::SetUp();
    document_.SetSession(&session_);
    // Whatever the document hands over through this link ends up in session_.applied, which the
    // tests compare with recording_.
    document_.m_xCurrentRecordingLink.m_linkA = &session_.currentRecording;
    CImageDataStore* store = nullptr;
    document_.GetMainStore(&store);
    // Gives the fixture a reference to the main store's recording, which TearDown releases. The
    // tests edit this recording directly to decide which features a reuse has to ask about.
    store->GetRecording(&recording_);
  }
  void TearDown() override {
    recording_->Release();
    RecordingDocumentTest::TearDown();
  }
  // One acquired track is what makes the recording count as scanned; without it a reuse ends with
  // the message for imported images.
  void AddImagingTrack() {
    auto* track = static_cast<COleTrack*>(recording_->GetTrackList()->AddNewItem());
    track->SetMultiplexOrder(1);
    track->SetAcquire(-1);
  }
  // Sends the command the way a menu would, so routing and handler are tested together.
  void Reuse() { document_.OnCmdMsg(2203, CN_COMMAND, nullptr, nullptr); }
  SessionDouble session_;
  CRecordingDocument document_;
  COleRecording* recording_ = nullptr;
};

TEST_F(ReuseTest, AnImportedImageHasNoParametersToReuse) {
  Reuse();
  EXPECT_EQ(Shown(), std::vector<std::string>{"There is no scan parameter infomation for the image.\nImported file?"});
  EXPECT_EQ(session_.applied, nullptr);
}

TEST_F(ReuseTest, EveryFeatureUsedIsAskedInOrderAndARefusalEndsIt) {
  AddImagingTrack();
  recording_->SetScanMode("Stack");
  recording_->SetTimeSeries(-1);
  recording_->SetUseROIs(-1);
  Reuse();
  // The second question comes from a combination: stack mode and time series are both set. Regions
  // of interest are asked last.
  const std::vector<ReusedFeature> asked = {ReusedFeature::kTimeSeries, ReusedFeature::kStackTimeSeries,
                                            ReusedFeature::kRegionsOfInterest};
  EXPECT_EQ(session_.asked, asked);
  EXPECT_EQ(session_.applied, recording_);

  // The fixture's session keeps its records between calls, so they are cleared before the second
  // run.
  session_.asked.clear();
  session_.applied = nullptr;
  session_.refused = ReusedFeature::kStackTimeSeries;
  Reuse();
  // The refusal of the second feature means that the third is not asked, nothing is applied and no
  // box appears.
  EXPECT_EQ(session_.asked.size(), 2u);
  EXPECT_EQ(session_.applied, nullptr);
  EXPECT_TRUE(Shown().empty());
}

// The request as a whole is put to the session first; a refusal there ends the reuse before any
// feature question.
TEST_F(ReuseTest, ARefusedRequestAsksNothing) {
  AddImagingTrack();
  session_.acceptsRequest = FALSE;
  Reuse();
  EXPECT_TRUE(session_.asked.empty());
  EXPECT_EQ(session_.applied, nullptr);
}

}  // namespace
