/*
 * Logs what a renderer asks of its drawing back-end and answers from settings the test filled in
 * beforehand. Calls that can report an error pass through Enter, which appends the name and
 * numbers to the log and then decides whether the call fails; plain questions pass through Query,
 * which only logs. A member that has more to do returns early when Enter fails, so a failed call
 * shows in the log but changes nothing else. Initialize supplies the window, buffer flags and
 * adapter count that later answers draw on, and Shutdown drops the window, textures and adapter.
 */
#pragma once
// A render back-end for tests of what drives IRenderBackEnd: it draws
// nothing but logs every call (name and numbers), answers the capabilities
// it is given, hands out texture ids, takes its client rectangle from the
// window given to Initialize (or a fixed one), projects as the identity,
// and fails the member named in `failing` with `failure`, recorded as a
// back-end records its errors.
//
// Header-only; not locked, as a back-end is not; the log is guarded so a
// test may read it while another thread draws.
#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/render3d/direct3d/RenderBackEnd.h"
#include "platform/win/WinUser.h"

namespace yrel::testing {

class RecordingRenderBackEnd : public IRenderBackEnd {
 public:
  // Reported as they stand and not enforced: a texture 4096 wide is accepted and logged even while
  // maxWidth says 2048.
  struct Capabilities {
    int minWidth = 1, minHeight = 1, maxWidth = 2048, maxHeight = 2048;
    bool square = false, paletted = false, hardware = false;
    DWORD textureMemory = 0;
  };
  // Numbers hold the arguments as doubles in the order the member hands them to Enter. Handles are
  // left out, so Initialize logs four numbers and no window; entries made by Query have none.
  struct Call {
    std::string name;
    std::vector<double> numbers;
  };

  Capabilities caps;
  // Compared with the whole member name in Enter. Members that log through Query do not consult
  // it, and Shutdown, ReleaseAllTextures and DeleteTexture ignore Enter's result, so naming one of
  // those records the error but still lets it do its work.
  std::string failing;
  HRESULT failure = E_FAIL;
  // Initialize answers this (recorded) when it is a failure.
  HRESULT initializeResult = S_OK;
  // Without a window: the client rectangle.
  RECT fixedClient{0, 0, 64, 48};
  // Called with every logged call's name (for example to count presents).
  std::vector<Call> Log() const {
    // The copy is made while the lock is held, so the caller can walk it while another thread goes
    // on logging.
    std::lock_guard<std::mutex> hold(mutex_);
    return log_;
  }
  int Count(const std::string& name) const {
    std::lock_guard<std::mutex> hold(mutex_);
    // Failed calls count too, because Enter logs before it decides on failure.
    return static_cast<int>(std::count_if(log_.begin(), log_.end(), [&](const Call& c) { return c.name == name; }));
  }
  void ClearLog() {
    std::lock_guard<std::mutex> hold(mutex_);
    log_.clear();
  }
  int* deletions = nullptr;  // counts destructions when set
  // The texels of the last CreateTextureArgb.
  std::vector<DWORD> lastArgb;

  ~RecordingRenderBackEnd() override {
    // The counter must outlive this object, which writes to it last of all here.
    if (deletions) ++*deletions;
  }

  HRESULT Initialize(BOOL hardwareRasterizer, BOOL hardwareVertexProcessing, BOOL backBuffer, BOOL zBuffer,
                     HWND window) override {
    if (HRESULT hr = Enter("Initialize", {double(hardwareRasterizer), double(hardwareVertexProcessing),
                                          double(backBuffer), double(zBuffer)});
        FAILED(hr))
      return hr;
    // Comes after the logging and before any state is set: a refused Initialize is in the log,
    // while window, flags and adapter count keep their earlier values.
    if (FAILED(initializeResult)) return RecordError(initializeResult);
    window_ = window;
    zBuffer_ = zBuffer;
    backBuffer_ = backBuffer;
    adapters_ = 1;
    return S_OK;
  }
  void Shutdown() override {
    Enter("Shutdown", {});
    textures_.clear();
    adapters_ = 0;
    window_ = nullptr;
  }
  HRESULT GetClientRect(RECT* rect) override {
    if (HRESULT hr = Enter("GetClientRect", {}); FAILED(hr)) return hr;
    if (!window_) return *rect = fixedClient, S_OK;
    // The leading :: picks the Win32 function over this member of the same name. If it fails, the
    // rectangle is zeroed before the error is recorded.
    if (!::GetClientRect(window_, rect)) {
      *rect = RECT{};
      return RecordOsError(static_cast<HRESULT>(0x80100001));
    }
    return S_OK;
  }
  HRESULT Resize(int width, int height) override { return Enter("Resize", {double(width), double(height)}); }
  HRESULT Present() override { return Enter("Present", {}); }
  HRESULT GetFreeTextureId(int* id) override {
    if (HRESULT hr = Enter("GetFreeTextureId", {}); FAILED(hr)) return hr;
    // Finds the lowest id not in use: with 0, 1 and 2 created and 1 deleted it gives 1. The id is
    // not reserved, so asking twice without creating a texture gives the same one.
    int free = 0;
    while (textures_.count(free)) ++free;
    *id = free;
    return S_OK;
  }
  HRESULT CreateTextureArgb(int id, int width, int height, const DWORD* pixels) override {
    if (HRESULT hr = Enter("CreateTextureArgb", {double(id), double(width), double(height)}); FAILED(hr))
      return hr;
    // Reads width x height texels with no padding between rows; widening to size_t first keeps the
    // product from overflowing int.
    lastArgb.assign(pixels, pixels + static_cast<size_t>(width) * height);
    textures_[id] = width * height * 4;
    return S_OK;
  }
  HRESULT CreateTexturePaletted(int id, int width, int height, const BYTE*) override {
    if (HRESULT hr = Enter("CreateTexturePaletted", {double(id), double(width), double(height)}); FAILED(hr))
      return hr;
    textures_[id] = width * height;
    return S_OK;
  }
  // Logs entry 1.
  HRESULT SetTexturePalette(const PALETTEENTRY* entries) override {
    // The array must hold at least two entries.
    return Enter("SetTexturePalette", {double(entries[1].peRed), double(entries[1].peGreen),
                                       double(entries[1].peBlue), double(entries[1].peFlags)});
  }
  void ReleaseAllTextures() override {
    Enter("ReleaseAllTextures", {});
    textures_.clear();
  }
  void DeleteTexture(int id) override {
    Enter("DeleteTexture", {double(id)});
    // An unknown id is logged and otherwise ignored.
    textures_.erase(id);
  }
  HRESULT BindTexture(int stage, int id) override { return Enter("BindTexture", {double(stage), double(id)}); }
  HRESULT CopyToDC(HDC, BOOL fromBackBuffer) override { return Enter("CopyToDC", {double(fromBackBuffer)}); }
  HRESULT Flush() override { return Enter("Flush", {}); }
  HRESULT GetDeviceName(CSafeString* text, int adapter) override {
    if (HRESULT hr = Enter("GetDeviceName", {double(adapter)}); FAILED(hr)) return hr;
    // Before Initialize and after Shutdown there are no adapters, so even index 0 is refused.
    if (adapter < 0 || adapter >= adapters_) return RecordError(E_INVALIDARG);
    text->Assign("Recording adapter");
    return S_OK;
  }
  HRESULT GetVersionText(CSafeString* text) override {
    if (HRESULT hr = Enter("GetVersionText", {}); FAILED(hr)) return hr;
    text->Assign("8");
    return S_OK;
  }
  BOOL SupportsPalettedTextures() override { return Query("SupportsPalettedTextures", caps.paletted); }
  BOOL IsHardwareAccelerated() override { return Query("IsHardwareAccelerated", caps.hardware && adapters_ > 0); }
  // Query is called for its log entry alone, since its BOOL could not carry the amount.
  DWORD GetTextureMemory() override { return Query("GetTextureMemory", 0), caps.textureMemory; }
  BOOL HasZBuffer() override { return Query("HasZBuffer", zBuffer_); }
  BOOL HasBackBuffer() override { return Query("HasBackBuffer", backBuffer_); }
  HRESULT BeginScene() override { return Enter("BeginScene", {}); }
  HRESULT EndScene() override { return Enter("EndScene", {}); }
  // Matrices are logged row by row.
  HRESULT SetModelTransform(const CMatrix4& model) override { return Enter("SetModelTransform", Rows(model)); }
  HRESULT SetProjection(const CMatrix4& projection) override { return Enter("SetProjection", Rows(projection)); }
  HRESULT Project(float* x, float* y, float* z, float inX, float inY, float inZ, BOOL invert) override {
    // The direction is only logged; both ways return the input point.
    if (HRESULT hr = Enter("Project", {inX, inY, inZ, double(invert)}); FAILED(hr)) return hr;
    *x = inX, *y = inY, *z = inZ;
    return S_OK;
  }
  HRESULT SetMaterial(const float* material) override {
    // Reads exactly 17 floats, so the caller's array must be at least that long.
    return Enter("SetMaterial", std::vector<double>(material, material + 17));
  }
  // Index, position, then diffuse, specular and ambient RGBA.
  HRESULT SetPointLight(int index, float x, float y, float z, const float* diffuse, const float* specular,
                        const float* ambient) override {
    std::vector<double> numbers{double(index), x, y, z};
    // Gives 16 numbers: diffuse at 4 to 7, specular at 8 to 11, ambient at 12 to 15. Each pointer
    // must reach four floats.
    for (const float* colour : {diffuse, specular, ambient}) numbers.insert(numbers.end(), colour, colour + 4);
    return Enter("SetPointLight", std::move(numbers));
  }
  HRESULT LightEnable(int index, BOOL on) override { return Enter("LightEnable", {double(index), double(on)}); }
  HRESULT SetRenderState(LONG state, LONG value) override {
    return Enter("SetRenderState", {double(state), double(value)});
  }
  HRESULT Clear(COLORREF color) override { return Enter("Clear", {double(color)}); }
  // Only the count is logged; the vertices are never read.
  HRESULT DrawTriangles(const float*, int count) override { return Enter("DrawTriangles", {double(count)}); }
  HRESULT DrawTriangleStrips(const float*, const int*, int count) override {
    return Enter("DrawTriangleStrips", {double(count)});
  }
  HRESULT DrawTriangleFans(const float*, const int*, int count) override {
    return Enter("DrawTriangleFans", {double(count)});
  }
  HRESULT DrawTexturedQuad(const float* vertices) override {
    // Reads 32 floats from the caller's array.
    return Enter("DrawTexturedQuad", std::vector<double>(vertices, vertices + 32));
  }
  HRESULT DrawLine(float x1, float y1, float z1, float x2, float y2, float z2, float r, float g, float b) override {
    return Enter("DrawLine", {x1, y1, z1, x2, y2, z2, r, g, b});
  }
  HRESULT SetTextureStageState(int stage, LONG type, LONG value) override {
    return Enter("SetTextureStageState", {double(stage), double(type), double(value)});
  }
  BOOL RequiresSquareTextures() override { return Query("RequiresSquareTextures", caps.square); }
  HRESULT GetTextureSizeRange(int* minWidth, int* minHeight, int* maxWidth, int* maxHeight) override {
    if (HRESULT hr = Enter("GetTextureSizeRange", {}); FAILED(hr)) return hr;
    *minWidth = caps.minWidth, *minHeight = caps.minHeight, *maxWidth = caps.maxWidth, *maxHeight = caps.maxHeight;
    return S_OK;
  }
  int GetAdapterCount() override { return Query("GetAdapterCount", 0), adapters_; }

 private:
  // Element (row, column) lands at index 4 x row + column, so (2, 3) is number 11.
  static std::vector<double> Rows(const CMatrix4& matrix) {
    std::vector<double> numbers;
    for (int row = 0; row < 4; ++row)
      for (int column = 0; column < 4; ++column) numbers.push_back(matrix.GetElement(row, column));
    return numbers;
  }
  HRESULT Enter(const char* name, std::vector<double> numbers) {
    {
      // The inner block frees the lock before an error is recorded, so the log is not held during
      // that call.
      std::lock_guard<std::mutex> hold(mutex_);
      log_.push_back(Call{name, std::move(numbers)});
    }
    if (failing == name) return RecordErrorFormat(failure, "%s", "recording back-end failure");
    return S_OK;
  }
  BOOL Query(const char* name, bool answer) {
    std::lock_guard<std::mutex> hold(mutex_);
    log_.push_back(Call{name, {}});
    // Turns any non-zero flag into TRUE, whatever value Initialize was given.
    return answer ? TRUE : FALSE;
  }

  // Mutable so that the const readers Log and Count can lock it. It guards log_ alone, not the
  // textures or the other state.
  mutable std::mutex mutex_;
  std::vector<Call> log_;
  // Texture id to size in bytes, 4 per texel for ARGB and 1 for paletted: 64 x 32 gives 8192 or
  // 2048. A key being present marks the id as taken.
  std::map<int, int> textures_;
  HWND window_ = nullptr;
  BOOL zBuffer_ = FALSE, backBuffer_ = FALSE;
  int adapters_ = 0;
};

}  // namespace yrel::testing
