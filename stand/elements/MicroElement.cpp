/*
 * Ties an element to the event hub, to its one-time initialisation and to the set's mode locks.
 * AttachHub stores the hub that Raise broadcasts on, and the destructor leaves it again. The event
 * handlers do nothing here, so a subclass overrides just those it needs.
 */
#include "stand/elements/MicroElement.h"

#include "stand/elements/MicroElementSet.h"

namespace stativo {

CMicroElement::~CMicroElement() {
  if (m_hub && m_attached) m_hub->RemoveListener(this);
}

void CMicroElement::OnHardwareEvent(LONG, const VARIANT&) {}
void CMicroElement::OnHardwarePropertyEvent(LONG, const char*, LONG, const VARIANT&) {}
void CMicroElement::OnElementEvent(MicroElementEvent, const VARIANT&) {}

void CMicroElement::AttachHub(CMicroEventHub* hub) {
  if (m_hub && m_attached) m_hub->RemoveListener(this);
  m_hub = hub;
  m_attached = hub && hub->AddListener(this);
}

HRESULT CMicroElement::EnsureInitialized() {
  if (m_needsInitialization == 0) return S_OK;
  HRESULT hr = Initialize();
  // A failed Initialize leaves the flag set, so the next request tries again.
  if (SUCCEEDED(hr)) m_needsInitialization = 0;
  return hr;
}

bool CMicroElement::SameDeviceName(const char* a, const char* b) {
  if (!a || !b) return false;
  for (;; ++a, ++b) {
    char x = *a, y = *b;
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
    // Both names must end together: "hal" matches "HAL", but "HAL" differs from "HAL Refl" at the
    // terminator against the space.
    if (x == 0) return true;
  }
}

bool CMicroElement::IsLocked(MicroSetting setting) const {
  // Without a set or a settings link, as after the set's Reset, nothing counts as locked.
  const CMicroSettingsLink* settings = m_set ? m_set->SettingsLink() : nullptr;
  return settings && settings->IsSettingLocked(setting);
}

void CMicroElement::Raise(MicroElementEvent code, const VARIANT& value) {
  if (m_hub) m_hub->BroadcastElementEvent(code, value);
}

bool CMicroElement::IsEventFor(const char* objectName, const char* deviceName) const {
  return m_set && SameDeviceName(objectName, deviceName);
}

}  // namespace stativo
