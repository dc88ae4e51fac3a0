#include "main/program/KeptSettings.h"

#include <cmath>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "main/dialogs/SettingsStore.h"
#include "platform/com/Bstr.h"

namespace {

constexpr const char* kSubKey = "LastSettings";

enum class Kind {
  kLong,    // a whole value
  kDouble,  // a value with decimals
  kEntry,   // a list's chosen entry, stored by its text
  kOption,  // one of a group of options: set again when it was the chosen one
  kToggle,  // a check box: pressed again when its state differs
};
struct Kept {
  const char* name;
  Kind kind;
};
// In the order they are set: the frame size before the zoom, which its
// presets may change; the averaging mode before the numbers it offers.
constexpr Kept kKept[] = {{"Scan.FrameSize.PixelsX", Kind::kLong},
                          {"Scan.FrameSize.PixelsY", Kind::kLong},
                          {"Scan.FrameSize.Zoom", Kind::kDouble},
                          {"Scan.Speed", Kind::kLong},
                          {"Scan.Average.Mode", Kind::kEntry},
                          {"Scan.Average.Method", Kind::kEntry},
                          {"Scan.Average.Number", Kind::kEntry},
                          {"Scan.Scanline.Step", Kind::kEntry},
                          {"Scan.DataDepth.8Bit", Kind::kOption},
                          {"Scan.DataDepth.12Bit", Kind::kOption},
                          {"Scan.Mode.UniDirectional", Kind::kOption},
                          {"Scan.Mode.BiDirectional", Kind::kOption},
                          {"Detectors.DetectorGain", Kind::kDouble},
                          {"Detectors.AmplifierGain", Kind::kDouble},
                          {"Detectors.AmplifierOffset", Kind::kDouble},
                          {"Detectors.PinholeDiameter", Kind::kDouble}};
// The laser lines of the edited track, kept by their wavelength: the rows
// of the dialog follow the lines installed, so a row's place names another
// line once one is added or taken away.
constexpr int kLaserRows = 6;
constexpr double kScale = 1000.0;
constexpr LONG kNeverStored = INT_MIN;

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

// The text of a list entry; false when it cannot be read.
bool EntryText(IYrelCommandDistributor* distributor, LONG handle, LONG index, std::string& text) {
  BSTR entry = nullptr;
  if (distributor->GetListString(handle, index, &entry) != S_OK) return false;
  text = yrel::com::BstrToUtf8(entry);
  SysFreeString(entry);
  return true;
}

bool WriteText(const char* name, const std::string& text) {
  HKEY key = OpenSettingsKey(kSubKey);
  if (!key) return false;
  const LSTATUS status = RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                       static_cast<DWORD>(text.size() + 1));
  RegCloseKey(key);
  return status == ERROR_SUCCESS;
}

// The stored text; false when none is stored.
bool ReadText(const char* name, std::string& text) {
  HKEY key = OpenSettingsKey(kSubKey);
  if (!key) return false;
  char buffer[256] = {};
  DWORD size = sizeof buffer - 1, type = 0;
  const bool read = RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) ==
                        ERROR_SUCCESS &&
                    type == REG_SZ;
  RegCloseKey(key);
  if (read) text.assign(buffer, strnlen(buffer, size));
  return read;
}

bool Checked(IYrelCommandDistributor* distributor, LONG handle, bool& checked) {
  VARIANT_BOOL state = VARIANT_FALSE;
  if (distributor->IsChecked(handle, &state) != S_OK) return false;
  checked = state != VARIANT_FALSE;
  return true;
}

bool Save(IYrelCommandDistributor* distributor, const Kept& kept, LONG handle) {
  switch (kept.kind) {
    case Kind::kLong:
    case Kind::kDouble: {
      double value = 0;
      LONG whole = 0;
      if (kept.kind == Kind::kLong ? distributor->GetLongValue(handle, &whole) != S_OK
                                   : distributor->GetDoubleValue(handle, &value) != S_OK)
        return false;
      if (kept.kind == Kind::kLong) value = whole;
      const double scaled = std::round(value * kScale);
      if (!std::isfinite(scaled) || scaled <= INT_MIN || scaled > INT_MAX) return false;
      return WriteSettingsDword(kSubKey, kept.name, static_cast<LONG>(scaled)) != FALSE;
    }
    case Kind::kEntry: {
      LONG index = -1;
      std::string text;
      return distributor->GetLongValue(handle, &index) == S_OK && EntryText(distributor, handle, index, text) &&
             !text.empty() && WriteText(kept.name, text);
    }
    case Kind::kOption:
    case Kind::kToggle: {
      bool checked = false;
      return Checked(distributor, handle, checked) && WriteSettingsDword(kSubKey, kept.name, checked ? 1 : 0);
    }
  }
  return false;
}

bool Restore(IYrelCommandDistributor* distributor, const Kept& kept, LONG handle) {
  switch (kept.kind) {
    case Kind::kLong:
    case Kind::kDouble: {
      const LONG stored = ReadSettingsDword(kSubKey, kept.name, kNeverStored, INT_MIN, INT_MAX);
      if (stored == kNeverStored) return false;
      return (kept.kind == Kind::kLong ? distributor->SetLongValue(handle, std::lround(stored / kScale))
                                       : distributor->SetDoubleValue(handle, stored / kScale)) == S_OK;
    }
    case Kind::kEntry: {
      std::string stored, text;
      LONG size = 0;
      if (!ReadText(kept.name, stored) || distributor->GetListSize(handle, &size) != S_OK) return false;
      for (LONG index = 0; index < size; ++index)
        if (EntryText(distributor, handle, index, text) && text == stored)
          return distributor->ExecuteListSelection(handle, index) == S_OK;
      return false;  // the list offers it no more
    }
    case Kind::kOption:
    case Kind::kToggle: {
      const LONG stored = ReadSettingsDword(kSubKey, kept.name, kNeverStored, INT_MIN, INT_MAX);
      bool checked = false;
      if (stored == kNeverStored || !Checked(distributor, handle, checked)) return false;
      const bool wanted = stored != 0;
      // An option is left by choosing another; only the chosen one is set.
      if (checked == wanted || (kept.kind == Kind::kOption && !wanted)) return false;
      return distributor->ExecuteCommand(handle) == S_OK;
    }
  }
  return false;
}

std::string RowCommand(int row, const char* kind) {
  return "BeamPath.Laserlines.Line" + std::to_string(row) + "." + kind;
}

// The wavelength text ("488 nm") the dialog shows in a row; empty when the row shows none.
std::string RowWavelength(IYrelCommandDistributor* distributor, int row) {
  std::string text;
  WithHandle(distributor, RowCommand(row, "Wavelength").c_str(), [&](LONG handle) {
    VARIANT_BOOL visible = VARIANT_FALSE;
    BSTR value = nullptr;
    if (FAILED(distributor->IsVisible(handle, &visible)) || !visible ||
        distributor->GetStringValue(handle, &value) != S_OK)
      return false;
    text = yrel::com::BstrToUtf8(value);
    SysFreeString(value);
    return true;
  });
  return text;
}

void ForgetLaserRows() {
  HKEY key = OpenSettingsKey(kSubKey);
  if (!key) return;
  for (int row = 1; row <= kLaserRows; ++row)
    for (const char* kind : {"Wavelength", "Acquire", "Excitation"}) RegDeleteValue(key, RowCommand(row, kind).c_str());
  RegCloseKey(key);
}

// Each row's line by its wavelength, whether it is used and its power; the
// rows of an earlier session go first, so that none is left to a line they
// did not show.
void SaveLaserRows(IYrelCommandDistributor* distributor) {
  ForgetLaserRows();
  for (int row = 1; row <= kLaserRows; ++row) {
    const std::string wavelength = RowWavelength(distributor, row);
    if (wavelength.empty() || !WriteText(RowCommand(row, "Wavelength").c_str(), wavelength)) continue;
    for (const Kept kept : {Kept{"Acquire", Kind::kToggle}, Kept{"Excitation", Kind::kDouble}}) {
      const std::string name = RowCommand(row, kept.name);
      WithHandle(distributor, name.c_str(), [&](LONG handle) {
        return Usable(distributor, handle) && Save(distributor, Kept{name.c_str(), kept.kind}, handle);
      });
    }
  }
}

// Sets each kept line on the row that shows its wavelength now: first
// whether it is used, then its power, which only a lit line takes. A kept
// line no row shows any more is dropped, and the program says so; no other
// line takes its place.
int RestoreLaserRows(IYrelCommandDistributor* distributor) {
  std::vector<std::pair<int, int>> rows;  // kept row, row now
  for (int kept = 1; kept <= kLaserRows; ++kept) {
    std::string wavelength;
    if (!ReadText(RowCommand(kept, "Wavelength").c_str(), wavelength) || wavelength.empty()) continue;
    int now = 0;
    for (int row = 1; row <= kLaserRows && now == 0; ++row)
      if (RowWavelength(distributor, row) == wavelength) now = row;
    if (now == 0)
      std::fprintf(stderr, "yrel: the laser line %s of the last session is not installed now: its setting is dropped\n",
                   wavelength.c_str());
    else
      rows.emplace_back(kept, now);
  }
  int set = 0;
  for (const Kept kept : {Kept{"Acquire", Kind::kToggle}, Kept{"Excitation", Kind::kDouble}})
    for (const auto& [from, to] : rows) {
      const std::string stored = RowCommand(from, kept.name), target = RowCommand(to, kept.name);
      if (WithHandle(distributor, target.c_str(), [&](LONG handle) {
            return Usable(distributor, handle) && Restore(distributor, Kept{stored.c_str(), kept.kind}, handle);
          }))
        ++set;
    }
  return set;
}

}  // namespace

void SaveKeptSettings(IYrelCommandDistributor* distributor) {
  if (!distributor) return;
  for (const Kept& kept : kKept)
    WithHandle(distributor, kept.name,
               [&](LONG handle) { return Usable(distributor, handle) && Save(distributor, kept, handle); });
  SaveLaserRows(distributor);
}

int RestoreKeptSettings(IYrelCommandDistributor* distributor) {
  if (!distributor) return 0;
  int set = 0;
  for (const Kept& kept : kKept)
    if (WithHandle(distributor, kept.name,
                   [&](LONG handle) { return Usable(distributor, handle) && Restore(distributor, kept, handle); }))
      ++set;
  return set + RestoreLaserRows(distributor);
}
