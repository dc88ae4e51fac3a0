// The processor checks: decoding of the identification, one answer per
// process, and the forced processors the variants are tested with.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "dataserver/foundation/ProcessorFeatures.h"

// family6 and family15 come from bits 8 to 11 of the signature: 0x0006F6 gives 6 and 0x000F29
// gives 15. The 0x0A60F12 row has system level 6 and extended bits set, yet its 0xF decides for
// family 15.
TEST(ProcessorFeatures, TheAnswersComeFromTheFamilyBitsAndFeatureBit23Only) {
  struct Case {
    const char* what;
    // The initializers list, in order, x86 or not, the system's level, the highest identification
    // function, the signature and the feature flags. The last two, Windows 95 family and processor
    // type, are left out where they do not matter.
    ProcessorIdentification id;
    ProcessorAnswers expected;
  };
  const unsigned mmx = 1u << 23;
  const Case cases[] = {
      {"family 6 with MMX", {true, 6, 1, 0x0006F6, mmx}, {1, 1, 0}},
      {"family 15 is not family 6", {true, 15, 2, 0x000F29, mmx}, {1, 0, 1}},
      {"extended family bits are not consulted", {true, 6, 5, 0x0A60F12, mmx}, {1, 0, 1}},
      {"family 5 without MMX", {true, 5, 1, 0x000543, 0}, {0, 0, 0}},
      {"a level below 5 reports nothing", {true, 4, 1, 0x000600, mmx}, {0, 0, 0}},
      {"no identification function 1", {true, 6, 0, 0x000600, mmx}, {0, 0, 0}},
      {"Windows 95 family below level 5 takes the family bits",
       {true, 4, 1, 0x000633, mmx, true, 586}, {1, 1, 0}},
      {"Windows 95 family level 3 with family 15", {true, 3, 1, 0x000F12, 0, true, 586}, {0, 0, 1}},
      {"Windows 95 family with a 486 stops", {true, 6, 1, 0x000633, mmx, true, 486}, {0, 0, 0}},
      {"another architecture reports nothing", {false, 6, 1, 0x000600, mmx}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    const ProcessorAnswers a = DecodeProcessorIdentification(c.id);
    EXPECT_EQ(a.mmx, c.expected.mmx) << c.what;
    EXPECT_EQ(a.family6, c.expected.family6) << c.what;
    EXPECT_EQ(a.family15, c.expected.family15) << c.what;
  }
}

// level6 follows the level the system reports and not the signature. Both helpers fix the
// signature at 0x000600, so a level6 of 0 in the level 5 row shows that the family bits were not
// used.
TEST(ProcessorFeatures, TheDisplayEngineChecksFollowTheSystemFamilyLevelAndFunctionOne) {
  struct Case {
    const char* what;
    ProcessorIdentification id;
    int mmx, level6;
  };
  const unsigned mmx = 1u << 23;
  // highest is the top identification function: with 0 the feature flags may not be used, so mmx
  // is 0, while level6 still follows the level.
  auto nt = [](int level, unsigned highest, unsigned flags) {
    return ProcessorIdentification{true, level, highest, 0x000600, flags, false, 586};
  };
  // On this family the processor type decides instead of the level: 586 with level 3 has MMX, 486
  // with level 6 has not.
  auto w95 = [](int level, unsigned type, unsigned flags) {
    return ProcessorIdentification{true, level, 1, 0x000600, flags, true, type};
  };
  const Case cases[] = {
      {"NT level 6 with MMX", nt(6, 1, mmx), 1, 1},
      {"NT level 5 is not the sixth generation", nt(5, 1, mmx), 1, 0},
      {"NT level 15 is not the sixth generation", nt(15, 2, mmx), 1, 0},
      {"NT below level 5 reports nothing", nt(4, 1, mmx), 0, 0},
      {"NT without function 1 has no MMX but its level", nt(6, 0, mmx), 0, 1},
      {"NT without the MMX bit", nt(6, 1, mmx >> 1), 0, 1},
      {"Windows 95 family is never the sixth generation", w95(6, 586, mmx), 1, 0},
      {"Windows 95 family with a 486 reports nothing", w95(6, 486, mmx), 0, 0},
      {"Windows 95 family with a 386 reports nothing", w95(6, 386, mmx), 0, 0},
      {"Windows 95 family ignores the level", w95(3, 586, mmx), 1, 0},
      {"off x86 nothing", ProcessorIdentification{false, 6, 1, 0x600, mmx, false, 586}, 0, 0},
  };
  for (const Case& c : cases) {
    const ProcessorAnswers a = DecodeProcessorIdentification(c.id);
    EXPECT_EQ(a.mmx, c.mmx) << c.what;
    EXPECT_EQ(a.level6, c.level6) << c.what;
  }
}

TEST(ProcessorFeatures, TheDisplayEngineChecksAreForcedWithTheOthers) {
  struct Forced {
    ForcedProcessor processor;
    int mmx, level6;
  };
  // NoMmx answers 0 for the sixth generation here, although the same forced processor answers 1
  // for IsProcessorFamily6 in the next test.
  for (const Forced& f : {Forced{ForcedProcessor::NoMmx, 0, 0}, Forced{ForcedProcessor::MmxFamily5, 1, 0},
                          Forced{ForcedProcessor::MmxFamily6, 1, 1}, Forced{ForcedProcessor::MmxFamily15, 1, 0}}) {
    ForceProcessorFeatures(f.processor);
    EXPECT_EQ(IsMmxAvailable(), f.mmx);
    EXPECT_EQ(IsSixthGenerationProcessor(), f.level6);
  }
  // The forced processor applies to the whole process, so detection is restored before other tests
  // run. Both MMX checks must then agree again.
  ForceProcessorFeatures(ForcedProcessor::Detected);
  EXPECT_EQ(IsMmxAvailable(), HasMmx());
}

TEST(ProcessorFeatures, EveryThreadGetsTheSameAnswersAndForcingReplacesThem) {
  ForceProcessorFeatures(ForcedProcessor::Detected);
  const int mmx = HasMmx(), f6 = IsProcessorFamily6(), f15 = IsProcessorFamily15();
  // The two families are different values of the same four bits, so they exclude each other. Both
  // may be 0.
  EXPECT_FALSE(f6 && f15);
  std::vector<std::thread> threads;
  // Three answers for each of eight threads. The initial -1 equals neither answer, so a slot left
  // unwritten shows up as a mismatch.
  std::vector<int> seen(8 * 3, -1);
  for (int i = 0; i < 8; ++i)
    threads.emplace_back([&seen, i] {
      // Thread i writes elements 3i to 3i + 2 and no others, so the threads need no lock. i is
      // captured by value because the loop goes on changing it.
      seen[3 * i] = HasMmx(), seen[3 * i + 1] = IsProcessorFamily6(), seen[3 * i + 2] = IsProcessorFamily15();
    });
  // The joins must come before the reads below, and also before seen goes out of scope.
  for (auto& t : threads) t.join();
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(seen[3 * i], mmx);
    EXPECT_EQ(seen[3 * i + 1], f6);
    EXPECT_EQ(seen[3 * i + 2], f15);
  }
  struct Forced {
    ForcedProcessor processor;
    int mmx, f6, f15;
  };
  for (const Forced& f : {Forced{ForcedProcessor::NoMmx, 0, 1, 0}, Forced{ForcedProcessor::MmxFamily5, 1, 0, 0},
                          Forced{ForcedProcessor::MmxFamily6, 1, 1, 0}, Forced{ForcedProcessor::MmxFamily15, 1, 0, 1}}) {
    // Forcing has to work even though the detected answers have already been asked for above, so a
    // cached detection must not win.
    ForceProcessorFeatures(f.processor);
    EXPECT_EQ(HasMmx(), f.mmx);
    EXPECT_EQ(IsProcessorFamily6(), f.f6);
    EXPECT_EQ(IsProcessorFamily15(), f.f15);
  }
  ForceProcessorFeatures(ForcedProcessor::Detected);
  EXPECT_EQ(HasMmx(), mmx);
}
