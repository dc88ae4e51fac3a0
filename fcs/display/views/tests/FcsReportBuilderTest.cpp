// The report of an FCS document written by the preview's report builder
// into the document's report: the reported entries by the print bar's
// choice, the header and results blocks line by line, the fit model
// curve, the page breaks of the standard report, the compressed table in
// column groups, the pictures, and automatic printing page by page.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "dataserver/foundation/ProfileSettings.h"
#include "fcs/display/data/FcsData.h"
#include "fcs/display/data/FcsDataSet.h"
#include "fcs/display/data/FolderPaths.h"
#include "fcs/display/document/FcsDocument.h"
#include "fcs/display/objects/FcsBeamPath.h"
#include "fcs/display/objects/FcsMeasureParameters.h"
#include "fcs/display/report/ReportEditor.h"
#include "fcs/display/report/ReportTable.h"
#include "fcs/display/root/FcsSessionRoot.h"
#include "fcs/display/testing/FcsSessionFixture.h"
#include "fcs/display/ui/FcsDisplayBarTables.h"
#include "fcs/display/ui/FcsModeViews.h"
#include "fcs/display/ui/FcsPrintDialogBar.h"
#include "fcs/display/ui/FcsResultTable.h"
#include "fcs/display/ui/FcsTableDialogBar.h"
#include "fcs/display/ui/FcsViewManager.h"
#include "fcs/display/ui/FcsViewSelectDialogBar.h"
#include "fcs/display/ui/FcsCorrelationDialogBar.h"
#include "fcs/display/views/FcsFitModel.h"
#include "fcs/display/views/FcsReportBuilder.h"
#include "fcs/display/views/FcsViewRegistry.h"
#include "platform/afx/PrintInfo.h"
#include "platform/base/PathLayer.h"
#include "platform/win/CommonDialogs.h"
#include "platform/win/Controls.h"
#include "platform/win/UiService.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

namespace FcsReportBuilderTests {
namespace {

// Fills one document with three correlations and hand-set fit values, then checks the report at
// three levels. Text blocks, curves and pictures are taken directly from the builder; whole
// reports are read back from the report editor as rows, objects and pages; printed output is
// examined as PDF files. The buttons pressed in the print bar choose the entries and the kind of
// report, and a refresh or a command sent to the preview writes it into the editor. The preview
// and the documentation view share that one editor. An entry is a pair of data set and repeat.
constexpr int kPoints = 40;
constexpr int kLeadingZeros = 2;  // lag times 0 before the curve

// Indices 0 and 1 give a lag of 0, index 2 gives 1e-6, index 3 gives 1.3e-6. The fit limits count
// from the first lag that isn't 0, so limit 3 means index 5 of the stored curve.
double Tau(int i) { return i < kLeadingZeros ? 0.0 : 1e-6 * std::pow(1.3, i - kLeadingZeros); }

class FcsReports : public FcsSessionFixture {
 protected:
  // The views have to be registered before the window opens, because the preview gets its builder
  // from them. The data are filled in before that too, so the views find a complete document. The
  // pointers stored here are taken from the document's windows and must not be used after the root
  // is reset.
  void SetUp() override {
    FcsSessionFixture::SetUp();
    RegisterFcsViews();
    WriteProfileLong("FcsTableColumns", "HideUnusedRows", 0);
    root = std::make_unique<CFcsSessionRoot>();
    document = root->CreateDocument();
    ASSERT_NE(document, nullptr);
    Fill();
    ASSERT_TRUE(document->OpenWindow(2, FALSE));
    preview = dynamic_cast<CFcsPreviewView*>(document->WindowSet().GetView(kFcsViewPreview));
    ASSERT_NE(preview, nullptr);
    builder = dynamic_cast<CFcsReportBuilder*>(preview->GetReport());
    ASSERT_NE(builder, nullptr) << "the views library's builder";
    engine = document->WindowSet().GetReportEditor();
    ASSERT_NE(engine, nullptr);
    print = document->WindowSet().GetPrintBar();
    ASSERT_NE(print, nullptr);
  }
  void TearDown() override {
    root.reset();
    // The report maker is set through a free function and outlives the root, so it is cleared
    // here, after the documents that could use it are gone.
    SetFcsReportMaker(nullptr);
    FcsSessionFixture::TearDown();
  }
  IFcsData& Data() { return *document->GetContainer(); }

  // Two channels: their autocorrelations and the cross-correlation, one
  // repeat, all complete; a method with a beam path and one laser.
  void Fill() {
    IFcsData* data = document->GetData();
    ASSERT_TRUE(data->AddDataSet(1, 1, 1, 3, 2));
    CFcsMeasureParameters method;
    ASSERT_TRUE(method.PrepareForImport(0));
    ASSERT_TRUE(method.m_correlations.SetCount(3));
    // A second channel of 0 marks an autocorrelation: entry 0 is channel 1, entry 1 is channel 2
    // and entry 2 is channel 1 against channel 2.
    const LONG channels[3][2] = {{1, 0}, {2, 0}, {1, 2}};
    for (int c = 0; c < 3; ++c) {
      method.m_correlations.GetRecord(c)->CorrelationChannelA = channels[c][0];
      method.m_correlations.GetRecord(c)->CorrelationChannelB = channels[c][1];
    }
    ASSERT_TRUE(method.MeasureTask.Assign("Diffusion"));
    ASSERT_TRUE(method.MeasureSampleComment.Assign("Line one\r\nLine two"));
    ASSERT_TRUE(method.MeasureUser.Assign("Ann"));
    ASSERT_TRUE(method.MethodComment.Assign("Standard dye"));
    method.BleachTime = 2.0;
    method.MeasureTime = 10.0;
    method.MeasureRepeatCount = 1;
    ASSERT_TRUE(method.m_lasers.SetCount(1));
    ASSERT_TRUE(method.m_lasers.GetRecord(0)->LaserName.Assign("Argon"));
    method.m_lasers.GetRecord(0)->LaserPower = 0.025;
    method.m_lasers.GetRecord(0)->LaserRelativePower = 0.5;
    method.m_lasers.GetRecord(0)->LaserAcquire = 1;
    CFcsBeamPath* path = method.EnsureBeamPath();
    ASSERT_NE(path, nullptr);
    ASSERT_TRUE(path->m_name.Assign("Path A"));
    ASSERT_TRUE(path->m_detectors.SetCount(2));
    for (int d = 0; d < 2; ++d) {
      ASSERT_TRUE(path->m_detectors.GetRecord(d)->Name.Assign(d == 0 ? "APD 1" : "APD 2"));
      ASSERT_TRUE(path->m_detectors.GetRecord(d)->FilterName.Assign(d == 0 ? "BP 505-550" : "LP 650"));
      // In metres: 70e-6 is reported as 70 µm. The second detector's 0 is left out of the header's
      // pinhole line, which lists Ch1 only.
      path->m_detectors.GetRecord(d)->PinholeDiameter = d == 0 ? 70e-6 : 0.0;
    }
    ASSERT_TRUE(path->m_attenuators.SetCount(2));
    path->m_attenuators.GetRecord(0)->Wavelength = 488e-9;
    // A fraction: 0.005 is reported as 0.5 %. The second attenuator has Acquire 0 and must not
    // show up in the transmission line.
    path->m_attenuators.GetRecord(0)->RelativePower = 0.005;
    path->m_attenuators.GetRecord(0)->Acquire = 1;
    path->m_attenuators.GetRecord(1)->Wavelength = 633e-9;
    path->m_attenuators.GetRecord(1)->Acquire = 0;
    ASSERT_TRUE(path->m_beamSplitters.SetCount(2));
    ASSERT_TRUE(path->m_beamSplitters.GetRecord(0)->Filter.Assign("HFT 488"));
    // An empty filter name, to show that the beam splitter line lists "HFT 488" alone, without a
    // trailing separator.
    ASSERT_TRUE(path->m_beamSplitters.GetRecord(1)->Filter.Assign(""));
    ASSERT_TRUE(data->SetMeasureParameters(0, &method));
    ASSERT_TRUE(data->SetMethodName(0, "Rhodamine"));
    auto* stored = dynamic_cast<CFcsMeasureParameters*>(data->GetMeasureParameters(0));
    ASSERT_NE(stored, nullptr);
    // A day count with the time as its fraction: 45000 is 15 March 2023 and .5 is noon, the
    // "Modified" value of the header. It is set on the stored parameters, not on the local method
    // object.
    stored->MethodDateTime = 45000.5;
    ASSERT_TRUE(data->SetArraySizes(0, kPoints, kPoints, kPoints, kPoints));
    std::vector<double> g(kPoints), tau(kPoints);
    for (int c = 0; c < 3; ++c) {
      // The curve falls from 1.3 at lag 0 to 1.15 at a lag of 5e-5. It isn't the model that
      // belongs to the fit values set below, so the residuals differ from zero and there is
      // something to draw.
      for (int i = 0; i < kPoints; ++i) tau[i] = Tau(i), g[i] = 1.0 + 0.3 / (1.0 + tau[i] / 5e-5);
      ASSERT_EQ(data->SetCorrelation(0, 0, 0, 0, c, g.data(), tau.data(), kPoints), kPoints);
      ASSERT_TRUE(data->SetMeasureFlags(0, 0, 0, 0, c, kCellComplete));
    }
    // Entry 0: one component; entry 1: two with triplet; entry 2 (cross): N 0.5.
    IFcsData& d = *document->GetContainer();
    // The fit results are written by hand instead of being fitted, so the expected texts and
    // curves can be worked out from these numbers. State 1 stands for a successful fit; the
    // results test also uses 0 and 2.
    for (int e = 0; e < 3; ++e) {
      ASSERT_TRUE(d.SetFitState(e, 0, 1));
      ASSERT_TRUE(d.SetFitNumberComponents(e, 0, e == 1 ? 2 : 1));
      ASSERT_TRUE(d.SetUseTriplet(e, 0, e == 1));
      ASSERT_TRUE(d.SetFitDiffusionTime1(e, 0, 5e-5));
      ASSERT_TRUE(d.SetFitDiffusionTime2(e, 0, 4e-4));
      ASSERT_TRUE(d.SetFitFraction1(e, 0, e == 1 ? 0.75 : 1.0));
      ASSERT_TRUE(d.SetFitFraction2(e, 0, 0.25));
      ASSERT_TRUE(d.SetFitNumberParticles(e, 0, e == 0 ? 2.0 : e == 1 ? 4.0 : 0.5));
      ASSERT_TRUE(d.SetFitStructureParam(e, 0, 5.0));
      ASSERT_TRUE(d.SetFitTripletFraction(e, 0, 0.2));
      ASSERT_TRUE(d.SetFitTripletLifetime(e, 0, 3e-6));
      ASSERT_TRUE(d.SetChi(e, 0, 2500.0));
      // The range includes both ends: 3 to 30 covers 28 points.
      ASSERT_TRUE(d.SetSkipStart(e, 0, 3));
      ASSERT_TRUE(d.SetSkipEnd(e, 0, 30));
      // Calls the four type setters through member pointers with type 1, which leaves these
      // parameters without the "(fixed)" mark in the results.
      for (auto set : {&IFcsData::SetFitDiffusionTime1Type, &IFcsData::SetFitFraction1Type,
                       &IFcsData::SetFitStructureParamType, &IFcsData::SetFitNumberParticlesType})
        ASSERT_TRUE((d.*set)(e, 0, 1));
    }
    ASSERT_TRUE(d.SetFitStructureParamType(0, 0, 0));  // fixed during the fit
  }

  // Changes only the state of the button. The editor keeps its old report until the test refreshes
  // the preview or sends it the command. A failed assertion here leaves this helper, not the
  // calling test.
  void Press(UINT button) {
    ASSERT_TRUE(print->Toolbar().PressButton(static_cast<int>(button), TRUE));
    ASSERT_TRUE(print->Toolbar().IsButtonDown(static_cast<int>(button)));
  }
  void HideUnused(BOOL hide) {
    CFcsTableDialogBar* table = document->WindowSet().GetTableBar();
    ASSERT_TRUE(document->WindowSet().ShowBar(table, TRUE));
    ::SendMessageA(table->GetOptionBox(1), BM_SETCHECK, hide ? BST_CHECKED : BST_UNCHECKED, 0);
    // BM_SETCHECK doesn't notify the parent, so the command a click would cause is passed to the
    // bar by hand. Without it the box would be ticked and the bar's own setting unchanged.
    table->OnCommand(kFcsCmdHideUnusedRows, 0);
    ASSERT_EQ(table->IsHidingUnusedRows(), hide);
  }
  std::vector<std::pair<int, int>> Entries(BOOL forceAll = FALSE) {
    std::vector<std::pair<int, int>> found;
    int g = -1, r = -1;
    // The builder is asked for entry 0, 1, 2 and so on until it returns false, so the list holds
    // the entries in the order of the report.
    for (int n = 0; builder->GetReportEntry(n, g, r, forceAll); ++n) found.emplace_back(g, r);
    return found;
  }
  // The report's text rows (object rows as "<object>") with their pages.
  std::vector<std::pair<std::string, int>> Rows() const {
    std::vector<std::pair<std::string, int>> rows;
    for (int row = 0; row < engine->GetRowCount(); ++row) {
      const char* bytes = engine->GetRowBytes(row);
      // A row without bytes becomes an empty string. Line ends are then stripped, which lets the
      // tests compare rows by their text.
      std::string text = bytes ? std::string(bytes, engine->GetRowLength(row)) : std::string();
      while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
      // An embedded table or picture takes a row of its own that begins with the marker byte; the
      // bytes after it are no text and are dropped.
      if (!text.empty() && text[0] == kReportObjectStart) text = "<object>";
      rows.emplace_back(text, engine->GetRowPage(row));
    }
    return rows;
  }

  std::unique_ptr<CFcsSessionRoot> root;
  CFcsDocument* document = nullptr;
  CFcsPreviewView* preview = nullptr;
  CFcsReportBuilder* builder = nullptr;
  CReportEditor* engine = nullptr;
  CFcsPrintDialogBar* print = nullptr;
};

// The value starts at column indent + width: "User" with indent 4 and width 6 puts "Ann" at column
// 10. CR LF, a lone LF and a lone CR each count as one line break, and the following lines start
// at the same column. A label longer than its width runs straight into the value, and an empty
// value still leaves the padded label.
TEST(FcsReportLines, ALabelLinePadsToItsColumnAndContinuesLineBreaksThere) {
  struct Case {
    int indent;
    const char* label;
    int width;
    const char* value;
    const char* expected;
  } cases[] = {
      {0, "Task", 8, "Diffusion", "Task    Diffusion\r\n"},
      {4, "User", 6, "Ann", "    User  Ann\r\n"},
      {0, "Sample", 8, "one\r\ntwo\nthree\rfour", "Sample  one\r\n        two\r\n        three\r\n        four\r\n"},
      {2, "Longer label", 4, "x", "  Longer labelx\r\n"},
      {0, "Empty", 6, "", "Empty \r\n"},
  };
  for (const Case& c : cases) {
    // The text already there must survive, which shows that the function appends.
    std::string text = "before\r\n";
    CFcsReportBuilder::AppendLabelLine(text, c.indent, c.label, c.width, c.value);
    EXPECT_EQ(text, std::string("before\r\n") + c.expected) << c.label;
  }
}

TEST_F(FcsReports, TheEntriesFollowThePrintBarsChoiceAndHideExcludedOnesOnlyWhileUnusedRowsAreHidden) {
  using Entries_ = std::vector<std::pair<int, int>>;
  Press(kFcsCmdPrintAll);
  EXPECT_EQ(Entries(), (Entries_{{0, 0}, {1, 0}, {2, 0}}));
  ASSERT_TRUE(Data().SetSelected(1, 0, TRUE));
  ASSERT_TRUE(Data().SetSelected(2, 0, TRUE));
  Press(kFcsCmdPrintSelection);
  EXPECT_EQ(Entries(), (Entries_{{1, 0}, {2, 0}}));
  // Forcing all entries overrides the choice of the print bar, though not the check for complete
  // correlations, which isn't exercised here.
  EXPECT_EQ(Entries(TRUE), (Entries_{{0, 0}, {1, 0}, {2, 0}})) << "force all";
  Press(kFcsCmdPrintCurrent);
  ASSERT_TRUE(Data().SetCurrentCorrelation(2, 0));
  EXPECT_EQ(Entries(), (Entries_{{2, 0}}));
  // An excluded entry goes only while unused rows are hidden.
  ASSERT_TRUE(Data().SetExcluded(2, 0, TRUE));
  EXPECT_EQ(Entries(), (Entries_{{2, 0}}));
  HideUnused(TRUE);
  EXPECT_EQ(Entries(), Entries_{});
  Press(kFcsCmdPrintAll);
  EXPECT_EQ(Entries(), (Entries_{{0, 0}, {1, 0}}));
  HideUnused(FALSE);
  // An incomplete correlation is never reported.
  ASSERT_TRUE(Data().GetDataObject()->SetMeasureFlags(0, 0, 0, 0, 0, 1));
  EXPECT_EQ(Entries(), (Entries_{{1, 0}, {2, 0}}));
  // The current choice with no complete current entry: an empty report.
  Press(kFcsCmdPrintCurrent);
  ASSERT_TRUE(Data().SetCurrentCorrelation(0, 0));
  Press(kFcsCmdStandardReport);
  ASSERT_TRUE(preview->RefreshReport());
  // An empty report is one row of length 0, not zero rows.
  EXPECT_EQ(engine->GetRowCount(), 1);
  EXPECT_EQ(engine->GetRowTextLength(0), 0);
}

TEST_F(FcsReports, TheHeaderAndResultsBlocksHoldTheEntrysValuesInOneColumn) {
  std::string header;
  ASSERT_TRUE(builder->BuildHeaderText(TRUE, 0, 0, header));
  // The longest label is "Excitation Transmission" (23): values at column 30.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"Task", "Diffusion"},
      {"    Sample Comment", "Line one"},
      {"", "Line two"},
      {"    Measured", ""},
      {"    User", "Ann"},
      {"Method", "Rhodamine"},
      {"    Method Comment", "Standard dye"},
      {"    Modified", "3/15/2023 12:00:00 PM"},
      {"    Category", ""},
      {"Beam Path", "Path A"},
      {"    Channel Name", "Ch1: APD 1, Ch2: APD 2"},
      {"    Beam Splitters", "HFT 488"},
      {"    Emission Filter", "Ch1: BP 505-550, Ch2: LP 650"},
      {"Pinhole Diameter", "Ch1: 70 \xC2\xB5m"},
      {"Excitation Transmission", "488 nm: 0.5 %"},
      {"Excitation Power Argon", "50 % of 25.0 mW"},
      {"Bleach / Measure / Rep.", "2 s / 10 s / 1"},
  };
  // Builds the expected line independently of the builder. The label must not be longer than the
  // column, as the unsigned subtraction would wrap around.
  const auto at = [](const std::string& label, size_t column, const std::string& value) {
    return label + std::string(column - label.size(), ' ') + value + "\r\n";
  };
  std::string joined;
  for (const auto& line : expected) joined += at(line.first, 30, line.second);
  EXPECT_EQ(header, joined);
  // The string still holds the long header here; the exact comparison below shows that the builder
  // replaces the text and doesn't append to it.
  ASSERT_TRUE(builder->BuildHeaderText(FALSE, 0, 0, header));
  EXPECT_EQ(header, at("Task", 26, "Diffusion") + at("Sample Comment", 26, "Line one") + at("", 26, "Line two") +
                        at("Measured", 26, "") + at("Method", 26, "Rhodamine"))
      << "short: four lines, width m + 3";

  std::string results;
  ASSERT_TRUE(builder->BuildResultsText(TRUE, 0, 0, results));
  // Label width: "Number of Dust filter sections" (30) + 3.
  const auto line = [](const char* label, const char* value) {
    std::string text = std::string("    ") + label;
    text.append(37 - text.size(), ' ');
    return text + value + "\r\n";
  };
  // Searching backwards from position 0 can match only there, so a result of 0 means "starts with
  // this text". This fixes the order of the first lines; the later ones are looked up wherever
  // they stand.
  EXPECT_EQ(results.rfind("Results\r\n" + line("Sample Carrier", "1") + line("Position", "") +
                             line("Channel", "APD 1") + line("Result Type", "") + line("Counts per Molecule", "") +
                             line("Count Rate", "") + line("Number Components", "1"),
                         0),
            0u)
      << results;
  // One component: time and fraction 1 only; the fixed structure parameter; chi in E notation.
  EXPECT_NE(results.find(line("Number Components", "1")), std::string::npos);
  EXPECT_NE(results.find(line("Diff. Time 1", "50 \xC2\xB5s")), std::string::npos);
  EXPECT_NE(results.find(line("Fraction 1", "100.0 %")), std::string::npos);
  EXPECT_EQ(results.find("Diff. Time 2"), std::string::npos);
  EXPECT_EQ(results.find("Fraction 2"), std::string::npos);
  EXPECT_NE(results.find(line("Number of Particles", "2.000")), std::string::npos);
  EXPECT_NE(results.find(line("Struct. parameter", "5.0 (fixed)")), std::string::npos);
  EXPECT_NE(results.find(line("Standard devivation (chi \xC2\xB2)", "2.500E+000")), std::string::npos);
  EXPECT_EQ(results.find("Triplet"), std::string::npos);
  // Two components with triplet.
  ASSERT_TRUE(builder->BuildResultsText(TRUE, 1, 0, results));
  EXPECT_NE(results.find(line("Diff. Time 2", "400 \xC2\xB5s")), std::string::npos);
  EXPECT_NE(results.find(line("Fraction 2", "25.0 %")), std::string::npos);
  EXPECT_NE(results.find(line("Triplet Fraction", "20 %")), std::string::npos);
  EXPECT_NE(results.find(line("Triplet Time", "3.00 \xC2\xB5s")), std::string::npos);
  // The cross correlation: N1 x N2 / N = 2 x 4 / 0.5.
  ASSERT_TRUE(builder->BuildResultsText(TRUE, 2, 0, results));
  EXPECT_NE(results.find(line("Number of Particles", "16.000")), std::string::npos);
  // Without its auto-correlations' fits the cross correlation's number stays empty.
  ASSERT_TRUE(Data().SetFitNumberParticles(2, 0, 1e-30));
  ASSERT_TRUE(builder->BuildResultsText(TRUE, 2, 0, results));
  EXPECT_NE(results.find(line("Number of Particles", "")), std::string::npos);
  // Not fitted: the single fit line.
  ASSERT_TRUE(Data().SetFitState(0, 0, 0));
  ASSERT_TRUE(builder->BuildResultsText(TRUE, 0, 0, results));
  EXPECT_NE(results.find(line("Fit", "Not fitted yet")), std::string::npos);
  EXPECT_EQ(results.find("Diff. Time 1"), std::string::npos);
  ASSERT_TRUE(Data().SetFitState(0, 0, 2));
  ASSERT_TRUE(builder->BuildResultsText(TRUE, 0, 0, results));
  EXPECT_NE(results.find(line("Fit", "Unsuccessful fit")), std::string::npos);
  // The standard block keeps only the lines of the table bar's shown columns (and the fit line).
  ASSERT_TRUE(builder->BuildResultsText(FALSE, 0, 0, results));
  EXPECT_EQ(results.find("Results"), std::string::npos);
  EXPECT_EQ(results.find("Sample Carrier"), std::string::npos) << "its column is off by default";
  EXPECT_NE(results.find("    Position"), std::string::npos);
  EXPECT_NE(results.find(line("Fit", "Unsuccessful fit")), std::string::npos);
  // The entries of a second carrier's data set carry its number.
  ASSERT_TRUE(document->GetData()->AddDataSet(1, 1, 1, 3, 2));
  ASSERT_TRUE(builder->BuildResultsText(TRUE, 3, 0, results));
  EXPECT_EQ(results.rfind("Results\r\n" + line("Sample Carrier", "2"), 0), 0u) << results;
}

TEST_F(FcsReports, TheFitCurveIsTheModelOverTheFitRangeOfTheCurveWithoutItsZeroLags) {
  double *x = nullptr, *y = nullptr;
  int count = -1;
  // The builder allocates both arrays with new[] and the caller deletes them; the same holds for
  // the deviation below.
  ASSERT_TRUE(builder->ComputeFitCurve(1, 0, &x, &y, count));
  ASSERT_EQ(count, 30 - 3 + 1);
  CFcsFitModel model;
  // Entry 1 is used because it has two components and a triplet, so each term of the model counts.
  model.ReadFit(Data(), 1, 0);
  double *measured = nullptr, *lags = nullptr;
  ASSERT_EQ(Data().GetCorrelation(1, 0, &measured, &lags), kPoints);
  for (int i = 0; i < count; ++i) {
    // The first point has index 2 + 3 = 5, a lag of 1e-6 x 1.3^3, about 2.2e-6.
    EXPECT_DOUBLE_EQ(x[i], Tau(kLeadingZeros + 3 + i)) << "the indices skip the zero lags";
    double expected = 0.0;
    ASSERT_TRUE(model.Evaluate(x[i], expected));
    // The square of the structure parameter 5.0.
    const double s2 = 25.0;
    // The model written out from the fixture's numbers: a triplet term with 0.2 / 0.8 and 3e-6,
    // two diffusion terms weighted 0.75 and 0.25, divided by 4 particles, on a baseline of 1. The
    // builder's curve is checked against this formula, not only against the class it may itself
    // use.
    const double direct = 1.0 + (1.0 + 0.2 / 0.8 * std::exp(-x[i] / 3e-6)) *
                                    (0.75 / ((1 + x[i] / 5e-5) * std::sqrt(1 + x[i] / (s2 * 5e-5))) +
                                     0.25 / ((1 + x[i] / 4e-4) * std::sqrt(1 + x[i] / (s2 * 4e-4)))) / 4.0;
    EXPECT_NEAR(y[i], direct, 1e-12);
  }
  delete[] x, delete[] y;
  ASSERT_TRUE(builder->ComputeFitDeviation(1, 0, &x, &y, count));
  for (int i = 0; i < count; ++i) {
    double model_ = 0.0;
    ASSERT_TRUE(model.Evaluate(x[i], model_));
    // The deviation is measured minus model, in that sign. The measured curve still has its two
    // zero lags, hence the shifted index.
    EXPECT_NEAR(y[i], measured[kLeadingZeros + 3 + i] - model_, 1e-12);
  }
  delete[] x, delete[] y, delete[] measured, delete[] lags;
  // An end beyond the curve uses the points there are; start not below end: no curve, no pictures.
  ASSERT_TRUE(Data().SetSkipEnd(1, 0, 500));
  ASSERT_TRUE(builder->ComputeFitCurve(1, 0, &x, &y, count));
  // 40 points less 2 zero lags less the 3 skipped ones leave 35.
  EXPECT_EQ(count, kPoints - kLeadingZeros - 3);
  delete[] x, delete[] y;
  // The end now equals the start of 3, which is already refused. The outputs are reset on failure:
  // the count is 0 and x is null, not the pointer deleted above.
  ASSERT_TRUE(Data().SetSkipEnd(1, 0, 3));
  EXPECT_FALSE(builder->ComputeFitCurve(1, 0, &x, &y, count));
  EXPECT_EQ(count, 0);
  EXPECT_EQ(x, nullptr);
  EXPECT_EQ(builder->CreateFitDeviationPicture(1, 0), nullptr);
  ASSERT_TRUE(Data().SetFitTripletFraction(1, 0, 1.0));
  // The range is made valid again, so the failure that follows can come only from the triplet
  // fraction: its factor F / (1 - F) would divide by zero at 1.
  ASSERT_TRUE(Data().SetSkipEnd(1, 0, 30));
  EXPECT_FALSE(builder->ComputeFitCurve(1, 0, &x, &y, count)) << "a triplet fraction of 1 gives no model";
}

TEST_F(FcsReports, ThePicturesShowTheMeasuredCurveInBlackAndTheModelInRed) {
  // The caller owns the metafile and has to delete it, as for each picture the builder creates.
  HENHMETAFILE picture = builder->CreateCorrelationPicture(0, 0);
  ASSERT_NE(picture, nullptr);
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  ReleaseDC(nullptr, screen);
  BITMAPINFO info{};
  // The negative height makes the rows run from top to bottom. The bitmap has 1000 x 240 pixels of
  // 32 bits, and the picture is stretched to that size.
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 1000, -240, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(dc, bitmap);
  // Counts the exact colour in whatever the bitmap holds at the time of the call, so it serves
  // both pictures.
  const auto count = [&](COLORREF colour) {
    int n = 0;
    for (int y = 0; y < 240; ++y)
      for (int x = 0; x < 1000; ++x) n += GetPixel(dc, x, y) == colour;
    return n;
  };
  const RECT target{0, 0, 1000, 240};
  // The bitmap starts black, so the white pixels counted below were painted by the picture itself.
  PatBlt(dc, 0, 0, 1000, 240, BLACKNESS);
  ASSERT_TRUE(PlayEnhMetaFile(dc, picture, &target));
  EXPECT_GT(count(RGB(255, 255, 255)), 1000 * 240 / 2) << "a white page";
  EXPECT_GT(count(RGB(192, 0, 0)), 50) << "the fit curve";
  DeleteEnhMetaFile(picture);
  // Wiped before the second picture; red pixels left from the fit curve would otherwise count as
  // residuals.
  PatBlt(dc, 0, 0, 1000, 240, BLACKNESS);
  picture = builder->CreateFitDeviationPicture(0, 0);
  ASSERT_NE(picture, nullptr);
  ASSERT_TRUE(PlayEnhMetaFile(dc, picture, &target));
  EXPECT_GT(count(RGB(192, 0, 0)), 50) << "the residuals";
  DeleteEnhMetaFile(picture);
  // A bitmap can't be deleted while it is selected into a device context, so the old one is put
  // back first.
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

// Each entry's pictures are drawn over that entry's own fit limits, not
// over those of the data's current entry, which stays as it was.
TEST_F(FcsReports, EachEntrysPicturesTakeTheFitLimitsOfThatEntry) {
  // Each entry gets limits of its own, and entry 0 keeps 3 and 30 from the fixture. As entry 0 is
  // the current one, pictures that took the current entry's limits would show 3 and 30 for the
  // entries 1 and 2 and fail.
  ASSERT_TRUE(Data().SetSkipStart(1, 0, 5));
  ASSERT_TRUE(Data().SetSkipEnd(1, 0, 25));
  ASSERT_TRUE(Data().SetSkipStart(2, 0, 8));
  ASSERT_TRUE(Data().SetSkipEnd(2, 0, 20));
  ASSERT_TRUE(Data().SetCurrentCorrelation(0, 0));
  struct Case {
    int record, first, last;
  } cases[] = {{1, 5, 25}, {2, 8, 20}, {0, 3, 30}};
  using MakePicture = HENHMETAFILE (CFcsReportBuilder::*)(int, int);
  // Both kinds of picture go through the same checks by member pointer.
  const MakePicture makes[] = {&CFcsReportBuilder::CreateCorrelationPicture,
                               &CFcsReportBuilder::CreateFitDeviationPicture};
  CFcsReportBuilder* const report = builder;
  for (const Case& c : cases) {
    for (MakePicture make : makes) {
      HENHMETAFILE picture = (report->*make)(c.record, 0);
      ASSERT_NE(picture, nullptr) << c.record;
      DeleteEnhMetaFile(picture);
      // Drawing leaves the limits of the drawn entry in the preview, and this is how the test sees
      // which ones were used.
      EXPECT_EQ(preview->GetFirstFitLimit(), c.first) << c.record;
      EXPECT_EQ(preview->GetLastFitLimit(), c.last) << c.record;
    }
  }
  int g = -1, r = -1;
  ASSERT_TRUE(Data().GetCurrentCorrelation(g, r));
  EXPECT_EQ(std::make_pair(g, r), std::make_pair(0, 0));
}

TEST_F(FcsReports, AStandardReportPutsTwoEntriesOnAPageAndAFullReportOne) {
  Press(kFcsCmdPrintAll);
  struct Case {
    UINT button;
    std::vector<int> pages;  // of each entry's "Task" line
    int pictures;
  } cases[] = {{kFcsCmdStandardReport, {1, 1, 2}, 3}, {kFcsCmdFullReport, {1, 2, 3}, 6}};
  for (const Case& c : cases) {
    Press(c.button);
    ASSERT_TRUE(preview->RefreshReport());
    const auto rows = Rows();
    std::vector<int> pages;
    int pictures = 0;
    std::vector<size_t> tasks;
    for (size_t i = 0; i < rows.size(); ++i) {
      // "Task" at the start of a row marks the beginning of an entry, since the header opens with
      // it and the sub-lines are indented.
      if (rows[i].first.rfind("Task", 0) == 0) pages.push_back(rows[i].second), tasks.push_back(i);
      pictures += rows[i].first == "<object>";
    }
    EXPECT_EQ(pages, c.pages) << c.button;
    EXPECT_EQ(pictures, c.pictures) << c.button;
    EXPECT_EQ(builder->GetEntriesWritten(), 3);
    if (c.button == kFcsCmdStandardReport) {
      // Three empty lines after the first entry, before the second.
      ASSERT_GE(tasks.size(), 2u);
      // Counts the empty rows backwards from the one above the second "Task". The loop ends at the
      // first entry's last row that isn't empty, so it can't run past the start of the list.
      size_t last = tasks[1] - 1;
      int empty = 0;
      while (rows[last].first.empty()) --last, ++empty;
      EXPECT_EQ(empty, 3);
    }
  }
}

TEST_F(FcsReports, ACompressedReportPrintsTheTableInColumnGroupsThatFitTheLine) {
  Press(kFcsCmdPrintAll);
  Press(kFcsCmdCompressedReport);
  ASSERT_TRUE(preview->RefreshReport());
  std::vector<const ReportObjectDescriptor*> tables;
  for (int i = 0; i < engine->GetObjectCount(); ++i)
    if (engine->GetObject(i)->kind == kReportTable) tables.push_back(engine->GetObject(i));
  // More than one table is needed here, or the splitting into column groups would not be tested.
  ASSERT_GE(tables.size(), 2u) << "the result table is wider than a line";
  int columns = 0;
  for (const ReportObjectDescriptor* table : tables) {
    auto* t = dynamic_cast<CReportTable*>(table->object);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetRows(), 3) << "all rows in one part";
    int width = 0;
    for (int c = 0; c < t->GetColumns(); ++c) width += t->GetColumnWidth(c);
    // A group must fit the editor's line width. A single column wider than the line is allowed,
    // because it can't be split any further.
    EXPECT_TRUE(width <= engine->m_columnsPerLine || t->GetColumns() == 1) << width;
    columns += t->GetColumns();
  }
  const auto rows = Rows();
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0].first.rfind("Task", 0), 0u) << "the short header first";
  // The compressed report has one table for the rows of the document and no entry blocks, so the
  // count of entries written stays 0.
  EXPECT_EQ(builder->GetEntriesWritten(), 0);
  EXPECT_GT(columns, 4);
}

TEST_F(FcsReports, AutomaticPrintingPrintsFinishedPagesAfterEachEntryAndTheRestAtTheEnd) {
  std::string pdf;
  ASSERT_TRUE(CreateFolderPath("C:\\Prints\\", TRUE));
  ASSERT_TRUE(yrel::platform::ToPosixPath("C:\\Prints\\Auto.pdf", pdf));
  // The output path sends the print job to a file. An older file of that name is removed first, so
  // the one opened later must come from this run.
  document->WindowSet().GetPrintInfo()->m_strOutput = "C:\\Prints\\Auto.pdf";
  std::remove(pdf.c_str());
  ASSERT_TRUE(preview->ClearReport());
  std::vector<int> printed;
  // Four standard entries: two pages; the second prints only at the end.
  const int entries[4][2] = {{0, 0}, {1, 0}, {2, 0}, {0, 0}};
  for (const auto& e : entries) {
    // Kind 2 is the standard report. The last page stays unprinted because another entry may still
    // go on it: after the first entry there is one page and 0 are printed, after the third there
    // are two pages and 1 is printed.
    ASSERT_TRUE(preview->AutoPrintEntry(e[0], e[1], 2));
    printed.push_back(preview->GetPrintedPages());
    EXPECT_EQ(preview->GetPrintedPages(), engine->GetPageCount() - 1);
  }
  EXPECT_EQ(printed.front(), 0) << "one open page";
  EXPECT_EQ(builder->GetEntriesWritten(), 4);
  // Prints the page still open, after which printed and laid-out pages are equal in number.
  ASSERT_TRUE(preview->FinishAutoPrint());
  EXPECT_EQ(preview->GetPrintedPages(), engine->GetPageCount());
  FILE* file = std::fopen(pdf.c_str(), "rb");
  ASSERT_NE(file, nullptr) << pdf;
  char head[5] = {};
  EXPECT_EQ(std::fread(head, 1, 4, file), 4u);
  std::fclose(file);
  EXPECT_STREQ(head, "%PDF");
  std::remove(pdf.c_str());
  // Compressed: the entries print nothing; the end prints the table of all entries.
  ASSERT_TRUE(preview->ClearReport());
  EXPECT_EQ(engine->GetRowCount(), 1);
  // Kind 3 only remembers that a compressed report is wanted; the editor gets no object yet. The
  // table needs the complete set of results, so it is written and printed at the end.
  ASSERT_TRUE(preview->AutoPrintEntry(0, 0, 3));
  EXPECT_EQ(preview->GetAutoPrintKind(), 3);
  EXPECT_EQ(engine->GetObjectCount(), 0);
  EXPECT_EQ(preview->GetPrintedPages(), 0);
  ASSERT_TRUE(preview->FinishAutoPrint());
  EXPECT_GT(engine->GetObjectCount(), 0);
  EXPECT_EQ(preview->GetPrintedPages(), engine->GetPageCount());
}


TEST_F(FcsReports, ThePreviewWritesTheReportOnEachChoiceOfThePrintBarAndShowsItsBars) {
  CFcsViewManager& windows = document->WindowSet();
  ASSERT_TRUE(windows.SwitchDisplayMode(kFcsViewPreview, FALSE, TRUE));
  CFcsViewSelectDialogBar* select = windows.GetViewSelectBar();
  for (UINT button : {kFcsCmdCopyGraphs, kFcsCmdCopyTable, kFcsCmdSaveTable})
    EXPECT_FALSE(select->Toolbar().IsButtonEnabled(static_cast<int>(button))) << button;
  EXPECT_TRUE(::IsWindowVisible(print->GetSafeHwnd()));
  EXPECT_FALSE(::IsWindowVisible(windows.GetCorrelationBar()->GetSafeHwnd()));
  EXPECT_TRUE(select->Toolbar().IsButtonDown(kFcsCmdPreviewMode));
  EXPECT_GT(engine->GetObjectCount(), 0) << "shown: the report was written";
  const auto pictures = [&] {
    int n = 0;
    for (int i = 0; i < engine->GetObjectCount(); ++i) n += engine->GetObject(i)->kind == kReportPicture;
    return n;
  };
  // Each choice reaches the preview as its command and writes the report again.
  struct Step {
    UINT button;
    int pictures, entries;
  } steps[] = {{kFcsCmdStandardReport, 3, 3}, {kFcsCmdFullReport, 6, 3}, {kFcsCmdPrintCurrent, 2, 1},
               {kFcsCmdPrintSelection, 0, 0}, {kFcsCmdPrintAll, 6, 3},    {kFcsCmdCompressedReport, 0, 0}};
  ASSERT_TRUE(Data().SetCurrentCorrelation(1, 0));
  for (const Step& step : steps) {
    // Pressing the button by code sends no command, so the preview is told in the next line, as a
    // click would do.
    Press(step.button);
    ::SendMessageA(preview->GetSafeHwnd(), WM_COMMAND, step.button, 0);
    EXPECT_EQ(pictures(), step.pictures) << step.button;
    EXPECT_EQ(builder->GetEntriesWritten(), step.entries) << step.button;
  }
  // The table bar's column switches: the compressed table follows them.
  const auto columns = [&] {
    int n = 0;
    for (int i = 0; i < engine->GetObjectCount(); ++i)
      if (auto* t = dynamic_cast<CReportTable*>(engine->GetObject(i)->object)) n += t->GetColumns();
    return n;
  };
  const int before = columns();
  CFcsTableDialogBar* table = windows.GetTableBar();
  ASSERT_TRUE(windows.ShowBar(table, TRUE));
  ASSERT_TRUE(table->IsColumnShown(kResultCountRate));
  ::SendMessageA(table->GetColumnBox(kResultCountRate), BM_SETCHECK, BST_UNCHECKED, 0);
  // The box was changed by message only, so the bar has to take over the flags before the preview
  // is told to write the table again.
  table->OnCommand(kFcsCmdColumnFlags, 0);
  table->OnCommand(kFcsCmdResultColumnFlags, 0);
  ASSERT_FALSE(table->IsColumnShown(kResultCountRate));
  ::SendMessageA(preview->GetSafeHwnd(), WM_COMMAND, kFcsCmdColumnFlags, 0);
  EXPECT_EQ(columns(), before - 1);
  // Scrolling down past the last page stops there.
  Press(kFcsCmdFullReport);
  ::SendMessageA(preview->GetSafeHwnd(), WM_COMMAND, kFcsCmdFullReport, 0);
  // At least three pages are needed for the ten page-downs to run into the end and for a step back
  // from the last page to be possible.
  ASSERT_GE(engine->GetPageCount(), 3);
  for (int i = 0; i < 10; ++i) ::SendMessageA(preview->GetSafeHwnd(), WM_VSCROLL, SB_PAGEDOWN, 0);
  EXPECT_EQ(engine->GetPreviewPage(), engine->GetPreviewPageCount() - 1);
  ::SendMessageA(preview->GetSafeHwnd(), WM_VSCROLL, SB_LINEUP, 0);
  // A line up goes back by a whole preview page here.
  EXPECT_EQ(engine->GetPreviewPage(), engine->GetPreviewPageCount() - 2);
  // The notes show the same document, without the print bar.
  ASSERT_TRUE(windows.SwitchDisplayMode(kFcsViewDocumentation, FALSE, TRUE));
  EXPECT_FALSE(::IsWindowVisible(print->GetSafeHwnd()));
  // Both views work on the same editor object, so what one writes or lays out is seen by the
  // other.
  EXPECT_EQ(windows.GetView(kFcsViewDocumentation)->GetReportDocument(), engine);
}

// Runs pdfinfo and returns what it prints, error output included, so a failed check can show the
// reason. If the program can't be started the text is empty, or holds the shell's message, and the
// callers' search for "Page size:" fails.
std::string PdfInfo(const std::string& pdf) {
  std::string info;
  if (FILE* pipe = popen(("pdfinfo '" + pdf + "' 2>&1").c_str(), "r")) {
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) info += buffer;
    pclose(pipe);
  }
  return info;
}

// The pages of every PDF file of a print run in the folder, in order (the
// first run of pages in <stem>.pdf, the later ones in <stem>-N.pdf), as
// grey images at a low resolution, one string a page.
std::vector<std::string> PrintedPages(const std::string& folder, const std::string& stem) {
  std::vector<std::pair<int, std::string>> runs;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    // The plain name counts as run 1 and "Fitted-2.pdf" as run 2, as the number is read up to the
    // dot. Sorting by number puts run 10 after run 2, which sorting by name would not.
    if (name == stem + ".pdf")
      runs.emplace_back(1, entry.path().string());
    else if (name.rfind(stem + "-", 0) == 0 && name.size() > 4 && name.compare(name.size() - 4, 4, ".pdf") == 0)
      runs.emplace_back(std::atoi(name.c_str() + stem.size() + 1), entry.path().string());
  }
  std::sort(runs.begin(), runs.end());
  std::vector<std::string> pages;
  const std::filesystem::path images = std::filesystem::path(folder) / "images";
  for (const auto& run : runs) {
    // Emptied for each file, or the images of a longer PDF before it would be taken for pages of
    // this one.
    std::filesystem::remove_all(images);
    std::filesystem::create_directories(images);
    const std::string command = "pdftoppm -gray -r 24 '" + run.second + "' '" + (images / "p").string() + "'";
    // An empty list stands for a failed conversion; the caller's comparison with the page count
    // then fails.
    if (std::system(command.c_str()) != 0) return {};
    std::vector<std::string> files;
    for (const auto& image : std::filesystem::directory_iterator(images)) files.push_back(image.path().string());
    // pdftoppm pads its page numbers with zeros to the same width, so the order by name is the
    // page order.
    std::sort(files.begin(), files.end());
    for (const std::string& file : files) {
      std::ifstream in(file, std::ios::binary);
      pages.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
  }
  std::filesystem::remove_all(images);
  return pages;
}

TEST_F(FcsReports, TheMeasurementsAutoPrintRunPrintsThePreviewsReportOfTheChosenKindFromTheFitThread) {
  CFcsViewManager& windows = document->WindowSet();
  ASSERT_TRUE(CreateFolderPath("C:\\Prints\\Run\\", TRUE));
  ASSERT_TRUE(CreateFolderPath("C:\\Prints\\Direct\\", TRUE));
  std::string run, direct;
  ASSERT_TRUE(yrel::platform::ToPosixPath("C:\\Prints\\Run", run));
  ASSERT_TRUE(yrel::platform::ToPosixPath("C:\\Prints\\Direct", direct));
  const int entries[4][2] = {{0, 0}, {1, 0}, {2, 0}, {0, 0}};
  std::map<int, std::vector<std::string>> printed;
  for (int mode : {1, 2, 3}) {
    SCOPED_TRACE(mode);
    for (const std::string& folder : {run, direct}) {
      // The folders are emptied for each mode, because PrintedPages collects the files of the stem
      // it finds there and would mix in the previous mode's pages.
      std::filesystem::remove_all(folder);
      std::filesystem::create_directories(folder);
    }
    // The fit job's thread drives the run while this thread keeps its messages going.
    std::atomic<bool> done{false};
    std::vector<BOOL> results;
    BOOL second = TRUE;
    std::thread fit([&] {
      results.push_back(windows.BeginPrint("C:\\Prints\\Run\\Fitted.pdf"));
      // A second start while the first run is open must fail, leave that run intact and create no
      // file, which is checked at the end.
      second = windows.BeginPrint("C:\\Prints\\Run\\Other.pdf");
      for (const auto& e : entries) results.push_back(windows.PrintElement(e[0], e[1], mode));
      results.push_back(windows.EndPrint());
      done = true;
    });
    // The print calls come from the other thread, so this one has to keep handling messages
    // meanwhile, as the user interface thread does during a measurement. The loop covers at least
    // 15 seconds.
    for (int i = 0; i < 3000 && !done; ++i) {
      Drain();
      Sleep(5);
    }
    fit.join();
    // Six successes: the start, four entries and the end.
    EXPECT_EQ(results, std::vector<BOOL>(6, TRUE));
    EXPECT_FALSE(second) << "one run at a time";
    EXPECT_FALSE(windows.IsPrinting());
    EXPECT_FALSE(windows.PrintElement(0, 0, mode)) << "no run open";
    // Noted before the direct printing below clears the editor and lays the report out again.
    const int pages = engine->GetPageCount();
    // The same entries through the preview itself give the same pages.
    windows.GetPrintInfo()->m_strOutput = "C:\\Prints\\Direct\\Fitted.pdf";
    ASSERT_TRUE(preview->ClearReport());
    for (const auto& e : entries) ASSERT_TRUE(preview->AutoPrintEntry(e[0], e[1], mode));
    ASSERT_TRUE(preview->FinishAutoPrint());
    EXPECT_EQ(engine->GetPageCount(), pages);
    // The report holds the measurement's entries.
    bool task = false;
    for (const auto& row : Rows()) task = task || row.first.find("Diffusion") != std::string::npos;
    EXPECT_TRUE(task) << "the measurement's task";
    const std::vector<std::string> pagesRun = PrintedPages(run, "Fitted");
    EXPECT_EQ(static_cast<int>(pagesRun.size()), pages) << "every page once";
    // Compares page images instead of the PDF files, whose bytes may differ for equal pages. Using
    // the plain truth check keeps the binary image data out of a failure message.
    EXPECT_TRUE(pagesRun == PrintedPages(direct, "Fitted")) << "the preview's own pages";
    EXPECT_FALSE(std::filesystem::exists(run + "/Other.pdf"));
    printed[mode] = pagesRun;
  }
  // Shows that the mode reached the builder; three identical reports would pass the comparisons
  // above.
  EXPECT_TRUE(printed[1] != printed[2]) << "full and standard reports differ";
  EXPECT_TRUE(printed[2] != printed[3]) << "the compressed report is a table";
  std::filesystem::remove_all(run);
  std::filesystem::remove_all(direct);
}

TEST_F(FcsReports, TheOrientationButtonsTurnThePrintersPagesAndTheReportIsLaidOutForThem) {
  CFcsViewManager& windows = document->WindowSet();
  ASSERT_TRUE(windows.SwitchDisplayMode(kFcsViewPreview, FALSE, TRUE));
  // Starts with the opposite of the expected value, so the call must really have written it.
  BOOL landscape = TRUE;
  ASSERT_TRUE(preview->GetOrientation(landscape));
  EXPECT_FALSE(landscape) << "the default printer starts in portrait";
  EXPECT_TRUE(print->Toolbar().IsButtonEnabled(kFcsCmdLandscape));
  EXPECT_TRUE(print->Toolbar().IsButtonDown(kFcsCmdPortrait));
  // A copy, so the portrait measures remain after the editor has been laid out for landscape.
  const ReportPageLayout portrait = engine->GetPageLayout();
  Press(kFcsCmdLandscape);
  ::SendMessageA(preview->GetSafeHwnd(), WM_COMMAND, kFcsCmdLandscape, 0);
  ASSERT_TRUE(preview->GetOrientation(landscape));
  EXPECT_TRUE(landscape);
  const ReportPageLayout turned = engine->GetPageLayout();
  EXPECT_GT(turned.page.right - turned.page.left, turned.page.bottom - turned.page.top) << "a wide page";
  EXPECT_LT(portrait.page.right - portrait.page.left, portrait.page.bottom - portrait.page.top);
  // A landscape page is lower and holds fewer lines. The report has to be laid out again, not
  // merely turned.
  EXPECT_LT(turned.lines, portrait.lines);

  // Printed pages come out in the chosen orientation.
  std::string pdf;
  ASSERT_TRUE(CreateFolderPath("C:\\Prints\\", TRUE));
  ASSERT_TRUE(yrel::platform::ToPosixPath("C:\\Prints\\Turned.pdf", pdf));
  windows.GetPrintInfo()->m_strOutput = "C:\\Prints\\Turned.pdf";
  std::remove(pdf.c_str());
  ASSERT_TRUE(preview->ClearReport());
  ASSERT_TRUE(preview->AutoPrintEntry(0, 0, 1));
  ASSERT_TRUE(preview->FinishAutoPrint());
  const std::string info = PdfInfo(pdf);
  std::remove(pdf.c_str());
  const size_t size = info.find("Page size:");
  ASSERT_NE(size, std::string::npos) << info;
  double width = 0, height = 0;
  // The blank in the format matches any run of spaces, so the alignment of the tool's output
  // doesn't matter. Both numbers must be read, or the comparison would use the zeros.
  ASSERT_EQ(std::sscanf(info.c_str() + size, "Page size: %lf x %lf", &width, &height), 2) << info;
  EXPECT_GT(width, height) << info;
  // "Start printing" (1209): all pages into the file the print dialog names, landscape too.
  ASSERT_TRUE(yrel::platform::ToPosixPath("C:\\Prints\\All.pdf", pdf));
  std::remove(pdf.c_str());
  yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
    yrel::platform::UiAnswer answer;
    answer.result = IDOK;
    // Only the print dialog gets a file name; other calls are just confirmed. The lambda refers to
    // the local path, so the responder has to be removed before this test returns.
    if (call.kind == yrel::platform::UiKind::PrintSetup) answer.text = pdf;
    return answer;
  });
  ::SendMessageA(preview->GetSafeHwnd(), WM_COMMAND, kFcsCmdPrint, 0);
  yrel::platform::SetUiResponder(nullptr);
  const std::string all = PdfInfo(pdf);
  std::remove(pdf.c_str());
  ASSERT_NE(all.find("Page size:"), std::string::npos) << all;
  ASSERT_EQ(std::sscanf(all.c_str() + all.find("Page size:"), "Page size: %lf x %lf", &width, &height), 2);
  EXPECT_GT(width, height) << all;
  EXPECT_NE(all.find("Cirvexon 2 Report"), std::string::npos) << all;

  // The notes lay the shared document out for the same landscape pages.
  engine->SetLinesPerPage(60);
  ASSERT_NE(turned.lines, 60);
  ASSERT_TRUE(windows.SwitchDisplayMode(kFcsViewDocumentation, FALSE, TRUE));
  EXPECT_EQ(engine->GetPageLayout().lines, turned.lines);
  EXPECT_EQ(engine->m_linesPerPage, turned.lines);
  ASSERT_TRUE(windows.SwitchDisplayMode(kFcsViewPreview, FALSE, TRUE));
  Press(kFcsCmdPortrait);
  ::SendMessageA(preview->GetSafeHwnd(), WM_COMMAND, kFcsCmdPortrait, 0);
  ASSERT_TRUE(preview->GetOrientation(landscape));
  EXPECT_FALSE(landscape);
}

TEST_F(FcsReports, WithoutADefaultPrinterThePreviewStillWorksAndTheOrientationStaysOff) {
  yrel::platform::SetDefaultPrinterPresent(false);
  // Puts the printer back when the test is left, also by a failed assertion, so the tests that
  // follow find it again.
  struct Restore {
    ~Restore() { yrel::platform::SetDefaultPrinterPresent(true); }
  } restore;
  CFcsViewManager& windows = document->WindowSet();
  ASSERT_TRUE(windows.SwitchDisplayMode(kFcsViewPreview, FALSE, TRUE));
  BOOL landscape = FALSE;
  // Without a printer there is no orientation to read or set: both calls return false, and the bar
  // disables both buttons.
  EXPECT_FALSE(preview->GetOrientation(landscape));
  EXPECT_FALSE(preview->SetOrientation(TRUE));
  EXPECT_FALSE(print->Toolbar().IsButtonEnabled(kFcsCmdLandscape));
  EXPECT_FALSE(print->Toolbar().IsButtonEnabled(kFcsCmdPortrait));
  EXPECT_GT(engine->GetObjectCount(), 0) << "the report is written all the same";
  const int rows = engine->GetRowCount();
  ::SendMessageA(preview->GetSafeHwnd(), WM_COMMAND, kFcsCmdLandscape, 0);
  // The command is sent although its button is disabled. An unchanged row count shows that the
  // report wasn't laid out differently.
  EXPECT_EQ(engine->GetRowCount(), rows) << "the orientation commands do nothing";
}

}  // namespace
}  // namespace FcsReportBuilderTests
