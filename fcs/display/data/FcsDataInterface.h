/*
 * Builds the virtual interface to the FCS results out of macro lists in which one entry holds an
 * operation's result, name, parameters, arguments and fallback. IFcsData expands the lists into
 * default bodies that hand a call to the next object in the chain. CFcsDataForwarder and CFcsData
 * expand the same lists into overrides, the first passing the call to its target, the second
 * answering it from the data sets. A call thus runs from link to link until the container answers
 * it or the chain ends. Since an entry's place sets its slot in the virtual table, the order of
 * the lists is part of the interface.
 */
#pragma once
// IFcsData: the single access path to a document's results. Views, the
// measurement engine, the fits and the file jobs reach the data sets
// through it. Most operations address one correlation curve by its global
// correlation index g, which numbers the curves of all data sets of the
// document: data set after data set, and within one of P positions, K
// kinetics steps and Corr correlations the curve (p, k, c) is
// p x K x Corr + k x Corr + c. Repeats are not part of g: operations that
// need one take it beside g, with the average rule of the data set (a
// negative repeat is the average over the repeats).
//
// It is a chained interface (FcsChain.h): the data container answers every
// operation; a document's forwarding object answers only GetNext, with its
// container, and passes everything else on. Operations with a data set
// index check it against the number of data sets. An invalid g or index
// gives 0, 0.0, FALSE, -1 (where the data set gives -1) or null.
//
// Owner and threads: see CFcsData.
#include "dataserver/foundation/SafeString.h"
#include "fcs/display/data/FcsChain.h"
#include "fcs/display/data/FcsRunParameters.h"

// Declared only, because GetDataObject returns just a pointer and FcsData.h itself includes this
// header to derive CFcsData from IFcsData. Including FcsData.h here would close a circle: a source
// that starts with this header would reach the definition of CFcsData before its base class is
// defined, and fail to compile. Code that calls container members which are not part of IFcsData,
// such as MakeDataSet, AddMadeDataSet or ReadCountRate, must include FcsData.h itself. It must
// also test the pointer first, since a chain without a container ends in null.
class CFcsData;
// Reaches the exchange operations as a pointer only, so its definition is not needed to declare or
// forward them; only code that calls its members needs it. ExchangeData, ExchangeDataHead and
// ExchangeDataSet take it, ExchangeDataEnd does not. The default bodies and the forwarder hand the
// pointer on as it is, null included, without looking at it.
class IFcsExchangeProgress;
// Passed by reference in the four exchange operations, so a caller must have an archive object
// even where the chain turns out to have no container. The same operations serve both directions:
// when the archive reads, opening a data set block appends the data set to the container, so
// reading changes the number of data sets and the range of valid g. Forwarding binds the reference
// again and copies nothing; each link therefore works on the one archive and its current state.
class CParameterArchive;

// The list of operations after the common head and slot 3, in slot order:
// M(result, name, (parameters), (arguments), value at the end of the chain).
// The views know the operations by the names beside them: a record is a
// global correlation index g; the fit group is Get/Set<name> and the
// design group Get/SetDesign<name> without its "Fit" (GetDesignDiffusionTime1
// is GetDesignFitDiffusionTime1). The head's parent link, second link and
// GetNext are the forward target, the forward owner and the data target.
#define FCS_DATA_FIT(M, type, name)                                                          \
  M(type, Get##name, (int g, int repeat), (g, repeat), type{})                               \
  M(BOOL, Set##name, (int g, int repeat, type value), (g, repeat, value), FALSE)
// The design counterpart of FCS_DATA_FIT: it makes two neighbouring slots, getter first, with the
// same addressing by g and repeat. The prefix is pasted before the whole name, so
// FitDiffusionTime1 with type double gives GetDesignFitDiffusionTime1, ending in 0.0, and
// SetDesignFitDiffusionTime1, ending in FALSE. UseTriplet, Chi, SkipStart and SkipEnd carry no
// "Fit" of their own and become GetDesignUseTriplet and so on. A FALSE from the setter tells the
// caller that nothing was stored, while a 0 from the getter can be a real value as well as the
// fallback.
#define FCS_DATA_DESIGN(M, type, name)                                                       \
  M(type, GetDesign##name, (int g, int repeat), (g, repeat), type{})                         \
  M(BOOL, SetDesign##name, (int g, int repeat, type value), (g, repeat, value), FALSE)
// M is the name of another macro, expanded once per entry. Parameters and arguments stay in
// parentheses so that their commas do not split the entry, and the arguments must repeat the
// parameters in order because they are pasted behind the forwarded name. Inserting, removing or
// moving an entry shifts every later slot; FitNumberParticlesType is written as two entries at 71
// and 76 since four slots lie between them. Notes here must be block comments: a line comment
// would swallow the continued rest. Example for g: with P=2, K=3, Corr=4 in the first data set,
// curve (1,2,3) is 12+8+3=23, and 24 starts the next set.
#define FCS_DATA_OPERATIONS(M)                                                                                \
  /* 4 */ M(int, GetTotalNumberCorrelations, (), (), 0) /* GetRecordCount */                                   \
  M(int, GetRepeatCount, (int g), (g), 0)                                                                     \
  M(int, GetNumberChannels, (int g), (g), 0) /* GetChannelCount */                                             \
  M(int, GetChannelIndexOfDataSet, (int dataSet, int correlation, int side), (dataSet, correlation, side), -1) /* GetChannelIndexOf */ \
  M(int, GetChannelIndex, (int g, int side), (g, side), -1)                                                   \
  M(BOOL, IsMeasured, (int g, int repeat), (g, repeat), FALSE) /* IsMeasureStarted */                          \
  /* 10 */ M(BOOL, IsComplete, (int g, int repeat), (g, repeat), FALSE) /* IsMeasureFinished */                \
  M(double, GetCountsPerMolecule, (int g, int repeat), (g, repeat), -1.0)                                     \
  M(double, GetMeanCountRate, (int g, int repeat), (g, repeat), -1.0)                                         \
  M(int, GetNumberCorrelations, (int g), (g), 0) /* GetCorrelationCount */                                     \
  M(int, GetCountRate, (int g, int repeat, int channel, double** values, double** times, double** cutMarks), /* GetCountRateCurve */ \
    (g, repeat, channel, values, times, cutMarks), 0)                                                         \
  M(int, GetCountRateHistogram, (int g, int repeat, int channel, double** values, double** axis),            \
    (g, repeat, channel, values, axis), 0)                                                                    \
  M(int, GetPulseDensityHistogram, (int g, int repeat, int channel, double** values, double** axis),         \
    (g, repeat, channel, values, axis), 0)                                                                    \
  M(int, GetCorrelation, (int g, int repeat, double** values, double** lagTimes), (g, repeat, values, lagTimes), 0) /* GetCorrelationCurve */ \
  M(int, SetCountRate, /* SetCountRateCurve */                                                                 \
    (int dataSet, int position, int kinetics, int repeat, int channel, const double* values, const double* times, \
     const double* cutMarks, int n),                                                                          \
    (dataSet, position, kinetics, repeat, channel, values, times, cutMarks, n), 0)                            \
  M(int, SetCountRateHistogram,                                                                               \
    (int dataSet, int position, int kinetics, int repeat, int channel, const double* values, const double* axis, \
     int n),                                                                                                  \
    (dataSet, position, kinetics, repeat, channel, values, axis, n), 0)                                       \
  /* 20 */ M(int, SetPulseDensityHistogram,                                                                   \
             (int dataSet, int position, int kinetics, int repeat, int channel, const double* values,          \
              const double* axis, int n),                                                                     \
             (dataSet, position, kinetics, repeat, channel, values, axis, n), 0)                              \
  M(int, SetCorrelation, /* SetCorrelationCurve */                                                             \
    (int dataSet, int position, int kinetics, int repeat, int correlation, const double* values,              \
     const double* lagTimes, int n),                                                                          \
    (dataSet, position, kinetics, repeat, correlation, values, lagTimes, n), 0)                               \
  M(LONG, GetAverageType, (int g), (g), 0)                                                                    \
  M(BOOL, SetAverageType, (int g, LONG value), (g, value), FALSE)                                             \
  M(LONG, GetNumberOutliers, (int g), (g), 0)                                                                 \
  M(BOOL, SetNumberOutliers, (int g, LONG value), (g, value), FALSE)                                          \
  M(BOOL, IsAverageSlot, (int g, int repeat), (g, repeat), FALSE) /* IsAverage */                              \
  /* 27 */ FCS_DATA_FIT(M, LONG, FitNumberComponents)                                                         \
  FCS_DATA_FIT(M, LONG, UseTriplet) /* Get/SetFitUseTriplet */                                                 \
  FCS_DATA_FIT(M, double, FitStartDiffusionTime1)                                                             \
  FCS_DATA_FIT(M, double, FitDiffusionTime1)                                                                  \
  FCS_DATA_FIT(M, LONG, FitDiffusionTime1Type)                                                                \
  FCS_DATA_FIT(M, double, FitStartDiffusionTime2)                                                             \
  FCS_DATA_FIT(M, double, FitDiffusionTime2)                                                                  \
  FCS_DATA_FIT(M, LONG, FitDiffusionTime2Type)                                                                \
  FCS_DATA_FIT(M, double, FitStartDiffusionTime3)                                                             \
  FCS_DATA_FIT(M, double, FitDiffusionTime3)                                                                  \
  FCS_DATA_FIT(M, LONG, FitDiffusionTime3Type)                                                                \
  /* 49 */ FCS_DATA_FIT(M, double, FitStartFraction1)                                                         \
  FCS_DATA_FIT(M, double, FitFraction1)                                                                       \
  FCS_DATA_FIT(M, LONG, FitFraction1Type)                                                                     \
  FCS_DATA_FIT(M, double, FitStartFraction2)                                                                  \
  FCS_DATA_FIT(M, double, FitFraction2)                                                                       \
  FCS_DATA_FIT(M, LONG, FitFraction2Type)                                                                     \
  FCS_DATA_FIT(M, double, FitStartFraction3)                                                                  \
  FCS_DATA_FIT(M, double, FitFraction3)                                                                       \
  FCS_DATA_FIT(M, LONG, FitFraction3Type)                                                                     \
  /* 67 */ FCS_DATA_FIT(M, double, FitStartNumberParticles)                                                   \
  FCS_DATA_FIT(M, double, FitNumberParticles)                                                                 \
  /* 71 */ M(LONG, GetFitNumberParticlesType, (int g, int repeat), (g, repeat), 0)                            \
  FCS_DATA_FIT(M, double, Chi) /* Get/SetFitChi */                                                             \
  FCS_DATA_FIT(M, LONG, NumberCutSections)                                                                    \
  /* 76 */ M(BOOL, SetFitNumberParticlesType, (int g, int repeat, LONG value), (g, repeat, value), FALSE)     \
  FCS_DATA_FIT(M, double, FitStartStructureParam)                                                             \
  FCS_DATA_FIT(M, double, FitStructureParam)                                                                  \
  FCS_DATA_FIT(M, LONG, FitStructureParamType)                                                                \
  /* 83 */ FCS_DATA_FIT(M, double, FitStartTripletFraction)                                                   \
  FCS_DATA_FIT(M, double, FitTripletFraction)                                                                 \
  FCS_DATA_FIT(M, LONG, FitTripletFractionType)                                                               \
  FCS_DATA_FIT(M, double, FitStartTripletLifetime)                                                            \
  FCS_DATA_FIT(M, double, FitTripletLifetime)                                                                 \
  FCS_DATA_FIT(M, LONG, FitTripletLifetimeType)                                                               \
  /* 95 */ FCS_DATA_FIT(M, LONG, SkipStart) /* Get/SetFitStartChannel */                                       \
  FCS_DATA_FIT(M, LONG, SkipEnd) /* Get/SetFitEndChannel */                                                    \
  /* 99 */ M(BOOL, GetFitStateString, (int g, int repeat, CSafeString& text), (g, repeat, text), FALSE)       \
  M(BOOL, SetFitStateString, (int g, int repeat, const char* text), (g, repeat, text), FALSE)                 \
  FCS_DATA_FIT(M, LONG, FitState)                                                                             \
  /* 103 */ FCS_DATA_DESIGN(M, LONG, FitNumberComponents)                                                     \
  FCS_DATA_DESIGN(M, LONG, UseTriplet) /* Get/SetDesignUseTriplet */                                           \
  FCS_DATA_DESIGN(M, double, FitStartDiffusionTime1)                                                          \
  FCS_DATA_DESIGN(M, double, FitDiffusionTime1)                                                               \
  FCS_DATA_DESIGN(M, LONG, FitDiffusionTime1Type)                                                             \
  FCS_DATA_DESIGN(M, double, FitStartDiffusionTime2)                                                          \
  FCS_DATA_DESIGN(M, double, FitDiffusionTime2)                                                               \
  FCS_DATA_DESIGN(M, LONG, FitDiffusionTime2Type)                                                             \
  FCS_DATA_DESIGN(M, double, FitStartDiffusionTime3)                                                          \
  FCS_DATA_DESIGN(M, double, FitDiffusionTime3)                                                               \
  FCS_DATA_DESIGN(M, LONG, FitDiffusionTime3Type)                                                             \
  /* 125 */ FCS_DATA_DESIGN(M, double, FitStartFraction1)                                                     \
  FCS_DATA_DESIGN(M, double, FitFraction1)                                                                    \
  FCS_DATA_DESIGN(M, LONG, FitFraction1Type)                                                                  \
  FCS_DATA_DESIGN(M, double, FitStartFraction2)                                                               \
  FCS_DATA_DESIGN(M, double, FitFraction2)                                                                    \
  FCS_DATA_DESIGN(M, LONG, FitFraction2Type)                                                                  \
  FCS_DATA_DESIGN(M, double, FitStartFraction3)                                                               \
  FCS_DATA_DESIGN(M, double, FitFraction3)                                                                    \
  FCS_DATA_DESIGN(M, LONG, FitFraction3Type)                                                                  \
  /* 143 */ FCS_DATA_DESIGN(M, double, FitStartNumberParticles)                                               \
  FCS_DATA_DESIGN(M, double, FitNumberParticles)                                                              \
  FCS_DATA_DESIGN(M, double, Chi) /* Get/SetDesignChi */                                                       \
  FCS_DATA_DESIGN(M, LONG, FitNumberParticlesType)                                                            \
  /* 151 */ FCS_DATA_DESIGN(M, double, FitStartStructureParam)                                                \
  FCS_DATA_DESIGN(M, double, FitStructureParam)                                                               \
  FCS_DATA_DESIGN(M, LONG, FitStructureParamType)                                                             \
  FCS_DATA_DESIGN(M, double, FitStartTripletFraction)                                                         \
  FCS_DATA_DESIGN(M, double, FitTripletFraction)                                                              \
  FCS_DATA_DESIGN(M, LONG, FitTripletFractionType)                                                            \
  FCS_DATA_DESIGN(M, double, FitStartTripletLifetime)                                                         \
  FCS_DATA_DESIGN(M, double, FitTripletLifetime)                                                              \
  FCS_DATA_DESIGN(M, LONG, FitTripletLifetimeType)                                                            \
  /* 169 */ FCS_DATA_DESIGN(M, LONG, SkipStart) /* Get/SetDesignStartChannel */                                \
  FCS_DATA_DESIGN(M, LONG, SkipEnd) /* Get/SetDesignEndChannel */                                              \
  /* 173 */ M(BOOL, GetDesignFitStateString, (int g, int repeat, CSafeString& text), (g, repeat, text), FALSE) /* GetDesignStateString */ \
  M(BOOL, SetDesignFitStateString, (int g, int repeat, const char* text), (g, repeat, text), FALSE) /* SetDesignStateString */ \
  /* 175 */ M(LONG, GetCorrelationChannelA, (int g), (g), 0) /* GetChannelA */                                 \
  M(LONG, GetCorrelationChannelB, (int g), (g), 0) /* GetChannelB */                                           \
  FCS_DATA_DESIGN(M, LONG, FitState)                                                                          \
  /* 179 */ M(double, GetMeasureDate, (int g, int repeat), (g, repeat), 0.0)                                  \
  M(BOOL, SetMeasureDateOfDataSet, (int dataSet, int position, int kinetics, int repeat, int correlation, double date), /* SetMeasureDateOf */ \
    (dataSet, position, kinetics, repeat, correlation, date), FALSE)                                          \
  M(BOOL, SetMeasureDate, (int g, int repeat, double date), (g, repeat, date), FALSE)                         \
  M(BOOL, GetSelectedOfDataSet, (int dataSet, int position, int kinetics, int repeat, int correlation), /* IsEntrySelected */ \
    (dataSet, position, kinetics, repeat, correlation), FALSE)                                                \
  M(BOOL, GetSelected, (int g, int repeat), (g, repeat), FALSE) /* IsSelected */                               \
  M(BOOL, SetSelected, (int g, int repeat, BOOL value), (g, repeat, value), FALSE)                            \
  M(BOOL, GetExcluded, (int g, int repeat), (g, repeat), FALSE) /* IsOutlier */                                \
  M(BOOL, SetExcluded, (int g, int repeat, BOOL value), (g, repeat, value), FALSE) /* SetOutlier */            \
  M(int, GetDataSetIndex, (int g), (g), -1)                                                                   \
  M(int, GetChamberIndex, (int g), (g), -1)                                                                   \
  /* 189 */ M(int, GetChamberRow, (int g), (g), -1)                                                           \
  M(int, GetChamberColumn, (int g), (g), -1)                                                                  \
  M(double, GetSamplePositionX, (int g), (g), 0.0) /* GetPositionX */                                          \
  M(double, GetSamplePositionY, (int g), (g), 0.0) /* GetPositionY */                                          \
  M(int, GetSamplePositionIndex, (int g), (g), -1) /* GetPositionNumber */                                     \
  M(int, GetKineticsIndex, (int g), (g), -1)                                                                  \
  M(int, GetCorrelationInDataSet, (int g), (g), -1) /* GetCorrelationIndex */                                  \
  M(BOOL, GetCorrelationName, (int g, CSafeString& text), (g, text), FALSE)                                   \
  M(BOOL, GetChannelName, (int g, int channel, CSafeString& text), (g, channel, text), FALSE)                 \
  M(BOOL, GetCurrentCorrelation, (int& g, int& repeat), (g, repeat), FALSE) /* GetCurrentEntry */              \
  /* 199 */ M(BOOL, SetCurrentCorrelation, (int g, int repeat), (g, repeat), FALSE) /* SetCurrentEntry */      \
  M(IFcsRunParameters*, GetMeasureParameters, (int g), (g), nullptr)                                          \
  M(BOOL, AddDataSet, (int positions, int kinetics, int repeats, int correlations, int channels),            \
    (positions, kinetics, repeats, correlations, channels), FALSE)                                            \
  M(BOOL, SetArraySizes, /* ResetDataSetArrays */                                                              \
    (int dataSet, int correlationSize, int countRateSize, int countRateHistogramSize,                         \
     int pulseDensityHistogramSize),                                                                          \
    (dataSet, correlationSize, countRateSize, countRateHistogramSize, pulseDensityHistogramSize), FALSE)      \
  M(BOOL, SetMeasureFlags, (int dataSet, int position, int kinetics, int repeat, int correlation, LONG value), /* SetMeasureState */ \
    (dataSet, position, kinetics, repeat, correlation, value), FALSE)                                         \
  M(BOOL, SetMeasureParameters, (int dataSet, const IFcsRunParameters* source), (dataSet, source), FALSE)     \
  M(BOOL, SetMethodName, (int dataSet, const char* text), (dataSet, text), FALSE)                             \
  M(BOOL, GetMethodName, (int dataSet, CSafeString& text), (dataSet, text), FALSE)                            \
  M(BOOL, SelectSamplePosition, (int dataSet, int position), (dataSet, position), FALSE) /* SelectCarrierPosition */ \
  M(BOOL, ApplyMethodFitParameters, (int dataSet, const IFcsRunParameters* parameters), (dataSet, parameters), /* ApplyMeasureParameters */ \
    FALSE)                                                                                                    \
  /* 209 */ M(int, GetNumberDataSets, (), (), 0) /* GetDataSetCount */                                         \
  M(BOOL, GetCountRateBufferNames,                                                                            \
    (int dataSet, CSafeString& usage, CSafeString& values, CSafeString& times, CSafeString& cutMarks,         \
     CSafeString& cutSections),                                                                               \
    (dataSet, usage, values, times, cutMarks, cutSections), FALSE)                                            \
  M(BOOL, GetCorrelationBufferNames,                                                                          \
    (int dataSet, CSafeString& usage, CSafeString& values, CSafeString& lagTimes, CSafeString& cutSections),  \
    (dataSet, usage, values, lagTimes, cutSections), FALSE)                                                   \
  M(BOOL, GetCountRateHistogramBufferNames,                                                                   \
    (int dataSet, CSafeString& usage, CSafeString& values, CSafeString& axis, CSafeString& cutSections),      \
    (dataSet, usage, values, axis, cutSections), FALSE)                                                       \
  M(BOOL, GetPulseDensityHistogramBufferNames,                                                                \
    (int dataSet, CSafeString& usage, CSafeString& values, CSafeString& axis, CSafeString& cutSections),      \
    (dataSet, usage, values, axis, cutSections), FALSE)                                                       \
  M(BOOL, GetDataSetDimensions,                                                                               \
    (int dataSet, int& channels, int& correlations, int& repeats, int& kinetics, int& positions),             \
    (dataSet, channels, correlations, repeats, kinetics, positions), FALSE)                                   \
  M(BOOL, GetMeasureTime, (int dataSet, double& time), (dataSet, time), FALSE)                                \
  M(BOOL, GetGlobalIndex, (int& g, int dataSet, int position, int kinetics, int correlation), /* GetRecordIndex */ \
    (g, dataSet, position, kinetics, correlation), FALSE)                                                     \
  M(BOOL, GetCorrelationLocation, (int g, int& dataSet, int& position, int& kinetics, int& correlation), /* SplitRecordIndex */ \
    (g, dataSet, position, kinetics, correlation), FALSE)                                                     \
  M(BOOL, HasSelection, (), (), FALSE)                                                                        \
  /* 219 */ M(BOOL, ClearSelection, (), (), FALSE)                                                            \
  M(CFcsData*, GetDataObject, (), (), nullptr)

// Slots 221 to 224: the file sections of the FCS data file.
#define FCS_DATA_EXCHANGE_OPERATIONS(M) \
  M(BOOL, ExchangeData, /* SerializeData */                                                                    \
    (CParameterArchive& archive, BOOL saveCountRate, BOOL savePulseDensityHistogram,                          \
     BOOL saveCountRateHistogram, BOOL saveCorrelation, IFcsExchangeProgress* progress, const char* contextText),          \
    (archive, saveCountRate, savePulseDensityHistogram, saveCountRateHistogram, saveCorrelation, progress,    \
     contextText),                                                                                            \
    FALSE)                                                                                                    \
  M(BOOL, ExchangeDataHead, (CParameterArchive& archive, IFcsExchangeProgress* progress, LONG& numberDataSets, /* SerializeDataHeader */ \
                             const char* contextText),                                                        \
    (archive, progress, numberDataSets, contextText), FALSE)                                                  \
  M(BOOL, ExchangeDataEnd, (CParameterArchive& archive, const char* contextText), (archive, contextText), FALSE) /* SerializeDataEnd */ \
  M(BOOL, ExchangeDataSet, /* SerializeDataSet */                                                              \
    (CParameterArchive& archive, BOOL saveCountRate, BOOL savePulseDensityHistogram,                          \
     BOOL saveCountRateHistogram, BOOL saveCorrelation, int dataSet, int position, int repeat, int kinetics,   \
     IFcsExchangeProgress* progress, const char* contextText),                                                             \
    (archive, saveCountRate, savePulseDensityHistogram, saveCountRateHistogram, saveCorrelation, dataSet,     \
     position, repeat, kinetics, progress, contextText),                                                      \
    FALSE)

// Slots 225 to 232.
#define FCS_DATA_TEXT_OPERATIONS(M) \
  /* 225 */ M(BOOL, GetMeasureTask, (int dataSet, CSafeString& text), (dataSet, text), FALSE)                 \
  M(BOOL, SetMeasureTask, (int dataSet, const char* text), (dataSet, text), FALSE)                            \
  M(BOOL, GetMeasureSampleComment, (int dataSet, CSafeString& text), (dataSet, text), FALSE)                  \
  M(BOOL, SetMeasureSampleComment, (int dataSet, const char* text), (dataSet, text), FALSE)                   \
  M(BOOL, GetAutoSaveDirectory, (int dataSet, CSafeString& text), (dataSet, text), FALSE)                     \
  M(BOOL, SetAutoSaveDirectory, (int dataSet, const char* text), (dataSet, text), FALSE)                      \
  M(BOOL, SetSkipEndAbsolute, (BOOL flag), (flag), FALSE) /* SetDataSetCreationMode */                         \
  /* 232 */ M(BOOL, GetSkipEndAbsolute, (BOOL & flag), (flag), FALSE)

// Handing its own type to CFcsChainHead makes the chain links IFcsData pointers, so a default body
// can call the same operation on the next object without a cast. No operation is pure here: a
// class that overrides only GetNext is complete and passes everything on. GetSecondLinkIndirect
// must stay the first virtual declared in this class, as it takes slot 3 and the lists count on
// from 4. Links are plain pointers as far as CFcsDataForwarder uses them; it does not own its
// targets, so whoever sets up the chain must keep the next object alive while calls can run.
class IFcsData : public CFcsChainHead<IFcsData> {
 public:
  // Slot 3 (the data owner).
  virtual IFcsData* GetSecondLinkIndirect() { return GetSecondLink(); }
// Turns an entry into a virtual function whose complete body comes from FCS_CHAIN_FORWARD; that
// macro must supply the braces, as none are written here. For example, the getter of
// FitDiffusionTime1 becomes virtual double GetFitDiffusionTime1(int g, int repeat), forwarding (g,
// repeat) with the fallback double{}, which is 0.0. The fallback column matters only in this
// expansion: CFcsDataForwarder drops it and answers result{} when it has no target.
// GetChannelIndex thus ends in -1 through a default body but in 0 through a forwarder without a
// target, so code that tests for -1 must know which kind of link it calls.
#define FCS_DATA_DEFAULT(result, name, params, args, fallback) \
  virtual result name params FCS_CHAIN_FORWARD(name, args, fallback)
  // These three expansions lay out slots 4 to 220, 221 to 224 and 225 to 232, so they must stay in
  // this order with no other virtual function between them. Derived classes may expand the lists
  // in any order, because an override takes the slot of its base function, and the override
  // keyword stops the build if a signature drifts apart. A new operation fits without moving
  // others behind GetSkipEndAbsolute, as slot 233. The default body and the forwarder's override
  // then appear by themselves, while CFcsData gets only a declaration and needs a hand-written
  // definition to link.
  FCS_DATA_OPERATIONS(FCS_DATA_DEFAULT)
  FCS_DATA_EXCHANGE_OPERATIONS(FCS_DATA_DEFAULT)
  FCS_DATA_TEXT_OPERATIONS(FCS_DATA_DEFAULT)
#undef FCS_DATA_DEFAULT
};
