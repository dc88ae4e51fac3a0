#pragma once
// The system facts the root object reads once, at its first initialisation,
// from the hardware server's system information. Texts start empty and
// flags 0, and stay so when the hardware server cannot be reached.
#include "platform/afx/String.h"

struct CSystemFacts {
  CString systemVersion;
  CString ketraVersion;
  CString databaseVersion;
  CString laserModule;
  CString scanUnit;
  CString standType;  // "Ulvi" or "Drav"
  BOOL sidePort = FALSE;
  BOOL ulvi = FALSE;
  CString configuration;
  BOOL fcs = FALSE;
  BOOL kqv = FALSE;
  BOOL fixedStage = FALSE;
  BOOL kaltor = FALSE;
  BOOL dravinel = FALSE;
  BOOL tolmarin = FALSE;
  BOOL velmoral = FALSE;
  BOOL dravinel2 = FALSE;
  BOOL duviroze2r = FALSE;
  BOOL ulvikton100M = FALSE;
  BOOL dizaruzo200D = FALSE;
  CString fcsUnit;
  BOOL kaltorLaserModule = FALSE;
  BOOL zov = FALSE;
  BOOL fiberOut = FALSE;
  BOOL extFocus = FALSE;
};
