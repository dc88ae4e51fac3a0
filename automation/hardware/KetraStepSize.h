#pragma once
// The manual step sizes the host keeps once for the whole library (not per
// object), in micrometres: the focus drive's z step ("LastZStepSize") and
// the stage's XY step ("LastXYStepSize"), stored as texts in the user's
// settings section of the host. Every wrapper initialisation resets a size
// to 10.0; every attachment loads it from the settings (0.0 when absent);
// a put keeps it and stores it at once. Threads: the host's main thread.
#include "platform/afx/String.h"

class CKqvStepSize {
 public:
  // The value name is string resource nameId, valueName when the resource is missing.
  constexpr CKqvStepSize(UINT nameId, const char* valueName) : nameId_(nameId), valueName_(valueName) {}
  double Get() const { return size_; }
  void Reset() { size_ = 10.0; }
  // The stored value (0.0 when missing or unreadable).
  void Load();
  // Negative sizes and non-numbers are refused; TRUE when kept and stored.
  bool Set(double size);

  static CKqvStepSize& Z();
  static CKqvStepSize& XY();

 private:
  CString ValueName() const;

  UINT nameId_;
  const char* valueName_;
  double size_ = 10.0;
};
