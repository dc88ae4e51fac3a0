// The frame-grabber camera dialog of a session on the simulated boards:
// opened by DISPID, its drivers and settings, the layout per driver, level
// coupling, frame-size captions, preview drags, and grabs from its buttons
// into an image window.
#include "dataserver/camera/CameraDialog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include <chrono>
#include <string>
#include <thread>

#include "dataserver/camera/FrameGrabber.h"
#include "dataserver/camera/FrameGrabberJob.h"
#include "dataserver/document/ImageWindowPart.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/session/DarvoSessionApp.h"
#include "dataserver/session/DarvoSessionRoot.h"
#include "dataserver/session/DarvoTemplateServer.h"
#include "dataserver/session/SessionOperations.h"
#include "dataserver/session/tests/SessionTestSupport.h"
#include "dataserver/toolbars/pictures/ButtonPictures.h"
#include "dataserver/views/window/RegisterImageWindowViews.h"
#include "platform/com/Apartment.h"
#include "platform/instrument/SerialCamera.h"
#include "platform/instrument/CioDacDevice.h"
#include "platform/win/Resources.h"
#include "platform/win/UiService.h"
#include "platform/win/WinUser.h"

namespace {

// Every test gets a fresh application and a logged-in session. The helpers drive the dialog as a
// user or client would, through Invoke and window messages, and read the results back from its
// controls, its configuration and the current driver.
class CameraDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    yrel::platform::TakeUiCalls();
    // The simulated devices are shared by the whole process, so what an earlier test set on them
    // has to be wiped before the session starts.
    yrel::instrument::SerialCamera::Instance().Reset();
    yrel::instrument::CioDac::Instance().Reset();
    app = std::make_unique<CDarvoSessionApp>();
    ASSERT_TRUE(app->InitInstance());
    // A null entry name removes the whole section. Without this, the dialog would open with the
    // grabber and camera that an earlier test stored on closing, not with the first driver and its
    // first camera.
    app->WriteProfileString("Camera", nullptr, nullptr);
    ASSERT_EQ(app->GetTemplateServer()->CreateInstance(nullptr, IID_IDarvo, reinterpret_cast<void**>(&darvo)), S_OK);
    // A second view of the object `darvo` refers to, with no reference of its own; it is valid
    // only until TearDown releases `darvo`.
    root = static_cast<CDarvoSessionRoot*>(darvo);
    SHORT ok = 0;
    darvo->Login(&ok);
    operations = root->EnsureOperations();
    RegisterImageWindowViews();
  }
  void TearDown() override {
    // The order matters: dialogs close while the session still lives, the session is released,
    // messages still queued are delivered while the application exists, and COM is closed down
    // only when no object is left.
    darvo->CloseAllDialogs();
    CImageWindowPart::SetFactory(nullptr);
    darvo->Release();
    Pump();
    app->ExitInstance();
    app.reset();
    yrel::platform::ClearUiScript();
    CoUninitialize();
  }
  // IDarvo::CameraDialog by its DISPID, as a client calls it.
  SHORT CallCameraDialog() {
    DISPPARAMS none{};
    VARIANT result;
    VariantInit(&result);
    EXPECT_EQ(darvo->Invoke(100, IID_NULL, 0, DISPATCH_METHOD, &none, &result, nullptr, nullptr), S_OK);
    // The answer is accepted as VT_BOOL or VT_I2, both 16-bit. Any other type gives -99, which can
    // be mistaken for neither -1 nor 0.
    return result.vt == VT_BOOL ? result.boolVal : result.vt == VT_I2 ? result.iVal : -99;
  }
  CCameraDialog* Dialog() {
    return static_cast<CCameraDialog*>(operations->ActivateDialogOfClass(RUNTIME_CLASS(CCameraDialog)));
  }
  // SendMessage returns only after the dialog has handled the click, so a test can check the
  // effect on its next line.
  static void Click(CCameraDialog* dialog, int id) {
    ::SendMessageA(dialog->m_hWnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
  }
  static std::string Text(CCameraDialog* dialog, int id) {
    CSafeString text;
    dialog->GetControlText(id, text);
    return static_cast<const char*>(text);
  }
  // Polls every 2 ms for up to 20 seconds and answers false for a null job or when time runs out.
  // It dispatches no messages while it waits, so a job that needed this thread's message loop to
  // finish would time out here.
  bool WaitFinished(IBackgroundJob* job) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (job && !job->IsFinished() && std::chrono::steady_clock::now() < limit)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return job && job->IsFinished();
  }
  // Chooses a driver as the setup dialog does.
  void Choose(CCameraDialog* dialog, const char* grabber, const char* camera, const char* channel) {
    // The names must be set first, since SelectDriver takes no arguments and works from them. The
    // settings then go to the driver, are read back from it, shape the layout, and are applied
    // once more. A failed ASSERT leaves only this helper; the calling test goes on.
    dialog->m_grabberName.Assign(grabber);
    dialog->m_cameraName.Assign(camera);
    dialog->m_channelName.Assign(channel);
    ASSERT_TRUE(dialog->SelectDriver());
    CFrameGrabber* d = dialog->GetCurrentDriver();
    ASSERT_TRUE(dialog->ApplyToDriver(d));
    ASSERT_TRUE(dialog->UpdateFromDriver(d));
    ASSERT_TRUE(dialog->LayoutControls(d));
    ASSERT_TRUE(dialog->ApplyToDriver(d));
  }

  std::unique_ptr<CDarvoSessionApp> app;
  IDarvo* darvo = nullptr;
  CDarvoSessionRoot* root = nullptr;
  CSessionOperations* operations = nullptr;
};

TEST_F(CameraDialogTest, TheDialogOpensOnceByDispidWithTheFirstDriverAndItsFirstCamera) {
  EXPECT_EQ(CallCameraDialog(), -1);
  // The second call also answers -1, so only the dialog count of 1 shows that no second dialog was
  // opened.
  EXPECT_EQ(CallCameraDialog(), -1) << "the open dialog comes to the top";
  EXPECT_EQ(operations->GetDialogCount(), 1);
  CCameraDialog* dialog = Dialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->GetDriverCount(), 3);
  const char* names[3] = {"Matrox Meteor-II", "Data Translation DT3152", "Matrix Vision PCISDIG"};
  for (int k = 0; k < 3; ++k) {
    CSafeString name;
    ASSERT_TRUE(dialog->GetDriverName(name, k));
    EXPECT_STREQ(name, names[k]);
  }
  CSafeString name;
  // Indices run from 0 to 2, so 3 is the first one outside the list and must be refused.
  EXPECT_FALSE(dialog->GetDriverName(name, 3));
  EXPECT_EQ(dialog->FindDriver("matrox meteor-ii"), nullptr) << "names match exactly";
  EXPECT_STREQ(dialog->m_grabberName, "Matrox Meteor-II");
  EXPECT_STREQ(dialog->m_cameraName, "RS170");
  ASSERT_NE(dialog->GetCurrentDriver(), nullptr);
  EXPECT_EQ(dialog->GetCurrentDriver()->GetSensorWidth(), 640);
  EXPECT_EQ(Text(dialog, CCameraDialog::kSize1), "256 x 256");
  // Half the sensor in each direction: a width of 640 gives 320.
  EXPECT_EQ(Text(dialog, CCameraDialog::kSensor2), "320 x 240");
  // The channel index counts from 0 while the name counts from 1, so index 3 is "Channel 4".
  EXPECT_TRUE(dialog->GetChannelName(name, "Matrox Meteor-II", "RS170", 3));
  EXPECT_STREQ(name, "Channel 4");
}

TEST_F(CameraDialogTest, EachDriverShowsItsOwnRowsAndCaptions) {
  ASSERT_EQ(CallCameraDialog(), -1);
  CCameraDialog* dialog = Dialog();
  // All rows run in one open dialog, so controls must both disappear and come back: gain and hue
  // show for the first driver and are gone for the second, exposure and SIM appear only for the
  // third. In these rows the first square size is the largest power of two within the sensor
  // height: 576 gives 512, and 1024 gives 1024.
  const struct {
    const char* grabber;
    const char* camera;
    bool exposure, sim, gain, hue;
    const char* square;
    const char* sensor;
  } cases[] = {
      {"Matrox Meteor-II", "PAL", false, false, true, true, "512 x 512", "768 x 576"},
      {"Data Translation DT3152", "CCIR", false, false, false, false, "512 x 512", "768 x 576"},
      {"Matrix Vision PCISDIG", "Hamamatsu C4742-95", true, true, false, false, "1024 x 1024", "1280 x 1024"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.grabber);
    Choose(dialog, c.grabber, c.camera, "Channel 1");
    EXPECT_EQ(dialog->IsControlVisible(CCameraDialog::kExposureEdit), c.exposure);
    EXPECT_EQ(dialog->IsControlVisible(CCameraDialog::kSimStepEdit), c.sim);
    EXPECT_EQ(dialog->IsControlVisible(CCameraDialog::kNormal), c.sim);
    EXPECT_EQ(dialog->IsControlVisible(CCameraDialog::kGainEdit), c.gain);
    EXPECT_EQ(dialog->IsControlVisible(CCameraDialog::kAutoGain), c.gain);
    EXPECT_EQ(dialog->IsControlVisible(CCameraDialog::kHueEdit), c.hue);
    EXPECT_TRUE(dialog->IsControlVisible(CCameraDialog::kBinningEdit));
    EXPECT_FALSE(dialog->IsControlVisible(CCameraDialog::kMinLevelEdit)) << "no driver has levels";
    EXPECT_EQ(Text(dialog, CCameraDialog::kSize1), c.square);
    EXPECT_EQ(Text(dialog, CCameraDialog::kSensor1), c.sensor);
    // Hidden rows take no room: the binning row sits right below the frame-size row.
    RECT frame{}, binning{};
    dialog->GetControlRect(4100 + 18, &frame);
    dialog->GetControlRect(4100 + 19, &binning);
    EXPECT_GT(binning.top, frame.top);
  }
}

// The grab buttons draw their module pictures above their captions: each
// picture's own colour is on the button's face, and only there.
TEST_F(CameraDialogTest, TheGrabButtonsShowTheirPictures) {
  // The pictures have to be registered before the dialog opens and its buttons look for them. A
  // resource name such as "#123" stands for the numeric id 123; other names are used as they are.
  for (const ButtonPicture& picture : ButtonPictures())
    ASSERT_TRUE(yrel::platform::AddBitmapResource(nullptr, picture.resource[0] == '#'
                                                              ? MAKEINTRESOURCEA(std::atoi(picture.resource + 1))
                                                              : picture.resource,
                                                  ButtonPictureFile(picture)));
  ASSERT_EQ(CallCameraDialog(), -1);
  CCameraDialog* dialog = Dialog();
  const struct {
    int id;
    COLORREF mark;
  } buttons[] = {{CCameraDialog::kNew, RGB(255, 255, 255)},
                 {CCameraDialog::kSingle, RGB(64, 128, 224)},
                 {CCameraDialog::kStop, RGB(224, 0, 0)},
                 {CCameraDialog::kContinuous, RGB(0, 176, 0)}};
  // Has the dialog draw one button into a memory bitmap, by sending it the WM_DRAWITEM that
  // Windows sends for an owner-drawn button, and counts the pixels of exactly the given colour.
  // Nothing depends on what is visible on the screen.
  auto marks = [&](int id, COLORREF mark) {
    HWND button = ::GetDlgItem(dialog->m_hWnd, id);
    RECT r{};
    ::GetClientRect(button, &r);
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    // Made to match the screen, not `dc`: a new memory DC holds a monochrome bitmap, and one made
    // to match it would lose the colours being counted.
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, r.right, r.bottom);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.CtlID = static_cast<UINT>(id);
    item.itemAction = ODA_DRAWENTIRE;
    item.hwndItem = button;
    item.hDC = dc;
    item.rcItem = r;
    ::SendMessageA(dialog->m_hWnd, WM_DRAWITEM, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&item));
    int count = 0;
    for (int y = 0; y < r.bottom; ++y)
      for (int x = 0; x < r.right; ++x) count += ::GetPixel(dc, x, y) == mark;
    ::SelectObject(dc, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
    ::ReleaseDC(nullptr, screen);
    return count;
  };
  for (const auto& b : buttons) {
    EXPECT_GT(marks(b.id, b.mark), 8) << b.id << ": its picture is shown";
    // Each coloured mark must be absent from the other buttons, which catches swapped pictures.
    // White, the mark of kNew, is left out of this cross-check and counted only on its own button.
    for (const auto& other : buttons)
      if (other.id != b.id && other.mark != RGB(255, 255, 255))
        EXPECT_EQ(marks(b.id, other.mark), 0) << b.id << " shows no picture of " << other.id;
  }
}

TEST_F(CameraDialogTest, TheExposureRowStepsThroughTheDriversTable) {
  ASSERT_EQ(CallCameraDialog(), -1);
  CCameraDialog* dialog = Dialog();
  Choose(dialog, "Matrix Vision PCISDIG", "Hamamatsu C4742-95", "Channel 1");
  CFrameGrabber* d = dialog->GetCurrentDriver();
  const int count = d->GetExposureTimeCount();
  // The test uses entries 0, 3, 4 and the last one, so the table must be long enough for these to
  // be different entries.
  ASSERT_GT(count, 5);
  HWND slider = ::GetDlgItem(dialog->m_hWnd, CCameraDialog::kExposureSlider);
  ASSERT_NE(slider, nullptr);
  EXPECT_EQ(::SendMessageA(slider, TBM_GETRANGEMAX, 0, 0), count - 1) << "one position per table entry";
  CCameraConfiguration& c = dialog->Configuration();
  // Setting a trackbar's position by message does not notify its parent, so the scroll message
  // that a user's drag would cause is sent by hand.
  for (int k : {0, 3, count - 1}) {
    ::SendMessageA(slider, TBM_SETPOS, TRUE, k);
    ::SendMessageA(dialog->m_hWnd, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, k), reinterpret_cast<LPARAM>(slider));
    EXPECT_DOUBLE_EQ(c.exposureTime, d->GetExposureTime(k)) << k;
    char shown[32];
    std::snprintf(shown, sizeof shown, "%.4f", d->GetExposureTime(k));
    EXPECT_EQ(Text(dialog, CCameraDialog::kExposureEdit), shown) << "seconds with four decimals";
  }
  // A typed time sits at the nearest entry.
  const double third = d->GetExposureTime(3), fourth = d->GetExposureTime(4);
  struct Case {
    double typed;
    int position;
  } cases[] = {{third, 3}, {third + 0.75 * (fourth - third), 4}, {third + 0.2 * (fourth - third), 3}, {0.0, 0}};
  for (const Case& t : cases) {
    char typed[32];
    std::snprintf(typed, sizeof typed, "%.4f", t.typed);
    ::SetDlgItemTextA(dialog->m_hWnd, CCameraDialog::kExposureEdit, typed);
    ::SendDlgItemMessageA(dialog->m_hWnd, CCameraDialog::kExposureEdit, EM_SETMODIFY, TRUE, 0);
    // The edit is marked as modified first, so that text set by code passes for typing. The loss
    // of focus is then reported straight to the helper, as the test never moves the real focus.
    dialog->Helper().OnEditCommand(dialog, CCameraDialog::kExposureEdit, EN_KILLFOCUS);
    EXPECT_EQ(::SendMessageA(slider, TBM_GETPOS, 0, 0), t.position) << typed;
  }
}

TEST_F(CameraDialogTest, LevelsFrameSizesAndDragsFollowTheRules) {
  ASSERT_EQ(CallCameraDialog(), -1);
  CCameraDialog* dialog = Dialog();
  Choose(dialog, "Matrix Vision PCISDIG", "Hamamatsu C4742-95", "Channel 1");
  CCameraConfiguration& c = dialog->Configuration();
  // The levels are set in the configuration directly, so the edits must be refreshed to show the
  // same 0 and 100 before typing starts. Then 300 as minimum passes the maximum of 100 and pulls
  // it up to 300, and 50 as maximum pulls the minimum down from 300 to 50.
  c.maximumLevel = 100;
  c.minimumLevel = 0;
  dialog->RefreshBinding(CCameraDialog::kMinLevelEdit);
  dialog->RefreshBinding(CCameraDialog::kMaxLevelEdit);
  ::SetDlgItemTextA(dialog->m_hWnd, CCameraDialog::kMinLevelEdit, "300");
  ::SendDlgItemMessageA(dialog->m_hWnd, CCameraDialog::kMinLevelEdit, EM_SETMODIFY, TRUE, 0);  // typed
  dialog->Helper().OnEditCommand(dialog, CCameraDialog::kMinLevelEdit, EN_KILLFOCUS);
  EXPECT_EQ(c.maximumLevel, 300) << "the maximum rises with the minimum";
  ::SetDlgItemTextA(dialog->m_hWnd, CCameraDialog::kMaxLevelEdit, "50");
  ::SendDlgItemMessageA(dialog->m_hWnd, CCameraDialog::kMaxLevelEdit, EM_SETMODIFY, TRUE, 0);  // typed
  dialog->Helper().OnEditCommand(dialog, CCameraDialog::kMaxLevelEdit, EN_KILLFOCUS);
  EXPECT_EQ(c.minimumLevel, 50) << "the minimum falls with the maximum";
  // The coupled value must reach the other edit as well as the configuration, or the dialog would
  // go on showing 300.
  EXPECT_EQ(Text(dialog, CCameraDialog::kMinLevelEdit), "50");

  Click(dialog, CCameraDialog::kSize4);
  CFrameGrabber* d = dialog->GetCurrentDriver();
  EXPECT_EQ(d->GetFrameWidth(), 256);
  EXPECT_EQ(d->GetFrameHeight(), 256);
  EXPECT_EQ(Text(dialog, CCameraDialog::kWidthEdit), "256");
  // A drag to the far right stops at the offset limit.
  const RECT window = dialog->PreviewWindowRect();
  // The drag starts in the middle of the preview and goes 2000 pixels right, further than the
  // offset can follow, so the limit decides the result. Driver and configuration must both end at
  // that limit.
  const int x = (window.left + window.right) / 2, y = (window.top + window.bottom) / 2;
  ::SendMessageA(dialog->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  ::SendMessageA(dialog->m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x + 2000, y));
  ::SendMessageA(dialog->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(x + 2000, y));
  EXPECT_EQ(d->GetOffsetX(), d->GetMaxOffsetX());
  EXPECT_EQ(c.offsetX, d->GetMaxOffsetX());
  Click(dialog, CCameraDialog::kSensor1);
  EXPECT_EQ(d->GetFrameWidth(), 1280);
  // Offsets count from the centred position. At 1280 pixels the frame takes the whole sensor width
  // and has no room to move, so the offset left by the drag has to fall back to 0.
  EXPECT_EQ(d->GetOffsetX(), 0) << "a full-width window sits in the middle";
}

TEST_F(CameraDialogTest, SingleContinuousAndStopGrabIntoAWindowAndCloseWritesTheSettings) {
  ASSERT_EQ(CallCameraDialog(), -1);
  CCameraDialog* dialog = Dialog();
  Choose(dialog, "Matrox Meteor-II", "CCIR", "Channel 2");
  Click(dialog, CCameraDialog::kSensor1);  // the whole sensor, not the RS170 window kept so far
  Click(dialog, CCameraDialog::kSingle);
  CFrameGrabberJob* job = operations->GetCameraJob();
  ASSERT_NE(job, nullptr) << (yrel::platform::TakeUiCalls().empty() ? "" : "a message was shown");
  ASSERT_TRUE(WaitFinished(job));
  CRecordingDocument* window = job->GetDocument();
  ASSERT_NE(window, nullptr);
  // The stored image must have the CCIR sensor's 768 by 576, which shows that the frame size
  // clicked in the dialog reached both the grab and the new window.
  EXPECT_EQ(window->PeekMainStore()->GetGeometry().m_nSamples, 768u);
  EXPECT_EQ(window->PeekMainStore()->GetGeometry().m_nLines, 576u);

  Click(dialog, CCameraDialog::kContinuous);
  // The job is asked for again; the pointer from the single grab belongs to a finished job and
  // says nothing about the continuous one.
  job = operations->GetCameraJob();
  ASSERT_NE(job, nullptr);
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // A second frame is what tells a continuous grab from a single one. The wait ends after 20
  // seconds at the latest, and the check after it then fails instead of the test hanging.
  while (job->GetFrameCount() < 2 && std::chrono::steady_clock::now() < limit)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_GE(job->GetFrameCount(), 2);
  Click(dialog, CCameraDialog::kStop);
  // From here on `job` must not be used, as the operations no longer hold a camera job once Stop
  // has been handled.
  EXPECT_EQ(operations->GetCameraJob(), nullptr);
  Pump();

  Click(dialog, CCameraDialog::kClose);
  EXPECT_EQ(operations->GetDialogCount(), 0);
  CSafeString text;
  // With an empty default, a setting that was never written reads as "" and fails the comparison.
  GetProfileStringValue(text, "Camera", "FrameGrabber", "");
  EXPECT_STREQ(text, "Matrox Meteor-II");
  GetProfileStringValue(text, "Camera", "Channel", "");
  EXPECT_STREQ(text, "Channel 2");
  EXPECT_EQ(CallCameraDialog(), -1) << "a new dialog after the close";
  // CCIR is not the first camera, which would be RS170, so the new dialog must have read it from
  // the stored settings.
  EXPECT_STREQ(Dialog()->m_cameraName, "CCIR") << "the stored camera";
}

}  // namespace
