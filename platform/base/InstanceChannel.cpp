/*
 * Lets one process ask another, already running, to hand over, through a Unix stream socket in
 * Linux's abstract namespace. Listen binds the address and starts a thread in Serve;
 * RequestHandOver derives the same address, sends one request byte and waits for one answer byte.
 * The answer is sent after onRequest has returned. The destructor stops the thread through a pipe
 * and joins it before closing the descriptors.
 */
#include "platform/base/InstanceChannel.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/base/LastError.h"
#include "platform/base/NamedObjects.h"
#include "platform/base/Sha256.h"
#include "platform/base/WinError.h"

namespace yrel::platform {
namespace {

constexpr char kRequest = 'A';
constexpr char kAnswer = 'Y';
// How long the running instance waits for the request byte of a caller
// that has connected, in milliseconds.
constexpr int kRequestWaitMs = 2000;

// The socket address: a name in the abstract namespace made of the hash
// of the shared-object folder and the channel name (cut to fit).
bool Address(const std::string& name, sockaddr_un& address, socklen_t& length) {
  DWORD error = 0;
  const std::string folder = SharedObjectFolder(&error);
  if (folder.empty()) {
    SetLastError(error);
    return false;
  }
  static const char kHex[] = "0123456789abcdef";
  std::string text = "yrel.";
  // Hashing gives 64 hex digits however long the folder path is. With "yrel." and the dot that
  // makes 70 characters, which leaves 37 of Linux's 107 for the channel name.
  for (uint8_t byte : Sha256(folder)) {
    text += kHex[byte >> 4];
    text += kHex[byte & 15];
  }
  text += "." + name;
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  const size_t room = sizeof address.sun_path - 1;  // the leading NUL
  if (text.size() > room) text.resize(room);
  std::memcpy(address.sun_path + 1, text.data(), text.size());
  // The kernel compares abstract names over their full given length, so this counts the leading
  // NUL and the text but no padding.
  length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + text.size());
  return true;
}

// Waits for fd to become readable; false on time-out or error.
bool WaitReadable(int fd, int timeoutMs) {
  pollfd entry{fd, POLLIN, 0};
  for (;;) {
    const int ready = poll(&entry, 1, timeoutMs);
    // The end of the stream can count as readable too, so callers still check that read returns a
    // byte.
    if (ready > 0) return (entry.revents & POLLIN) != 0;
    if (ready == 0 || errno != EINTR) return false;
  }
}

// An abstract address has no file permissions, so the user is checked per connection, from the
// credentials the kernel recorded for the peer.
bool SameUser(int fd) {
  ucred peer{};
  socklen_t size = sizeof peer;
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == getuid();
}

}  // namespace

struct CInstanceChannel::State {
  int listener = -1;
  int wake[2] = {-1, -1};
  std::function<void()> onRequest;
  std::thread thread;

  void Serve() {
    for (;;) {
      pollfd entries[2] = {{listener, POLLIN, 0}, {wake[0], POLLIN, 0}};
      if (poll(entries, 2, -1) < 0) {
        if (errno == EINTR) continue;
        return;
      }
      // The stop signal is looked at before the listener, so a waiting caller cannot delay
      // shutdown.
      if (entries[1].revents) return;
      if (!(entries[0].revents & POLLIN)) continue;
      const int caller = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
      if (caller < 0) continue;
      char request = 0;
      // Callers are served one at a time; the limited wait keeps a silent one from blocking the
      // others for good.
      if (SameUser(caller) && WaitReadable(caller, kRequestWaitMs) && read(caller, &request, 1) == 1 &&
          request == kRequest) {
        // Runs on the serving thread. It must not destroy the channel, whose destructor joins this
        // very thread.
        if (onRequest) onRequest();
        // The caller may have given up by now; MSG_NOSIGNAL turns that into an error instead of a
        // SIGPIPE.
        send(caller, &kAnswer, 1, MSG_NOSIGNAL);
      }
      close(caller);
    }
  }
};

CInstanceChannel::CInstanceChannel() = default;

CInstanceChannel::~CInstanceChannel() {
  if (!state_) return;
  if (state_->thread.joinable()) {
    const char stop = 1;
    (void)!write(state_->wake[1], &stop, 1);
    // Serve uses the descriptors until it returns, so they may close only after the join.
    state_->thread.join();
  }
  for (int fd : {state_->listener, state_->wake[0], state_->wake[1]})
    if (fd >= 0) close(fd);
}

bool CInstanceChannel::Listening() const { return state_ && state_->thread.joinable(); }

bool CInstanceChannel::Listen(const std::string& name, std::function<void()> onRequest) {
  if (Listening()) {
    SetLastError(ERROR_ALREADY_EXISTS);
    return false;
  }
  sockaddr_un address{};
  socklen_t length = 0;
  if (!Address(name, address, length)) return false;
  auto state = std::make_unique<State>();
  state->onRequest = std::move(onRequest);
  state->listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (state->listener < 0 || pipe2(state->wake, O_CLOEXEC) != 0) {
    // The error is recorded before the cleanup, because close can change errno.
    SetLastError(ErrorFromErrno(errno));
    for (int fd : {state->listener, state->wake[0], state->wake[1]})
      if (fd >= 0) close(fd);
    return false;
  }
  if (bind(state->listener, reinterpret_cast<const sockaddr*>(&address), length) != 0 ||
      listen(state->listener, 8) != 0) {
    // Here the name is held by a live listener: an abstract name vanishes with its last
    // descriptor, so no stale one can block the bind.
    SetLastError(errno == EADDRINUSE ? ERROR_ALREADY_EXISTS : ErrorFromErrno(errno));
    for (int fd : {state->listener, state->wake[0], state->wake[1]}) close(fd);
    return false;
  }
  // The thread keeps a plain pointer to the State, which stays valid because moving the owning
  // pointer does not move the object.
  State* serving = state.get();
  state->thread = std::thread([serving] { serving->Serve(); });
  state_ = std::move(state);
  return true;
}

bool CInstanceChannel::RequestHandOver(const std::string& name, DWORD timeoutMs) {
  sockaddr_un address{};
  socklen_t length = 0;
  if (!Address(name, address, length)) return false;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  char answer = 0;
  // The steps stop at the first failure, so with nobody listening connect fails and the time-out
  // is not spent. timeoutMs has to cover the other side's onRequest; 0xFFFFFFFF becomes -1, which
  // makes poll wait without limit.
  const bool answered = connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0 &&
                        send(fd, &kRequest, 1, MSG_NOSIGNAL) == 1 &&
                        WaitReadable(fd, static_cast<int>(timeoutMs)) && read(fd, &answer, 1) == 1 &&
                        answer == kAnswer;
  close(fd);
  return answered;
}

}  // namespace yrel::platform
