/*
 * Holds each step size in a function-local static object shared by all callers, and copies it to
 * and from the settings registry.
 */
#include "automation/hardware/KetraStepSize.h"

#include "automation/VobrinResource.h"
#include "automation/core/KqvStrings.h"
#include "automation/core/SettingsRegistry.h"

namespace {
CString Section() { return KqvLoadString(IDS_SETTINGS_SECTION, "Vobrin\\Settings"); }
}  // namespace

CString CKqvStepSize::ValueName() const { return KqvLoadString(nameId_, valueName_); }

void CKqvStepSize::Load() { size_ = KqvReadRegistryDouble(Section(), ValueName()); }

bool CKqvStepSize::Set(double size) {
  // Written as a negation so that NaN, which fails every ordered comparison, is refused too; 0.0
  // passes.
  if (!(size >= 0.0)) return false;
  size_ = size;
  KqvWriteRegistryDouble(Section(), ValueName(), size);
  return true;
}

CKqvStepSize& CKqvStepSize::Z() {
  static CKqvStepSize size(IDS_LAST_Z_STEP_SIZE, "LastZStepSize");
  return size;
}
CKqvStepSize& CKqvStepSize::XY() {
  static CKqvStepSize size(IDS_LAST_XY_STEP_SIZE, "LastXYStepSize");
  return size;
}
