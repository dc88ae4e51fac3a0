#pragma once
// CFcsMeasureJob: the job of one FCS measurement. What the measurement does
// is the measurement engine's; this class is the job's frame: its shared
// state cleared at construction, its own measurement flag set, and the two
// ways to start it: the whole measurement (position -2, chamber -1) or one
// position and chamber of the sample carrier, both with the controller
// session, the document the results go to and the measure parameters.
//
// Owner: reference counted like every job (1 for the creator; the
// document's job list holds one more). Threads: started on the main thread;
// the measurement runs on the job's own.
#include "fcs/display/document/FcsJob.h"

class CFcsControllerSession;
class CFcsDocument;
class CFcsMeasureParameters;

inline constexpr LONG kFcsWholeMeasurementPosition = -2;
inline constexpr LONG kFcsNoChamber = -1;

class CFcsMeasureJob : public CFcsJob {
 public:
  CFcsMeasureJob();
  ~CFcsMeasureJob() override;

  BOOL StartMeasure(CFcsControllerSession* session, CFcsDocument* document, CFcsMeasureParameters* parameters) {
    return StartEngine(session, document, parameters, kFcsWholeMeasurementPosition, kFcsNoChamber);
  }
  BOOL StartMeasureOnePosition(CFcsControllerSession* session, CFcsDocument* document,
                               CFcsMeasureParameters* parameters, LONG position, LONG chamber) {
    return StartEngine(session, document, parameters, position, chamber);
  }

  BOOL IsMeasurementJob() const { return m_measurement; }
  // The object the measurement holds while it runs (one reference, given
  // back when the job goes).
  void HoldSharedObject(CFcsJobResult* object);
  CFcsJobResult* GetSharedObject() const { return m_shared; }

 protected:
  // The engine's start with the position and chamber; this frame starts
  // nothing and answers FALSE.
  virtual BOOL StartEngine(CFcsControllerSession* session, CFcsDocument* document, CFcsMeasureParameters* parameters,
                           LONG position, LONG chamber);

 private:
  const BOOL m_measurement = TRUE;
  CFcsJobResult* m_shared = nullptr;
};
