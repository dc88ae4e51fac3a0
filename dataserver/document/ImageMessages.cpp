#include "dataserver/document/ImageMessages.h"

#include <cstdio>
#include <mutex>
#include <utility>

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
    report = Sink().report;
  }
  if (report) {
    report(code);
  } else if (!(code & image_messages::kSilent)) {
    std::fprintf(stderr, "image memory: message 0x%08X\n", static_cast<unsigned>(code));
  }
}

bool AskImageQuestion(DWORD code, double first, double second) {
  std::function<bool(DWORD, double, double)> ask;
  {
    std::lock_guard<std::mutex> hold(g_sinkLock);
    ask = Sink().askYesNo;
  }
  // Without a way to ask, the large allocation goes ahead as if Yes was chosen.
  return ask ? ask(code, first, second) : true;
}

ULONGLONG ImagePhysicalMemory() {
  std::function<ULONGLONG()> query;
  {
    std::lock_guard<std::mutex> hold(g_sinkLock);
    query = Sink().physicalMemory;
  }
  return query ? query() : 0;
}
