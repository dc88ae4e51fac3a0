// The language run as macros use it: tables of snippets, each the body of a
// Sub Main, with the lines it prints (Debug.Print) or the error that ends it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/vba/basic/BasicParser.h"
#include "platform/vba/basic/BasicRuntime.h"

namespace yrel::vba::basic {
namespace {

// Stands in for the application around the interpreter and keeps what a macro shows. RunModule
// gives a fresh one to a Program, compiles and runs the source, then joins the collected lines
// into an Outcome. RunBody wraps a bare body in Sub Main for it, and RunCases compares each
// Outcome with a table row. Global and class lookups answer no, so a name in a snippet must come
// from the language, the module or the one constant below.
class PrintingHost : public RuntimeHost {
 public:
  // The snippet that reads this constant spells it eEventScanStart, so the comparison relies on
  // the name arriving in lower case.
  bool FindConstant(const std::string& name, VARIANT* value) override {
    if (name != "eeventscanstart") return false;
    // The type tag and the union member must agree: VT_I4 goes with lVal. The macro then prints a
    // Long, " 1200", with the blank that stands in a positive number's sign place.
    value->vt = VT_I4;
    value->lVal = 1200;
    return true;
  }
  bool FindGlobal(const std::string&, IDispatch**, DISPID*, bool*) override { return false; }
  // With no class known here, a declaration such as Dim d As NoSuchClass has nothing to resolve
  // to, which one of the rows of modules that do not compile depends on.
  bool FindClass(const std::string&, const IID**) override { return false; }
  void Print(const std::string& line) override { printed.push_back(line); }
  void DoEvents() override { ++doEvents; }
  void KeepInputAlive() override {}
  // Boxes go into the same list as printed lines, so their order relative to Debug.Print can be
  // checked: MsgBox "hello" followed by printing the InputBox answer gives "box:hello|typed".
  int ShowBox(const std::string& text, UINT, const std::string&) override {
    printed.push_back("box:" + text);
    return 1;
  }
  bool InputBox(const std::string&, const std::string&, const std::string&, std::string* answer) override {
    *answer = "typed";
    return true;
  }
  // The number is the same at each call, so a run here sees no change in it.
  unsigned StopGeneration() const override { return 0; }
  std::vector<std::string> printed;
  int doEvents = 0;
};

// What one module did. A run that fails still carries the lines printed before the error, so a row
// can expect both, as the Byte element row does with " 2  4" and error 6.
struct Outcome {
  std::string printed;  // lines joined with '|'
  // 0 after a run that ended well, -1 when the module did not compile, otherwise the number of the
  // language error that ended the run.
  LONG error = 0;
  // For a compile error the line the CompileError carries, otherwise the line from the RunResult.
  // Lines count from the top of the module source, the Sub line included.
  int line = 0;
};

// Compiles and runs one module from nothing, so no variable, error state or output passes from one
// call to the next. Compile errors come back as exceptions and run-time errors in the RunResult;
// both are folded into the one Outcome.
Outcome RunModule(const std::string& source) {
  // Declared before the Program, which is constructed from it, so that it is destroyed after the
  // Program.
  PrintingHost host;
  Program program(host);
  Outcome out;
  Module* module = nullptr;
  // Parsing, adding and binding share one try, so a CompileError from any of the three becomes -1.
  // Other exceptions pass through and fail the test that made the call.
  try {
    module = program.AddModule(ParseModule("Module1", source));
    program.Bind();
  } catch (const CompileError& e) {
    out.error = -1;
    out.line = e.line;
    // Leaves before Run: for a module that does not compile, printed stays empty and no statement
    // has been executed.
    return out;
  }
  const RunResult r = program.Run(module, program.FindProcedure(module, "Main"));
  // The separator goes in front of each line but the first: the lines " 1  2" and " 2  2" give " 1
  // 2| 2  2". Printing nothing and printing one empty line both give an empty string.
  for (size_t i = 0; i < host.printed.size(); ++i) out.printed += (i ? "|" : "") + host.printed[i];
  // The number counts only when the run failed, so success is 0 whatever the result holds there.
  out.error = r.ok ? 0 : r.number;
  out.line = r.line;
  return out;
}

Outcome RunBody(const std::string& body) { return RunModule("Sub Main()\n" + body + "\nEnd Sub\n"); }

// One row of a table. The members only point at text, so whatever they point at must live until
// RunCases returns; literals do, and so do temporary strings made inside the call's own argument
// list.
struct Case {
  const char* name;
  const char* body;
  // Written as Debug.Print lays values out: a number has a sign place before it and a blank after
  // it, text and Booleans have neither, and the blank at a line's end is absent. Thus 2, 4 and -2
  // show as " 2  4 -2", and "A" followed by 97 as "A 97".
  const char* printed;
  LONG error;
};

// Runs each row in a module of its own. The EXPECT macros do not stop at a failure, so one bad row
// still lets the later ones run, and the row's name tells them apart.
void RunCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    const Outcome o = RunBody(c.body);
    EXPECT_EQ(o.printed, c.printed) << c.name;
    EXPECT_EQ(o.error, c.error) << c.name;
  }
}

TEST(Language, OperatorsFollowTheLanguagesPrecedence) {
  RunCases({
      {"power before negation", "Debug.Print -2 ^ 2", "-4", 0},
      {"multiplication before addition", "Debug.Print 2 + 3 * 4", " 14", 0},
      {"integer division after multiplication", "Debug.Print 7 \\ 2 * 2", " 1", 0},
      {"mod after integer division", "Debug.Print 7 Mod 4 \\ 2", " 1", 0},
      {"concatenation after addition", "Debug.Print 1 + 2 & 3", "33", 0},
      {"comparison after concatenation", "Debug.Print \"a\" & \"b\" = \"ab\"", "True", 0},
      {"not before and", "Debug.Print Not False And False", "False", 0},
      {"and before or", "Debug.Print True Or False And False", "True", 0},
      {"bitwise on numbers", "Debug.Print 12 And 10; 12 Or 3; 5 Xor 1", " 8  15  4", 0},
      {"division is real", "Debug.Print 7 / 2", " 3.5", 0},
      {"power left to right", "Debug.Print 2 ^ 3 ^ 2", " 64", 0},
      {"text plus text joins", "Debug.Print \"4\" + \"2\"", "42", 0},
      {"text plus number adds", "Debug.Print \"4\" + 2", " 6", 0},
      {"like", "Debug.Print \"Scan12\" Like \"Scan##\"; \"abc\" Like \"a*d\"; \"b\" Like \"[a-c]\"", "TrueFalseTrue", 0},
      {"null propagates", "Debug.Print IsNull(Null + 1); Null & \"x\"", "Truex", 0},
  });
}

// A half goes to the even neighbour: 2.5 to 2, 3.5 to 4, -2.5 to -2. Range is checked per type:
// 32767 + 1 has two Integer operands, so 32768 is error 6. Text that is no number is error 13,
// Null into a typed variable error 94.
TEST(Language, ConversionsRoundToEvenAndReportOverflowAndMismatch) {
  // Hex(-1) shows four digits because the literal is a 16-bit Integer; with Hex(255) right behind
  // it the line reads FFFF and FF run together. Int goes down to -3 for -2.5, while Fix drops the
  // fraction and gives -2.
  RunCases({
      {"CInt rounds half to even", "Debug.Print CInt(2.5); CInt(3.5); CInt(-2.5)", " 2  4 -2", 0},
      {"CLng rounds", "Debug.Print CLng(1.5); CLng(0.5)", " 2  0", 0},
      {"assignment to Integer rounds", "Dim i As Integer\ni = 6.5\nDebug.Print i", " 6", 0},
      {"Integer overflow", "Dim i As Integer\ni = 32767\ni = i + 1", "", 6},
      {"CInt overflow", "Debug.Print CInt(40000)", "", 6},
      {"Byte overflow", "Dim b As Byte\nb = 256", "", 6},
      {"Long overflow in arithmetic", "Dim l As Long\nl = 2147483647\nl = l + 1", "", 6},
      {"text that is no number", "Dim d As Double\nd = \"abc\"", "", 13},
      {"text that is a number", "Dim d As Double\nd = \"2.25\"\nDebug.Print d * 2", " 4.5", 0},
      {"Boolean to text", "Dim s As String\ns = True\nDebug.Print s", "True", 0},
      {"number to Boolean", "Debug.Print CBool(0); CBool(-3)", "FalseTrue", 0},
      {"Int and Fix", "Debug.Print Int(-2.5); Fix(-2.5); Int(2.7)", "-3 -2  2", 0},
      {"Round to even", "Debug.Print Round(2.5); Round(0.125, 2)", " 2  0.12", 0},
      {"division by zero", "Debug.Print 1 \\ 0", "", 11},
      {"real division by zero", "Debug.Print 1 / 0", "", 11},
      {"Val stops at text", "Debug.Print Val(\"12.5kg\")", " 12.5", 0},
      {"Hex of a negative Integer", "Debug.Print Hex(-1); Hex(255)", "FFFFFF", 0},
      {"Single keeps seven digits", "Dim s As Single\ns = 1 / 3\nDebug.Print s", " 0.3333333", 0},
      {"Null into a typed variable", "Dim i As Integer\ni = Null", "", 94},
  });
}

// Positions start at 1, so Mid("Kqv7Vba", 3, 2) is "v7". A start beyond the end gives empty text,
// but a start of 0 is error 5. InStr with a start of 4 still counts from the beginning of the text
// and finds the second "an" at 7. Len of a number is the length of its text.
TEST(Language, StringFunctionsWorkOnCharacters) {
  RunCases({
      {"Left Right Mid", "Debug.Print Left(\"Kqv7Vba\", 4); Right(\"Kqv7Vba\", 3); Mid(\"Kqv7Vba\", 3, 2)", "Kqv7Vbav7", 0},
      {"Mid past the end", "Debug.Print \"[\" & Mid(\"ab\", 5) & \"]\"", "[]", 0},
      {"Mid from 0", "Debug.Print Mid(\"ab\", 0)", "", 5},
      {"InStr", "Debug.Print InStr(\"ScanScan\", \"an\"); InStr(4, \"ScanScan\", \"an\"); InStr(\"x\", \"y\")", " 3  7  0", 0},
      {"InStr ignoring case", "Debug.Print InStr(1, \"ABC\", \"b\", vbTextCompare)", " 2", 0},
      {"case", "Debug.Print UCase(\"µm\"); LCase(\"ABC\")", "µMabc", 0},
      {"trim", "Debug.Print \"[\" & Trim(\"  a b  \") & \"]\"", "[a b]", 0},
      {"Replace", "Debug.Print Replace(\"a-b-c\", \"-\", \"+\")", "a+b+c", 0},
      {"Split and Join", "Dim p\np = Split(\"x,y,z\", \",\")\nDebug.Print UBound(p); Join(p, \";\")", " 2 x;y;z", 0},
      {"Len of a number", "Debug.Print Len(\"abc\"); Len(12345)", " 3  5", 0},
      {"Chr and Asc", "Debug.Print Chr(65); Asc(\"a\")", "A 97", 0},
      {"String and Space", "Debug.Print String(3, \"x\") & Space(2) & \"|\"", "xxx  |", 0},
      {"StrComp", "Debug.Print StrComp(\"a\", \"b\"); StrComp(\"A\", \"a\", 1)", "-1  0", 0},
      {"vb constants", "Debug.Print Len(vbCrLf); Asc(vbTab)", " 2  9", 0},
      {"a quote inside text", "Debug.Print \"say \"\"hi\"\"\"", "say \"hi\"", 0},
  });
}

// Adding months keeps the day unless the target month is shorter: 31 January 2020 plus one month
// is 29 February. DateDiff counts boundaries crossed, so 31 January to 1 February is one month.
// "w" counts whole weeks and "ww" week starts: from Saturday 1 January 2022 to the Sunday after
// gives 0 and 1.
TEST(Language, DateFunctionsAddCountAndNameAsTheLanguageDoes) {
  // Shows a date as five numbers, so the checks do not depend on how a Date turns into text, and a
  // lost or shifted time of day is seen as well.
  const std::string ymd = "Debug.Print Year(d); Month(d); Day(d); Hour(d); Minute(d)";
  // Builds a body that stores the expression in a Variant first, so it is evaluated once and its
  // five parts come from the same value.
  auto at = [&](const std::string& date) { return "Dim d\nd = " + date + "\n" + ymd; };
  // The strings behind the c_str() pointers are temporaries that live to the end of this whole
  // statement, so RunCases still reads valid text. The same rows stored first in a named vector
  // would be left with dangling pointers.
  RunCases({
      {"a month on from the 31st is the month's last day", at("DateAdd(\"m\", 1, DateSerial(2020, 1, 31))").c_str(),
       " 2020  2  29  0  0", 0},
      {"a year back from the 29th of February", at("DateAdd(\"yyyy\", -1, DateSerial(2020, 2, 29))").c_str(),
       " 2019  2  28  0  0", 0},
      {"quarters", at("DateAdd(\"q\", 2, DateSerial(2021, 11, 30))").c_str(), " 2022  5  30  0  0", 0},
      {"hours over a year's end", at("DateAdd(\"h\", 25, DateSerial(2021, 12, 31))").c_str(), " 2022  1  1  1  0", 0},
      {"minutes back", at("DateAdd(\"n\", -30, DateSerial(2022, 1, 1))").c_str(), " 2021  12  31  23  30", 0},
      {"weeks", at("DateAdd(\"ww\", 1, DateSerial(2022, 1, 1))").c_str(), " 2022  1  8  0  0", 0},
      {"before the serial's day 0", at("DateAdd(\"h\", 6, DateSerial(1899, 12, 29))").c_str(), " 1899  12  29  6  0", 0},
      {"the time of day is kept", at("DateAdd(\"d\", 1, DateSerial(2020, 2, 28) + TimeSerial(7, 15, 0))").c_str(),
       " 2020  2  29  7  15", 0},
      {"an unknown interval", "Debug.Print DateAdd(\"x\", 1, Now)", "", 5},
      {"beyond the last year", "Debug.Print DateAdd(\"yyyy\", 9000, DateSerial(2020, 1, 1))", "", 5},
      {"days between", "Debug.Print DateDiff(\"d\", DateSerial(2020, 1, 1), DateSerial(2020, 3, 1)); "
                       "DateDiff(\"d\", DateSerial(2020, 3, 1), DateSerial(2020, 1, 1))", " 60 -60", 0},
      {"boundaries crossed, not lengths", "Debug.Print DateDiff(\"m\", DateSerial(2020, 1, 31), DateSerial(2020, 2, 1)); "
                                          "DateDiff(\"yyyy\", DateSerial(2020, 12, 31), DateSerial(2021, 1, 1)); "
                                          "DateDiff(\"h\", DateSerial(2020, 1, 1) + TimeSerial(23, 59, 0), DateSerial(2020, 1, 2))",
       " 1  1  1", 0},
      {"weeks: whole weeks and week starts", "Debug.Print DateDiff(\"w\", DateSerial(2022, 1, 1), DateSerial(2022, 1, 2)); "
                                             "DateDiff(\"ww\", DateSerial(2022, 1, 1), DateSerial(2022, 1, 2)); "
                                             "DateDiff(\"w\", DateSerial(2022, 1, 1), DateSerial(2022, 1, 15))",
       " 0  1  2", 0},
      {"parts", "Debug.Print DatePart(\"y\", DateSerial(2020, 3, 1)); DatePart(\"q\", DateSerial(2020, 8, 1)); "
                "DatePart(\"w\", DateSerial(2022, 1, 2)); DatePart(\"ww\", DateSerial(2022, 1, 2)); "
                "DatePart(\"w\", DateSerial(2022, 1, 2), 2)",
       " 61  3  1  2  7", 0},
      {"date and time values", "Dim t\nt = DateSerial(2020, 1, 1) + TimeSerial(6, 30, 0)\n"
                               "Debug.Print Hour(TimeValue(t)); Day(TimeValue(t)); Day(DateValue(t)); Hour(DateValue(t))",
       " 6  30  1  0", 0},
      {"names", "Debug.Print MonthName(2); \" \"; MonthName(12, True); \" \"; WeekdayName(1); \" \"; WeekdayName(1, True, 2)",
       "February Dec Sunday Mon", 0},
      {"a month beyond twelve", "Debug.Print MonthName(13)", "", 5},
  });
}

// The second row waits until the reading changes and wants a step below 0.1, which a clock of
// whole seconds would miss with a step of 1. A Single near 86400 still resolves about 0.008, so
// its precision does not spoil the check late in the day.
TEST(Language, TimerCountsTheSecondsSinceMidnightInFractions) {
  RunCases({
      {"within the day", "Debug.Print Timer >= 0 And Timer < 86400", "True", 0},
      {"the next reading that differs is a fraction of a second on",
       "Dim a As Single, b As Single\na = Timer\nDo\nb = Timer\nLoop While b = a\nDebug.Print b - a < 0.1", "True", 0},
  });
}

// Format against the language's own answers: each row one call and the text it gives.
TEST(Language, FormatGivesNamedFormatsAndPatterns) {
  // Holds both a date and a time, so one value serves the patterns for either. The afternoon hour
  // separates 17 from 5 PM.
  const std::string when = "DateSerial(2027, 1, 3) + TimeSerial(17, 5, 9)";  // a Sunday afternoon
  // value is the source text of an expression and pattern goes inside a quoted literal, so a quote
  // in a pattern is written doubled. The rows outlive the statement that builds them, hence
  // strings that own their text.
  struct Row {
    std::string value, pattern, shown;
  };
  // Format rounds halves away from zero, unlike CInt: 2.5 gives 3 and -2.5 gives -3. 1.005 must
  // give 1.01 although the nearest Double lies slightly below it. A comma at the end divides by a
  // thousand, so 1234567 becomes 1,235. Rounding 9.999 to two places carries into the exponent,
  // 1.00E+01. An empty negative section falls back on the first one with the sign kept. An m right
  // after hours means minutes, elsewhere the month.
  const std::vector<Row> rows = {
      // Digits, points, separators, percent and scaling.
      {"1234.5", "#,##0.00", "1,234.50"},
      {"-1234.5", "#,##0.00", "-1,234.50"},
      {"1234567.891", "#,##0", "1,234,568"},
      {"3", "000", "003"},
      {"0.5", "0%", "50%"},
      {"0.125", "0.0%", "12.5%"},
      {"2.5", "0", "3"},
      {"-2.5", "0", "-3"},
      {"1.005", "0.00", "1.01"},
      {"0.5", "#.##", ".5"},
      {"1", "#.##", "1."},
      {"0", "#", ""},
      {"1234567", "#,##0,", "1,235"},
      {"123456789", "000-00-0000", "123-45-6789"},
      {"5", "$0", "$5"},
      {"42", "0 \\k\\g", "42 kg"},
      {"42", "0 \"\"kg\"\"", "42 kg"},
      {"1234.5", "0.00E+00", "1.23E+03"},
      {"0.000123", "0.0E-00", "1.2E-04"},
      {"1234.5", "0.0E-0", "1.2E3"},
      {"9.999", "0.00E+00", "1.00E+01"},
      // Sections: positive; negative without its sign; zero.
      {"-5", "0;(0)", "(5)"},
      {"0", "0;(0);\"\"zero\"\"", "zero"},
      {"-5", "0;;\"\"zero\"\"", "-5"},
      {"\"12.5\"", "0.00", "12.50"},
      {"\"abc\"", "0.00", "abc"},
      // Named number formats.
      {"1234.5", "General Number", "1234.5"},
      {"-1234.5", "Currency", "($1,234.50)"},
      {"1234.5", "Fixed", "1234.50"},
      {"1234.5", "standard", "1,234.50"},
      {"0.256", "Percent", "25.60%"},
      {"1234.5", "Scientific", "1.23E+03"},
      {"0", "Yes/No", "No"},
      {"3", "Yes/No", "Yes"},
      {"True", "True/False", "True"},
      {"0", "On/Off", "Off"},
      // Dates and times.
      {when, "yyyy-mm-dd", "2027-01-03"},
      {when, "hh:nn:ss", "17:05:09"},
      {when, "hh:mm:ss", "17:05:09"},
      {when, "h:mm AM/PM", "5:05 PM"},
      {when, "h a/p", "5 p"},
      {when, "yyyymmdd_hhnnss", "20270103_170509"},
      {when, "d mmm yy", "3 Jan 27"},
      {when, "dddd, mmmm d", "Sunday, January 3"},
      {when, "ddd dd m", "Sun 03 1"},
      {when, "q y w ww", "1 3 1 2"},
      {"45000", "yyyy-mm-dd", "2023-03-15"},
      {when, "General Date", "1/3/2027 5:05:09 PM"},
      {when, "Long Date", "Sunday, January 3, 2027"},
      {when, "Medium Date", "03-Jan-27"},
      {when, "Short Date", "1/3/2027"},
      {when, "Long Time", "5:05:09 PM"},
      {when, "Medium Time", "05:05 PM"},
      {when, "Short Time", "17:05"},
      {when, "ddddd", "1/3/2027"},
      // Text.
      {"\"abc\"", ">", "ABC"},
      {"\"ABC\"", "<", "abc"},
      {"\"12345\"", "@@@-@@", "123-45"},
      {"\"ab\"", "@@@@", "  ab"},
      {"\"ab\"", "!@@@@", "ab  "},
  };
  for (const Row& r : rows) {
    // The brackets make empty results and padding visible: "#" with 0 gives [] and "@@@@" with ab
    // gives [  ab]. Joining with & also turns the result into text, so no sign place or trailing
    // blank is printed around it.
    const Outcome o = RunBody("Debug.Print \"[\" & Format(" + r.value + ", \"" + r.pattern + "\") & \"]\"");
    EXPECT_EQ(o.printed, "[" + r.shown + "]") << r.value << " as " << r.pattern;
    EXPECT_EQ(o.error, 0) << r.value << " as " << r.pattern;
  }
  // A pattern that cannot be read is error 5, while a value that is no date under a date pattern
  // is error 13. With Monday as the first day, the Sunday held in when is day 7.
  RunCases({
      {"no pattern shows the value as CStr does", "Debug.Print Format(1234.5); \" \"; Format$(True)", "1234.5 True", 0},
      {"Null stays Null", "Debug.Print IsNull(Format(Null, \"0.00\"))", "True", 0},
      {"the week may start on Monday", ("Debug.Print Format(" + when + ", \"w\", vbMonday)").c_str(), "7", 0},
      {"a word in a number pattern", "Debug.Print Format(5, \"0 kg\")", "", 5},
      {"an exponent without its sign", "Debug.Print Format(5, \"0.0E\")", "", 5},
      {"five letters of year", "Debug.Print Format(Now, \"yyyyy\")", "", 5},
      {"a letter no date pattern has", "Debug.Print Format(Now, \"yyyy-mm-dd x\")", "", 5},
      {"an unclosed quote", "Debug.Print Format(1, \"0\"\" units\")", "", 5},
      {"text that is no date in a date pattern", "Debug.Print Format(\"soon\", \"yyyy\")", "", 13},
      {"the error names the pattern",
       "On Error Resume Next\nDebug.Print Format(5, \"0 kg\")\nDebug.Print Err.Number; \" \"; Err.Description",
       " 5  Invalid procedure call or argument: Format does not take the pattern \"0 kg\"", 0},
  });
}

// Values round to four decimals, 1.23456 to 1.2346. The type is a 64-bit count of ten-thousandths,
// so 922337203685477 becomes 9223372036854770000, just under the limit of 9223372036854775807,
// while 1E+16 does not fit and is error 6. Conversion to whole numbers rounds halves to even.
TEST(Language, CurrencyKeepsFourDecimalsExactlyAndConvertsBothWays) {
  RunCases({
      {"a variable of the type", "Dim c As Currency\nc = 1.23456\nDebug.Print c; TypeName(c)", " 1.2346 Currency", 0},
      {"text and whole numbers", "Debug.Print CCur(\"1.5\"); CCur(2); CStr(CCur(-0.0001))", " 1.5  2 -0.0001", 0},
      {"arithmetic stays in the type", "Dim c As Currency\nc = 1.5\nc = c * 2\nDebug.Print c; TypeName(c + 1)",
       " 3 Currency", 0},
      {"division, difference, sign and comparison",
       "Debug.Print CCur(1) / 4; CCur(2) - 0.5; -CCur(2); CCur(3) = 3; CCur(1) < 2", " 0.25  1.5 -2 TrueTrue", 0},
      {"large amounts keep their digits", "Debug.Print CCur(-922337203685477)", "-922337203685477", 0},
      {"beyond the range", "Debug.Print CCur(1E+16)", "", 6},
      {"to integers rounds to even", "Debug.Print CLng(CCur(2.5)); CInt(CCur(3.5)); CDbl(CCur(0.25))", " 2  4  0.25", 0},
  });
}

// Literals read month, day, year. Two-digit years up to 29 belong to 2000 and from 30 to 1900. Day
// 0 is 30 December 1899; before it the day is negative and the time of day is added to its size,
// so 29 December at 6:00 is -1.25, not -0.75.
TEST(Language, DateLiteralsAreDatesOfTheirCalendarDayAndTime) {
  RunCases({
      {"a day", "Dim d\nd = #1/2/2003#\nDebug.Print Year(d); Month(d); Day(d); TypeName(d)", " 2003  1  2 Date", 0},
      {"a day and an afternoon", "Dim d\nd = #12/31/1999 1:05:09 PM#\nDebug.Print Day(d); Hour(d); Minute(d); Second(d)",
       " 31  13  5  9", 0},
      {"midnight and noon", "Debug.Print Hour(#12:00:00 AM#); Hour(#12:30 PM#); Hour(#0:15#)", " 0  12  0", 0},
      {"a two-digit year", "Debug.Print Year(#3/4/29#); Year(#3/4/30#)", " 2029  1930", 0},
      {"the serial's day", "Debug.Print CDbl(#12/30/1899#); CDbl(#1/1/1900#); CDbl(#12/29/1899 6:00#)", " 0  2 -1.25", 0},
      {"compared and added", "Debug.Print #1/2/2003# > #1/1/2003#; Day(#2/28/2004# + 1)", "True 29", 0},
      {"a constant", "Const start = #7/4/2021#\nDebug.Print Month(start)", " 7", 0},
  });
  // Each of these must be refused while compiling: a day or month that does not exist, an hour of
  // 25, a missing closing mark, and text that is no date. The -1 shows that the module was turned
  // down before it ran.
  for (const char* bad : {"Debug.Print #2/30/2003#", "Debug.Print #13/1/2003#", "Debug.Print #1/1/2003 25:00#",
                          "Debug.Print #1/2/2003", "Debug.Print #abc#"})
    EXPECT_EQ(RunBody(bad).error, -1) << bad;
  // Here the mark introduces a file number, so reading date literals must not make this statement
  // acceptable.
  EXPECT_EQ(RunBody("Close #1").error, -1) << "a file statement is still refused";
}

// Both functions evaluate all their arguments before choosing, so 1 / 0 on the side not taken
// still ends the run with error 11. Choose counts from 1 and gives Null outside its list. The
// result is a copy: adding 1 to y leaves x at 5.
TEST(Language, IIfAndChooseTakeOneOfTheirArguments) {
  RunCases({
      {"IIf", "Debug.Print IIf(2 > 1, \"yes\", \"no\"); IIf(0, 1, 2)", "yes 2", 0},
      {"Choose", "Debug.Print Choose(2, \"a\", \"b\", \"c\"); IsNull(Choose(4, \"a\")); IsNull(Choose(0, \"a\"))",
       "bTrueTrue", 0},
      {"a variable argument is copied", "Dim x\nx = 5\nDim y\ny = IIf(True, x, 0)\ny = y + 1\nDebug.Print x; y", " 5  6", 0},
      {"IIf evaluates both sides", "Debug.Print IIf(True, 1, 1 / 0)", "", 11},
  });
}

// A single bound is the upper one and the lower is 0, so Dim a(3) has four elements. A wrong index
// and a wrong number of indexes are both error 9, as is UBound before the first ReDim. A hundred
// million Doubles would need about 800 MB and are refused with error 7. Assigning an array to a
// Variant copies it, so a later change to a(0) does not show in v(0).
TEST(Language, ArraysHaveBoundsAndGrowWithReDim) {
  RunCases({
      {"fixed one-dimensional", "Dim a(3) As Integer\na(3) = 7\nDebug.Print LBound(a); UBound(a); a(3); a(0)", " 0  3  7  0", 0},
      {"explicit bounds", "Dim a(1 To 5) As Long\nDebug.Print LBound(a); UBound(a)", " 1  5", 0},
      {"two dimensions", "Dim m(1, 2) As Double\nm(1, 2) = 2.5\nDebug.Print UBound(m, 1); UBound(m, 2); m(1, 2)", " 1  2  2.5", 0},
      {"out of range", "Dim a(2)\na(3) = 1", "", 9},
      {"wrong dimension count", "Dim a(2)\na(1, 1) = 1", "", 9},
      {"ReDim", "Dim a() As String\nReDim a(2)\na(2) = \"x\"\nDebug.Print UBound(a); a(2); Len(a(0))", " 2 x 0", 0},
      {"ReDim Preserve keeps values", "Dim a() As Integer\nReDim a(1)\na(1) = 9\nReDim Preserve a(3)\nDebug.Print a(1); UBound(a)", " 9  3", 0},
      {"ReDim without Preserve clears", "Dim a() As Integer\nReDim a(1)\na(1) = 9\nReDim a(1)\nDebug.Print a(1)", " 0", 0},
      {"ReDim of a fixed array", "Dim a(2)\nReDim a(3)", "", 10},
      {"UBound of no array yet", "Dim a() As Integer\nDebug.Print UBound(a)", "", 9},
      {"Array and For Each", "Dim v, x\nv = Array(1, \"b\", 3.5)\nFor Each x In v\nDebug.Print x\nNext", " 1|b| 3.5", 0},
      {"For Each over an empty array", "Dim v, x\nv = Array()\nFor Each x In v\nDebug.Print x\nNext\nDebug.Print \"done\"", "done", 0},
      {"too large an array", "Dim a() As Double\nReDim a(100000000)", "", 7},
      {"negative size", "Dim a() As Double\nReDim a(-2)", "", 9},
      {"Erase of a fixed array", "Dim a(2) As Integer\na(1) = 4\nErase a\nDebug.Print a(1)", " 0", 0},
      {"array assigned to a Variant is a copy", "Dim a(1) As Integer, v\nv = a\na(0) = 5\nDebug.Print v(0); a(0)", " 0  5", 0},
  });
}

// The type of a result follows its operands, not where it is stored: with 200 in each, Integer
// times Long prints 40000, but Integer times Integer passes 32767 and is error 6. These are the
// bounds NumberOperation tests before it answers inline. It also leaves Boolean operands and a Mod
// divisor of 0 or -1 to AnyNumberOperation, and rows here cover those.
TEST(Language, NumbersInElementsCountersAndOperatorsKeepTheirTypes) {
  // A counter is stored in its own type after each step. With an Integer from 1 by 1.5, 2.5 is
  // stored as 2, then 3.5 as 4, then 5.5 as 6, which ends the loop after 1, 2 and 4. For the same
  // reason a loop to 32767 fails at the last Next, when 32768 no longer fits.
  RunCases({
      {"Single element with Integer stays Single, with Double is Double",
       "Dim a(1) As Single\na(1) = 0.1\nDebug.Print TypeName(a(1) * 2); TypeName(a(1) * 2#)", "SingleDouble", 0},
      {"element arithmetic and a built-in",
       "Dim a(1) As Single\na(0) = 1.5\na(0) = a(0) * 0.5 + Sqr(4)\nDebug.Print a(0)", " 2.75", 0},
      {"Single element rounds what it stores", "Dim a(0) As Single\na(0) = 0.1\nDebug.Print a(0) = 0.1; a(0) = CSng(0.1)",
       "FalseTrue", 0},
      {"Integer element overflows", "Dim a(1) As Integer\na(0) = 32767\na(0) = a(0) + 1", "", 6},
      {"Byte element rounds to even, then overflows", "Dim b(1) As Byte\nb(0) = 2.5\nb(1) = 3.5\nDebug.Print b(0); b(1)\nb(0) = 255.5",
       " 2  4", 6},
      {"element below the lower bound", "Dim a(1 To 2) As Double\nDebug.Print a(0)", "", 9},
      {"element index rounds to even", "Dim a(3) As Long\na(2) = 7\nDebug.Print a(2.5); a(1.5)", " 7  7", 0},
      {"Variant element takes the sum's type", "Dim v(1)\nv(0) = 1.5\nv(1) = v(0) + 1\nDebug.Print v(1); TypeName(v(1))",
       " 2.5 Double", 0},
      {"text in a numeric element", "Dim a(0) As Double\na(0) = \"2.5\"\nDebug.Print a(0) * 2", " 5", 0},
      {"Integer counter overflows past its end", "Dim i As Integer\nFor i = 32766 To 32767\nNext", "", 6},
      {"Double step", "Dim x As Double\nFor x = 0 To 1 Step 0.25\nDebug.Print x;\nNext", " 0  0.25  0.5  0.75  1", 0},
      {"Long counter counting down ends one past", "Dim n As Long\nFor n = 3 To 1 Step -1\nDebug.Print n;\nNext\nDebug.Print n",
       " 3  2  1  0", 0},
      {"Variant counter takes the step's type", "Dim v\nFor v = 1 To 2 Step 0.5\nNext\nDebug.Print v; TypeName(v)", " 2.5 Double", 0},
      {"Integer counter rounds each sum to even", "Dim i As Integer\nFor i = 1 To 4 Step 1.5\nDebug.Print i;\nNext", " 1  2  4", 0},
      {"Mod rounds reals and keeps the sign", "Debug.Print 7.5 Mod 2; -7 Mod 3; 5 Mod -1", " 0 -1  0", 0},
      {"Mod by zero", "Debug.Print 5 Mod 0", "", 11},
      {"Integer with Integer overflows, with Long does not", "Dim i As Integer, l As Long\ni = 200: l = 200\nDebug.Print i * l\nDebug.Print i * i",
       " 40000", 6},
      {"Long multiplication overflows", "Dim l As Long\nl = 65536\nl = l * l", "", 6},
      {"Double overflow", "Dim d As Double\nd = 1E+308\nd = d * 10", "", 6},
      {"comparisons of mixed numbers", "Debug.Print 1 = 1#; 2 < 2.5; CSng(0.1) = 0.1; Empty = 0", "TrueTrueFalseTrue", 0},
      {"Booleans in arithmetic", "Dim b As Boolean\nb = True\nDebug.Print b + 1; TypeName(b + 1)", " 0 Integer", 0},
      {"functions of one number", "Debug.Print Sqr(16); Exp(0); Log(1); Atn(0); Sqr(\"9\")", " 4  1  0  0  3", 0},
      {"Sqr of a negative", "Debug.Print Sqr(-1)", "", 5},
      {"Exp overflows", "Debug.Print Exp(1000)", "", 6},
      {"Sqr of Null", "Debug.Print Sqr(Null)", "", 94},
  });
}

// A variable or array element passed as it stands is changed by the callee. ByVal, or parentheses
// that turn the argument into an expression, give the callee a copy, so i stays 1.
TEST(Language, ArgumentsGoByReferenceUnlessByValOrParenthesised) {
  // Shared by all rows and placed ahead of Main. Fact needs Long because 10! is 3628800, far past
  // Integer. Deep has no end of its own: the interpreter must stop it with error 28 before the
  // native stack runs out.
  const char* kProcedures =
      "Sub AddOne(n As Integer)\nn = n + 1\nEnd Sub\n"
      "Sub AddOneByVal(ByVal n As Integer)\nn = n + 1\nEnd Sub\n"
      "Sub Touch(v)\nv = \"touched\"\nEnd Sub\n"
      "Function Twice(Optional x As Integer = 21) As Integer\nTwice = x * 2\nEnd Function\n"
      "Function Given(Optional v) As Boolean\nGiven = Not IsMissing(v)\nEnd Function\n"
      "Function Fact(n As Long) As Long\nIf n <= 1 Then Fact = 1 Else Fact = n * Fact(n - 1)\nEnd Function\n"
      "Sub Deep(n As Long)\nDeep n + 1\nEnd Sub\n";
  struct RefCase {
    const char* name;
    const char* body;
    const char* printed;
    LONG error;
  };
  const RefCase cases[] = {
      {"by reference", "Dim i As Integer\ni = 1\nAddOne i\nDebug.Print i", " 2", 0},
      {"by value", "Dim i As Integer\ni = 1\nAddOneByVal i\nDebug.Print i", " 1", 0},
      {"parenthesised", "Dim i As Integer\ni = 1\nAddOne (i)\nDebug.Print i", " 1", 0},
      {"Call keeps reference", "Dim i As Integer\ni = 1\nCall AddOne(i)\nDebug.Print i", " 2", 0},
      {"an array element by reference", "Dim a(2) As Integer\nAddOne a(1)\nAddOne a(1)\nDebug.Print a(1)", " 2", 0},
      {"a Variant by reference", "Dim v\nTouch v\nDebug.Print v", "touched", 0},
      {"optional with default", "Debug.Print Twice(); Twice(5)", " 42  10", 0},
      {"IsMissing", "Debug.Print Given(); Given(1)", "FalseTrue", 0},
      {"recursion", "Debug.Print Fact(10)", " 3628800", 0},
      {"recursion is bounded", "Deep 1", "", 28},
      {"too many arguments", "AddOne 1, 2", "", 450},
      {"required argument missing", "AddOne", "", 449},
  };
  for (const RefCase& c : cases) {
    // The rows call procedures beside Main, which RunBody has no place for, so the module is put
    // together here. Their order does not matter, since RunModule looks Main up by name.
    const Outcome o = RunModule(std::string(kProcedures) + "Sub Main()\n" + c.body + "\nEnd Sub\n");
    EXPECT_EQ(o.printed, c.printed) << c.name;
    EXPECT_EQ(o.error, c.error) << c.name;
  }
}

// A counter ends one step past its limit, 4 after 1 To 3, and keeps its start value, 2, when the
// loop is not entered. In a one-line If everything after Else belongs to the Else branch, so both
// b and c print. A semicolon at the end of Debug.Print keeps the line open, which puts a loop's
// numbers on one line.
TEST(Language, ControlStatementsRunAsWritten) {
  RunCases({
      {"block If", "Dim x\nx = 5\nIf x > 3 Then\nDebug.Print \"big\"\nElseIf x > 1 Then\nDebug.Print \"mid\"\nElse\nDebug.Print \"small\"\nEnd If", "big", 0},
      {"ElseIf taken", "Dim x\nx = 2\nIf x > 3 Then\nDebug.Print \"big\"\nElseIf x > 1 Then\nDebug.Print \"mid\"\nElse\nDebug.Print \"small\"\nEnd If", "mid", 0},
      {"one-line If with Else", "If 1 > 2 Then Debug.Print \"a\" Else Debug.Print \"b\": Debug.Print \"c\"", "b|c", 0},
      {"For with Step", "Dim i\nFor i = 10 To 1 Step -3\nDebug.Print i;\nNext i\nDebug.Print", " 10  7  4  1", 0},
      {"For not entered", "Dim i\nFor i = 2 To 1\nDebug.Print i\nNext\nDebug.Print i", " 2", 0},
      {"For counter after the loop", "Dim i As Integer\nFor i = 1 To 3\nNext\nDebug.Print i", " 4", 0},
      {"Exit For", "Dim i\nFor i = 1 To 10\nIf i = 3 Then Exit For\nNext\nDebug.Print i", " 3", 0},
      {"Do While", "Dim n\nDo While n < 3\nn = n + 1\nLoop\nDebug.Print n", " 3", 0},
      {"Do Until at the bottom", "Dim n\nDo\nn = n + 2\nLoop Until n >= 5\nDebug.Print n", " 6", 0},
      {"Loop While at the bottom", "Dim n\nDo\nn = n + 1\nLoop While n < 4\nDebug.Print n", " 4", 0},
      {"Exit Do", "Dim n\nDo\nn = n + 1\nIf n = 7 Then Exit Do\nLoop\nDebug.Print n", " 7", 0},
      {"While Wend", "Dim n\nWhile n < 2\nn = n + 1\nWend\nDebug.Print n", " 2", 0},
      {"Select Case lists, ranges and Is", "Dim k\nFor Each k In Array(1, 4, 7, 12, 50)\nSelect Case k\nCase 1, 2\nDebug.Print \"one\"\nCase 3 To 8\nDebug.Print \"few\"\nCase Is > 20\nDebug.Print \"many\"\nCase Else\nDebug.Print \"other\"\nEnd Select\nNext", "one|few|few|other|many", 0},
      {"Select Case on text", "Select Case \"b\"\nCase \"a\"\nDebug.Print 1\nCase \"b\"\nDebug.Print 2\nEnd Select", " 2", 0},
      {"GoTo", "GoTo Skip\nDebug.Print \"no\"\nSkip:\nDebug.Print \"yes\"", "yes", 0},
      {"names in any case", "DIM Counter\ncounter = 3\nDEBUG.PRINT COUNTER", " 3", 0},
      {"End stops the run", "Debug.Print 1\nEnd\nDebug.Print 2", " 1", 0},
      {"line continuation", "Debug.Print 1 + _\n  2", " 3", 0},
      {"nested loops and Exit For of the inner", "Dim i, j\nFor i = 1 To 2\nFor j = 1 To 5\nIf j = 2 Then Exit For\nNext j\nDebug.Print i; j\nNext i", " 1  2| 2  2", 0},
      {"host constant", "Debug.Print eEventScanStart", " 1200", 0},
      {"InputBox and MsgBox through the host", "MsgBox \"hello\"\nDebug.Print InputBox(\"name?\")", "box:hello|typed", 0},
  });
}

// Resume runs the failing statement again: with d set to 2 by the handler, 10 / d prints 5. Resume
// Next goes on after it, and Resume with a label also clears Err, so the number there is 0. An
// error raised while a handler is active is not caught by that handler and ends the run, and a
// Resume with no error pending is error 20.
TEST(Language, ErrorsAreHandledResumedAndRaised) {
  RunCases({
      {"Resume Next", "On Error Resume Next\nDebug.Print 1 / 0\nDebug.Print Err.Number", " 11", 0},
      {"GoTo handler", "On Error GoTo Fail\nDim i As Integer\ni = 40000\nExit Sub\nFail:\nDebug.Print \"caught\"; Err.Number; Err.Description", "caught 6 Overflow", 0},
      {"Resume retries", "Dim d\nd = 0\nOn Error GoTo Fix\nDebug.Print 10 / d\nExit Sub\nFix:\nd = 2\nResume", " 5", 0},
      {"Resume Next from a handler", "On Error GoTo H\nErr.Raise 1234\nDebug.Print \"after\"\nExit Sub\nH:\nDebug.Print Err.Number\nResume Next", " 1234|after", 0},
      {"Resume label", "On Error GoTo H\nErr.Raise 5\nDebug.Print \"skipped\"\nL:\nDebug.Print \"at label\"; Err.Number\nExit Sub\nH:\nResume L", "at label 0", 0},
      {"GoTo 0 turns handling off", "On Error Resume Next\nOn Error GoTo 0\nErr.Raise 77", "", 77},
      {"Raise with source and text", "On Error Resume Next\nErr.Raise 1001, \"Mine\", \"broken\"\nDebug.Print Err.Number; Err.Source; Err.Description", " 1001 Minebroken", 0},
      {"Clear", "On Error Resume Next\nErr.Raise 9\nErr.Clear\nDebug.Print Err.Number", " 0", 0},
      {"an error in the handler ends the run", "On Error GoTo H\nErr.Raise 5\nExit Sub\nH:\nErr.Raise 6", "", 6},
      {"Resume without error", "Resume Next", "", 20},
      {"unhandled error ends the run", "Debug.Print 1\nErr.Raise 513\nDebug.Print 2", " 1", 513},
      {"type mismatch", "Dim x\nx = \"a\" * 2", "", 13},
      {"object required", "Dim o As Object\nSet o = 5", "", 424},
      {"Nothing has no members", "Dim o As Object\no.Run", "", 91},
  });
}

// Fails has no handler, so the error leaves it at once and neither later Print runs. Main's
// handler takes it with the number unchanged, and the run counts as successful.
TEST(Language, ErrorsInCalledProceduresReachTheCallersHandler) {
  const Outcome o = RunModule(
      "Sub Fails()\nErr.Raise 600\nDebug.Print \"not here\"\nEnd Sub\n"
      "Sub Main()\nOn Error GoTo H\nFails\nDebug.Print \"not here either\"\nExit Sub\nH:\nDebug.Print \"main caught\"; Err.Number\nEnd Sub\n");
  EXPECT_EQ(o.printed, "main caught 600");
  EXPECT_EQ(o.error, 0);
}

// Uses Program directly because Outcome has no room for the module and procedure names. The run
// starts in A but the error happens in B, so the result must name the procedure that failed, not
// the one that was started.
TEST(Language, AnUnhandledErrorNamesItsModuleProcedureAndLine) {
  PrintingHost host;
  Program program(host);
  Module* m = program.AddModule(ParseModule("Tools", "Sub A()\nB\nEnd Sub\nSub B()\nDim x\nx = 1 / 0\nEnd Sub\n"));
  const RunResult r = program.Run(m, program.FindProcedure(m, "A"));
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.number, 11);
  EXPECT_EQ(r.module, "Tools");
  EXPECT_EQ(r.procedure, "B");
  // Counted from the top of the module: the division is the third line of B and the sixth of the
  // source.
  EXPECT_EQ(r.line, 6);
}

// One Program and one host serve all three runs, since the point is what stays between them: total
// goes from 0 to 5 and on to 10.
TEST(Language, ModuleVariablesAndConstantsKeepTheirValuesBetweenRuns) {
  PrintingHost host;
  Program program(host);
  Module* m = program.AddModule(ParseModule(
      "M", "Option Explicit\nConst Increment As Integer = 5\nPrivate total As Long\nSub Add()\ntotal = total + Increment\nDebug.Print total\nEnd Sub\n"));
  program.Run(m, program.FindProcedure(m, "Add"));
  program.Run(m, program.FindProcedure(m, "Add"));
  // Puts total back to 0, so the third run prints 5 instead of 15. The constant still adds 5
  // afterwards, and the module need not be added again.
  program.ResetState();
  program.Run(m, program.FindProcedure(m, "Add"));
  EXPECT_EQ(host.printed, (std::vector<std::string>{" 5", " 10", " 5"}));
}

TEST(Language, ModulesThatDoNotCompileNameTheirLine) {
  struct Bad {
    const char* source;
    int line;
  };
  const Bad cases[] = {
      {"Sub Main()\nIf x Then\nEnd Sub\n", 3},
      {"Sub Main()\nDebug.Print \"open\nEnd Sub\n", 2},
      {"Option Explicit\nSub Main()\ny = 1\nEnd Sub\n", 3},
      {"Sub Main()\nNext\nEnd Sub\n", 2},
      {"Sub Main()\nGoTo Nowhere\nEnd Sub\n", 2},
      {"Sub Main()\nDim o As New Collection\nEnd Sub\n", 2},
      {"Declare Function GetTickCount Lib \"kernel32\" () As Long\n", 1},
      {"Sub Main()\nx = (1 + \nEnd Sub\n", 2},
      {"Sub Main()\nLoop\nEnd Sub\n", 2},
      {"x = 1\n", 1},
      {"Sub Main()\nDim d As NoSuchClass\nEnd Sub\n", 2},
      {"Sub Main()\nEnd Function\n", 2},
  };
  for (const Bad& c : cases) {
    const Outcome o = RunModule(c.source);
    EXPECT_EQ(o.error, -1) << c.source;
    EXPECT_EQ(o.line, c.line) << c.source;
  }
}

// Nested source can drive a parser into deep recursion, so it has to give up with a CompileError
// before its stack is used up. A crash would take down the whole test program, not just this case.
TEST(Language, DeepNestingIsACompileErrorNotACrash) {
  std::string deep = "Sub Main()\nx = ";
  for (int i = 0; i < 5000; ++i) deep += "(";
  deep += "1\nEnd Sub\n";
  EXPECT_EQ(RunModule(deep).error, -1);
  // Blocks nest separately from expressions and are tried on their own, here with 500 levels
  // against the 5000 parentheses above.
  std::string blocks = "Sub Main()\n";
  for (int i = 0; i < 500; ++i) blocks += "If True Then\n";
  blocks += "End Sub\n";
  EXPECT_EQ(RunModule(blocks).error, -1);
}

}  // namespace
}  // namespace yrel::vba::basic
