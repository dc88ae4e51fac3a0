/*
 * Passes messages, yes/no questions and memory queries to the process-wide sink, or to the
 * reporter and the system where the sink leaves a function unset.
 */
#include "dataserver/image/ImageMessages.h"

#include <mutex>
#include <utility>

#include "dataserver/foundation/MessageReporter.h"
#include "platform/base/SystemInfo.h"
#include "platform/win/MessageBox.h"

namespace {
std::mutex g_sinkLock;

ImageMessageSink& Sink() {
  static ImageMessageSink sink;
  return sink;
}
}  // namespace

ImageMessageSink SetImageMessageSink(ImageMessageSink sink) {
  std::lock_guard<std::mutex> hold(g_sinkLock);
  return std::exchange(Sink(), std::move(sink));
}

void ReportImageMessage(DWORD code) {
  std::function<void(DWORD)> report;
  {
    std::lock_guard<std::mutex> hold(g_sinkLock);
    // The function is copied under the lock and called after its release, so a callback may itself
    // report or replace the sink without deadlock.
    report = Sink().report;
  }
  if (report)
    report(code);
  else
    ReportMessage(code);
}

bool AskImageQuestion(DWORD code, double first, double second) {
  std::function<bool(DWORD, double, double)> ask;
  {
    std::lock_guard<std::mutex> hold(g_sinkLock);
    ask = Sink().askYesNo;
  }
  if (ask) return ask(code, first, second);
  // The code's own box kind is cleared before the Yes/No kind is put in; its other bits stay.
  const DWORD question = (code & ~kMessageBoxKindMask) | (kBoxKindYesNo << 28);
  return ReportMessage(question, first, second) == IDYES;
}

ULONGLONG ImagePhysicalMemory() {
  std::function<ULONGLONG()> query;
  {
    std::lock_guard<std::mutex> hold(g_sinkLock);
    query = Sink().physicalMemory;
  }
  if (query) return query();
  MEMORYSTATUSEX status{};
  status.dwLength = sizeof status;
  return GlobalMemoryStatusEx(&status) ? status.ullTotalPhys : 0;
}
