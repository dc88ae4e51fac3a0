#pragma once
// CDyeSpectrumRecord: the user interface's copy of one dye of the spectra
// database. Wavelengths in metres; intensities as stored. An excitation
// entry whose two ends agree within 1e-9 m is a single line.
#include "dataserver/foundation/DynArray.h"
#include "dataserver/foundation/SafeString.h"

struct CDyeSpectrumRecord {
  CSafeString folderPath;  // folder names joined with a backslash
  CSafeString name;
  CSafeString comment;
  CSafeString mbs;
  CSafeString objective;
  CDynArray<double> intensities;
  CDynArray<double> wavelengths;     // metres, one per intensity
  CDynArray<double> excitationFrom;  // metres
  CDynArray<double> excitationTo;    // metres

  // All texts and arrays of other; FALSE when memory runs out.
  BOOL CopyFrom(const CDyeSpectrumRecord& other);
  void Empty();
};
