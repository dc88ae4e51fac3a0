/*
 * Gives read access to one objective's data, a few calculations based on it, and a field
 * correction that can also be written.
 */
#pragma once
// One objective on a revolver's position. DISPIDs and slot order are a
// contract; yes/no answers are I2 holding 0 or 1.
#include "platform/com/DispatchInterface.h"

// Units differ between members: dFreeWorkingDistance is in millimetres but bArcToLength delivers
// microns, so 0.5 mm has to become 500 before the two are compared. bArcToLength, ColorCode and
// bGetFieldCorr hand their value back through a pointer and report success as the result.
#define IOBJECTIVE_MEMBERS(M)                                                               \
  M(METHOD, 1, strName, (RETVAL BSTR * name))                                               \
  M(METHOD, 2, strSummary, (RETVAL BSTR * summary))                                         \
  M(METHOD, 3, dMagnification, (RETVAL DOUBLE * magnification))                             \
  M(METHOD, 4, dAperture, (RETVAL DOUBLE * aperture))                                       \
  M(METHOD, 5, bIsActive, (RETVAL SHORT * active))                                          \
  M(METHOD, 6, lPosition, (RETVAL LONG * position))                                         \
  M(METHOD, 7, dFreeWorkingDistance, (RETVAL DOUBLE * millimetres))                         \
  M(METHOD, 8, dImmersionRefraction, (RETVAL DOUBLE * index))                               \
  M(METHOD, 9, strIDPotential, (RETVAL BSTR * id))                                          \
  M(METHOD, 10, bArcToLength, (DOUBLE dArc, DOUBLE * pdMicrons, RETVAL SHORT * result))     \
  M(METHOD, 11, ColorCode, (LONG * pColor, RETVAL SHORT * result))                          \
  M(METHOD, 12, CalcOptimalNoOfPixels, (DOUBLE dZoom, DOUBLE lambdanm, RETVAL LONG * pixels)) \
  M(METHOD, 13, bGetFieldCorr, (DOUBLE * pdFieldCorr, RETVAL SHORT * result))               \
  M(METHOD, 14, bSetFieldCorr, (DOUBLE dFieldCorr, RETVAL SHORT * result))
// IObjRev.h includes this header, so a changed DISPID here also reaches code that only includes
// the revolver's.
YREL_DISPINTERFACE(IObjective, IOBJECTIVE_MEMBERS, 0x5B1E63A2, 0x2C44, 0x4F0A, 0x9B, 0x71, 0x3E, 0x0D, 0x64, 0x12, 0xA8,
                   0x01);
