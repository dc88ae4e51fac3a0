/*
 * Takes each value from the command object, or 0 without one, keeps it as current, and scales it
 * linearly onto the voltage range.
 */
#include "hardware/detection/Adc.h"

namespace yrel::hardware {

int CADC::ReadValue() {
  int value = 0;
  if (CCmdDAC* command = CommandObject()) command->GetValue(value);
  SetCurrent(value);
  return value;
}

double CADC::ReadVoltage() {
  const int value = ReadValue();
  const double minimum = ReadMinVoltage(), maximum = ReadMaxVoltage();
  return minimum + (maximum - minimum) * (value - ReadMinValue()) / double(ReadMaxValue() - ReadMinValue());
}

}  // namespace yrel::hardware
