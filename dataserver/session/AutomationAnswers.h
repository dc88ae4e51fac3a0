#pragma once
// The session root's automation boundary: I2 answers (-1 TRUE, 0 FALSE) and
// the guard that turns a delegate's exception (a failing call of another
// server raised as CComErrorException, memory) into FALSE after its report,
// so that none leaves a member.
#include <new>

#include "dataserver/foundation/MessageReporter.h"
#include "platform/afx/Exception.h"

namespace automation {

constexpr SHORT kTrue = -1;
constexpr SHORT kFalse = 0;
inline SHORT Bool(BOOL value) { return value ? kTrue : kFalse; }

// The work's answer, or its type's empty value (FALSE, null) after a report.
template <class Work>
auto Guarded(Work work) -> decltype(work()) {
  try {
    return work();
  } catch (CException* e) {
    e->ReportError();
    e->Delete();
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory();
  }
  return decltype(work()){};
}

}  // namespace automation
