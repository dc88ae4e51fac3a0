#pragma once
// A stand-in for the 3D rendering library's render series, for tests of the
// data server's render jobs: it has a key-frame count, records what Render
// is given and "renders" by writing, into every line of every output
// channel, the value 10 x (plane + 1) + channel plus the first sample of the
// input's first line, so a test can tell each frame and channel apart and see
// that the input was read. Its progress record takes the abort request.
// Header-only; one object answers both interfaces.
#include <atomic>
#include <cstring>

#include "interfaces/dataserver/ImageBufferLock.h"
#include "interfaces/dataserver/ImageDataProvider.h"
#include "interfaces/render3d/RenderSeries.h"

namespace yrel::testing {

class FakeRenderSeries final : public IRenderSeries, public IRenderProgress {
 public:
  explicit FakeRenderSeries(LONG keyFrames) : keyFrames_(keyFrames) {}

  // IUnknown (shared by both interfaces).
  STDMETHODIMP QueryInterface(REFIID riid, void** object) override {
    if (!object) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IRenderSeries) *object = static_cast<IRenderSeries*>(this);
    else if (riid == IID_IRenderProgress) *object = static_cast<IRenderProgress*>(this);
    else return *object = nullptr, E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs_; }
  STDMETHODIMP_(ULONG) Release() override {
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }

  // IDispatch: no names, no calls by number.
  STDMETHODIMP GetTypeInfoCount(UINT* count) override { return count ? (*count = 0, S_OK) : E_POINTER; }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override { return E_NOTIMPL; }

  // IRenderSeries.
  STDMETHODIMP get_Properties(IDispatch**) override { return E_NOTIMPL; }
  STDMETHODIMP put_Properties(IUnknown*) override { return E_NOTIMPL; }
  STDMETHODIMP get_Count(LONG* count) override {
    if (!count) return E_INVALIDARG;
    if (failCount) return E_FAIL;
    *count = keyFrames_;
    return S_OK;
  }
  STDMETHODIMP put_Count(LONG count) override {
    keyFrames_ = count < 0 ? 0 : count;
    return S_OK;
  }
  STDMETHODIMP get_Frame(LONG, IDispatch**) override { return E_NOTIMPL; }
  STDMETHODIMP put_Frame(LONG, IUnknown*) override { return E_NOTIMPL; }
  STDMETHODIMP GetInterpolatedFrame(IUnknown*, LONG, LONG) override { return E_NOTIMPL; }
  STDMETHODIMP Render(IUnknown* output, IUnknown* input, IUnknown* surface, LONG flags) override {
    ++renders;
    renderedFlags = flags;
    surfaceGiven = surface != nullptr;
    if (!output || !input) return E_INVALIDARG;
    IImageDataProvider* in = nullptr;
    IImageBufferLock* inLock = nullptr;
    IImageDataProvider* out = nullptr;
    IImageBufferLock* outLock = nullptr;
    HRESULT hr = E_NOINTERFACE;
    if (SUCCEEDED(input->QueryInterface(IID_PPV_ARGS(&in))) && SUCCEEDED(input->QueryInterface(IID_PPV_ARGS(&inLock))) &&
        SUCCEEDED(output->QueryInterface(IID_PPV_ARGS(&out))) && SUCCEEDED(output->QueryInterface(IID_PPV_ARGS(&outLock))))
      hr = Draw(inLock, out, outLock);
    for (IUnknown* u : {static_cast<IUnknown*>(in), static_cast<IUnknown*>(inLock), static_cast<IUnknown*>(out),
                        static_cast<IUnknown*>(outLock)})
      if (u) u->Release();
    return hr;
  }
  STDMETHODIMP get_Progress(IDispatch**) override { return E_NOTIMPL; }
  STDMETHODIMP Assign(IUnknown*) override { return E_NOTIMPL; }

  // IRenderProgress: fraction, abort and the frame and time counters.
  STDMETHODIMP get_Fraction(double* f) override { return f ? (*f = fraction, S_OK) : E_INVALIDARG; }
  STDMETHODIMP put_Fraction(double f) override { return fraction = f, S_OK; }
  STDMETHODIMP get_Position(double*) override { return E_NOTIMPL; }
  STDMETHODIMP put_Position(double) override { return E_NOTIMPL; }
  STDMETHODIMP get_Total(double*) override { return E_NOTIMPL; }
  STDMETHODIMP put_Total(double) override { return E_NOTIMPL; }
  STDMETHODIMP get_Finished(VARIANT_BOOL*) override { return E_NOTIMPL; }
  STDMETHODIMP put_Finished(VARIANT_BOOL) override { return E_NOTIMPL; }
  STDMETHODIMP get_Text(BSTR*) override { return E_NOTIMPL; }
  STDMETHODIMP put_Text(BSTR) override { return E_NOTIMPL; }
  STDMETHODIMP get_Abort(VARIANT_BOOL* a) override { return a ? (*a = abort ? VARIANT_TRUE : VARIANT_FALSE, S_OK) : E_INVALIDARG; }
  STDMETHODIMP put_Abort(VARIANT_BOOL a) override { return abort = a != 0, S_OK; }
  STDMETHODIMP get_Counter0(LONG*) override { return E_NOTIMPL; }
  STDMETHODIMP put_Counter0(LONG) override { return E_NOTIMPL; }
  STDMETHODIMP get_Counter1(LONG*) override { return E_NOTIMPL; }
  STDMETHODIMP put_Counter1(LONG) override { return E_NOTIMPL; }
  STDMETHODIMP get_Counter2(LONG* v) override { return v ? (*v = frame, S_OK) : E_INVALIDARG; }
  STDMETHODIMP put_Counter2(LONG v) override { return frame = v, S_OK; }
  STDMETHODIMP get_Counter3(LONG* v) override { return v ? (*v = time, S_OK) : E_INVALIDARG; }
  STDMETHODIMP put_Counter3(LONG v) override { return time = v, S_OK; }
  STDMETHODIMP get_Counter4(LONG*) override { return E_NOTIMPL; }
  STDMETHODIMP put_Counter4(LONG) override { return E_NOTIMPL; }
  STDMETHODIMP Advance(double) override { return E_NOTIMPL; }

  bool failCount = false;
  std::atomic<int> renders{0};
  LONG renderedFlags = 0;
  bool surfaceGiven = false;
  std::atomic<bool> abort{false};
  double fraction = 0.0;
  LONG frame = 0, time = 0;

 private:
  ~FakeRenderSeries() = default;

  HRESULT Draw(IImageBufferLock* inLock, IImageDataProvider* out, IImageBufferLock* outLock) {
    LONG slot = -1;
    void* line = nullptr;
    if (FAILED(inLock->LockLine(0, 0, 0, 0, 0, &slot, &line))) return E_FAIL;
    const BYTE first = *static_cast<const BYTE*>(line);
    inLock->ReleaseBuffer(slot);
    LONG samples = 0, lines = 0, planes = 0, times = 0, channels = 0;
    out->GetSamplesPerLine(&samples);
    out->GetLinesPerPlane(&lines);
    out->GetPlaneCount(&planes);
    out->GetTimePointCount(&times);
    out->GetChannelCount(&channels);
    for (LONG t = 0; t < times; ++t)
      for (LONG z = 0; z < planes && !abort; ++z) {
        time = t, frame = z;
        for (LONG c = 0; c < channels; ++c)
          for (LONG y = 0; y < lines; ++y) {
            if (FAILED(outLock->LockLine(c, t, z, y, -1, &slot, &line))) return E_FAIL;
            std::memset(line, static_cast<int>(10 * (z + 1) + c + first), static_cast<size_t>(samples));
            outLock->ReleaseBuffer(slot);
          }
      }
    fraction = 1.0;
    return S_OK;
  }

  std::atomic<ULONG> refs_{1};
  LONG keyFrames_;
};

}  // namespace yrel::testing
