#pragma once
// CRenderWindowSettings: the per-user options of the 3D render windows,
// kept under "User\Software\Gorm Kvist Pelm GmbH\Yrel3D": eight flags (the
// benchmark and details displays and six switches of the OpenGL hardware
// renderer) and the share of the video memory the renderers may use. Each
// render window reads them when it is made; a change is held first, then
// handed to the window's frame by the caller, then stored for windows made
// later. Read values are brought into range (flags 0..1, the ratio
// 0..1000, a missing or unreadable value its default); a held ratio is
// brought into the same range.
//
// Owner: embedded in a render window object. Threads: the host's window
// thread.
#include "platform/base/WinTypes.h"
#include "platform/com/Variant.h"

class CRenderWindowSettings {
 public:
  enum Flag {
    kBenchmarkDisplay,
    kDetailsDisplay,
    kHwUseDisplayLists,
    kHwEnableTexturesIA,
    kHwEnablePaletteTextures,
    kHwUseXyTexturesOnly,
    kHwEnable3DTextures,
    kHwEnable3DTextureInterpolation,
    kFlagCount
  };
  static constexpr const char* kKey = "User\\Software\\Gorm Kvist Pelm GmbH\\Yrel3D";
  static constexpr const char* kRatioName = "HwVideoMemoryUsageRatio";
  static constexpr double kDefaultRatio = 0.8;
  static constexpr double kMaximumRatio = 1000.0;

  CRenderWindowSettings();

  // Reads every value from the registry.
  void Load();

  static const char* NameOf(int flag);
  static LONG DefaultOf(int flag);

  BOOL GetFlag(int flag) const { return m_flags[flag]; }
  // E_INVALIDARG (recorded) for a null pointer; VARIANT_TRUE or VARIANT_FALSE.
  HRESULT GetFlag(int flag, VARIANT_BOOL* value) const;
  // Holds 1 for a non-zero value, else 0.
  void HoldFlag(int flag, VARIANT_BOOL value);
  // Stores the held flag; the registry's failure as 0x80100001, recorded.
  HRESULT StoreFlag(int flag) const;

  double GetRatio() const { return m_ratio; }
  HRESULT GetRatio(double* value) const;
  // Holds the ratio brought into 0..1000 (NaN: 0).
  void HoldRatio(double value);
  // Stores it as text with four decimals ("0.8000").
  HRESULT StoreRatio() const;

 private:
  BOOL m_flags[kFlagCount];
  double m_ratio = kDefaultRatio;
};
