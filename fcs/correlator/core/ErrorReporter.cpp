#include "fcs/correlator/core/ErrorReporter.h"

#include <cstdio>

#include "fcs/correlator/core/ErrorInfoSink.h"
#include "platform/base/FormatMessage.h"
#include "platform/base/Module.h"
#include "platform/base/ModuleThreadLocal.h"
#include "interfaces/correlator/Correlix.h"

namespace correlix {
namespace {


// The system's text of a code, without its line break.
std::string SystemText(HRESULT hr) {
  const char* text = yrel::platform::SystemMessageText(static_cast<DWORD>(hr));
  std::string out = text ? text : "";
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

// This thread's detail for its next report. Not a thread_local object: that
// would keep the correlator loaded.
struct PendingDetail {
  std::string text;
};
YREL_FIRST_STATIC yrel::platform::ModuleThreadLocal<PendingDetail> g_pendingDetails;

}  // namespace

std::string ErrorReporter::MessageText(HRESULT hr) {
  const ULONG code = static_cast<ULONG>(hr);
  if (code > 0x8000F000u && code < 0x8000FFFFu) {
    // The server's own codes: the text in this module's message table.
    char text[256] = {};
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_IGNORE_INSERTS, YREL_THIS_MODULE(),
                                        code & 0xFFFFu, 0, text, sizeof text, nullptr);
    return std::string(text, length);
  }
  std::string text = SystemText(hr);
  if (!text.empty()) return text;
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "Error 0x%08X", static_cast<unsigned>(code));
  return buffer;
}

void ErrorReporter::Clear() {
  if (PendingDetail* pending = g_pendingDetails.Get()) pending->text.clear();
  ClearThreadErrorInfo();
}

void ErrorReporter::SetDetail(const std::string& detail) {
  if (PendingDetail* pending = g_pendingDetails.Get()) pending->text = detail;
}

HRESULT ErrorReporter::Report(HRESULT hr) {
  std::string text = MessageText(hr);
  const PendingDetail* pending = g_pendingDetails.Get();
  if (pending && !pending->text.empty()) text += ": " + pending->text;
  SetThreadErrorInfo(text);
  return hr;
}

}  // namespace correlix
