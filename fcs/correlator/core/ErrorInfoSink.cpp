/*
 * Sets, clears and reads back the calling thread's COM error information, converting between the
 * callers' UTF-8 and COM's UTF-16.
 */
#include "fcs/correlator/core/ErrorInfoSink.h"

#include "platform/com/Bstr.h"
#include "platform/com/ErrorInfo.h"
#include "platform/com/Utf16.h"

namespace correlix {

void ClearThreadErrorInfo() { SetErrorInfo(0, nullptr); }

void SetThreadErrorInfo(const std::string& description) {
  const std::u16string text = yrel::com::Utf8ToUtf16(description);
  yrel::com::ReportError(E_FAIL, GUID_NULL, u"Correlix", text.c_str());
}

std::string ThreadErrorDescription() {
  IErrorInfo* info = nullptr;
  // GetErrorInfo takes the object out of the thread's slot and passes its reference to the caller,
  // hence the SetErrorInfo and Release below.
  if (GetErrorInfo(0, &info) != S_OK || !info) return std::string();
  BSTR text = nullptr;
  std::string out;
  if (SUCCEEDED(info->GetDescription(&text)) && text) out = yrel::com::Utf16ToUtf8(yrel::com::BstrView(text));
  SysFreeString(text);
  SetErrorInfo(0, info);  // reading leaves it in place
  info->Release();
  return out;
}

}  // namespace correlix
