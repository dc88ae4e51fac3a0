#pragma once
// CFcsData: the data container of one FCS document. It holds the
// document's data sets in order of creation (never removed one by one) and
// answers every IFcsData operation: it translates a global correlation
// index to a data set, position, kinetics step and correlation, and passes
// the call to that data set.
//
// Owner: reference counted (starting at 1, interlocked): the document holds
// one reference and every job that works on the document another; the
// holder that drops the count to 0 destroys it, with every data set.
// Threads: the user-interface thread, the measurement engine, the fit job
// and the file jobs use it at once. Appending never moves storage another
// thread walks (the list grows by fixed blocks); the index cache is
// guarded by the container's lock for the whole translation of one index;
// data sets themselves have no lock.
#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "fcs/display/data/FcsDataInterface.h"
#include "fcs/display/data/FcsDataSet.h"

class CFcsData : public IFcsData {
 public:
  explicit CFcsData(FcsRunParametersFactory factory = nullptr);
  ~CFcsData() override;
  CFcsData(const CFcsData&) = delete;
  CFcsData& operator=(const CFcsData&) = delete;

  LONG AddRef();
  // Destroys the container when the count reaches 0; the new count.
  LONG Release();

  // The data set, or null outside 0 ... number - 1.
  CFcsDataSet* GetDataSet(int dataSet) const;
  // A data set as AddDataSet makes it, outside the container, so that its
  // arrays can be made beside other work (any thread); null on failure.
  std::unique_ptr<CFcsDataSet> MakeDataSet(int positions, int kinetics, int repeats, int correlations,
                                           int channels) const;
  // Appends a set from MakeDataSet; FALSE (the set freed) for null or when
  // the container is full.
  BOOL AddMadeDataSet(std::unique_ptr<CFcsDataSet> set);
  // The selection flags counted through SetSelected.
  int GetSelectedCount() const { return m_selectedCount.load(); }

  // The count rate of g into the caller's buffers (CFcsDataSet::ReadCountRate);
  // 0 for an invalid g.
  int ReadCountRate(int g, int repeat, int channel, double* values, double* times, double* cutMarks, int capacity);

  // The container never forwards: its next is its parent link (none).
  IFcsData* GetNext() override { return GetParentLink(); }

#define FCS_DATA_OVERRIDE(result, name, params, args, fallback) result name params override;
  FCS_DATA_OPERATIONS(FCS_DATA_OVERRIDE)
  FCS_DATA_EXCHANGE_OPERATIONS(FCS_DATA_OVERRIDE)
  FCS_DATA_TEXT_OPERATIONS(FCS_DATA_OVERRIDE)
#undef FCS_DATA_OVERRIDE

 private:
  struct Location {
    int dataSet = -1, position = 0, kinetics = 0, correlation = 0;
  };
  static constexpr int kBlockSize = 64;
  static constexpr int kBlocks = 1024;  // room for 65536 data sets
  using Block = std::array<CFcsDataSet*, kBlockSize>;

  // Translates g (under the lock); FALSE for an invalid index.
  bool Translate(int g, Location& where);
  // The data set of g with its location, or null.
  CFcsDataSet* Resolve(int g, Location& where);
  int CorrelationsOf(const CFcsDataSet* set) const;
  // The file sections; failures are thrown (CFcsException pointers).
  void ExchangeHead(CParameterArchive& archive, IFcsExchangeProgress* progress, LONG& numberDataSets,
                    const char* context);
  // Opens the block "FcsDataSet<i>" with the dimensions (reading appends
  // the data set); the index of the data set and its block version.
  int OpenDataSetBlock(CParameterArchive& archive, int section, LONG& version, const char* context);
  void ExchangeWholeDataSet(CParameterArchive& archive, const FcsSaveContent& save, int section,
                            IFcsExchangeProgress* progress, const char* context);

  std::atomic<LONG> m_references{1};
  std::array<std::unique_ptr<Block>, kBlocks> m_blocks;
  std::atomic<int> m_count{0};
  std::mutex m_appendLock;
  int m_currentCorrelation = -1, m_currentRepeat = -1;
  std::vector<Location> m_cache;
  std::mutex m_lock;  // guards the cache
  std::atomic<int> m_selectedCount{0};
  std::atomic<BOOL> m_skipEndAbsolute{TRUE};
  const FcsRunParametersFactory m_factory;
};
