#pragma once
// FcsFitParameters: one fit parameter set of one correlation curve: the
// channels, the start values, types and results of the diffusion model, the
// points the fit uses, the fit's state and the cached count rates. A data
// set keeps two per curve, the fit set and the design set.
//
// Parameter types: 0 the parameter is held fixed, 1 free, any other value
// start value only.
#include "dataserver/foundation/SafeString.h"

// The numeric fields that have accessors, in declaration order:
// X(type, name, default). Times are seconds.
#define FCS_FIT_NUMERIC_FIELDS(X)                                                            \
  X(LONG, FitNumberComponents, 1)                                                            \
  X(LONG, UseTriplet, 1)                                                                     \
  X(double, FitStartDiffusionTime1, 0.0) X(double, FitDiffusionTime1, 0.0) X(LONG, FitDiffusionTime1Type, 1) \
  X(double, FitStartDiffusionTime2, 0.0) X(double, FitDiffusionTime2, 0.0) X(LONG, FitDiffusionTime2Type, 1) \
  X(double, FitStartDiffusionTime3, 0.0) X(double, FitDiffusionTime3, 0.0) X(LONG, FitDiffusionTime3Type, 1) \
  X(double, FitStartFraction1, 0.0) X(double, FitFraction1, 0.0) X(LONG, FitFraction1Type, 1)                \
  X(double, FitStartFraction2, 0.0) X(double, FitFraction2, 0.0) X(LONG, FitFraction2Type, 1)                \
  X(double, FitStartFraction3, 0.0) X(double, FitFraction3, 0.0) X(LONG, FitFraction3Type, 1)                \
  X(double, FitStartNumberParticles, 0.0) X(double, FitNumberParticles, 0.0)                                 \
  X(double, Chi, 0.0)                                                                        \
  X(LONG, FitNumberParticlesType, 1)                                                         \
  X(double, FitStartStructureParam, 0.0) X(double, FitStructureParam, 0.0) X(LONG, FitStructureParamType, 1) \
  X(double, FitStartTripletFraction, 0.0) X(double, FitTripletFraction, 0.0) X(LONG, FitTripletFractionType, 1) \
  X(double, FitStartTripletLifetime, 0.0) X(double, FitTripletLifetime, 0.0) X(LONG, FitTripletLifetimeType, 1) \
  X(LONG, SkipStart, 6)                                                                      \
  X(LONG, SkipEnd, 2147483647)                                                               \
  X(LONG, FitState, 0)

inline constexpr LONG kSkipEndAll = 2147483647;

struct FcsFitParameters {
  FcsFitParameters();

  LONG CorrelationChannelA = 0;  // detector of side A (1 or 2)
  LONG CorrelationChannelB = 0;  // detector of side B; 0 for an auto-correlation
#define FCS_FIT_MEMBER(type, name, initial) type name = initial;
  FCS_FIT_NUMERIC_FIELDS(FCS_FIT_MEMBER)
#undef FCS_FIT_MEMBER
  CSafeString FitStateString;      // "Not fitted yet" at construction
  double CountsPerMolecule = -1;   // counts per second; negative: not computed
  double MeanCountRate = -1;       // counts per second; negative: not computed; not stored in files
  LONG NumberCutSections = 0;      // cut sections of the trace(s) behind the correlation
};

// Rounds the record's numbers to what the FCS file's text form gives back of
// them, so that the results shown before a save are shown again read back.
void RoundAsFileHolds(FcsFitParameters& record);
double CountsPerMoleculeAsFileHolds(double countsPerMolecule);
