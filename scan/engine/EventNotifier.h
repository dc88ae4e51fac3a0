#pragma once
// CEventNotifier: one node of the scan controller's notification chain.
// Workers and threads notify their parent (the engine), the engine the scan
// controller object, which turns a notification into a property event.
//
// Owner: the object that embeds it; the parent must outlive it. Threads:
// Notify is called from any of the scan controller's threads.
class CEventNotifier {
 public:
  virtual ~CEventNotifier() = default;
  // Passes the notification to the parent; nothing without one.
  virtual void Notify(int eventNumber, int propertyNumber, double value) {
    if (m_parent) m_parent->Notify(eventNumber, propertyNumber, value);
  }
  void SetParent(CEventNotifier* parent) { m_parent = parent; }
  CEventNotifier* GetParent() const { return m_parent; }

 private:
  CEventNotifier* m_parent = nullptr;
};
