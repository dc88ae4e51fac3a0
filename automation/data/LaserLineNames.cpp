/*
 * Builds the text name of a laser line from its wavelength, adding the range when the line is
 * tunable.
 */
#include "automation/data/LaserLineNames.h"

#include "automation/hardware/KetraLaserLines.h"

namespace kqv {

CString MakeTunableName(LONG wavelength, LONG lowest, LONG highest) {
  CString name;
  // 800 with 700 and 900 gives "800 (700-900)".
  name.Format("%ld (%ld-%ld)", wavelength, lowest, highest);
  return name;
}

CString MakeIlluminationChannelName(CKetraLaserLines& lines, LONG line) {
  LONG wavelength = 0;
  if (!lines.GetLineInfo(line - 1, &wavelength, nullptr, nullptr, nullptr)) return CString();
  if (lines.IsWavelengthTunable(wavelength))
    return MakeTunableName(wavelength, lines.GetTunableWavelengthMinimum(wavelength),
                           lines.GetTunableWavelengthMaximum(wavelength));
  CString name;
  name.Format("%ld", wavelength);
  return name;
}

}  // namespace kqv
