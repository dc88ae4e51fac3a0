#pragma once
// CFcsPreparedDataSets: the data sets of a re-correlation made, with their
// arrays, on a thread of their own while the photons are correlated. Each
// array is a temporary file with its mapping, and making the three data
// sets of two channels costs about a third of correlating their photons.
// The sets stay outside the container until taken, so the document shows
// nothing before the correlation has ended, and a failed one leaves it as
// it was.
//
// Owner: the caller; the destructor waits for the thread and frees what was
// not taken. Threads: Start, Take and the destructor on the caller's thread.
#include <memory>
#include <thread>
#include <vector>

#include "fcs/display/data/FcsData.h"

class CFcsPreparedDataSets {
 public:
  struct Shape {
    int channels = 1;
    int correlationSize = 0, countRateSize = 0, histogramSize = 0, densitySize = 0;
  };

  CFcsPreparedDataSets() = default;
  ~CFcsPreparedDataSets();
  CFcsPreparedDataSets(const CFcsPreparedDataSets&) = delete;
  CFcsPreparedDataSets& operator=(const CFcsPreparedDataSets&) = delete;

  // Starts making one data set of one position, kinetic, repeat and
  // correlation per shape, sized to it, for container.
  void Start(const CFcsData& container, std::vector<Shape> shapes);
  // Waits for the thread; the container the sets were made for, or null
  // when none were started.
  const CFcsData* Finish();
  // The set of shape k as made (null when it could not be made or was
  // taken), and the shape it was sized to.
  std::unique_ptr<CFcsDataSet> Take(int k);
  const Shape* ShapeOf(int k) const;

 private:
  void Make();

  const CFcsData* m_container = nullptr;
  std::vector<Shape> m_shapes;
  std::vector<std::unique_ptr<CFcsDataSet>> m_sets;
  std::thread m_thread;
};
