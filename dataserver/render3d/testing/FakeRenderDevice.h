/*
 * Stands in for a graphics device so that drawing code can be checked by what it asked for. Device
 * calls other than GetErrorSource pass through Enter, which logs them and decides on scripted
 * failures; small shared helpers then check the arguments, and state changes only after those
 * checks. A test sets the public capability and failure fields, runs the code, and reads the log,
 * textures, lists and counters directly. Texture storage and booked memory are separate: creating
 * or deleting a texture books and returns nothing, so the calling code must keep the two in step
 * itself.
 */
#pragma once
// A render device for tests of the code that draws through IRenderDevice:
// it keeps no picture but records every call (name and numbers), answers
// the capability questions, viewport and memory figures it is given, keeps
// its textures, display lists and palette, and checks every argument as a
// real device does (unbound: E_UNEXPECTED for every member but
// GetErrorSource; null out pointers, inconsistent counts; E_NOTIMPL for a
// texture format, depth or dimension it lacks). `failing` names a member
// that fails with `failure` (recorded with a text of its own).
//
// Header-only; reference counted (starts with one reference); used by one
// thread at a time, as a device is.
#include <atomic>
#include <map>
#include <string>
#include <vector>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/render3d/com/ErrorSourceImpl.h"
#include "dataserver/render3d/com/InterfaceDispatch.h"
#include "interfaces/render3d/RenderDevice.h"
#include "platform/com/Utf16.h"

namespace yrel::testing {

// The private destructor means an instance has to be made with new and given up through Release;
// it cannot live on the stack or be deleted directly. Only the reference count is atomic, the rest
// has no locking.
class FakeRenderDevice final : public IRenderDevice, public IErrorSourceImpl {
 public:
  // Read anew on every call, so a test may change a value between two frames. With accelerated
  // off, the budget and the memory in use are reported as 0 and bookings succeed without being
  // counted.
  struct Capabilities {
    LONG textureMin = 1, textureMax = 2048;
    LONG texture3dMin = 1, texture3dMax = 256;  // 0 and 0 without 3D textures
    bool nonSquare = true, palette = false, intensityAlpha = true, bgra = false, rgba = true;
    bool textures3d = true, displayLists = true;
    bool accelerated = true;
    LONG budget = 64 << 20;  // bytes
  };
  // The numbers are the arguments in the order the member passes them to Enter, widened to double;
  // some members add vertices or a matrix afterwards. The text is filled by DrawText alone.
  struct Call {
    std::string name;
    std::vector<double> numbers;
    std::string text;
  };
  // The depth is at least 1, also for a two-dimensional texture, so width * height * depth is the
  // number of texels. The texels are a copy, so the caller may free its buffer after the create
  // call.
  struct Texture {
    LONG format, width, height, depth;
    std::vector<BYTE> texels;
  };

  explicit FakeRenderDevice(bool bound = true) : bound(bound) {}

  // IUnknown.
  STDMETHODIMP QueryInterface(REFIID riid, void** object) override {
    if (!object) return E_POINTER;
    // The first three ids give the same pointer, as COM identity requires. The error source is a
    // different base class, so its cast may yield another address. An unknown id sets the out
    // pointer to null and adds no reference.
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IRenderDevice)
      *object = static_cast<IRenderDevice*>(this);
    else if (riid == IID_ILastErrorSource)
      *object = static_cast<ILastErrorSource*>(this);
    else
      return *object = nullptr, E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs_; }
  STDMETHODIMP_(ULONG) Release() override {
    // The count is kept in a local because the object may be gone by the time it is returned.
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }
  YREL_LIBRARY_DISPATCH_MEMBERS(IRenderDevice)

  // Capabilities.
  STDMETHODIMP GetVideoMemoryBudget(LONG* bytes) override {
    if (HRESULT hr = Enter("GetVideoMemoryBudget", {}); FAILED(hr)) return hr;
    // A null pointer gives E_UNEXPECTED here and in GetVideoMemoryInUse, while the other getters
    // answer E_INVALIDARG. The figure is the whole budget, not what is left after bookings.
    if (!bytes) return RecordError(E_UNEXPECTED);
    *bytes = caps.accelerated ? caps.budget : 0;
    return S_OK;
  }
  STDMETHODIMP GetTextureSizeRange(LONG* minimum, LONG* maximum) override {
    return Pair("GetTextureSizeRange", minimum, maximum, caps.textureMin, caps.textureMax);
  }
  STDMETHODIMP GetTexture3DSizeRange(LONG* minimum, LONG* maximum) override {
    // Without 3D textures both limits read 0, whatever sizes the capabilities still hold.
    return Pair("GetTexture3DSizeRange", minimum, maximum, caps.textures3d ? caps.texture3dMin : 0,
                caps.textures3d ? caps.texture3dMax : 0);
  }
  STDMETHODIMP SupportsNonSquareTextures(VARIANT_BOOL* s) override { return Flag("SupportsNonSquareTextures", s, caps.nonSquare); }
  STDMETHODIMP SupportsPaletteTextures(VARIANT_BOOL* s) override { return Flag("SupportsPaletteTextures", s, caps.palette); }
  STDMETHODIMP SupportsIntensityAlphaTextures(VARIANT_BOOL* s) override {
    return Flag("SupportsIntensityAlphaTextures", s, caps.intensityAlpha);
  }
  STDMETHODIMP SupportsBgraTextures(VARIANT_BOOL* s) override { return Flag("SupportsBgraTextures", s, caps.bgra); }
  STDMETHODIMP SupportsRgbaTextures(VARIANT_BOOL* s) override { return Flag("SupportsRgbaTextures", s, caps.rgba); }
  STDMETHODIMP SupportsTextures3D(VARIANT_BOOL* s) override { return Flag("SupportsTextures3D", s, caps.textures3d); }
  STDMETHODIMP SupportsDisplayLists(VARIANT_BOOL* s) override { return Flag("SupportsDisplayLists", s, caps.displayLists); }
  STDMETHODIMP GetViewportWidth(LONG* width) override { return Out("GetViewportWidth", width, viewportWidth); }
  STDMETHODIMP GetViewportHeight(LONG* height) override { return Out("GetViewportHeight", height, viewportHeight); }

  // State.
  STDMETHODIMP SetFlatShading() override { return Enter("SetFlatShading", {}); }
  STDMETHODIMP SetSmoothShading() override { return Enter("SetSmoothShading", {}); }
  STDMETHODIMP EnableDepthTest(LONG on) override { return Switch("EnableDepthTest", on, depthTest); }
  STDMETHODIMP EnableNormalize(LONG on) override { return Switch("EnableNormalize", on, normalize); }
  STDMETHODIMP EnableLighting(LONG on) override { return Switch("EnableLighting", on, lighting); }
  STDMETHODIMP EnableCulling(LONG on) override { return Switch("EnableCulling", on, culling); }
  STDMETHODIMP EnableBlending(LONG on) override { return Switch("EnableBlending", on, blending); }
  STDMETHODIMP SetModelViewMatrix(const FLOAT* matrix) override { return Matrix("SetModelViewMatrix", matrix, modelView); }
  STDMETHODIMP SetProjectionMatrix(const FLOAT* matrix) override { return Matrix("SetProjectionMatrix", matrix, projection); }
  STDMETHODIMP SetLight(FLOAT x, FLOAT y, FLOAT z, COLORREF specular, COLORREF ambient) override {
    return Enter("SetLight", {x, y, z, double(specular), double(ambient)});
  }
  STDMETHODIMP SetMaterial(COLORREF specular, COLORREF ambient, FLOAT shininess) override {
    return Enter("SetMaterial", {double(specular), double(ambient), shininess});
  }
  STDMETHODIMP Clear(COLORREF color) override { return Enter("Clear", {double(color)}); }
  STDMETHODIMP BeginScene() override { return Enter("BeginScene", {}); }
  STDMETHODIMP EndScene() override { return Enter("EndScene", {}); }
  STDMETHODIMP Present() override { return Enter("Present", {}); }

  // Drawing.
  STDMETHODIMP DrawLine(const FLOAT* vertices, FLOAT width, LONG smooth, COLORREF color) override {
    // A width that is zero, negative or not a number is logged as 0. A complete entry has 15
    // numbers: width, smooth flag, colour, then 12 vertex values.
    if (HRESULT hr = Enter("DrawLine", {width > 0 ? width : 0, double(Low16(smooth)), double(color)}); FAILED(hr))
      return hr;
    if (!vertices) return RecordError(E_INVALIDARG);
    Last().numbers.insert(Last().numbers.end(), vertices, vertices + 12);
    return S_OK;
  }
  STDMETHODIMP DrawTriangleStrips(const FLOAT* vertices, LONG count, const LONG* lengths, LONG strips) override {
    return Runs("DrawTriangleStrips", vertices, count, lengths, strips);
  }
  STDMETHODIMP DrawTriangleFans(const FLOAT* vertices, LONG count, const LONG* lengths, LONG strips) override {
    return Runs("DrawTriangleFans", vertices, count, lengths, strips);
  }
  STDMETHODIMP DrawTriangles(const FLOAT* vertices, LONG count) override {
    if (HRESULT hr = Enter("DrawTriangles", {double(count)}); FAILED(hr)) return hr;
    // The count is in vertices, and a null pointer is accepted when it is 0. Six vertices add 2
    // triangles and 36 floats; a seventh adds 6 more floats but no triangle.
    if (count < 0 || (!vertices && count != 0)) return RecordError(E_INVALIDARG);
    triangles += count / 3;
    if (count > 0) triangleVertices.insert(triangleVertices.end(), vertices, vertices + 6 * static_cast<size_t>(count));
    return S_OK;
  }
  STDMETHODIMP DrawTexturedQuad(ULONG texture, const FLOAT* vertices, LONG dimension, COLORREF color) override {
    if (HRESULT hr = Enter("DrawTexturedQuad", {double(texture), double(dimension), double(color)}); FAILED(hr))
      return hr;
    // The dimension is checked before the pointer, so a wrong dimension gives E_NOTIMPL even when
    // the vertices are null. Only accepted quads are counted, and their vertices are not kept.
    if (dimension != 2 && dimension != 3) return RecordError(E_NOTIMPL);
    if (!vertices) return RecordError(E_INVALIDARG);
    ++quads;
    return S_OK;
  }
  STDMETHODIMP Finish() override { return Enter("Finish", {}); }
  STDMETHODIMP SetPalette(const ULONG* entries) override {
    if (HRESULT hr = Enter("SetPalette", {}); FAILED(hr)) return hr;
    if (!entries) return RecordError(E_INVALIDARG);
    // Reads 256 entries whatever the caller has, so the array must be that long. The new palette
    // replaces the old one whole.
    palette.assign(entries, entries + 256);
    return S_OK;
  }

  // Textures.
  STDMETHODIMP CreateTextureBgra(const BYTE* t, LONG n, LONG w, LONG h, LONG d, ULONG* id) override {
    return MakeTexture("CreateTextureBgra", kTextureBgra, caps.bgra, 4, t, n, w, h, d, id);
  }
  STDMETHODIMP CreateTextureRgba(const BYTE* t, LONG n, LONG w, LONG h, LONG d, ULONG* id) override {
    return MakeTexture("CreateTextureRgba", kTextureRgba, caps.rgba, 4, t, n, w, h, d, id);
  }
  STDMETHODIMP CreateTextureIntensityAlpha(const BYTE* t, LONG n, LONG w, LONG h, LONG d, ULONG* id) override {
    return MakeTexture("CreateTextureIntensityAlpha", kTextureIntensityAlpha, caps.intensityAlpha, 2, t, n, w, h, d, id);
  }
  STDMETHODIMP CreateTexturePalette(const BYTE* t, LONG n, LONG w, LONG h, LONG d, ULONG* id) override {
    return MakeTexture("CreateTexturePalette", kTexturePalette, caps.palette, 1, t, n, w, h, d, id);
  }
  STDMETHODIMP DeleteTexture(ULONG texture) override {
    if (HRESULT hr = Enter("DeleteTexture", {double(texture)}); FAILED(hr)) return hr;
    // An unknown id is ignored and still gives S_OK. The booked bytes stay as they are until
    // ReturnVideoMemory is called.
    textures.erase(texture);
    return S_OK;
  }
  STDMETHODIMP DrawText(BSTR text, FLOAT x, FLOAT y, FLOAT z, LPCOLESTR font, LONG height, COLORREF color,
                        LONG centred) override {
    if (HRESULT hr = Enter("DrawText", {x, y, z, double(height), double(color), double(Low16(centred))}); FAILED(hr))
      return hr;
    // The font follows the text after a bar, so text A in font Arial is kept as A|Arial; with a
    // null font there is no bar.
    Last().text = yrel::com::BstrToUtf8(text);
    if (font) Last().text += "|" + yrel::com::Utf16ToUtf8(std::u16string_view(font));
    return S_OK;
  }

  // Display lists.
  STDMETHODIMP BeginDisplayList() override {
    // Recording does not hold calls back: quads drawn meanwhile are logged and counted as usual.
    // The list keeps no content, so calling it later logs one CallDisplayList and no quads.
    if (HRESULT hr = Enter("BeginDisplayList", {}); FAILED(hr)) return hr;
    recording = true;  // a list still being recorded is dropped
    return S_OK;
  }
  STDMETHODIMP EndDisplayList(ULONG* list) override {
    if (HRESULT hr = Enter("EndDisplayList", {}); FAILED(hr)) return hr;
    // A null pointer is refused before the recording ends, so the caller can still end the same
    // list with a valid pointer.
    if (!list) return RecordError(E_INVALIDARG);
    if (!recording) return RecordError(E_FAIL);
    recording = false;
    *list = nextList_++;
    lists.push_back(*list);
    return S_OK;
  }
  STDMETHODIMP CallDisplayList(ULONG list) override { return Enter("CallDisplayList", {double(list)}); }
  STDMETHODIMP DeleteDisplayList(ULONG list) override {
    if (HRESULT hr = Enter("DeleteDisplayList", {double(list)}); FAILED(hr)) return hr;
    std::erase(lists, list);
    return S_OK;
  }

  // Render-resource memory.
  STDMETHODIMP GetVideoMemoryInUse(LONG* bytes) override {
    if (HRESULT hr = Enter("GetVideoMemoryInUse", {}); FAILED(hr)) return hr;
    if (!bytes) return RecordError(E_UNEXPECTED);
    *bytes = caps.accelerated ? booked : 0;
    return S_OK;
  }
  // Going over the budget is not an error: the call returns S_OK, sets the flag and books nothing.
  // With a budget of 1000 and 600 booked, 400 more are accepted because the total only reaches the
  // limit, and 401 are refused.
  STDMETHODIMP BookVideoMemory(LONG bytes, VARIANT_BOOL* overBudget) override {
    if (HRESULT hr = Enter("BookVideoMemory", {double(bytes)}); FAILED(hr)) return hr;
    if (!overBudget || bytes < 0) return RecordError(E_INVALIDARG);
    *overBudget = VARIANT_FALSE;
    if (!caps.accelerated) return S_OK;
    // The sum is widened so that two large LONG values cannot overflow and slip under the budget.
    if (static_cast<long long>(booked) + bytes > caps.budget) {
      *overBudget = VARIANT_TRUE;
      return S_OK;
    }
    booked += bytes;
    return S_OK;
  }
  STDMETHODIMP ReturnVideoMemory(LONG bytes) override {
    if (HRESULT hr = Enter("ReturnVideoMemory", {double(bytes)}); FAILED(hr)) return hr;
    if (!caps.accelerated) return S_OK;
    if (bytes < 0) return RecordError(E_INVALIDARG);
    // Stops at 0 instead of going negative: returning 150 of 100 booked bytes leaves 0.
    booked = bytes > booked ? 0 : booked - bytes;
    return S_OK;
  }
  STDMETHODIMP GetTrimRequest(LONG* bytes) override { return Out("GetTrimRequest", bytes, trimRequest); }

  // Hands out the pointer without adding a reference. It is not logged and works on an unbound
  // device, so a caller can still read why its last call failed.
  ILastErrorSource* GetErrorSource() override { return this; }

  // The recorded call names in order.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const Call& call : calls) names.push_back(call.name);
    return names;
  }

  bool bound;
  Capabilities caps;
  LONG viewportWidth = 640, viewportHeight = 480;
  LONG trimRequest = 0;
  std::string failing;
  HRESULT failure = E_FAIL;

  // Grows until the test clears it, which tests do to look at a single frame.
  std::vector<Call> calls;
  // Each flag holds the last value accepted; a refused call leaves it unchanged.
  bool depthTest = false, normalize = false, lighting = false, culling = false, blending = false;
  FLOAT modelView[16] = {}, projection[16] = {};
  std::vector<ULONG> palette;
  // Ids are handed out in rising order, so iterating the map visits the textures in the order they
  // were made.
  std::map<ULONG, Texture> textures;
  std::vector<ULONG> lists;
  bool recording = false;
  LONG booked = 0;
  // Running totals of accepted calls; neither Clear nor BeginScene resets them.
  LONG triangles = 0, quads = 0;
  std::vector<FLOAT> triangleVertices;  // every DrawTriangles vertex: x, y, z, nx, ny, nz

 private:
  ~FakeRenderDevice() = default;

  // Only the low 16 bits decide, as for a VARIANT_BOOL passed in a LONG: -1 gives 1, while 0x10000
  // gives 0.
  static LONG Low16(LONG flag) { return (flag & 0xFFFF) != 0 ? 1 : 0; }
  // Valid only after Enter has run in the same member, since it needs a non-empty log and means
  // the entry just added.
  Call& Last() { return calls.back(); }

  // Records the call; E_UNEXPECTED unbound, the scripted failure for `failing`.
  HRESULT Enter(const char* name, std::vector<double> numbers) {
    // Logged before any check, so a refused call appears too. The unbound test comes next and wins
    // over a scripted failure.
    calls.push_back(Call{name, std::move(numbers), {}});
    if (!bound) return RecordError(E_UNEXPECTED);
    if (failing == name) return RecordErrorFormat(failure, "%s", name);
    return S_OK;
  }
  HRESULT Flag(const char* name, VARIANT_BOOL* out, bool value) {
    if (HRESULT hr = Enter(name, {}); FAILED(hr)) return hr;
    if (!out) return RecordError(E_INVALIDARG);
    *out = value ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  }
  HRESULT Out(const char* name, LONG* out, LONG value) {
    if (HRESULT hr = Enter(name, {}); FAILED(hr)) return hr;
    if (!out) return RecordError(E_INVALIDARG);
    *out = value;
    return S_OK;
  }
  // Both pointers are checked before either is written, so a failing call changes neither value.
  HRESULT Pair(const char* name, LONG* a, LONG* b, LONG first, LONG second) {
    if (HRESULT hr = Enter(name, {}); FAILED(hr)) return hr;
    if (!a || !b) return RecordError(E_INVALIDARG);
    *a = first;
    *b = second;
    return S_OK;
  }
  HRESULT Switch(const char* name, LONG on, bool& state) {
    if (HRESULT hr = Enter(name, {double(Low16(on))}); FAILED(hr)) return hr;
    state = Low16(on) != 0;
    return S_OK;
  }
  HRESULT Matrix(const char* name, const FLOAT* matrix, FLOAT (&kept)[16]) {
    if (HRESULT hr = Enter(name, {}); FAILED(hr)) return hr;
    if (!matrix) return RecordError(E_INVALIDARG);
    for (int i = 0; i < 16; ++i) kept[i] = matrix[i];
    // The entry gets its 16 numbers only here, so a call refused for a null matrix stays in the
    // log without numbers.
    Last().numbers.assign(matrix, matrix + 16);
    return S_OK;
  }
  // Shared by strips and fans, where a run of n vertices makes n - 2 triangles. For 7 vertices in
  // runs of 4 and 3 the total rises by 2 + 1 = 3; runs shorter than 3 add nothing. The runs may
  // cover fewer vertices than given, but not more.
  HRESULT Runs(const char* name, const FLOAT* vertices, LONG count, const LONG* lengths, LONG runs) {
    if (HRESULT hr = Enter(name, {double(count), double(runs)}); FAILED(hr)) return hr;
    if (count < 0 || runs < 0 || (!vertices && count != 0) || (!lengths && runs != 0))
      return RecordError(E_INVALIDARG);
    long long used = 0;
    for (LONG i = 0; i < runs; ++i) {
      if (lengths[i] < 0) return RecordError(E_INVALIDARG);
      used += lengths[i];
    }
    if (used > count) return RecordError(E_INVALIDARG);
    // Counted in a second pass, after all lengths have been accepted, so a bad length late in the
    // list leaves the total untouched.
    for (LONG i = 0; i < runs; ++i) triangles += lengths[i] >= 3 ? lengths[i] - 2 : 0;
    return S_OK;
  }
  HRESULT MakeTexture(const char* name, LONG format, bool offered, LONG bytesPerTexel, const BYTE* texels, LONG count,
                      LONG width, LONG height, LONG depth, ULONG* id) {
    if (HRESULT hr = Enter(name, {double(count), double(width), double(height), double(depth)}); FAILED(hr)) return hr;
    // Bad arguments are reported before a missing capability, so they give E_INVALIDARG even for a
    // format the device lacks. On either failure the caller's id is not written.
    if (!id || !texels || width <= 0 || height <= 0 || depth < 0) return RecordError(E_INVALIDARG);
    if (!offered || (depth >= 2 && !caps.textures3d)) return RecordError(E_NOTIMPL);
    // Depths 0 and 1 both mean a two-dimensional texture with one layer; from 2 upwards it is a 3D
    // texture and needs that capability.
    const LONG layers = depth >= 2 ? depth : 1;
    Texture texture{format, width, height, layers, {}};
    // The length copied comes from the dimensions and not from the count, so the buffer must
    // really hold that much: 16 by 16 with one layer and two bytes per texel reads 512 bytes.
    // Widening the first factor keeps the product out of LONG arithmetic.
    texture.texels.assign(texels, texels + static_cast<size_t>(width) * height * layers * bytesPerTexel);
    *id = nextTexture_++;
    textures.emplace(*id, std::move(texture));
    return S_OK;
  }

  // Starts at 1 for the creator, who therefore owes one Release.
  std::atomic<ULONG> refs_{1};
  // Textures and lists are numbered separately, each from 1, and a deleted id is not handed out
  // again.
  ULONG nextTexture_ = 1, nextList_ = 1;
};

}  // namespace yrel::testing
