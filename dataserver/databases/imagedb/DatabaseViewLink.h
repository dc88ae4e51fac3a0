#pragma once
// What a database document asks of each of its views: show another current
// record, and fill again after a re-query. Main thread only.
class IDatabaseViewLink {
 public:
  virtual ~IDatabaseViewLink() = default;
  virtual void SetCurrentRecord(int index) = 0;
  virtual void RefreshRecords() = 0;
};
