// The view-select bar's "Reload" (1799) of a document opened from a raw
// photon file: enabled only for such a document with results, the file
// correlated again in place of the document's data through the view's
// command, and a file that has gone reported with the data kept.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "fcs/display/data/FcsData.h"
#include "fcs/display/data/FcsDataSet.h"
#include "fcs/display/files/FcsDataFile.h"
#include "fcs/display/charts/FcsDiagram.h"
#include "dataserver/display/PaneLayout.h"
#include "fcs/display/document/FcsDocument.h"
#include "fcs/display/objects/FcsMeasureParameters.h"
#include "fcs/display/root/FcsDocumentManager.h"
#include "fcs/display/root/FcsSessionRoot.h"
#include "fcs/display/testing/FcsSessionFixture.h"
#include "fcs/display/testing/FcsUiCalls.h"
#include "fcs/display/testing/RawPhotonFile.h"
#include "fcs/display/ui/FcsDisplayBarTables.h"
#include "fcs/display/ui/FcsMultiPaneView.h"
#include "fcs/display/ui/FcsView.h"
#include "fcs/display/ui/FcsViewManager.h"
#include "fcs/display/ui/FcsViewSelectDialogBar.h"
#include "fcs/display/views/FcsDiagramView.h"
#include "fcs/display/views/FcsViewRegistry.h"
#include "platform/base/Clock.h"
#include "platform/com/testing/ServerLibraries.h"
#include "platform/win/Controls.h"
#include "platform/win/Dialogs.h"
#include "platform/win/UiService.h"
#include "platform/win/WinUser.h"

namespace FcsReloadRawDataTests {
namespace {

namespace fs = std::filesystem;

// Opens raw photon files and a saved FCS file through the document manager, then compares the
// curves a document holds before and after the reload command. The fixture keeps a session root
// and a temporary folder with a newly written raw file for each test. Opening and reloading go on
// as jobs of the document, so a test must let Settle finish before it reads the data. Curves turns
// a document's correlations into plain vectors, which makes "nothing was lost" and "the same
// result again" simple comparisons. Messages shown to the user are read back through BoxTexts.
constexpr int kChannel1Box = 2246, kChannel2Box = 2247;

// Every correlation curve of a document's data, data set by data set.
std::vector<std::vector<double>> Curves(IFcsData* data) {
  std::vector<std::vector<double>> curves;
  for (int g = 0; g < data->GetTotalNumberCorrelations(); ++g) {
    double *values = nullptr, *lags = nullptr;
    // The arrays come from new[] and belong to the caller, hence the deletes below. Only repeat 0
    // of each data set is read.
    const int n = data->GetCorrelation(g, 0, &values, &lags);
    // One vector holds the n values followed by the n lags, so its size is 2n. A negative count is
    // clamped to 0 and leaves an empty curve in the list, which keeps the positions equal to the
    // data set numbers.
    curves.emplace_back(values, values + std::max(n, 0));
    curves.back().insert(curves.back().end(), lags, lags + std::max(n, 0));
    delete[] values;
    delete[] lags;
  }
  return curves;
}

class FcsReloadRawData : public FcsSessionFixture {
 protected:
  void SetUp() override {
    FcsSessionFixture::SetUp();
    ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(CORRELIX_SERVER_PATH), S_OK);
    RegisterFcsViews();
    root = std::make_unique<CFcsSessionRoot>();
    // The process id keeps test processes that run at the same time out of each other's folder. It
    // is emptied first because an earlier process with the same id may have left files.
    folder = fs::temp_directory_path() / ("reload_" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    raw = folder / "run.001";
    yrel::fcs::testing::WriteRawPhotonFile(raw);
  }
  void TearDown() override {
    yrel::platform::SetUiResponder(nullptr);
    // The root goes first, with its documents, while the base fixture is still set up; the folder
    // is deleted last, when no document is left that could use its files.
    root.reset();
    FcsSessionFixture::TearDown();
    fs::remove_all(folder);
  }
  // The raw file opened with both channels, its correlation and fits done.
  CFcsDocument* OpenRaw() {
    // The responder captures nothing, so it can run on the job's thread. It has to stay set until
    // Settle returns, because the channel boxes are ticked only when the dialog comes up during
    // the job.
    yrel::platform::SetUiResponder([](const yrel::platform::UiCall& call) {
      yrel::platform::UiAnswer answer;
      answer.result = IDOK;
      if (call.kind == yrel::platform::UiKind::Dialog) {
        CheckDlgButton(call.window, kChannel1Box, BST_CHECKED);
        CheckDlgButton(call.window, kChannel2Box, BST_CHECKED);
      }
      return answer;
    });
    // The options are asked from the open job's thread while it runs.
    CFcsDocument* document = root->GetDocumentManager()->EvaluateFiles(raw.string().c_str());
    // A null document is passed on unsettled; the tests assert on it.
    if (document) EXPECT_TRUE(Settle(document));
    yrel::platform::SetUiResponder(nullptr);
    return document;
  }
  // Handles this thread's messages and the job list in turns until no job is left, then drains
  // once more for what the last job posted. With 6000 rounds of 10 ms it waits at least a minute
  // before it returns false.
  bool Settle(CFcsDocument* document) {
    for (int i = 0; i < 6000; ++i) {
      Drain();
      document->GetFirstJob(TRUE);
      if (!document->HasJobs()) return Drain(), true;
      Sleep(10);
    }
    return false;
  }
  static CFcsView* ShownView(CFcsDocument* document) { return document->WindowSet().GetCurrentView(); }
  // The view-select bar as the view sets it when it is shown.
  static bool ReloadEnabled(CFcsDocument* document) {
    CFcsView* view = ShownView(document);
    CFcsViewSelectDialogBar* select = document->WindowSet().GetViewSelectBar();
    // A missing view or bar counts as "not enabled". The mode command sent next makes the view set
    // the bar from the data as they are now, so the button state is read only after it.
    if (!view || !select) return false;
    ::SendMessageA(view->GetSafeHwnd(), WM_COMMAND, kFcsCmdCorrelationMode, 0);
    return select->Toolbar().IsButtonEnabled(kFcsCmdReload) != 0;
  }
  // Sends the command straight to the view, whatever the button's state, so it also reaches
  // documents whose button is disabled. It returns before the correlation is finished; Settle has
  // to follow when a reload is expected.
  static void PressReload(CFcsDocument* document) {
    ::SendMessageA(ShownView(document)->GetSafeHwnd(), WM_COMMAND, kFcsCmdReload, 0);
  }

  std::unique_ptr<CFcsSessionRoot> root;
  fs::path folder, raw;
};

// An FCS file opened with "Evaluate" is drawn: its first entry is the
// current one, and the correlation view's count-rate and correlation panes
// hold its curves once the file is read.
TEST_F(FcsReloadRawData, AnOpenedFcsFileDrawsItsCurves) {
  CFcsDocument* measured = root->CreateDocument();
  IFcsData* data = measured->GetData();
  ASSERT_TRUE(data->AddDataSet(1, 1, 1, 1, 1));
  CFcsMeasureParameters method;
  ASSERT_TRUE(method.PrepareForImport(0));
  method.EnsureSampleCarrier();
  ASSERT_TRUE(data->SetMeasureParameters(0, &method));
  // The first two sizes match the five correlation points and the three count-rate points stored
  // below.
  ASSERT_TRUE(data->SetArraySizes(0, 5, 3, 2, 2));
  const double lags[5] = {1e-6, 2e-6, 4e-6, 8e-6, 16e-6}, g[5] = {1.5, 1.4, 1.3, 1.2, 1.1};
  const double times[3] = {0.5, 1.0, 1.5}, rates[3] = {90000, 100000, 110000}, marks[3] = {-1e150, -1e150, -1e150};
  ASSERT_EQ(data->SetCorrelation(0, 0, 0, 0, 0, g, lags, 5), 5);
  ASSERT_EQ(data->SetCountRate(0, 0, 0, 0, 0, rates, times, marks, 3), 3);
  ASSERT_TRUE(data->SetMeasureFlags(0, 0, 0, 0, 0, 2));
  const std::string path = (folder / "saved.fcs").string();
  ASSERT_TRUE(CFcsDataFile::Write(*data, path.c_str(), TRUE, nullptr));
  CFcsDocument* opened = root->GetDocumentManager()->EvaluateFiles(path.c_str());
  ASSERT_NE(opened, nullptr);
  ASSERT_TRUE(Settle(opened));
  auto* view = dynamic_cast<CFcsMultiPaneView*>(ShownView(opened));
  ASSERT_NE(view, nullptr);
  // Column 0 is the count-rate pane and column 1 the correlation pane; the values are the first
  // ones written above, rates[0] = 90000 and g[0] = 1.5.
  struct Case {
    int column;
    double value;
  } panes[] = {{0, 90000}, {1, 1.5}};
  for (const Case& c : panes) {
    CWnd* pane = nullptr;
    ASSERT_TRUE(view->GetPaneLayout() && view->GetPaneLayout()->GetPaneWindow(&pane, 3, 0, 0, c.column));
    auto* diagram = dynamic_cast<CFcsDiagramView*>(pane);
    ASSERT_NE(diagram, nullptr) << c.column;
    ASSERT_NE(diagram->GetDiagram(), nullptr) << "pane " << c.column << " was never built";
    EXPECT_DOUBLE_EQ(diagram->GetDiagram()->GetYValue(0, 0), c.value) << c.column;
  }
}

TEST_F(FcsReloadRawData, ReloadIsOfferedOnlyForADocumentMadeFromARawFileWithResults) {
  CFcsDocument* opened = OpenRaw();
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened->GetOrigin(), kFcsOriginRawDataFile);
  EXPECT_EQ(std::string(static_cast<const char*>(opened->GetTitle())), "Raw Data File " + raw.string());
  ASSERT_EQ(opened->GetData()->GetNumberDataSets(), 3) << "both channels and their cross-correlation";
  EXPECT_TRUE(ReloadEnabled(opened));

  // A document filled otherwise, with and without results, and one marked
  // as made from a raw file that has no results yet.
  const struct Case {
    const char* name;
    bool results;
    bool fromRawFile;
    bool enabled;
  } cases[] = {{"measured, with results", true, false, false},
               {"measured, empty", false, false, false},
               {"from a raw file, empty", false, true, false},
               {"from a raw file, with results", true, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CFcsDocument* document = root->CreateDocument();
    ASSERT_NE(document, nullptr);
    // Sets the origin alone; the document gets no data from the file by this.
    if (c.fromRawFile) document->MarkMadeFromRawData(raw.string().c_str());
    if (c.results) {
      IFcsData* data = document->GetData();
      ASSERT_TRUE(data->AddDataSet(1, 1, 1, 1, 1));
      CFcsMeasureParameters method;
      ASSERT_TRUE(method.PrepareForImport(0));
      ASSERT_TRUE(data->SetMeasureParameters(0, &method));
      ASSERT_TRUE(data->SetArraySizes(0, 4, 4, 4, 4));
      const double g[4] = {1.4, 1.3, 1.2, 1.1}, lags[4] = {1e-6, 2e-6, 4e-6, 8e-6};
      ASSERT_EQ(data->SetCorrelation(0, 0, 0, 0, 0, g, lags, 4), 4);
      ASSERT_TRUE(data->SetMeasureFlags(0, 0, 0, 0, 0, kCellComplete));
    }
    ASSERT_TRUE(document->OpenWindow(2, FALSE));
    EXPECT_EQ(ReloadEnabled(document), c.enabled);
    // Pressed anyway, a document that cannot reload keeps its data.
    const std::vector<std::vector<double>> before = Curves(document->GetData());
    // Documents marked as made from the raw file are not pressed, since a reload could replace the
    // hand-made data and the comparison below would no longer hold.
    if (!c.fromRawFile) PressReload(document);
    EXPECT_EQ(Curves(document->GetData()), before);
  }
  EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(FcsReloadRawData, ReloadCorrelatesTheFileAgainInPlaceOfTheDocumentsData) {
  CFcsDocument* document = OpenRaw();
  ASSERT_NE(document, nullptr);
  IFcsData* data = document->GetData();
  const std::vector<std::vector<double>> correlated = Curves(data);
  ASSERT_EQ(correlated.size(), 3u);
  // More than 10 numbers means more than five points a curve, so the later comparisons can't pass
  // on empty curves.
  for (const auto& curve : correlated) ASSERT_GT(curve.size(), 10u);
  // Changed since: a curve overwritten and a data set added.
  std::vector<double> flat(correlated[0].size() / 2, 5.0);
  // The first half of the stored vector is the values and the second half the lags: with 200
  // numbers, flat gets 100 values of 5.0 and the lags start at index 100. Only the values change.
  std::vector<double> lags(correlated[0].begin() + flat.size(), correlated[0].end());
  ASSERT_EQ(data->SetCorrelation(0, 0, 0, 0, 0, flat.data(), lags.data(), int(flat.size())), int(flat.size()));
  ASSERT_TRUE(data->AddDataSet(1, 1, 1, 1, 1));
  // Makes sure the change is visible in Curves, as otherwise the equality after the reload would
  // prove nothing.
  ASSERT_NE(Curves(data), correlated);

  PressReload(document);
  ASSERT_TRUE(Settle(document));
  // Three again, not four: the added data set is gone. The data are read through the pointer taken
  // before the reload, so the test also relies on that object staying in use.
  EXPECT_EQ(data->GetNumberDataSets(), 3);
  EXPECT_EQ(Curves(data), correlated) << "the file's own curves again";
  for (int g = 0; g < 3; ++g) {
    EXPECT_TRUE(data->IsComplete(g, 0)) << g;
    EXPECT_NE(data->GetFitState(g, 0), 0) << "fitted again: " << g;
  }
  EXPECT_EQ(document->GetOrigin(), kFcsOriginRawDataFile);
  EXPECT_EQ(std::string(static_cast<const char*>(document->GetTitle())), "Raw Data File " + raw.string());
  EXPECT_TRUE(ReloadEnabled(document)) << "the reloaded results keep it offered";
  EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(FcsReloadRawData, AFileThatHasGoneIsReportedAndTheDataStay) {
  CFcsDocument* document = OpenRaw();
  ASSERT_NE(document, nullptr);
  const std::vector<std::vector<double>> correlated = Curves(document->GetData());
  ASSERT_EQ(correlated.size(), 3u);
  // Kept to compare identity: after a failed reload the document must still hold this very
  // container, not a copy with equal curves.
  CFcsData* container = document->GetContainer();
  // Reading the texts also empties the list, so the messages checked below come from the reload
  // alone.
  BoxTexts();
  fs::rename(raw, folder / "moved.001");

  PressReload(document);
  ASSERT_TRUE(Settle(document));
  const std::vector<std::string> boxes = BoxTexts();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "Can not open file: \"" + raw.string() + "\".");
  EXPECT_EQ(document->GetContainer(), container);
  EXPECT_EQ(Curves(document->GetData()), correlated);

  // Another file under its name: refused, nothing lost.
  { std::ofstream(raw, std::ios::binary) << "not a raw photon file"; }
  PressReload(document);
  ASSERT_TRUE(Settle(document));
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Not a valid FCS data file: \"" + raw.string() + "\"."});
  EXPECT_EQ(document->GetContainer(), container);
  EXPECT_EQ(Curves(document->GetData()), correlated);
}

}  // namespace
}  // namespace FcsReloadRawDataTests
