// The camera configuration and setup dialogs, run modally and answered by
// script: storing, the overwrite question, applying, deleting, and choosing
// grabber, camera and channel among the drivers'.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dataserver/camera/CameraConfigDialog.h"
#include "dataserver/camera/CameraDialog.h"
#include "dataserver/camera/CameraSetupDialog.h"
#include "dataserver/dialogs/DialogControlHelper.h"
#include "dataserver/foundation/FileHelpers.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "platform/base/FileApi.h"
#include "platform/base/FindFile.h"
#include "platform/win/Controls.h"

namespace {

// Run blocks until its dialog closes, so a test can't act on the dialog from outside. Script()
// therefore installs a responder that gets the dialog's window, types and clicks in it, and
// returns the button that closes it. Boxes raised by those clicks go through the same responder
// while the script is still running; their texts gather in boxes and they are answered with
// boxAnswer. Boxes raised before the first Script() call are not noted there and take the
// inherited answer.
class CameraDialogsTest : public ReportingTest {
 protected:
  void SetUp() override {
    ReportingTest::SetUp();
    CreateDirectoryPath("C:\\DEZIREV\\", TRUE);
    WIN32_FIND_DATAA found;
    // The dialog lists what lies in this folder and the tests compare that list as a whole, so
    // leftovers would break them.
    HANDLE find = FindFirstFileA("C:\\DEZIREV\\*.ziz", &found);
    if (find != INVALID_HANDLE_VALUE) {
      do DeleteFileA((std::string("C:\\DEZIREV\\") + found.cFileName).c_str());
      while (FindNextFileA(find, &found));
      FindClose(find);
    }
  }
  // Dialogs are answered by `script`, boxes by `boxAnswer`; each box's text is noted.
  void Script(std::function<int(HWND)> script) {
    // The script is copied into the responder, but the locals it captured by reference belong to
    // the test body, so the dialog must run before that test returns.
    yrel::platform::SetUiResponder([this, script](const yrel::platform::UiCall& call) {
      yrel::platform::UiAnswer a;
      if (call.kind == yrel::platform::UiKind::Dialog) {
        // The returned button counts only while the dialog is still open. When a click has already
        // ended it, as Apply does on a listed name, that earlier result stands.
        a.result = script(call.window);
      } else {
        boxes.push_back(call.text);
        // Read when the box comes up, so a script can change the answer between two clicks.
        a.result = boxAnswer;
      }
      return a;
    });
  }
  // The name field is a combo box: this sets its edit text, while Items() with the same id reads
  // its list.
  static void Type(HWND dialog, const char* name) { ::SetDlgItemTextA(dialog, CCameraConfigDialog::kName, name); }
  // SendMessage returns only after the handler has run, so boxes are answered and lists are up to
  // date on the script's next line.
  static void Click(HWND dialog, int id) { ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
  static std::vector<std::string> Items(HWND dialog, int id) {
    std::vector<std::string> items;
    for (int i = 0; i < CDialogControlHelper::GetComboCount(dialog, id); ++i) {
      CSafeString text;
      CDialogControlHelper::GetComboItemText(dialog, id, i, text);
      items.push_back(static_cast<const char*>(text));
    }
    return items;
  }
  std::vector<std::string> boxes;
  int boxAnswer = IDOK;
};

TEST_F(CameraDialogsTest, StoringListsAtOnceAndStoringAgainAsksBeforeOverwriting) {
  CCameraConfiguration current;
  current.exposureTime = 0.5;
  std::vector<std::string> listed;
  std::string before, after;
  Script([&](HWND dialog) {
    Type(dialog, "Cells");
    Click(dialog, CCameraConfigDialog::kStore);
    // Read between the two stores, so the new entry has to appear without the dialog being opened
    // again.
    listed = Items(dialog, CCameraConfigDialog::kName);
    before = "stored";
    // The first store finds no Cells.ziz and asks nothing; the second finds it and gets No.
    boxAnswer = IDNO;
    Click(dialog, CCameraConfigDialog::kStore);
    return IDCANCEL;
  });
  CCameraConfigDialog config;
  EXPECT_FALSE(config.Run(current)) << "closed without applying";
  EXPECT_EQ(listed, std::vector<std::string>{"Cells"});
  EXPECT_EQ(boxes, std::vector<std::string>{"Overwrite this configuration :\n\"Cells\""});
  CCameraConfiguration read;
  ASSERT_TRUE(read.Read("C:\\DEZIREV\\Cells.ziz", FALSE));
  EXPECT_EQ(read.exposureTime, 0.5);
}

TEST_F(CameraDialogsTest, ApplyTakesAStoredConfigurationAndRefusesUnknownOrEmptyNames) {
  CCameraConfiguration stored;
  stored.binning = 4;
  stored.camera.Assign("PAL");
  ASSERT_TRUE(stored.Write("Live", TRUE, TRUE));
  CCameraConfiguration unnamed;
  ASSERT_TRUE(unnamed.Write("Blank", TRUE, TRUE));
  // A record whose name is empty inside its file.
  unnamed.name.Empty();
  answer = IDYES;  // the overwrite question
  ASSERT_TRUE(unnamed.Write(nullptr, FALSE, TRUE));
  std::vector<std::string> listed;
  Script([&](HWND dialog) {
    listed = Items(dialog, CCameraConfigDialog::kName);
    Type(dialog, "Typed");
    Click(dialog, CCameraConfigDialog::kApply);
    // The record without a name is listed as one blank, yet typing that blank does not select it:
    // the lookup fails as for any unknown name. An empty field gets a different message.
    Type(dialog, " ");
    Click(dialog, CCameraConfigDialog::kApply);
    Type(dialog, "");
    Click(dialog, CCameraConfigDialog::kApply);
    Type(dialog, "Live");
    // All three refusals before this leave the dialog open; this click ends it, so the IDCANCEL
    // below has no effect.
    Click(dialog, CCameraConfigDialog::kApply);  // ends the dialog with OK
    return IDCANCEL;
  });
  CCameraConfiguration current;
  CCameraConfigDialog config;
  ASSERT_TRUE(config.Run(current));
  EXPECT_EQ(current.binning, 4);
  EXPECT_STREQ(current.camera, "PAL");
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, (std::vector<std::string>{" ", "Live"}));
  // The texts stand in the order of the clicks. The overwrite question is absent because it came
  // before Script() was called.
  EXPECT_EQ(boxes, (std::vector<std::string>{"Configuration to load must exist :\n\"Typed\"",
                                              "Configuration to load must exist :\n\" \"", "No name specified."}));
}

TEST_F(CameraDialogsTest, DeletingRemovesTheListedFileAndEndsTheDialog) {
  CCameraConfiguration stored;
  ASSERT_TRUE(stored.Write("Old", TRUE, TRUE));
  // A copy elsewhere in the folder still says Old's path inside.
  Script([&](HWND dialog) {
    // An unknown name brings a box and leaves the dialog open for the next try.
    Type(dialog, "Nothing");
    Click(dialog, CCameraConfigDialog::kDelete);
    Type(dialog, "Old");
    Click(dialog, CCameraConfigDialog::kDelete);
    return IDOK;  // not reached when the delete ended the dialog
  });
  CCameraConfiguration current;
  current.exposureTime = 3;
  CCameraConfigDialog config;
  // The script returns IDOK, so a false result proves that the delete itself closed the dialog.
  EXPECT_FALSE(config.Run(current)) << "a delete ends with cancel";
  EXPECT_EQ(current.exposureTime, 3);
  EXPECT_EQ(GetFileAttributesA("C:\\DEZIREV\\Old.ziz"), INVALID_FILE_ATTRIBUTES);
  // The box for the unknown name is the only one: deleting a listed configuration asks no
  // question.
  EXPECT_EQ(boxes, std::vector<std::string>{"Configuration to delete must exist :\n\"Nothing\""});
}

TEST_F(CameraDialogsTest, AFileThatCannotBeDeletedKeepsTheDialogOpenWithoutAMessage) {
  CCameraConfiguration stored;
  stored.binning = 2;
  ASSERT_TRUE(stored.Write("Gone", TRUE, TRUE));
  std::vector<std::string> listedAfter;
  Script([&](HWND dialog) {
    // The file goes away behind the listed record's back.
    DeleteFileA("C:\\DEZIREV\\Gone.ziz");
    Type(dialog, "Gone");
    Click(dialog, CCameraConfigDialog::kDelete);
    listedAfter = Items(dialog, CCameraConfigDialog::kName);
    // Apply takes the record held in memory and does not read the file again, which is why binning
    // 2 still arrives.
    Click(dialog, CCameraConfigDialog::kApply);  // still open: the listed record applies
    return IDCANCEL;
  });
  CCameraConfiguration current;
  CCameraConfigDialog config;
  EXPECT_TRUE(config.Run(current)) << "the dialog stayed open for Apply";
  EXPECT_EQ(current.binning, 2);
  EXPECT_EQ(listedAfter, std::vector<std::string>{"Gone"});
  EXPECT_EQ(boxes, std::vector<std::string>{});
}

// The camera dialog's owner: grabs are refused, the dialog is destroyed on removal.
class NoGrabs : public ICameraDialogOperations {
 public:
  CRecordingDocument* StartCameraSingle(CFrameGrabber*) override { return nullptr; }
  CRecordingDocument* StartCameraContinuous(CFrameGrabber*) override { return nullptr; }
  // Counts the call, then returns 0 by way of the comma operator.
  int StopCameraJob() override { return ++stops, 0; }
  int NewCameraDocument() override { return 0; }
  BOOL RemoveDialog(CDialog* dialog) override { return dialog->DestroyWindow(); }
  int stops = 0;
};

TEST_F(CameraDialogsTest, TheSetupDialogOffersTheDriversChoicesAndHandsThemBackOnOk) {
  // The camera dialog calls its owner back while it is being destroyed, so the owner is declared
  // first and outlives it.
  NoGrabs owner;
  auto* camera = new CCameraDialog();
  ASSERT_TRUE(camera->ShowModeless(&owner));
  ASSERT_NE(camera->m_hWnd, nullptr);
  std::vector<std::string> grabbers, cameras, channels;
  Script([&](HWND dialog) {
    grabbers = Items(dialog, CCameraSetupDialog::kGrabber);
    // The grabbers' order is not relied on, so the entry is looked up by its text; -1 starts the
    // search at the top.
    const int dt = CDialogControlHelper::FindComboStringExact(dialog, CCameraSetupDialog::kGrabber, -1,
                                                              "Data Translation DT3152");
    // Windows sends no CBN_SELCHANGE when a program sets the selection, so the notice is sent by
    // hand. Each choice fills the next list, so the cameras can be read only after the grabber's
    // notice and the channels only after the camera's.
    CDialogControlHelper::SetComboSel(dialog, CCameraSetupDialog::kGrabber, dt);
    ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(CCameraSetupDialog::kGrabber, CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(::GetDlgItem(dialog, CCameraSetupDialog::kGrabber)));
    cameras = Items(dialog, CCameraSetupDialog::kCamera);
    CDialogControlHelper::SetComboSel(dialog, CCameraSetupDialog::kCamera, 0);
    ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(CCameraSetupDialog::kCamera, CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(::GetDlgItem(dialog, CCameraSetupDialog::kCamera)));
    channels = Items(dialog, CCameraSetupDialog::kChannel);
    // Counted from zero: entry 2 of the four channels is "Channel 3", as entry 0 of the cameras is
    // "CCIR".
    CDialogControlHelper::SetComboSel(dialog, CCameraSetupDialog::kChannel, 2);
    ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(CCameraSetupDialog::kChannel, CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(::GetDlgItem(dialog, CCameraSetupDialog::kChannel)));
    return IDOK;
  });
  CCameraSetupDialog setup;
  ASSERT_TRUE(setup.Run(camera));
  std::sort(grabbers.begin(), grabbers.end());
  EXPECT_EQ(grabbers, (std::vector<std::string>{"Data Translation DT3152", "Matrix Vision PCISDIG", "Matrox Meteor-II"}));
  EXPECT_EQ(cameras, (std::vector<std::string>{"CCIR", "RS170"}));
  EXPECT_EQ(channels, (std::vector<std::string>{"Channel 1", "Channel 2", "Channel 3", "Channel 4"}));
  EXPECT_STREQ(camera->m_grabberName, "Data Translation DT3152");
  EXPECT_STREQ(camera->m_cameraName, "CCIR");
  EXPECT_STREQ(camera->m_channelName, "Channel 3");

  Script([&](HWND) { return IDCANCEL; });
  // Differs from the "Channel 3" handed back before, so a name written on cancel would be noticed.
  camera->m_channelName.Assign("Channel 1");
  CCameraSetupDialog cancelled;
  EXPECT_FALSE(cancelled.Run(camera));
  EXPECT_STREQ(camera->m_channelName, "Channel 1") << "only OK hands the names back";
  EXPECT_FALSE(cancelled.Run(nullptr));
  // The window goes first and the C++ object after it; the stop is counted on the way, so owner is
  // checked last.
  camera->DestroyWindow();
  delete camera;
  EXPECT_GE(owner.stops, 1) << "the grab stops before the drivers go";
}

}  // namespace
