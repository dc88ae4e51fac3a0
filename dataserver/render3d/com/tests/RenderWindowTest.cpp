// The render window object over a phantom ball: operations that need a
// frame refuse without one, null pointers and a parent that is no window
// are refused, settings and image given before the first frame are used by
// it and carried to the next, events reach advised sinks, the render to a
// bitmap is drawn in a software mode and in mode 4, user settings are held
// and stored, and calls that would replace the frame while it renders are
// refused.
#include "dataserver/render3d/com/RenderWindow.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>
#include <vector>

#include "dataserver/foundation/ProcessorFeatures.h"
#include "dataserver/render3d/core/LibraryMessages.h"
#include "dataserver/render3d/testing/RecordingEventSink.h"
#include "dataserver/render3d/windows/tests/RenderFrameTestSupport.h"
#include "dataserver/render3d/windows/tests/TargetBitmap.h"
#include "interfaces/render3d/RenderWindowEvents.h"
#include "platform/atl/CComPtr.h"
#include "platform/base/ProgramFolder.h"
#include "platform/registry/Hive.h"
#include "platform/win/Controls.h"
#include "platform/win/UiService.h"

namespace yrel::testing {
namespace {

// Drives a render window object over a generated volume and compares its answers, events and
// pixels. A test starts with a window that has no frame; Make hands over the image, creates the
// frame and applies the settings, after which Update starts a render and WaitIdle pumps messages
// until it is over. A recording sink notes the events and, through onEvent, can call back into the
// window while a render is running. The settings key and the recorded error outlive a test, so the
// fixture clears both before and after it.
const char* const kSettingsKey = "Software\\Gorm Kvist Pelm GmbH\\Yrel3D";

using WindowSink = RecordingEventSink;
using yrel::platform::TakeUiCalls;
using yrel::platform::UiCall;
using yrel::platform::UiKind;

class RenderWindowTest : public StoreTest {
 protected:
  // The settings key is deleted before the window object is created, so values stored by an
  // earlier test cannot reach it. The phantom is built here too, but the window gets its image
  // only from Make or from the test itself.
  void SetUp() override {
    StoreTest::SetUp();
    StartRenderWindows();
    ClearRecordedError();
    RegDeleteTreeA(HKEY_CURRENT_USER, kSettingsKey);
    parent = CreateWindowExA(0, "Static", "parent", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 500, 460,
                             nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(parent, nullptr);
    PhantomChannel ball;
    ball.bits = 8;
    ASSERT_TRUE(phantom->Build(24, 20, 16, {ball}));
    ASSERT_EQ(CComObject<CRenderWindow>::CreateInstance(&window), S_OK);
    // CreateInstance gives an object with a reference count of zero; this reference is the
    // fixture's own and is given back in TearDown.
    window->AddRef();
  }
  void TearDown() override {
    // Null when a test has given up the last reference itself. Otherwise the window is released
    // first, while its parent and the phantom's image still exist.
    if (window) window->GetUnknown()->Release();
    DestroyWindow(parent);
    phantom.reset();
    RegDeleteTreeA(HKEY_CURRENT_USER, kSettingsKey);
    ClearRecordedError();
    StoreTest::TearDown();
  }
  // Gives a reference of its own, or null when the query fails, so callers check it before use.
  CComPtr<IRenderProperties> Properties() {
    CComPtr<IDispatch> dispatch;
    EXPECT_EQ(window->get_Properties(&dispatch), S_OK);
    CComPtr<IRenderProperties> properties;
    if (dispatch) dispatch->QueryInterface(IID_IRenderProperties, reinterpret_cast<void**>(&properties));
    return properties;
  }
  // The phantom's settings in the mode, the window made and placed.
  void Make(int mode) {
    // The image goes in before Create so that the new frame has it from the start; the settings
    // come after, because they are written into the frame's own property data. Calling Make again
    // on the same window replaces the frame, as the tests that loop over modes do.
    ASSERT_EQ(window->SetImage(phantom->Image()), S_OK);
    ASSERT_EQ(window->Create(parent), S_OK);
    PhantomSettings(*window->GetFrame()->GetPropertyData(), mode, 1);
    window->GetFrame()->GetPropertyData()->SetRendererType(1);
    ASSERT_EQ(window->Move(0, 0, 464, 436, VARIANT_TRUE), S_OK);
  }
  // Messages are pumped while waiting, and both displays must be idle at once. The frame pointer
  // is captured, so the frame must not be replaced during the wait. Running out of time fails the
  // test.
  void WaitIdle() {
    CRenderWindowFrame* frame = window->GetFrame();
    ASSERT_TRUE(PumpUntil([frame] {
      return !frame->GetHardwareDisplay()->IsBusy() && !frame->GetSoftwareDisplay()->IsBusy();
    }));
  }
  // The point takes a reference but does not own the sink, which is a local of the test. A test
  // therefore unadvises before its sink goes out of scope, or sees to it that the window ends
  // first.
  DWORD Advise(WindowSink& sink) {
    CComPtr<IConnectionPoint> point;
    EXPECT_EQ(window->FindConnectionPoint(DIID_RenderWindowEvents, &point), S_OK);
    DWORD cookie = 0;
    if (point) EXPECT_EQ(point->Advise(&sink, &cookie), S_OK);
    return cookie;
  }
  void Unadvise(DWORD cookie) {
    CComPtr<IConnectionPoint> point;
    ASSERT_EQ(window->FindConnectionPoint(DIID_RenderWindowEvents, &point), S_OK);
    EXPECT_EQ(point->Unadvise(cookie), S_OK);
  }

  HWND parent = nullptr;
  std::unique_ptr<VolumePhantom> phantom = std::make_unique<VolumePhantom>();
  CComObject<CRenderWindow>* window = nullptr;
};

TEST_F(RenderWindowTest, WithoutAFrameTheFrameOperationsRefuseAndTheReadsAnswerNothing) {
  // The out values start different from the expected answers, here a handle of 1, so the checks
  // prove that the calls overwrite them even when they refuse.
  HWND handle = reinterpret_cast<HWND>(1);
  EXPECT_EQ(window->get_Window(&handle), kErrNoRenderWindow);
  EXPECT_EQ(handle, nullptr);
  EXPECT_EQ(window->Move(0, 0, 10, 10, VARIANT_TRUE), kErrNoRenderWindow);
  EXPECT_EQ(window->Update(VARIANT_TRUE), kErrNoRenderWindow);
  TargetBitmap bitmap(8, 8);
  EXPECT_EQ(window->RenderToBitmap(bitmap.Handle()), kErrNoRenderWindow);
  // The refusal is recorded as well as returned.
  EXPECT_EQ(GetRecordedError(), kErrNoRenderWindow);
  LONG width = 0, height = 0;
  EXPECT_EQ(window->GetViewSize(&width, &height), kErrNoRenderWindow);
  VARIANT_BOOL rendering = VARIANT_TRUE;
  EXPECT_EQ(window->get_Rendering(&rendering), S_OK);
  EXPECT_EQ(rendering, VARIANT_FALSE);
  double seconds = -1;
  EXPECT_EQ(window->get_LastRenderTime(&seconds), S_OK);
  EXPECT_EQ(seconds, 0.0);
  VARIANT value;
  VariantInit(&value);
  // Without a frame a renderer value is still a success: a VT_I4 holding 0.
  EXPECT_EQ(window->GetRendererValue(3, &value), S_OK);
  EXPECT_EQ(value.vt, VT_I4);
  EXPECT_EQ(value.lVal, 0);
  LONG bytes = -1;
  // This read fails with E_FAIL, not with the missing-frame code, and still sets its result to 0.
  EXPECT_EQ(window->get_VideoMemorySize(&bytes), E_FAIL);
  EXPECT_EQ(bytes, 0);
}

// The window has no frame here, so E_INVALIDARG from get_Window, GetViewSize and RenderToBitmap
// also shows that the pointer check comes before the frame check, which would answer
// kErrNoRenderWindow.
TEST_F(RenderWindowTest, NullPointersAreRefused) {
  LONG size = 0;
  EXPECT_EQ(window->get_Window(nullptr), E_INVALIDARG);
  EXPECT_EQ(window->GetViewSize(nullptr, &size), E_INVALIDARG);
  EXPECT_EQ(window->GetViewSize(&size, nullptr), E_INVALIDARG);
  EXPECT_EQ(window->RenderToBitmap(nullptr), E_INVALIDARG);
  EXPECT_EQ(window->get_Properties(nullptr), E_INVALIDARG);
  EXPECT_EQ(window->get_Progress(nullptr), E_INVALIDARG);
  EXPECT_EQ(window->get_Rendering(nullptr), E_INVALIDARG);
  EXPECT_EQ(window->get_VideoMemorySize(nullptr), E_INVALIDARG);
  EXPECT_EQ(window->get_LastRenderTime(nullptr), E_INVALIDARG);
  EXPECT_EQ(window->GetRendererValue(0, nullptr), E_INVALIDARG);
  EXPECT_EQ(window->GetRendererName(0, nullptr), E_INVALIDARG);
  EXPECT_EQ(window->GetUserFlag(0, nullptr), E_INVALIDARG);
  EXPECT_EQ(window->get_HwVideoMemoryUsageRatio(nullptr), E_INVALIDARG);
}

TEST_F(RenderWindowTest, TheObjectAnswersForItsInnerObjectsAndOneEventPoint) {
  IUnknown* self = window->GetUnknown();
  for (const IID* iid : {&IID_IRenderProperties, &IID_IRenderProgress, &IID_ISurfaceMeshData,
                         &IID_IConnectionPointContainer}) {
    CComPtr<IUnknown> answer;
    ASSERT_EQ(self->QueryInterface(*iid, reinterpret_cast<void**>(&answer)), S_OK);
    // COM requires a query for IUnknown to give the same pointer from every interface of an
    // object; comparing these pointers is how a client tells that two interfaces belong together.
    CComPtr<IUnknown> identity;
    ASSERT_EQ(answer->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)), S_OK);
    EXPECT_EQ(identity.p, self) << "the inner objects answer with the window's identity";
  }
  CComPtr<IDispatch> progress;
  ASSERT_EQ(window->get_Progress(&progress), S_OK);
  CComPtr<IRenderProgress> record;
  EXPECT_EQ(progress->QueryInterface(IID_IRenderProgress, reinterpret_cast<void**>(&record)), S_OK);
  CComPtr<IConnectionPoint> point;
  EXPECT_EQ(window->FindConnectionPoint(IID_IDispatch, &point), CONNECT_E_NOCONNECTION);
  CComPtr<IEnumConnectionPoints> points;
  ASSERT_EQ(window->EnumConnectionPoints(&points), S_OK);
  // Room for two is offered so that a second point would show up in the count. Next hands out a
  // reference, which is released by hand at the end.
  IConnectionPoint* listed[2] = {};
  ULONG fetched = 0;
  points->Next(2, listed, &fetched);
  ASSERT_EQ(fetched, 1u);
  IID iid{};
  listed[0]->GetConnectionInterface(&iid);
  EXPECT_EQ(iid, DIID_RenderWindowEvents);
  listed[0]->Release();
}

TEST_F(RenderWindowTest, SettingsAndImageGivenBeforeTheFrameAreItsAndSurviveANewFrame) {
  ASSERT_EQ(window->SetImage(phantom->Image()), S_OK);
  // These properties are fetched before there is a frame and used across two Create calls, so the
  // same interface pointer must go on reaching the current settings: 3 set before the first frame,
  // then 5 carried into the second.
  CComPtr<IRenderProperties> properties = Properties();
  ASSERT_TRUE(properties);
  ASSERT_EQ(properties->put_RenderMode(3), S_OK);
  ASSERT_EQ(window->Create(parent), S_OK);
  EXPECT_EQ(window->GetFrame()->GetPropertyData()->GetRenderMode(), 3);
  LONG mode = 0;
  ASSERT_EQ(properties->get_RenderMode(&mode), S_OK);
  EXPECT_EQ(mode, 3);
  ASSERT_EQ(properties->put_RenderMode(5), S_OK);
  EXPECT_EQ(window->GetFrame()->GetPropertyData()->GetRenderMode(), 5) << "the properties work on the frame's";
  HWND first = nullptr;
  ASSERT_EQ(window->get_Window(&first), S_OK);
  EXPECT_EQ(GetParent(first), parent);
  // A handle that is no window: refused, the frame stays.
  EXPECT_EQ(window->Create(reinterpret_cast<HWND>(0x7FFF0001)), E_INVALIDARG);
  HWND still = nullptr;
  ASSERT_EQ(window->get_Window(&still), S_OK);
  EXPECT_EQ(still, first);
  // A valid parent replaces the frame, unlike the refused handle above, which left the first
  // window in place.
  ASSERT_EQ(window->Create(parent), S_OK);
  EXPECT_EQ(window->GetFrame()->GetPropertyData()->GetRenderMode(), 5);
  ASSERT_EQ(properties->get_RenderMode(&mode), S_OK);
  EXPECT_EQ(mode, 5);
  EXPECT_FALSE(IsWindow(first)) << "the old frame's window is gone";
  // The image was handed over: a forced update renders a frame of it.
  WindowSink sink;
  // Advised only after the second Create, so what is counted comes from the frame that replaced
  // the first.
  const DWORD cookie = Advise(sink);
  PhantomSettings(*window->GetFrame()->GetPropertyData(), 3, 1);
  ASSERT_EQ(window->Move(0, 0, 464, 436, VARIANT_TRUE), S_OK);
  ASSERT_EQ(window->Update(VARIANT_TRUE), S_OK);
  EXPECT_TRUE(PumpUntil([&sink] { return sink.Count(kDispidRenderStarted) + sink.Count(kDispidRenderFinished) > 0; }));
  Unadvise(cookie);
}

TEST_F(RenderWindowTest, TheViewIsPlacedAndAUserTurnReachesTheSinks) {
  // Advised before Make, while there is no frame: the connection belongs to the window object and
  // also serves the frame created later.
  WindowSink sink;
  const DWORD cookie = Advise(sink);
  Make(2);
  WaitIdle();
  LONG width = 0, height = 0;
  ASSERT_EQ(window->GetViewSize(&width, &height), S_OK);
  // The view is smaller than the placed window by 28 each way: 464 - 28 = 436 and 436 - 28 = 408.
  EXPECT_EQ(width, 436);
  EXPECT_EQ(height, 408);
  // Making the window may already have fired events, so the reset click is measured against this
  // count.
  const size_t before = sink.ids.size();
  window->GetFrame()->OnCommand(CRenderWindowFrame::kResetButtonId, BN_CLICKED);
  EXPECT_GT(sink.Count(kDispidRenderChanged), 0);
  EXPECT_GT(sink.ids.size(), before);
  Unadvise(cookie);
  // Only the test's own reference is left once the sink is unadvised.
  EXPECT_EQ(sink.refs, 1u);
}

TEST_F(RenderWindowTest, RenderToBitmapDrawsTheBallInASoftwareModeAndInModeFour) {
  for (int mode : {3, 4}) {
    SCOPED_TRACE(mode);
    Make(mode);
    ASSERT_EQ(window->Update(VARIANT_TRUE), S_OK);
    WaitIdle();
    TargetBitmap bitmap(160, 120);
    ASSERT_EQ(window->RenderToBitmap(bitmap.Handle()), S_OK);
    // (80, 60) is the centre of the 160 by 120 bitmap. It must differ from the marker, so
    // something was drawn there, and from black, so it was not just background; the corner must be
    // black.
    EXPECT_NE(bitmap.At(80, 60), TargetBitmap::kMarker);
    EXPECT_NE(bitmap.At(80, 60), 0u) << "the lit ball in the middle";
    EXPECT_EQ(bitmap.At(1, 1), 0u) << "the black background";
  }
}

TEST_F(RenderWindowTest, UserSettingsAreHeldAndStoredForLaterWindows) {
  using S = CRenderWindowSettings;
  Make(2);
  VARIANT_BOOL flag = VARIANT_FALSE;
  ASSERT_EQ(window->GetUserFlag(S::kHwUseDisplayLists, &flag), S_OK);
  // True without anything stored, so the VARIANT_FALSE put next can be told from the default when
  // the later window reads it.
  EXPECT_EQ(flag, VARIANT_TRUE);
  ASSERT_EQ(window->PutUserFlag(S::kHwUseDisplayLists, VARIANT_FALSE), S_OK);
  // A value other than VARIANT_TRUE is accepted: 7 reads back as VARIANT_TRUE from the later
  // window.
  ASSERT_EQ(window->PutUserFlag(S::kDetailsDisplay, 7), S_OK);
  EXPECT_TRUE(window->GetFrame()->GetDetailsDisplay()) << "handed to the frame";
  ASSERT_EQ(window->put_HwVideoMemoryUsageRatio(5000.0), S_OK);
  double ratio = 0;
  ASSERT_EQ(window->get_HwVideoMemoryUsageRatio(&ratio), S_OK);
  EXPECT_EQ(ratio, 1000.0);
  // Valid indexes run from 0 to kFlagCount - 1, so the count itself is the first one refused.
  EXPECT_EQ(window->PutUserFlag(S::kFlagCount, VARIANT_TRUE), E_INVALIDARG);
  // A second object with no frame; it shares nothing with the first but the registry, so its
  // answers show what was stored: the ratio put as 5000 arrives as 1000.
  CComObject<CRenderWindow>* later = nullptr;
  ASSERT_EQ(CComObject<CRenderWindow>::CreateInstance(&later), S_OK);
  later->AddRef();
  EXPECT_EQ(later->GetUserFlag(S::kHwUseDisplayLists, &flag), S_OK);
  EXPECT_EQ(flag, VARIANT_FALSE);
  EXPECT_EQ(later->GetUserFlag(S::kDetailsDisplay, &flag), S_OK);
  EXPECT_EQ(flag, VARIANT_TRUE);
  EXPECT_EQ(later->get_HwVideoMemoryUsageRatio(&ratio), S_OK);
  EXPECT_EQ(ratio, 1000.0);
  later->GetUnknown()->Release();
}

// While it lives, the user hive's file cannot be opened (a folder stands in
// its place), so every registry write fails; the hive comes back after.
class UnwritableUserHive {
 public:
  UnwritableUserHive() {
    // The hives are closed before the file is moved, so that the next registry call has to open
    // the file again and meets the folder instead.
    yrel::platform::CloseAllHives();
    // With an error code passed in, a failed rename, such as when there is no file yet, does not
    // throw. The folder is created in either case.
    std::filesystem::rename(m_file, m_aside, m_error);
    std::filesystem::create_directory(m_file);
  }
  ~UnwritableUserHive() {
    // Undoes the constructor in reverse: close the hives, remove the empty folder, then put the
    // file back.
    yrel::platform::CloseAllHives();
    std::filesystem::remove(m_file);
    // m_error is still clear only if a file was moved aside; otherwise there is nothing to bring
    // back.
    if (!m_error) std::filesystem::rename(m_aside, m_file);
  }
  // A copy would run the destructor's restoring steps a second time.
  UnwritableUserHive(const UnwritableUserHive&) = delete;
  UnwritableUserHive& operator=(const UnwritableUserHive&) = delete;

 private:
  const std::filesystem::path m_file = std::filesystem::path(yrel::platform::ProgramFolder()) / "registry" / "user.db";
  const std::filesystem::path m_aside = std::filesystem::path(yrel::platform::ProgramFolder()) / "registry" / "user.db.aside";
  std::error_code m_error;
};

TEST_F(RenderWindowTest, AFailedRegistryWriteIsReportedAfterTheObjectAndItsFrameTookTheValue) {
  using S = CRenderWindowSettings;
  // The frame is made before the hive is blocked, so the failures below come from the puts alone.
  Make(2);
  {
    // Lives only to the end of this block; the later window and the last put need the hive back.
    UnwritableUserHive blocked;
    // The error code reports only the failed store: the getter and the frame already show the new
    // value, so a caller must not take it to mean that nothing changed.
    ASSERT_EQ(window->put_DetailsDisplay(VARIANT_TRUE), kErrOsError);
    EXPECT_EQ(GetRecordedError(), kErrOsError);
    VARIANT_BOOL flag = VARIANT_FALSE;
    ASSERT_EQ(window->get_DetailsDisplay(&flag), S_OK);
    EXPECT_EQ(flag, VARIANT_TRUE) << "held";
    EXPECT_TRUE(window->GetFrame()->GetDetailsDisplay()) << "handed to the frame";
    ASSERT_EQ(window->put_HwVideoMemoryUsageRatio(0.5), kErrOsError);
    double ratio = 0;
    ASSERT_EQ(window->get_HwVideoMemoryUsageRatio(&ratio), S_OK);
    EXPECT_EQ(ratio, 0.5);
  }
  // Nothing reached the registry: a window made now reads the defaults.
  CComObject<CRenderWindow>* later = nullptr;
  ASSERT_EQ(CComObject<CRenderWindow>::CreateInstance(&later), S_OK);
  later->AddRef();
  // Starts as the opposite of the default, so the read has to write it.
  VARIANT_BOOL flag = VARIANT_TRUE;
  EXPECT_EQ(later->GetUserFlag(S::kDetailsDisplay, &flag), S_OK);
  EXPECT_EQ(flag, VARIANT_FALSE);
  double ratio = 0;
  EXPECT_EQ(later->get_HwVideoMemoryUsageRatio(&ratio), S_OK);
  EXPECT_EQ(ratio, S::kDefaultRatio);
  later->GetUnknown()->Release();
  // And writes work again.
  EXPECT_EQ(window->put_DetailsDisplay(VARIANT_TRUE), S_OK);
}

TEST_F(RenderWindowTest, RendererNamesStartFromNotSupported) {
  BSTR text = nullptr;
  // No frame exists and the index is 9, yet the call succeeds with a text. The caller owns the
  // BSTR and frees it.
  ASSERT_EQ(window->GetRendererName(9, &text), S_OK);
  EXPECT_STREQ(yrel::com::BstrToUtf8(text).c_str(), "Not supported");
  SysFreeString(text);
  text = nullptr;
  ASSERT_EQ(window->GetRendererVersion(9, &text), S_OK);
  // SysStringLen gives 0 for a null BSTR too, so an empty string and a null one both pass.
  EXPECT_EQ(SysStringLen(text), 0u);
  SysFreeString(text);
}

// Calls back into the window from an event fired while RenderToBitmap is still on the stack.
// Replacing the frame or its image at that point would pull them away from the running render, so
// both calls must answer E_UNEXPECTED and the frame pointer must stay the same.
TEST_F(RenderWindowTest, ANewFrameOrImageFromInsideARenderToBitmapIsRefusedAndTheFrameStays) {
  Make(4);
  ASSERT_EQ(window->Update(VARIANT_TRUE), S_OK);
  WaitIdle();
  WindowSink sink;
  const DWORD cookie = Advise(sink);
  // inside limits the callback to events fired during RenderToBitmap, and tried makes it act once,
  // however many events arrive.
  bool inside = false, tried = false;
  HRESULT nestedCreate = S_OK, nestedImage = S_OK;
  CRenderWindowFrame* frame = window->GetFrame();
  sink.onEvent = [&] {
    if (!inside || tried) return;
    tried = true;
    nestedCreate = window->Create(parent);
    nestedImage = window->SetImage(nullptr);
  };
  // A reset click waiting in the queue: the progress dialog's loop delivers
  // it while the render to another size runs, and the frame fires event 1.
  PostMessageA(frame->GetWindow(), WM_COMMAND, CRenderWindowFrame::kResetButtonId, 0);
  // Empties the list of recorded UI calls, so the loop after the render sees only those made from
  // here on.
  TakeUiCalls();
  TargetBitmap bitmap(160, 120);
  inside = true;
  const HRESULT rendered = window->RenderToBitmap(bitmap.Handle());
  inside = false;
  // The callback refers to locals of this test; it is taken off before the remaining checks and
  // the unadvise.
  sink.onEvent = nullptr;
  EXPECT_EQ(rendered, S_OK);
  EXPECT_EQ(window->GetFrame(), frame);
  // Without this check the test could pass with no nested call made, although the two results
  // start as S_OK and would then fail less clearly.
  ASSERT_TRUE(tried) << "the click arrived inside the render";
  EXPECT_EQ(nestedCreate, E_UNEXPECTED);
  EXPECT_EQ(nestedImage, E_UNEXPECTED);
  for (const UiCall& call : TakeUiCalls())
    EXPECT_NE(call.kind, UiKind::Box) << "a refusal only records its error: " << call.text;
  EXPECT_TRUE(IsWindow(frame->GetWindow()));
  Unadvise(cookie);
}

TEST_F(RenderWindowTest, ALastReleaseFromInsideARenderToBitmapWaitsForItsEnd) {
  Make(4);
  ASSERT_EQ(window->Update(VARIANT_TRUE), S_OK);
  WaitIdle();
  WindowSink sink;
  // The cookie is dropped on purpose: nothing unadvises this sink, and its count returning to 1 is
  // the sign that the window has ended.
  Advise(sink);  // the window lets go of its sinks when it ends
  bool inside = false, released = false;
  CComObject<CRenderWindow>* self = window;
  sink.onEvent = [&] {
    if (!inside || released) return;
    // Set before the release, so an event fired from within it cannot release a second time.
    released = true;
    self->GetUnknown()->Release();
  };
  // The reference now belongs to the callback; a pointer left here would make TearDown release the
  // window again.
  window = nullptr;
  PostMessageA(self->GetFrame()->GetWindow(), WM_COMMAND, CRenderWindowFrame::kResetButtonId, 0);
  TargetBitmap bitmap(160, 120);
  inside = true;
  const HRESULT rendered = self->RenderToBitmap(bitmap.Handle());
  inside = false;
  // From here self may no longer be used, as the object ended with the render. The checks look
  // only at the bitmap, the sink and the returned result.
  ASSERT_TRUE(released);
  EXPECT_EQ(rendered, S_OK);
  EXPECT_NE(bitmap.At(80, 60), TargetBitmap::kMarker) << "the render went on to its end";
  EXPECT_EQ(sink.refs, 1u) << "the window ended after the render";
}

TEST_F(RenderWindowTest, AFrameWhoseWindowIsGoneCountsAsNoFrame) {
  Make(2);
  WaitIdle();
  HWND handle = nullptr;
  ASSERT_EQ(window->get_Window(&handle), S_OK);
  // Destroys the window behind the object's back, without a call to it. The object still has to
  // notice, answer as if it had no frame, clear the handle and accept a new Create.
  DestroyWindow(handle);
  EXPECT_EQ(window->get_Window(&handle), kErrNoRenderWindow);
  EXPECT_EQ(handle, nullptr);
  EXPECT_EQ(window->Move(0, 0, 10, 10, VARIANT_TRUE), kErrNoRenderWindow);
  EXPECT_EQ(window->Update(VARIANT_FALSE), kErrNoRenderWindow);
  ASSERT_EQ(window->Create(parent), S_OK) << "a new frame replaces it";
  EXPECT_EQ(window->get_Window(&handle), S_OK);
  EXPECT_TRUE(IsWindow(handle));
}

TEST_F(RenderWindowTest, ReadsOnAnotherThreadGoOnWhileNewFramesReplaceTheOld) {
  Make(2);
  WaitIdle();
  std::atomic<bool> stop{false};
  std::atomic<int> reads{0};
  // The reader makes no assertions; it counts a round only when all three reads succeed and the
  // value is a VT_I4.
  std::thread reader([&] {
    while (!stop) {
      VARIANT_BOOL rendering = VARIANT_FALSE;
      double seconds = 0;
      VARIANT value;
      VariantInit(&value);
      if (window->get_Rendering(&rendering) == S_OK && window->get_LastRenderTime(&seconds) == S_OK &&
          window->GetRendererValue(0, &value) == S_OK && value.vt == VT_I4)
        ++reads;
    }
  });
  // Frames are replaced on the test's own thread, which also pumps their messages; only the plain
  // reads run on the other one.
  for (int i = 0; i < 10; ++i) ASSERT_EQ(window->Create(parent), S_OK);
  // Ten replacements may be over before the reader has done much, so it gets up to ten seconds to
  // pass 100 rounds.
  PumpUntil([&reads] { return reads > 100; }, std::chrono::seconds(10));
  stop = true;
  // The reader uses the window and locals of this test, so it must have ended before they go away.
  reader.join();
  EXPECT_GT(reads.load(), 100);
}

// Mode 3 over a ball that leaves most of the volume empty: where the
// volume holds nothing the picture is the background, as beside the volume,
// in both variants of the object and for one- and two-byte data.
TEST_F(RenderWindowTest, ModeThreeLeavesTheBackgroundUnchangedWhereTheVolumeIsEmpty) {
  // A COLORREF keeps blue in its third byte, while the bitmap's pixels keep it in the lowest: 80
  // is 0x50, hence 0x000050 below.
  constexpr COLORREF kBlue = RGB(0, 0, 80);
  constexpr DWORD kShown = 0x000050;  // the bitmap's blue byte
  for (const ForcedProcessor processor : {ForcedProcessor::Detected, ForcedProcessor::NoMmx})
    for (const int bits : {8, 12}) {
      SCOPED_TRACE(processor == ForcedProcessor::NoMmx ? "plain object" : "the processor's object");
      SCOPED_TRACE(bits);
      // Chosen before Make, so that the frame created there and its renders run under this
      // setting.
      ForceProcessorFeatures(processor);
      phantom = std::make_unique<VolumePhantom>();
      PhantomChannel ball;
      ball.bits = bits;
      ball.radius = 0.2;
      ASSERT_TRUE(phantom->Build(24, 20, 16, {ball}));
      Make(3);
      CComPtr<IRenderProperties> properties = Properties();
      ASSERT_TRUE(properties);
      ASSERT_EQ(properties->put_BackgroundColor(kBlue), S_OK);
      ASSERT_EQ(window->Update(VARIANT_TRUE), S_OK);
      WaitIdle();
      TargetBitmap bitmap(160, 120);
      ASSERT_EQ(window->RenderToBitmap(bitmap.Handle()), S_OK);
      // Lit: any red or green (the white channel's light). A pixel three or
      // more pixels away from every lit one sees only empty samples.
      auto isLit = [&](int x, int y) { return (bitmap.At(x, y) & 0xFFFF00) != 0; };
      // An unlit pixel that is not the exact background colour counts as darkened only when it is
      // away from the light; one beside a lit pixel is left out of all three counts, since the
      // ball's edge may have changed it.
      int background = 0, darkened = 0, lit = 0;
      for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 160; ++x) {
          const DWORD p = bitmap.At(x, y);
          if (isLit(x, y)) {
            ++lit;
            continue;
          }
          bool nearLight = false;
          // Looks at the 7 by 7 block around the pixel. The bounds are tested before isLit, so no
          // pixel outside the bitmap is read.
          for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx)
              nearLight = nearLight || (x + dx >= 0 && x + dx < 160 && y + dy >= 0 && y + dy < 120 && isLit(x + dx, y + dy));
          // Only the first three darkened pixels are printed, while the count goes on for the
          // check below.
          if (p == kShown) ++background;
          else if (!nearLight && ++darkened < 4) ADD_FAILURE() << x << "," << y << ": " << std::hex << p;
        }
      EXPECT_EQ(darkened, 0) << "background pixels changed where nothing lies in front of them";
      EXPECT_GT(lit, 100) << "the ball shows";
      // More than half of the 19200 pixels must be exact background, so a picture lit nearly
      // everywhere cannot pass for lack of pixels to compare.
      EXPECT_GT(background, 160 * 120 / 2);
    }
  // The forced setting is not tied to the fixture, so it is put back here for the tests that
  // follow.
  ForceProcessorFeatures(ForcedProcessor::Detected);
}

}  // namespace
}  // namespace yrel::testing
