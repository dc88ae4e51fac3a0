#pragma once
// Whether a document read back from its file holds the fits it was saved
// with: every field of every fit and design record, bit for bit, and every
// cell of the result table a user reads.
#include <gtest/gtest.h>

#include <string>

#include "fcs/display/data/FcsData.h"
#include "fcs/display/data/FcsDataSet.h"
#include "fcs/display/ui/FcsResultTable.h"

namespace yrel::fcs::testing {

inline void ExpectSameRecord(const FcsFitParameters& saved, const FcsFitParameters& back) {
#define FCS_SAME_FIELD(type, name, initial) EXPECT_EQ(back.name, saved.name) << #name;
  FCS_FIT_NUMERIC_FIELDS(FCS_SAME_FIELD)
#undef FCS_SAME_FIELD
  EXPECT_EQ(back.CorrelationChannelA, saved.CorrelationChannelA);
  EXPECT_EQ(back.CorrelationChannelB, saved.CorrelationChannelB);
  EXPECT_EQ(back.CountsPerMolecule, saved.CountsPerMolecule);
  EXPECT_EQ(back.NumberCutSections, saved.NumberCutSections);
  EXPECT_STREQ(static_cast<const char*>(back.FitStateString), static_cast<const char*>(saved.FitStateString));
}

// Every record of data set 0 (each repeat and the average slot).
inline void ExpectSameFits(CFcsData& saved, CFcsData& back) {
  CFcsDataSet* a = saved.GetDataSet(0);
  CFcsDataSet* b = back.GetDataSet(0);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  int channels = 0, correlations = 0, repeats = 0, kinetics = 0, positions = 0;
  ASSERT_TRUE(saved.GetDataSetDimensions(0, channels, correlations, repeats, kinetics, positions));
  for (int p = 0; p < positions; ++p)
    for (int k = 0; k < kinetics; ++k)
      for (int r = repeats > 1 ? -1 : 0; r < repeats; ++r)
        for (int j = 0; j < correlations; ++j) {
          SCOPED_TRACE(::testing::Message() << "position " << p << ", kinetics " << k << ", repeat " << r
                                            << ", correlation " << j);
          for (bool design : {false, true}) {
            FcsFitParameters* x = design ? a->GetDesignRecord(p, k, r, j) : a->GetFitRecord(p, k, r, j);
            FcsFitParameters* y = design ? b->GetDesignRecord(p, k, r, j) : b->GetFitRecord(p, k, r, j);
            ASSERT_NE(x, nullptr);
            ASSERT_NE(y, nullptr);
            SCOPED_TRACE(design ? "design record" : "fit record");
            ExpectSameRecord(*x, *y);
          }
        }
}

// The result table of each document, cell for cell.
inline void ExpectSameTable(IFcsData& saved, IFcsData& back) {
  CFcsResultTable shown, reopened;
  shown.SetSource(&saved);
  reopened.SetSource(&back);
  ASSERT_TRUE(shown.SetSize(shown.CountResultRows(), kResultColumnCount));
  ASSERT_TRUE(reopened.SetSize(reopened.CountResultRows(), kResultColumnCount));
  ASSERT_EQ(reopened.GetRowCount(), shown.GetRowCount());
  for (int row = 0; row < shown.GetRowCount(); ++row) {
    ASSERT_TRUE(shown.FormatRow(row));
    ASSERT_TRUE(reopened.FormatRow(row));
    for (int c = 0; c < kResultColumnCount; ++c)
      EXPECT_STREQ(reopened.GetCell(row, c), shown.GetCell(row, c)) << "row " << row << ", column " << c;
  }
}

}  // namespace yrel::fcs::testing
