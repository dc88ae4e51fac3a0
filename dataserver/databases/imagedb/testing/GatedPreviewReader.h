#pragma once
// A preview reader double for the database views' workers: every read is
// recorded (any thread), answers a 128 x 128 picture unless told to give
// none, and can be held at a gate until the test opens it or the cancel
// event is set, as a slow file would be.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "dataserver/databases/imagedb/DatabasePreviewReader.h"
#include "platform/base/WaitableObject.h"

class CGatedPreviewReader {
 public:
  struct Read {
    std::string path;
    int timePoint, section;
    bool cancelled;
  };

  // Puts this double in place of the views' reader until destruction.
  CGatedPreviewReader() {
    SetDatabasePreviewReaderMaker([this] { return std::make_unique<Reader>(this); });
  }
  ~CGatedPreviewReader() { SetDatabasePreviewReaderMaker(nullptr); }

  void Hold(bool held) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_held = held;
    m_changed.notify_all();
  }
  // A held read that does not give up when cancelled, as a hung file would.
  void IgnoreCancel(bool ignore) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_ignoreCancel = ignore;
  }
  void AnswerNone(bool none) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_none = none;
  }
  std::vector<Read> Reads() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_reads;
  }
  int Waiting() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_waiting;
  }

 private:
  class Reader : public CNativeFilePreview {
   public:
    explicit Reader(CGatedPreviewReader* owner) : m_owner(owner) {}
    DibPtr ReadPreview(const char* path, int timePoint, int section, const RECT&, HANDLE cancel, bool) override {
      return m_owner->Answer(path, timePoint, section, cancel);
    }

   private:
    CGatedPreviewReader* m_owner;
  };

  DibPtr Answer(const char* path, int timePoint, int section, HANDLE cancel) {
    std::unique_lock<std::mutex> lock(m_lock);
    ++m_waiting;
    bool cancelled = false;
    while (m_held && !(cancelled && !m_ignoreCancel)) {
      m_changed.wait_for(lock, std::chrono::milliseconds(2));
      cancelled = cancelled || WaitForSingleObject(cancel, 0) == WAIT_OBJECT_0;
    }
    --m_waiting;
    m_reads.push_back({path ? path : "", timePoint, section, cancelled});
    if (cancelled || m_none) return nullptr;
    return AllocateDib(128, 128, 24, 0);
  }

  mutable std::mutex m_lock;
  std::condition_variable m_changed;
  bool m_held = false, m_none = false, m_ignoreCancel = false;
  int m_waiting = 0;
  std::vector<Read> m_reads;
};
