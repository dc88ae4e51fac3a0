#include "fcs/correlator/core/DEZArezadirid.h"

#include <algorithm>
#include <new>
#include <thread>

#include "fcs/correlator/core/CorrFit.h"
#include "fcs/correlator/core/CorrModule.h"
#include "fcs/correlator/core/ErrorReporter.h"

namespace correlix {
namespace {
HRESULT Fail(HRESULT hr) { return ErrorReporter::Report(hr); }

void RunJob(void* jobs, size_t k) {
  const ChainJob& job = static_cast<const ChainJob*>(jobs)[k];
  job.module->RunStages(job.first, job.end);
}

void DecodePart(void* decoder, size_t k) { static_cast<PhotonWordDecoder*>(decoder)->DecodePart(k); }

// Below this many words a block is decoded in one piece.
constexpr size_t kWordsToSplit = 4096;

}  // namespace

DEZArezadirid* DEZArezadirid::Create() { return new (std::nothrow) DEZArezadirid(); }

DEZArezadirid::~DEZArezadirid() { ReleaseModules(); }

bool DEZArezadirid::Measuring() {
  std::lock_guard<std::mutex> hold(lock_);
  return measuring_;
}

void DEZArezadirid::ReleaseModules() {
  for (CorrModule* m : modules_) m->Release();
  modules_.clear();
}

STDMETHODIMP DEZArezadirid::SetNumberOfCorrelationModules(INT count) {
  ErrorReporter::Clear();
  if (Measuring()) return Fail(CORRELIX_E_MEASURING);
  if (count < 1 || count > kMaxModules) return Fail(E_INVALIDARG);
  ReleaseModules();
  for (int k = 0; k < count; ++k) {
    CorrModule* m = CorrModule::Create();
    if (!m) {
      ReleaseModules();
      return Fail(E_OUTOFMEMORY);
    }
    modules_.push_back(m);
  }
  return S_OK;
}

// Threads for the chains: two per module up to the processor count or the
// count set. Without memory for them the chains run in the caller's thread.
void DEZArezadirid::SpreadChains() {
  int threads = chainThreads_;
  if (threads <= 0) threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  threads = std::min(threads, 2 * static_cast<int>(modules_.size()));
  try {
    byLoad_.clear();
    for (bool cross : {true, false})
      for (CorrModule* m : modules_)
        if (m->Cross() == cross) byLoad_.push_back(m);
    if (threads <= 1) {
      workers_.reset();
    } else if (!workers_ || workers_->Threads() != threads) {
      workers_.reset();
      workers_ = std::make_unique<ModuleWorkers>(threads);
    }
  } catch (const std::bad_alloc&) {
    workers_.reset();
  }
}

STDMETHODIMP DEZArezadirid::MeasurementStart() {
  ErrorReporter::Clear();
  if (Measuring()) return Fail(CORRELIX_E_MEASURING);
  for (CorrModule* m : modules_)
    if (!m->IsReady()) return Fail(CORRELIX_E_CHECK_PARAMETER);
  if (decoder_) decoder_->Reset();
  for (CorrModule* m : modules_) m->StartMeasurement();
  SpreadChains();
  std::lock_guard<std::mutex> hold(lock_);
  measuring_ = true;
  aborted_ = false;
  return S_OK;
}

STDMETHODIMP DEZArezadirid::Append2RawData(BYTE* buffer, INT bytes) {
  ErrorReporter::Clear();
  if (!Measuring()) return Fail(CORRELIX_E_NOT_MEASURING);
  if (!decoder_) {
    decoder_.reset(new (std::nothrow) PhotonWordDecoder());
    if (!decoder_) return Fail(E_OUTOFMEMORY);
  }
  const size_t words = bytes > 0 ? static_cast<size_t>(bytes) / 2 : 0;
  if (words == 0) return S_OK;
  if (!buffer) return Fail(E_POINTER);
  bool use[3] = {false, false, false};
  for (CorrModule* m : modules_) {
    for (ULONG channel : {m->ChannelA(), m->ChannelB()})
      if (channel == 1 || channel == 2) use[channel] = true;
  }
  const uint32_t* intervals[3] = {nullptr, nullptr, nullptr};
  uint32_t counts[3] = {0, 0, 0};
  // With threads beside the caller's, the words are decoded in parts.
  const bool spread = workers_ && workers_->Threads() > 1;
  try {
    if (spread && use[1] && use[2] && words >= kWordsToSplit) {
      decoder_->Split(buffer, words, static_cast<size_t>(workers_->Threads()));
      // Counting is a few microseconds for the whole block: cheaper in this
      // thread than a round of the workers.
      for (size_t k = 0; k < decoder_->Parts(); ++k) decoder_->CountPart(k);
      decoder_->Place();
      workers_->Run(decoder_->Parts(), DecodePart, decoder_.get());
      decoder_->Join(intervals + 1, counts + 1);
    } else if (use[1] && use[2]) {
      decoder_->DecodeBytesBoth(buffer, words, intervals + 1, counts + 1);
    } else {
      for (int channel = 1; channel <= 2; ++channel)
        if (use[channel]) intervals[channel] = decoder_->DecodeBytes(buffer, words, channel, &counts[channel]);
    }
  } catch (const std::bad_alloc&) {
    return Fail(E_OUTOFMEMORY);
  }
  // A module whose chain failed on this block keeps accepting further blocks.
  if (spread) {
    RunSpread(intervals, counts);
  } else {
    for (CorrModule* m : modules_) m->RouteBlock(intervals[1], counts[1], intervals[2], counts[2]);
  }
  return S_OK;
}

// Every module's chain as one job, or as two where the engine may run apart
// from the traces and histograms, and a cross correlation's engine as two
// jobs sharing it; the engines, the longer jobs, go first.
void DEZArezadirid::RunSpread(const uint32_t* const* intervals, const uint32_t* counts) {
  size_t n = 0, prepared = 0;
  for (CorrModule* m : byLoad_) {
    if (!m->PrepareBlock(intervals[1], counts[1], intervals[2], counts[2])) continue;
    prepared_[prepared++] = m;
    const bool apart = m->Splittable();
    jobs_[n++] = apart ? ChainJob{m, 0, 1} : ChainJob{m, 0, 4};
    if (apart && m->ShareEngine()) jobs_[n++] = ChainJob{m, 0, 1};
  }
  for (size_t i = 0, engines = n; i < engines; ++i)
    if (jobs_[i].end == 1 && (i == 0 || jobs_[i - 1].module != jobs_[i].module))
      jobs_[n++] = ChainJob{jobs_[i].module, 1, 4};
  workers_->Run(n, RunJob, jobs_);
  for (size_t i = 0; i < prepared; ++i) prepared_[i]->FinishBlock();
}

HRESULT DEZArezadirid::End(bool aborted) {
  ErrorReporter::Clear();
  if (!Measuring()) return Fail(CORRELIX_E_NOT_MEASURING);
  for (CorrModule* m : modules_) m->EndMeasurement(aborted);
  std::lock_guard<std::mutex> hold(lock_);
  measuring_ = false;
  aborted_ = aborted;
  return S_OK;
}

STDMETHODIMP DEZArezadirid::MeasurementOver() { return End(false); }

// An aborted measurement is not finished: what the chains still hold back is
// dropped instead of entering the results, and the abort is recorded.
STDMETHODIMP DEZArezadirid::MeasurementUserAbort() { return End(true); }

STDMETHODIMP DEZArezadirid::GetCorrelationModule(INT index, ICorrModule** module) {
  ErrorReporter::Clear();
  if (index < 0 || index >= kMaxModules || index >= static_cast<int>(modules_.size())) {
    if (module) *module = nullptr;
    return Fail(E_INVALIDARG);
  }
  if (!module) return Fail(E_POINTER);
  modules_[index]->AddRef();
  *module = modules_[index];
  return S_OK;
}

STDMETHODIMP DEZArezadirid::GetICorrFit(ICorrFit** fit) {
  ErrorReporter::Clear();
  if (!fit) return Fail(E_INVALIDARG);
  CorrFit* f = CorrFit::Create();
  if (!f) return Fail(E_OUTOFMEMORY);
  *fit = f;
  return S_OK;
}

}  // namespace correlix
