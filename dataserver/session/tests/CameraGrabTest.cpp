// The camera control of a session on the simulated camera: the dialog,
// single grabs into new windows, Focus and its stop, refusals, the pixel
// spacing and the exposure steps.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <cmath>
#include <chrono>
#include <thread>
#include <vector>

#include "dataserver/session/tests/SessionTestSupport.h"
#include "dataserver/camera/PhotometricsCamera.h"
#include "dataserver/document/ImageWindowPart.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/foundation/FileHelpers.h"
#include "platform/base/FileApi.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/parameters/OleDataChannel.h"
#include "dataserver/parameters/OleDataChannels.h"
#include "dataserver/parameters/OleDetectionChannel.h"
#include "dataserver/parameters/OleDetectionChannels.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/parameters/OleTrack.h"
#include "dataserver/parameters/OleTracks.h"
#include "dataserver/session/CameraGrabJob.h"
#include "dataserver/session/DarvoSessionApp.h"
#include "dataserver/session/DarvoSessionRoot.h"
#include "dataserver/session/DarvoTemplateServer.h"
#include "dataserver/session/PhotometricsDialog.h"
#include "dataserver/session/SessionOperations.h"
#include "dataserver/views/window/RegisterImageWindowViews.h"
#include "platform/base/ManualClock.h"
#include "platform/com/Apartment.h"
#include "platform/base/Module.h"
#include "platform/instrument/camera/SimulatedCameraLibrary.h"
#include "platform/win/Controls.h"
#include "platform/win/InputState.h"
#include "platform/win/UiService.h"
#include "platform/win/WinUser.h"

namespace {


// Drives a session's camera control against a simulated camera library, from login through the
// dialog to finished images in windows. SetUp brings up COM, the library, the application, the
// session object and its operations in that order, and the tests reach everything through these
// shared pointers. The grab tests open the camera control first, start a grab, take hold of the
// window's job and then advance the manual clock until the camera has counted its images and the
// job reports its end. Test time moves only when a test or its helper thread advances that clock,
// while real time merely bounds the waiting.
class CameraGrabTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    // Empties the list of recorded UI calls, so that calls from an earlier test are not taken for
    // this one's.
    yrel::platform::TakeUiCalls();
    // Loaded under the camera class's own library name, so the reset and the pattern function
    // below belong to the module that name stands for in this process.
    simulator = LoadLibraryA(CPhotometricsCamera::kLibraryName);
    ASSERT_NE(simulator, nullptr);
    reinterpret_cast<void (*)()>(reinterpret_cast<void*>(GetProcAddress(simulator, "SimulatedCameraReset")))();
    pattern = reinterpret_cast<int (*)(int, int, int)>(reinterpret_cast<void*>(GetProcAddress(simulator, "SimulatedCameraPattern")));
    app = std::make_unique<CDarvoSessionApp>();
    ASSERT_TRUE(app->InitInstance());
    ASSERT_EQ(app->GetTemplateServer()->CreateInstance(nullptr, IID_IDarvo, reinterpret_cast<void**>(&darvo)), S_OK);
    // Borrowed from the reference in darvo: root has no count of its own and must not be used
    // after TearDown releases darvo.
    root = static_cast<CDarvoSessionRoot*>(darvo);
    SHORT ok = 0;
    darvo->Login(&ok);
    operations = root->EnsureOperations();
    ASSERT_NE(operations, nullptr);
  }
  void TearDown() override {
    // Undoes SetUp in reverse. The session object goes while the application still exists, and the
    // library is freed only after the application is destroyed, because the pattern pointer and
    // the camera's code live in it.
    darvo->Release();
    Pump();
    app->ExitInstance();
    app.reset();
    FreeLibrary(simulator);
    yrel::platform::ClearUiScript();
    CoUninitialize();
  }
  // Advances the test clock until the camera counted `images` images.
  void ExposeUntil(int images) {
    CPhotometricsCamera* camera = operations->GetCamera();
    // The limit is real time, not test time: a camera that never counts its image ends the loop
    // after 20 seconds instead of hanging the test.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (camera->GetImageCounter() < images && std::chrono::steady_clock::now() < limit) {
      // Gives another thread up to 50 ms to start waiting on the clock before time is moved, so
      // that the steps are not used up while nobody waits for them.
      clock.WaitForTimedWaiters(1, std::chrono::milliseconds(50));
      clock.Advance(10);
    }
    // A failed ASSERT returns from this helper only. The calling test goes on with its next line.
    ASSERT_GE(camera->GetImageCounter(), images);
  }
  // A window's job held by the test: the window lets go of a job once it
  // sees it finished, which may be before the test looks.
  struct HeldJob {
    explicit HeldJob(IBackgroundJob* held) : job(held) {
      if (job) job->AddRef();
    }
    ~HeldJob() {
      if (job) job->Release();
    }
    // A copy would release the same reference a second time.
    HeldJob(const HeldJob&) = delete;
    HeldJob& operator=(const HeldJob&) = delete;
    IBackgroundJob* job;
  };
  // The job looks at the camera every 200 ms of the test clock.
  bool WaitFinished(IBackgroundJob* job) {
    if (!job) return false;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // With one look every 200 ms and steps of 10, about 20 rounds pass between two looks of the
    // job, so it can end well after the camera has counted the image.
    while (!job->IsFinished() && std::chrono::steady_clock::now() < limit) {
      clock.WaitForTimedWaiters(1, std::chrono::milliseconds(50));
      clock.Advance(10);
    }
    return job->IsFinished();
  }
  DezirevSettings SmallImage() {
    DezirevSettings settings;
    settings.sizeX = 64;
    settings.sizeY = 20;
    settings.exposureTime = 30;
    return settings;
  }

  yrel::platform::ManualClock clock;
  HMODULE simulator = nullptr;
  int (*pattern)(int, int, int) = nullptr;
  std::unique_ptr<CDarvoSessionApp> app;
  IDarvo* darvo = nullptr;
  CDarvoSessionRoot* root = nullptr;
  CSessionOperations* operations = nullptr;
};

TEST_F(CameraGrabTest, TheCameraControlLoadsTheCameraAndOpensOneDialog) {
  SHORT opened = 0;
  ASSERT_EQ(darvo->CameraControl(&opened), S_OK);
  // Automation answers with -1, the value of VARIANT_TRUE, while the operations' own call answers
  // with 1.
  EXPECT_EQ(opened, -1);
  ASSERT_NE(operations->GetCamera(), nullptr);
  EXPECT_TRUE(operations->GetCamera()->IsLoaded());
  EXPECT_EQ(operations->CameraControl(), 1);
  EXPECT_EQ(operations->GetDialogCount(), 1) << "a second request brings the open dialog to the top";
}

TEST_F(CameraGrabTest, ASingleGrabIntoANewWindowDeliversOneImage) {
  ASSERT_EQ(operations->CameraControl(), 1);
  // The second argument asks for Focus instead of a single image, the third for a new window
  // instead of the current one.
  CRecordingDocument* window = operations->GrabCamera(SmallImage(), FALSE, TRUE);
  ASSERT_NE(window, nullptr);
  // Searching backwards from position 0 can match only at the start, so this tests a prefix and
  // leaves room for whatever follows it in the title.
  EXPECT_EQ(std::string(window->GetTitle()).rfind("Unnamed", 0), 0u) << window->GetTitle();
  CImageDataStore* store = window->PeekMainStore();
  ASSERT_NE(store, nullptr);
  const CImageGeometry& geometry = store->GetGeometry();
  EXPECT_EQ(geometry.m_nSamples, 64u);
  EXPECT_EQ(geometry.m_nLines, 20u);
  EXPECT_EQ(geometry.m_nChannels, 1u);
  EXPECT_EQ(geometry.GetChannelDataType(0), 2) << "12 bits in 16-bit words";
  HeldJob held(window->GetCurrentScanJob());
  ASSERT_NE(held.job, nullptr);
  ExposeUntil(1);
  // The camera's count alone does not mean that the lines are in the store. They are read only
  // once the job has finished.
  ASSERT_TRUE(WaitFinished(held.job));
  std::vector<uint16_t> line(64);
  for (int y = 0; y < 20; ++y) {
    ASSERT_TRUE(store->ReadLine(0, 0, 0, y, 64, 2, line.data()));
    for (int x = 0; x < 64; ++x) ASSERT_EQ(line[x], pattern(x, y, 0)) << x << "," << y;
  }
  Pump();
}

TEST_F(CameraGrabTest, BinningShrinksTheImageAndSetsTheSpacing) {
  ASSERT_EQ(operations->CameraControl(), 1);
  DezirevSettings settings;
  settings.binning = 2;
  CRecordingDocument* window = operations->GrabCamera(settings, FALSE, TRUE);
  ASSERT_NE(window, nullptr);
  // 1317 by 1035 camera pixels, the size the dialog opens with, halve to 658.5 and 517.5, and the
  // incomplete last pixel is dropped.
  EXPECT_EQ(window->PeekMainStore()->GetGeometry().m_nSamples, 658u);
  EXPECT_EQ(window->PeekMainStore()->GetGeometry().m_nLines, 517u);
  HeldJob held(window->GetCurrentScanJob());
  // The geometry is already fixed when the grab starts, so no image is needed here and the job is
  // simply asked to end.
  window->RequestStopFirstJob();
  ASSERT_TRUE(WaitFinished(held.job));

  DezirevSettings one;
  one.adaptorMagnification = 1.0;
  // The spacing is 6.8 times the binning, divided by objective and adaptor magnification: 6.8 * 1
  // / (10 * 1) = 0.68.
  EXPECT_NEAR(CCameraGrabJob::PixelSpacing(one, 10.0), 0.68, 1e-12);
  // Zero, negative, tiny, NaN and infinite magnifications all fall back to 1, which keeps the
  // spacing finite and above zero.
  for (double unusable : {0.0005, 0.0, -10.0, std::nan(""), HUGE_VAL})
    EXPECT_NEAR(CCameraGrabJob::PixelSpacing(one, unusable), 6.8, 1e-12) << unusable << " counts as 1x";
  one.binning = 2;
  one.adaptorMagnification = 0.5;
  // 6.8 * 2 / (10 * 0.5) = 13.6 / 5 = 2.72.
  EXPECT_NEAR(CCameraGrabJob::PixelSpacing(one, 10.0), 2.72, 1e-12);
}

TEST_F(CameraGrabTest, FocusRunsUntilStoppedAndAGrabMeanwhileOnlyBeeps) {
  ASSERT_EQ(operations->CameraControl(), 1);
  CRecordingDocument* window = operations->GrabCamera(SmallImage(), TRUE, TRUE);
  ASSERT_NE(window, nullptr);
  HeldJob held(window->GetCurrentScanJob());
  IBackgroundJob* job = held.job;
  ASSERT_NE(job, nullptr);
  // A single grab would end after one image, so the second one shows that Focus repeats.
  ExposeUntil(2);
  EXPECT_FALSE(job->IsFinished()) << "Focus goes on";
  const unsigned beeps = yrel::platform::BeepCount();
  // While a job has the camera, a grab opens no window and returns null. The beep count is
  // compared with its value just before, since it may not start at zero.
  EXPECT_EQ(operations->GrabCamera(SmallImage(), FALSE, TRUE), nullptr);
  EXPECT_EQ(yrel::platform::BeepCount(), beeps + 1);
  // This only requests the stop. The clock must still move before the job notices it and ends.
  window->RequestStopFirstJob();
  ASSERT_TRUE(WaitFinished(job));
  EXPECT_FALSE(operations->GetCamera()->GetEnableAcquireImage()) << "the camera was stopped before the job ended";
  Pump();
}

TEST_F(CameraGrabTest, AGrabIntoAScannedWindowLeavesOnlyTheCameraDescription) {
  RegisterImageWindowViews();  // windows with frames, which a grab may reuse
  // A destructor clears the factory even when an ASSERT leaves the test early. Otherwise the
  // registration would carry over into later tests.
  struct Unregister {
    ~Unregister() { CImageWindowPart::SetFactory(nullptr); }
  } unregister;
  ASSERT_EQ(operations->CameraControl(), 1);
  // Set on the session's recording, not the window's. The grab is expected to copy it into the
  // window's own description.
  root->EnsureSessionRecording()->SetAvailableObjective("Plan 20x/0.5");
  CRecordingDocument* window = operations->GrabCamera(SmallImage(), FALSE, TRUE);
  ASSERT_NE(window, nullptr);
  {
    HeldJob held(window->GetCurrentScanJob());
    ExposeUntil(1);
    ASSERT_TRUE(WaitFinished(held.job));
  }
  COleRecording* own = nullptr;
  // Hands out a counted reference, which is why each of the two calls in this test is paired with
  // a Release.
  ASSERT_TRUE(window->PeekMainStore()->GetRecording(&own));
  // What a scan would have left in the window.
  own->SetScanMode("Stack");
  own->SetSpecialScanMode("ZScanner");
  own->SetPlanesPerVolume(20);
  own->SetPlaneSpacing(0.4);
  ASSERT_TRUE(own->AddTrackWithDataChannel("Track 2", "ChS1"));
  own->Release();

  // A grab without a new window goes into the session's current document, so the scanned window
  // has to be made current first.
  root->SetCurrentDocument(window);
  DezirevSettings settings = SmallImage();
  settings.sizeX = 40;
  ASSERT_EQ(operations->GrabCamera(settings, FALSE, FALSE), window) << "the window is grabbed into again";
  HeldJob again(window->GetCurrentScanJob());
  // The clock has not moved since the second grab began, so these checks show that the description
  // is rewritten at the start of the grab and not when its image arrives.
  ASSERT_TRUE(window->PeekMainStore()->GetRecording(&own));
  EXPECT_STREQ(own->GetScanMode(), "TV");
  EXPECT_STREQ(own->GetSpecialScanMode(), "");
  EXPECT_EQ(own->GetPlanesPerVolume(), 1);
  EXPECT_EQ(own->GetSamplesPerLine(), 40);
  EXPECT_STREQ(own->GetAvailableObjective(), "Plan 20x/0.5");
  COleTracks* tracks = own->GetTrackList();
  ASSERT_EQ(tracks->GetCount(), 1) << "no track of the old scan";
  auto* track = static_cast<COleTrack*>(tracks->GetItemAt(0));
  EXPECT_STREQ(track->GetName(), "TV");
  ASSERT_EQ(track->DetectionChannels()->GetCount(), 1);
  EXPECT_STREQ(static_cast<COleDetectionChannel*>(track->DetectionChannels()->GetItemAt(0))->GetName(), "Ch1");
  ASSERT_EQ(track->DataChannels()->GetCount(), 1);
  auto* data = static_cast<COleDataChannel*>(track->DataChannels()->GetItemAt(0));
  EXPECT_EQ(data->GetColorRef(), 0x00FFFFFF);
  EXPECT_EQ(data->GetBitsPerSample(), 12);
  // No objective is read without the hardware: the spacing is that of 1x.
  EXPECT_NEAR(own->GetSampleSpacing(), 6.8, 1e-12);
  EXPECT_NEAR(own->GetLineSpacing(), 6.8, 1e-12);
  own->Release();
  // The image's voxels: the camera pixel across, a fresh recording's section spacing (1 um) in depth.
  double voxelX = 0, voxelY = 0, voxelZ = 0;
  window->PeekMainStore()->GetVoxelSize(voxelX, voxelY, voxelZ);
  // The recording holds micrometres and the store metres, so 6.8 becomes 6.8e-6.
  EXPECT_NEAR(voxelX, 6.8e-6, 1e-15);
  EXPECT_NEAR(voxelY, 6.8e-6, 1e-15);
  // The 0.4 set above would have shown up here as 4e-7. It must not survive the grab.
  EXPECT_NEAR(voxelZ, 1e-6, 1e-15);
  // The camera's counter runs on across grabs: the first grab left it at 1, so 2 means one new
  // image.
  ExposeUntil(2);
  ASSERT_TRUE(WaitFinished(again.job));
  Pump();
}

TEST_F(CameraGrabTest, AClosedCameraControlLeavesTheSessionsListAndOpensAnew) {
  ASSERT_EQ(operations->CameraControl(), 1);
  auto* first = static_cast<CPhotometricsDialog*>(operations->ActivateDialogOfClass(RUNTIME_CLASS(CPhotometricsDialog)));
  ASSERT_NE(first, nullptr);
  // The handle is copied because the dialog object must not be touched once the close has been
  // handled.
  HWND firstWindow = first->m_hWnd;
  ::SendMessageA(firstWindow, WM_COMMAND, MAKEWPARAM(CPhotometricsDialog::kClose, BN_CLICKED), 0);
  EXPECT_EQ(operations->GetDialogCount(), 0);
  EXPECT_FALSE(::IsWindow(firstWindow));
  EXPECT_EQ(operations->ActivateDialogOfClass(RUNTIME_CLASS(CPhotometricsDialog)), nullptr);

  ASSERT_EQ(operations->CameraControl(), 1);
  auto* second = static_cast<CPhotometricsDialog*>(operations->ActivateDialogOfClass(RUNTIME_CLASS(CPhotometricsDialog)));
  ASSERT_NE(second, nullptr);
  ASSERT_NE(second->m_hWnd, nullptr);
  ::SendMessageA(second->m_hWnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  EXPECT_EQ(operations->GetDialogCount(), 0) << "Escape closes it too";
  // Logging out after the close destroys nothing twice.
  SHORT ok = 0;
  EXPECT_EQ(darvo->Logout(&ok), S_OK);
  operations = nullptr;
}

// Each time is turned into a slider position and back, so the result is the step that the slider
// can actually show.
TEST(CameraExposureSteps, TimesGoToTheNearerStepAndHalfwayToTheLower) {
  // 62 and 63 lie on either side of 62.5, the middle between 50 and 75, so they part to 50 and 75.
  // 25 is exactly halfway between two steps and goes down to 20. Times beyond the ends take 10 or
  // 30000.
  struct Case {
    int time, shown;
  } cases[] = {{63, 75}, {70, 75}, {62, 50}, {25, 20}, {5, 10}, {10, 10}, {40000, 30000}, {30000, 30000}};
  for (const Case& c : cases)
    EXPECT_EQ(CPhotometricsDialog::ExposureTime(CPhotometricsDialog::ExposurePosition(c.time)), c.shown) << c.time;
  // Positions outside the table are held at its first and last step.
  EXPECT_EQ(CPhotometricsDialog::ExposureTime(-3), 10);
  EXPECT_EQ(CPhotometricsDialog::ExposureTime(99), 30000);
}

}  // namespace

namespace {

TEST_F(CameraGrabTest, TheDialogKeepsConfigurationsAndTheLightReferenceFollowsTheExposure) {
  CreateDirectoryPath("C:\\DEZIREV\\", TRUE);
  // With a file left from an earlier run, the check that Store writes one would prove nothing.
  DeleteFileA("C:\\DEZIREV\\Cells.ziz");
  ASSERT_EQ(operations->CameraControl(), 1);
  auto* dialog = static_cast<CPhotometricsDialog*>(operations->ActivateDialogOfClass(RUNTIME_CLASS(CPhotometricsDialog)));
  ASSERT_NE(dialog, nullptr);
  HWND hwnd = dialog->m_hWnd;
  auto click = [&](int id) { ::SendMessageA(hwnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); };
  // Setting the text from code clears the edit's modified flag, so the flag is set afterwards and
  // before the focus notice, to look like typing. The messages are sent, not posted, so the dialog
  // has dealt with them on return.
  auto type = [&](int id, const char* text) {
    ::SetDlgItemTextA(hwnd, id, text);
    ::SendMessageA(::GetDlgItem(hwnd, id), EM_SETMODIFY, TRUE, 0);
    ::SendMessageA(hwnd, WM_COMMAND, MAKEWPARAM(id, EN_KILLFOCUS), reinterpret_cast<LPARAM>(::GetDlgItem(hwnd, id)));
  };
  ::SetDlgItemTextA(hwnd, CPhotometricsDialog::kConfigurations, "Cells");
  type(CPhotometricsDialog::kExposureEdit, "1500");
  click(CPhotometricsDialog::kStore);
  ASSERT_EQ(dialog->Configurations().size(), 1u);
  EXPECT_EQ(dialog->Configurations()[0].exposureTime, 1500);
  EXPECT_NE(GetFileAttributesA("C:\\DEZIREV\\Cells.ziz"), INVALID_FILE_ATTRIBUTES);

  // A different value is put in first, so that Apply has something to replace.
  type(CPhotometricsDialog::kExposureEdit, "20");
  EXPECT_EQ(dialog->Settings().exposureTime, 20);
  ::SetDlgItemTextA(hwnd, CPhotometricsDialog::kConfigurations, "Cells");
  click(CPhotometricsDialog::kApply);
  EXPECT_EQ(dialog->Settings().exposureTime, 1500) << "Apply takes the stored values";
  char shown[16] = {};
  ::GetDlgItemTextA(hwnd, CPhotometricsDialog::kExposureEdit, shown, sizeof shown);
  EXPECT_STREQ(shown, "1500");

  // The light reference exposes at once; a new exposure time clears it.
  std::atomic<bool> exposing{true};
  // The click below returns only after the exposure, so this thread cannot move the clock
  // meanwhile and a second one has to do it.
  std::thread ticker([&] {
    while (exposing) {
      // The wait is bounded, so the loop also sees the flag fall when nobody is waiting on the
      // clock.
      clock.WaitForTimedWaiters(1, std::chrono::milliseconds(20));
      clock.Advance(10);
    }
  });
  click(CPhotometricsDialog::kLight);
  // The ticker uses locals of this test and must be joined before they go. No ASSERT may stand
  // between its start and the join, since leaving with a joinable thread terminates the program.
  exposing = false;
  ticker.join();
  EXPECT_EQ(dialog->Settings().lightReference, 1);
  EXPECT_EQ(operations->GetCamera()->GetImageCounter(), 1) << "one light reference exposure";
  type(CPhotometricsDialog::kExposureEdit, "3000");
  EXPECT_EQ(dialog->Settings().lightReference, 0);

  // Drops earlier UI calls, so the last entry read below comes from this Apply.
  yrel::platform::TakeUiCalls();
  ::SetDlgItemTextA(hwnd, CPhotometricsDialog::kConfigurations, "Missing");
  click(CPhotometricsDialog::kApply);
  auto calls = yrel::platform::TakeUiCalls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back().text, "Configuration to load must exist :\n\"Missing\"");
  ::SetDlgItemTextA(hwnd, CPhotometricsDialog::kConfigurations, "Cells");
  // Delete has to remove both the entry in the dialog's list and its file.
  click(CPhotometricsDialog::kDelete);
  EXPECT_TRUE(dialog->Configurations().empty());
  EXPECT_EQ(GetFileAttributesA("C:\\DEZIREV\\Cells.ziz"), INVALID_FILE_ATTRIBUTES);
}


TEST_F(CameraGrabTest, TheDialogsSlidersMoveTheirValuesAndTheGrabTakesThem) {
  ASSERT_EQ(operations->CameraControl(), 1);
  auto* dialog = static_cast<CPhotometricsDialog*>(operations->ActivateDialogOfClass(RUNTIME_CLASS(CPhotometricsDialog)));
  ASSERT_NE(dialog, nullptr);
  HWND hwnd = dialog->m_hWnd;
  using D = CPhotometricsDialog;
  auto position = [&](int slider) { return ::SendDlgItemMessageA(hwnd, slider, TBM_GETPOS, 0, 0); };
  auto shown = [&](int edit) {
    char text[16] = {};
    ::GetDlgItemTextA(hwnd, edit, text, sizeof text);
    return std::string(text);
  };
  // A slider dragged to a position, as the trackbar reports it.
  auto slide = [&](int slider, int to) {
    // TBM_SETPOS moves the thumb without notifying the parent, so the scroll message is sent by
    // hand. Its last parameter, the control's handle, tells the dialog which slider moved.
    HWND control = ::GetDlgItem(hwnd, slider);
    ::SendMessageA(control, TBM_SETPOS, TRUE, to);
    ::SendMessageA(hwnd, WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, to), reinterpret_cast<LPARAM>(control));
  };
  // The opening values are the full image, no binning and the whole 12-bit range, where 4095 is
  // 2^12 - 1.
  struct Row {
    int slider, edit, opened;
  } rows[] = {{D::kSizeXSlider, D::kSizeXEdit, 1317}, {D::kSizeYSlider, D::kSizeYEdit, 1035},
              {D::kBinningSlider, D::kBinningEdit, 1}, {D::kMinimumSlider, D::kMinimumEdit, 0},
              {D::kMaximumSlider, D::kMaximumEdit, 4095}};
  for (const Row& r : rows) EXPECT_EQ(position(r.slider), r.opened) << "slider " << r.slider << " shows its value";

  slide(D::kSizeXSlider, 200);
  slide(D::kSizeYSlider, 60);
  slide(D::kMaximumSlider, 3000);
  EXPECT_EQ(dialog->Settings().sizeX, 200);
  EXPECT_EQ(shown(D::kSizeXEdit), "200");
  EXPECT_EQ(dialog->Settings().sizeY, 60);
  EXPECT_EQ(dialog->Settings().maximumLevel, 3000);
  EXPECT_EQ(shown(D::kMaximumEdit), "3000");
  // A light reference no longer matches once the binning moved.
  dialog->Settings().lightReference = 1;
  slide(D::kBinningSlider, 2);
  EXPECT_EQ(dialog->Settings().binning, 2);
  EXPECT_EQ(shown(D::kBinningEdit), "2");
  EXPECT_EQ(dialog->Settings().lightReference, 0);

  ::SendMessageA(hwnd, WM_COMMAND, MAKEWPARAM(D::kGrabNew, BN_CLICKED), 0);
  // The button hands back no window, but a grab into a new one makes it the session's current
  // document.
  CRecordingDocument* window = root->GetCurrentDocument();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->PeekMainStore()->GetGeometry().m_nSamples, 100u) << "200 camera pixels binned by 2";
  EXPECT_EQ(window->PeekMainStore()->GetGeometry().m_nLines, 30u);
  HeldJob held(window->GetCurrentScanJob());
  ASSERT_NE(held.job, nullptr);
  ExposeUntil(1);
  ASSERT_TRUE(WaitFinished(held.job));
  Pump();
}

}  // namespace
