#pragma once
// CFcsWorkQueue: the locked queue of result elements (position, kinetics
// step, repeat, correlation, data set) that a job keeps for its
// announcements to the views and the fit job for its fit requests. The
// head carries no queued entry; its own five values are free for the owner
// (a job keeps its current element there).
//
// Owner: its job. Threads: one thread pushes and another pops; every push
// holds the head's lock for its walk down the list and every pop holds it,
// so entries come out in the order they went in.
#include <memory>
#include <mutex>

#include "platform/base/WinTypes.h"

struct FcsElement {
  LONG position = 0;
  LONG kinetics = 0;
  LONG repeat = 0;
  LONG correlation = 0;
  LONG dataSet = 0;
};

class CFcsWorkQueue {
 public:
  CFcsWorkQueue() = default;
  explicit CFcsWorkQueue(const FcsElement& head) : m_values(head) {}
  ~CFcsWorkQueue();
  CFcsWorkQueue(const CFcsWorkQueue&) = delete;
  CFcsWorkQueue& operator=(const CFcsWorkQueue&) = delete;

  // Appends an entry; FALSE when it cannot be allocated.
  BOOL Push(LONG position, LONG kinetics, LONG repeat, LONG correlation, LONG dataSet);
  BOOL Push(const FcsElement& element) {
    return Push(element.position, element.kinetics, element.repeat, element.correlation, element.dataSet);
  }
  // Takes the first entry; FALSE when the queue is empty.
  BOOL Pop(LONG& position, LONG& kinetics, LONG& repeat, LONG& correlation, LONG& dataSet);
  BOOL Pop(FcsElement& element) {
    return Pop(element.position, element.kinetics, element.repeat, element.correlation, element.dataSet);
  }

  // The head's own values.
  FcsElement GetHead();
  void SetHead(const FcsElement& values);

 private:
  FcsElement m_values;
  std::unique_ptr<CFcsWorkQueue> m_next;
  std::mutex m_lock;
};
