/*
 * Holds render settings as plain data behind a COM interface, so a test can go through the
 * interface or use the public fields directly. Two macros generate most accessors: getters end in
 * Get and setters in Put, which do the null check and the put failure by name. Global values sit
 * in one struct, channel records in a vector indexed by channel number, and Rotate calls in a list
 * of their own. FakeRenderSeries uses this type for its key frames and base settings and reads the
 * same fields when it combines them.
 */
#pragma once
// A stand-in for the 3D rendering library's render properties, for tests of
// the render dialogs and files: it keeps every global and per-channel value
// as given (no range rules; per-channel records grow as channels are set, an
// unset channel reads the defaults), copies another fake whole in CopyFrom
// and answers IDispatch from the interface's table. Rotate adds the angle to
// the rotation about a coordinate axis and keeps every call; the rotation
// angles are kept as given. Header-only; reference counted, starts with one
// reference.
#include <atomic>
#include <functional>
#include <string_view>
#include <vector>

#include "dataserver/render3d/com/InterfaceDispatch.h"
#include "interfaces/render3d/RenderProperties.h"

namespace yrel::testing {

class FakeRenderProperties final : public IRenderProperties {
 public:
  // One struct, so CopyFrom carries a field added here without further change.
  // FakeRenderSeries::GetInterpolatedFrame starts from a copy of the base set instead, so a new
  // field keeps its base value there unless a line takes it from the entry.
  struct Globals {
    VARIANT_BOOL drawFrame = 0, drawScale = 0, drawAxes = 0, autoRotate = 0;
    LONG subsampleBySkipping = 0;
    VARIANT_BOOL drawBackground = 0;
    double backgroundDistance = 1.0;
    ULONG backgroundColor = 0;
    double lightAzimut = 0, lightElongation = 0, lightDistance = 1.0, brightness = 1.0, roughness = 0.5;
    double viewAngle = 0.5, projectionDistance = 1.0, projectionZoom = 1.0;
    double rotationX = 0, rotationY = 0, rotationZ = 0;
    LONG renderMode = 0, timeIndex = 0, stepX = 1, stepY = 1, stepZ = 1, surfaceDetailLimit = 1000000, rendererType = 0;
  };
  struct Rotation {
    double degrees, x, y, z;
  };
  // These defaults serve twice: they are what a getter returns for a channel past the end of the
  // vector, and what fills the gap when a setter grows it. Setting channel 3 on an empty object
  // makes four records, 0 to 2 with these values, and get_ChannelCount then answers 4.
  struct Channel {
    ULONG channelColor = 0xFFFFFF, ambientLightColor = 0xFFFFFF, directionalLightColor = 0xFFFFFF;
    double ambientLightIntensity = 0.3, directionalLightIntensity = 0.7, shininess = 0.3;
    double transparencyAscent = 2.0, transparencyOffset = -0.25, transparencyMaximum = 1.0;
    double lowerThreshold = 0.2, upperThreshold = 1.0;
    VARIANT_BOOL enabled = VARIANT_TRUE;
  };

  FakeRenderProperties() = default;

  STDMETHODIMP QueryInterface(REFIID riid, void** object) override {
    if (!object) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IRenderProperties) {
      *object = static_cast<IRenderProperties*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs_; }
  STDMETHODIMP_(ULONG) Release() override {
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }
  YREL_LIBRARY_DISPATCH_MEMBERS(IRenderProperties)

#define YREL_FAKE_GLOBAL(Name, Type, field)                                                     \
  STDMETHODIMP get_##Name(Type* value) override { return Failing(#Name) ? E_FAIL : Get(value, globals.field); } \
  STDMETHODIMP put_##Name(Type value) override { return Put(globals.field, value, #Name); }
#define YREL_FAKE_CHANNEL(Name, Type, field)                                                              \
  STDMETHODIMP get_##Name(LONG channel, Type* value) override {                                          \
    if (channel < 0) return E_INVALIDARG;                                                                \
    return Get(value, static_cast<size_t>(channel) < channels.size() ? channels[channel].field : Channel{}.field); \
  }                                                                                                      \
  STDMETHODIMP put_##Name(LONG channel, Type value) override {                                          \
    if (channel < 0) return E_INVALIDARG;                                                                \
    if (static_cast<size_t>(channel) >= channels.size()) channels.resize(static_cast<size_t>(channel) + 1); \
    return Put(channels[channel].field, value, #Name);                                                  \
  }
  YREL_FAKE_GLOBAL(RenderMode, LONG, renderMode)
  YREL_FAKE_GLOBAL(DrawFrame, VARIANT_BOOL, drawFrame)
  YREL_FAKE_GLOBAL(DrawScale, VARIANT_BOOL, drawScale)
  YREL_FAKE_GLOBAL(DrawAxes, VARIANT_BOOL, drawAxes)
  YREL_FAKE_GLOBAL(TimeIndex, LONG, timeIndex)
  YREL_FAKE_GLOBAL(StepX, LONG, stepX)
  YREL_FAKE_GLOBAL(StepY, LONG, stepY)
  YREL_FAKE_GLOBAL(StepZ, LONG, stepZ)
  YREL_FAKE_GLOBAL(SubsampleBySkipping, LONG, subsampleBySkipping)
  YREL_FAKE_GLOBAL(SurfaceDetailLimit, LONG, surfaceDetailLimit)
  YREL_FAKE_GLOBAL(DrawBackground, VARIANT_BOOL, drawBackground)
  YREL_FAKE_GLOBAL(BackgroundDistance, double, backgroundDistance)
  YREL_FAKE_GLOBAL(BackgroundColor, ULONG, backgroundColor)
  YREL_FAKE_GLOBAL(LightAzimut, double, lightAzimut)
  YREL_FAKE_GLOBAL(LightElongation, double, lightElongation)
  YREL_FAKE_GLOBAL(LightDistance, double, lightDistance)
  YREL_FAKE_GLOBAL(Brightness, double, brightness)
  YREL_FAKE_GLOBAL(Roughness, double, roughness)
  YREL_FAKE_CHANNEL(ChannelColor, ULONG, channelColor)
  YREL_FAKE_CHANNEL(AmbientLightColor, ULONG, ambientLightColor)
  YREL_FAKE_CHANNEL(AmbientLightIntensity, double, ambientLightIntensity)
  YREL_FAKE_CHANNEL(DirectionalLightColor, ULONG, directionalLightColor)
  YREL_FAKE_CHANNEL(DirectionalLightIntensity, double, directionalLightIntensity)
  YREL_FAKE_CHANNEL(Shininess, double, shininess)
  YREL_FAKE_CHANNEL(TransparencyAscent, double, transparencyAscent)
  YREL_FAKE_CHANNEL(TransparencyOffset, double, transparencyOffset)
  YREL_FAKE_CHANNEL(TransparencyMaximum, double, transparencyMaximum)
  YREL_FAKE_CHANNEL(LowerThreshold, double, lowerThreshold)
  YREL_FAKE_CHANNEL(UpperThreshold, double, upperThreshold)
  YREL_FAKE_GLOBAL(ViewAngle, double, viewAngle)
  YREL_FAKE_GLOBAL(ProjectionDistance, double, projectionDistance)
  YREL_FAKE_GLOBAL(ProjectionZoom, double, projectionZoom)
  YREL_FAKE_CHANNEL(ChannelEnabled, VARIANT_BOOL, enabled)
  YREL_FAKE_GLOBAL(AutoRotate, VARIANT_BOOL, autoRotate)
  YREL_FAKE_GLOBAL(RendererType, LONG, rendererType)
#undef YREL_FAKE_GLOBAL
#undef YREL_FAKE_CHANNEL

  STDMETHODIMP get_ChannelCount(LONG* count) override { return Get(count, static_cast<LONG>(channels.size())); }

  // Forgets the recorded Rotate calls as well as the angles; view angle and projection keep their
  // values.
  STDMETHODIMP ResetTransformation() override {
    rotations.clear();
    globals.rotationX = globals.rotationY = globals.rotationZ = 0;
    return S_OK;
  }
  STDMETHODIMP GetRotationAngles(double* x, double* y, double* z) override {
    if (!x || !y || !z) return E_INVALIDARG;
    if (Failing("RotationAngles")) return E_FAIL;
    *x = globals.rotationX, *y = globals.rotationY, *z = globals.rotationZ;
    return S_OK;
  }
  // Replaces the angles outright and adds nothing to rotations. The failure test comes first, so a
  // failing call leaves all three angles as they were.
  STDMETHODIMP SetRotationAngles(double x, double y, double z) override {
    if (failPut && std::string_view(failPut) == "RotationAngles") return E_FAIL;
    globals.rotationX = x, globals.rotationY = y, globals.rotationZ = z;
    return S_OK;
  }

  // Only another FakeRenderProperties is accepted: the query finds the interface and the
  // dynamic_cast then checks the concrete type, since the fields are read directly. Copying onto
  // itself succeeds and does nothing. The failure names, onDestroy and the reference count stay
  // this object's own.
  STDMETHODIMP CopyFrom(IUnknown* other) override {
    IRenderProperties* properties = nullptr;
    if (!other || FAILED(other->QueryInterface(IID_PPV_ARGS(&properties)))) return E_INVALIDARG;
    auto* fake = dynamic_cast<FakeRenderProperties*>(properties);
    if (fake && fake != this) {
      globals = fake->globals;
      channels = fake->channels;
      rotations = fake->rotations;
    }
    properties->Release();
    return fake ? S_OK : E_INVALIDARG;
  }

  STDMETHODIMP Rotate(double degrees, double x, double y, double z) override {
    if (failPut && std::string_view(failPut) == "Rotate") return E_FAIL;
    rotations.push_back({degrees, x, y, z});
    // The angle is added only when exactly one axis component is non-zero, and the axis length
    // plays no part: 30 degrees about (2, 0, 0) adds 30 to rotationX. An axis such as (1, 1, 0) is
    // recorded but moves no angle. Sums are not wrapped, so 270 and then 180 give 450.
    if (y == 0 && z == 0 && x != 0) globals.rotationX += degrees;
    else if (x == 0 && z == 0 && y != 0) globals.rotationY += degrees;
    else if (x == 0 && y == 0 && z != 0) globals.rotationZ += degrees;
    return S_OK;
  }

  Globals globals;
  std::vector<Channel> channels;
  std::vector<Rotation> rotations;
  // The put and the global get that fail (by property name), to show a failing library.
  const char* failPut = nullptr;
  // Checked by the global getters and by GetRotationAngles, under the name RotationAngles; the
  // channel getters and get_ChannelCount ignore it.
  const char* failGet = nullptr;
  // Runs when the last reference goes.
  std::function<void()> onDestroy;

 private:
  // Private, so the object has to be made with new and ends through Release. The callback runs
  // before the members are destroyed.
  ~FakeRenderProperties() {
    if (onDestroy) onDestroy();
  }

  // The null test must come first, as a string_view cannot be built from a null pointer. The
  // comparison is by text, so any string with the same characters matches.
  bool Failing(const char* name) const { return failGet && std::string_view(failGet) == name; }
  template <typename T>
  static HRESULT Get(T* out, T value) {
    if (!out) return E_POINTER;
    *out = value;
    return S_OK;
  }
  // T is deduced from both field and value, so the two must have exactly the same type. On a
  // matching failPut the field keeps its old value.
  template <typename T>
  HRESULT Put(T& field, T value, const char* name) {
    if (failPut && std::string_view(failPut) == name) return E_FAIL;
    field = value;
    return S_OK;
  }

  // The creator owns this first reference, which is why FakeRenderSeries stores a new object
  // without calling AddRef.
  std::atomic<ULONG> refs_{1};
};

}  // namespace yrel::testing
