// Macros calling objects by late binding: the test server's calculator made
// by ProgID with CreateObject, and the host application with its global
// names, each call checked by what the object received or answered.
#include "platform/vba/tests/EngineFixture.h"

namespace vba_testing {
namespace {

using Lines = std::vector<std::string>;

// Runs each body inside a Main that has already made the calculator as c, then compares everything
// printed. Numbers print with a space on both sides and the line loses its trailing one, so 5 and
// 2 give " 5  2".
TEST_F(EngineTest, CallsReachTheObjectWithTheirArgumentsByReferenceOrByValue) {
  struct Case {
    const char* name;
    const char* body;
    Lines printed;
  };
  const Case cases[] = {
      {"a method's result", "Debug.Print c.Add(2, 3); c.Plus(1, 1)", {" 5  2"}},
      {"variables by reference", "Dim a As Long, b As Long\na = 1: b = 2\nc.Swap a, b\nDebug.Print a; b", {" 2  1"}},
      {"a Variant by reference", "Dim v\nv = \"x\"\nc.Tick v\nDebug.Print v", {"tick"}},
      {"a parenthesised variable by value", "Dim v\nv = \"x\"\nc.Tick (v)\nDebug.Print v", {"x"}},
      {"array elements point into the array", "Dim v(1) As Long\nv(0) = 5: v(1) = 6\nc.Swap v(0), v(1)\nDebug.Print v(0); v(1)", {" 6  5"}},
      {"Variants by reference", "Dim x, y\nx = 1: y = 2\nc.Swap x, y\nDebug.Print x; y", {" 2  1"}},
      {"an omitted optional", "Debug.Print c.Describe(\"n\")", {"name=n detail=missing"}},
      {"a given optional", "Debug.Print c.Describe(\"n\", 5)", {"name=n detail=5"}},
      {"an empty argument omits the optional", "Debug.Print c.Describe(\"n\", )", {"name=n detail=missing"}},
      {"property put and get", "c.Scale = 2.5\nDebug.Print c.Scale", {" 2.5"}},
      {"an indexed property", "c.Item(\"k\") = 3\nDebug.Print c.Item(\"k\") * 2", {" 6"}},
      {"an array result", "Dim r\nr = c.Range(3)\nDebug.Print LBound(r); UBound(r); r(3)", {" 1  3  3"}},
      {"an array argument", "Dim d(2) As Double\nd(0) = 1.5: d(2) = 2\nDebug.Print c.Sum(d)", {" 3.5"}},
      {"a method without parentheses", "c.Notify 1, \"x\"\nDebug.Print \"done\"", {"done"}},
      {"With", "With c\n.Scale = 4\nDebug.Print .Scale; .Add(1, 1)\nEnd With", {" 4  2"}},
      {"an object in a Variant", "Dim o\nSet o = c\nDebug.Print TypeName(o); o Is c; IsObject(o)", {"ObjectTrueTrue"}},
  };
  // Run replaces the source of Module1 and Log empties the macro log, so no case sees the output
  // of the one before. The case name in each message tells which row failed.
  for (const Case& k : cases) {
    const std::string source = std::string("Sub Main()\nDim c As Object\nSet c = CreateObject(\"YrelTest.Calculator\")\n") +
                               k.body + "\nEnd Sub\n";
    EXPECT_EQ(Run(source), S_OK) << k.name;
    EXPECT_EQ(Log(), k.printed) << k.name;
  }
}

// Makes each call fail under On Error Resume Next, so the macro goes on to print Err and the run
// itself returns S_OK. The expected output is the number on one line and the text on the next.
TEST_F(EngineTest, FailingCallsRaiseErrorsWithTheirNumberAndText) {
  struct Case {
    const char* name;
    const char* call;
    LONG number;
    const char* description;
  };
  const Case cases[] = {
      {"error info of a failing put", "c.Scale = -1", static_cast<LONG>(E_INVALIDARG), "Scale must be positive"},
      {"error info of a failing method", "c.Fail &H80040201", static_cast<LONG>(0x80040201), "Requested failure"},
      {"a member the object lacks", "c.NoSuchMember", 438, "Object doesn't support this property or method"},
      {"an index the object refuses", "Debug.Print c.Item(\"none\")", 9, "Subscript out of range"},
      {"text where a number is wanted", "Debug.Print c.Add(\"x\", 1)", 13, "Type mismatch"},
      {"too many arguments", "Debug.Print c.Add(1, 2, 3)", 450, "Wrong number of arguments or invalid property assignment"},
      {"a required argument left out", "Debug.Print c.Add(1, )", 449, "Argument not optional"},
      {"Nothing has no members", "Set c = Nothing\nc.Add 1, 2", 91, "Object variable or With block variable not set"},
      {"a number has no members", "Dim n\nn = 3\nn.Add 1, 2", 424, "Object required"},
      {"an object that cannot be made", "Set c = CreateObject(\"No.Such.Server\")", 429, "ActiveX component can't create object"},
  };
  for (const Case& k : cases) {
    const std::string source = std::string(
                                   "Sub Main()\nDim c As Object\nSet c = CreateObject(\"YrelTest.Calculator\")\n"
                                   "On Error Resume Next\n") +
                               k.call + "\nDebug.Print Err.Number\nDebug.Print Err.Description\nEnd Sub\n";
    EXPECT_EQ(Run(source), S_OK) << k.name;
    // A positive number prints with a leading space and a negative one with its minus sign: 438
    // becomes " 438", while E_INVALIDARG becomes "-2147024809".
    const Lines expected{(k.number < 0 ? "" : " ") + std::to_string(k.number), k.description};
    EXPECT_EQ(Log(), expected) << k.name;
  }
}

TEST_F(EngineTest, InvokeIsCalledWithTheFlagsOfEachKindOfUse) {
  CComPtr<IDispatch> calculator;
  ASSERT_EQ(calculator.CoCreateInstance(u"YrelTest.Calculator"), S_OK);
  // root is a borrowed pointer; the local calculator keeps the object alive while the macro runs.
  app->root = calculator;
  ASSERT_EQ(Run("Sub Main()\nAct\nx = Level\nLevel = 4\nSet Target = Root\nDebug.Print Application.Level; Item(3)\nEnd Sub\n"),
            S_OK);
  // Act is called as a method, Level read as a method or property, put with
  // the named DISPID_PROPERTYPUT, Target set by reference.
  const Lines calls{"1:1", "2:3", "2:4:named", "4:3", "3:8:named", "2:3", "0:3"};
  // Each entry is the member id and the Invoke flags, where 1 is method, 2 get, 4 put and 8 put by
  // reference, so 3 means method or get. Root, "4:3", comes before Target, "3:8:named", because
  // the right side is evaluated first. The name Application leaves no entry of its own.
  EXPECT_EQ(app->calls, calls);
  EXPECT_EQ(app->level, 4);
  EXPECT_EQ(app->target, calculator.p);
  // Level was set to 4, and Item(3) returns 3 * 10.
  EXPECT_EQ(Log(), (Lines{" 4  30"}));
}

TEST_F(EngineTest, GlobalNamesComeAfterLocalsAndReachTheGlobalMembersObject) {
  CComPtr<IDispatch> calculator;
  ASSERT_EQ(calculator.CoCreateInstance(u"YrelTest.Calculator"), S_OK);
  app->root = calculator;
  // Naming Root makes the members of the object it returns callable without a qualifier: Add is no
  // member of the application, yet Add(40, 2) prints 42.
  ASSERT_EQ(engine->SetGlobalMembers(u"Root"), S_OK);
  ASSERT_EQ(Run("Sub Main()\nDebug.Print Add(40, 2); Root.Add(1, 1)\nDim Level\nLevel = 99\nDebug.Print Level\nEnd Sub\n"), S_OK);
  EXPECT_EQ(Log(), (Lines{" 42  2", " 99"}));
  EXPECT_EQ(app->level, 7) << "a local of the same name is not the application's";
}

// a(5) names no member, so the call goes to dispatch id 0, which is Item, and gives 5 * 10 = 50.
// The flags 3 show it is asked for as method or get.
TEST_F(EngineTest, AnObjectGivenArgumentsCallsItsDefaultMember) {
  ASSERT_EQ(Run("Sub Main()\nDim a As Object\nSet a = Application\nDebug.Print a(5)\nEnd Sub\n"), S_OK);
  EXPECT_EQ(Log(), (Lines{" 50"}));
  EXPECT_EQ(app->calls.back(), "0:3");
}

// S_FALSE is a success code, so the null object it comes with is stored as Nothing and raises no
// error.
TEST_F(EngineTest, NoObjectWithSFalseIsNothing) {
  ASSERT_EQ(Run("Sub Main()\nDim o As Object\nSet o = NoObject()\nDebug.Print o Is Nothing\nEnd Sub\n"), S_OK);
  EXPECT_EQ(Log(), (Lines{"True"}));
}

// Scale doubles the float it is given a pointer to. The result 2.5 in s(1) shows that the pointer
// leads into the array and not to a copy; s(0) keeps its 0.
TEST_F(EngineTest, AnArrayElementOfSinglesIsScaledInPlace) {
  ASSERT_EQ(Run("Sub Main()\nDim s(2) As Single\ns(1) = 1.25\nScale s(1)\nDebug.Print s(0); s(1)\nEnd Sub\n"), S_OK);
  EXPECT_EQ(Log(), (Lines{" 0  2.5"}));
}

TEST_F(EngineTest, SetIntoAClassVariableChecksItsDefaultInterface) {
  // Ties each class name used in a Dim to the interface that an object must support to be Set into
  // such a variable.
  ASSERT_EQ(engine->DefineClass(u"Calculator", &IID_ICalculator), S_OK);
  ASSERT_EQ(engine->DefineClass(u"TestApp", &IID_ITestApp), S_OK);
  const std::string head = "Sub Main()\nDim c As Calculator, a As TestApp\nSet c = CreateObject(\"YrelTest.Calculator\")\n";
  EXPECT_EQ(Run(head + "Set a = Application\nDebug.Print c.Add(1, 2)\nEnd Sub\n"), S_OK);
  EXPECT_EQ(Log(), (Lines{" 3"}));
  // The calculator lacks ITestApp, so the Set fails with error 13. The HRESULT joins failure,
  // facility 10 and that number: 0x800A000D.
  EXPECT_EQ(Run(head + "Set a = c\nEnd Sub\n"), MAKE_HRESULT(1, 10, 13));
  EXPECT_EQ(LastError(), 13);
}

}  // namespace
}  // namespace vba_testing
