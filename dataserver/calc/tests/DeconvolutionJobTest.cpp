/*
 * Runs CDeconvolutionJob against a fake deconvolution server and checks which volumes, settings
 * and units reach it, and how failures, stops and progress come back. A VolumeRecord stands behind
 * each store, the job's Run drives the server, and the fake notes each finished run in State(),
 * where the tests read it. One server instance is shared between jobs and outlives them, so tests
 * that install a fake per case release the shared instance before that fake goes out of scope.
 * State() is guarded by its lock, and its duringRun hook lets a test act in the middle of a
 * volume.
 */
#include "dataserver/calc/DeconvolutionJob.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>

#include "dataserver/calc/testing/FakeDeconvolutionServer.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "platform/com/Apartment.h"
#include "platform/win/UiService.h"

namespace {

// The shape lists planes, time points and channels in the reverse order of the parameters. The
// default of 5 planes is the count the tests later expect to be written to the output.
VolumeRecord Volume(int channels, int timePoints = 1, int planes = 5) {
  VolumeRecord v;
  v.shape = VolumeShape{16, 8, planes, timePoints, channels, 1, 1};
  return v;
}

class DeconvolutionTest : public ReportingTest {
 protected:
  void SetUp() override {
    ReportingTest::SetUp();
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
  }
  // Undoes SetUp in reverse: the shared server is a COM object and has to be released before
  // CoUninitialize ends COM on this thread.
  void TearDown() override {
    ReleaseSharedDeconvolutionServer();
    CoUninitialize();
    ReportingTest::TearDown();
  }
  // Taking the calls also empties the list, so each use sees just the message boxes since the last
  // one. Tests with several cases depend on that when they expect exactly one box.
  std::vector<std::string> Boxes() {
    std::vector<std::string> texts;
    for (const auto& call : yrel::platform::TakeUiCalls()) texts.push_back(call.text);
    return texts;
  }
  FakeDeconvolutionImages images;
};

CDeconvolutionParameters Method(int method, double restoration = 0.0, int gcv = 0) {
  CDeconvolutionParameters p;
  p.method = method, p.restoration = restoration, p.gcv = gcv;
  return p;
}

}  // namespace

// A job channel outside the input's range, 5 of 3 or -1, means all channels, and each then keeps
// its index. A single valid channel goes to output channel 0 when the output has one channel, so
// input 1 lands in output 0.
TEST_F(DeconvolutionTest, EveryVolumeGoesFromItsInputChannelToItsOutputChannel) {
  struct Case {
    const char* name;
    int inputChannels, outputChannels, timePoints, jobChannel;
    std::vector<std::pair<int, int>> channels;  // input -> output, for each time point
  } cases[] = {
      {"channel 5 of 3 deconvolves all", 3, 3, 2, 5, {{0, 0}, {1, 1}, {2, 2}}},
      {"every channel", 2, 2, 1, -1, {{0, 0}, {1, 1}}},
      {"channel 1 into a one-channel output", 2, 1, 2, 1, {{1, 0}}},
      {"channel 0 of 3", 3, 1, 1, 0, {{0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeDeconvolutionServerInstall server;
    VolumeRecord input = Volume(c.inputChannels, c.timePoints), output = Volume(c.outputChannels, c.timePoints);
    CDeconvolutionJob job(input.Store(), output.Store(), c.jobChannel, Method(2));
    ASSERT_EQ(job.Run(), 1u);
    const auto& runs = server.State().runs;
    // Three channels at two time points give 6 runs.
    ASSERT_EQ(runs.size(), c.channels.size() * c.timePoints);
    for (std::size_t i = 0; i < runs.size(); ++i) {
      // Time is the outer loop and channel the inner one: with three channels, run 4 is time point
      // 1, channel 1.
      const int t = static_cast<int>(i / c.channels.size());
      const auto [in, out] = c.channels[i % c.channels.size()];
      EXPECT_EQ(runs[i].inputStore, input.Store());
      EXPECT_EQ(runs[i].outputStore, output.Store());
      EXPECT_EQ(runs[i].inputTime, t);
      EXPECT_EQ(runs[i].outputTime, t);
      EXPECT_EQ(runs[i].inputChannel, in);
      EXPECT_EQ(runs[i].outputChannel, out);
    }
    EXPECT_EQ(server.State().finishes, static_cast<int>(runs.size()));
    EXPECT_TRUE(server.State().volumesCleared);
    EXPECT_EQ(output.planeCountWritten, 5);
    EXPECT_TRUE(Boxes().empty());
    // The job is still alive here, so the count of 0 below also shows that it does not keep the
    // shared instance for itself.
    ReleaseSharedDeconvolutionServer();
    EXPECT_EQ(server.State().instancesAlive, 0);
  }
}

// Methods 0, 1 and 2 are sent as 17, 20 and 18, and gcv adds 128: 18 becomes 146, 20 becomes 148.
// Restoration is rescaled by method: 0.6 is halved to 0.3 for method 0, while for the iterative
// method 0.0 gives 10^-0.5, about 0.316, and 1.0 gives 10^-4. An expected -1 marks a setting that
// does not apply to the method.
TEST_F(DeconvolutionTest, EachMethodSendsItsCodeRestorationAndSettings) {
  struct Case {
    CDeconvolutionParameters parameters;
    LONG method;
    double restoration;
    LONG neighbours, iterations;
    double sharpness, stopRatio;
    int copies;
  };
  CDeconvolutionParameters nearest = Method(0, 0.6);
  nearest.numberNeighbours = 2, nearest.sharpness = 0.25;
  CDeconvolutionParameters iterative = Method(1, 1.0);
  // The stop ratio reaches the server times 100, so 0.05 arrives as 5.0.
  iterative.maximumIterations = 40, iterative.autoStop = 1, iterative.autoStopRatio = 0.05;
  CDeconvolutionParameters iterativeGcv = Method(1, 0.0, 1);
  // The ratio of 0.5 is set on purpose: with autoStop off the server must get 0.0 and not 50.
  iterativeGcv.maximumIterations = 7, iterativeGcv.autoStopRatio = 0.5;
  iterativeGcv.autoStop = 0;  // no auto stop: ratio 0
  const Case cases[] = {
      {Method(0), 17, 0.0, 1, -1, 0.0, -1, 0},  // the stored default of one neighbour
      {nearest, 17, 0.3, 2, -1, 0.25, -1, 0},
      {Method(2), 18, std::pow(10.0, -0.5), -1, -1, -1, -1, 0},
      {Method(2, 0.0, 1), 146, std::pow(10.0, -0.5), -1, -1, -1, -1, 0},
      {iterative, 20, std::pow(10.0, -4.0), -1, 40, -1, 5.0, 1},
      {iterativeGcv, 148, std::pow(10.0, -0.5), -1, 7, -1, 0.0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "method " << c.method);
    FakeDeconvolutionServerInstall server;
    // A new image fake for each case, so that copies counts from 0.
    FakeDeconvolutionImages fresh;
    VolumeRecord input = Volume(1), output = Volume(1);
    CDeconvolutionJob job(input.Store(), output.Store(), -1, c.parameters);
    ASSERT_EQ(job.Run(), 1u);
    ASSERT_EQ(server.State().runs.size(), 1u);
    const DeconvolutionRun& run = server.State().runs[0];
    EXPECT_EQ(run.method, c.method);
    EXPECT_NEAR(run.restoration, c.restoration, 1e-12);
    EXPECT_EQ(run.neighbours, c.neighbours);
    EXPECT_EQ(run.sharpness, c.sharpness);
    EXPECT_EQ(run.maximumIterations, c.iterations);
    EXPECT_NEAR(run.stopRatio, c.stopRatio, 1e-12);
    EXPECT_EQ(fresh.copies, c.copies) << "the iterative method starts from a copy of the input";
    ReleaseSharedDeconvolutionServer();
  }
}

// Lengths are kept in metres and sent in the server's units: excitation 4.88e-7 arrives as 488 nm,
// the lateral size 0.1e-6 as 0.1 um. The one refractive index goes out twice, as immersion and as
// medium.
TEST_F(DeconvolutionTest, TheChannelsOpticsGoToTheServerInItsUnits) {
  FakeDeconvolutionServerInstall server;
  VolumeRecord input = Volume(2), output = Volume(2);
  input.lateral = 0.1e-6, input.axial = 0.4e-6;
  CDeconvolutionParameters p = Method(2);
  p.magnification = 63, p.numericalAperture = 1.4, p.refractiveIndex = 1.518;
  // The records hold what the dialogs made of the recording; whether a
  // channel is confocal the recording's own pinhole says.
  const struct {
    const char* name;
    double pinhole, excitation, emission;
  } records[] = {{"Ch1", 1.0, 4.88e-7, 5.2e-7}, {"Ch2", 0.8, 5.43e-7, 6.1e-7}};
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(p.SetChannelName(i, records[i].name), 1);
    p.SetPinhole(i, records[i].pinhole), p.SetExcitation(i, records[i].excitation), p.SetEmission(i, records[i].emission);
  }
  RecordingChannelOptics confocal;
  confocal.channel.pinholeDescription = "PH1 96 um";
  // The position in the list is the channel number. Channel 0 has no pinhole description and is
  // sent as kind 2, channel 1 has one and is sent as kind 3, although both parameter records hold
  // a pinhole value.
  input.optics = {RecordingChannelOptics{}, confocal};
  CDeconvolutionJob job(input.Store(), output.Store(), -1, p);
  ASSERT_EQ(job.Run(), 1u);
  const auto& runs = server.State().runs;
  ASSERT_EQ(runs.size(), 2u);
  struct Expected {
    LONG kind;
    double pinhole, excitation, emission;
  } expected[] = {{2, 1.0, 488, 520}, {3, 0.8, 543, 610}};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(runs[i].microscopeKind, expected[i].kind);
    EXPECT_EQ(runs[i].model, 2);
    EXPECT_EQ(runs[i].option, 1);
    EXPECT_DOUBLE_EQ(runs[i].pinhole, expected[i].pinhole);
    EXPECT_NEAR(runs[i].excitationNm, expected[i].excitation, 1e-9);
    EXPECT_NEAR(runs[i].emissionNm, expected[i].emission, 1e-9);
    EXPECT_DOUBLE_EQ(runs[i].aperture, 1.4);
    EXPECT_DOUBLE_EQ(runs[i].magnification, 63);
    EXPECT_DOUBLE_EQ(runs[i].immersion, 1.518);
    EXPECT_DOUBLE_EQ(runs[i].medium, 1.518);
    EXPECT_NEAR(runs[i].lateralUm, 0.1, 1e-12);
    EXPECT_NEAR(runs[i].axialUm, 0.4, 1e-12);
    EXPECT_EQ(runs[i].outputType, VT_I4);
    EXPECT_EQ(runs[i].outputValue, 90);
  }
}

// A failure is reported and answered as one; it does not hide the server.
TEST_F(DeconvolutionTest, AFailedServerCallFailsTheRunButLeavesDeconvolutionAvailable) {
  // The calls belong to different steps of a volume, from handing over the input to the run
  // itself; wherever the failure comes, the outcome must be the same.
  const char* calls[] = {"SetMethod", "GetOptics", "SetOutputValue", "SetEmissionNm", "Run", "SetInputVolume"};
  for (const char* call : calls) {
    SCOPED_TRACE(call);
    FakeDeconvolutionServerInstall server;
    ASSERT_EQ(IsDeconvolutionServerAvailable(), 1);
    {
      std::lock_guard<std::mutex> g(server.State().lock);
      server.State().failCall = call;
      // Just one call fails, so the second job below can succeed with the same server.
      server.State().failCount = 1;
    }
    VolumeRecord input = Volume(2), output = Volume(2);
    CDeconvolutionJob job(input.Store(), output.Store(), -1, Method(2));
    EXPECT_EQ(job.Run(), 0u);
    EXPECT_TRUE(server.State().runs.empty()) << "the first volume failed, the second was not tried";
    EXPECT_EQ(output.planeCountWritten, 0);
    auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("The Deconvolution components can not be found."), std::string::npos);
    EXPECT_EQ(IsDeconvolutionServerAvailable(), 1);
    CDeconvolutionJob again(input.Store(), output.Store(), -1, Method(2));
    EXPECT_EQ(again.Run(), 1u);
    // Both channels went through this time; the failed job had left no runs.
    EXPECT_EQ(server.State().runs.size(), 2u);
    ReleaseSharedDeconvolutionServer();
  }
}

// A server is installed, so these failures come from the stores alone. The iterative method starts
// from a copy of the input in the output and therefore needs equal plane counts; 9 against 5 is
// refused before anything is copied, as the final count of copies shows.
TEST_F(DeconvolutionTest, MissingOrUnfitStoresFailWithAMessageAndNothingRuns) {
  FakeDeconvolutionServerInstall server;
  VolumeRecord input = Volume(1), output = Volume(1), empty = Volume(1), deeper = Volume(1, 1, 9);
  empty.empty = true;
  struct Case {
    const char* name;
    CImageDataStore* input;
    CImageDataStore* output;
    int method;
    const char* text;
  } cases[] = {
      {"no input", nullptr, output.Store(), 2, "Invalid source operand!"},
      {"no output", input.Store(), nullptr, 2, "Calculation with empty image is impossible."},
      {"empty output", input.Store(), empty.Store(), 2, "Calculation with empty image is impossible."},
      {"iterative method over other plane counts", deeper.Store(), output.Store(), 1,
       "The Deconvolution components can not be found."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CDeconvolutionJob job(c.input, c.output, -1, Method(c.method));
    EXPECT_EQ(job.Run(), 0u);
    auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(c.text), std::string::npos) << boxes[0];
  }
  EXPECT_TRUE(server.State().runs.empty());
  EXPECT_EQ(images.copies, 0);
}

// The first failure must not be remembered: once a server is installed, even the job that failed
// before runs.
TEST_F(DeconvolutionTest, WithoutTheServerTheRunFailsAndTheServerIsLookedForAgainLater) {
  VolumeRecord input = Volume(1), output = Volume(1);
  EXPECT_EQ(IsDeconvolutionServerAvailable(), 0);
  CDeconvolutionJob job(input.Store(), output.Store(), -1, Method(2));
  EXPECT_EQ(job.Run(), 0u);
  auto boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("System configuration problem!"), std::string::npos);
  FakeDeconvolutionServerInstall server;
  EXPECT_EQ(IsDeconvolutionServerAvailable(), 1);
  EXPECT_EQ(job.Run(), 1u);
}

// A stop is not an error: Run answers 1 as on success and shows no box, but the output's plane
// count stays unwritten. Callers that must tell the two apart cannot do so by the result.
TEST_F(DeconvolutionTest, AStopEndsTheRunAsStoppedWithoutAMessage) {
  struct Case {
    const char* name;
    bool abortFromServer;
  } cases[] = {{"the server answers E_ABORT", true}, {"the user asks to stop during a volume", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeDeconvolutionServerInstall server;
    VolumeRecord input = Volume(3), output = Volume(3);
    CDeconvolutionJob job(input.Store(), output.Store(), -1, Method(2));
    {
      std::lock_guard<std::mutex> g(server.State().lock);
      // The abort code takes the same route as an injected failure; E_ABORT instead of another
      // error is what makes the job treat it as a stop.
      if (c.abortFromServer) {
        server.State().failCall = "Run";
        server.State().failWith = E_ABORT;
        server.State().failCount = 1;
      } else {
        // Asks for the stop from inside the first of three volumes, so the job has to notice it
        // before it begins the second.
        server.State().duringRun = [&] { job.RequestStop(); };
      }
    }
    EXPECT_EQ(job.Run(), 1u);
    // The volume under way may or may not be recorded, depending on how the stop came; hence at
    // most one.
    EXPECT_LE(server.State().runs.size(), 1u) << "no volume after the stop";
    EXPECT_EQ(output.planeCountWritten, 0);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(IsDeconvolutionServerAvailable(), 1);
    ReleaseSharedDeconvolutionServer();
  }
}

// Progress is the server's count divided by its total, 3 / 4 = 0.75 here. It has to be read during
// a run, because the job answers 0 until a server is attached.
TEST_F(DeconvolutionTest, ProgressComesFromTheServersCountsAndText) {
  FakeDeconvolutionServerInstall server;
  VolumeRecord input = Volume(1), output = Volume(1);
  CDeconvolutionJob job(input.Store(), output.Store(), -1, Method(2));
  double during = -1;
  CSafeString text;
  {
    // The inner braces end this lock before Run. The hook runs on the thread that calls Run, and a
    // std::mutex cannot be taken twice by one thread.
    std::lock_guard<std::mutex> g(server.State().lock);
    server.State().progressCount = 3;
    server.State().progressTotal = 4;
    server.State().statusText = "Iterating";
    server.State().duringRun = [&] {
      during = job.GetProgress();
      job.GetText(text);
    };
  }
  EXPECT_EQ(job.GetProgress(), 0.0) << "no server attached yet";
  ASSERT_EQ(job.Run(), 1u);
  EXPECT_DOUBLE_EQ(during, 0.75);
  EXPECT_STREQ(static_cast<const char*>(text), "Calculating: Iterating");
  {
    std::lock_guard<std::mutex> g(server.State().lock);
    // A total of 0 leaves nothing to divide by, and the job answers 0.0 instead.
    server.State().progressTotal = 0;
  }
  CDeconvolutionJob second(input.Store(), output.Store(), -1, Method(2));
  {
    std::lock_guard<std::mutex> g(server.State().lock);
    // Replaces the earlier hook, which would ask the first job and not the second.
    server.State().duringRun = [&] { during = second.GetProgress(); };
  }
  ASSERT_EQ(second.Run(), 1u);
  EXPECT_EQ(during, 0.0) << "a total below 1";
}

// The shared instance serves one run at a time. Runs that follow each other reuse it, while a run
// that starts when it is busy makes a private one, so it need not wait.
TEST_F(DeconvolutionTest, RunsShareOneInstanceAndAConcurrentRunMakesItsOwn) {
  FakeDeconvolutionServerInstall server;
  VolumeRecord input = Volume(1), output = Volume(1);
  CDeconvolutionJob first(input.Store(), output.Store(), -1, Method(2));
  CDeconvolutionJob second(input.Store(), output.Store(), -1, Method(2));
  ASSERT_EQ(first.Run(), 1u);
  ASSERT_EQ(second.Run(), 1u);
  EXPECT_EQ(server.State().instancesMade, 1) << "one shared instance";
  CDeconvolutionJob inner(input.Store(), output.Store(), -1, Method(2));
  DWORD innerResult = 0;
  {
    std::lock_guard<std::mutex> g(server.State().lock);
    // Starting inner from inside first's volume makes the two runs overlap without a second
    // thread. The hook clears itself first, as the inner run would otherwise call it again without
    // end.
    server.State().duringRun = [&] {
      server.State().duringRun = nullptr;  // this thread, outside the state's lock
      innerResult = inner.Run();
    };
  }
  ASSERT_EQ(first.Run(), 1u);
  EXPECT_EQ(innerResult, 1u);
  EXPECT_EQ(server.State().instancesMade, 2) << "the concurrent run made a private instance";
  ReleaseSharedDeconvolutionServer();
  // inner is still in scope and holds its private instance; releasing the shared one does not
  // touch it.
  EXPECT_EQ(server.State().instancesAlive, 1) << "the private instance stays with its job";
}

// Stop answers 1 when the run ends within the wait. If the server ignores the abort, Stop gives
// up, answers 259 and shows one box, while the worker goes on until the test lets it finish.
TEST_F(DeconvolutionTest, StoppingTheWorkerAbortsTheServerOrAbandonsARunThatWillNotEnd) {
  struct Case {
    const char* name;
    bool serverHonoursAbort;
    DWORD result;
    size_t boxes;
  } cases[] = {{"the server stops", true, 1, 0}, {"the server keeps running", false, 259, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeDeconvolutionServerInstall server;
    VolumeRecord input = Volume(1), output = Volume(1);
    // Made with new because the job is reference counted; the Release at the end gives back the
    // test's use.
    auto* job = new CDeconvolutionJob(input.Store(), output.Store(), -1, Method(2));
    std::atomic<bool> inRun{false}, release{false};
    {
      std::lock_guard<std::mutex> g(server.State().lock);
      server.State().duringRun = [&] {
        // The abort count on entry is the mark to compare with, so that only an abort asked for
        // after this volume began ends it.
        int aborts;
        {
          std::lock_guard<std::mutex> g2(server.State().lock);
          aborts = server.State().aborts;
        }
        inRun = true;
        // Runs until the job asks the server to abort, or until the test lets it go.
        for (int spin = 0; spin < 20000 && !release; ++spin) {
          {
            std::lock_guard<std::mutex> g2(server.State().lock);
            if (c.serverHonoursAbort && server.State().aborts > aborts) return;
          }
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
      };
    }
    ASSERT_TRUE(job->Start());
    ASSERT_TRUE(job->Resume());
    // Stop must meet a volume under way; called too early it would test a job that had not reached
    // the server.
    for (int spin = 0; spin < 20000 && !inRun; ++spin) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(inRun);
    EXPECT_EQ(job->Stop(100), c.result);
    // Ends the hook when the server ignores the abort. The hook refers to locals of this loop
    // body, so the worker has to finish before they go out of scope, which the wait below is for.
    release = true;
    for (int spin = 0; spin < 20000 && job->IsRunning(); ++spin)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(job->IsRunning());
    auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), c.boxes);
    if (c.boxes) {
      EXPECT_NE(boxes[0].find("Abnormal termination of a program thread"), std::string::npos);
    }
    job->Release();
  }
}

// Channel 2 exists in the volume but has no entry in the optics list, so nothing is taken for it.
// The refused calls leave the parameters as they were, with a count of 0.
TEST_F(DeconvolutionTest, TheRecordingsOpticsAreTakenIntoTheParameters) {
  VolumeRecord input = Volume(3);
  RecordingChannelOptics second;
  second.channel = {"Ch2", "PH2 60 um", 1.2, 4.88e-7, 5.1e-7};
  second.magnification = 100, second.numericalAperture = 1.3, second.refractiveIndex = 1.518;
  input.optics = {RecordingChannelOptics{}, second};
  CDeconvolutionParameters p;
  EXPECT_EQ(CopyOpticsFromRecording(&p, 2, input.Store()), 0) << "a channel without scan information";
  EXPECT_EQ(CopyOpticsFromRecording(&p, -1, input.Store()), 0);
  EXPECT_EQ(CopyOpticsFromRecording(nullptr, 1, input.Store()), 0);
  EXPECT_EQ(p.GetCount(), 0);
  // Writing channel 1 into an empty list makes it two entries long, with channel 0 filled from
  // defaults. Magnification, aperture and refractive index are held once for all channels, so they
  // now come from this one.
  ASSERT_EQ(CopyOpticsFromRecording(&p, 1, input.Store()), 1);
  ASSERT_EQ(p.GetCount(), 2);
  EXPECT_STREQ(p.GetAt(1).name, "Ch2");
  EXPECT_DOUBLE_EQ(p.GetAt(1).pinhole, 1.2);
  EXPECT_DOUBLE_EQ(p.GetAt(1).excitation, 4.88e-7);
  EXPECT_DOUBLE_EQ(p.GetAt(1).emission, 5.1e-7);
  EXPECT_EQ(p.GetAt(1).multiphoton, 0);
  EXPECT_DOUBLE_EQ(p.GetAt(0).emission, 6.33e-7) << "untouched channels keep the defaults";
  EXPECT_DOUBLE_EQ(p.magnification, 100);
  EXPECT_DOUBLE_EQ(p.numericalAperture, 1.3);
  EXPECT_DOUBLE_EQ(p.refractiveIndex, 1.518);
}
