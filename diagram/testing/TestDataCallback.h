#pragma once
// CTestDataCallback: a client's data callback for tests. It serves one
// series of points (x, y) from a table: GetValue answers y by index, the
// range answers the smallest and largest y, and the minimum-maximum
// questions are answered from the points in X order. It counts every call
// and fails a chosen method on request, handing out its own code and text
// through IErrorSource as a client object would.
//
// Owner: the test creates it with one reference (Create) and releases it.
// Threads: the calls it answers come on the test's threads; counters are
// plain integers, read after the calls.
#include <string>
#include <vector>

#include "interfaces/plotwerk/ErrorSource.h"
#include "interfaces/plotwerk/PlotwerkDataCallback.h"

class CTestDataCallback final : public IPlotwerkDataCallback, public IErrorSource {
 public:
  enum Method { kGetValue, kGetMinimum, kGetMaximum, kSupports, kGetPrevious, kGetMinimumMaximum, kGetNext, kMethods };

  // Points with ascending x; ys alone gives x = index.
  static CTestDataCallback* Create(std::vector<double> xs, std::vector<double> ys);

  // From now on `method` fails with code; FetchError hands out code and text.
  void FailWith(Method method, HRESULT code, std::string text);
  void SetSupportsMinimumMaximum(bool supported) { m_supports = supported; }
  int Calls(Method method) const { return m_calls[method]; }
  void ResetCalls();
  // Every StartX asked by GetMinimumMaximum, in order.
  const std::vector<double>& AskedColumns() const { return m_columns; }

  STDMETHODIMP QueryInterface(REFIID riid, void** object) override;
  STDMETHODIMP_(ULONG) AddRef() override { return ++m_refs; }
  STDMETHODIMP_(ULONG) Release() override;
  STDMETHODIMP GetTypeInfoCount(UINT* count) override;
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }

  STDMETHODIMP GetValue(LONG lIndex, double* Value) override;
  STDMETHODIMP GetMinimumValue(double* MinimumValue) override;
  STDMETHODIMP GetMaximumValue(double* MaximumValue) override;
  STDMETHODIMP SupportsMinimumMaximumMode(VARIANT_BOOL* Supported) override;
  STDMETHODIMP GetPrevious(double CurrentX, double* PreviousX, double* PreviousY, VARIANT_BOOL* Present) override;
  STDMETHODIMP GetMinimumMaximum(double StartX, double EndX, double* StartY, double* MinimumY, double* MaximumY,
                                 double* EndY, VARIANT_BOOL* Present) override;
  STDMETHODIMP GetNext(double CurrentX, double* NextX, double* NextY, VARIANT_BOOL* Present) override;

  STDMETHODIMP get_ErrorCode(LONG* Code) override;
  STDMETHODIMP get_ErrorText(BSTR* Text) override;
  STDMETHODIMP_(LONG) GetErrorCode() override { return m_lastCode; }
  STDMETHODIMP FetchError(LONG* Code, BSTR* Text) override;

 private:
  CTestDataCallback(std::vector<double> xs, std::vector<double> ys);
  ~CTestDataCallback() = default;
  // Counts a call; the failure code when the method is set to fail.
  HRESULT Enter(Method method);

  ULONG m_refs = 1;
  std::vector<double> m_xs, m_ys;
  bool m_supports = true;
  int m_calls[kMethods] = {};
  bool m_fails[kMethods] = {};
  HRESULT m_failCode = E_FAIL;
  std::string m_failText;
  HRESULT m_lastCode = 0;
  std::string m_lastText;
  std::vector<double> m_columns;
};
