// "Analysis Procedure", the method optimization window's second page,
// against the FCS display server on the simulated instrument: the kinetics
// checks and what applying writes, the hint of positions that fit into the
// kinetics, the times reloaded from a loaded method, the stage moved by the
// arrow buttons, and positions picked in the data server's image.
#include <string>
#include <vector>

#include "fcs/methodui/pages/MethodOptimizationDialog.h"
#include "fcs/methodui/tests/SimulatedInstrumentFixture.h"
#include "platform/com/testing/DispatchInterposer.h"
#include "platform/win/Controls.h"

namespace develop_meas_test {
namespace {

using namespace fluxpanel::testing;
using yrel::com::testing::DispatchInterposer;

// The data server's document with positions picked in its image: IsFcsKqv
// (119), FcsCanAddKqvPositions (120), the picked point FcsGetKqvCoordinates
// (121, metres), the overlay (122, 123), the selection (125) and crosshair
// (126) modes; the rest as the fixture's stand-in.
class ImageDarvo final : public yrel::com::testing::CountedDispatch {
 public:
  // The wrapped dispatch is kept as a plain pointer with no reference of its own, so the object
  // passed in has to outlive this one.
  explicit ImageDarvo(IDispatch* inner) : inner_(inner) {}
  // Answers the image position members itself from the public fields and hands every other DISPID
  // to the wrapped object unchanged, so the page under test still finds the fixture's ordinary
  // answers behind it.
  STDMETHOD(Invoke)(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                    EXCEPINFO* error, UINT* argError) override {
    // A caller that wants no return value passes a null result, so the value is written only where
    // there is room for it.
    auto answer = [&](SHORT value) {
      if (result) result->vt = VT_I2, result->iVal = value;
      return S_OK;
    };
    switch (id) {
      case 119:
      // The flags are SHORTs in the automation manner: -1 is true, 0 is false.
      case 120: return answer(-1);
      case 121:
        if (!params || params->cArgs != 3) return DISP_E_BADPARAMCOUNT;
        *params->rgvarg[2].pdblVal = point[0];  // arguments arrive last first
        *params->rgvarg[1].pdblVal = point[1];
        *params->rgvarg[0].pdblVal = point[2];
        return answer(-1);
      case 122:
      case 123: return S_OK;
      case 125:
      case 126: {
        // Both modes share one branch: the reference picks the field, so a put and a later get of
        // the same DISPID meet the same value.
        SHORT& mode = id == 125 ? selection : crosshair;
        if (flags & DISPATCH_PROPERTYPUT) {
          VARIANT v;
          VariantInit(&v);
          // The put value may arrive as any automation type; converting it to VT_I2 first makes
          // the read of iVal valid.
          VariantChangeType(&v, &params->rgvarg[0], 0, VT_I2);
          mode = v.iVal;
          // Recorded as 0 or 1 whatever the true value was: a put of -1 to 125 becomes "125=1".
          // The order of the entries is the order of the puts, which the tests compare.
          puts.push_back(std::to_string(id) + "=" + std::to_string(mode != 0));
          return S_OK;
        }
        return answer(mode);
      }
      default: return inner_->Invoke(id, iid, lcid, flags, params, result, error, argError);
    }
  }
  IDispatch* inner_;
  SHORT selection = 0, crosshair = 0;
  std::vector<std::string> puts;
  // The next point to be handed out by 121, as x, y, z in metres; a test sets it before it asks
  // the page to add a position.
  double point[3] = {};
};

class DevelopMeasTest : public SimulatedInstrumentFixture {
 protected:
  // Tests that build their own dialog leave this window unopened, hence the check of the handle.
  void TearDown() override {
    if (window.m_hWnd) window.DestroyWindow();
    // The window outlives the fixture's link: it lets the link go first.
    window.AttachLink(nullptr);
    SimulatedInstrumentFixture::TearDown();
  }
  // Attaches the link before the window is created, because the pages read the server while they
  // are being made. The last call throws away messages recorded during opening, so that a later
  // Asked() returns only what the test itself caused.
  void Open() {
    window.AttachLink(link.get());
    ASSERT_TRUE(window.CreateModeless());
    ASSERT_NE(Page(), nullptr);
    yrel::platform::TakeUiCalls();
  }
  CDevelopMeas& page() { return window.MeasurementPage(); }
  HWND Page() { return page().m_hWnd; }
  // Setting the text by itself does not tell the dialog that the user has left the edit, so the
  // EN_KILLFOCUS notification is sent by hand. The value is written as signed.
  void Enter(int id, int value) {
    SetDlgItemInt(Page(), id, static_cast<UINT>(value), TRUE);
    SendMessageA(Page(), WM_COMMAND, MAKEWPARAM(id, EN_KILLFOCUS), 0);
  }
  // CheckDlgButton changes the mark without sending BN_CLICKED; the page learns of the change only
  // through the command sent after it.
  void Kinetics(bool on) {
    CheckDlgButton(Page(), 1078, on ? BST_CHECKED : BST_UNCHECKED);
    SendMessageA(Page(), WM_COMMAND, MAKEWPARAM(1078, BN_CLICKED), 0);
  }
  std::string Text(int id) {
    char text[256] = {};
    GetDlgItemTextA(Page(), id, text, sizeof text);
    return text;
  }
  // Takes the recorded messages and joins them as "[text] ", so no message gives an empty string
  // and two give "[a] [b] ". Taking them also empties the record for the next check.
  static std::string Asked() {
    std::string asked;
    for (const yrel::platform::UiCall& call : yrel::platform::TakeUiCalls()) asked += "[" + call.text + "] ";
    return asked;
  }

  CMethodOptimizationDlg window;
};

TEST_F(DevelopMeasTest, KineticsMustHoldTheWholeMeasureTime) {
  Open();
  Kinetics(true);
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(Page(), 1125)));
  // Measure time times repeats times cycles has to fit into the duration, which is entered in
  // minutes. 10 s x 6 x 10 is 600 s and just fits 10 minutes; an eleventh cycle makes 660 s and is
  // refused. The other rows step just outside the limits of one edit each. A null refusal marks
  // the row that must be accepted.
  const struct {
    int measure, repeat, duration, cycles;
    const char* refusal;
    int focused;  // the edit refused
  } cases[] = {
      {10, 6, 10, 10, nullptr, 0},  // 600 s of 600 s
      {10, 6, 10, 11, "The whole measure time is greater than the kinetic duration.", 1125},
      {10, 1, 0, 10, "Please enter a number between 1 and 10000.", 1125},
      {10, 1, 10001, 10, "Please enter a number between 1 and 10000.", 1125},
      {10, 1, 10, 1, "Please enter a number between 2 and 1000.", 1070},
      {10, 1, 10, 1001, "Please enter a number between 2 and 1000.", 1070},
  };
  CKqvProxy<IFcsMeasureParameters>& p = link->parameters.driver;
  for (const auto& c : cases) {
    Enter(1069, c.measure);
    Enter(1072, c.repeat);
    Enter(1125, c.duration);
    Enter(1070, c.cycles);
    // Drops whatever leaving the edits may have reported, so that only the messages of ApplyPage
    // are compared.
    yrel::platform::TakeUiCalls();
    const bool taken = page().ApplyPage(CDevelopControlParent::kApplyBeforeStore) != FALSE;
    const std::string asked = Asked();
    if (c.refusal) {
      EXPECT_FALSE(taken) << c.cycles;
      EXPECT_EQ(asked, std::string("[") + c.refusal + "] ");
      // A refusal also puts the focus into the edit at fault, so the user can correct it at once.
      EXPECT_EQ(GetFocus(), GetDlgItem(Page(), c.focused)) << c.refusal;
      continue;
    }
    ASSERT_TRUE(taken) << asked;
    EXPECT_EQ(p.get_Kinetics() != 0, true);
    // The 10 minutes of the edit are stored as seconds.
    EXPECT_DOUBLE_EQ(p.get_KineticsMeasureDuration(), 600.0);
    EXPECT_EQ(p.get_KineticsCount(), 10);
    EXPECT_DOUBLE_EQ(p.get_MeasureTime(), 10.0);
    EXPECT_EQ(p.get_MeasureRepeatCount(), 6);
  }
  // The last row left 1001 cycles in the edit, a number refused while kinetics is on. With
  // kinetics off applying succeeds all the same, and 1 is stored instead of the edit's number.
  Kinetics(false);
  ASSERT_TRUE(page().ApplyPage(CDevelopControlParent::kApplyBeforeStore)) << Asked();
  EXPECT_EQ(p.get_Kinetics(), 0);
  EXPECT_EQ(p.get_KineticsCount(), 1) << "one cycle without kinetics";
}

TEST_F(DevelopMeasTest, TheHintCountsThePositionsThatFitIntoTheKinetics) {
  Open();
  Kinetics(true);
  Enter(1118, 0);
  Enter(1069, 10);
  Enter(1072, 1);
  Enter(1070, 10);
  Enter(1125, 10);
  // The 10 minutes give 600 s and one position takes 130 s, of which 10 cycles x 10 s are
  // measuring. 600 / 130 is 4.6, and only whole positions count, so the hint says 4.
  EXPECT_EQ(Text(1308), "Maximum possible number of sample\npositions (standard conditions): 4") << "600 / 130";
  Kinetics(false);
  EXPECT_EQ(Text(1308), "");
}

TEST_F(DevelopMeasTest, ALoadedMethodsTimesAreShown) {
  Open();
  CKqvProxy<IFcsMeasureParameters>& p = link->parameters.driver;
  p.put_BleachTime(3.7);
  p.put_MeasureTime(12.0);
  p.put_MeasureRepeatCount(4L);
  p.put_Kinetics(static_cast<SHORT>(-1));
  // 629 s are 10.48 minutes; the edit shows whole minutes, cut off and not rounded up. The bleach
  // time of 3.7 is likewise expected as 3.
  p.put_KineticsMeasureDuration(629.0);  // 10.5 minutes: 10
  p.put_KineticsCount(7L);
  p.put_KineticsType(2L);
  // The values went straight into the server's parameters, past the page. This notification is
  // what makes the page read them again, so it has to follow the last put.
  page().OnPageNotify(511, nullptr);
  EXPECT_EQ(Text(1118), "3");
  EXPECT_EQ(Text(1069), "12");
  EXPECT_EQ(Text(1072), "4");
  EXPECT_EQ(Text(1125), "10");
  EXPECT_EQ(Text(1070), "7");
  EXPECT_EQ(SendDlgItemMessageA(Page(), 1156, CB_GETCURSEL, 0, 0), 2) << "log";
  // The cycles edit is enabled by the loaded kinetics flag alone; nobody clicked the check box.
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(Page(), 1070)));
}

TEST_F(DevelopMeasTest, TheArrowsMoveTheStageByOneStep) {
  // The moves are recorded, not made: each one starts from the same place.
  auto* root = yrel::com::testing::DispatchInterposer::Create(corvisto.p);
  VARIANT moved;
  VariantInit(&moved);
  // The move is reported as successful (-1) without reaching the simulated stage.
  moved.vt = VT_I2, moved.iVal = -1;
  root->AnswerAt(31, moved);  // MoveStageToPosition
  // Attached before Open so that the page works through the recording root from the start. The
  // link takes over the reference that Create returned.
  link->corvisto.AttachDispatch(root);
  Open();
  double x = 0, y = 0;
  ASSERT_TRUE(link->corvisto.GetCurrentStagePosition(&x, &y)) << "the simulated stage";
  CBSlider step;
  ASSERT_TRUE(step.Attach(GetDlgItem(Page(), 1233)));
  // The slider holds the step in micrometres, while the server's positions are in metres; hence
  // the factor 1e-6 in the expectations below.
  const double micrometres = step.GetValue();
  step.Detach();
  // With a step of zero each arrow would send the stage to where it already is, and the directions
  // could not be told apart.
  ASSERT_GT(micrometres, 0);
  const struct {
    int button;
    // Direction of each button as factors of the step: 1305 goes up in y, 1304 up in x, 1303 down
    // in y and 1306 down in x.
    double dx, dy;
  } arrows[] = {{1305, 0, 1}, {1304, 1, 0}, {1303, 0, -1}, {1306, -1, 0}};
  for (const auto& a : arrows) {
    // Emptied for each button so that the count of exactly one move belongs to this press and
    // release.
    root->ClearLog();
    HWND control = GetDlgItem(Page(), a.button);
    SendMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    SendMessageA(control, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    ASSERT_EQ(root->CountCalls(31), 1) << a.button;
    for (const auto& call : root->Log()) {
      // The page makes other calls on the root as well; only the move itself carries the two
      // coordinates checked here.
      if (call.dispid != 31) continue;
      ASSERT_EQ(call.arguments.size(), 2u);
      // The target is absolute, not an offset: with a step of 50 micrometres, button 1304 has to
      // ask for x + 0.00005 m and the unchanged y. The tolerance is one nanometre.
      EXPECT_NEAR(std::stod(call.arguments[0]), x + a.dx * micrometres * 1e-6, 1e-9) << a.button;
      EXPECT_NEAR(std::stod(call.arguments[1]), y + a.dy * micrometres * 1e-6, 1e-9) << a.button;
    }
  }
}

TEST_F(DevelopMeasTest, PositionsPickedInTheImageAreAskedAboutListedAndStored) {
  ImageDarvo image(&darvo);
  // FALSE keeps the link from owning the reference: the image document lives on this test's stack
  // and must not be released by the link.
  link->darvo.AttachDispatch(&image, FALSE);
  // With the plain stage, x = -100 is taken without a question. With the piezo stage (-40, -40) is
  // taken silently, but (-81, -10) and (1, -10) raise the question. The answer matters only there:
  // IDNO drops the point, IDYES adds it in spite of the range.
  const struct {
    bool piezo;
    double x, y;  // micrometres
    int answer;
    bool asked, added;
  } cases[] = {{false, -100, -10, IDNO, false, true},
               {true, -40, -40, IDNO, false, true},
               {true, -81, -10, IDNO, true, false},
               {true, 1, -10, IDYES, true, true}};
  for (const auto& c : cases) {
    // A piezo stage where the case needs one.
    IDispatch* realParameters = link->corvisto.MeasureParameters();
    ASSERT_NE(realParameters, nullptr);
    auto* parameters = DispatchInterposer::Create(realParameters);
    // The interposer keeps what it needs, so the reference returned by MeasureParameters is given
    // back here.
    realParameters->Release();
    VARIANT piezo;
    VariantInit(&piezo);
    piezo.vt = VT_I2, piezo.iVal = c.piezo ? -1 : 0;
    parameters->AnswerAt(85, piezo);  // IsStage
    auto* root = DispatchInterposer::Create(corvisto.p);
    root->AnswerAt(7, Object(parameters));  // MeasureParameters
    parameters->Release();
    link->corvisto.AttachDispatch(root);
    ASSERT_TRUE(link->SelectSampleCarrier("single coverslip"));
    // The mode and the empty list have to be in the carrier before the dialog is made, because the
    // page takes its mode from the carrier while it opens. They are also written after the
    // selection, which copies a stored carrier into the parameters.
    link->parameters.sampleCarrier.driver.put_KqvPositions(static_cast<SHORT>(-1));
    link->parameters.sampleCarrier.driver.put_NumberSamplePositions(0L);

    CMethodOptimizationDlg dialog;
    dialog.AttachLink(link.get());
    ASSERT_TRUE(dialog.CreateModeless());
    CDevelopMeas& meas = dialog.MeasurementPage();
    HWND h = meas.m_hWnd;
    ASSERT_TRUE(meas.ImagePositionsMode()) << "taken from the carrier";
    EXPECT_EQ(std::string(static_cast<LPCSTR>(CString(link->parameters.driver.GetCurrentStage()))),
              c.piezo ? "StageP" : "Stage");
    SendMessageA(h, WM_COMMAND, MAKEWPARAM(1274, BN_CLICKED), 0);  // the position list
    ASSERT_TRUE(meas.PositionListOn());
    // Forgets the puts made while opening, so that the comparison below covers the mode switch
    // alone.
    image.puts.clear();
    meas.SetImagePositionSelect(TRUE);
    EXPECT_EQ(image.puts, (std::vector<std::string>{"126=0", "125=1"})) << "the crosshair goes first";

    // The table of cases is in micrometres; the data server hands out metres. The height is 2
    // micrometres in each case.
    image.point[0] = c.x * 1e-6, image.point[1] = c.y * 1e-6, image.point[2] = 2e-6;
    // The answer has to be set beforehand, because the question is raised and answered inside
    // AddImagePosition.
    yrel::platform::AnswerEveryCall(c.answer);
    yrel::platform::TakeUiCalls();
    meas.AddImagePosition();
    const std::string asked = Asked();
    // Back to the usual answer before the dialog is closed.
    yrel::platform::AnswerEveryCall(IDOK);
    EXPECT_EQ(asked, c.asked ? "[Measure point out of piezo stage range, add?] " : "") << c.x;
    const LONG rows = c.added ? 1 : 0;
    EXPECT_EQ(meas.PositionTable().RowCount(), rows) << c.x;
    // The count is already in the server's carrier here although no page was applied: adding a row
    // stores the list at once.
    EXPECT_EQ(link->parameters.sampleCarrier.driver.get_NumberSamplePositions(), rows) << "the list stored";
    if (c.added) {
      EXPECT_NEAR(link->parameters.sampleCarrier.driver.get_SamplePositionX(0L), c.x * 1e-6, 1e-9);
      EXPECT_EQ(meas.SelectedPosition(), 0);
      EXPECT_TRUE(IsWindowEnabled(GetDlgItem(h, 1174))) << "a row to delete";
    }
    image.puts.clear();
    dialog.Close();
    EXPECT_EQ(image.puts, (std::vector<std::string>{"125=0", "126=0"})) << "closing ends the picking";
    dialog.DestroyWindow();
    // Restores the fixture's root for the next pass. FALSE again, because the fixture's own
    // pointer owns that reference.
    link->corvisto.AttachDispatch(corvisto.p, FALSE);
  }
  link->darvo.DetachDispatch();
  // The fixture's document goes back in place of the local one before that leaves the stack.
  // Attaching without FALSE hands over a reference, so one is added for the link first.
  darvo.AddRef();
  link->darvo.AttachDispatch(&darvo);
}

TEST_F(DevelopMeasTest, TheStoredImagePositionsFillTheTableOnlyWithThePiezoStage) {
  for (bool piezo : {true, false}) {
    IDispatch* realParameters = link->corvisto.MeasureParameters();
    ASSERT_NE(realParameters, nullptr);
    auto* parameters = DispatchInterposer::Create(realParameters);
    realParameters->Release();
    VARIANT stage;
    VariantInit(&stage);
    stage.vt = VT_I2, stage.iVal = piezo ? -1 : 0;
    parameters->AnswerAt(85, stage);  // IsStage
    auto* root = DispatchInterposer::Create(corvisto.p);
    root->AnswerAt(7, Object(parameters));  // MeasureParameters
    parameters->Release();
    link->corvisto.AttachDispatch(root);
    ASSERT_TRUE(link->SelectSampleCarrier("single coverslip"));
    CKqvProxy<IFcsSampleCarrier>& carrier = link->parameters.sampleCarrier.driver;
    carrier.put_KqvPositions(static_cast<SHORT>(-1));
    // The number of positions is set first, so that the indexes 0 and 1 written below lie within
    // the list.
    carrier.put_NumberSamplePositions(2L);
    for (LONG i = 0; i < 2; ++i) {
      // Index 0 gets x = -10 micrometres and index 1 gets -20, so the rows can be told apart by
      // their x.
      carrier.put_SamplePositionX(i, -10e-6 * (i + 1));
      carrier.put_SamplePositionY(i, -20e-6);
      carrier.put_SamplePositionZ(i, 3e-6);
    }

    CMethodOptimizationDlg dialog;
    dialog.AttachLink(link.get());
    ASSERT_TRUE(dialog.CreateModeless());
    CDevelopMeas& meas = dialog.MeasurementPage();
    ASSERT_TRUE(meas.ImagePositionsMode());
    CTable& table = meas.PositionTable();
    if (piezo) {
      ASSERT_EQ(table.RowCount(), 2);
      // Row 1 is the second position: -10e-6 x 2 = -20e-6 m, shown in micrometres with one
      // decimal.
      EXPECT_EQ(table.GetCellText(1, 1).str(), "-20.0");
      EXPECT_EQ(table.GetCellText(1, 2).str(), "-20.0");
      EXPECT_EQ(table.GetCellText(1, 3).str(), "3.0");
      EXPECT_EQ(meas.SelectedPosition(), 0) << "the first row is selected";
    } else {
      // The carrier holds two positions in this pass too; it is the stage that decides whether
      // they are shown.
      EXPECT_EQ(table.RowCount(), 0) << "the motorised stage keeps the table as it is";
    }
    dialog.Close();
    dialog.DestroyWindow();
    link->corvisto.AttachDispatch(corvisto.p, FALSE);
  }
}

TEST_F(DevelopMeasTest, BeforeAMeasurementACarrierIsAskedForAndOptionChangesReachThisPageAlone) {
  Open();
  ASSERT_FALSE(page().ImagePositionsMode());
  ASSERT_FALSE(page().GridValid()) << "no carrier chosen yet";
  yrel::platform::AnswerEveryCall(IDCANCEL);
  yrel::platform::TakeUiCalls();
  // Applying before a measurement needs a carrier: the question is raised, Cancel refuses the
  // apply, and no second window follows.
  EXPECT_FALSE(page().ApplyPage(CDevelopControlParent::kApplyBeforeMeasure));
  const std::vector<yrel::platform::UiCall> calls = yrel::platform::TakeUiCalls();
  ASSERT_EQ(calls.size(), 1u) << "Cancel opens nothing";
  EXPECT_EQ(calls[0].text, "No sample carrier name specified!\nDo you want to select one?");
  // The low four bits of a message box style name its set of buttons; the icon bits above them are
  // left out of the comparison.
  EXPECT_EQ(calls[0].style & 0xF, static_cast<UINT>(MB_OKCANCEL));
  yrel::platform::AnswerEveryCall(IDOK);
  // The same page without a carrier passes when the reason is storing, and it raises no question.
  EXPECT_TRUE(page().ApplyPage(CDevelopControlParent::kApplyBeforeStore)) << "a method is stored without one";
  EXPECT_EQ(Asked(), "");

  // The FCS display server's option change reaches this page alone: it
  // writes its mode into the carrier again; the evaluation page keeps its
  // print mode.
  ASSERT_TRUE(link->SelectSampleCarrier("single coverslip"));
  link->parameters.driver.put_AutoPrintMode(3L);
  // Set opposite to the page's own mode, so that the 0 read after the event shows the page wrote
  // it.
  link->parameters.sampleCarrier.driver.put_KqvPositions(static_cast<SHORT>(-1));
  VARIANT zero = Long(0);
  // Sent to the window and not to the page, so that the window's way of passing the event on is
  // part of the test.
  window.OnThrowEvent(513, &zero);
  EXPECT_EQ(link->parameters.sampleCarrier.driver.get_KqvPositions(), 0);
  EXPECT_TRUE(page().GridValid()) << "the sample section refreshed with the carrier";
  EXPECT_NE(IsDlgButtonChecked(window.EvaluationPage().m_hWnd, 1192), BST_CHECKED);
}

}  // namespace
}  // namespace develop_meas_test
