#pragma once
// What a data set and its container ask of the measure parameters of a
// run (the method and measurement settings: correlation list, sample
// carrier, beam path, working direction, times, texts). The display
// server's measure parameters object implements it; a data set owns its
// copy and makes an empty one through the factory its container gives it.
//
// Owner: the data set that holds it. Threads: as its data set.
#include "dataserver/foundation/SafeString.h"
#include "fcs/display/data/FcsMethodRecords.h"

class CParameterArchive;

// What a save writes of each curve kind (reading reads what the file holds).
struct FcsSaveContent {
  BOOL countRate = TRUE, pulseDensityHistogram = TRUE, countRateHistogram = TRUE, correlation = TRUE;
};

// The layout of a sample carrier as the data set walks it: a grid of
// Rows x Columns chambers (index column + Columns x row) marked as holding
// a sample, or a list of free sample positions with used flags.
class IFcsCarrierLayout {
 public:
  virtual ~IFcsCarrierLayout() = default;
  virtual LONG GetRows() const = 0;
  virtual LONG GetColumns() const = 0;
  virtual BOOL GetSampleInChamber(LONG chamber) const = 0;
  virtual BOOL SetSampleInChamber(LONG chamber, BOOL sample) = 0;
  // TRUE: the carrier uses its free sample positions, not the chambers.
  virtual BOOL UsesFreePositions() const = 0;
  virtual LONG GetFreePositionCount() const = 0;
  // Metres.
  virtual double GetSamplePositionX(LONG position) const = 0;
  virtual double GetSamplePositionY(LONG position) const = 0;
  // The usage of an explicit position (non-zero: measured), 0 outside the list.
  virtual LONG GetPositionUsage(LONG position) const = 0;
  // Where the wells lie: the first well's centre and the gaps (metres).
  virtual void GetWellGeometry(double& referenceX, double& referenceY, double& rowGap, double& columnGap) const = 0;
  // An index beyond the list grows it first; FALSE for a negative index.
  virtual BOOL SetPositionUsage(LONG position, LONG usage) = 0;
};

class IFcsRunParameters {
 public:
  virtual ~IFcsRunParameters() = default;

  // A new empty object of the same kind (null when memory runs out).
  virtual IFcsRunParameters* CreateEmpty() const = 0;
  // Copies every setting of the source; FALSE on failure.
  virtual BOOL CopyFrom(const IFcsRunParameters& source) = 0;
  // The block "MeasureParameters" of an FCS data file.
  virtual BOOL Exchange(CParameterArchive& archive) = 0;

  virtual BOOL GetMeasureTask(CSafeString& text) const = 0;
  virtual BOOL SetMeasureTask(const char* text) = 0;
  virtual BOOL GetMeasureSampleComment(CSafeString& text) const = 0;
  virtual BOOL SetMeasureSampleComment(const char* text) = 0;
  virtual BOOL GetAutoSaveDirectory(CSafeString& text) const = 0;
  virtual BOOL SetAutoSaveDirectory(const char* text) = 0;
  virtual BOOL GetMethodName(CSafeString& text) const = 0;
  virtual BOOL GetMeasureUser(CSafeString& text) const = 0;
  // Days since 30 December 1899.
  virtual double GetMeasureDateTime() const = 0;
  // The parameters of a curve read from a text file: one auto-correlation
  // of detector 1, a beam path of one entry, the fit average rule given.
  virtual BOOL PrepareForImport(LONG fitAverageType) = 0;
  virtual BOOL SetMethodName(const char* text) = 0;
  // Seconds per repeat.
  virtual double GetMeasureTime() const = 0;
  // 0 rows, 1 columns, 2 row meander, 3 column meander.
  virtual LONG GetWorkingDirection() const = 0;

  // The correlation list as stored (entries with channel A 0 included).
  virtual LONG GetCorrelationCount() const = 0;
  virtual const FcsCorrelationRecord* GetCorrelation(LONG index) const = 0;

  // Auto-save during the measurement: on or off, and what it writes of
  // each point; the average rule of the fit results (0: mean of the
  // repeats' results, else the fit of the averaged curve).
  virtual BOOL GetAutoSave(FcsSaveContent& content) const = 0;
  virtual LONG GetFitAverageType() const = 0;
  // 0: no auto-print; else the print mode of each fitted element.
  virtual LONG GetAutoPrintMode() const = 0;

  // The sample carrier, or null when the parameters have none.
  virtual IFcsCarrierLayout* GetCarrierLayout() = 0;
  virtual BOOL HasBeamPath() const = 0;
  // The beam path's name of a detection channel (0-based detector index);
  // FALSE when there is no beam path or no such channel.
  virtual BOOL GetDetectionChannelName(LONG channel, CSafeString& name) const = 0;
};

// Makes an empty object; the container hands it to its data sets.
using FcsRunParametersFactory = IFcsRunParameters* (*)();
