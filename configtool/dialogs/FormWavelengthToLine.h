#pragma once
// "Connect Wavelength to AOTF Line": a grid of the laser lines against the
// AOTF channels 1 to 6 and "off". Showing it places every line in use on
// its channel and enables that row; "Apply" refuses a channel chosen in
// two rows, else gives every included line of an enabled row the chosen
// channel (0 for off) and closes. Rows shown disabled write nothing.
// Modeless, owned by the main window; UI thread; works on SystemDatabase().
#include <string>
#include <vector>

#include "configtool/forms/ModelessForm.h"

namespace yrel::setarn {

class FormWavelengthToLine final : public forms::ModelessForm {
 public:
  static constexpr int kRows = 12, kOff = 7;
  FormWavelengthToLine();
  // Fills the grid from the database and shows the window.
  void Show();
  // The option of a row (0 for 351 nm ... 11 for IR) and column (1 to 6, 7 off).
  forms::OptionButton& Cell(int row, int column) const;
  // The row of a wavelength; -1 for one without a row.
  static int RowOf(long wavelength);

 private:
  void Apply();
  // The column selected in a row; 0 when none is.
  int Selected(int row) const;
};

}  // namespace yrel::setarn
