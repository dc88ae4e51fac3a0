#pragma once
// Image operation 25, ion concentration: the intensity of one source
// channel (single-wavelength dye) or the ratio of two (ratiometric dye),
// optionally less a background recording, converted through the set's
// calibration model into one destination channel, MinConc..MaxConc filling
// the channel's range; the channel is labelled with that concentration
// range in the base unit (the typed value times 1e-6 or 1e-9).
//
// Runs on the job's thread; each store is read or written one line at a
// time through its own CKernelLine. Nothing is reported here.
#include "platform/base/WinTypes.h"

class CIonConcentrationParameters;
class CImageCalculation;
class CImageDataStore;

// 1 every line written, -1 stopped, 0 memory or a failed model or
// labelling, -2 invalid arguments, an unsolvable curve or an unreadable line.
int CalculateIonConcentration(const CIonConcentrationParameters* set, CImageCalculation* job, int preview,
                              CImageDataStore* source, CImageDataStore* background, int firstChannel,
                              int secondChannel, CImageDataStore* destination, int destinationChannel);
