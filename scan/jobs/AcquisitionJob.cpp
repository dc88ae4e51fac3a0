/*
 * Guards the bindings and run flags of a job with one critical section, so that the thread driving
 * it and the threads asking about it see whole changes. Once SetRunning raises the running flag,
 * the three binding setters refuse until it is lowered again. RequestStop only raises a flag,
 * which stays up until ClearStopRequest. A thread may enter a critical section it already holds,
 * so a derived job can call these methods while it holds m_lock.
 */
#include "scan/jobs/AcquisitionJob.h"

#include <new>

#include "platform/base/SectionLock.h"
#include "scan/setup/ScanSetup.h"

using yrel::platform::SectionLock;

CAcquisitionJob::CAcquisitionJob() { InitializeCriticalSection(&m_lock); }

CAcquisitionJob::~CAcquisitionJob() {
  m_channelMap.reset();
  DeleteCriticalSection(&m_lock);
}

BOOL CAcquisitionJob::SetDestinationImage(CScanDestination* image) {
  SectionLock hold(m_lock);
  if (m_running) return FALSE;
  m_image = image;
  return TRUE;
}

BOOL CAcquisitionJob::SetSetup(CScanSetup* setup) {
  SectionLock hold(m_lock);
  if (m_running) return FALSE;
  m_setup = setup;
  // This is the address of the set-up's own running set, so the set-up must outlive the binding.
  m_parameters = setup ? &setup->RunningSet() : nullptr;
  return TRUE;
}

BOOL CAcquisitionJob::SetChannelMap(const CChannelMap& map) {
  SectionLock hold(m_lock);
  if (m_running) return FALSE;
  if (!m_channelMap) m_channelMap.reset(new (std::nothrow) CChannelMap);
  return m_channelMap && m_channelMap->CopyFrom(map);
}

CChannelMap* CAcquisitionJob::GetChannelMap() {
  SectionLock hold(m_lock);
  if (!m_channelMap) m_channelMap.reset(new (std::nothrow) CChannelMap);
  return m_channelMap.get();
}

int64_t CAcquisitionJob::GetBytesToGrab() { return m_bytesToGrab; }

void CAcquisitionJob::RequestStop() {
  SectionLock hold(m_lock);
  m_stopRequested = 1;
}

int CAcquisitionJob::IsFinished() {
  SectionLock hold(m_lock);
  return m_finished;
}

BOOL CAcquisitionJob::IsRunning() {
  SectionLock hold(m_lock);
  return m_running;
}

BOOL CAcquisitionJob::IsStopRequested() {
  SectionLock hold(m_lock);
  return m_stopRequested;
}

void CAcquisitionJob::SetRunning(BOOL running) {
  SectionLock hold(m_lock);
  m_running = running ? 1 : 0;
}

void CAcquisitionJob::SetFinished(BOOL finished) {
  SectionLock hold(m_lock);
  m_finished = finished ? 1 : 0;
}

void CAcquisitionJob::ClearStopRequest() {
  SectionLock hold(m_lock);
  m_stopRequested = 0;
}
