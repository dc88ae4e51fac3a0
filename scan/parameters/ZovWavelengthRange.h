#pragma once
// CZovWavelengthRange: one spectral range of a spectral detector, start and
// end in metres. Plain value, copied by bytes.
struct CZovWavelengthRange {
  double Start = 0.0;
  double End = 1e-6;

  void Unset() {
    Start = -1.0;
    End = -1.0;
  }
};
