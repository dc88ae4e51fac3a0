#include "automation/hardware/KetraStepSize.h"

#include "automation/VobrinResource.h"
#include "automation/core/KqvStrings.h"
#include "automation/core/SettingsRegistry.h"

namespace {
CString Section() { return KqvLoadString(IDS_SETTINGS_SECTION, "Vobrin\\Settings"); }
}  // namespace

void CKqvStepSize::Load() { size_ = KqvReadRegistryDouble(Section(), valueName_); }

bool CKqvStepSize::Set(double size) {
  if (!(size >= 0.0)) return false;
  size_ = size;
  KqvWriteRegistryDouble(Section(), valueName_, size);
  return true;
}

CKqvStepSize& CKqvStepSize::Z() {
  static CKqvStepSize size("LastZStepSize");
  return size;
}
CKqvStepSize& CKqvStepSize::XY() {
  static CKqvStepSize size("LastXYStepSize");
  return size;
}
