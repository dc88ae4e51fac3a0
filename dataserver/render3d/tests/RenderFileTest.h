#pragma once
// Fixture of the render file tests: every message box recorded, files in
// the test's program folder, their bytes read and written whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dataserver/foundation/testing/ReportingFixture.h"
#include "platform/testing/TestHome.h"

class RenderFileTest : public ReportingTest {
 protected:
  void SetUp() override {
    ReportingTest::SetUp();
    app->SetRegistryKey("Yrel");
    app->m_pszProfileName = "RenderTest";
    std::filesystem::remove_all(Folder());
    std::filesystem::create_directories(Folder());
  }
  void TearDown() override {
    std::filesystem::remove_all(Folder());
    ReportingTest::TearDown();
  }
  // The model folder as a POSIX path and as the program sees it.
  static std::string Folder() { return yrel::testing::TestHome() + "/GLRENDER"; }
  static std::string ProgramPath(const std::string& name) { return "C:\\GLRENDER\\" + name; }
  static std::string PosixPath(const std::string& name) { return Folder() + "/" + name; }

  static std::vector<std::string> Messages() {
    std::vector<std::string> texts;
    for (const auto& call : yrel::platform::TakeUiCalls())
      if (call.kind == yrel::platform::UiKind::Box) texts.push_back(call.text);
    return texts;
  }
  static std::string Bytes(const std::string& name) {
    std::ifstream in(PosixPath(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(PosixPath(name), std::ios::binary) << bytes;
  }
  // Replaces the first occurrence of `from` (which must be there).
  static std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
  }
};
