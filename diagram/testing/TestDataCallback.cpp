/*
 * Answers a chart's data questions from two parallel tables, where entry i of the x table belongs
 * to entry i of the y table. The seven data methods first pass through Enter, which counts the
 * call and, for a method set to fail, copies the planned code and text into the last error and
 * makes the method return before it touches its outputs. That error stays until FetchError or
 * get_ErrorText takes it. The point searches take the x values as ascending and do not sort them.
 */
#include "diagram/testing/TestDataCallback.h"

#include <algorithm>

#include "platform/com/HResult.h"

CTestDataCallback* CTestDataCallback::Create(std::vector<double> xs, std::vector<double> ys) {
  return new CTestDataCallback(std::move(xs), std::move(ys));
}

CTestDataCallback::CTestDataCallback(std::vector<double> xs, std::vector<double> ys)
    : m_xs(std::move(xs)), m_ys(std::move(ys)) {
  // With ys of {5, 7, 9} alone, xs becomes {0, 1, 2}. Given xs are kept as they are; the searches
  // index both tables with one i, so ys needs at least as many entries as xs.
  if (m_xs.empty())
    for (size_t i = 0; i < m_ys.size(); ++i) m_xs.push_back(static_cast<double>(i));
}

// One code and one text serve all failing methods, so a second call replaces them for the first
// method too. ResetCalls does not lift the failure. The code must not be S_OK: the methods go on
// when Enter returns zero.
void CTestDataCallback::FailWith(Method method, HRESULT code, std::string text) {
  m_fails[method] = true;
  m_failCode = code;
  m_failText = std::move(text);
}

void CTestDataCallback::ResetCalls() {
  std::fill(std::begin(m_calls), std::end(m_calls), 0);
  m_columns.clear();
}

HRESULT CTestDataCallback::Enter(Method method) {
  ++m_calls[method];
  if (!m_fails[method]) return S_OK;
  m_lastCode = m_failCode;
  m_lastText = m_failText;
  return m_failCode;
}

STDMETHODIMP CTestDataCallback::QueryInterface(REFIID riid, void** object) {
  if (!object) return E_POINTER;
  // IUnknown is taken from the same base at every request, which gives the single pointer that COM
  // compares for identity.
  if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IPlotwerkDataCallback) {
    *object = static_cast<IPlotwerkDataCallback*>(this);
  } else if (riid == IID_IErrorSource) {
    *object = static_cast<IErrorSource*>(this);
  } else {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

STDMETHODIMP_(ULONG) CTestDataCallback::Release() {
  // The count is kept in a local because m_refs no longer exists after the delete.
  ULONG left = --m_refs;
  if (left == 0) delete this;
  return left;
}

STDMETHODIMP CTestDataCallback::GetTypeInfoCount(UINT* count) {
  if (count) *count = 0;
  return S_OK;
}

// An index outside the table, negative ones included, gives 0.0 with S_OK.
STDMETHODIMP CTestDataCallback::GetValue(LONG lIndex, double* Value) {
  if (HRESULT failed = Enter(kGetValue)) return failed;
  *Value = lIndex >= 0 && static_cast<size_t>(lIndex) < m_ys.size() ? m_ys[static_cast<size_t>(lIndex)] : 0.0;
  return S_OK;
}

STDMETHODIMP CTestDataCallback::GetMinimumValue(double* MinimumValue) {
  if (HRESULT failed = Enter(kGetMinimum)) return failed;
  *MinimumValue = m_ys.empty() ? 0.0 : *std::min_element(m_ys.begin(), m_ys.end());
  return S_OK;
}

STDMETHODIMP CTestDataCallback::GetMaximumValue(double* MaximumValue) {
  if (HRESULT failed = Enter(kGetMaximum)) return failed;
  *MaximumValue = m_ys.empty() ? 0.0 : *std::max_element(m_ys.begin(), m_ys.end());
  return S_OK;
}

STDMETHODIMP CTestDataCallback::SupportsMinimumMaximumMode(VARIANT_BOOL* Supported) {
  if (HRESULT failed = Enter(kSupports)) return failed;
  *Supported = m_supports ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

STDMETHODIMP CTestDataCallback::GetPrevious(double CurrentX, double* PreviousX, double* PreviousY,
                                            VARIANT_BOOL* Present) {
  if (HRESULT failed = Enter(kGetPrevious)) return failed;
  *Present = VARIANT_FALSE;
  // Searching down from the end makes the first x below CurrentX the nearest one: xs {0, 1, 2} and
  // CurrentX 2 give 1. Without such a point only Present is written.
  for (size_t i = m_xs.size(); i-- > 0;)
    if (m_xs[i] < CurrentX) {
      *PreviousX = m_xs[i];
      *PreviousY = m_ys[i];
      *Present = VARIANT_TRUE;
      break;
    }
  return S_OK;
}

STDMETHODIMP CTestDataCallback::GetMinimumMaximum(double StartX, double EndX, double* StartY, double* MinimumY,
                                                  double* MaximumY, double* EndY, VARIANT_BOOL* Present) {
  if (HRESULT failed = Enter(kGetMinimumMaximum)) return failed;
  m_columns.push_back(StartX);
  *Present = VARIANT_FALSE;
  for (size_t i = 0; i < m_xs.size(); ++i) {
    // The range is half open. With xs {0, 1, 2, 3} and ys {5, 2, 8, 4}, [1, 3) gives StartY 2,
    // MinimumY 2, MaximumY 8 and EndY 8.
    if (m_xs[i] < StartX || m_xs[i] >= EndX) continue;
    double y = m_ys[i];
    if (!*Present) {
      *StartY = *MinimumY = *MaximumY = y;
      *Present = VARIANT_TRUE;
    }
    *MinimumY = std::min(*MinimumY, y);
    *MaximumY = std::max(*MaximumY, y);
    *EndY = y;
  }
  return S_OK;
}

STDMETHODIMP CTestDataCallback::GetNext(double CurrentX, double* NextX, double* NextY, VARIANT_BOOL* Present) {
  if (HRESULT failed = Enter(kGetNext)) return failed;
  *Present = VARIANT_FALSE;
  for (size_t i = 0; i < m_xs.size(); ++i)
    if (m_xs[i] > CurrentX) {
      *NextX = m_xs[i];
      *NextY = m_ys[i];
      *Present = VARIANT_TRUE;
      break;
    }
  return S_OK;
}

STDMETHODIMP CTestDataCallback::get_ErrorCode(LONG* Code) {
  if (!Code) return E_INVALIDARG;
  *Code = m_lastCode;
  return S_OK;
}

// Reading the text also clears the stored code, so a caller that wants both reads the code first
// or uses FetchError.
STDMETHODIMP CTestDataCallback::get_ErrorText(BSTR* Text) { return FetchError(nullptr, Text); }

STDMETHODIMP CTestDataCallback::FetchError(LONG* Code, BSTR* Text) {
  if (Code) *Code = m_lastCode;
  if (Text) *Text = yrel::com::BstrFromUtf8(m_lastText);
  m_lastCode = 0;
  m_lastText.clear();
  return S_OK;
}
