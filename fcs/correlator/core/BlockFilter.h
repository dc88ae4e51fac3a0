#pragma once
// A filter in front of a module's stages (auto cut, user cut, base line): it
// takes a block, may hold data back, and hands on what it lets through until
// the next Process. Owned by the module; runs in the feeding thread.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/com/HResult.h"

namespace correlix {

// Told at each discontinuity a cut makes, so no pair spanning it is correlated.
class CutListener {
 public:
  virtual void NotifyCut() = 0;

 protected:
  ~CutListener() = default;
};

struct IntervalBlock {
  const uint32_t* a = nullptr;
  uint32_t countA = 0;
  const uint32_t* b = nullptr;
  uint32_t countB = 0;
};

class BlockFilter {
 public:
  virtual ~BlockFilter() = default;
  virtual HRESULT Process(const IntervalBlock& block) = 0;
  // What the filter lets through; valid until its next Process or Reset.
  virtual HRESULT GetOutput(IntervalBlock* block) = 0;
  virtual HRESULT Reset() = 0;
};

// Hands every block on unchanged, from memory of its own.
class BaseLineFilter : public BlockFilter {
 public:
  HRESULT Process(const IntervalBlock& block) override {
    a_.assign(block.a, block.a + block.countA);
    b_.assign(block.b, block.b + block.countB);
    return S_OK;
  }
  HRESULT GetOutput(IntervalBlock* block) override {
    *block = {a_.data(), static_cast<uint32_t>(a_.size()), b_.data(), static_cast<uint32_t>(b_.size())};
    return S_OK;
  }
  HRESULT Reset() override {
    a_.clear();
    b_.clear();
    return S_OK;
  }

 private:
  std::vector<uint32_t> a_, b_;
};

}  // namespace correlix
