#pragma once
// Shared fixture pieces of the store and bridge tests: reports recorded
// instead of shown, and a check that no memory block is left behind.
#include <gtest/gtest.h>

#include <vector>

#include "dataserver/image/ImageDataStore.h"
#include "dataserver/image/ImageMessages.h"

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    blocks_ = CImageMemoryManager::Instance().UsedBlockCount();
    old_ = SetImageMessageSink({[this](DWORD code) { reported_.push_back(code); }, {}, {}});
    store_ = new CImageDataStore;
  }
  void TearDown() override {
    store_->Release();
    SetImageMessageSink(old_);
    EXPECT_EQ(CImageMemoryManager::Instance().UsedBlockCount(), blocks_) << "blocks leaked";
  }
  CImageDataStore* store_ = nullptr;
  std::vector<DWORD> reported_;

 private:
  int blocks_ = 0;
  ImageMessageSink old_;
};
