// A job as it is made, before its launcher fills it in.
#include <gtest/gtest.h>

#include <string>

#include "dataserver/calc/ImageCalculation.h"
#include "dataserver/foundation/ModuleStrings.h"

namespace {

// Checks that a newly constructed job already has the copy operation's code, texts, result suffix
// and source defaults; message ids are resolved through the module's strings, so the comparisons
// are on wording, and an id without a string shows up as "(none)".
std::string Text(UINT id) {
  CSafeString text;
  if (!LoadModuleString(id, text)) return "(none)";
  return static_cast<const char*>(text);
}

}  // namespace

TEST(ImageCalculation, ANewJobIsACopyWithTheCopysTextsAndSources) {
  auto* job = new CImageCalculation();
  EXPECT_EQ(job->GetCode(), eOpCopy);
  EXPECT_EQ(job->GetTitleId(), 0u) << "a copy has no title";
  EXPECT_EQ(Text(job->GetProgressTextId()), "Image copy");
  EXPECT_EQ(Text(job->GetInvalidParameterMessageId()), "Invalid parameter for image copy");
  EXPECT_EQ(Text(job->GetCannotStartMessageId()), "Can not start copy operation.. ");
  ASSERT_NE(job->GetResultSuffix(), nullptr);
  EXPECT_STREQ(job->GetResultSuffix(), " -> Copy");
  const CCalculationDescriptor& d = job->Description();
  EXPECT_EQ(d.DestinationKind, kDestinationNew8Bit);
  EXPECT_EQ(d.UseFirstImages, 0);
  EXPECT_EQ(d.FirstImagesCount, 1);
  EXPECT_EQ(job->GetResultName(), "");
  // The job came from new and is given up through Release, not delete.
  job->Release();
}
