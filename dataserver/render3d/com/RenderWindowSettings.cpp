/*
 * Moves the options between memory and the registry. The constructor sets the defaults without
 * touching the registry, Load replaces them, the Hold methods change memory alone and the Store
 * methods write what is held, so the new value must be held before it is stored.
 */
#include "dataserver/render3d/com/RenderWindowSettings.h"

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/foundation/RegistryPath.h"

namespace {

struct FlagInfo {
  const char* name;
  LONG initial;
};
// Indexed by CRenderWindowSettings::Flag, so the rows must keep the order of that enum; a swapped
// pair would read and write each other's registry values.
constexpr FlagInfo kFlags[CRenderWindowSettings::kFlagCount] = {
    {"BenchmarkDisplay", 0},        {"DetailsDisplay", 0},      {"HwUseDisplayLists", 1},
    {"HwEnableTexturesIA", 1},      {"HwEnablePaletteTextures", 1}, {"HwUseXyTexturesOnly", 0},
    {"HwEnable3DTextures", 0},      {"HwEnable3DTextureInterpolation", 0},
};

// The negated comparison also catches NaN, for which every comparison is false. So -1 and NaN give
// 0, 1500 gives 1000 and 0.8 stays.
double InRange(double value) {
  if (!(value >= 0.0)) return 0.0;
  return value > CRenderWindowSettings::kMaximumRatio ? CRenderWindowSettings::kMaximumRatio : value;
}

CRegistryPath KeyPath() {
  CRegistryPath path;
  path.SetBasePath(CRenderWindowSettings::kKey);
  return path;
}

}  // namespace

// Gives every flag a defined value even when Load is not called.
CRenderWindowSettings::CRenderWindowSettings() {
  for (int i = 0; i < kFlagCount; ++i) m_flags[i] = kFlags[i].initial;
}

const char* CRenderWindowSettings::NameOf(int flag) { return kFlags[flag].name; }

LONG CRenderWindowSettings::DefaultOf(int flag) { return kFlags[flag].initial; }

void CRenderWindowSettings::Load() {
  const CRegistryPath path = KeyPath();
  for (int i = 0; i < kFlagCount; ++i) m_flags[i] = path.ReadLong(nullptr, kFlags[i].name, kFlags[i].initial, 0, 1);
  m_ratio = path.ReadDouble(nullptr, kRatioName, kDefaultRatio, 0.0, kMaximumRatio);
}

HRESULT CRenderWindowSettings::GetFlag(int flag, VARIANT_BOOL* value) const {
  if (!value) return RecordError(E_INVALIDARG);
  *value = m_flags[flag] ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

void CRenderWindowSettings::HoldFlag(int flag, VARIANT_BOOL value) { m_flags[flag] = value ? 1 : 0; }

HRESULT CRenderWindowSettings::StoreFlag(int flag) const {
  return KeyPath().WriteLong(nullptr, kFlags[flag].name, m_flags[flag]) ? S_OK : RecordOsError(kErrOsError);
}

HRESULT CRenderWindowSettings::GetRatio(double* value) const {
  if (!value) return RecordError(E_INVALIDARG);
  *value = m_ratio;
  return S_OK;
}

void CRenderWindowSettings::HoldRatio(double value) { m_ratio = InRange(value); }

HRESULT CRenderWindowSettings::StoreRatio() const {
  return KeyPath().WriteDouble(nullptr, kRatioName, m_ratio, 4) ? S_OK : RecordOsError(kErrOsError);
}
