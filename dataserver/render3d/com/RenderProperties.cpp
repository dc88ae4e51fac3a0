/*
 * Serves the render settings through whichever data and lock are attached at the time of the call.
 * Each property method goes through ReadScalar, WriteScalar or their channel forms, which take a
 * Hold and then load the data pointer; Attach swaps both pointers under an exclusive Hold. The
 * macros generate most get and put pairs from the record's Get and Set methods. CopyFrom is built
 * on the public interface, so it takes no hold of its own and each value it moves is locked
 * separately.
 */
#include "dataserver/render3d/com/RenderProperties.h"

#include "dataserver/foundation/ErrorRegistry.h"
#include "platform/atl/CComPtr.h"
#include "platform/com/HResult.h"

// A hold on the lock in use, taken so that the lock it holds is still the
// one in use once it is granted (Attach may change it meanwhile). A null
// lock is no hold at all. Released at scope exit.
class CRenderProperties::Hold {
 public:
  Hold(const CRenderProperties& owner, bool exclusive) : m_exclusive(exclusive) {
    // Example: a thread loads lock A and waits for it while Attach switches to lock B. When A is
    // granted, the pointer shows B, so A is released and the loop takes B. Without the second
    // look, the thread would touch B's data while holding A.
    for (;;) {
      CSharedLock* lock = owner.m_pLock.load();
      if (!lock) return;
      if (exclusive) {
        if (!lock->LockExclusive()) {  // a wait that could never end; recorded
          m_refused = true;
          return;
        }
      } else {
        lock->LockShared();
      }
      if (owner.m_pLock.load() == lock) {
        // The lock is remembered here, and the destructor releases this one, even when Attach has
        // since stored another in the owner.
        m_lock = lock;
        return;
      }
      Unlock(lock);
    }
  }
  ~Hold() {
    if (m_lock) Unlock(m_lock);
  }
  Hold(const Hold&) = delete;
  Hold& operator=(const Hold&) = delete;
  // True just for an exclusive wait that was turned down. A null lock leaves it false, so callers
  // go on to their data check.
  bool Refused() const { return m_refused; }

 private:
  void Unlock(CSharedLock* lock) const {
    if (m_exclusive)
      lock->UnlockExclusive();
    else
      lock->UnlockShared();
  }
  CSharedLock* m_lock = nullptr;
  // Kept so that the release matches the way the lock was taken.
  bool m_exclusive;
  bool m_refused = false;
};

void CRenderProperties::Attach(CRenderPropertyData* data, CSharedLock* lock) {
  if (!data && !lock) {
    data = &m_data;
    lock = &m_lock;
  }
  // Waits until the calls running under the old lock are done. Those still queued for it will see
  // the changed pointer and move to the new lock.
  Hold hold(*this, true);
  // The data goes in before the lock. A thread that already sees the new lock can take it at once,
  // and must then find the new data; in the other order it could work on the old data under the
  // wrong lock.
  m_pData.store(data);
  m_pLock.store(lock);
}

namespace {

VARIANT_BOOL AsVariantBool(LONG flag) { return flag ? VARIANT_TRUE : VARIANT_FALSE; }
// Any non-zero value counts as true, so VARIANT_TRUE (-1) and a plain 1 are both stored as 1.
LONG FromVariantBool(VARIANT_BOOL flag) { return (static_cast<unsigned short>(flag) != 0) ? 1 : 0; }

}  // namespace

// Runs `get` on the attached record under a shared hold. On failure *out is left as it was.
template <class T, class Get>
HRESULT CRenderProperties::ReadScalar(T* out, Get get) {
  if (!out) return RecordError(E_INVALIDARG);
  Hold hold(*this, false);
  // Loaded only after the hold is taken, since Attach may replace the pointer up to that moment.
  const CRenderPropertyData* data = m_pData.load();
  if (!data) return RecordError(E_UNEXPECTED);
  *out = get(*data);
  return S_OK;
}

template <class Put>
HRESULT CRenderProperties::WriteScalar(Put put) {
  Hold hold(*this, true);
  // The lock has recorded this failure already, so it is returned without a second record.
  if (hold.Refused()) return E_UNEXPECTED;
  CRenderPropertyData* data = m_pData.load();
  if (!data) return RecordError(E_UNEXPECTED);
  put(*data);
  return S_OK;
}

template <class T, class Get>
HRESULT CRenderProperties::ReadChannel(LONG channel, T* out, Get get) {
  // Only a negative channel is refused here; one past the end is left to the record's own getter.
  if (!out || channel < 0) return RecordError(E_INVALIDARG);
  return ReadScalar(out, [&](const CRenderPropertyData& data) { return get(data, channel); });
}

// Unlike WriteScalar, this looks at what `put` returns: the channel setters can fail, and a false
// result is answered as out of memory.
template <class Put>
HRESULT CRenderProperties::WriteChannel(LONG channel, Put put) {
  if (channel < 0) return RecordError(E_INVALIDARG);
  Hold hold(*this, true);
  if (hold.Refused()) return E_UNEXPECTED;
  CRenderPropertyData* data = m_pData.load();
  if (!data) return RecordError(E_UNEXPECTED);
  if (!put(*data, channel)) return RecordOutOfMemory();
  return S_OK;
}

// The cast gives the getter's value the interface's type; the setter gets the value unchanged.
#define YREL_PROPERTY_NUMBER(Name, Type)                                                                          \
  STDMETHODIMP CRenderProperties::get_##Name(Type* value) {                                                       \
    return ReadScalar(value, [](const CRenderPropertyData& d) { return static_cast<Type>(d.Get##Name()); });      \
  }                                                                                                               \
  STDMETHODIMP CRenderProperties::put_##Name(Type value) {                                                        \
    return WriteScalar([value](CRenderPropertyData& d) { d.Set##Name(value); });                                  \
  }
// Flags are LONG in the record and VARIANT_BOOL in the interface, so both directions convert.
#define YREL_PROPERTY_FLAG(Name)                                                                                  \
  STDMETHODIMP CRenderProperties::get_##Name(VARIANT_BOOL* value) {                                               \
    return ReadScalar(value, [](const CRenderPropertyData& d) { return AsVariantBool(d.Get##Name()); });          \
  }                                                                                                               \
  STDMETHODIMP CRenderProperties::put_##Name(VARIANT_BOOL value) {                                                \
    return WriteScalar([value](CRenderPropertyData& d) { d.Set##Name(FromVariantBool(value)); });                 \
  }
// The setter's result is returned from the lambda because WriteChannel turns it into the call's
// result.
#define YREL_PROPERTY_CHANNEL(Name, Type)                                                                         \
  STDMETHODIMP CRenderProperties::get_##Name(LONG channel, Type* value) {                                         \
    return ReadChannel(channel, value, [](const CRenderPropertyData& d, LONG c) { return d.Get##Name(c); });      \
  }                                                                                                               \
  STDMETHODIMP CRenderProperties::put_##Name(LONG channel, Type value) {                                          \
    return WriteChannel(channel, [value](CRenderPropertyData& d, LONG c) { return d.Set##Name(c, value); });      \
  }

YREL_PROPERTY_NUMBER(RenderMode, LONG)
YREL_PROPERTY_FLAG(DrawFrame)
YREL_PROPERTY_FLAG(DrawScale)
YREL_PROPERTY_FLAG(DrawAxes)
YREL_PROPERTY_NUMBER(TimeIndex, LONG)
YREL_PROPERTY_NUMBER(StepX, LONG)
YREL_PROPERTY_NUMBER(StepY, LONG)
YREL_PROPERTY_NUMBER(StepZ, LONG)
YREL_PROPERTY_NUMBER(SubsampleBySkipping, LONG)
YREL_PROPERTY_NUMBER(SurfaceDetailLimit, LONG)
YREL_PROPERTY_FLAG(DrawBackground)
YREL_PROPERTY_NUMBER(BackgroundDistance, double)
YREL_PROPERTY_NUMBER(BackgroundColor, COLORREF)
YREL_PROPERTY_NUMBER(LightAzimut, double)
YREL_PROPERTY_NUMBER(LightElongation, double)
YREL_PROPERTY_NUMBER(LightDistance, double)
YREL_PROPERTY_NUMBER(Brightness, double)
YREL_PROPERTY_NUMBER(Roughness, double)
YREL_PROPERTY_CHANNEL(ChannelColor, COLORREF)
YREL_PROPERTY_CHANNEL(AmbientLightColor, COLORREF)
YREL_PROPERTY_CHANNEL(AmbientLightIntensity, double)
YREL_PROPERTY_CHANNEL(DirectionalLightColor, COLORREF)
YREL_PROPERTY_CHANNEL(DirectionalLightIntensity, double)
YREL_PROPERTY_CHANNEL(Shininess, double)
YREL_PROPERTY_CHANNEL(TransparencyAscent, double)
YREL_PROPERTY_CHANNEL(TransparencyOffset, double)
YREL_PROPERTY_CHANNEL(TransparencyMaximum, double)
YREL_PROPERTY_CHANNEL(LowerThreshold, double)
YREL_PROPERTY_CHANNEL(UpperThreshold, double)
YREL_PROPERTY_NUMBER(ViewAngle, double)
YREL_PROPERTY_NUMBER(ProjectionDistance, double)
YREL_PROPERTY_NUMBER(ProjectionZoom, double)
YREL_PROPERTY_FLAG(AutoRotate)
YREL_PROPERTY_NUMBER(RendererType, LONG)
#undef YREL_PROPERTY_NUMBER
#undef YREL_PROPERTY_FLAG
#undef YREL_PROPERTY_CHANNEL

STDMETHODIMP CRenderProperties::get_ChannelEnabled(LONG channel, VARIANT_BOOL* value) {
  // Written out by hand because it needs both a channel and the flag conversion, which no macro
  // above combines.
  return ReadChannel(channel, value,
                     [](const CRenderPropertyData& d, LONG c) { return AsVariantBool(d.GetChannelEnabled(c)); });
}

STDMETHODIMP CRenderProperties::put_ChannelEnabled(LONG channel, VARIANT_BOOL value) {
  return WriteChannel(channel, [value](CRenderPropertyData& d, LONG c) {
    return d.SetChannelEnabled(c, FromVariantBool(value));
  });
}

STDMETHODIMP CRenderProperties::ResetTransformation() {
  return WriteScalar([](CRenderPropertyData& d) { d.ResetTransformation(); });
}

STDMETHODIMP CRenderProperties::Rotate(double degrees, double x, double y, double z) {
  return WriteScalar([=](CRenderPropertyData& d) { d.Rotate(degrees, x, y, z); });
}

STDMETHODIMP CRenderProperties::GetRotationAngles(double* x, double* y, double* z) {
  if (!x || !y || !z) return RecordError(E_INVALIDARG);
  // Goes through WriteScalar because the lambda is handed the record as changeable. The exclusive
  // hold also makes the three angles belong to one moment.
  return WriteScalar([=](CRenderPropertyData& d) { d.GetRotationAngles(*x, *y, *z); });
}

STDMETHODIMP CRenderProperties::SetRotationAngles(double x, double y, double z) {
  return WriteScalar([=](CRenderPropertyData& d) { d.SetRotationAngles(x, y, z); });
}

STDMETHODIMP CRenderProperties::get_ChannelCount(LONG* count) {
  if (!count) return RecordError(E_INVALIDARG);
  // Takes its own hold instead of using ReadScalar, because missing data is a valid answer here (0
  // channels) and not an error.
  Hold hold(*this, false);
  const CRenderPropertyData* data = m_pData.load();
  *count = data ? data->GetChannelCount() : 0;
  return S_OK;
}

namespace {

// Moves one value through a get and put pair. The member pointers name virtual methods, so the
// source may be another implementation of the interface. A failed read is recorded here on the
// source's behalf; a failed put has been recorded by this object and is just passed on.
template <class T>
HRESULT CopyValue(IRenderProperties* source, IRenderProperties* target,
                  HRESULT (STDMETHODCALLTYPE IRenderProperties::*get)(T*),
                  HRESULT (STDMETHODCALLTYPE IRenderProperties::*put)(T)) {
  T value{};
  const HRESULT read = (source->*get)(&value);
  if (FAILED(read)) return RecordFailureOf(source, read);
  return (target->*put)(value);
}

// The same for one channel's value.
template <class T>
HRESULT CopyChannelValue(IRenderProperties* source, IRenderProperties* target, LONG channel,
                         HRESULT (STDMETHODCALLTYPE IRenderProperties::*get)(LONG, T*),
                         HRESULT (STDMETHODCALLTYPE IRenderProperties::*put)(LONG, T)) {
  T value{};
  const HRESULT read = (source->*get)(channel, &value);
  if (FAILED(read)) return RecordFailureOf(source, read);
  return (target->*put)(channel, value);
}

}  // namespace

STDMETHODIMP CRenderProperties::CopyFrom(IUnknown* unknown) {
  // Keeps a reference to the source for the whole copy, released on every return.
  CComPtr<IRenderProperties> holder;
  if (!unknown || FAILED(unknown->QueryInterface(IID_PPV_ARGS(&holder))) || !holder) return RecordError(E_INVALIDARG);
  // Checked up front so that a detached object fails before the source is read.
  if (!m_pData.load()) return RecordError(E_UNEXPECTED);
  IRenderProperties* source = holder;
  IRenderProperties* self = this;
  using I = IRenderProperties;
  HRESULT hr = S_OK;
  // Each value is read from the source with no hold on this object, then
  // stored as this object's put stores it; the first failure stops the copy.
#define YREL_COPY(Name) \
  if (SUCCEEDED(hr)) hr = CopyValue(source, self, &I::get_##Name, &I::put_##Name);
  // No lock is held between two values, so two objects copying from each other cannot block one
  // another, and copying from itself works. Values stored before a failure stay stored.
  YREL_COPY(RenderMode)
  YREL_COPY(DrawFrame)
  YREL_COPY(DrawScale)
  YREL_COPY(DrawAxes)
  YREL_COPY(TimeIndex)
  YREL_COPY(StepX)
  YREL_COPY(StepY)
  YREL_COPY(StepZ)
  YREL_COPY(SubsampleBySkipping)
  YREL_COPY(SurfaceDetailLimit)
  YREL_COPY(DrawBackground)
  YREL_COPY(BackgroundDistance)
  YREL_COPY(BackgroundColor)
  YREL_COPY(LightAzimut)
  YREL_COPY(LightElongation)
  YREL_COPY(LightDistance)
  YREL_COPY(Brightness)
  YREL_COPY(Roughness)
  LONG channels = 0;
  if (SUCCEEDED(hr) && FAILED(hr = source->get_ChannelCount(&channels))) hr = RecordFailureOf(source, hr);
  // The source's count sets the range: with 2 channels there, channels 0 and 1 are put here, and
  // any further channels of this object keep their settings.
  for (LONG c = 0; SUCCEEDED(hr) && c < channels; ++c) {
#define YREL_COPY_CHANNEL(Name) \
  if (SUCCEEDED(hr)) hr = CopyChannelValue(source, self, c, &I::get_##Name, &I::put_##Name);
    YREL_COPY_CHANNEL(ChannelEnabled)
    YREL_COPY_CHANNEL(ChannelColor)
    YREL_COPY_CHANNEL(AmbientLightColor)
    YREL_COPY_CHANNEL(AmbientLightIntensity)
    YREL_COPY_CHANNEL(DirectionalLightColor)
    YREL_COPY_CHANNEL(DirectionalLightIntensity)
    YREL_COPY_CHANNEL(Shininess)
    YREL_COPY_CHANNEL(TransparencyAscent)
    YREL_COPY_CHANNEL(TransparencyOffset)
    YREL_COPY_CHANNEL(TransparencyMaximum)
    YREL_COPY_CHANNEL(LowerThreshold)
    YREL_COPY_CHANNEL(UpperThreshold)
#undef YREL_COPY_CHANNEL
  }
  YREL_COPY(ViewAngle)
  YREL_COPY(ProjectionDistance)
  YREL_COPY(ProjectionZoom)  // after the distance, whose put resets it
  if (SUCCEEDED(hr)) {
    // The angles travel as a set of three through their own methods, since they have no get and
    // put pair for YREL_COPY.
    double x = 0, y = 0, z = 0;
    hr = source->GetRotationAngles(&x, &y, &z);
    hr = FAILED(hr) ? RecordFailureOf(source, hr) : SetRotationAngles(x, y, z);
  }
  YREL_COPY(AutoRotate)
  YREL_COPY(RendererType)
#undef YREL_COPY
  return hr;
}
