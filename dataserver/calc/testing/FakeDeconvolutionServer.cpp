#include "dataserver/calc/testing/FakeDeconvolutionServer.h"

#include <atomic>

#include "dataserver/calc/DeconvolutionJob.h"
#include "platform/com/Bstr.h"
#include "platform/com/ClassObjects.h"
#include "platform/com/Utf16.h"

namespace {

using Guard = std::lock_guard<std::mutex>;

#define FAKE_UNKNOWN_AND_DISPATCH                                                                            \
  STDMETHOD_(ULONG, AddRef)() override { return ++refs_; }                                                  \
  STDMETHOD_(ULONG, Release)() override {                                                                   \
    ULONG left = --refs_;                                                                                   \
    if (!left) delete this;                                                                                 \
    return left;                                                                                            \
  }                                                                                                         \
  STDMETHOD(GetTypeInfoCount)(UINT * count) override {                                                      \
    *count = 0;                                                                                             \
    return S_OK;                                                                                            \
  }                                                                                                         \
  STDMETHOD(GetTypeInfo)(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }                           \
  STDMETHOD(GetIDsOfNames)(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }          \
  STDMETHOD(Invoke)(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {        \
    return E_NOTIMPL;                                                                                       \
  }                                                                                                         \
  std::atomic<ULONG> refs_{1};

// The image automation object of one volume.
class FakeVolume final : public IDispatch {
 public:
  FakeVolume(CImageDataStore* store, int time, int channel) : store(store), time(time), channel(channel) {}
  virtual ~FakeVolume() = default;
  STDMETHOD(QueryInterface)(REFIID riid, void** out) override {
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) || IsEqualIID(riid, IID_DeconvolutionImage)) {
      *out = static_cast<IDispatch*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  FAKE_UNKNOWN_AND_DISPATCH
  CImageDataStore* store;
  int time, channel;
};

// Settings objects: each writes into the state's current record.
template <class Interface>
class Settings : public Interface {
 public:
  explicit Settings(FakeDeconvolutionState& state) : state_(state) {}
  virtual ~Settings() = default;
  STDMETHOD(QueryInterface)(REFIID riid, void** out) override {
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch)) {
      *out = static_cast<IDispatch*>(this);
      this->AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  FAKE_UNKNOWN_AND_DISPATCH

 protected:
  template <class T>
  HRESULT Store(const char* call, T DeconvolutionRun::*field, T value) {
    if (HRESULT hr = state_.Check(call); FAILED(hr)) return hr;
    Guard g(state_.lock);
    state_.current.*field = value;
    return S_OK;
  }
  FakeDeconvolutionState& state_;
};

class Optics final : public Settings<IDeconvolutionOptics> {
 public:
  using Settings::Settings;
  STDMETHOD(SetModel)(LONG v) override { return Store("SetModel", &DeconvolutionRun::model, v); }
  STDMETHOD(SetMicroscopeKind)(LONG v) override { return Store("SetMicroscopeKind", &DeconvolutionRun::microscopeKind, v); }
  STDMETHOD(SetPinholeAiry)(DOUBLE v) override { return Store("SetPinholeAiry", &DeconvolutionRun::pinhole, v); }
  STDMETHOD(SetNumericalAperture)(DOUBLE v) override { return Store("SetNumericalAperture", &DeconvolutionRun::aperture, v); }
  STDMETHOD(SetExcitationNm)(DOUBLE v) override { return Store("SetExcitationNm", &DeconvolutionRun::excitationNm, v); }
  STDMETHOD(SetEmissionNm)(DOUBLE v) override { return Store("SetEmissionNm", &DeconvolutionRun::emissionNm, v); }
  STDMETHOD(SetMagnification)(DOUBLE v) override { return Store("SetMagnification", &DeconvolutionRun::magnification, v); }
  STDMETHOD(SetImmersionIndex)(DOUBLE v) override { return Store("SetImmersionIndex", &DeconvolutionRun::immersion, v); }
  STDMETHOD(SetMediumIndex)(DOUBLE v) override { return Store("SetMediumIndex", &DeconvolutionRun::medium, v); }
  STDMETHOD(SetLateralVoxelUm)(DOUBLE v) override { return Store("SetLateralVoxelUm", &DeconvolutionRun::lateralUm, v); }
  STDMETHOD(SetAxialVoxelUm)(DOUBLE v) override { return Store("SetAxialVoxelUm", &DeconvolutionRun::axialUm, v); }
};

class Acquisition final : public Settings<IDeconvolutionAcquisition> {
 public:
  using Settings::Settings;
  STDMETHOD(QueryInterface)(REFIID riid, void** out) override {
    if (IsEqualIID(riid, __uuidof(IDeconvolutionAcquisition))) {
      *out = static_cast<IDeconvolutionAcquisition*>(this);
      AddRef();
      return S_OK;
    }
    return Settings::QueryInterface(riid, out);
  }
  STDMETHOD(GetOptics)(IDeconvolutionOptics** optics) override {
    if (HRESULT hr = state_.Check("GetOptics"); FAILED(hr)) return hr;
    *optics = new Optics(state_);
    return S_OK;
  }
};

class Iterations final : public Settings<IDeconvolutionIterations> {
 public:
  using Settings::Settings;
  STDMETHOD(SetMaximumIterations)(LONG v) override {
    return Store("SetMaximumIterations", &DeconvolutionRun::maximumIterations, v);
  }
  STDMETHOD(SetStopRatio)(DOUBLE v) override { return Store("SetStopRatio", &DeconvolutionRun::stopRatio, v); }
};

class Neighbours final : public Settings<IDeconvolutionNeighbours> {
 public:
  using Settings::Settings;
  STDMETHOD(SetNeighbourCount)(LONG v) override { return Store("SetNeighbourCount", &DeconvolutionRun::neighbours, v); }
  STDMETHOD(SetSharpness)(DOUBLE v) override { return Store("SetSharpness", &DeconvolutionRun::sharpness, v); }
};

class Algorithm final : public Settings<IDeconvolutionAlgorithm> {
 public:
  using Settings::Settings;
  STDMETHOD(GetIterationSettings)(IDeconvolutionIterations** out) override {
    if (HRESULT hr = state_.Check("GetIterationSettings"); FAILED(hr)) return hr;
    *out = new Iterations(state_);
    return S_OK;
  }
  STDMETHOD(GetNeighbourSettings)(IDeconvolutionNeighbours** out) override {
    if (HRESULT hr = state_.Check("GetNeighbourSettings"); FAILED(hr)) return hr;
    *out = new Neighbours(state_);
    return S_OK;
  }
};

class Output final : public Settings<IDeconvolutionOutput> {
 public:
  using Settings::Settings;
  STDMETHOD(SetOutputValue)(VARIANT value) override {
    if (HRESULT hr = state_.Check("SetOutputValue"); FAILED(hr)) return hr;
    Guard g(state_.lock);
    state_.current.outputType = value.vt;
    state_.current.outputValue = value.vt == VT_I4 ? value.lVal : 0;
    return S_OK;
  }
};

class Server final : public IDeconvolution, public IDeconvolutionProcess {
 public:
  explicit Server(FakeDeconvolutionState& state) : state_(state) {
    Guard g(state_.lock);
    ++state_.instancesMade;
    ++state_.instancesAlive;
  }
  virtual ~Server() {
    if (input_) input_->Release();
    if (output_) output_->Release();
    Guard g(state_.lock);
    --state_.instancesAlive;
  }
  STDMETHOD(QueryInterface)(REFIID riid, void** out) override {
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) ||
        IsEqualIID(riid, __uuidof(IDeconvolution))) {
      *out = static_cast<IDeconvolution*>(this);
    } else if (IsEqualIID(riid, __uuidof(IDeconvolutionProcess))) {
      *out = static_cast<IDeconvolutionProcess*>(this);
    } else {
      *out = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  FAKE_UNKNOWN_AND_DISPATCH

  STDMETHOD(SetMethod)(LONG code) override { return Store("SetMethod", &DeconvolutionRun::method, code); }
  STDMETHOD(SetOption)(LONG value) override { return Store("SetOption", &DeconvolutionRun::option, value); }
  STDMETHOD(Finish)(LONG* result) override {
    if (result) *result = 0;
    Guard g(state_.lock);
    ++state_.finishes;
    state_.volumesCleared = !input_ && !output_;
    return S_OK;
  }
  STDMETHOD(SetRestoration)(DOUBLE value) override {
    return Store("SetRestoration", &DeconvolutionRun::restoration, value);
  }
  STDMETHOD(GetAlgorithmSettings)(IDeconvolutionAlgorithm** out) override {
    if (HRESULT hr = state_.Check("GetAlgorithmSettings"); FAILED(hr)) return hr;
    *out = new Algorithm(state_);
    return S_OK;
  }
  STDMETHOD(GetAcquisition)(IUnknown** out) override {
    if (HRESULT hr = state_.Check("GetAcquisition"); FAILED(hr)) return hr;
    *out = static_cast<IDispatch*>(new Acquisition(state_));
    return S_OK;
  }
  STDMETHOD(SetInputVolume)(IUnknown* volume) override { return SetVolume("SetInputVolume", volume, &input_); }
  STDMETHOD(GetOutputSettings)(IDeconvolutionOutput** out) override {
    if (HRESULT hr = state_.Check("GetOutputSettings"); FAILED(hr)) return hr;
    *out = new Output(state_);
    return S_OK;
  }
  STDMETHOD(SetOutputVolume)(IUnknown* volume) override { return SetVolume("SetOutputVolume", volume, &output_); }

  STDMETHOD(GetStatusText)(BSTR* text) override {
    Guard g(state_.lock);
    *text = yrel::com::BstrFromUtf8(state_.statusText);
    return S_OK;
  }
  STDMETHOD(GetProgressCount)(LONG* count) override {
    Guard g(state_.lock);
    *count = state_.progressCount;
    return S_OK;
  }
  STDMETHOD(GetProgressTotal)(LONG* total) override {
    Guard g(state_.lock);
    *total = state_.progressTotal;
    return S_OK;
  }
  STDMETHOD(Run)(LONG) override {
    if (HRESULT hr = state_.Check("Run"); FAILED(hr)) return hr;
    std::function<void()> during;
    {
      Guard g(state_.lock);
      during = state_.duringRun;
    }
    if (during) during();
    auto* in = dynamic_cast<FakeVolume*>(input_);
    auto* out = dynamic_cast<FakeVolume*>(output_);
    if (!in || !out) return E_POINTER;
    Guard g(state_.lock);
    DeconvolutionRun run = state_.current;
    run.inputStore = in->store, run.inputTime = in->time, run.inputChannel = in->channel;
    run.outputStore = out->store, run.outputTime = out->time, run.outputChannel = out->channel;
    state_.runs.push_back(run);
    return S_OK;
  }
  STDMETHOD(Abort)(LONG) override {
    Guard g(state_.lock);
    ++state_.aborts;
    return S_OK;
  }

 private:
  template <class T>
  HRESULT Store(const char* call, T DeconvolutionRun::*field, T value) {
    if (HRESULT hr = state_.Check(call); FAILED(hr)) return hr;
    Guard g(state_.lock);
    state_.current.*field = value;
    return S_OK;
  }
  HRESULT SetVolume(const char* call, IUnknown* volume, IDispatch** slot) {
    if (volume)
      if (HRESULT hr = state_.Check(call); FAILED(hr)) return hr;
    IDispatch* image = nullptr;
    if (volume && FAILED(volume->QueryInterface(IID_DeconvolutionImage, reinterpret_cast<void**>(&image))))
      return E_NOINTERFACE;
    if (*slot) (*slot)->Release();
    *slot = image;
    return S_OK;
  }

  FakeDeconvolutionState& state_;
  IDispatch* input_ = nullptr;
  IDispatch* output_ = nullptr;
};

class Factory final : public IClassFactory {
 public:
  explicit Factory(FakeDeconvolutionState& state) : state_(state) {}
  virtual ~Factory() = default;
  STDMETHOD(QueryInterface)(REFIID riid, void** out) override {
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IClassFactory)) {
      *out = static_cast<IClassFactory*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHOD_(ULONG, AddRef)() override { return ++refs_; }
  STDMETHOD_(ULONG, Release)() override {
    ULONG left = --refs_;
    if (!left) delete this;
    return left;
  }
  STDMETHOD(CreateInstance)(IUnknown* outer, REFIID riid, void** out) override {
    if (outer) return CLASS_E_NOAGGREGATION;
    auto* server = new Server(state_);
    HRESULT hr = server->QueryInterface(riid, out);
    static_cast<IDeconvolution*>(server)->Release();
    return hr;
  }
  STDMETHOD(LockServer)(BOOL) override { return S_OK; }

 private:
  FakeDeconvolutionState& state_;
  std::atomic<ULONG> refs_{1};
};

struct RecordOf {
  static VolumeRecord* Of(CImageDataStore* store) { return reinterpret_cast<VolumeRecord*>(store); }
};

}  // namespace

HRESULT FakeDeconvolutionState::Check(const char* call) {
  Guard g(lock);
  if (failCount > 0 && failCall == call) {
    --failCount;
    return failWith;
  }
  return S_OK;
}

FakeDeconvolutionServerInstall::FakeDeconvolutionServerInstall() : factory_(new Factory(state_)) {
  CoRegisterClassObject(CLSID_DeconvolutionServer, factory_, CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie_);
}

FakeDeconvolutionServerInstall::~FakeDeconvolutionServerInstall() {
  // The instance the runs share must not outlive the state it writes to.
  ReleaseSharedDeconvolutionServer();
  CoRevokeClassObject(cookie_);
  factory_->Release();
}

bool FakeDeconvolutionImages::GetShape(CImageDataStore* store, VolumeShape* shape) {
  if (!store) return false;
  *shape = RecordOf::Of(store)->shape;
  return true;
}

bool FakeDeconvolutionImages::IsEmpty(CImageDataStore* store) { return !store || RecordOf::Of(store)->empty; }

bool FakeDeconvolutionImages::GetVoxelSizes(CImageDataStore* store, double* lateral, double* axial) {
  if (!store) return false;
  *lateral = RecordOf::Of(store)->lateral;
  *axial = RecordOf::Of(store)->axial;
  return true;
}

bool FakeDeconvolutionImages::CopyVolume(CImageDataStore*, int, int, CImageDataStore*, int, int) {
  ++copies;
  return true;
}

HRESULT FakeDeconvolutionImages::CreateImageObject(CImageDataStore* store, int timePoint, int channel,
                                                   IUnknown** object) {
  *object = nullptr;
  if (failObjects || !store) return E_FAIL;
  *object = new FakeVolume(store, timePoint, channel);
  return S_OK;
}

bool FakeDeconvolutionImages::WritePlaneCount(CImageDataStore* store) {
  if (!store) return false;
  RecordOf::Of(store)->planeCountWritten = RecordOf::Of(store)->shape.planes;
  return true;
}

bool FakeDeconvolutionImages::ReadChannelOptics(CImageDataStore* store, int channel, RecordingChannelOptics* optics) {
  if (!store || channel < 0 || static_cast<std::size_t>(channel) >= RecordOf::Of(store)->optics.size()) return false;
  *optics = RecordOf::Of(store)->optics[channel];
  return true;
}
