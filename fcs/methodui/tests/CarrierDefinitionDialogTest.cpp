// "Carrier Definition" and "Save Sample Carrier" over the FCS display
// server's method database: the ranges and extents as tables, storing a new
// and an existing carrier with 505 and 504, the save dialog's refusals, a
// database that refuses to add, and deleting with 503.
#include <memory>
#include <string>
#include <vector>

#include "fcs/methodui/dialogs/CarrierDefinitionDialog.h"
#include "fcs/methodui/link/FluxpanelModule.h"
#include "fcs/methodui/tests/FluxpanelTestSupport.h"
#include "platform/afx/OleControlSite.h"
#include "platform/afx/WinApp.h"
#include "platform/com/testing/DispatchInterposer.h"
#include "platform/win/Controls.h"
#include "platform/win/UiService.h"

namespace carrier_definition_test {

using namespace fluxpanel::testing;
using yrel::platform::UiAnswer;
using yrel::platform::UiCall;
using yrel::platform::UiKind;

// The list of carriers; a change of its selection loads the chosen carrier into the fields.
constexpr int kCombo = 1004;

// Writes down each event as "code:name" in the order of arrival, for instance "505:Test plate".
// Without a BSTR parameter nothing follows the colon.
class Listener final : public CFcsLinkWindow {
 public:
  HWND GetLinkHwnd() const override { return window; }
  void OnThrowEvent(long code, VARIANT* parameter) override {
    told.push_back(std::to_string(code) + ":" +
                   (parameter && parameter->vt == VT_BSTR ? yrel::com::BstrToUtf8(parameter->bstrVal) : ""));
  }
  void OnThrowPropertyEvent(long, const char*, long, VARIANT*) override {}
  HWND window = nullptr;
  std::vector<std::string> told;
};

// Every test starts with the dialog already open on a new entry. A test that needs a faulty
// database swaps it underneath the open dialog.
class CarrierDefinitionDialogTest : public CorvistoFixture {
 protected:
  // The control library is registered and control containment enabled before the dialog is
  // created, because a dialog that hosts controls needs both. The listener is registered before
  // the dialog exists, so it can miss no event.
  void SetUp() override {
    ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(OUTSIDE_CONTROLS_PATH), S_OK);
    CorvistoFixture::SetUp();
    AfxEnableControlContainer();
    MakeLink();
    listener.window = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    link->RegisterWindow(&listener);
    dialog = std::make_unique<CCarrierDefinitionDlg>();
    dialog->AttachLink(link.get());
    ASSERT_TRUE(dialog->CreateModeless());
    yrel::platform::TakeUiCalls();
  }
  // The reverse of SetUp: the dialog goes while the link it points to is still there, and the
  // listener leaves the link before its window is destroyed.
  void TearDown() override {
    yrel::platform::ClearUiScript();
    dialog.reset();
    link->UnregisterWindow(&listener);
    DestroyWindow(listener.window);
    DropLink();
    CorvistoFixture::TearDown();
  }
  // Distances are in millimetres. This sets the texts only; the dialog takes them over and checks
  // them in CheckExtent or Store.
  void Fill(const char* columns, const char* columnDistance, const char* rows, const char* rowDistance) {
    SetDlgItemTextA(dialog->m_hWnd, 1006, columns);
    SetDlgItemTextA(dialog->m_hWnd, 1013, columnDistance);
    SetDlgItemTextA(dialog->m_hWnd, 1010, rows);
    SetDlgItemTextA(dialog->m_hWnd, 1014, rowDistance);
  }
  // Selecting by message does not notify the dialog, so CBN_SELCHANGE is sent afterwards to make
  // it load the carrier.
  void Choose(const char* name) {
    const LRESULT index = SendDlgItemMessageA(dialog->m_hWnd, kCombo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                              reinterpret_cast<LPARAM>(name));
    ASSERT_NE(index, CB_ERR) << name;
    SendDlgItemMessageA(dialog->m_hWnd, kCombo, CB_SETCURSEL, index, 0);
    SendMessageA(dialog->m_hWnd, WM_COMMAND, MAKEWPARAM(kCombo, CBN_SELCHANGE), 0);
  }
  // Answers the save dialog with a name (and its boxes from `boxes`).
  void AnswerSave(const std::string& name, std::vector<int> boxes = {}) {
    // `boxes` is a copy inside the lambda and is used up from the front; further boxes get IDOK.
    yrel::platform::SetUiResponder([this, name, boxes](const UiCall& call) mutable {
      UiAnswer answer;
      if (call.kind == UiKind::Dialog) {
        SetDlgItemTextA(call.window, 1040, name.c_str());
        answer.result = IDOK;
        return answer;
      }
      answer.result = boxes.empty() ? IDOK : boxes.front();
      if (!boxes.empty()) boxes.erase(boxes.begin());
      return answer;
    });
  }
  // Keeps the message boxes and drops other calls, such as the save dialog itself, and empties the
  // record.
  std::vector<std::string> Boxes() {
    std::vector<std::string> texts;
    for (const UiCall& call : yrel::platform::TakeUiCalls())
      if (call.kind == UiKind::Box) texts.push_back(call.text);
    return texts;
  }
  bool Listed(const char* name) {
    return SendDlgItemMessageA(dialog->m_hWnd, kCombo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                               reinterpret_cast<LPARAM>(name)) != CB_ERR;
  }
  // Makes the named carrier the current record and returns the link's shared proxy for it, so a
  // later move also changes what an earlier reference reads.
  CKqvProxy<IFcsSampleCarrier>& Stored(const char* name) {
    EXPECT_TRUE(link->methodDatabase.driver.SampleCarrierMoveSilent(name)) << name;
    return link->methodDatabase.sampleCarrier.driver;
  }

  Listener listener;
  std::unique_ptr<CCarrierDefinitionDlg> dialog;
};

TEST_F(CarrierDefinitionDialogTest, ANewEntryStartsFromOneChamberTenMillimetresApartAndACarrierLoadsInMillimetres) {
  EXPECT_EQ(dialog->CarrierName().str(), " (new)");
  EXPECT_EQ(dialog->Columns(), 1);
  EXPECT_EQ(dialog->Rows(), 1);
  EXPECT_DOUBLE_EQ(dialog->ColumnDistance(), 10.0);
  Choose("96 well MTP");
  CKqvProxy<IFcsSampleCarrier>& stored = Stored("96 well MTP");
  EXPECT_EQ(dialog->Columns(), stored.get_Columns());
  EXPECT_EQ(dialog->Rows(), stored.get_Rows());
  // The database holds metres and the dialog millimetres: a gap of 0.009 is shown as 9.
  EXPECT_DOUBLE_EQ(dialog->ColumnDistance(), stored.get_ColumnGap() * 1000);
  EXPECT_DOUBLE_EQ(dialog->RowDistance(), stored.get_RowGap() * 1000);
}

TEST_F(CarrierDefinitionDialogTest, RangesAndExtentsAreCheckedInOrderWithTheFocusOnTheField) {
  // An empty `box` on a failing case means the framework's own range message, which is counted but
  // not compared; `focus` 0 means the focus is not checked. 48 x 2.5 is exactly 120 and passes, 48
  // x 2.51 = 120.48 does not. Rows have a limit of 80, so 12 x 7 = 84 fails. When both products
  // are too large, as with 48 x 3 and 12 x 7, the columns are reported.
  const struct {
    const char *columns, *columnDistance, *rows, *rowDistance;
    bool passes;
    std::string box;
    int focus;
  } cases[] = {
      {"48", "2.5", "1", "10", true, "", 0},
      {"48", "2.51", "1", "10", false, "The product of number and distance exceeds the maximum (120 mm).", 1013},
      {"1", "10", "12", "7", false, "The product of number and distance exceeds the maximum (80 mm).", 1014},
      {"48", "3", "12", "7", false, "The product of number and distance exceeds the maximum (120 mm).", 1013},
      {"8", "10", "8", "10", true, "", 0},
      {"49", "1", "1", "1", false, "", 1006},
      {"1", "1", "33", "1", false, "", 1010},
      {"1", "0", "1", "1", false, "", 1013},
      {"1", "1", "1", "100.5", false, "", 1014},
  };
  for (const auto& c : cases) {
    Fill(c.columns, c.columnDistance, c.rows, c.rowDistance);
    EXPECT_EQ(dialog->CheckExtent() != FALSE, c.passes) << c.columns << " " << c.columnDistance;
    const std::vector<std::string> boxes = Boxes();
    if (!c.box.empty()) EXPECT_EQ(boxes, std::vector<std::string>{c.box}) << c.columns;
    if (!c.passes && c.box.empty()) EXPECT_EQ(boxes.size(), 1u) << "the framework's range message: " << c.columns;
    if (c.passes) EXPECT_TRUE(boxes.empty());
    if (c.focus) EXPECT_EQ(GetFocus(), GetDlgItem(dialog->m_hWnd, c.focus)) << c.columns << " " << c.columnDistance;
  }
  // Close in the modal run takes the values over first: 49 columns keep it open.
  bool open = false;
  // Types 49 into the running modal dialog and presses its button, then notes whether the window
  // survived. IDCANCEL ends the run afterwards, and DoModal returns it.
  yrel::platform::SetUiResponder([&](const UiCall& call) {
    UiAnswer answer;
    answer.result = IDOK;
    if (call.kind != UiKind::Dialog) return answer;
    SetDlgItemTextA(call.window, 1006, "49");
    SendMessageA(call.window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    open = IsWindow(call.window);
    answer.result = IDCANCEL;
    return answer;
  });
  // A second dialog, because the one of the fixture already runs modeless.
  CCarrierDefinitionDlg modal;
  modal.AttachLink(link.get());
  EXPECT_EQ(modal.DoModal(), IDCANCEL);
  EXPECT_TRUE(open);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Please enter an integer between 1 and 48."});
}

TEST_F(CarrierDefinitionDialogTest, StoringANewCarrierAddsItAndStoringItAgainResetsItsOrientation) {
  // 12 x 9 = 108 and 8 x 9 = 72 stay below the limits of 120 and 80, so no box appears.
  Fill("12", "9", "8", "9");
  AnswerSave("  Test plate  ");
  ASSERT_TRUE(dialog->Store());
  EXPECT_EQ(listener.told, std::vector<std::string>{"505:Test plate"});
  EXPECT_TRUE(Listed("Test plate"));
  {
    CKqvProxy<IFcsSampleCarrier>& stored = Stored("Test plate");
    EXPECT_EQ(stored.get_Columns(), 12);
    EXPECT_EQ(stored.get_Rows(), 8);
    EXPECT_DOUBLE_EQ(stored.get_ColumnGap(), 0.009);
    EXPECT_DOUBLE_EQ(stored.get_RowGap(), 0.009);
    // A reference position of -1.0 stands for a carrier that has not been oriented.
    EXPECT_EQ(stored.get_ReferencePositionX(), -1.0);
    // Gives the record an orientation, so that the second store has something to reset.
    stored.put_ReferencePositionX(0.02);  // oriented meanwhile
    stored.put_ReferencePositionY(0.03);
  }
  Fill("6", "18", "4", "18");
  // The other spelling must find the same record: the question and the 504 event name it "Test
  // plate", and no second carrier is added.
  AnswerSave("test PLATE", {IDYES});
  ASSERT_TRUE(dialog->Store());
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Overwrite sample carrier ?\n\nTest plate"}) << "the database's form of the name";
  EXPECT_EQ(listener.told.back(), "504:Test plate");
  CKqvProxy<IFcsSampleCarrier>& again = Stored("Test plate");
  EXPECT_EQ(again.get_Columns(), 6);
  // The new grid makes the old reference position meaningless, so storing sets it back along with
  // the sample positions.
  EXPECT_EQ(again.get_ReferencePositionX(), -1.0) << "not oriented any more";
  EXPECT_EQ(again.get_ReferencePositionY(), -1.0);
  EXPECT_EQ(again.get_NumberSamplePositions(), -1);
}

TEST_F(CarrierDefinitionDialogTest, TheSaveDialogRefusesNoNameAndKeepsAnOverwriteThatIsDeclined) {
  // In the first case two refused names are followed by a good one. In the second an existing name
  // is typed and the overwriting declined, which leaves the dialog open and stores nothing.
  const struct {
    std::vector<std::string> names;  // typed one after another
    std::vector<int> boxes;
    bool stored;
    std::vector<std::string> shown;
  } cases[] = {
      {{"   ", "(new)", "Fresh"}, {}, true,
       {"No sample carrier name specified!", "No sample carrier name specified!"}},
      {{"8 NUNC"}, {IDNO}, false, {"Overwrite sample carrier ?\n\n8 NUNC"}},
  };
  for (const auto& c : cases) {
    size_t typed = 0;
    std::vector<int> boxes = c.boxes;
    // `typed` and `boxes` are captured by reference and belong to this pass. That is enough, since
    // the responder runs inside Store.
    yrel::platform::SetUiResponder([&](const UiCall& call) {
      UiAnswer answer;
      if (call.kind == UiKind::Dialog) {
        // Each OK the dialog refuses is answered again with the next name.
        for (; typed < c.names.size() && IsWindow(call.window); ++typed) {
          SetDlgItemTextA(call.window, 1040, c.names[typed].c_str());
          SendMessageA(call.window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        }
        // An open window means the last name was not accepted, so the dialog is cancelled.
        answer.result = IsWindow(call.window) ? IDCANCEL : IDOK;
        return answer;
      }
      answer.result = boxes.empty() ? IDOK : boxes.front();
      if (!boxes.empty()) boxes.erase(boxes.begin());
      return answer;
    });
    listener.told.clear();
    EXPECT_EQ(dialog->Store() != FALSE, c.stored) << c.names.back();
    EXPECT_EQ(Boxes(), c.shown) << c.names.back();
    // An event is thrown exactly when a carrier was stored.
    EXPECT_EQ(listener.told.empty(), !c.stored);
  }
}

TEST_F(CarrierDefinitionDialogTest, ADatabaseThatRefusesToAddStoresNothing) {
  IDispatch* realDatabase = link->corvisto.MethodDatabase();
  ASSERT_NE(realDatabase, nullptr);
  auto* database = yrel::com::testing::DispatchInterposer::Create(realDatabase);
  realDatabase->Release();
  // A refusal here is a call that succeeds and returns 0, unlike the dispatch exception in the
  // next test.
  VARIANT refused;
  VariantInit(&refused);
  refused.vt = VT_I2, refused.iVal = 0;
  database->AnswerAt(19, refused);  // SampleCarrierAdd
  // The link reaches the database through the root object, so the root is interposed too and
  // answers 8 with the interposed database.
  auto* root = yrel::com::testing::DispatchInterposer::Create(corvisto.p);
  root->AnswerAt(8, Object(database));
  database->Release();
  link->corvisto.AttachDispatch(root);
  // Not overridden, so the real database answers through the interposer.
  const LONG before = link->methodDatabase.driver.GetSampleCarrierCount();
  Fill("2", "10", "2", "10");
  AnswerSave("Refused plate");
  // The refusal must reach the caller as false, with no event, no list entry and no record left
  // over.
  EXPECT_FALSE(dialog->Store());
  EXPECT_TRUE(listener.told.empty());
  EXPECT_FALSE(Listed("Refused plate"));
  EXPECT_EQ(link->methodDatabase.driver.GetSampleCarrierCount(), before);
  EXPECT_FALSE(link->methodDatabase.driver.SampleCarrierMoveSilent("Refused plate"));
}

TEST_F(CarrierDefinitionDialogTest, AFailingDatabaseCallEndsTheHandlerAndTheFrameworkReportsIt) {
  // The lookup of a carrier fails with a dispatch exception at its n-th
  // call after the handler started; the handler goes no further.
  const struct {
    const char* name;
    // Counted from when the interposer is set up. Storing looks the name up twice, so failing at
    // the second call lets the save dialog succeed and stops the store itself.
    int lookupThatFails;
    int control;  // clicked, or 0 for a change of the carrier list
  } cases[] = {
      {"storing under a new name", 2, 1000},  // the save dialog's lookup, then the store's
      {"deleting", 1, 1002},
      {"loading", 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Done before the interposer is in place, so this lookup is not counted. It also fills the
    // fields with the 12 columns compared at the end.
    Choose("96 well MTP");
    IDispatch* realDatabase = link->corvisto.MethodDatabase();
    ASSERT_NE(realDatabase, nullptr);
    auto* database = yrel::com::testing::DispatchInterposer::Create(realDatabase);
    realDatabase->Release();
    auto* root = yrel::com::testing::DispatchInterposer::Create(corvisto.p);
    root->AnswerAt(8, Object(database));
    link->corvisto.AttachDispatch(root);
    database->ThrowAt(16, "The method database is locked", c.lookupThatFails);  // SampleCarrierMoveSilent
    const LONG before = link->methodDatabase.driver.GetSampleCarrierCount();
    // The name serves the storing case. IDYES stands ready for the delete question, which must not
    // appear because the lookup before it fails.
    AnswerSave("Locked plate", {IDYES});
    yrel::platform::TakeUiCalls();
    if (c.control) {
      // Clicks with real mouse messages, so the handler runs under the framework's message
      // dispatch, which catches the exception and shows it. Calling Store() directly would bypass
      // that.
      HWND button = GetDlgItem(dialog->m_hWnd, c.control);
      ASSERT_TRUE(button);
      SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
      SendMessageA(button, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    } else {
      Choose("8 NUNC");
    }
    std::vector<std::string> boxes = Boxes();
    // Exactly one box, the reported error: no overwrite or delete question came before it.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("The method database is locked"), std::string::npos) << boxes[0];
    EXPECT_EQ(database->CountCalls(19), 0) << "no carrier added";
    EXPECT_EQ(database->CountCalls(20), 0) << "none deleted";
    EXPECT_EQ(database->CountCalls(16), c.lookupThatFails) << "nothing after the failure";
    EXPECT_TRUE(listener.told.empty());
    EXPECT_FALSE(Listed("Locked plate"));
    EXPECT_TRUE(Listed("8 NUNC"));
    EXPECT_EQ(dialog->Columns(), 12) << "the fields keep the carrier loaded before";
    // Takes the exception away again, so later lookups work.
    database->Clear();
    // AttachDispatch takes over a reference, so one is added first; otherwise the fixture's own
    // would be used up.
    corvisto.p->AddRef();
    link->corvisto.AttachDispatch(corvisto.p);  // lets go of the interposer
    EXPECT_EQ(link->methodDatabase.driver.GetSampleCarrierCount(), before);
    // The test's own reference goes last, after the calls have been counted and the link has
    // returned to the real object.
    database->Release();
    yrel::platform::ClearUiScript();
  }
}

TEST_F(CarrierDefinitionDialogTest, DeletingAsksAndTheNextMeasurementLosesItsCarrier) {
  // Selects the carrier for the next measurement, so that the deletion has a selection to clear.
  ASSERT_TRUE(link->SelectSampleCarrier("8 NUNC"));
  ASSERT_EQ(link->parameters.sampleCarrier.driver.get_Name().str(), "8 NUNC");
  Choose("8 NUNC");
  const struct {
    int answer;
    bool deleted;
  } cases[] = {{IDNO, false}, {IDYES, true}};
  // Declining comes first, since the carrier must still be there for the second pass.
  for (const auto& c : cases) {
    UiAnswer answer;
    answer.result = c.answer;
    yrel::platform::SetUiScript({answer});
    if (c.deleted) Choose("8 NUNC");
    EXPECT_EQ(dialog->Delete() != FALSE, c.deleted);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Delete sample carrier ?\n\n8 NUNC"});
    EXPECT_EQ(Listed("8 NUNC"), !c.deleted);
  }
  // One event for two passes: the declined deletion throws none.
  EXPECT_EQ(listener.told, std::vector<std::string>{"503:8 NUNC"});
  EXPECT_EQ(dialog->CarrierName().str(), " (new)");
  EXPECT_EQ(link->parameters.sampleCarrier.driver.get_Name().str(), "") << "no carrier for the next measurement";
  // A name that is gone is told so.
  SendDlgItemMessageA(dialog->m_hWnd, kCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("8 NUNC"));
  Choose("8 NUNC");
  EXPECT_FALSE(dialog->Delete());
  EXPECT_EQ(Boxes(), std::vector<std::string>{"The specified sample carrier could not be found in the database!"});
}

}  // namespace carrier_definition_test
