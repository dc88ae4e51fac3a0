#include "main/program/KeptSettings.h"

#include <cmath>
#include <climits>

#include "main/dialogs/SettingsStore.h"
#include "platform/com/Bstr.h"

namespace {

constexpr const char* kSubKey = "LastSettings";
// In the order they are set: the frame size before the zoom, which its
// presets may change.
struct Kept {
  const char* name;
  bool whole;  // served as a long value, else as a double
};
constexpr Kept kKept[] = {{"Scan.FrameSize.PixelsX", true},
                          {"Scan.FrameSize.PixelsY", true},
                          {"Scan.FrameSize.Zoom", false},
                          {"Detectors.DetectorGain", false},
                          {"Detectors.AmplifierOffset", false}};
constexpr double kScale = 1000.0;

// A client that only holds its registration while a value is read or set.
class Reader final : public IYrelCommandClient {
 public:
  STDMETHOD(QueryInterface)(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = iid == IID_IUnknown || iid == __uuidof(IYrelCommandClient) ? this : nullptr;
    return *out ? S_OK : E_NOINTERFACE;
  }
  STDMETHOD_(ULONG, AddRef)() override { return 1; }
  STDMETHOD_(ULONG, Release)() override { return 1; }
  STDMETHOD(SetCommandDistributor)(IYrelCommandDistributor*) override { return S_OK; }
  STDMETHOD(OnCommandChanged)(LONG) override { return S_OK; }
  STDMETHOD(OnCommandListChanged)(LONG) override { return S_OK; }
};

// Runs `use` with the command's handle while registered; false when it cannot be.
template <class Use>
bool WithHandle(IYrelCommandDistributor* distributor, const char* name, Use use) {
  static Reader reader;
  BSTR text = yrel::com::BstrFromUtf8(name);
  LONG handle = 0;
  const bool registered = text && SUCCEEDED(distributor->RegisterCommandClient(text, &reader, &handle));
  SysFreeString(text);
  if (!registered) return false;
  const bool done = use(handle);
  distributor->UnregisterCommandClient(handle, &reader);
  return done;
}

// Whether a server answers for the command, and it is there for the user.
bool Usable(IYrelCommandDistributor* distributor, LONG handle) {
  VARIANT_BOOL visible = VARIANT_FALSE, enabled = VARIANT_FALSE;
  return SUCCEEDED(distributor->IsVisible(handle, &visible)) && visible &&
         SUCCEEDED(distributor->IsEnabled(handle, &enabled)) && enabled;
}

}  // namespace

void SaveKeptSettings(IYrelCommandDistributor* distributor) {
  if (!distributor) return;
  for (const Kept& kept : kKept)
    WithHandle(distributor, kept.name, [&](LONG handle) {
      double value = 0;
      LONG whole = 0;
      if (!Usable(distributor, handle)) return false;
      if (kept.whole ? distributor->GetLongValue(handle, &whole) != S_OK
                     : distributor->GetDoubleValue(handle, &value) != S_OK)
        return false;
      if (kept.whole) value = whole;
      const double scaled = std::round(value * kScale);
      if (!std::isfinite(scaled) || scaled < INT_MIN || scaled > INT_MAX) return false;
      return WriteSettingsDword(kSubKey, kept.name, static_cast<LONG>(scaled)) != FALSE;
    });
}

int RestoreKeptSettings(IYrelCommandDistributor* distributor) {
  if (!distributor) return 0;
  int set = 0;
  for (const Kept& kept : kKept) {
    // INT_MIN marks a value never stored.
    const LONG stored = ReadSettingsDword(kSubKey, kept.name, INT_MIN, INT_MIN, INT_MAX);
    if (stored == INT_MIN) continue;
    if (WithHandle(distributor, kept.name, [&](LONG handle) {
          if (!Usable(distributor, handle)) return false;
          const HRESULT hr = kept.whole ? distributor->SetLongValue(handle, std::lround(stored / kScale))
                                        : distributor->SetDoubleValue(handle, stored / kScale);
          return hr == S_OK;
        }))
      ++set;
  }
  return set;
}
