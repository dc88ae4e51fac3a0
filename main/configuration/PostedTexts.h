#pragma once
// CPostedTexts: the heap copies of names and paths that the configuration
// manager posts to its own thread in a message's lParam. The copies stay
// owned here until the message is handled, so a message that is never taken
// from the queue loses nothing, and an lParam that is not one of ours is
// never freed or read.
//
// Owner: the configuration manager. Threads: the main thread.
#include <memory>
#include <vector>

#include "platform/win/WinUser.h"

class CPostedTexts {
 public:
  // Posts a copy of the text to the thread as the message; false when the
  // copy cannot be made or the post fails (the copy is freed then).
  bool Post(UINT message, const char* text);
  // The copy the lParam names, handed back to the caller; null for an
  // lParam that is not a pending copy.
  std::unique_ptr<char[]> Take(LPARAM lParam);
  size_t Count() const { return m_pending.size(); }

 private:
  std::vector<std::unique_ptr<char[]>> m_pending;
};
