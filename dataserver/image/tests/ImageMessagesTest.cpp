// The image memory's messages reach the user through the data server's
// reporter when no sink replaces it.
#include "dataserver/image/ImageMessages.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "dataserver/foundation/DarvoApp.h"
#include "dataserver/image/ImageDataStore.h"
#include "platform/win/MessageBox.h"
#include "platform/win/UiService.h"

namespace {
class ImageMessagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    yrel::platform::TakeUiCalls();
    // The responder reads answer_ when a box is shown, so a test can change the reply between
    // calls.
    yrel::platform::SetUiResponder([this](const yrel::platform::UiCall&) {
      yrel::platform::UiAnswer a;
      a.result = answer_;
      return a;
    });
    app_ = std::make_unique<CDarvoApp>();
    // Empty callbacks leave messages on their normal path; only the memory size is replaced, by 64
    // * 2^20 bytes, which keeps the texts independent of the machine.
    old_ = SetImageMessageSink({{}, {}, [] { return ULONGLONG{64} << 20; }});
    store_ = new CImageDataStore;
  }
  void TearDown() override {
    store_->Release();
    SetImageMessageSink(old_);
    app_.reset();
    yrel::platform::ClearUiScript();
    yrel::platform::TakeUiCalls();
  }
  int answer_ = IDOK;
  std::unique_ptr<CDarvoApp> app_;
  ImageMessageSink old_;
  CImageDataStore* store_ = nullptr;
};

TEST_F(ImageMessagesTest, ALargeRequestIsAskedWithItsSizes) {
  for (int pressed : {IDNO, IDYES}) {
    answer_ = pressed;
    // 40 planes of 1024 * 1024 one-byte samples are 40 MByte, above half of 64, which is 32. Only
    // the yes button lets the request through.
    EXPECT_EQ(store_->ConfirmMemory(1, 40, 1024, 1024, 1), pressed == IDYES ? 1 : 0);
    // Taking the calls also empties the list, so the second pass again sees exactly one.
    auto calls = yrel::platform::TakeUiCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].style & MB_TYPEMASK, static_cast<UINT>(MB_YESNO));
    EXPECT_NE(calls[0].text.find("size of 40.0 MByte\nexceeds the half"), std::string::npos) << calls[0].text;
    EXPECT_NE(calls[0].text.find("( 64.0 MByte )"), std::string::npos);
  }
}
}  // namespace
