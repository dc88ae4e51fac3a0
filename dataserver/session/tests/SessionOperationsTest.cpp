// The session operations' modeless dialogs and camera acquisitions.
#include "dataserver/session/SessionOperations.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dataserver/calc/ImageOperationDialog.h"
#include "dataserver/camera/CameraDialog.h"
#include "dataserver/session/DarvoSessionApp.h"
#include "dataserver/session/DarvoSessionRoot.h"
#include "dataserver/session/DarvoTemplateServer.h"
#include "platform/afx/WinApp.h"
#include "platform/com/Apartment.h"
#include "platform/win/Dialogs.h"
#include "platform/win/UiService.h"
#include "platform/win/WinUser.h"

namespace {

// Runs the session's operations against a real application and session root, with small tool
// dialogs that write to a log when they are updated or deleted. EnsureTemplate puts the dialog
// template under this number before any tool dialog is created from it. Open creates a dialog and
// hands it to the operations' list, which from then on decides when it is deleted, so the tests
// read the log to learn what the list did and in which order. The camera and marker tests go
// through the client's interface and check the answers there.
constexpr UINT kToolTemplate = 3909;

// The static's initialiser runs once in the process, so the template is added a single time
// however many tests call this.
void EnsureTemplate() {
  static const bool made = [] {
    DialogTemplate tool;
    tool.caption = "Tool";
    tool.cx = 80;
    tool.cy = 40;
    yrel::platform::AddDialogResource(nullptr, MAKEINTRESOURCE(kToolTemplate), tool);
    return true;
  }();
  (void)made;
}

// Notes its updates and its end in a shared log.
class ToolDialog : public CImageOperationDialog {
  DECLARE_DYNAMIC(ToolDialog)
 public:
  // The log is held by reference and written to even from the destructor, so it has to outlive the
  // dialog.
  ToolDialog(std::string name, std::vector<std::string>& log)
      : CImageOperationDialog(kToolTemplate, nullptr), m_name(std::move(name)), m_log(log) {}
  ~ToolDialog() override { m_log.push_back("deleted " + m_name); }
  void OnRecordingsChanged() override { m_log.push_back("update " + m_name); }

 private:
  std::string m_name;
  std::vector<std::string>& m_log;
};
// Gives the class the run-time class that ActivateDialogOfClass is asked with.
IMPLEMENT_DYNAMIC(ToolDialog, CImageOperationDialog)

class OtherToolDialog : public ToolDialog {
  DECLARE_DYNAMIC(OtherToolDialog)
 public:
  using ToolDialog::ToolDialog;
};
IMPLEMENT_DYNAMIC(OtherToolDialog, ToolDialog)

class SessionOperationsTest : public ::testing::Test {
 protected:
  // COM is initialised before the application starts and ended after it is gone. Recorded
  // interface calls from earlier are dropped, and the operations are fetched after the login.
  void SetUp() override {
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    EnsureTemplate();
    yrel::platform::TakeUiCalls();
    app = std::make_unique<CDarvoSessionApp>();
    ASSERT_TRUE(app->InitInstance());
    ASSERT_EQ(app->GetTemplateServer()->CreateInstance(nullptr, IID_IDarvo, reinterpret_cast<void**>(&darvo)), S_OK);
    root = static_cast<CDarvoSessionRoot*>(darvo);
    SHORT ok = 0;
    darvo->Login(&ok);
    operations = root->EnsureOperations();
    ASSERT_NE(operations, nullptr);
  }
  void TearDown() override {
    darvo->Release();
    app->ExitInstance();
    app.reset();
    yrel::platform::ClearUiScript();
    CoUninitialize();
  }
  // Once AddDialog has the dialog, the list deletes it; the returned pointer is good until
  // RemoveDialog or CloseAllDialogs.
  ToolDialog* Open(ToolDialog* dialog) {
    EXPECT_TRUE(dialog->CreateModeless());
    EXPECT_TRUE(operations->AddDialog(dialog));
    return dialog;
  }

  std::unique_ptr<CDarvoSessionApp> app;
  IDarvo* darvo = nullptr;
  CDarvoSessionRoot* root = nullptr;
  CSessionOperations* operations = nullptr;
  std::vector<std::string> log;
};

TEST_F(SessionOperationsTest, TheDialogListUpdatesActivatesAndClosesItsDialogs) {
  ToolDialog* first = Open(new ToolDialog("first", log));
  // Derived from ToolDialog and placed between two of them, so that the searches by class below
  // can tell the classes apart.
  ToolDialog* other = Open(new OtherToolDialog("other", log));
  ToolDialog* third = Open(new ToolDialog("third", log));
  ASSERT_EQ(operations->GetDialogCount(), 3);
  operations->UpdateDialogs();
  EXPECT_EQ(log, (std::vector<std::string>{"update first", "update other", "update third"}));

  EXPECT_EQ(operations->ActivateDialogOfClass(RUNTIME_CLASS(OtherToolDialog)), other);
  EXPECT_EQ(operations->ActivateDialogOfClass(RUNTIME_CLASS(ToolDialog)), first);
  // Takes the window but not the list entry: the dialog is still counted and is deleted later by
  // CloseAllDialogs, as the log shows.
  first->DestroyWindow();
  EXPECT_EQ(operations->ActivateDialogOfClass(RUNTIME_CLASS(ToolDialog)), third) << "a dialog without window is passed";
  EXPECT_EQ(operations->ActivateDialogOfClass(RUNTIME_CLASS(CCameraDialog)), nullptr);

  log.clear();
  // Read before the removal, because the dialog object is deleted by it and its m_hWnd can no
  // longer be asked.
  HWND otherWindow = other->m_hWnd;
  EXPECT_TRUE(operations->RemoveDialog(other));
  EXPECT_FALSE(::IsWindow(otherWindow)) << "its window is destroyed";
  EXPECT_EQ(log, std::vector<std::string>{"deleted other"});
  // The pointer now refers to a deleted object; it serves as a value to look for in the list.
  EXPECT_FALSE(operations->RemoveDialog(other)) << "no longer listed";
  EXPECT_EQ(operations->GetDialogCount(), 2);

  log.clear();
  HWND thirdWindow = third->m_hWnd;
  operations->CloseAllDialogs();
  EXPECT_EQ(log, (std::vector<std::string>{"deleted first", "deleted third"}));
  EXPECT_FALSE(::IsWindow(thirdWindow));
  EXPECT_EQ(operations->GetDialogCount(), 0);
}

TEST_F(SessionOperationsTest, TheCameraDialogOpensOnceAndAGrabWithoutADriverIsRefused) {
  SHORT opened = 0;
  ASSERT_EQ(darvo->CameraDialog(&opened), S_OK);
  EXPECT_EQ(opened, -1);
  // The second request succeeds as well, yet the count stays at one.
  EXPECT_EQ(operations->CameraDialog(), 1);
  ASSERT_EQ(operations->GetDialogCount(), 1) << "the open dialog is brought to the top, no second one";
  auto* dialog = static_cast<CCameraDialog*>(operations->ActivateDialogOfClass(RUNTIME_CLASS(CCameraDialog)));
  ASSERT_NE(dialog, nullptr);
  // Drops what opening the dialog recorded, so the two calls counted below are those of the two
  // starts.
  yrel::platform::TakeUiCalls();
  EXPECT_EQ(operations->StartCameraSingle(nullptr), nullptr);
  EXPECT_EQ(operations->StartCameraContinuous(nullptr), nullptr);
  EXPECT_EQ(operations->StopCameraJob(), 0) << "a job that could not start is not kept";
  const auto calls = yrel::platform::TakeUiCalls();
  ASSERT_EQ(calls.size(), 2u) << "each start without a driver";
  for (const auto& call : calls) EXPECT_EQ(call.text, "Invalid parameter for camera grab");
  HWND window = dialog->m_hWnd;
  darvo->CloseAllDialogs();
  EXPECT_FALSE(::IsWindow(window));
  EXPECT_EQ(operations->GetDialogCount(), 0);
}

TEST_F(SessionOperationsTest, TheFcsMarkerMembersSwitchOneModeAtATimeAndAnswerThePosition) {
  // A null key deletes the whole section, so marker settings stored earlier cannot influence the
  // modes.
  AfxGetApp()->WriteProfileString("KQVFCS", nullptr, nullptr);
  // One switch and the answers expected after it. Sample positions on gives (-1, 0, -1); crosshair
  // on then turns the samples off, (0, -1, -1); crosshair off leaves both off, and positions can
  // no longer be added.
  struct Step {
    bool crosshair;  // else the sample-position mode
    SHORT on;
    SHORT samples, crosshairs, canAdd;
  } steps[] = {{false, -1, -1, 0, -1}, {true, -1, 0, -1, -1}, {true, 0, 0, 0, 0}};
  for (const Step& step : steps) {
    if (step.crosshair) ASSERT_EQ(darvo->put_FcsSelectKqvCorsshair(step.on), S_OK);
    else ASSERT_EQ(darvo->put_FcsSelectKqvImagePositions(step.on), S_OK);
    // Preset to 1, which is neither of the expected answers 0 and -1, so a getter that writes
    // nothing is noticed.
    SHORT samples = 1, crosshairs = 1, canAdd = 1;
    darvo->get_FcsSelectKqvImagePositions(&samples);
    darvo->get_FcsSelectKqvCorsshair(&crosshairs);
    darvo->FcsCanAddKqvPositions(&canAdd);
    EXPECT_EQ(samples, step.samples);
    EXPECT_EQ(crosshairs, step.crosshairs);
    EXPECT_EQ(canAdd, step.canAdd);
    EXPECT_EQ(darvo->FcsUpdateKqvCoordinatesToOverlay(), S_OK);
    EXPECT_EQ(darvo->FcsBurnKqvCoordinatesToOverlay(), S_OK);
  }
  ASSERT_EQ(darvo->put_FcsSelectKqvCorsshairLock(-1), S_OK);
  SHORT locked = 0, answer = 1;
  darvo->get_FcsSelectKqvCorsshairLock(&locked);
  EXPECT_EQ(locked, -1);
  // Starting from 1 shows that the refused call sets the coordinates to 0 and does not leave them
  // as they were.
  double x = 1, y = 1, z = 1;
  ASSERT_EQ(darvo->FcsGetKqvCoordinates(&x, &y, &z, &answer), S_OK);
  EXPECT_EQ(answer, 0) << "both modes are off";
  EXPECT_EQ(x, 0);
  EXPECT_EQ(z, 0);
}

}  // namespace
