// The measurement engine against the hardware server booted on the
// simulated instrument: two chambers of different known samples, three
// repeats, both auto-correlations and the cross-correlation, fitted as the
// run goes and auto-saved point by point; a stop; and the checks before a
// start.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "dataserver/display/PaneLayout.h"
#include "dataserver/foundation/DarvoApp.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "fcs/display/data/FcsData.h"
#include "fcs/display/document/FcsControllerSession.h"
#include "fcs/display/document/FcsDocument.h"
#include "fcs/display/evaluation/FcsMeasureEngine.h"
#include "fcs/display/evaluation/FcsRawRecorrelation.h"
#include "fcs/display/files/FcsDataFile.h"
#include "fcs/display/objects/FcsMeasureParameters.h"
#include "fcs/display/root/FcsDocumentManager.h"
#include "fcs/display/root/FcsSessionRoot.h"
#include "fcs/display/testing/FcsSessionFixture.h"
#include "fcs/display/testing/FcsUiCalls.h"
#include "fcs/display/testing/SameFits.h"
#include "fcs/display/testing/TestHost.h"
#include "fcs/display/ui/FcsCorrelationDialogBar.h"
#include "fcs/display/ui/FcsFrameWindows.h"
#include "fcs/display/ui/FcsPaneViews.h"
#include "fcs/display/ui/FcsPrintDialogBar.h"
#include "fcs/display/ui/FcsResultTable.h"
#include "fcs/display/ui/FcsStatusBar.h"
#include "fcs/display/ui/FcsTableDialogBar.h"
#include "fcs/display/ui/FcsViewManager.h"
#include "fcs/display/ui/FcsViewSelectDialogBar.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/DisplayMetrics.h"
#include "interfaces/hardware/IHardware.h"
#include "platform/afx/DocTemplate.h"
#include "platform/atl/AtlBase.h"
#include "platform/base/Clock.h"
#include "platform/com/Apartment.h"
#include "platform/com/testing/ServerLibraries.h"
#include "platform/instrument/SimulatedBoard.h"
#include "platform/instrument/install/InstrumentInstall.h"
#include "platform/testing/TestHome.h"
#include "platform/win/MessageBox.h"
#include "platform/win/UiService.h"

namespace fs = std::filesystem;
using yrel::fcs::testing::DrainMessages;
using yrel::fcs::testing::TestHost;
using yrel::instrument::FcsSample;
using yrel::instrument::SimulatedBoard;

namespace {

// The spread check divides by the repeat count less one, so two repeats are the least that work.
// The six raw files and the raw count in the first test are written out as numbers: two chambers
// times three repeats. They must change together with this value.
constexpr int kEngineRepeats = 3;

// Each test gets its own apartment, a booted hardware server and a session root bound to it. A
// test calls Describe first, which fills the parameters the root handed out, then changes single
// settings and starts a run. The fits run as jobs of the document and can outlast the engine, so
// results are read only when both are done.
class FcsMeasureEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    yrel::platform::TakeUiCalls();
    // Message boxes are answered Yes from here on, so a test never waits for a user. The script
    // holds until TearDown clears it.
    yrel::platform::AnswerEveryCall(IDYES);
    ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(KETRA_SERVER_PATH), S_OK);
    ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(CORRELIX_SERVER_PATH), S_OK);
    ASSERT_TRUE(yrel::instrument::InstallSimulatedInstrument(yrel::testing::TestHome()));
    // The board is one object for the whole process. Samples, faults or pacing set by an earlier
    // test would otherwise reach this one.
    SimulatedBoard::Instance().Reset();
    // Ideal detectors: every photon passes wherever the pinholes stand.
    for (int d = 0; d < 2; ++d) SimulatedBoard::Instance().SetFcsPinholeSpot(d, nullptr);
    // The server is created by its registered name, so the registration and the instrument
    // installation above have to come first.
    ASSERT_EQ(hardware.CoCreateInstance(u"Ketra.Document"), S_OK);
    VARIANT_BOOL booted = VARIANT_FALSE;
    ASSERT_EQ(hardware->bBootAll(1, &booted), S_OK);
    ASSERT_EQ(booted, VARIANT_TRUE);
    VARIANT_BOOL complete = VARIANT_FALSE;
    // The boot goes on after bBootAll has returned, so its end is polled. 5000 rounds of 2 ms give
    // it at least ten seconds before the assertion below fails.
    for (int i = 0; i < 5000 && !complete; ++i) {
      hardware->bIsBootComplete(&complete);
      if (!complete) Sleep(2);
    }
    ASSERT_EQ(complete, VARIANT_TRUE);
    // The root is bound only to a server that has finished booting. The session and the parameters
    // are plain pointers obtained through the root.
    root = std::make_unique<CFcsSessionRoot>();
    ASSERT_TRUE(root->Bind(hardware));
    session = root->GetControllerSession();
    parameters = session->GetMeasureParameters();
    ASSERT_NE(parameters, nullptr);
    // Calls recorded during the setup are dropped here, because several tests end by expecting an
    // empty list of message texts.
    yrel::platform::TakeUiCalls();
    folder = fs::path(yrel::testing::TestHome()) / "AutoSave";
    fs::remove_all(folder);  // an earlier test's saved measurement would be asked about
    fs::create_directories(folder);
  }
  void TearDown() override {
    // The root goes first, while the hardware it was bound to is still running. The messages left
    // behind by its windows are handled next, and only then is the instrument shut down.
    root.reset();
    DrainMessages();
    // TearDown also runs when an assertion in SetUp failed, and then the server may never have
    // been created.
    if (hardware) {
      VARIANT_BOOL ok;
      hardware->bBootAll(0, &ok);
    }
    // The interface is released by hand because the member's own destructor runs only after
    // TearDown, when CoUninitialize has already closed the apartment.
    hardware.Release();
    yrel::platform::ClearUiScript();
    yrel::platform::TakeUiCalls();
    CoFreeUnusedLibraries();
    CoUninitialize();
  }
  // Two chambers 200 um apart holding the two samples, the FCS beam path,
  // auto 1, auto 2 and cross, each fitted with one free component.
  void Describe(double measureTime) {
    // The two samples differ in every quantity the tests compare: 2 particles and 100 us against 5
    // particles and 250 us. A result filed under the wrong chamber therefore misses its tolerance.
    // The array stays as the truth the fits are held against.
    samples[0].meanNumber = 2;
    samples[0].diffusionTime = 100e-6;
    samples[0].countRate = 200e3;
    samples[0].seed = 21;
    samples[1] = samples[0];
    samples[1].meanNumber = 5;
    samples[1].diffusionTime = 250e-6;
    samples[1].countRate = 400e3;
    samples[1].seed = 22;
    // The places must match the carrier set up below. There the first chamber lies at 100 um and
    // the second 200 um further, at 300 um; here they are 1000 and 3000, so one unit is a tenth of
    // a micrometre. Moving only one side would leave the objective beside the sample.
    SimulatedBoard::Instance().SetFcsPlaces({{1000, 0, 50, samples[0]}, {3000, 0, 50, samples[1]}});
    SimulatedBoard::Instance().SetUnpaced(true);
    CFcsBeamPath* path = parameters->EnsureBeamPath();
    path->m_detectors.SetCount(2);
    const char* pinholes[2] = {"FCS_PH1", "FCS_PH2"};
    const char* sets[2] = {"FCS_EF1", "FCS_EF2"};
    for (int i = 0; i < 2; ++i) {
      FcsDetectorRecord* d = path->m_detectors.GetRecord(i);
      d->PinholeName.Assign(pinholes[i]);
      d->PinholeDiameter = 70e-6;
      d->PinholePositionX = d->PinholePositionY = d->PinholePositionZ = 2048;
      d->FilterSet.Assign(sets[i]);
    }
    path->m_attenuators.SetCount(1);
    path->m_attenuators.GetRecord(0)->Wavelength = 488e-9;
    path->m_attenuators.GetRecord(0)->RelativePower = 0.2;
    path->m_attenuators.GetRecord(0)->Acquire = 1;
    // Each pair is channel A and channel B, where B = 0 stands for the auto-correlation of A. The
    // order is the correlation index j used by the tests, so 0 and 1 are the autos and 2 is the
    // cross-correlation.
    const LONG pairs[3][2] = {{1, 0}, {2, 0}, {1, 2}};
    parameters->m_correlations.SetCount(3);
    for (int j = 0; j < 3; ++j) {
      FcsCorrelationRecord* e = parameters->m_correlations.GetRecord(j);
      e->CorrelationChannelA = pairs[j][0];
      e->CorrelationChannelB = pairs[j][1];
      e->FitNumberComponents = 1;
      // Both chambers start their fit from these same values. One particle is wrong for both
      // samples, and 100 us is wrong for the second, so a fit that never left its start would be
      // noticed.
      e->FitNumberParticles = 1;
      e->FitDiffusionTime1 = 100e-6;
      e->FitFraction1 = 1;
      e->FitFraction1Type = 0;
      e->FitStructureParam = 5;
      e->FitStructureParamType = 0;
      e->FitTripletFraction = 0;
      e->FitTripletFractionType = 0;
      e->FitTripletLifetime = 1e-6;
      e->FitTripletLifetimeType = 0;
      e->FitSkipStartChannels = kSkipStart;
    }
    CFcsSampleCarrier* carrier = parameters->EnsureSampleCarrier();
    carrier->SetGrid(1, 2);
    carrier->m_referencePositionX = 100e-6;
    carrier->m_referencePositionY = 0;
    carrier->m_columnGap = 200e-6;
    // Only marked chambers are measured. With no mark at all the start is refused, which the
    // refusal test brings about by clearing them.
    carrier->SetSampleInChamber(0, TRUE);
    carrier->SetSampleInChamber(1, TRUE);
    parameters->MeasureTime = measureTime;
    // Two chambers, three repeats and one kinetics step make six measurements of measureTime each.
    parameters->MeasureRepeatCount = kEngineRepeats;
    parameters->KineticsCount = 1;
    // The task name becomes the document's title and the name of the auto-save file, "Two
    // chambers.fcs", which the first test opens again.
    parameters->MeasureTask.Assign("Two chambers");
    parameters->AutoSave = TRUE;
    parameters->AutoSaveDirectory.Assign(folder.string().c_str());
  }
  // One screen, and no stored window place on it.
  static void OneScreenForTheWindows() {
    // A centre of -30000 lies far off the single screen set below and counts as no stored place.
    // Without it, a position kept from another window would decide where the next one opens.
    WriteProfileLong("FirstFcsDocument", "WindowCenterX", -30000);
    WriteProfileLong("FirstFcsDocument", "WindowCenterY", -30000);
    yrel::platform::SetDisplayMonitors({{{0, 0, 1280, 1024}, {0, 0, 1280, 1024}}});
  }
  // Waits, with the main thread's messages handled, until the engine and
  // its fits are done.
  bool WaitDone(CFcsMeasureEngine* engine, CFcsDocument* document, int seconds) {
    // Fifty rounds of 20 ms make one second, so the wait lasts at least the given seconds before
    // it gives up. The time spent handling messages comes on top.
    for (int i = 0; i < seconds * 50; ++i) {
      DrainMessages();
      document->GetFirstJob(TRUE);  // drops the jobs that are done
      // The engine being done is not enough: the last fits may still be queued as jobs of the
      // document. Finished jobs stay in its list until something collects them, which is why the
      // call above comes before this check in every round.
      if (engine->IsDone() && !document->HasJobs()) return true;
      Sleep(20);
    }
    return false;
  }

  // Number of points at the start of each curve that the fit leaves out. The first test checks
  // that the point at this index has a lag of at least 5 us.
  static constexpr LONG kSkipStart = 30;
  CComPtr<IKetra> hardware;
  FcsTestApp app;
  std::unique_ptr<CFcsSessionRoot> root;
  // Both pointers are obtained through the root and must not be used once TearDown has reset it.
  CFcsControllerSession* session = nullptr;
  CFcsMeasureParameters* parameters = nullptr;
  FcsSample samples[2];
  fs::path folder;
};

// One run is checked against four references: the samples on the board, the auto-saved file, the
// result table and the raw files correlated anew. All of them are compared with the same document,
// which is left untouched once the run and its fits are done.
TEST_F(FcsMeasureEngineTest, AMeasurementIsFittedAsItRunsAndGivesBackEachChambersSample) {
  Describe(2.0);
  const fs::path raw = fs::path(yrel::testing::TestHome()) / "Raw";
  fs::create_directories(raw);
  // Raw saving is asked for on the root, not in the measure parameters. The files are numbered
  // from 1, first the three repeats of chamber 0 and then those of chamber 1, so Chamber.004 is
  // the first repeat of chamber 1.
  root->m_saveRaw = 1;
  root->m_rawCount = 6;
  root->m_rawBaseName.Assign("Chamber");
  root->m_rawDirectory.Assign(raw.string().c_str());
  // The engine is reference counted: the test holds the reference made here and gives it back with
  // Release at the end instead of deleting it.
  auto* engine = new CFcsMeasureEngine(root.get());
  // With nullptr in the document's place the engine makes a document of its own, which is fetched
  // below. Should the start fail, the message boxes it raised are printed as the reason.
  ASSERT_TRUE(engine->StartMeasure(session, nullptr, parameters)) << ::testing::PrintToString(
      yrel::fcs::testing::TakeBoxTexts());
  CFcsDocument* document = engine->GetMeasuredDocument();
  ASSERT_NE(document, nullptr);
  EXPECT_STREQ(static_cast<const char*>(document->GetTitle()), "Two chambers *");
  EXPECT_FALSE(document->m_methodDevelopment);
  // The measured document is shown in one frame of its own, in the correlation mode.
  const std::vector<CFrameWnd*> frames = document->WindowSet().GetFrames();
  ASSERT_EQ(frames.size(), 1u);
  auto* frame = dynamic_cast<CFcsVbFrameWindow*>(frames[0]);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->GetFcsDocument(), static_cast<IFcsFrameDocument*>(document));
  // A timer id of 0 would mean that no timer was started. The window's ticks are what lets go of
  // finished jobs when nobody else does.
  EXPECT_NE(frame->GetTimerId(), 0u);
  EXPECT_EQ(document->WindowSet().GetCurrentMode(), kFcsViewCorrelation);
  EXPECT_EQ(frame->GetActiveView(), document->WindowSet().GetCurrentView());
  bool sawRunning = false, sawTimeLeft = false;
  // The started flag and the time left can be seen only while the run is on, so they are collected
  // here and judged after it. The loop gives up after about 180 seconds.
  for (int i = 0; i < 9000 && !engine->IsDone(); ++i) {
    DrainMessages();
    // Data set 0 is looked at only when it exists. The flags are asked for by chamber, kinetics
    // step, repeat and correlation.
    if (document->GetData()->GetNumberDataSets() == 1) {
      CFcsDataSet* set = document->GetContainer()->GetDataSet(0);
      for (int p = 0; p < 2; ++p)
        for (int r = 0; r < kEngineRepeats; ++r) sawRunning |= set->GetMeasureFlags(p, 0, r, 0) == kCellStarted;
    }
    CSafeString left;
    engine->GetFreeStatusText(left);
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the text begins with these characters. With less than a minute left, hours and minutes both
    // read 00.
    sawTimeLeft |= std::string(static_cast<const char*>(left)).rfind(" | Time left 00:00:", 0) == 0;
    Sleep(20);
  }
  // The loop above ended with the engine. The last fits may still be running, and the values below
  // need them.
  ASSERT_TRUE(WaitDone(engine, document, 120));
  EXPECT_EQ(engine->GetRunResult(), 1);
  EXPECT_TRUE(sawRunning);
  EXPECT_TRUE(sawTimeLeft);
  EXPECT_NEAR(engine->GetProgress(), 1.0, 0.05);
  EXPECT_EQ(engine->GetStatusTextId(), 608);
  EXPECT_EQ(yrel::fcs::testing::TakeBoxTexts(), std::vector<std::string>());

  IFcsData* data = document->GetData();
  // Correlations are numbered through over all chambers: two chambers with three correlations each
  // give 0 to 5. GetGlobalIndex turns data set, chamber, kinetics step and correlation into that
  // number.
  ASSERT_EQ(data->GetTotalNumberCorrelations(), 6);
  for (int p = 0; p < 2; ++p) {
    for (int j = 0; j < 3; ++j) {
      SCOPED_TRACE(::testing::Message() << "chamber " << p << ", correlation " << j);
      int g = -1;
      ASSERT_TRUE(data->GetGlobalIndex(g, 0, p, 0, j));
      std::vector<double> n, tau;
      for (int r = 0; r < kEngineRepeats; ++r) {
        EXPECT_TRUE(data->IsComplete(g, r));
        EXPECT_EQ(data->GetFitState(g, r), 1);
        n.push_back(data->GetFitNumberParticles(g, r));
        tau.push_back(data->GetFitDiffusionTime1(g, r));
      }
      auto within = [](const std::vector<double>& v, double expected, const char* what) {
        // The standard error of the mean is taken from the repeats themselves. For 1.9, 2.0 and
        // 2.1 the squares add up to 0.02, so the error is sqrt(0.02 / 2 / 3) = 0.058. Three of
        // those are 0.17, less than the floor of 0.1 * 2 = 0.2, so 0.2 is allowed.
        const double mean = std::accumulate(v.begin(), v.end(), 0.0) / v.size();
        double var = 0;
        for (double x : v) var += (x - mean) * (x - mean);
        const double error = std::sqrt(var / (v.size() - 1) / v.size());
        // Three standard errors, and a floor for repeats that agree closely.
        EXPECT_NEAR(mean, expected, std::max(3 * error, 0.1 * expected)) << what << " " << mean << " +- " << error;
      };
      within(n, samples[p].meanNumber, "N");
      within(tau, samples[p].diffusionTime, "tau");
      // The average's results are the mean of its repeats', to the file's
      // three decimals.
      EXPECT_NEAR(data->GetFitNumberParticles(g, -1), std::accumulate(n.begin(), n.end(), 0.0) / kEngineRepeats,
                  0.0005 + 1e-12);
    }
  }
  // The auto-save file reads back to the document's curves and fits.
  EXPECT_FALSE(document->IsModified());
  // The container is reference counted and made empty, with a factory for the parameters it needs
  // while reading. It is released once the fits and the table have been compared.
  auto* back = new CFcsData(&CFcsMeasureParameters::CreateForRun);
  ASSERT_TRUE(CFcsDataFile::Read(*back, (folder / "Two chambers.fcs").string().c_str(), kFcsFileVersion21, nullptr));
  ASSERT_EQ(back->GetTotalNumberCorrelations(), 6);
  for (int g = 0; g < 6; ++g) {
    for (int r = 0; r < kEngineRepeats; ++r) {
      double *v = nullptr, *t = nullptr, *w = nullptr, *u = nullptr;
      // GetCorrelation returns the number of points and hands over two new arrays, the values and
      // their lag times. The caller has to free them with delete[], which the loop below does for
      // both containers.
      const int points = data->GetCorrelation(g, r, &v, &t);
      ASSERT_GT(points, kSkipStart);
      ASSERT_EQ(back->GetCorrelation(g, r, &w, &u), points);
      // The file's values are compared to 1e-7. The raw files further down have to give the curve
      // back without such an allowance.
      for (int i = 0; i < points; ++i) EXPECT_NEAR(w[i], v[i], 1e-7);
      if (g == 0 && r == 0) {
        EXPECT_GE(t[kSkipStart], 5e-6) << "the fit starts beyond the sample's time step";
      }
      for (double* x : {v, t, w, u}) delete[] x;
    }
  }
  // The fits read back are the run's, and a user reads the same table.
  yrel::fcs::testing::ExpectSameFits(*document->GetContainer(), *back);
  yrel::fcs::testing::ExpectSameTable(*data, *back);
  back->Release();

  // The document's result table: in each chamber every repeat of its three
  // correlations, then their averages; the cells are the run's fits, and a
  // cross-correlation's particles come from its two auto-correlations.
  CFcsResultTable table;
  // The table needs its source before it can count rows, and its size before a row can be
  // formatted. GetCell gives a row's text only after FormatRow was called for that row.
  table.SetSource(data);
  ASSERT_TRUE(table.SetSize(table.CountResultRows(), kResultColumnCount));
  // Three correlations times three repeats are nine rows, and three averages follow: 12 rows per
  // chamber and 24 in all.
  const int perChamber = 3 * kEngineRepeats + 3;
  ASSERT_EQ(table.GetRowCount(), 2 * perChamber);
  int crossRows = 0;
  for (int row = 0; row < table.GetRowCount(); ++row) {
    SCOPED_TRACE(::testing::Message() << "row " << row);
    ASSERT_TRUE(table.FormatRow(row));
    int m = -1, r = -1;
    ASSERT_TRUE(table.GetRowMeasurement(row, &m, &r));
    // Row 17 is row 5 of the second chamber: correlation 1 * 3 + 5 % 3 = 5 and repeat 5 / 3 = 1.
    // Row 21 is row 9 there, past the nine repeats, so it is the average of correlation 3 and its
    // repeat is -1.
    const int inChamber = row % perChamber;
    EXPECT_EQ(m, (row / perChamber) * 3 + inChamber % 3);
    EXPECT_EQ(r, inChamber < 3 * kEngineRepeats ? inChamber / 3 : -1);
    EXPECT_STREQ(table.GetCell(row, kResultType), r < 0 ? "Average" : "");
    // The cell holds the diffusion time in whole microseconds, so 100.4e-6 s reads "100". Without
    // a fit, or without a component in it, the text stays empty.
    CSafeString tau;
    if (data->GetFitState(m, r) != 0 && data->GetFitNumberComponents(m, r) >= 1)
      tau.Format("%.0lf", data->GetFitDiffusionTime1(m, r) * 1000000.0);
    EXPECT_STREQ(table.GetCell(row, kResultDiffusionTime1), tau);
    const LONG a = data->GetCorrelationChannelA(m), b = data->GetCorrelationChannelB(m);
    // The autos have channel B = 0 and the cross-correlation has 2, so only the cross rows go on.
    if (b < 2) continue;
    ++crossRows;
    int n1 = -1, n2 = -1;
    // The partners are looked for within the same chamber. For correlation 5, the third of the
    // second chamber, the search starts at 5 - 2 = 3 and finds the auto of channel 1 at 3 and that
    // of channel 2 at 4.
    const int first = m - data->GetCorrelationInDataSet(m);
    for (int g = first; g < first + 3; ++g) {
      if (data->GetCorrelationChannelB(g) != 0) continue;
      if (data->GetCorrelationChannelA(g) == a) n1 = g;
      if (data->GetCorrelationChannelA(g) == b) n2 = g;
    }
    ASSERT_GE(n1, 0);
    ASSERT_GE(n2, 0);
    CSafeString particles;
    // The amplitude of an auto-correlation is 1/N, while that of a cross-correlation is N12 / (N1
    // * N2). Its fitted number is therefore N1 * N2 / N12, and dividing the product of the autos
    // by it gives the particles seen in both channels. With 2 in all three fits the cell reads
    // 2.000.
    particles.Format("%.3lf", data->GetFitNumberParticles(n1, r) * data->GetFitNumberParticles(n2, r) /
                                  data->GetFitNumberParticles(m, r));
    EXPECT_STREQ(table.GetCell(row, kResultNumberParticles), particles);
  }
  // Two chambers with three repeats and one average each make eight cross rows. The count shows
  // that the check above was really reached.
  EXPECT_EQ(crossRows, 2 * (kEngineRepeats + 1));

  // Each repeat's raw file correlated again gives exactly its measured curves.
  for (int file = 1; file <= 6; ++file) {
    SCOPED_TRACE(::testing::Message() << "raw file " << file);
    // File numbers start at 1 and the repeats run fastest: file 5 belongs to chamber 4 / 3 = 1 and
    // repeat 4 % 3 = 1.
    const int p = (file - 1) / kEngineRepeats, r = (file - 1) % kEngineRepeats;
    CFcsRawRecorrelation recorrelation;
    FcsRawDataOptions options;
    // Both channels are needed, because the three correlations include the auto of channel 2 and
    // the cross-correlation.
    options.channel1 = options.channel2 = TRUE;
    ASSERT_TRUE(recorrelation.SetUp(options, *parameters));
    // Each file goes into a container of its own, so its three curves sit at the indexes 0 to 2 in
    // repeat 0, whatever chamber and repeat they came from.
    auto* again = new CFcsData(&CFcsMeasureParameters::CreateForRun);
    std::vector<int> made;
    char name[32];
    std::snprintf(name, sizeof name, "Chamber.%03d", file);
    ASSERT_TRUE(recorrelation.Recorrelate(*again, (raw / name).string().c_str(), made));
    ASSERT_EQ(made.size(), 3u);
    for (int j = 0; j < 3; ++j) {
      int g = -1;
      ASSERT_TRUE(data->GetGlobalIndex(g, 0, p, 0, j));
      double *v = nullptr, *t = nullptr, *w = nullptr, *u = nullptr;
      const int points = data->GetCorrelation(g, r, &v, &t);
      ASSERT_EQ(again->GetCorrelation(j, 0, &w, &u), points) << j;
      for (int i = 0; i < points; ++i) {
        // EXPECT_DOUBLE_EQ allows four units in the last place and no more. The same photons are
        // correlated a second time, so noise is no reason for a difference.
        EXPECT_DOUBLE_EQ(w[i], v[i]) << j << " " << i;
        EXPECT_DOUBLE_EQ(u[i], t[i]);
      }
      for (double* x : {v, t, w, u}) delete[] x;
      EXPECT_TRUE(again->IsComplete(j, 0));
    }
    again->Release();
  }
  engine->Release();
}

// The cross-correlation's direction: with detector 2 seeing the molecules
// a fixed time after detector 1, the row of channel A 1 and B 2 (the
// installation's) peaks at that lag, as the sample's own curve does, and the
// swapped row does not.
TEST_F(FcsMeasureEngineTest, TheCrossCorrelationOfOneWithTwoPeaksAtTheDelayOfChannelTwo) {
  Describe(2.0);
  // The delay is also twice the diffusion time of the second sample. That is long enough for the
  // peak to stand clear of lag zero, where the swapped row is highest.
  constexpr double kDelay = 500e-6;  // five diffusion times of the first chamber's sample
  for (FcsSample& sample : samples) sample.delay = kDelay;
  // Describe has already placed the samples without a delay, so they have to be placed again after
  // the change.
  SimulatedBoard::Instance().SetFcsPlaces({{1000, 0, 50, samples[0]}, {3000, 0, 50, samples[1]}});
  const LONG pairs[2][2] = {{1, 2}, {2, 1}};
  parameters->m_correlations.SetCount(2);
  for (int j = 0; j < 2; ++j) {
    parameters->m_correlations.GetRecord(j)->CorrelationChannelA = pairs[j][0];
    parameters->m_correlations.GetRecord(j)->CorrelationChannelB = pairs[j][1];
  }
  parameters->MeasureRepeatCount = 1;
  parameters->AutoSave = FALSE;
  auto* engine = new CFcsMeasureEngine(root.get());
  ASSERT_TRUE(engine->StartMeasure(session, nullptr, parameters)) << ::testing::PrintToString(
      yrel::fcs::testing::TakeBoxTexts());
  CFcsDocument* document = engine->GetMeasuredDocument();
  ASSERT_NE(document, nullptr);
  ASSERT_TRUE(WaitDone(engine, document, 120));
  IFcsData* data = document->GetData();
  for (int p = 0; p < 2; ++p) {
    for (int j = 0; j < 2; ++j) {
      SCOPED_TRACE(::testing::Message() << "chamber " << p << ", channel A " << pairs[j][0]);
      int g = -1;
      ASSERT_TRUE(data->GetGlobalIndex(g, 0, p, 0, j));
      ASSERT_EQ(data->GetCorrelationChannelA(g), pairs[j][0]);
      double *v = nullptr, *t = nullptr;
      const int points = data->GetCorrelation(g, 0, &v, &t);
      ASSERT_GT(points, 0);
      // The curve's highest point beyond the first lags, and its value at the delay.
      int peak = -1, atDelay = -1;
      for (int i = 0; i < points; ++i) {
        // Lags below 2 us and above 0.1 s are left out, so that a stray high value at either end
        // cannot pass for the peak.
        if (t[i] < 2e-6 || t[i] > 0.1) continue;
        if (peak < 0 || v[i] > v[peak]) peak = i;
        // The lag times need not hit the delay exactly, so the nearest one is taken. The expected
        // curve is then worked out at that lag and not at kDelay itself.
        if (atDelay < 0 || std::fabs(t[i] - kDelay) < std::fabs(t[atDelay] - kDelay)) atDelay = i;
      }
      ASSERT_GE(peak, 0);
      // Curves level off at 1 where nothing is correlated. Taking 1 away here, and from the
      // measured value below, compares the amplitudes alone.
      const double expected =
          yrel::instrument::FcsSpecimen::ExpectedCurve(samples[p], t[atDelay], pairs[j][0], pairs[j][1]) - 1;
      // The tolerance of both rows comes from the peak of the row 1 with 2. The swapped row has
      // almost no amplitude at this lag, and a fifth of that would leave no room for noise.
      const double peakAmplitude =
          yrel::instrument::FcsSpecimen::ExpectedCurve(samples[p], kDelay, 1, 2) - 1;
      // In the first row the peak has to lie between 250 us and 1 ms. In the swapped row it has to
      // lie below 125 us, so no curve could satisfy both.
      if (j == 0) {
        EXPECT_GT(t[peak], kDelay / 2) << "peak at " << t[peak];
        EXPECT_LT(t[peak], kDelay * 2) << "peak at " << t[peak];
      } else {
        EXPECT_LT(t[peak], kDelay / 4) << "the swapped row peaks at " << t[peak];
      }
      EXPECT_NEAR(v[atDelay] - 1, expected, 0.2 * peakAmplitude) << "at " << t[atDelay];
      delete[] v;
      delete[] t;
    }
  }
  engine->Release();
}

// The run is started through the automation interface and stopped through the button in the status
// bar, with the messages pumped by the host. In between, the window's bars, table and modes are
// tried while results still arrive.
TEST_F(FcsMeasureEngineTest, AStartThroughTheAutomationRootOpensTheMeasuringWindowInTheHost) {
  TestHost host;
  // The host's window is set before the start, because the measuring window gets its owner when it
  // is created. It is taken back at the end, as the host is a local object of this test.
  app.SetHostMainWindow(host.Window());
  OneScreenForTheWindows();
  // The measure time is longer than in the other tests, so that the run is still going while the
  // bars are checked and the modes switched.
  Describe(6.0);
  ICorvisto* corvisto = root.get();
  IDispatch* started = nullptr;
  ASSERT_EQ(corvisto->StartMeasure(&started), S_OK);
  ASSERT_NE(started, nullptr) << ::testing::PrintToString(yrel::fcs::testing::TakeBoxTexts());
  // The reference handed out by StartMeasure belongs to the caller. The document lives on without
  // it and is fetched from the root next.
  started->Release();
  CFcsDocument* document = root->GetCurrentDocument();
  ASSERT_NE(document, nullptr);
  CFcsViewManager& windows = document->WindowSet();
  ASSERT_EQ(windows.GetFrames().size(), 1u);
  CFrameWnd* frame = windows.GetFrames()[0];
  EXPECT_EQ(::GetWindow(frame->GetSafeHwnd(), GW_OWNER), host.Window()) << "the host owns the window";
  EXPECT_TRUE(::IsWindowVisible(frame->GetSafeHwnd()));
  // The status bar and the four dialog bars, in the frame.
  CFcsDialogBarWithPipes* bars[] = {windows.GetStatusBar(), windows.GetViewSelectBar(), windows.GetCorrelationBar(),
                                    windows.GetTableBar(), windows.GetPrintBar()};
  for (CFcsDialogBarWithPipes* bar : bars) ASSERT_NE(bar, nullptr);
  // Only the status, view select and correlation bars show from the start. The table bar is shown
  // on request and the print bar with the preview, and after the way back all five still have to
  // be children of the frame.
  for (CFcsDialogBarWithPipes* bar : {bars[0], bars[1], bars[2]}) {
    EXPECT_TRUE(::IsWindowVisible(bar->GetSafeHwnd()));
    EXPECT_EQ(::GetParent(bar->GetSafeHwnd()), frame->GetSafeHwnd());
  }
  ASSERT_TRUE(windows.ShowBar(windows.GetTableBar(), TRUE));
  ASSERT_TRUE(windows.SwitchDisplayMode(kFcsViewPreview, TRUE, FALSE));
  EXPECT_TRUE(::IsWindowVisible(windows.GetPrintBar()->GetSafeHwnd()));
  ASSERT_TRUE(windows.SwitchDisplayMode(kFcsViewCorrelation, TRUE, FALSE));
  for (CFcsDialogBarWithPipes* bar : bars) EXPECT_EQ(::GetParent(bar->GetSafeHwnd()), frame->GetSafeHwnd());

  // While it runs: progress and "Stop" in the status bar, the result table
  // filling row by row.
  CFcsStatusBar* status = windows.GetStatusBar();
  auto* correlation = dynamic_cast<CFcsCorrelationView*>(windows.GetView(kFcsViewCorrelation));
  ASSERT_NE(correlation, nullptr);
  ASSERT_NE(correlation->GetTablePane(), nullptr);
  CFcsResultTable* table = windows.GetResultTable();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(correlation->GetTablePane()->GetTable(), table);
  // The rows whose fit shows: results come in one after the other.
  auto fitted = [&] {
    int count = 0;
    for (int r = 0; r < table->GetRowCount(); ++r)
      if (table->FormatRow(r) && *table->GetCell(r, kResultDiffusionTime1)) ++count;
    return count;
  };
  double progress = 0;
  std::vector<int> rows;
  // A new entry goes into rows only when the count changes. Counts of 0, 0, 1, 1, 2 leave {0, 1,
  // 2}, and three entries mean that two more results were seen coming in. Progress counts only
  // while both the bar and the stop button are shown.
  ASSERT_TRUE(host.PumpUntil(
      [&] {
        if (status->IsProgressShown() && status->IsStopShown()) progress = std::max(progress, status->GetProgress());
        const int now = fitted();
        if (rows.empty() || rows.back() != now) rows.push_back(now);
        return progress > 0.2 && rows.size() >= 3;
      },
      30000))
      << "progress " << progress << ", fitted rows " << ::testing::PrintToString(rows);
  EXPECT_TRUE(::IsWindowEnabled(status->GetStopButton()));
  EXPECT_EQ(std::string(status->GetMessageText()).rfind("Measure running", 0), 0u)
      << static_cast<const char*>(status->GetMessageText());
  EXPECT_EQ(rows.front(), 0) << "no result before the run";
  // Sorted counts mean that a result once shown did not vanish from the table while later ones
  // came in.
  EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end())) << ::testing::PrintToString(rows);
  EXPECT_GT(table->GetRowCount(), rows.back()) << "the later rows still wait for their results";
  // The modes switch while it runs; the frame keeps the view's size.
  CFcsView* shown = windows.GetCurrentView();
  RECT before{};
  ::GetWindowRect(shown->GetSafeHwnd(), &before);
  ASSERT_TRUE(windows.SwitchDisplayMode(kFcsViewFit, TRUE, FALSE));
  EXPECT_EQ(windows.GetCurrentMode(), kFcsViewFit);
  ASSERT_TRUE(windows.SwitchDisplayMode(kFcsViewCorrelation, TRUE, FALSE));
  RECT after{};
  ::GetWindowRect(shown->GetSafeHwnd(), &after);
  EXPECT_EQ(after.right - after.left, before.right - before.left);
  EXPECT_EQ(after.bottom - after.top, before.bottom - before.top);

  // "Stop" stops the run.
  ::SendMessageA(status->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(kFcsStopButtonId, BN_CLICKED),
                 reinterpret_cast<LPARAM>(status->GetStopButton()));
  // The value -1 is neither running nor stopped, so a call that wrote nothing could not pass for
  // the end of the run.
  SHORT running = -1;
  ASSERT_TRUE(host.PumpUntil(
      [&] {
        document->GetFirstJob(TRUE);
        return corvisto->IsMeasureRunning(&running) == S_OK && running == 0 && !document->HasJobs();
      },
      30000));
  // The status bar does not turn idle in the same moment as the run ends, so this is waited for as
  // well.
  ASSERT_TRUE(host.PumpUntil([&] { return !status->IsStopShown(); }, 2000)) << "the idle state again";
  EXPECT_STREQ(static_cast<const char*>(status->GetMessageText()), "Ready");
  EXPECT_GT(table->GetRowCount(), 0);

  // The geometry the user gives the window is kept for the next one.
  RECT sized{};
  ::GetWindowRect(frame->GetSafeHwnd(), &sized);
  // The rectangle is passed in screen coordinates, 37 pixels wider than the window is. Handling
  // WM_SIZING is enough for the geometry to be stored, which the profile value shows right after.
  sized.right += 37;
  ::SendMessageA(frame->GetSafeHwnd(), WM_SIZING, 2 /* the right edge */, reinterpret_cast<LPARAM>(&sized));
  const long width = sized.right - sized.left, centerX = (sized.left + sized.right) / 2,
             centerY = (sized.top + sized.bottom) / 2;
  EXPECT_EQ(GetProfileLong("FirstFcsDocument", "WindowSizeX", 0, 0, 2000), width);
  // A document of the framework deletes itself when its last window closes. Here it is opened
  // again afterwards, so that has to be turned off before the frame is destroyed.
  document->SetAutoDelete(FALSE);  // it outlives its window here
  frame->DestroyWindow();
  DrainMessages();
  ASSERT_TRUE(document->OpenWindow(kFcsViewCorrelation, TRUE));
  ASSERT_EQ(windows.GetFrames().size(), 1u);
  RECT reopened{};
  ::GetWindowRect(windows.GetFrames()[0]->GetSafeHwnd(), &reopened);
  EXPECT_GE(reopened.right - reopened.left, width);
  // The stored centre, moved as little as keeps the window on the one screen.
  auto clamped = [](long centre, long size, long screen) {
    // For a window 1000 wide on a screen of 1280 the centre is held between 500 and 780, so a
    // stored 900 becomes 780. The right side uses size - size / 2, which leaves room for the odd
    // pixel.
    return std::min(std::max(centre, size / 2), screen - (size - size / 2));
  };
  EXPECT_EQ((reopened.left + reopened.right) / 2, clamped(centerX, reopened.right - reopened.left, 1280));
  EXPECT_EQ((reopened.top + reopened.bottom) / 2, clamped(centerY, reopened.bottom - reopened.top, 1024));
  app.SetHostMainWindow(nullptr);
  EXPECT_EQ(yrel::fcs::testing::TakeBoxTexts(), std::vector<std::string>());
}

// Measuring at one chosen chamber, as the automation root's
// StartMeasureOnePosition (position, -1) does: the run goes to that chamber
// and its data set holds that chamber's sample.
TEST_F(FcsMeasureEngineTest, AOnePositionRunAtAChosenChamberGivesBackThatChambersSample) {
  TestHost host;
  app.SetHostMainWindow(host.Window());
  OneScreenForTheWindows();
  ICorvisto* corvisto = root.get();
  yrel::fcs::testing::FcsMessageRecorder messages;
  // Chamber 1 comes first, so a run that simply measured the first chamber would fail at once. The
  // way back to chamber 0 follows.
  for (const int chamber : {1, 0}) {
    SCOPED_TRACE(::testing::Message() << "chamber " << chamber);
    Describe(2.0);
    parameters->MeasureRepeatCount = 1;
    parameters->AutoSave = FALSE;
    CFcsDocument* document =
        root->GetDocumentManager()->StartMeasureOnePosition(chamber, -1, root->GetCurrentDocument(), parameters);
    ASSERT_NE(document, nullptr) << ::testing::PrintToString(messages.TakeTexts());
    SHORT running = -1;
    // The ended run's jobs are dropped as the document's next look drops them.
    ASSERT_TRUE(host.PumpUntil(
        [&] {
          return corvisto->IsMeasureRunning(&running) == S_OK && running == 0 && !document->GetFirstJob(TRUE) &&
                 !document->HasJobs();
        },
        60000));
    IFcsData* data = document->GetData();
    // The newest data set is read, whether the run opened a new document or added a set to the
    // current one.
    const int set = data->GetNumberDataSets() - 1;
    int g = -1;
    // The chamber index is 0 for both chambers, since a one-position set holds just the place that
    // was measured. Correlation 0 is the auto-correlation of channel 1.
    ASSERT_TRUE(data->GetGlobalIndex(g, set, 0, 0, 0));
    ASSERT_EQ(data->GetFitState(g, 0), 1) << ::testing::PrintToString(messages.TakeTexts());
    const FcsSample& truth = samples[chamber];
    // One repeat gives no spread to judge by, so a fixed quarter is allowed. That still tells the
    // samples apart: 5 within 1.25 keeps out 2, and 250 us within 62.5 us keeps out 100 us.
    EXPECT_NEAR(data->GetFitNumberParticles(g, 0), truth.meanNumber, 0.25 * truth.meanNumber);
    EXPECT_NEAR(data->GetFitDiffusionTime1(g, 0), truth.diffusionTime, 0.25 * truth.diffusionTime);
  }
  app.SetHostMainWindow(nullptr);
  EXPECT_EQ(messages.TakeTexts(), std::vector<std::string>());
}

// Measuring again and again where the stage stands, as a user developing a
// method does: once a run has ended its window lets go of the run's jobs by
// itself, and the next one-position run goes into the same window.
TEST_F(FcsMeasureEngineTest, OnePositionRunsOneAfterAnotherGoIntoTheSameMethodDevelopmentWindow) {
  TestHost host;
  app.SetHostMainWindow(host.Window());
  OneScreenForTheWindows();
  Describe(2.0);
  parameters->MeasureRepeatCount = 1;
  parameters->AutoSave = FALSE;
  ICorvisto* corvisto = root.get();
  yrel::fcs::testing::FcsMessageRecorder messages;
  // As the automation root's StartMeasureOnePosition, past its tubus slider prompt.
  auto runHere = [&] {
    // Position -1 measures where the stage stands. The current document is passed along so that
    // the run can go into it.
    CFcsDocument* measured =
        root->GetDocumentManager()->StartMeasureOnePosition(-1, -1, root->GetCurrentDocument(), parameters);
    // This is an EXPECT because an ASSERT returns without a value and would not compile in a
    // function that returns the document.
    EXPECT_NE(measured, nullptr) << ::testing::PrintToString(messages.TakeTexts());
    return measured;
  };
  CFcsDocument* document = runHere();
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(root->GetCurrentDocument(), document);
  EXPECT_TRUE(document->m_methodDevelopment);
  // Only the window's own ticks run here: nothing else collects the jobs.
  SHORT running = -1;
  // Unlike WaitDone, this does not call GetFirstJob. Doing so would collect the jobs here and hide
  // whether the window's timer does it.
  auto ended = [&] { return corvisto->IsMeasureRunning(&running) == S_OK && running == 0 && !document->HasJobs(); };
  ASSERT_TRUE(host.PumpUntil(ended, 60000)) << "the ended run's jobs stay with the document";
  // The user looks at the fits; the next run brings the curves back.
  ASSERT_TRUE(document->WindowSet().SwitchDisplayMode(kFcsViewFit, TRUE, FALSE));
  ASSERT_EQ(document->WindowSet().GetCurrentMode(), kFcsViewFit);
  EXPECT_EQ(runHere(), document) << "the second run opened a window of its own";
  EXPECT_EQ(root->GetCurrentDocument(), document);
  EXPECT_EQ(document->WindowSet().GetCurrentMode(), kFcsViewCorrelation) << "the new run's curves are shown";
  ASSERT_TRUE(host.PumpUntil(ended, 60000));
  // One data set per run, each the fitted sample under the objective.
  IFcsData* data = document->GetData();
  ASSERT_EQ(data->GetNumberDataSets(), 2);
  for (int set = 0; set < 2; ++set) {
    SCOPED_TRACE(::testing::Message() << "run " << set);
    int g = -1;
    ASSERT_TRUE(data->GetGlobalIndex(g, set, 0, 0, 0));
    ASSERT_EQ(data->GetFitState(g, 0), 1);
    EXPECT_NEAR(data->GetFitNumberParticles(g, 0), samples[0].meanNumber, 0.25 * samples[0].meanNumber);
    EXPECT_NEAR(data->GetFitDiffusionTime1(g, 0), samples[0].diffusionTime, 0.25 * samples[0].diffusionTime);
  }
  app.SetHostMainWindow(nullptr);
  EXPECT_EQ(messages.TakeTexts(), std::vector<std::string>());
}

// The stop is asked for early in the run, so most of the planned repeats are never measured. What
// was measured before it must still be fitted.
TEST_F(FcsMeasureEngineTest, AStopEndsWithResultZeroAndTheQueuedFitsAreStillDone) {
  Describe(4.0);
  auto* engine = new CFcsMeasureEngine(root.get());
  ASSERT_TRUE(engine->StartMeasure(session, nullptr, parameters));
  CFcsDocument* document = engine->GetMeasuredDocument();
  // Stop once the first element is done.
  for (int i = 0; i < 6000; ++i) {
    DrainMessages();
    // Index 2 is the last of the three correlations, so the whole first repeat of the first
    // chamber is measured when its flag turns complete. The loop waits about a minute at most.
    if (document->GetContainer()->GetDataSet(0)->GetMeasureFlags(0, 0, 0, 2) == kCellComplete) break;
    Sleep(10);
  }
  // RequestStop only asks for the end. The wait that follows covers both the engine and the fits
  // still in the queue.
  engine->RequestStop();
  ASSERT_TRUE(WaitDone(engine, document, 60));
  EXPECT_EQ(engine->GetRunResult(), 0);
  IFcsData* data = document->GetData();
  EXPECT_EQ(data->GetFitState(0, 0), 1) << "the first element was fitted all the same";
  EXPECT_LT(engine->GetProgress(), 1.0);
  engine->Release();
}

// The measuring window opens with the diagrams its method shows, each pattern
// the opposite of the other in every diagram, whatever the window had before.
TEST_F(FcsMeasureEngineTest, TheMeasuringWindowShowsTheDiagramsItsMethodAsksFor) {
  // The columns are count rate, correlation curve, count rate histogram and pulse density
  // histogram, in the order of the diagram numbers 0 to 3 used below.
  const BOOL patterns[2][4] = {{FALSE, TRUE, TRUE, FALSE}, {TRUE, FALSE, FALSE, TRUE}};
  for (const auto& shown : patterns) {
    Describe(4.0);
    parameters->DisplayCountRate = shown[0];
    parameters->DisplayCorrelationCurve = shown[1];
    parameters->DisplayCountRateHistogram = shown[2];
    parameters->DisplayPulseDensityHistogram = shown[3];
    auto* engine = new CFcsMeasureEngine(root.get());
    ASSERT_TRUE(engine->StartMeasure(session, nullptr, parameters))
        << ::testing::PrintToString(yrel::fcs::testing::TakeBoxTexts());
    CFcsDocument* document = engine->GetMeasuredDocument();
    ASSERT_NE(document, nullptr);
    CFcsViewManager& windows = document->WindowSet();
    auto* correlation = dynamic_cast<CFcsCorrelationView*>(windows.GetView(kFcsViewCorrelation));
    ASSERT_NE(correlation, nullptr);
    ASSERT_NE(windows.GetCorrelationBar(), nullptr);
    // The diagrams lie in two rows of two, so diagram 2 has its pane at {1, 0}.
    const int panes[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    for (int diagram = 0; diagram < 4; ++diagram) {
      EXPECT_EQ(windows.GetCorrelationBar()->IsDiagramShown(diagram), shown[diagram]) << "switch " << diagram;
      CWnd* pane = nullptr;
      ASSERT_TRUE(correlation->GetPaneLayout()->GetPaneWindow(&pane, 3, 0, panes[diagram][0], panes[diagram][1]));
      // IsWindowVisible gives any nonzero value for yes, and so may a BOOL, hence both sides are
      // first compared with FALSE. It also answers no when a parent window is hidden, so the view
      // itself has to be on screen.
      EXPECT_EQ(::IsWindowVisible(pane->GetSafeHwnd()) != FALSE, shown[diagram] != FALSE) << "pane " << diagram;
    }
    // The run has to be over and its fits done before the document is closed under them. Closing
    // it makes the next pattern start with a new window.
    engine->RequestStop();
    ASSERT_TRUE(WaitDone(engine, document, 60));
    engine->Release();
    document->OnCloseDocument();
    DrainMessages();
  }
}

TEST_F(FcsMeasureEngineTest, AnOverrunStopsTheRunWithItsMessage) {
  Describe(4.0);
  auto* engine = new CFcsMeasureEngine(root.get());
  ASSERT_TRUE(engine->StartMeasure(session, nullptr, parameters));
  CFcsDocument* document = engine->GetMeasuredDocument();
  // Once photons flow, the unit's stream overruns.
  for (int i = 0; i < 6000 && !SimulatedBoard::Instance().FcsStreaming(); ++i) {
    DrainMessages();
    Sleep(5);
  }
  SimulatedBoard::Instance().InjectFault(yrel::instrument::BoardFault::FcsOverrun);
  // The worker's message goes to the main frame.
  HWND frame = yrel::fcs::testing::MakeReportingFrame(app);
  ASSERT_NE(frame, nullptr);
  ASSERT_TRUE(WaitDone(engine, document, 60));
  // The worker's message can arrive after the last round of WaitDone. Handling messages once more
  // puts its text in the list before the list is read.
  DrainMessages();
  EXPECT_EQ(engine->GetRunResult(), 0);
  const auto texts = yrel::fcs::testing::TakeBoxTexts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Too high light intensity.\nData acquisition was aborted."),
            texts.end())
      << ::testing::PrintToString(texts);
  // The application lets go of the frame before the window is destroyed, so that it does not keep
  // a dead handle.
  app.SetMainFrame(nullptr);
  DestroyWindow(frame);
  engine->Release();
}

// Each case breaks one setting of an otherwise complete description. A refusal has to give one
// message, leave the engine done and leave no document in the template.
TEST_F(FcsMeasureEngineTest, AStartIsRefusedWithItsMessageAndLeavesNoDocument) {
  Describe(1.0);
  struct Case {
    const char* what;
    std::function<void(CFcsMeasureParameters&)> spoil;
    std::string message;
  } cases[] = {
      {"no repeats", [](CFcsMeasureParameters& p) { p.MeasureRepeatCount = 0; },
       "Invalid measure parameter infomation."},
      {"no chamber", [](CFcsMeasureParameters& p) { p.EnsureSampleCarrier()->ClearChamberMarks(); },
       "No sample positions specified!"},
  };
  for (const Case& c : cases) {
    // The description is written anew in every round, which undoes what the case before has
    // spoiled.
    Describe(1.0);
    c.spoil(*parameters);
    auto* engine = new CFcsMeasureEngine(root.get());
    // Older texts are thrown away here, so the one text expected below comes from this start.
    yrel::fcs::testing::TakeBoxTexts();
    EXPECT_FALSE(engine->StartMeasure(session, nullptr, parameters)) << c.what;
    DrainMessages();
    const auto texts = yrel::fcs::testing::TakeBoxTexts();
    ASSERT_EQ(texts.size(), 1u) << c.what << ": " << ::testing::PrintToString(texts);
    EXPECT_EQ(texts[0], c.message);
    EXPECT_TRUE(engine->IsDone());
    EXPECT_EQ(root->GetDocumentTemplate()->Documents().size(), 0u) << c.what;
    engine->Release();
  }
}

// MarkCuts writes one mark per point: 1e150 for a point that is cut and -1e150 for one that is
// used. The first and the last point stay in use whatever the sections cover.
TEST(FcsRawRecorrelationCuts, SectionsMarkTheirPointsAndNeverTheEnds) {
  const double times[6] = {0, 1, 2, 3, 4, 5};
  struct Case {
    // Sections are stored flat as start and end, so {2.5, 3.0} is a single section. The count
    // handed to MarkCuts is that of the values, here 2, and an empty list passes 0.
    std::vector<double> sections;
    std::vector<double> cut;  // 1 cut, 0 used
  } cases[] = {
      {{}, {0, 0, 0, 0, 0, 0}},
      {{2.5, 3.0}, {0, 0, 1, 1, 1, 0}},  // the point before, the section, the point after
      {{-1, 0.5}, {0, 1, 0, 0, 0, 0}},   // before the first point: its neighbour
      {{4.5, 9}, {0, 0, 0, 0, 1, 0}},    // at the end: the one before the last
      {{7, 8}, {0, 0, 0, 0, 0, 0}},      // after the trace: nothing
  };
  for (const Case& c : cases) {
    double marks[6];
    CFcsRawRecorrelation::MarkCuts(times, 6, c.sections.data(), static_cast<int>(c.sections.size()), marks);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(marks[i], c.cut[i] ? 1e150 : -1e150) << i;
  }
}

// The seconds are cut off and not rounded: 0.9 counts as nothing left and gives an empty text.
// 3725.4 is one hour, two minutes and 5.4 seconds, shown as 01:02:05.
TEST(FcsMeasureEngineText, TheTimeLeftIsShownAsHoursMinutesAndSeconds) {
  struct Case {
    double seconds;
    const char* text;
  } cases[] = {{0.9, ""}, {3725.4, " | Time left 01:02:05"}, {59, " | Time left 00:00:59"}};
  for (const Case& c : cases) {
    EXPECT_STREQ(static_cast<const char*>(CFcsMeasureEngine::TimeLeftText(c.seconds)), c.text);
  }
}

}  // namespace
