/*
 * Reports a GetTemperature call that no variant has overridden, and tests the connection by
 * comparing the interface's status text with message 201.
 */
#include "hardware/microscope/CmdTemperatureSensor.h"

#include "hardware/core/ErrorReport.h"

namespace yrel::hardware {

bool CCmdTemperatureSensor::GetTemperature(double*) {
  return ReportBaseClassCall("CCmdTemperatureSensor", "GetTemperature"), false;
}

bool CCmdTemperatureSensor::InterfaceConnected() const {
  return Interface() && Interface()->StatusText() == MessageText(201);
}

}  // namespace yrel::hardware
