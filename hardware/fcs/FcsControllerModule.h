#pragma once
// Registers the FCS measurement controller with the system object
// (hardware/core/FcsControllerService.h): the boot makes one CFcsController
// when the system has an FCS unit, tells it of light path changes and
// shuts it down before releasing it. Called once at module start.
namespace yrel::hardware {

void RegisterFcsController();

}  // namespace yrel::hardware
