#pragma once
// The camera collection (pCameras of IHardware) is declared once, beside
// the camera it holds.
#include "interfaces/hardware/ICamera.h"
