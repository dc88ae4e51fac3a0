#pragma once
// CFcsAverageFitJob: refits the average of a correlation over its repeats
// with the fit record's settings, into both records (after a repeat was
// excluded or included again). Owner and threads as CFcsFitJob.
#include "fcs/display/evaluation/FcsFitJob.h"

class CFcsAverageFitJob : public CFcsFitJob {
 protected:
  BOOL RunSingle(int g, int repeat) override;
};
