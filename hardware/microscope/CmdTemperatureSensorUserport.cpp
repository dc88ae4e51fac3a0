/*
 * Turns an ADC value into a temperature; the channel is looked up by control_ at the first real
 * read and kept, and a failed lookup is repeated on the next call.
 */
#include "hardware/microscope/CmdTemperatureSensorUserport.h"

#include "hardware/detection/DacOle.h"

namespace yrel::hardware {

bool CCmdTemperatureSensorUserport::GetTemperature(double* temperature) {
  double value = kSimulated;
  if (!simulated_) {
    if (!adc_) adc_ = CDACOle::Devices().Find(control_);
    value = 0.0;
    if (adc_) {
      const double x = double(adc_->ReadValue());
      value = a2_ * x * x + a1_ * x + a0_;
    }
  }
  if (temperature) *temperature = value;
  return true;
}

}  // namespace yrel::hardware
