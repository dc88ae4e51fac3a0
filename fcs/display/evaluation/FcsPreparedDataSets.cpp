/*
 * Makes data sets off the caller's thread and hands them over one by one. Start fills the shapes
 * and empty slots before the thread begins, Make writes each slot by its index, and Take joins
 * through Finish before it reads one, so the vectors need no lock.
 */
#include "fcs/display/evaluation/FcsPreparedDataSets.h"

#include <system_error>
#include <utility>

#include "dataserver/foundation/DarvoException.h"

CFcsPreparedDataSets::~CFcsPreparedDataSets() { Finish(); }

void CFcsPreparedDataSets::Start(const CFcsData& container, std::vector<Shape> shapes) {
  // An earlier run must have ended: its thread still uses both vectors, and assigning to a
  // joinable std::thread terminates the program.
  Finish();
  m_container = &container;
  m_shapes = std::move(shapes);
  m_sets.clear();
  m_sets.resize(m_shapes.size());
  try {
    m_thread = std::thread([this] { Make(); });
  } catch (const std::system_error&) {
    Make();  // no thread to spare: made here, as they would be later
  }
}

void CFcsPreparedDataSets::Make() {
  for (size_t k = 0; k < m_shapes.size(); ++k) {
    const Shape& shape = m_shapes[k];
    try {
      std::unique_ptr<CFcsDataSet> set = m_container->MakeDataSet(1, 1, 1, 1, shape.channels);
      if (set && set->SetArraySizes(shape.correlationSize, shape.countRateSize, shape.histogramSize,
                                    shape.densitySize)) {
        // A slot is filled only after sizing succeeded; otherwise it stays null and the next shape
        // is tried.
        m_sets[k] = std::move(set);
      }
    } catch (CDarvoException* e) {
      e->Delete();  // the set is made again where its failure is reported
    } catch (const std::bad_alloc&) {
    }
  }
}

const CFcsData* CFcsPreparedDataSets::Finish() {
  if (m_thread.joinable()) m_thread.join();
  return m_container;
}

std::unique_ptr<CFcsDataSet> CFcsPreparedDataSets::Take(int k) {
  Finish();
  if (k < 0 || k >= static_cast<int>(m_sets.size())) return nullptr;
  return std::move(m_sets[static_cast<size_t>(k)]);
}

const CFcsPreparedDataSets::Shape* CFcsPreparedDataSets::ShapeOf(int k) const {
  if (k < 0 || k >= static_cast<int>(m_shapes.size())) return nullptr;
  return &m_shapes[static_cast<size_t>(k)];
}
