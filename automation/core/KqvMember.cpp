/*
 * Turns the exception in flight in a member into a COM error object, and converts text to and from
 * BSTRs. ReportCurrentException picks the wording by exception type, and Report sets the error and
 * supplies the HRESULT the member answers.
 */
#include "automation/core/KqvMember.h"

#include <cstdio>
#include <exception>
#include <new>
#include <string>

#include "platform/afx/OleDispatchDriver.h"
#include "platform/com/ErrorInfo.h"
#include "platform/com/Utf16.h"

namespace kqv {
namespace {

std::string Code(HRESULT hr) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(hr));
  return text;
}

HRESULT Report(REFIID iid, const std::string& source, const std::string& description) {
  const std::u16string wideSource = yrel::com::Utf8ToUtf16(source.empty() ? "Vobrin" : source);
  const std::u16string wideText = yrel::com::Utf8ToUtf16(description);
  yrel::com::ReportError(DISP_E_EXCEPTION, iid, wideSource.c_str(), wideText.c_str());
  return DISP_E_EXCEPTION;
}

}  // namespace

HRESULT ReportCurrentException(REFIID iid) noexcept {
  try {
    // Rethrown only to sort it by type. The clauses must run from derived to base, since a leading
    // CException clause would also take the dispatch and OLE exceptions.
    throw;
  } catch (COleDispatchException* e) {
    std::string text = e->m_strDescription.str();
    // A failure without a description shows its code instead, such as "(0x80004005)".
    if (text.empty()) text = "The server reported a failure (" + Code(e->m_scError) + ").";
    const std::string source = e->m_strSource.str();
    // Text and source are copied before this, because Delete may free the exception.
    e->Delete();
    return Report(iid, source, text);
  } catch (COleException* e) {
    const std::string text = "The server call failed (" + Code(e->m_sc) + ").";
    e->Delete();
    return Report(iid, "", text);
  } catch (CException* e) {
    char text[512] = {};
    e->GetErrorMessage(text, sizeof text);
    e->Delete();
    return Report(iid, "", text);
  } catch (const std::bad_alloc&) {
    return Report(iid, "", "Out of memory.");
  } catch (const std::exception& e) {
    return Report(iid, "", e.what());
  } catch (...) {
    return Report(iid, "", "An unexpected error occurred.");
  }
}

}  // namespace kqv

// out must not be null. It is cleared first, so a failed allocation leaves the caller a null BSTR
// and not a stray pointer.
HRESULT KqvPutString(BSTR* out, const char* text) {
  *out = nullptr;
  if (!text) return S_OK;
  *out = yrel::com::BstrFromUtf8(text);
  return *out ? S_OK : kStringNotAllocated;
}

CString KqvText(BSTR text) { return CString(text ? yrel::com::BstrToUtf8(text) : std::string()); }
