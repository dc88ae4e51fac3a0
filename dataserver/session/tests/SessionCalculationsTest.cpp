// The calculation launch of the session operations, as a conformance test:
// every case runs against the engine double and against the real engine
// (behind the double, which then only records what reaches the engine).
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <string>
#include <vector>

#include "dataserver/calc/ArithParameters.h"
#include "dataserver/calc/DeconvolutionParameters.h"
#include "dataserver/calc/RenderSeriesJob.h"
#include "dataserver/calc/TopographyParameters.h"
#include "dataserver/calc/ImageCalculationEngine.h"
#include "dataserver/calc/testing/FakeDeconvolutionServer.h"
#include "dataserver/calc/testing/FakeImageCalculationEngine.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/operations/ArithAddDialog.h"
#include "dataserver/operations/DeconvolutionDialog.h"
#include "dataserver/session/PredefinedChannelColorList.h"
#include "dataserver/toolbars/tools/LinearUnmixingDialog.h"
#include "dataserver/operations/OfflineRatioDialog.h"
#include "dataserver/render3d/testing/FakeRenderSeries.h"
#include "dataserver/session/DarvoSessionApp.h"
#include "dataserver/session/DarvoSessionRoot.h"
#include "dataserver/session/DarvoTemplateServer.h"
#include "dataserver/session/SessionOperations.h"
#include "dataserver/session/tests/CalculationSession.h"
#include "platform/com/Apartment.h"
#include "platform/win/UiService.h"
#include "platform/win/WinUser.h"

namespace {

using Ops = CSessionOperations;

// Runs each test body twice: with parameter false the engine double works alone, with true it
// passes the work on to the real engine. Expectations that differ between the two go through
// Real() or ResultOf(); everything else must hold for both.
class SessionCalculationsTest : public ::testing::TestWithParam<bool>, protected CalculationSession {
 protected:
  // The double gets the address of `real`, so `real` has to be constructed first. Member order
  // takes care of that, not the order written here.
  SessionCalculationsTest()
      : engine(std::make_unique<FakeImageCalculationEngine>(GetParam() ? &real : nullptr)) {}
  bool Real() const { return GetParam(); }
  // What a run of the kind leaves in a window of zeros.
  int ResultOf(int code) const { return Real() ? 0 : FakeImageCalculationEngine::ResultValue(code); }

  // A fatal failure inside OpenSession() becomes one of SetUp, so googletest skips the test body
  // but still calls TearDown.
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(OpenSession()); }
  void TearDown() override {
    // Jobs run on after a launch returns, so every started one must have ended before the session
    // and its windows go away. The argument is the total since the start of the test, not the
    // number still pending.
    engine->WaitForRuns(runsStarted);
    CloseSession();
  }

  // An image window of 8 x 8 x planes, channels of one data type code.
  CRecordingDocument* Window(int channels, int type, int planes = 2) {
    // A failed creation is recorded without stopping the test, and null is returned. Callers
    // therefore assert on the pointer before they use it.
    CRecordingDocument* window = operations->MakeNewImageDocument(8, 8, planes, 1, channels, type, 0, FALSE);
    EXPECT_NE(window, nullptr);
    return window;
  }
  // A session without a document list counts as zero windows, so before-and-after comparisons need
  // no special case.
  int WindowCount() const {
    const std::vector<CDocument*>* list = root->GetRecordingDocumentList();
    return list ? static_cast<int>(list->size()) : 0;
  }
  // A launch that reached the engine also started a job: wait for its end.
  CRecordingDocument* Ran(CRecordingDocument* result) {
    // Only a launch that returned a window is counted. Counting a refused one would make this
    // wait, and each later one, expect a run that never started.
    if (result) engine->WaitForRuns(++runsStarted);
    return result;
  }
  // Reads the first pixel of the channel. A missing window, a missing store and a failed read all
  // give -1, which can't pass for the 0 of an untouched window.
  static int Sample(CRecordingDocument* window, int channel) {
    int value = -1;
    CImageDataStore* store = window ? window->PeekMainStore() : nullptr;
    if (!store || !store->GetPixelValue(value, channel, 0, 0, 0, 0)) return -1;
    return value;
  }

  // Declared before `engine` because members are destroyed in reverse order: the double, which may
  // point here, goes first.
  CImageCalculationEngine real;
  std::unique_ptr<FakeImageCalculationEngine> engine;
  FakeDeconvolutionServerInstall deconvolution;
  // Running total of launched jobs. Code that launches without Ran() has to increment it itself
  // when a job started, or later waits return too early.
  int runsStarted = 0;
};

// Each row launches one calculation from a mix of live, closed and absent windows. Refused rows
// must show exactly one message and leave both the window count and the engine's job list
// unchanged.
TEST_P(SessionCalculationsTest, TheRunnerChecksSourcesAndDestinationBeforeMakingAWindow) {
  // kNone becomes id 0, and kClosed an id that was valid until its window closed. kLive means
  // `live` for a source but `target` for the destination.
  enum Operand { kNone, kLive, kClosed };
  struct Case {
    int code;
    Operand first, second;
    int mode;
    Operand destination;
    const char* message;  // nullptr: the calculation runs
  } cases[] = {
      {Ops::kCodeChannelCopy, kLive, kNone, kDestinationNew8Bit, kNone, nullptr},
      {Ops::kCodeAdd, kLive, kLive, kDestinationExisting, kLive, nullptr},
      {Ops::kCodeChannelCopy, kClosed, kNone, kDestinationNew8Bit, kNone, "Invalid source operand!"},
      {Ops::kCodeChannelCopy, kNone, kNone, kDestinationNew8Bit, kNone, "Invalid source operand!"},
      {Ops::kCodeAdd, kClosed, kLive, kDestinationNew8Bit, kNone, "Invalid first source operand!"},
      {Ops::kCodeAdd, kLive, kClosed, kDestinationNew8Bit, kNone, "Invalid second source operand!"},
      {Ops::kCodeAdd, kLive, kNone, kDestinationNew8Bit, kNone, "Invalid second source operand!"},
      {Ops::kCodeAdd, kNone, kLive, kDestinationNew8Bit, kNone, "Invalid first source operand!"},
      {Ops::kCodeRatio, kLive, kLive, kDestinationExisting, kClosed, "Invalid destination for calculation!"},
      {Ops::kCodeChannelCopy, kLive, kNone, kDestinationReuse8Bit, kNone, "Invalid destination for calculation!"},
      {Ops::kCodeTopography, kNone, kNone, kDestinationNew12Bit, kNone, "Invalid source operand!"},
  };
  CRecordingDocument* live = Window(2, 1);
  CRecordingDocument* target = Window(1, 1);
  CRecordingDocument* closed = Window(1, 1);
  ASSERT_TRUE(live && target && closed);
  // The id is read before closing because the document may be deleted by OnCloseDocument, and
  // `closed` must not be touched after that.
  const DWORD closedId = closed->GetHandleId();
  closed->OnCloseDocument();
  auto id = [&](Operand w, CRecordingDocument* window) -> std::uint32_t {
    return w == kLive ? window->GetHandleId() : w == kClosed ? closedId : 0;
  };
  for (const Case& c : cases) {
    // A fresh descriptor for each row, so that no id or destination kind carries over from the row
    // before.
    CCalculationDescriptor d;
    d.Source1 = id(c.first, live);
    d.Source2 = id(c.second, live);
    d.DestinationKind = c.mode;
    d.Destination = id(c.destination, target);
    // Fetching the messages and dropping them empties the record, so the fetch after the launch
    // sees only this row's boxes.
    Boxes();
    const int before = WindowCount();
    const size_t prepared = engine->jobs.size();
    // Ran() waits for the job to end; without that, Sample() below could read the destination
    // before the result is written.
    CRecordingDocument* result = Ran(operations->CalculateWithoutDialog<int>(d, nullptr, c.code));
    const std::vector<std::string> boxes = Boxes();
    if (c.message) {
      EXPECT_EQ(result, nullptr) << c.code;
      EXPECT_EQ(boxes, std::vector<std::string>{c.message}) << c.code;
      EXPECT_EQ(WindowCount(), before) << "nothing is left behind";
      EXPECT_EQ(engine->jobs.size(), prepared) << "the engine never sees it";
    } else {
      ASSERT_NE(result, nullptr) << c.code;
      // The streamed text is evaluated only when the check fails, that is when there is at least
      // one box, so front() never meets an empty vector.
      EXPECT_TRUE(boxes.empty()) << boxes.front();
      // With an existing destination the very window passed in comes back; with any other kind it
      // must be a different one.
      EXPECT_EQ(result == target, c.mode == kDestinationExisting);
      EXPECT_EQ(Sample(result, 0), ResultOf(c.code));
    }
  }
}

TEST_P(SessionCalculationsTest, AFailedPreparationClosesTheNewWindow) {
  CRecordingDocument* source = Window(1, 1);
  ASSERT_NE(source, nullptr);
  CCalculationDescriptor d;
  d.Source1 = source->GetHandleId();
  engine->failPrepare = true;
  const int before = WindowCount();
  // Ran() is not used here: the launch fails during preparation, so there is no run to wait for.
  EXPECT_EQ(operations->CalculateWithoutDialog<int>(d, nullptr, Ops::kCodeChannelCopy), nullptr);
  EXPECT_EQ(WindowCount(), before);
  // One recorded job shows that the launch got as far as the engine. The equal window count
  // therefore means a window was made and closed again, not that the sources were refused early.
  ASSERT_EQ(engine->jobs.size(), 1u);
}

TEST_P(SessionCalculationsTest, EveryDialogLauncherHandsItsSetAndCodeToTheEngine) {
  CRecordingDocument* first = Window(1, 2);
  CRecordingDocument* second = Window(1, 2);
  ASSERT_TRUE(first && second);
  CCalculationDescriptor d;
  d.Source1 = first->GetHandleId();
  d.Source2 = second->GetHandleId();
  d.DestinationKind = kDestinationNew12Bit;
  // The same set, built for addition, goes to all four arithmetic launchers. The code expected in
  // the job must thus come from the launcher called, not from the set.
  CArithParameters arith(CArithParameters::kAdd);
  arith.Coefficients()[0] = 2.5;
  CDeconvolutionParameters deconvolution;
  deconvolution.method = 1;
  // What the real engine makes of windows of zeros: the formulas with
  // Coeff1 2.5, Coeff2 1, Coeff3 2, Coeff4 0, and the double's inverted volume.
  struct Case {
    int code;
    std::function<CRecordingDocument*()> start;
    // Used only with the real engine. Pixels are whole numbers, so the multiply row's 1.25 is
    // stored as 1; 4095 is the largest 12-bit value, a zero inverted.
    int computed;
  } cases[] = {
      {Ops::kCodeAdd, [&] { return operations->StartAdd(d, arith); }, 0},
      {Ops::kCodeSubtract, [&] { return operations->StartSubtract(d, arith); }, 0},
      {Ops::kCodeMultiply, [&] { return operations->StartMultiply(d, arith); }, 1},   // 2.5 x 1 / 2
      {Ops::kCodeDivide, [&] { return operations->StartDivide(d, arith); }, 5},       // 2 x 2.5 / 1
      {Ops::kCodeChannelCopy, [&] { return operations->StartCopy(d); }, 0},
      {Ops::kCodeDeconvolution, [&] { return operations->StartDeconvolution(d, deconvolution); }, 4095},
  };
  for (const Case& c : cases) {
    CRecordingDocument* result = Ran(c.start());
    ASSERT_NE(result, nullptr) << c.code;
    // Fetched anew on each pass, since a later launch adds to the list and may move its elements.
    const FakeImageCalculationEngine::Job& job = engine->jobs.back();
    EXPECT_EQ(job.code, c.code);
    EXPECT_EQ(job.description.Source1, d.Source1);
    EXPECT_EQ(job.description.Source2, d.Source2);
    EXPECT_EQ(job.source1, first->PeekMainStore());
    // The range test relies on the codes from add to divide being contiguous, with subtract and
    // multiply between them.
    if (c.code >= Ops::kCodeAdd && c.code <= Ops::kCodeDivide) {
      // The pointer form of any_cast gives null for another type instead of throwing, so a wrong
      // parameter set shows up as a failed assertion.
      const auto* set = std::any_cast<CArithParameters>(&job.parameters);
      ASSERT_NE(set, nullptr) << c.code;
      EXPECT_EQ(set->Coefficients()[0], 2.5);
    }
    if (c.code == Ops::kCodeDeconvolution) {
      const auto* set = std::any_cast<CDeconvolutionParameters>(&job.parameters);
      ASSERT_NE(set, nullptr);
      EXPECT_EQ(set->method, 1);
    }
    EXPECT_EQ(result->PeekMainStore()->GetLargestDataType(), kImageType12Bit) << c.code;
    EXPECT_EQ(Sample(result, 0), Real() ? c.computed : ResultOf(c.code)) << c.code;
  }
}

TEST_P(SessionCalculationsTest, WindowCommandsDescribeTheirWindowAsTheOnlySource) {
  struct Case {
    // `mode` is the destination kind the command must choose by itself. Duplicate follows the
    // window's type, 1 giving 8-bit and 2 giving 12-bit, whereas code 18 asks for 8-bit even from
    // a type 2 window.
    int type, code, mode;
  } cases[] = {{1, Ops::kCodeDuplicate, kDestinationNew8Bit},
               {2, Ops::kCodeDuplicate, kDestinationNew12Bit},
               {2, Ops::kCodeCurrentBandC, kDestinationNew12Bit},
               {2, 18, kDestinationNew8Bit}};
  for (const Case& c : cases) {
    CRecordingDocument* window = Window(1, c.type);
    ASSERT_NE(window, nullptr);
    // The two `darvo` commands take no window argument; they work on the session's current one.
    root->SetCurrentDocument(window);
    IDispatch* result = nullptr;
    if (c.code == Ops::kCodeDuplicate) {
      ASSERT_EQ(darvo->DuplicateRecordingDocument(&result), S_OK);
    } else if (c.code == Ops::kCodeCurrentBandC) {
      ASSERT_EQ(darvo->NewRecordingWithCurrentBandC(&result), S_OK);
    } else {
      // Ran() already counts and awaits this run. `result` stays null on this path, so the block
      // below doesn't count it a second time.
      Ran(operations->CalculateFromWindow(window, c.code));
    }
    if (result) {
      engine->WaitForRuns(++runsStarted);
      // The interface handed out through the out parameter carries a reference that the caller has
      // to give back.
      result->Release();
    }
    const FakeImageCalculationEngine::Job& job = engine->jobs.back();
    EXPECT_EQ(job.code, c.code);
    EXPECT_EQ(job.description.DestinationKind, c.mode) << c.code << " " << c.type;
    EXPECT_EQ(job.description.Source1, window->GetHandleId());
    EXPECT_EQ(job.description.Source2, 0u);
    EXPECT_EQ(job.description.UseFirstImages, 0);
    EXPECT_EQ(job.description.FirstImagesCount, 1);
    EXPECT_EQ(job.description.IsPreview, 0);
  }
  // Without a window the resolver says why.
  root->SetCurrentDocument(nullptr);
  Boxes();
  IDispatch* result = nullptr;
  // The call still reports S_OK; the refusal shows only in the null result and the message box.
  ASSERT_EQ(darvo->DuplicateRecordingDocument(&result), S_OK);
  EXPECT_EQ(result, nullptr);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"No current image window\nClick to select an image window. "});
}

TEST_P(SessionCalculationsTest, TopographyCapsTheChannelAndFallsBackToANewWindow) {
  CRecordingDocument* source = Window(1, 1);
  CRecordingDocument* destination = Window(1, 1);
  ASSERT_TRUE(source && destination);
  struct Case {
    CRecordingDocument* destination;
    LONG channel;
    // `word5` is the source channel expected in the job: 5000 is cut to 1023, while 3 lies under
    // the cap and passes unchanged.
    int mode, word5;
  } cases[] = {{nullptr, 5000, kDestinationNew12Bit, 1023}, {destination, 3, kDestinationExisting, 3}};
  for (const Case& c : cases) {
    Boxes();
    CRecordingDocument* result = Ran(operations->CalculateTopography(c.destination, source, c.channel, 0.2, 0.7));
    // The real engine takes no channel the source does not have.
    if (Real()) {
      EXPECT_EQ(result, nullptr);
      EXPECT_EQ(Boxes(), std::vector<std::string>{"Invalid parameters for calculation."});
    } else {
      ASSERT_NE(result, nullptr);
    }
    // The double records a job before the real engine refuses it, so these checks hold in both
    // runs, even where no window came back.
    const FakeImageCalculationEngine::Job& job = engine->jobs.back();
    EXPECT_EQ(job.code, Ops::kCodeTopography);
    EXPECT_EQ(job.description.DestinationKind, c.mode);
    EXPECT_EQ(job.description.Source1Channel, c.word5);
    const auto* set = std::any_cast<CTopographyParameters>(&job.parameters);
    ASSERT_NE(set, nullptr);
    EXPECT_DOUBLE_EQ(set->thresholdLow, 0.2);
    EXPECT_DOUBLE_EQ(set->thresholdHigh, 0.7);
  }
}

TEST_P(SessionCalculationsTest, AModelessDialogOpensOnceWithTheCurrentWindowAsSource) {
  CRecordingDocument* window = Window(2, 2);
  ASSERT_NE(window, nullptr);
  root->SetCurrentDocument(window);
  for (int round = 0; round < 2; ++round) {
    SHORT opened = 0;
    ASSERT_EQ(darvo->CalculateRatioModlessDialog(&opened), S_OK);
    // -1 is the automation value for true. The second round expects it too: finding the dialog
    // already open counts as success.
    EXPECT_EQ(opened, -1) << round;
    EXPECT_EQ(operations->GetDialogCount(), 1) << "a second request opens nothing new";
  }
  // The lookup goes by runtime class, which is what makes the static_cast to that class valid.
  auto* ratio = static_cast<COfflineRatioDialog*>(operations->ActivateDialogOfClass(RUNTIME_CLASS(COfflineRatioDialog)));
  ASSERT_NE(ratio, nullptr);
  EXPECT_EQ(ratio->GetSource1(), window);
  EXPECT_EQ(ratio->GetSource2(), window);
  SHORT opened = 0;
  ASSERT_EQ(darvo->CalculateIonConcentrationDialog(&opened), S_OK);
  EXPECT_EQ(opened, -1);
  ASSERT_EQ(darvo->CalculateDeconvolutionDialog(&opened), S_OK);
  EXPECT_EQ(opened, -1);
  ASSERT_EQ(operations->GetDialogCount(), 3);
  auto* deconvolution =
      static_cast<CDeconvolutionDialog*>(operations->ActivateDialogOfClass(RUNTIME_CLASS(CDeconvolutionDialog)));
  ASSERT_NE(deconvolution, nullptr);
  EXPECT_EQ(deconvolution->GetSource1(), window);
  // Its apply runs through the session into a new 12-bit window.
  const int before = WindowCount();
  ::SendMessageA(deconvolution->m_hWnd, WM_COMMAND, MAKEWPARAM(kApplyCommand, BN_CLICKED), 0);
  // SendMessage returns only after the command was handled, so the job is already listed. A size
  // of exactly 1 also shows that opening the three dialogs launched nothing.
  ASSERT_EQ(engine->jobs.size(), 1u);
  engine->WaitForRuns(++runsStarted);
  EXPECT_EQ(engine->jobs[0].code, Ops::kCodeDeconvolution);
  EXPECT_EQ(engine->jobs[0].description.DestinationKind, kDestinationNew12Bit);
  EXPECT_EQ(WindowCount(), before + 1);
}

TEST_P(SessionCalculationsTest, TheUnmixingDialogOpensOnceWithTheSessionsChannelColours) {
  CRecordingDocument* window = Window(2, 2);
  ASSERT_NE(window, nullptr);
  root->SetCurrentDocument(window);
  for (int round = 0; round < 2; ++round) {
    SHORT opened = 0;
    ASSERT_EQ(darvo->LinearUnmixingModelessDialog(&opened), S_OK);
    EXPECT_EQ(opened, -1) << round;
    EXPECT_EQ(operations->GetDialogCount(), 1) << "a second request opens nothing new";
  }
  auto* unmixing =
      static_cast<CLinearUnmixingDialog*>(operations->ActivateDialogOfClass(RUNTIME_CLASS(CLinearUnmixingDialog)));
  ASSERT_NE(unmixing, nullptr);
  EXPECT_NE(unmixing->m_hWnd, nullptr);
  // The session's predefined colours are what the dialog's palettes offer.
  const std::vector<COLORREF> colors = root->UnmixingServices().GetPredefinedChannelColors();
  ASSERT_EQ(static_cast<int>(colors.size()), root->ChannelColors().Count());
  int first = 0;
  // GetColor() delivers an int, hence the cast before the comparison with the COLORREF in the
  // list.
  ASSERT_TRUE(root->ChannelColors().GetColor(0, first));
  EXPECT_EQ(colors[0], static_cast<COLORREF>(first));
}

TEST_P(SessionCalculationsTest, AModalCalculationRunsOnOkAndIsRefusedOnAMeanOfRoiWindow) {
  CRecordingDocument* window = Window(1, 1);
  ASSERT_NE(window, nullptr);
  root->SetCurrentDocument(window);
  // `button` is the answer given to the dialog. The first row holds IDOK although no dialog may
  // appear, so its refusal can't come from a cancel.
  struct Case {
    bool meanOfRois;
    int button;
    bool result;
    std::vector<std::string> boxes;
  } cases[] = {{true, IDOK, false, {"Operation is not available for \"Scan Mean of ROIs\""}},
               {false, IDCANCEL, false, {}},
               {false, IDOK, true, {}}};
  for (const Case& c : cases) {
    // Set on every pass, because the same window serves all rows and would otherwise keep the
    // mean-of-ROI kind from the first.
    window->PeekMainStore()->SetImageKind(c.meanOfRois ? kImageKindMeanOfRoi : 0);
    int dialogs = 0;
    // The responder captures `c` and `dialogs` by reference, so it is valid for this pass only,
    // and each pass installs its own before launching.
    yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
      yrel::platform::UiAnswer answer;
      // Message boxes and other non-dialog calls are answered with OK; only real dialogs are
      // counted and get the row's button.
      answer.result = IDOK;
      if (call.kind == yrel::platform::UiKind::Dialog) {
        ++dialogs;
        answer.result = c.button;
      }
      return answer;
    });
    Boxes();
    const size_t prepared = engine->jobs.size();
    IDispatch* result = nullptr;
    ASSERT_EQ(darvo->CalculateAdd(&result), S_OK);
    EXPECT_EQ(result != nullptr, c.result);
    EXPECT_EQ(Boxes(), c.boxes);
    EXPECT_EQ(dialogs, c.meanOfRois ? 0 : 1) << "no dialog opens for a mean-of-ROI window";
    EXPECT_EQ(engine->jobs.size(), prepared + (c.result ? 1 : 0));
    if (result) {
      engine->WaitForRuns(++runsStarted);
      EXPECT_EQ(engine->jobs.back().code, Ops::kCodeAdd);
      result->Release();
    }
  }
  yrel::platform::ClearUiScript();
}

}  // namespace

// Parameter false yields the suffix "Double" and true "Engine", so a failing test's name tells
// which engine was in use.
INSTANTIATE_TEST_SUITE_P(Engines, SessionCalculationsTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Engine" : "Double"; });
