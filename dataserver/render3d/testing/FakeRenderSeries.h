/*
 * Keeps a list of key-frame settings plus one base set, and draws a predictable pattern in place
 * of a rendering. Entry finds or makes key frames; get_Frame, put_Frame and GetInterpolatedFrame
 * call it with lock_ already held. GetInterpolatedFrame combines the base set with one entry, but
 * Render reads neither: it checks its arguments and passes the buffers to Draw. Draw reports
 * through public fields that the IRenderProgress half reads and writes, and stops drawing when
 * abort is set there.
 */
#pragma once
// A stand-in for the 3D rendering library's render series, for tests of the
// data server's render jobs: it has a key-frame count, records what Render
// is given and "renders" by writing, into every line of every output
// channel, the value 10 x (plane + 1) + channel plus the first sample of the
// input's first line, so a test can tell each frame and channel apart and see
// that the input was read. Its progress record takes the abort request.
// IDispatch calls the members by DISPID.
// Its entries and base properties are render properties stand-ins, made on
// first use; every series call takes the series' shared/exclusive lock.
// Header-only; one object answers both interfaces.
#include <atomic>
#include <cstring>
#include <functional>
#include <mutex>
#include <shared_mutex>
#include <vector>

#include "interfaces/dataserver/ImageBufferLock.h"
#include "interfaces/dataserver/ImageDataProvider.h"
#include "dataserver/render3d/com/InterfaceDispatch.h"
#include "dataserver/render3d/testing/FakeRenderProperties.h"
#include "interfaces/render3d/RenderSeries.h"

namespace yrel::testing {

class FakeRenderSeries final : public IRenderSeries, public IRenderProgress {
 public:
  explicit FakeRenderSeries(LONG keyFrames = 0) : keyFrames_(keyFrames) {}

  // IUnknown (shared by both interfaces).
  STDMETHODIMP QueryInterface(REFIID riid, void** object) override {
    if (!object) return E_POINTER;
    // IUnknown is answered through the IRenderSeries base whichever interface is asked, because
    // COM compares IUnknown pointers to tell whether two interfaces belong to one object.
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

  // IDispatch from the interface's table.
  YREL_LIBRARY_DISPATCH_MEMBERS(IRenderSeries)

  // IRenderSeries.
  STDMETHODIMP get_Properties(IDispatch** properties) override {
    if (!properties) return E_INVALIDARG;
    // The exclusive lock is needed even for a read, as the first call creates the object. base_
    // keeps the initial reference and the caller gets one of its own.
    std::unique_lock lock(lock_);
    if (!base_) base_ = new FakeRenderProperties;
    base_->AddRef();
    *properties = base_;
    return S_OK;
  }
  // get_Properties is called here to make sure base_ exists, and before lock_ is taken, because it
  // locks the same non-recursive mutex. The source must be a FakeRenderProperties, as CopyFrom
  // requires.
  STDMETHODIMP put_Properties(IUnknown* source) override {
    IDispatch* base = nullptr;
    if (FAILED(get_Properties(&base))) return E_FAIL;
    std::unique_lock lock(lock_);
    const HRESULT hr = base_->CopyFrom(source);
    base->Release();
    return hr;
  }
  STDMETHODIMP get_Count(LONG* count) override {
    if (!count) return E_INVALIDARG;
    std::shared_lock lock(lock_);
    if (failCount) return E_FAIL;
    *count = keyFrames_;
    return S_OK;
  }
  STDMETHODIMP put_Count(LONG count) override {
    std::unique_lock lock(lock_);
    if (failPutCount) return E_FAIL;
    // A negative count becomes 0. Shrinking releases the entries past the new end, so with five
    // made a count of 2 drops three; a caller still holding one keeps it alive through its own
    // reference. Growing makes nothing here, as Entry fills slots when they are asked for.
    keyFrames_ = count < 0 ? 0 : count;
    while (entries_.size() > static_cast<size_t>(keyFrames_)) {
      if (entries_.back()) entries_.back()->Release();
      entries_.pop_back();
    }
    return S_OK;
  }
  STDMETHODIMP get_Frame(LONG index, IDispatch** frame) override {
    if (!frame) return E_INVALIDARG;
    std::unique_lock lock(lock_);
    FakeRenderProperties* entry = Entry(index);
    if (!entry) return E_INVALIDARG;
    entry->AddRef();
    *frame = entry;
    return S_OK;
  }
  STDMETHODIMP put_Frame(LONG index, IUnknown* source) override {
    std::unique_lock lock(lock_);
    FakeRenderProperties* entry = Entry(index);
    return entry ? entry->CopyFrom(source) : E_INVALIDARG;
  }
  // The series at entry `position`: the base properties, with what the flag
  // word selects taken from the entry (rotation and projection always).
  STDMETHODIMP GetInterpolatedFrame(IUnknown* target, LONG position, LONG flags) override {
    IRenderProperties* properties = nullptr;
    if (!target || FAILED(target->QueryInterface(IID_PPV_ARGS(&properties)))) return E_INVALIDARG;
    auto* out = dynamic_cast<FakeRenderProperties*>(properties);
    properties->Release();
    std::unique_lock lock(lock_);
    FakeRenderProperties* entry = Entry(position);
    if (!out || !entry) return E_INVALIDARG;
    lastPositionFlags = flags;
    if (!base_) base_ = new FakeRenderProperties;
    FakeRenderProperties::Globals g = base_->globals;
    std::vector<FakeRenderProperties::Channel> channels = base_->channels;
    const auto& e = entry->globals;
    g.rotationX = e.rotationX, g.rotationY = e.rotationY, g.rotationZ = e.rotationZ;
    g.projectionDistance = e.projectionDistance, g.projectionZoom = e.projectionZoom;
    // Any one bit of the mask is enough, and the light values move as a group. With flags 0x440
    // this test fails while 0x400 and 0x40 below match, so besides rotation and projection only
    // transparency and channel colour come from the entry.
    if (flags & 0x3B8) g.lightAzimut = e.lightAzimut, g.lightElongation = e.lightElongation, g.lightDistance = e.lightDistance;
    if (flags & 0x6) g.drawBackground = e.drawBackground, g.backgroundColor = e.backgroundColor, g.backgroundDistance = e.backgroundDistance;
    if (flags & 0x1000) g.viewAngle = e.viewAngle;
    // The base may have fewer channels than the entry; the added ones start from the Channel
    // defaults. Base channels past the entry's last keep their base values.
    if (channels.size() < entry->channels.size()) channels.resize(entry->channels.size());
    for (size_t c = 0; c < entry->channels.size(); ++c) {
      const auto& from = entry->channels[c];
      auto& to = channels[c];
      if (flags & 0x400)
        to.transparencyAscent = from.transparencyAscent, to.transparencyOffset = from.transparencyOffset,
        to.transparencyMaximum = from.transparencyMaximum;
      if (flags & 0x800) to.lowerThreshold = from.lowerThreshold, to.upperThreshold = from.upperThreshold;
      if (flags & 0x40) to.channelColor = from.channelColor;
    }
    out->globals = g;
    out->channels = channels;
    return S_OK;
  }
  // The call is recorded before any check, so renders also counts calls that fail. lock_ is not
  // taken, and surface is only noted as given or not.
  STDMETHODIMP Render(IUnknown* output, IUnknown* input, IUnknown* surface, LONG flags) override {
    ++renders;
    renderedFlags = flags;
    surfaceGiven = surface != nullptr;
    if (FAILED(failRender)) return failRender;
    if (!output || !input) return E_INVALIDARG;
    IImageDataProvider* in = nullptr;
    IImageBufferLock* inLock = nullptr;
    IImageDataProvider* out = nullptr;
    IImageBufferLock* outLock = nullptr;
    // The answer if any of the four queries fails. The pointers start null, so the loop below
    // releases just those that were obtained.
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
  // Goes through the public calls, so the locks of the two series are never held together. Reading
  // a key frame makes it in the source if it was not there yet. A failure part way leaves the
  // frames copied so far.
  STDMETHODIMP Assign(IUnknown* other) override {
    auto* source = dynamic_cast<FakeRenderSeries*>(other);
    if (!source) return E_INVALIDARG;
    if (source == this) return S_OK;
    LONG count = 0;
    source->get_Count(&count);
    if (FAILED(put_Count(count))) return E_FAIL;
    for (LONG i = 0; i < count; ++i) {
      IDispatch* entry = nullptr;
      if (FAILED(source->get_Frame(i, &entry))) return E_FAIL;
      const HRESULT hr = put_Frame(i, entry);
      entry->Release();
      if (FAILED(hr)) return hr;
    }
    return S_OK;
  }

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
  // Any non-zero value counts as a request. Neither Render nor Draw clears the flag, so after an
  // abort a further Render draws no plane until 0 is put here.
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
  bool failPutCount = false;
  HRESULT failRender = S_OK;  // what Render answers when set
  LONG lastPositionFlags = -1;
  std::atomic<int> renders{0};
  LONG renderedFlags = 0;
  bool surfaceGiven = false;
  std::atomic<bool> abort{false};
  double fraction = 0.0;
  LONG frame = 0, time = 0;
  // Runs when the last reference goes, before the entries are let go.
  std::function<void()> onDestroy;

 private:
  ~FakeRenderSeries() {
    if (onDestroy) onDestroy();
    for (auto* entry : entries_)
      if (entry) entry->Release();
    if (base_) base_->Release();
  }

  // Entry index (made on first use); null outside 0..count-1. Under lock_.
  FakeRenderProperties* Entry(LONG index) {
    if (index < 0 || index >= keyFrames_) return nullptr;
    // Asking for index 3 first leaves slots 0 to 2 null; they are filled when asked for. The
    // returned pointer carries no extra reference, so get_Frame calls AddRef before handing it
    // out.
    if (entries_.size() <= static_cast<size_t>(index)) entries_.resize(static_cast<size_t>(index) + 1, nullptr);
    if (!entries_[index]) entries_[index] = new FakeRenderProperties;
    return entries_[index];
  }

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
    // abort is tested between planes, so a plane once begun is finished in all channels unless a
    // line cannot be locked. After an abort the outer loop still counts through the time points
    // but draws nothing.
    for (LONG t = 0; t < times; ++t)
      for (LONG z = 0; z < planes && !abort; ++z) {
        time = t, frame = z;
        for (LONG c = 0; c < channels; ++c)
          for (LONG y = 0; y < lines; ++y) {
            if (FAILED(outLock->LockLine(c, t, z, y, -1, &slot, &line))) return E_FAIL;
            // memset writes one byte per sample and keeps the low eight bits of the value. Plane
            // 2, channel 1 and a first sample of 5 give 36; plane 25, channel 0 and a first sample
            // of 0 give 260, stored as 4. The time point plays no part in the value.
            std::memset(line, static_cast<int>(10 * (z + 1) + c + first), static_cast<size_t>(samples));
            outLock->ReleaseBuffer(slot);
          }
      }
    fraction = 1.0;
    return S_OK;
  }

  std::atomic<ULONG> refs_{1};
  std::shared_mutex lock_;
  LONG keyFrames_;
  // May be shorter than keyFrames_, and a null slot is a key frame not made yet. Each non-null
  // pointer owns one reference.
  std::vector<FakeRenderProperties*> entries_;
  FakeRenderProperties* base_ = nullptr;
};

}  // namespace yrel::testing
