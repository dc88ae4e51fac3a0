/*
 * Plays the part of a COM deconvolution server inside the test process. A registered class factory
 * makes Server objects; their setters, and those of the settings objects they hand out, write into
 * one shared record, state.current, and Run appends a copy of it to state.runs. When both volumes
 * are FakeVolume objects, Run just notes which store, time and channel they name; with real image
 * objects it reads the samples, inverts them and delivers a result. Settings calls and Run first
 * pass through Check, where a test can make a chosen call fail. The objects hold plain references
 * to the state, so it must outlive them.
 */
#include "dataserver/calc/testing/FakeDeconvolutionServer.h"

#include <atomic>
#include <cstring>
#include <vector>

#include "dataserver/calc/DeconvolutionJob.h"
#include "platform/com/Bstr.h"
#include "platform/com/ClassObjects.h"
#include "platform/com/Utf16.h"

namespace {

using Guard = std::lock_guard<std::mutex>;

// Reference counting and a refusing IDispatch for the classes below. The count starts at 1, so
// whoever calls new owns a reference and must pass it on or release it. Release keeps the new
// count in a local because refs_ is gone after delete this.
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
  // The store is a borrowed pointer: no reference is taken, so it must stay valid for as long as
  // the volume or a recorded run is used.
  FakeVolume(CImageDataStore* store, int time, int channel) : store(store), time(time), channel(channel) {}
  virtual ~FakeVolume() = default;
  // IID_DeconvolutionImage has to be answered here because Server::SetVolume asks for it and
  // refuses a volume without it.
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

// The server's own result image: a width x height x depth block of samples
// handed out by plane through its plane access.
class ResultImage final : public IDcvImage {
 public:
  // Takes the sample block over by move. The sizes are not compared with the block, so the caller
  // must pass matching ones.
  ResultImage(LONG width, LONG height, LONG depth, LONG type, std::vector<std::vector<std::vector<BYTE>>> planes)
      : width_(width), height_(height), depth_(depth), type_(type), planes_(std::move(planes)) {}
  virtual ~ResultImage() = default;
  STDMETHOD(QueryInterface)(REFIID riid, void** out) override {
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) || IsEqualIID(riid, IID_IDcvImage)) {
      *out = static_cast<IDcvImage*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  FAKE_UNKNOWN_AND_DISPATCH
  STDMETHOD(GetName)(BSTR*) override { return E_NOTIMPL; }
  STDMETHOD(PutName)(BSTR) override { return E_NOTIMPL; }
  STDMETHOD(GetDimensionCode)(LONG*) override { return E_NOTIMPL; }
  // Size, sample type and plane access are all this image answers; the other image calls return
  // E_NOTIMPL, so a CopyFrom reading it has to manage with these. The comma expression stores the
  // value and then returns S_OK.
  STDMETHOD(GetWidth)(LONG* v) override { return *v = width_, S_OK; }
  STDMETHOD(GetHeight)(LONG* v) override { return *v = height_, S_OK; }
  STDMETHOD(GetDepth)(LONG* v) override { return *v = depth_, S_OK; }
  STDMETHOD(GetSampleType)(LONG* v) override { return *v = type_, S_OK; }
  STDMETHOD(GetHeader)(IDcvImageHeader**) override { return E_NOTIMPL; }
  STDMETHOD(GetConstant62)(LONG*) override { return E_NOTIMPL; }
  STDMETHOD(GetConstant64)(LONG*) override { return E_NOTIMPL; }
  STDMETHOD(GetConstant66)(LONG*) override { return E_NOTIMPL; }
  STDMETHOD(GetVoxelSizes)(IDcvVoxelSize**) override { return E_NOTIMPL; }
  STDMETHOD(GetProperty)(LONG, VARIANT*) override { return E_NOTIMPL; }
  STDMETHOD(CheckProperty)(LONG, VARIANT) override { return E_NOTIMPL; }
  STDMETHOD(CopyFrom)(IDcvImage*) override { return E_NOTIMPL; }
  STDMETHOD(GetPlaneAccess)(LONG mode, IDcvPlaneAccess** access) override;
  STDMETHOD(GetPlaneCount)(LONG*) override { return E_NOTIMPL; }
  STDMETHOD(GetPlaneObject)(LONG, IDcvImage**) override { return E_NOTIMPL; }
  STDMETHOD(CheckFormat)(SHORT, LONG, SHORT, LONG) override { return E_NOTIMPL; }
  STDMETHOD(GetReserved112)(LONG*) override { return E_NOTIMPL; }

  LONG width_, height_, depth_, type_;
  std::vector<std::vector<std::vector<BYTE>>> planes_;  // [plane][line] bytes
};

// Gives out line pointers into a ResultImage. It holds a reference to the image, so the pointers
// stay valid even if the image's creator has already released it.
class ResultAccess final : public IDcvPlaneAccess {
 public:
  explicit ResultAccess(ResultImage* image) : image_(image) { image_->AddRef(); }
  virtual ~ResultAccess() { image_->Release(); }
  STDMETHOD(QueryInterface)(REFIID riid, void** out) override {
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDcvPlaneAccess)) {
      *out = static_cast<IDcvPlaneAccess*>(this);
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
  STDMETHOD(Rebind)(IDcvImage*) override { return E_NOTIMPL; }
  STDMETHOD(Unbind)() override { return S_OK; }
  STDMETHOD(GetPlaneLines)(LONG plane, void*** lines, LONG*) override {
    if (plane < 0 || plane >= static_cast<LONG>(image_->planes_.size())) return E_INVALIDARG;
    // The table belongs to this access and is rebuilt on each call, so the lines of one plane must
    // be used before the next plane is requested or the access is released. The layout argument is
    // left unwritten.
    table_.clear();
    for (auto& line : image_->planes_[plane]) table_.push_back(line.data());
    *lines = table_.data();
    return S_OK;
  }

 private:
  ResultImage* image_;
  std::vector<void*> table_;
  std::atomic<ULONG> refs_{1};
};

STDMETHODIMP ResultImage::GetPlaneAccess(LONG mode, IDcvPlaneAccess** access) {
  // Mode 2 is the one RunOnImages itself asks for; other modes fail. The new access starts with
  // one reference, which passes to the caller.
  if (mode != 2) return E_FAIL;
  *access = new ResultAccess(this);
  return S_OK;
}

// Runs the engine's work on real image objects: reads the input by slot,
// inverts it and delivers the result. Fills the run's record of what it read.
HRESULT RunOnImages(IDcvImage* input, IDcvImage* output, FakeDeconvolutionState& state, DeconvolutionRun& run) {
  // Each value goes straight into the run record, so after a failure the record still shows how
  // far the reading came; Run stores it in either case.
  if (HRESULT hr = input->GetWidth(&run.width); FAILED(hr)) return hr;
  if (HRESULT hr = input->GetHeight(&run.height); FAILED(hr)) return hr;
  if (HRESULT hr = input->GetDepth(&run.depth); FAILED(hr)) return hr;
  if (HRESULT hr = input->GetSampleType(&run.sampleType); FAILED(hr)) return hr;
  IDcvImageHeader* header = nullptr;
  if (HRESULT hr = input->GetHeader(&header); FAILED(hr)) return hr;
  void* record = nullptr;
  // This result is held back until the header has been released, so a failure here does not leak
  // the header.
  HRESULT hr = header->GetHeaderRecord(&record);
  header->GetSignificantBits(&run.headerBits);
  if (SUCCEEDED(hr)) {
    // Copies bytes 0 to 3 and 24 to 27 of the header record. memcpy makes no demand on alignment,
    // and the values are taken before the header is released because the record pointer is not
    // used after that.
    std::memcpy(&run.headerWidth, static_cast<BYTE*>(record) + 0, sizeof(LONG));
    std::memcpy(&run.headerLineBytes, static_cast<BYTE*>(record) + 24, sizeof(LONG));
  }
  header->Release();
  if (FAILED(hr)) return hr;
  IDcvVoxelSize* voxels = nullptr;
  if (HRESULT h2 = input->GetVoxelSizes(&voxels); FAILED(h2)) return h2;
  for (LONG axis = 0; axis < 3; ++axis) voxels->GetVoxelSize(axis, &run.voxelUm[axis]);
  voxels->Release();

  // Sample type 3 is handled as one byte per sample with full scale 255, any other type as two
  // bytes with full scale 4095.
  const bool eightBit = run.sampleType == 3;
  const int bytes = eightBit ? 1 : 2;
  const int full = eightBit ? 255 : 4095;
  // An x-z image gives its planes as the lines of plane 0.
  LONG planeCount = 0;
  input->GetPlaneCount(&planeCount);
  const bool linePerPlane = run.depth == 1 && planeCount == 1 && run.height > 1;
  IDcvPlaneAccess* access = nullptr;
  if (HRESULT h2 = input->GetPlaneAccess(2, &access); FAILED(h2)) return h2;
  std::vector<std::vector<std::vector<BYTE>>> planes(run.depth);
  for (LONG z = 0; z < run.depth; ++z) {
    void** lines = nullptr;
    LONG layout[7] = {};
    // From here on an early return has to release the access as well, since no smart pointer holds
    // it.
    if (HRESULT h2 = access->GetPlaneLines(z, &lines, layout); FAILED(h2)) {
      access->Release();
      return h2;
    }
    for (LONG y = 0; y < run.height; ++y) {
      std::vector<BYTE> line(static_cast<size_t>(run.width) * bytes);
      for (LONG x = 0; x < run.width; ++x) {
        if (eightBit) {
          // Inversion gives a result that is easy to predict: an 8-bit 200 becomes 55, and
          // applying it twice restores the input.
          line[x] = static_cast<BYTE>(full - static_cast<BYTE*>(lines[y])[x]);
        } else {
          // Words are moved with memcpy because the lines are plain bytes; sample 3 lies in bytes
          // 6 and 7. A 12-bit 4000 becomes 95.
          WORD v;
          std::memcpy(&v, static_cast<BYTE*>(lines[y]) + 2 * x, 2);
          v = static_cast<WORD>(full - v);
          std::memcpy(line.data() + 2 * x, &v, 2);
        }
      }
      planes[z].push_back(std::move(line));
    }
  }
  // The input's access is given back before the output is touched.
  access->Release();

  bool throughLines;
  LONG resultType;
  {
    // The lock covers just the reading of these two switches; the calls into the image objects
    // below run without it. A resultSampleType of 0 means the input's type. Another value changes
    // the type the result reports, not the bytes, which were already laid out for the input's
    // type.
    Guard g(state.lock);
    throughLines = state.writeThroughLines;
    resultType = state.resultSampleType ? state.resultSampleType : run.sampleType;
  }
  if (!throughLines) {
    auto* result = new ResultImage(run.width, linePerPlane ? run.height : run.height, run.depth, resultType,
                                   std::move(planes));
    // Delivery by copy: the output pulls the samples out of the server's own image. The Release
    // after it drops the creator's reference, so the image disappears unless the output kept one
    // of its own.
    hr = output->CopyFrom(result);
    result->Release();
    return hr;
  }
  IDcvPlaneAccess* target = nullptr;
  if (HRESULT h2 = output->GetPlaneAccess(2, &target); FAILED(h2)) return h2;
  hr = S_OK;
  // Delivery by writing straight into the output's lines. The first failure ends both loops
  // through hr, and control still reaches the release of the target.
  for (LONG z = 0; SUCCEEDED(hr) && z < run.depth; ++z) {
    void** lines = nullptr;
    hr = target->GetPlaneLines(z, &lines, nullptr);
    for (LONG y = 0; SUCCEEDED(hr) && y < run.height; ++y) std::memcpy(lines[y], planes[z][y].data(), planes[z][y].size());
  }
  target->Release();  // the last lines go back into the output on release
  return hr;
}

// Settings objects: each writes into the state's current record.
template <class Interface>
class Settings : public Interface {
 public:
  // A settings object keeps no values itself; it has just the reference to the state, so several
  // objects of the same kind act as one.
  explicit Settings(FakeDeconvolutionState& state) : state_(state) {}
  virtual ~Settings() = default;
  // Knows just the two general interfaces. A derived class whose callers must query for its own
  // interface has to add it, as Acquisition does.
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
  // Checks for a planned failure, then writes the field chosen by the member pointer; a failed
  // call leaves the record unchanged. Check takes the lock itself and std::mutex is not recursive,
  // so it must run before the Guard. T is deduced from both the field and the value, so their
  // types must match exactly.
  template <class T>
  HRESULT Store(const char* call, T DeconvolutionRun::*field, T value) {
    if (HRESULT hr = state_.Check(call); FAILED(hr)) return hr;
    Guard g(state_.lock);
    state_.current.*field = value;
    return S_OK;
  }
  FakeDeconvolutionState& state_;
};

// The string in each setter is the name a test puts in failCall to make that setter fail, so it
// must stay equal to the method's name.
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
  // GetAcquisition returns a plain IUnknown, so the caller has to query for this interface;
  // without this branch the base would answer E_NOINTERFACE.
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

// Each getter creates a new object whose single reference goes to the caller. Nothing is cached,
// and a planned failure returns before anything is created.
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
  // Does not use Store because two fields must change under one lock. The number is read just for
  // VT_I4, as lVal means nothing for another type: a VT_R8 value records its type and an
  // outputValue of 0.
  STDMETHOD(SetOutputValue)(VARIANT value) override {
    if (HRESULT hr = state_.Check("SetOutputValue"); FAILED(hr)) return hr;
    Guard g(state_.lock);
    state_.current.outputType = value.vt;
    state_.current.outputValue = value.vt == VT_I4 ? value.lVal : 0;
    return S_OK;
  }
};

// The engine object: one reference count serves both interfaces. input_ and output_ each own a
// reference while set.
class Server final : public IDeconvolution, public IDeconvolutionProcess {
 public:
  explicit Server(FakeDeconvolutionState& state) : state_(state) {
    Guard g(state_.lock);
    ++state_.instancesMade;
    ++state_.instancesAlive;
  }
  // The volumes are released before the lock is taken, so their destruction never runs under it,
  // and before the count drops, so a test that sees instancesAlive fall knows they were let go.
  virtual ~Server() {
    if (input_) input_->Release();
    if (output_) output_->Release();
    Guard g(state_.lock);
    --state_.instancesAlive;
  }
  // IUnknown and IDispatch are answered through the IDeconvolution base whichever interface is
  // asked, so the object keeps one COM identity. A cast is needed because both bases contain them.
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
  // Records whether both volumes had been set to null by the time of this call; a test can use
  // that to check the order of the shutdown. It does not pass through Check, so it cannot be made
  // to fail.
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

  // The status and progress calls read the values a test has put into the state; the lock lets the
  // test change them from another thread while a run is going on.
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
  // Two FakeVolume objects are just recorded, real image objects are worked on, and a missing
  // volume ends in E_POINTER without adding a run.
  STDMETHOD(Run)(LONG) override {
    if (HRESULT hr = state_.Check("Run"); FAILED(hr)) return hr;
    std::function<void()> during;
    {
      // The callback is copied under the lock but called outside it, so it may itself ask for
      // progress, call Abort or change the state without a deadlock.
      Guard g(state_.lock);
      during = state_.duringRun;
    }
    if (during) during();
    // dynamic_cast gives null both for a missing volume and for one of another class, which is why
    // the next test looks at input_ and output_ as well.
    auto* in = dynamic_cast<FakeVolume*>(input_);
    auto* out = dynamic_cast<FakeVolume*>(output_);
    if ((!in || !out) && input_ && output_) {
      // The data server's own image objects: work through them as the engine would.
      DeconvolutionRun run;
      {
        // Works on a copy, since RunOnImages takes the same lock and calls into foreign objects.
        Guard g(state_.lock);
        run = state_.current;
      }
      // The casts rely on the objects behind IID_DeconvolutionImage really being IDcvImage;
      // nothing checks it at run time.
      run.resultWritten = RunOnImages(static_cast<IDcvImage*>(input_), static_cast<IDcvImage*>(output_), state_, run);
      Guard g(state_.lock);
      // The run is added even when it failed, with the error code in resultWritten.
      state_.runs.push_back(run);
      return run.resultWritten;
    }
    if (!in || !out) return E_POINTER;
    Guard g(state_.lock);
    DeconvolutionRun run = state_.current;
    // Keeps the identity of the volumes, not their contents; no sample is read or written on this
    // path.
    run.inputStore = in->store, run.inputTime = in->time, run.inputChannel = in->channel;
    run.outputStore = out->store, run.outputTime = out->time, run.outputChannel = out->channel;
    state_.runs.push_back(run);
    return S_OK;
  }
  STDMETHOD(Abort)(LONG) override {
    Guard g(state_.lock);
    // Just counted: an abort does not end a Run in progress.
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
  // Puts a volume into a slot, or clears the slot when volume is null. Clearing skips Check, so it
  // cannot fail and uses up no planned failure. A refused volume leaves the old one in place.
  HRESULT SetVolume(const char* call, IUnknown* volume, IDispatch** slot) {
    if (volume)
      if (HRESULT hr = state_.Check(call); FAILED(hr)) return hr;
    IDispatch* image = nullptr;
    if (volume && FAILED(volume->QueryInterface(IID_DeconvolutionImage, reinterpret_cast<void**>(&image))))
      return E_NOINTERFACE;
    // The slot takes over the reference QueryInterface added. The new image is obtained before the
    // old one is released, so setting the same object again cannot destroy it.
    if (*slot) (*slot)->Release();
    *slot = image;
    return S_OK;
  }

  FakeDeconvolutionState& state_;
  IDispatch* input_ = nullptr;
  IDispatch* output_ = nullptr;
};

// Makes a new Server for each request, all of them writing to the same state. It spells out its
// reference counting because IClassFactory has no IDispatch part for the macro to override.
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
    // Drops the constructor's reference: after a successful query the caller's is the one left,
    // and after a failed one this call deletes the server.
    static_cast<IDeconvolution*>(server)->Release();
    return hr;
  }
  STDMETHOD(LockServer)(BOOL) override { return S_OK; }

 private:
  FakeDeconvolutionState& state_;
  std::atomic<ULONG> refs_{1};
};

// The stores passed to FakeDeconvolutionImages are really VolumeRecord objects under a store
// pointer's type. They may only be cast back here; calling a store method on one, or passing a
// real store, would read the wrong memory.
struct RecordOf {
  static VolumeRecord* Of(CImageDataStore* store) { return reinterpret_cast<VolumeRecord*>(store); }
};

}  // namespace

// Counts down planned failures of one named call. With failCall "Run" and failCount 2, the first
// two Run calls return failWith and the third succeeds; calls with other names do not use up the
// count. Must not be called with the lock held.
HRESULT FakeDeconvolutionState::Check(const char* call) {
  Guard g(lock);
  if (failCount > 0 && failCall == call) {
    --failCount;
    return failWith;
  }
  return S_OK;
}

// While this object lives, creating the server's class reaches the factory here.
// REGCLS_MULTIPLEUSE lets the one registration serve repeated creations.
FakeDeconvolutionServerInstall::FakeDeconvolutionServerInstall() : factory_(new Factory(state_)) {
  CoRegisterClassObject(CLSID_DeconvolutionServer, factory_, CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie_);
}

FakeDeconvolutionServerInstall::~FakeDeconvolutionServerInstall() {
  // The instance the runs share must not outlive the state it writes to.
  ReleaseSharedDeconvolutionServer();
  // Withdraws the registration first, so no new instance can be made, and then gives up the
  // reference held since construction.
  CoRevokeClassObject(cookie_);
  factory_->Release();
}

// A null store returns false and leaves the output untouched; the voxel sizes and channel optics
// below follow the same rule.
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

// Counts the request and reports success; no samples are copied.
bool FakeDeconvolutionImages::CopyVolume(CImageDataStore*, int, int, CImageDataStore*, int, int) {
  ++copies;
  return true;
}

HRESULT FakeDeconvolutionImages::CreateImageObject(CImageDataStore* store, int timePoint, int channel,
                                                   IUnknown** object) {
  *object = nullptr;
  // The output is already null at this point, so a failure, whether planned through failObjects or
  // caused by a null store, leaves no stale pointer with the caller.
  if (failObjects || !store) return E_FAIL;
  *object = new FakeVolume(store, timePoint, channel);
  return S_OK;
}

bool FakeDeconvolutionImages::WritePlaneCount(CImageDataStore* store) {
  if (!store) return false;
  // Notes the planes of the record's own shape, so a test can tell that the count was written and
  // with which value.
  RecordOf::Of(store)->planeCountWritten = RecordOf::Of(store)->shape.planes;
  return true;
}

bool FakeDeconvolutionImages::ReadChannelOptics(CImageDataStore* store, int channel, RecordingChannelOptics* optics) {
  // The bound is the length of the optics list, not the channel count of the shape, so a test can
  // leave channels without optics by giving a shorter list.
  if (!store || channel < 0 || static_cast<std::size_t>(channel) >= RecordOf::Of(store)->optics.size()) return false;
  *optics = RecordOf::Of(store)->optics[channel];
  return true;
}
