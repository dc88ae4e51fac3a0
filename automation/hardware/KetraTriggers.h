#pragma once
// CKetraTriggers: the trigger inputs and outputs of the electronics unit by
// name. The names are not the hardware's: while attached the wrapper
// answers four inputs and four outputs, named "Trigger1" to "Trigger4"
// (index + 1; any index yields a name). The signal-processor collection it
// is attached to only shows that the hardware server is there; nothing asks
// it after the attachment, and nothing is selected.
//
// Owner: the hardware-server connection or the triggers automation object,
// by value. Threads: the host's main thread.
#include "automation/core/KetraProxies.h"
#include "automation/core/KqvBase.h"

class CKetraTriggers : public CKqvBase {
 public:
  static constexpr LONG kTriggerCount = 4;

  CKetraTriggers();
  ~CKetraTriggers() override;

  // FALSE for a null or unbound hardware object or one without signal processors.
  BOOL Attach(CKqvProxy<IHardware>* hardware);
  void Detach();

  // kTriggerCount while attached, else 0 (inputs and outputs alike).
  LONG GetTriggerCount() const { return m_bConnected ? kTriggerCount : 0; }
  // "Trigger<index + 1>" while attached, else "".
  CString GetTriggerInName(LONG index) const { return Name(index); }
  CString GetTriggerOutName(LONG index) const { return Name(index); }
  // Whether the name is one of the four names, exactly (with case).
  BOOL TriggerInExists(LPCSTR name) const { return Exists(name); }
  BOOL TriggerOutExists(LPCSTR name) const { return Exists(name); }

  void Initialize() override;
  void Reset() override { owner_ = nullptr; }

 private:
  CString Name(LONG index) const;
  BOOL Exists(LPCSTR name) const;

  CKqvProxy<IHardware>* owner_ = nullptr;
  CKqvProxy<IYrelDsps> dsps_;
};
