#pragma once
// The hand-over from a second start of a program to its running instance:
// the running instance listens on a local socket named after the program
// folder's shared-object folder and a channel name, so only instances that
// share a program folder (and so a single-instance mutex) meet; a second
// start asks it once to come to the front and waits a bounded time for
// its answer. Only processes of the same user are served.
//
// Owner: the running instance; it stops listening when destroyed. The
// request handler runs on the channel's own thread, one request at a time;
// the answer goes back after it returns. Threads: any.
#include <functional>
#include <memory>
#include <string>

#include "platform/base/WinTypes.h"

namespace yrel::platform {

class CInstanceChannel {
 public:
  CInstanceChannel();
  ~CInstanceChannel();
  CInstanceChannel(const CInstanceChannel&) = delete;
  CInstanceChannel& operator=(const CInstanceChannel&) = delete;

  // Listens under the name; false (last error set) when the name is taken
  // by a listening instance or no socket can be made.
  bool Listen(const std::string& name, std::function<void()> onRequest);
  bool Listening() const;

  // Asks the instance listening under the name to come to the front; true
  // when it answered within the time (milliseconds).
  static bool RequestHandOver(const std::string& name, DWORD timeoutMs);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace yrel::platform
