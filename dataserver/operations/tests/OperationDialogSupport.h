/*
 * Drives a dialog by sending it the window messages a user's action would cause, then reads back
 * what its controls show. A test opens a dialog on recordings of the calculation double, acts on
 * the controls, and checks parameters, launches or texts. A sent message is handled before the
 * call returns, so a result can be checked on the next line. Boxes and file dialogs are recorded
 * in a list that SetUp empties and Shown empties again.
 */
#pragma once
// Shared helpers of the operation dialog tests: the application with every
// box answered and recorded, the calculation double, clean profile
// sections, and the user's actions on a dialog's controls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dataserver/document/RecordingDocument.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/operations/CalculationDialog.h"
#include "dataserver/operations/testing/FakeCalculationOperations.h"
#include "platform/afx/WinApp.h"
#include "platform/win/Controls.h"

class OperationDialogTest : public ReportingTest {
 protected:
  void SetUp() override {
    // Has to come first, because the next lines use the application object it provides.
    ReportingTest::SetUp();
    app->SetRegistryKey("Yrel");
    app->m_pszProfileName = "OperationDialogTest";
    for (const char* section : {"Ratio", "ArithAdd", "ArithSubtract", "ArithMultiply", "ArithDivide", "Copy", "Add",
                                "Subtract", "Multiply", "Divide"})
      AfxGetApp()->WriteProfileString(section, nullptr, nullptr);
    // Discards calls recorded during the setup, so a test's first Shown starts empty.
    yrel::platform::TakeUiCalls();
  }
  void TearDown() override {
    // The double and what it holds go before the base class takes its part down.
    ops.reset();
    ReportingTest::TearDown();
  }

  // Opens the dialog modeless as the session does and lists it.
  template <class Dialog>
  Dialog* OpenModeless(CRecordingDocument* source1, CRecordingDocument* source2, CRecordingDocument* destination,
                       int kind = kDestinationNew8Bit) {
    // Not deleted here: the dialog is listed with the double below. Sources, destination and kind
    // are set before the run.
    auto* dialog = new Dialog();
    dialog->SetSource1(source1);
    dialog->SetSource2(source2);
    dialog->SetDestination(destination);
    dialog->Descriptor().DestinationKind = kind;
    // An expectation and not an assertion, since an assertion cannot be used in a function that
    // returns a value.
    EXPECT_EQ(dialog->RunModeless(ops.get()), 1);
    ops->AddDialog(dialog);
    return dialog;
  }

  // The texts of the boxes shown since the last call.
  static std::vector<std::string> Shown() {
    std::vector<std::string> texts;
    // Taking the calls empties the list, so file dialog calls are dropped here too.
    for (const auto& call : yrel::platform::TakeUiCalls())
      if (call.kind == yrel::platform::UiKind::Box) texts.push_back(call.text);
    return texts;
  }

  static std::vector<std::string> Items(HWND dialog, int id) {
    std::vector<std::string> items;
    const int count = CDialogControlHelper::GetComboCount(dialog, id);
    for (int i = 0; i < count; ++i) {
      CSafeString text;
      CDialogControlHelper::GetComboItemText(dialog, id, i, text);
      items.emplace_back(static_cast<const char*>(text));
    }
    return items;
  }
  static std::string Selected(HWND dialog, int id) {
    CSafeString text;
    if (!CDialogControlHelper::GetComboSelText(dialog, id, text)) return "";
    return static_cast<const char*>(text);
  }
  static void Select(HWND dialog, int id, int index) {
    // CB_SETCURSEL sends no notification, so the dialog is told of the change by a message of its
    // own. A failed assertion ends this helper, not the test.
    HWND combo = ::GetDlgItem(dialog, id);
    ASSERT_NE(combo, nullptr) << id;
    ::SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
  }
  static void Click(HWND dialog, int id) {
    // The message goes to the dialog and not the button, so it also reaches the handler of a
    // hidden or disabled control, and the button does not check itself.
    HWND button = ::GetDlgItem(dialog, id);
    ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
  }
  static void SetChecked(HWND dialog, int id, bool on) {
    ::SendMessageA(::GetDlgItem(dialog, id), BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
    // BM_SETCHECK notifies nobody; the click follows it, so that the handler finds the new state.
    Click(dialog, id);
  }
  static bool IsChecked(HWND dialog, int id) {
    return ::SendMessageA(::GetDlgItem(dialog, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
  }
  // Types a text into a bound edit field and leaves it.
  static void Type(HWND dialog, int id, const char* text) {
    // Setting the text clears the edit's modified flag, so the flag is set afterwards and before
    // the focus message.
    HWND edit = ::GetDlgItem(dialog, id);
    ASSERT_NE(edit, nullptr) << id;
    ::SetWindowTextA(edit, text);
    ::SendMessageA(edit, EM_SETMODIFY, TRUE, 0);
    ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, EN_KILLFOCUS), reinterpret_cast<LPARAM>(edit));
  }
  static std::string Text(HWND dialog, int id) {
    char text[128] = {};
    ::GetWindowTextA(::GetDlgItem(dialog, id), text, sizeof text);
    return text;
  }
  // The dialog's children that show `text`.
  static std::vector<HWND> ChildrenShowing(HWND dialog, const std::string& text) {
    std::vector<HWND> found;
    for (HWND child = ::GetWindow(dialog, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
      // Longer texts are cut at 63 characters and then do not match.
      char shown[64] = {};
      ::GetWindowTextA(child, shown, sizeof shown);
      if (text == shown) found.push_back(child);
    }
    return found;
  }
  // Whether one of `labels` is visible right beside control `id`, on its line.
  static bool LabelBeside(HWND dialog, int id, const std::vector<HWND>& labels) {
    RECT field{};
    ::GetWindowRect(::GetDlgItem(dialog, id), &field);
    for (HWND label : labels) {
      RECT r{};
      ::GetWindowRect(label, &r);
      // The label must start within 12 pixels of the field's right edge and overlap it vertically:
      // for an edge at 100, from 100 to 111.
      if (r.left >= field.right && r.left < field.right + 12 && r.top < field.bottom && r.bottom > field.top &&
          ::IsWindowVisible(label))
        return true;
    }
    return false;
  }
  // The sample the double's result holds at (channel, time, plane), 0 at (0, 0).
  static int Sample(CRecordingDocument* recording, int channel, int time, int plane) {
    // -1 marks a missing recording, store or sample, which a real value of 0 must not be mistaken
    // for.
    int value = -1;
    CImageDataStore* store = recording ? recording->PeekMainStore() : nullptr;
    if (!store || !store->GetPixelValue(value, channel, time, plane, 0, 0)) return -1;
    return value;
  }
  static int LargestType(CRecordingDocument* recording) {
    CImageDataStore* store = recording ? recording->PeekMainStore() : nullptr;
    return store ? store->GetLargestDataType() : -1;
  }

  std::unique_ptr<FakeCalculationOperations> ops = std::make_unique<FakeCalculationOperations>();
};
