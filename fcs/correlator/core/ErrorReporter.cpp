#include "fcs/correlator/core/ErrorReporter.h"

#include <cstdio>

#include "fcs/correlator/core/ErrorInfoSink.h"
#include "platform/base/FormatMessage.h"
#include "platform/base/ModuleThreadLocal.h"
#include "interfaces/correlator/Correlix.h"

namespace correlix {
namespace {

// Message table of the server's codes, by the low 16 bits from 0xF001.
const char* const kServerTexts[] = {
    "fatal error",
    "This operation was not supported",
    "Initialization failed",
    "Threshold to multiple-tau was not set correctly",
    "Number of multiple tau steps was not set correctly",
    "Countrateintegration-time was not set correctly",
    "Oscillator-frequency was not set correctly",
    "AutoCut-differences were not set correctly",
    "The buffersize was not set correctly",
    "The buffersize for buffer A was not set correctly",
    "The buffersize for buffer B was not set correctly",
    "The RawDataBuffer-Filename was not set correctly",
    "The number of the correlation-modules was not set correctly",
    "This correlation-module does not exist",
    "A measuerment is active",
    "There is no measurement active",
    "UserCut and AutoCut cannot be used ",
    "Error in Correlationmodule",
    "The Protocol is different ",
    "A Correlationmodule was not initialized",
    "Timeout for new data",
    "The Construction od the rawdata-word was not correct",
    "the allocated buffer-memory is to large",
    "not enough harddisk space",
    "File-Error",
    "Error in DEZArezadirid",
    "CheckParameter returned FALSE",
    "This module is already initialized",
    "The threshold between linear and multiple tau must be greater then zero",
    "The Result of an equation is not possible",
    "The Density-Integration-Time was not set correctly",
    "The Fit-Model does not exist",
    "A Fit-Module was not initialized",
    "Operation not allowed, while fit is running",
    "The fit was already started",
    "Runoptimization returned FALSE",
    "you tryed to stop a fit, but no fit is running",
    "Fit-Error",
};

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

const char* ErrorReporter::ServerText(HRESULT hr) {
  const ULONG code = static_cast<ULONG>(hr);
  if (code < 0x8000F001u || code > 0x8000F026u) return nullptr;
  return kServerTexts[code - 0x8000F001u];
}

std::string ErrorReporter::MessageText(HRESULT hr) {
  const ULONG code = static_cast<ULONG>(hr);
  if (code > 0x8000F000u && code < 0x8000FFFFu) {
    const char* text = ServerText(hr);
    return text ? text : std::string();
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
