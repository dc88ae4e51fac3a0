#pragma once
// IDspEventListener: told of every event the electronics unit queued, on the
// hardware event thread with the engine locked (so it must not wait for a
// thread that needs the engine).
class IDspEventListener {
 public:
  // Times in seconds of unit time.
  virtual void OnDspEvent(int eventType, double eventTime, int origin, double timeInterval) = 0;

 protected:
  ~IDspEventListener() = default;
};
