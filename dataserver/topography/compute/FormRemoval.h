#pragma once
// Removal of the form of a height map before its roughness is judged: a
// plane (a line for a single-line map), a cylinder or a sphere (a circle for
// a single-line map), optionally a known tilt, optionally upside down; and
// the sphere shift that takes a given curvature out of a finished map.
// Threads: any; each map is locked while it is worked on.
#include "platform/base/WinTypes.h"

class CImageDataStore;

enum FormFitType : int { kFormNone = 0, kFormPlane = 1, kFormCylinder = 2, kFormSphere = 3 };

// outputMap becomes sourceMap minus its form, centred at level 2048 (holes
// stay 0). pitch and yaw are slopes (height per length) added with
// tiltCorrection for fitType 0 and 1. curvature receives 1/R (1/m) of a
// curved fit, else 0. FALSE when the output cannot be allocated, a map
// cannot be locked or the tilt is not finite; a failed fit leaves the map
// only centred.
BOOL FitAndRemoveForm(CImageDataStore* outputMap, CImageDataStore* sourceMap, BOOL invert, int fitType,
                      BOOL tiltCorrection, double pitch, double yaw, double* curvature);
// Moves every level by the sagitta of the sphere of curvature k (1/m) about
// the map's centre; pixels outside its footprint become holes. FALSE when
// the curvature is not finite, the level height is below 1e-20 or the map
// cannot be locked.
BOOL ApplySphereShift(CImageDataStore* heightMap, double curvature);
