// A scan over an image the user has not saved, as the session's clients
// meet it: the scan members (a macro's, an automation client's) never ask,
// they scan into the window as they always did; the member the user's scan
// start asks first puts the image's close question and answers the choice
// (Cancel: no scan, No: the scan may go on), and asks nothing while the
// window's live scan still runs or when there is no image to lose.
#include "dataserver/session/tests/client/ClientSession.h"
#include "platform/win/MessageBox.h"
#include "platform/win/UiService.h"

using namespace yrel::session::testing;

namespace {

constexpr DISPID kSaveModifiedBeforeScan = 130;
constexpr SHORT kGoOn = -1, kCancelled = 0;

class UnsavedScanTest : public ClientSession {
 protected:
  void SetUp() override {
    ClientSession::SetUp();
    if (HasFatalFailure()) return;
    BootForFrames(kSamples, kLines);
  }
  LONG Ask() { return CallLong(session, kSaveModifiedBeforeScan); }
};

TEST_F(UnsavedScanTest, OnlyTheUsersStartAsksAndItsAnswerIsTheChoiceOfTheCloseQuestion) {
  ClientPump pump(clock.get());
  CComPtr<IDispatch> first = StartScanning();
  ASSERT_TRUE(first) << Shown();
  ASSERT_TRUE(pump.UntilScanEnds(session));
  Shown();
  // The scan member itself scans over the unsaved image without a question.
  CComPtr<IDispatch> second = StartScanning();
  ASSERT_TRUE(second) << Shown();
  ASSERT_TRUE(pump.UntilScanEnds(session));
  EXPECT_EQ(Shown(), "");
  EXPECT_EQ(CallLong(second, document::kGetFrameWindowHandle), CallLong(first, document::kGetFrameWindowHandle));
  const std::string title = yrel::com::BstrToUtf8(Call(second, document::kTitle).bstrVal);
  ASSERT_EQ(title.substr(title.size() - 2), " *") << title;
  const std::string question = "Save changes in \"" + title.substr(0, title.size() - 2) + "\"?";

  const struct {
    int answer;
    LONG result;
  } choices[] = {{IDCANCEL, kCancelled}, {IDNO, kGoOn}};
  for (const auto& choice : choices) {
    SCOPED_TRACE(choice.answer);
    yrel::platform::SetUiScript({yrel::platform::UiAnswer{choice.answer}});
    EXPECT_EQ(Ask(), choice.result);
    EXPECT_EQ(Shown(), question);
  }
  // The window and its image are left as they were: the question saves and
  // drops nothing by itself.
  EXPECT_EQ(yrel::com::BstrToUtf8(Call(second, document::kTitle).bstrVal), title);

  // A live scan's window: the next scan follows it without a question.
  CComPtr<IDispatch> live = StartScanning(darvo::kStartContinuousScan);
  ASSERT_TRUE(live) << Shown();
  EXPECT_EQ(CallLong(live, document::kIsBusy), -1);
  EXPECT_EQ(Ask(), kGoOn);
  EXPECT_EQ(Shown(), "");
  EXPECT_NE(CallLong(session, darvo::kStopScan, {0.0}), -12345);
  ASSERT_TRUE(pump.UntilScanEnds(session));

  // No image window: nothing to lose, nothing asked.
  EXPECT_EQ(CallLong(session, darvo::kCloseAllImageWindows, {SHORT(0)}), -1);
  EXPECT_EQ(Ask(), kGoOn);
  EXPECT_EQ(Shown(), "");
}

}  // namespace
