/*
 * Drives a command object against a gateway that writes every call into a log, so that a test can
 * compare the exact order of waiting, sending, marking and error-byte queries. SetInterface ties
 * the command object to a gateway and a node index, and the commands and queries then travel
 * through that tie. The gateway's table decides what a query answers, while a recorder collects
 * the reported error texts. The switch for reading error bytes belongs to the interface class
 * rather than to one object, so it has to be reset between tests.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "hardware/interfaces/CmdObject.h"
#include "hardware/interfaces/NullInterface.h"
#include "hardware/testing/ErrorRecorder.h"

using yrel::hardware::CCmdObject;
using yrel::hardware::CiNull;
using yrel::hardware::CInterfaces;
using yrel::hardware::testing::ErrorRecorder;

namespace {

// A CAN gateway that logs every call and answers from a table.
class FakeGateway : public CInterfaces {
 public:
  FakeGateway() : CInterfaces("FakeGateway", 501) {}
  bool SendCmd(const std::string& text) override {
    log.push_back("send " + text);
    return true;
  }
  // A text that is not in the table empties the answer and fails the query. The key must match
  // exactly, including the closing carriage return.
  bool SendCmdWait4Answer(const std::string& text, std::string& answer) override {
    log.push_back("query " + text);
    answer = answers.count(text) ? answers[text] : "";
    return answers.count(text) != 0;
  }
  bool SetNodeTimestamp(int index, long long ticks) override {
    log.push_back("stamp " + std::to_string(index) + " " + std::to_string(ticks));
    return true;
  }
  bool SetNodeMinInterval(int index, double ms) override {
    log.push_back("interval " + std::to_string(index) + " " + std::to_string(int(ms)));
    return true;
  }
  void WaitNodeInterval(int index) override { log.push_back("wait " + std::to_string(index)); }
  void MarkNodeTime(int index) override { log.push_back("mark " + std::to_string(index)); }
  std::string DecodeFaultAnswer(const std::string& answer) override { return "fault(" + answer + ")"; }

  std::vector<std::string> log;
  std::map<std::string, std::string> answers;
};

class CmdObjectTest : public ::testing::Test {
 protected:
  // Without this, a test that turned the switch on would add "query Eb" entries to the logs of the
  // tests after it.
  void TearDown() override { CInterfaces::EnableReadEb(false); }
  // Declared before the command object and therefore destroyed after it, so the pointer given to
  // SetInterface stays valid for the command's whole life.
  FakeGateway gateway;
  CCmdObject command;
  ErrorRecorder errors;
};

TEST_F(CmdObjectTest, WithoutAnInterfaceEveryCommandFails) {
  std::string answer;
  EXPECT_FALSE(command.SendCommand("Ab\r"));
  EXPECT_FALSE(command.QueryCommand("Ab\r", answer));
  EXPECT_EQ(command.LastErrorCode(), 3);
  EXPECT_EQ(errors.Texts(), (std::vector<std::string>{"no Interface", "no Interface"}));
}

TEST_F(CmdObjectTest, CommandsArePacedAndQueriesAreNotMarked) {
  command.SetInterface(&gateway, 7, nullptr, 30);
  gateway.answers["Pq\r"] = "P12";
  std::string answer;
  EXPECT_TRUE(command.SendCommand("Pm5\r"));
  EXPECT_TRUE(command.QueryCommand("Pq\r", answer));
  EXPECT_EQ(answer, "P12");
  // The first two entries come from SetInterface itself, before any command. A command waits,
  // sends and marks; a query only waits.
  EXPECT_EQ(gateway.log, (std::vector<std::string>{"interval 7 30", "stamp 7 0", "wait 7", "send Pm5\r", "mark 7",
                                                   "wait 7", "query Pq\r"}));
  CCmdObject unpaced;
  gateway.log.clear();
  // With an interval of 0 neither the interval nor the timestamp is set on the gateway.
  unpaced.SetInterface(&gateway, 2, nullptr, 0);
  EXPECT_TRUE(gateway.log.empty());
}

TEST_F(CmdObjectTest, ErrorBytesAreReadOnlyWhenEnabledAndOnlyOnCanNodes) {
  gateway.answers = {{"Pq\r", "P1"}, {"Eb\r", "E0"}, {"Fs\r", "F81"}};
  command.SetInterface(&gateway, 1, nullptr, 0);
  EXPECT_TRUE(command.SendCommand("Pm1\r"));
  EXPECT_EQ(gateway.log.size(), 3u);  // wait, send, mark: no error byte

  CInterfaces::EnableReadEb(true);
  gateway.log.clear();
  EXPECT_TRUE(command.SendCommand("Pm1\r"));
  EXPECT_EQ(gateway.log.back(), "query Eb\r");  // a clean byte asks nothing more
  EXPECT_EQ(command.ErrorByteCount(), 0);

  // E5 instead of E0 makes the command ask for the fault as well. The answer F81 passes through
  // DecodeFaultAnswer, giving "E5 fault(F81) " with its closing blank.
  gateway.answers["Eb\r"] = "E5";
  gateway.log.clear();
  EXPECT_TRUE(command.SendCommand("Pm1\r"));
  EXPECT_EQ(gateway.log, (std::vector<std::string>{"wait 1", "send Pm1\r", "mark 1", "query Eb\r", "query Fs\r"}));
  EXPECT_EQ(command.ErrorByteCount(), 1);
  EXPECT_EQ(command.StatusReadCount(), 1);
  EXPECT_TRUE(errors.Contains("Error byte: E5 fault(F81) "));
  EXPECT_EQ(command.TakeLastNodeError(), "E5 fault(F81) ");
  // Taking the text also empties it, so a second call finds nothing.
  EXPECT_EQ(command.TakeLastNodeError(), "");

  std::string answer;
  EXPECT_TRUE(command.QueryCommand("Pq\r", answer));
  EXPECT_EQ(command.ErrorByteCount(), 1);  // queries are not counted
  EXPECT_EQ(command.TotalCount(), 1);

  CiNull null;
  CCmdObject quiet;
  quiet.SetInterface(&null, 0, nullptr, 10);
  // Error-byte reading is still enabled here, yet the null interface's empty answer counts as no
  // error.
  EXPECT_TRUE(quiet.QueryCommand("Eb\r", answer));
  EXPECT_EQ(answer, "");
  std::string text;
  EXPECT_TRUE(quiet.CheckNodeError(&text, true, true));
  EXPECT_EQ(quiet.ErrorByteCount(), 0);
  CCmdObject fresh;
  fresh.SetInterface(&gateway, 1, nullptr, 0);
  EXPECT_FALSE(fresh.CheckNodeError(nullptr, true, true));  // nowhere to put the text
}

TEST_F(CmdObjectTest, BaseOperationsReportAndFail) {
  EXPECT_FALSE(command.IsHwAccessible());
  EXPECT_TRUE(errors.Contains("Base class should not be called!!->CCmdObject::IsHwAccessible()"));
  CInterfaces base;
  // The starting text makes it visible below that the null interface really empties the answer.
  std::string answer = "kept";
  EXPECT_FALSE(base.SendCmd("x"));
  EXPECT_FALSE(base.SendCmdWait4Answer("x", answer));
  EXPECT_FALSE(base.WriteChar('x'));
  EXPECT_EQ(base.TableName(), "Ketra Interfaces");
  CiNull null;
  EXPECT_TRUE(null.SendCmd("x"));
  EXPECT_TRUE(null.SendCmdWait4Answer("x", answer));
  EXPECT_EQ(answer, "");
  EXPECT_EQ(null.Kind(), 503);
}

}  // namespace
