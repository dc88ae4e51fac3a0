#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "hardware/core/ErrorHandler.h"
#include "hardware/core/KetraApp.h"
#include "hardware/core/ServerWindow.h"

using yrel::hardware::CErrorHandler;

namespace {

std::vector<std::string> LogLines() {
  std::ifstream in(CErrorHandler::LogPath());
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class ErrorHandlerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    yrel::hardware::SetReportsSuppressed(false);
    std::filesystem::remove(CErrorHandler::LogPath());
  }
};

TEST_F(ErrorHandlerTest, ReportsAreLoggedWithObjectAndLinesAndCountedAtTheEnd) {
  {
    CErrorHandler handler;
    handler.Report("Dsp1", "Communication problem\nCan not transfer firmware to electronics unit");
    handler.Report("SCSI1", "Cant initialize SCSI");
    handler.Report("", "Out of memory");
  }
  auto lines = LogLines();
  ASSERT_GE(lines.size(), 14u);
  // The version is the server module's (its own test reads it there).
  EXPECT_EQ(lines[1], "*** Error Log  KQV7 Ketra-Version: " + yrel::hardware::KetraApplication::VersionText() + " *** ");
  EXPECT_EQ(lines[3], std::string(64, '-'));
  EXPECT_EQ(lines[5].rfind("Time: ", 0), 0u);
  EXPECT_NE(lines[5].find(" Ticks: "), std::string::npos);
  EXPECT_EQ(lines[6], "Object: Dsp1");
  EXPECT_EQ(lines[7], "Communication problem");
  EXPECT_EQ(lines[8], "Can not transfer firmware to electronics unit");
  EXPECT_EQ(lines[9], std::string(64, '-'));
  EXPECT_EQ(lines[11], "Object: SCSI1");
  EXPECT_EQ(lines[15], "Object: CKqv") << "a report without an object is the server's";
  EXPECT_EQ(lines[lines.size() - 2], "3 Errors");
  EXPECT_EQ(lines.back(), "");
}

TEST_F(ErrorHandlerTest, ARunWithoutErrorsLeavesTheLogAsItWas) {
  { std::ofstream(CErrorHandler::LogPath()) << "earlier run\n"; }
  { CErrorHandler handler; }
  EXPECT_EQ(LogLines(), std::vector<std::string>{"earlier run"});
}

TEST_F(ErrorHandlerTest, AnOverlongLogKeepsItsNewestLines) {
  {
    std::ofstream out(CErrorHandler::LogPath());
    for (size_t i = 0; i < CErrorHandler::kTrimAbove + 1; ++i) out << "line " << i << '\n';
  }
  { CErrorHandler handler; }
  auto lines = LogLines();
  ASSERT_EQ(lines.size(), CErrorHandler::kKeepLines);
  EXPECT_EQ(lines.front(), "line " + std::to_string(CErrorHandler::kTrimAbove + 1 - CErrorHandler::kKeepLines));
  EXPECT_EQ(lines.back(), "line " + std::to_string(CErrorHandler::kTrimAbove));
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(CErrorHandler::LogPath()).replace_filename("tmp.log")));
}

TEST_F(ErrorHandlerTest, ALogAtTheLimitIsNotCut) {
  {
    std::ofstream out(CErrorHandler::LogPath());
    for (size_t i = 0; i < CErrorHandler::kTrimAbove; ++i) out << "line\n";
  }
  { CErrorHandler handler; }
  EXPECT_EQ(LogLines().size(), CErrorHandler::kTrimAbove);
}

}  // namespace
