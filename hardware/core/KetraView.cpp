/*
 * Draws the name of the object being booted, or nothing without a system object; BootingName
 * passes GetBootPercent a string to fill and ignores its result.
 */
#include "hardware/core/KetraView.h"

#include "hardware/core/KetraDocument.h"

namespace yrel::hardware {

IMPLEMENT_DYNCREATE(CKetraView, CView)

std::string CKetraView::BootingName() {
  CHardwareSystem* system = CKetraDoc::System();
  if (!system) return {};
  std::string name;
  system->GetBootPercent(&name);
  return name;
}

void CKetraView::OnDraw(CDC* dc) {
  if (!CKetraDoc::System()) return;
  const std::string name = BootingName();
  dc->TextOut(kTextX, kTextY, name.c_str(), int(name.size()));
}

}  // namespace yrel::hardware
