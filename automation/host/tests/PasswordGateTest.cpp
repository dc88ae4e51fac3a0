// The service-password gate and its question, scripted: the entry in any
// letter case, a wrong entry answered with the message and the question
// kept, unlimited tries with a growing wait on the test clock, the grant
// for the run, the switch that turns the password off, the place kept, and
// the password kept only as a salted hash in the program folder, and a bad
// settings file refusing every entry with its fault named.
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "automation/VobrinResource.h"
#include "automation/dialogs/ServicePassword.h"
#include "automation/host/tests/HostFixture.h"
#include "automation/tools/Tools.h"
#include "platform/base/ManualClock.h"
#include "platform/testing/TestHome.h"
#include "platform/win/Controls.h"
#include "platform/win/Dialogs.h"

namespace kqv::testing {
namespace {

constexpr const char kIncorrect[] = "Error: \n\rIncorrect Password!\n\r";

class PasswordGate : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    Start();
    kqv::ResetServicePasswordTries();
    CTools::ForgetServicePasswordGrant();
    CTools::SetRegLongValue("UI", "DisableServicePassword", 0);
    std::remove((yrel::testing::TestHome() + "/bin/ServicePassword").c_str());
  }
  void TearDown() override {
    yrel::platform::ClearUiScript();
    // The gate as the other tests of the run expect it: the shipped
    // password, switched on, no failures counted.
    kqv::ResetServicePasswordTries();
    CTools::ForgetServicePasswordGrant();
    CTools::SetRegLongValue("UI", "DisableServicePassword", 0);
    std::remove((yrel::testing::TestHome() + "/bin/ServicePassword").c_str());
    HostTest::TearDown();
  }
  // One entry per press of the question: the text typed, whether the box is
  // ticked, the button; every other box is answered OK and noted.
  struct Entry {
    std::string typed;
    bool tick = false;
    int button = IDC_PASSWORD_OK;
    uint64_t advanceMs = 0;  // the test clock moved before the press
  };
  // A box's text; the host's own error box, a dialog, as its title, a colon and its text.
  static std::string BoxText(const yrel::platform::UiCall& call) {
    if (call.kind != yrel::platform::UiKind::Dialog) return call.text;
    char title[64] = {}, text[512] = {};
    GetWindowTextA(call.window, title, sizeof title);
    GetDlgItemTextA(call.window, IDC_INFOMODAL_TEXT, text, sizeof text);
    return std::string(title) + ": " + text;
  }
  BOOL Ask(std::vector<Entry> entries) {
    size_t next = 0;
    boxes.clear();
    questions = 0;
    yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
      yrel::platform::UiAnswer answer;
      if (call.kind == yrel::platform::UiKind::Dialog && call.caption == "Enter Password") {
        ++questions;
        if (next >= entries.size()) {
          answer.result = IDC_PASSWORD_CANCEL;
          return answer;
        }
        const Entry& e = entries[next++];
        if (clock && e.advanceMs) clock->Advance(e.advanceMs);
        SetDlgItemTextA(call.window, IDC_PASSWORD_TEXT, e.typed.c_str());
        CheckDlgButton(call.window, IDC_PASSWORD_DONT_ASK, e.tick ? BST_CHECKED : BST_UNCHECKED);
        answer.result = e.button;
        typedSeen.push_back(e.typed);
        return answer;
      }
      boxes.push_back(BoxText(call));
      answer.result = IDOK;
      return answer;
    });
    const BOOL result = app->GetKqv().GetTools().DoPasswordCheckDialog();
    yrel::platform::AnswerEveryCall(IDOK);
    return result;
  }
  std::vector<std::string> boxes, typedSeen;
  int questions = 0;
  std::unique_ptr<yrel::platform::ManualClock> clock;
};

TEST_F(PasswordGate, ThePasswordIsTakenInAnyLetterCase) {
  for (const char* typed : {"Kestrel", "KESTREL", "kestrel", "kEsTrEl"}) {
    EXPECT_TRUE(Ask({{typed}})) << typed;
    EXPECT_TRUE(boxes.empty()) << typed;
    EXPECT_EQ(questions, 1);
  }
}

TEST_F(PasswordGate, AWrongEntryIsAnsweredAndTheQuestionStaysForAnotherTry) {
  const struct {
    const char* wrong;
  } cases[] = {{"Kestrel "}, {"Kestre"}, {""}, {"Kestrel1"}};
  for (const auto& c : cases) {
    EXPECT_TRUE(Ask({{c.wrong}, {"Kestrel"}})) << c.wrong;
    EXPECT_EQ(boxes, std::vector<std::string>{kIncorrect}) << c.wrong;
    EXPECT_EQ(questions, 2) << "the question stayed open";
  }
  // Cancel refuses and grants nothing.
  EXPECT_FALSE(Ask({{"Kestrel", true, IDC_PASSWORD_CANCEL}}));
  EXPECT_TRUE(boxes.empty());
  EXPECT_FALSE(Ask({})) << "Cancel at once";
  EXPECT_EQ(questions, 1) << "asked again: nothing was granted";
}

TEST_F(PasswordGate, TriesAreUnlimitedButAfterThreeFailuresEachWaitsLonger) {
  clock = std::make_unique<yrel::platform::ManualClock>(1000000);
  // Three wrong entries cost nothing; the fourth try, right away, must wait a second.
  EXPECT_TRUE(Ask({{"a"}, {"b"}, {"c"}, {"Kestrel"}, {"Kestrel", false, IDC_PASSWORD_OK, 1000}}));
  ASSERT_EQ(boxes.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(boxes.begin(), boxes.begin() + 3), std::vector<std::string>(3, kIncorrect));
  EXPECT_EQ(boxes[3], "Error: \n\rPlease wait 1 seconds before the next try.\n\r");
  EXPECT_EQ(kqv::ServicePasswordFailures(), 0) << "the accepted entry clears the count";
  // The waits grow: 1 s, 2 s, 4 s, 8 s after the third, fourth, fifth and sixth failure.
  const uint64_t waits[] = {0, 0, 1000, 2000, 4000, 8000};
  for (int failure = 0; failure < 6; ++failure) {
    EXPECT_FALSE(kqv::CheckServicePassword("wrong"));
    EXPECT_EQ(kqv::ServicePasswordWaitMs(), waits[failure]) << failure + 1;
    clock->Advance(waits[failure]);
  }
  EXPECT_TRUE(kqv::CheckServicePassword("KESTREL"));
  EXPECT_EQ(kqv::ServicePasswordWaitMs(), 0u);
}

TEST_F(PasswordGate, TheTickedBoxGrantsTheRunAndTheSwitchTurnsThePasswordOff) {
  EXPECT_TRUE(Ask({{"Kestrel", false}}));
  EXPECT_TRUE(Ask({{"Kestrel", false}}));
  EXPECT_EQ(questions, 1) << "without the box the question comes every time";
  EXPECT_FALSE(Ask({{"wrong", true, IDC_PASSWORD_OK}, {"", true, IDC_PASSWORD_CANCEL}})) << "ticked, then Cancel";
  EXPECT_TRUE(Ask({{"Kestrel", true}}));
  EXPECT_TRUE(Ask({}));
  EXPECT_EQ(questions, 0) << "granted for the run";
  CTools::ForgetServicePasswordGrant();
  CTools::SetRegLongValue("UI", "DisableServicePassword", 1);
  EXPECT_TRUE(Ask({}));
  EXPECT_EQ(questions, 0) << "switched off";
}

TEST_F(PasswordGate, TheQuestionReopensWhereItWasClosed) {
  CTools::SaveWindowPosition("Password", 120, 140);
  RECT seen{};
  yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
    yrel::platform::UiAnswer answer;
    if (call.kind == yrel::platform::UiKind::Dialog) {
      GetWindowRect(call.window, &seen);
      SetWindowPos(call.window, nullptr, 200, 150, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
      SetDlgItemTextA(call.window, IDC_PASSWORD_TEXT, "Kestrel");
      answer.result = IDC_PASSWORD_OK;
    }
    return answer;
  });
  EXPECT_TRUE(app->GetKqv().GetTools().DoPasswordCheckDialog());
  EXPECT_EQ(seen.top, 120);
  EXPECT_EQ(seen.left, 140);
  LONG top = 0, left = 0;
  CTools::LoadWindowPosition("Password", &top, &left);
  EXPECT_EQ(top, 150);
  EXPECT_EQ(left, 200);
}

TEST_F(PasswordGate, ANewPasswordIsKeptAsASaltedHashAndNeverAsText) {
  ASSERT_TRUE(kqv::SetServicePassword("Grünspan"));
  std::ifstream in(yrel::testing::TestHome() + "/bin/ServicePassword");
  std::stringstream text;
  text << in.rdbuf();
  const std::string kept = text.str();
  EXPECT_EQ(kept.find("Gr"), std::string::npos);
  EXPECT_EQ(kept.find("span"), std::string::npos);
  EXPECT_FALSE(CTools::RegValueExists("UI", "ServicePassword")) << "nothing in the user's registry";
  EXPECT_TRUE(kqv::CheckServicePassword("GRÜNSPAN")) << "multi-byte letters fold too";
  EXPECT_TRUE(kqv::CheckServicePassword("grünspan"));
  EXPECT_FALSE(kqv::CheckServicePassword("Kestrel")) << "the delivered one no longer holds";
  // A second store of the same text draws a new salt.
  ASSERT_TRUE(kqv::SetServicePassword("Grünspan"));
  std::ifstream again(yrel::testing::TestHome() + "/bin/ServicePassword");
  std::stringstream second;
  second << again.rdbuf();
  EXPECT_NE(second.str(), kept);
  EXPECT_TRUE(kqv::CheckServicePassword("grünspan"));
}

// A settings file the writer did not write (or that cannot be read) takes no
// entry, the delivered password neither, and the question names the fault.
TEST_F(PasswordGate, ABadPasswordFileAcceptsNothingAndSaysWhy) {
  const std::string path = yrel::testing::TestHome() + "/bin/ServicePassword";
  ASSERT_TRUE(kqv::SetServicePassword("Kestrel"));
  std::string good;
  {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    good = text.str();
  }
  ASSERT_EQ(good.size(), 32u + 1 + 64 + 1);
  auto upper = good;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  struct Case {
    const char* name;
    std::string text;
    const char* reason;
  } cases[] = {
      {"empty", "", "it is empty"},
      {"salt alone", good.substr(0, 32), "it holds no hash after the salt"},
      {"short salt", good.substr(1), "its salt is not 32 hexadecimal digits"},
      {"cut hash", good.substr(0, good.size() - 2), "its hash is not 64 hexadecimal digits"},
      {"upper case", upper, "its salt is not 32 hexadecimal digits"},
      {"not hex", good.substr(0, 40) + "g" + good.substr(41), "its hash is not 64 hexadecimal digits"},
      {"two spaces", good.substr(0, 32) + " " + good.substr(32), "its hash is not 64 hexadecimal digits"},
      {"more after", good + "x", "its hash is not 64 hexadecimal digits"},
      {"too long", good + std::string(300, ' '), "it is too long"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out << c.text;
    }
    kqv::ResetServicePasswordTries();
    EXPECT_FALSE(Ask({{"Kestrel"}, {"kestrel"}}));
    EXPECT_EQ(questions, 3) << "the question stays after each refusal";
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[0].find(path), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[0].find(c.reason), std::string::npos) << boxes[0];
    EXPECT_EQ(kqv::ServicePasswordFailures(), 0) << "not the entry's fault";
  }
  // A folder in the file's place is no file either.
  std::remove(path.c_str());
  std::filesystem::create_directory(path);
  EXPECT_FALSE(kqv::CheckServicePassword("Kestrel"));
  EXPECT_NE(kqv::ServicePasswordFileError().find("it is not a file"), std::string::npos);
  std::filesystem::remove(path);
  // The writer's file with a Windows line end still holds; no file at all is the delivered password.
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << good.substr(0, good.size() - 1) << "\r\n";
  }
  EXPECT_TRUE(kqv::CheckServicePassword("KESTREL"));
  EXPECT_EQ(kqv::ServicePasswordFileError(), "");
  std::remove(path.c_str());
  EXPECT_TRUE(kqv::CheckServicePassword("Kestrel"));
}

}  // namespace
}  // namespace kqv::testing
