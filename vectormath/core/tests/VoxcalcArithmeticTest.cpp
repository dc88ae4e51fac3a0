// Element-wise arithmetic, masked operations, mask logic and statistics of
// the vector mathematics object, called through its interface.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/com/Bstr.h"
#include "platform/com/ErrorInfo.h"
#include "platform/com/TypeInfo.h"
#include "vectormath/core/tests/VoxcalcTestSupport.h"

namespace {

// Rounds to the largest finite float, the limit at which results saturate.
constexpr float kTop = 3.4028235e38f;
const float kNan = std::numeric_limits<float>::quiet_NaN();

TEST(VoxcalcArithmetic, EachOperationSaturatesAndDivisionByZeroHasItsLimits) {
  VoxcalcObject voxcalc;
  ASSERT_NE(voxcalc.Get(), nullptr);
  // The sums and products that saturate are finite in double, such as 3e38 + 3e38 = 6e38, and are
  // then held at the limit with their sign. Division by zero takes the sign of the numerator, and
  // zero by zero is 0 rather than not-a-number.
  struct Case {
    const char* name;
    HRESULT (IVoxcalc::*method)(LONG, FLOAT*, FLOAT*, FLOAT*);
    float a, b, expected;
  } cases[] = {
      {"add", &IVoxcalc::Add, 1.5f, 2.25f, 3.75f},
      {"add saturates", &IVoxcalc::Add, 3e38f, 3e38f, kTop},
      {"subtract", &IVoxcalc::Subtract, 1.0f, 3.5f, -2.5f},
      {"subtract saturates", &IVoxcalc::Subtract, -3e38f, 3e38f, -kTop},
      {"multiply", &IVoxcalc::Multiply, -2.0f, 4.0f, -8.0f},
      {"multiply saturates", &IVoxcalc::Multiply, 1e30f, 1e30f, kTop},
      {"divide", &IVoxcalc::Divide, 9.0f, -2.0f, -4.5f},
      {"zero by zero", &IVoxcalc::Divide, 0.0f, 0.0f, 0.0f},
      {"positive by zero", &IVoxcalc::Divide, 5.0f, 0.0f, kTop},
      {"negative by zero", &IVoxcalc::Divide, -5.0f, 0.0f, -kTop},
  };
  for (const Case& c : cases) {
    // The output starts at 123, which no case expects, so a method that writes nothing fails.
    float a = c.a, b = c.b, out = 123.0f;
    ASSERT_EQ(((voxcalc.Get())->*c.method)(1, &a, &b, &out), S_OK) << c.name;
    EXPECT_EQ(out, c.expected) << c.name;
  }
  // Not-a-number is not saturated but passes through. It needs isnan because it compares unequal
  // even to itself.
  float nanIn = kNan, one = 1.0f, out = 0;
  ASSERT_EQ(voxcalc->Add(1, &nanIn, &one, &out), S_OK);
  EXPECT_TRUE(std::isnan(out));
}

TEST(VoxcalcArithmetic, ConstantsApplyAndADestinationMayBeASource) {
  VoxcalcObject voxcalc;
  // Source and destination are the same array throughout, and each call works on the result of the
  // one before.
  std::vector<float> values = {1, 2, 3};
  ASSERT_EQ(voxcalc->AddConst(3, values.data(), 0.5f, values.data()), S_OK);
  EXPECT_EQ(values, (std::vector<float>{1.5f, 2.5f, 3.5f}));
  ASSERT_EQ(voxcalc->MultiplyConst(3, values.data(), -2.0f, values.data()), S_OK);
  EXPECT_EQ(values, (std::vector<float>{-3, -5, -7}));
  // Only the first element is processed: -3 x 2e38 is -6e38, which is held at the negative limit.
  ASSERT_EQ(voxcalc->MultiplyConst(1, values.data(), 2e38f, values.data()), S_OK);
  EXPECT_EQ(values[0], -kTop);
}

TEST(VoxcalcArithmetic, MaskedOperationsLeaveUnmaskedElementsAlone) {
  VoxcalcObject voxcalc;
  std::vector<float> a = {1, 2, 3, 4}, b = {10, 20, 30, 0};
  // The 7 checks that any byte other than 0 counts as set. Element 1 is the only unmasked one, so
  // every case expects the -1 placed there beforehand.
  std::vector<BYTE> mask = {1, 0, 7, 1};
  struct Case {
    const char* name;
    // The methods differ in their parameters, so each case wraps its call in a lambda that takes
    // only the destination. The arrays are captured by reference and must outlive the loop.
    std::function<HRESULT(float*)> call;
    std::vector<float> expected;
  } cases[] = {
      {"add", [&](float* d) { return voxcalc->MaskedAdd(4, a.data(), b.data(), mask.data(), d); }, {11, -1, 33, 4}},
      {"subtract", [&](float* d) { return voxcalc->MaskedSubtract(4, a.data(), b.data(), mask.data(), d); },
       {-9, -1, -27, 4}},
      {"multiply", [&](float* d) { return voxcalc->MaskedMultiply(4, a.data(), b.data(), mask.data(), d); },
       {10, -1, 90, 0}},
      {"divide", [&](float* d) { return voxcalc->MaskedDivide(4, a.data(), b.data(), mask.data(), d); },
       {0.1f, -1, 0.1f, kTop}},
      {"add const", [&](float* d) { return voxcalc->MaskedAddConst(4, a.data(), 1.0f, mask.data(), d); },
       {2, -1, 4, 5}},
      {"multiply const", [&](float* d) { return voxcalc->MaskedMultiplyConst(4, a.data(), 3.0f, mask.data(), d); },
       {3, -1, 9, 12}},
      {"copy", [&](float* d) { return voxcalc->MaskedCopy(4, a.data(), mask.data(), d); }, {1, -1, 3, 4}},
  };
  for (const Case& c : cases) {
    std::vector<float> destination(4, -1.0f);
    ASSERT_EQ(c.call(destination.data()), S_OK) << c.name;
    // Compared with a small tolerance, since values such as 0.1 have no exact float form.
    for (size_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(destination[i], c.expected[i]) << c.name << " " << i;
  }
}

TEST(VoxcalcArithmetic, MaskLogicProducesOnesAndZeros) {
  VoxcalcObject voxcalc;
  // Set bytes differ from 1 on purpose: a bitwise AND of 7 and 3 would give 3, while the result
  // has to be 1. The output starts at 5, so an unwritten byte shows.
  std::vector<BYTE> a = {0, 1, 7, 0}, b = {0, 0, 3, 9}, out(4, 5);
  ASSERT_EQ(voxcalc->MaskOr(4, a.data(), b.data(), out.data()), S_OK);
  EXPECT_EQ(out, (std::vector<BYTE>{0, 1, 1, 1}));
  ASSERT_EQ(voxcalc->MaskAnd(4, a.data(), b.data(), out.data()), S_OK);
  EXPECT_EQ(out, (std::vector<BYTE>{0, 0, 1, 0}));
  // Runs in place. A bitwise complement of 7 would be 0xF8, still a set byte, whereas 0 is
  // expected.
  std::vector<BYTE> negate = {0, 1, 7};
  ASSERT_EQ(voxcalc->MaskNegate(3, negate.data(), negate.data()), S_OK);
  EXPECT_EQ(negate, (std::vector<BYTE>{1, 0, 0}));
}

TEST(VoxcalcArithmetic, StatisticsTakeOnlyMaskedElements) {
  VoxcalcObject voxcalc;
  std::vector<float> values = {5, 100, 3, 9, -5, -3};
  // The first mask selects 5, 3 and 9 and leaves out both 100 and -5, which would otherwise be the
  // extremes. The last one selects only -5 and -3, so a maximum search that starts from 0 would
  // wrongly return 0.
  std::vector<BYTE> first = {1, 0, 1, 1, 0, 0}, last = {0, 0, 0, 0, 1, 1}, none(6, 0);
  float result = -1;
  ASSERT_EQ(voxcalc->CalculateMinimum(6, values.data(), first.data(), &result), S_OK);
  EXPECT_EQ(result, 3);
  ASSERT_EQ(voxcalc->CalculateMaximum(6, values.data(), first.data(), &result), S_OK);
  EXPECT_EQ(result, 9);
  ASSERT_EQ(voxcalc->CalculateMaximum(6, values.data(), last.data(), &result), S_OK);
  EXPECT_EQ(result, -3);
  ASSERT_EQ(voxcalc->CalculateAverage(6, values.data(), first.data(), &result), S_OK);
  EXPECT_FLOAT_EQ(result, 17.0f / 3);
  // The three methods share one signature, which lets a single loop take them. Nothing selected
  // and nothing passed must both give 0.
  for (auto method : {&IVoxcalc::CalculateAverage, &IVoxcalc::CalculateMinimum, &IVoxcalc::CalculateMaximum}) {
    // Reset to -1 before each call, so the 0 must have been written by the method.
    result = -1;
    ASSERT_EQ(((voxcalc.Get())->*method)(6, values.data(), none.data(), &result), S_OK);
    EXPECT_EQ(result, 0);
    result = -1;
    ASSERT_EQ(((voxcalc.Get())->*method)(0, values.data(), first.data(), &result), S_OK);
    EXPECT_EQ(result, 0);
  }
  // The sum is kept in double: 2^24 + many ones would vanish in float.
  std::vector<float> big(1001, 1.0f);
  // From 2^24 on, adding 1 to a float gives the same float back. Summed that way the average would
  // be about 16760.46 instead of 16761.45, well outside the tolerance below.
  big[0] = 16777216.0f;
  std::vector<BYTE> all(big.size(), 1);
  ASSERT_EQ(voxcalc->CalculateAverage(static_cast<LONG>(big.size()), big.data(), all.data(), &result), S_OK);
  EXPECT_FLOAT_EQ(result, (16777216.0f + 1000.0f) / 1001.0f);
}

TEST(VoxcalcArithmetic, HistogramBinsAreEqualSlicesWithOutliersAtTheEnds) {
  VoxcalcObject voxcalc;
  std::vector<float> values = {9.99f, 10, 25, -1, 0, 2.1f, kNan, 3e38f, -3e38f};
  std::vector<BYTE> mask(values.size(), 1);
  // The bins start at 99 to show that the method overwrites old contents rather than adding to
  // them.
  std::vector<LONG> bins(5, 99);
  ASSERT_EQ(voxcalc->CalculateHistogram(static_cast<LONG>(values.size()), values.data(), mask.data(), 0, 10, 5,
                                        bins.data()),
            S_OK);
  // bin 0: -1, 0, NaN, -3e38; bin 1: 2.1; bin 4: 9.99, 10, 25, 3e38.
  EXPECT_EQ(bins, (std::vector<LONG>{4, 1, 0, 0, 4}));
  std::fill(bins.begin(), bins.end(), 99);
  // Equal bounds leave no width to divide, so the call is refused.
  EXPECT_EQ(voxcalc->CalculateHistogram(3, values.data(), mask.data(), 5, 5, 5, bins.data()), E_INVALIDARG);
  EXPECT_EQ(bins, std::vector<LONG>(5, 0));  // cleared before the check
  std::fill(bins.begin(), bins.end(), 99);
  // An empty array is a success, and the bins still come back cleared.
  ASSERT_EQ(voxcalc->CalculateHistogram(0, values.data(), mask.data(), 0, 10, 5, bins.data()), S_OK);
  EXPECT_EQ(bins, std::vector<LONG>(5, 0));
}

TEST(VoxcalcArithmetic, BadArgumentsAreRefusedAndAnEmptyArrayIsNoWork) {
  VoxcalcObject voxcalc;
  float value = 1, out = 7;
  BYTE mask = 1;
  LONG bins[2] = {};
  // Each entry has a single bad argument with the others valid, so the refusal can come only from
  // that one.
  struct Case {
    const char* name;
    std::function<HRESULT()> call;
  } refused[] = {
      {"negative size", [&] { return voxcalc->Add(-1, &value, &value, &out); }},
      {"null source", [&] { return voxcalc->Subtract(1, nullptr, &value, &out); }},
      {"null destination", [&] { return voxcalc->AddConst(1, &value, 2, nullptr); }},
      {"null mask", [&] { return voxcalc->MaskedDivide(1, &value, &value, nullptr, &out); }},
      {"null mask source", [&] { return voxcalc->MaskOr(1, nullptr, &mask, &mask); }},
      {"null result", [&] { return voxcalc->CalculateAverage(1, &value, &mask, nullptr); }},
      {"no bins", [&] { return voxcalc->CalculateHistogram(1, &value, &mask, 0, 1, 0, bins); }},
      {"null histogram", [&] { return voxcalc->CalculateHistogram(1, &value, &mask, 0, 1, 2, nullptr); }},
      {"reversed range", [&] { return voxcalc->CalculateHistogram(1, &value, &mask, 2, 1, 2, bins); }},
  };
  for (const Case& c : refused) EXPECT_EQ(c.call(), E_INVALIDARG) << c.name;
  // The refused calls that were given this output must not have touched it.
  EXPECT_EQ(out, 7);
  // A size of 0 succeeds and leaves the destination alone, though the pointers still have to be
  // valid.
  EXPECT_EQ(voxcalc->Multiply(0, &value, &value, &out), S_OK);
  EXPECT_EQ(out, 7);
}

TEST(VoxcalcArithmetic, TheObjectAnswersOnlyItsInterfaces) {
  VoxcalcObject voxcalc;
  void* object = nullptr;
  EXPECT_EQ(voxcalc->QueryInterface(IID_IDispatch, &object), S_OK);
  // QueryInterface added a reference, which is given back here; the VoxcalcObject keeps the object
  // alive. The variable still holds the old address, so the null expected below proves that a
  // refused query clears it.
  static_cast<IUnknown*>(object)->Release();
  EXPECT_EQ(voxcalc->QueryInterface(IID_ISupportErrorInfo, &object), E_NOINTERFACE);
  EXPECT_EQ(object, nullptr);
  // Late-bound: a macro reaches Add by name.
  LPOLESTR name = const_cast<LPOLESTR>(u"CalculateHistogram");
  DISPID dispid = 0;
  ASSERT_EQ(voxcalc->GetIDsOfNames(IID_NULL, &name, 1, 0, &dispid), S_OK);
  // A late-bound caller may keep this number, so renumbering the interface's members would break
  // it.
  EXPECT_EQ(dispid, 29);
  // An object browser shows the interface with its help string.
  ITypeInfo* info = nullptr;
  ASSERT_EQ(voxcalc->GetTypeInfo(0, 0, &info), S_OK);
  BSTR interfaceName = nullptr, help = nullptr;
  // MEMBERID_NIL asks for the name and help of the interface itself rather than of one member.
  ASSERT_EQ(info->GetDocumentation(MEMBERID_NIL, &interfaceName, &help, nullptr, nullptr), S_OK);
  EXPECT_EQ(yrel::com::BstrToUtf8(interfaceName), "IVoxcalc");
  // A missing help string comes back as a null BSTR; the substitute text makes that a readable
  // failure.
  EXPECT_EQ(help ? yrel::com::BstrToUtf8(help) : std::string("(none)"), "IVoxcalc Interface");
  // Both strings and the type information belong to the caller and are released here;
  // SysFreeString accepts null.
  SysFreeString(interfaceName);
  SysFreeString(help);
  info->Release();
}

}  // namespace
