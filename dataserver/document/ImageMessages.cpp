#include "dataserver/document/ImageMessages.h"

#include <cstdio>
#include <mutex>
#include <utility>

#include "dataserver/core/SafeString.h"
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
  if (ask) return ask(code, first, second);
  const char* format = nullptr;
  if (code == image_messages::kMemoryOverHalf)
    format =
        "Warning\n \nThe requested memory size of %0.1lf MByte\nexceeds the half of the size of the physical "
        "memory\nof the computer ( %0.1lf MByte )\n \nContinue?";
  else if (code == image_messages::kMemoryOverAll)
    format =
        "Warning\n \nThe requested memory size of %0.1lf MByte\nexceeds the size of the physical memory\nof the "
        "computer ( %0.1lf MByte )\n \nIf continue is selected, this will slow down the system.\n \nContinue?";
  CSafeString text;
  if (!format || !text.Format(format, first, second)) {
    ReportImageMessage(image_messages::kLowOnMemory);
    return false;
  }
  return MessageBoxA(nullptr, text, nullptr, MB_YESNO | MB_ICONQUESTION) == IDYES;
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
