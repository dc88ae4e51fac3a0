/*
 * Carries out one request and reply for the AA.MOD commands, emptying the receive queue before
 * sending so that leftover characters are not taken for the new answer.
 */
#include "hardware/light/CmdAOMDriver.h"

#include "platform/base/Clock.h"

namespace yrel::hardware {

bool CCmdAOMDriver::QueryDriver(const std::string& command, std::string* answer, char end) {
  if (!Interface()) {
    ReportErrorCode(211);
    return false;
  }
  Interface()->PurgeReceiveQueue();
  if (!Interface()->Send(command) || !answer) {
    Interface()->FreeLine();
    return false;
  }
  if (command == "e") Sleep(1000);
  *answer = Interface()->ReadAnswer(end, 0);
  return *answer != "Error";
}

}  // namespace yrel::hardware
