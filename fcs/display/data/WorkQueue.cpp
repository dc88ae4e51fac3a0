#include "fcs/display/data/WorkQueue.h"

#include <new>

CFcsWorkQueue::~CFcsWorkQueue() {
  // Element by element, so a long queue does not recurse.
  std::unique_ptr<CFcsWorkQueue> rest = std::move(m_next);
  while (rest) rest = std::move(rest->m_next);
}

BOOL CFcsWorkQueue::Push(LONG position, LONG kinetics, LONG repeat, LONG correlation, LONG dataSet) {
  std::unique_ptr<CFcsWorkQueue> element(new (std::nothrow) CFcsWorkQueue(
      FcsElement{position, kinetics, repeat, correlation, dataSet}));
  if (!element) return FALSE;
  std::lock_guard<std::mutex> head(m_lock);
  // Hand over hand down the list: each element is locked while the call
  // passes it; the head stays locked for the whole walk.
  CFcsWorkQueue* at = this;
  std::unique_lock<std::mutex> held;
  while (at->m_next) {
    CFcsWorkQueue* next = at->m_next.get();
    std::unique_lock<std::mutex> nextLock(next->m_lock);
    held = std::move(nextLock);
    at = next;
  }
  at->m_next = std::move(element);
  return TRUE;
}

BOOL CFcsWorkQueue::Pop(LONG& position, LONG& kinetics, LONG& repeat, LONG& correlation, LONG& dataSet) {
  std::lock_guard<std::mutex> head(m_lock);
  if (!m_next) return FALSE;
  std::unique_ptr<CFcsWorkQueue> first = std::move(m_next);
  {
    std::lock_guard<std::mutex> guard(first->m_lock);
    m_next = std::move(first->m_next);
  }
  const FcsElement& values = first->m_values;
  position = values.position;
  kinetics = values.kinetics;
  repeat = values.repeat;
  correlation = values.correlation;
  dataSet = values.dataSet;
  return TRUE;
}

FcsElement CFcsWorkQueue::GetHead() {
  std::lock_guard<std::mutex> head(m_lock);
  return m_values;
}

void CFcsWorkQueue::SetHead(const FcsElement& values) {
  std::lock_guard<std::mutex> head(m_lock);
  m_values = values;
}
