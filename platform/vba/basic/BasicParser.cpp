/*
 * Compiles tokens into a Module in one pass by recursive descent. Statements become a flat list of
 * instructions per procedure, while expressions stay trees hanging from those instructions. Open
 * blocks live on a stack that remembers which jumps still lack a target, and closing a block fills
 * them in; jumps to labels wait for Finish at the procedure's end. ParseModule and ParseLine are
 * the ways in: both store the source lines, tokenize, then run one Parser. An error throws
 * CompileError, so a half-built module does not reach the caller.
 */
#include "platform/vba/basic/BasicParser.h"

#include <sstream>

#include "platform/vba/basic/BasicError.h"
#include "platform/vba/basic/BasicLexer.h"

namespace yrel::vba::basic {

// Returns false and leaves *vt alone for a name that is not built in, which TypeName then takes as
// a class. Integer is 16 bits here (VT_I2) and Long is 32 (VT_I4).
bool ScalarTypeOf(std::string_view name, VARTYPE* vt) {
  static const struct {
    const char* name;
    VARTYPE vt;
  } kTypes[] = {{"Integer", VT_I2}, {"Long", VT_I4},    {"Single", VT_R4},  {"Double", VT_R8},
                {"String", VT_BSTR}, {"Boolean", VT_BOOL}, {"Byte", VT_UI1},  {"Date", VT_DATE},
                {"Currency", VT_CY}, {"Variant", VT_VARIANT}, {"Object", VT_DISPATCH}};
  for (const auto& t : kTypes)
    if (SameName(name, t.name)) {
      *vt = t.vt;
      return true;
    }
  return false;
}

namespace {

// A name without a type character is a Variant.
VARTYPE SuffixType(char suffix) {
  switch (suffix) {
    case '%': return VT_I2;
    case '&': return VT_I4;
    case '!': return VT_R4;
    case '#': return VT_R8;
    case '@': return VT_CY;
    case '$': return VT_BSTR;
    default: return VT_VARIANT;
  }
}

// Words that cannot start a call statement or name a variable.
bool Reserved(std::string_view w) {
  // Keywords arrive as plain Name tokens, so this list is what keeps them out of expressions and
  // declarations. Words not in it, such as Preserve or Explicit, act as keywords just where the
  // grammar asks for them and can still name a variable.
  static const char* kWords[] = {"And", "As", "ByRef", "ByVal", "Call", "Case", "Const", "Dim", "Do", "Each",
                                 "Else", "ElseIf", "End", "Eqv", "Erase", "Exit", "False", "For", "Function",
                                 "GoTo", "If", "Imp", "In", "Is", "Like", "Loop", "Me", "Mod", "New", "Next",
                                 "Not", "Nothing", "On", "Optional", "Or", "Private", "Public", "ReDim", "Resume",
                                 "Select", "Set", "Static", "Step", "Sub", "Then", "To", "True", "Until", "Wend",
                                 "While", "With", "Xor", "Let", "Option", "Declare", "Type", "Property"};
  for (const char* k : kWords)
    if (SameName(w, k)) return true;
  return false;
}

// One instance parses one token list. The cursor stays within the list, and proc_ is set while a
// procedure's statements are being read, which is how Declare tells a local from a module
// variable.
class Parser {
 public:
  Parser(std::vector<Token> tokens, Module& module) : t_(std::move(tokens)), m_(module) {}

  // Each turn either consumes tokens or throws, so the loop comes to an end.
  void ParseModuleBody() {
    while (!At(Tok::EndOfText)) {
      if (Eat(Tok::EndOfStatement)) continue;
      ModuleDeclaration();
    }
  }

  // A line outside any procedure: the statements of one procedure.
  void ParseLineBody() {
    auto proc = std::make_unique<Procedure>();
    proc->name = "(line)";
    proc->startLine = 1;
    proc_ = proc.get();
    while (!At(Tok::EndOfText)) {
      if (Eat(Tok::EndOfStatement)) continue;
      Statement(false);
    }
    // The text ended with a For, If or other block still open, so its jumps have no target yet.
    if (!blocks_.empty()) Fail("Block not closed");
    Finish(*proc);
    proc_ = nullptr;
    m_.procedures.push_back(std::move(proc));
  }

 private:
  // ---- tokens ----
  const Token& Cur() const { return t_[pos_]; }
  // Looking past the end gives the last token, EndOfText, so callers need no bounds check.
  const Token& Peek(size_t n = 1) const { return t_[std::min(pos_ + n, t_.size() - 1)]; }
  bool At(Tok k) const { return Cur().kind == k; }
  bool AtWord(std::string_view w) const { return Cur().kind == Tok::Name && SameName(Cur().text, w); }
  bool AtOp(std::string_view o) const { return Cur().kind == Tok::Operator && Cur().text == o; }
  bool PeekWord(size_t n, std::string_view w) const { return Peek(n).kind == Tok::Name && SameName(Peek(n).text, w); }
  // Stays on EndOfText once there, which keeps Cur valid after any number of calls.
  void Next() {
    if (pos_ + 1 < t_.size()) ++pos_;
  }
  bool Eat(Tok k) {
    if (!At(k)) return false;
    Next();
    return true;
  }
  bool EatWord(std::string_view w) {
    if (!AtWord(w)) return false;
    Next();
    return true;
  }
  bool EatOp(std::string_view o) {
    if (!AtOp(o)) return false;
    Next();
    return true;
  }
  // Reports the line of the token the cursor is on, so it matters whether a caller consumes a
  // token before or after its check.
  [[noreturn]] void Fail(const std::string& text) const { throw CompileError(text, Cur().line); }
  void ExpectWord(std::string_view w) {
    if (!EatWord(w)) Fail("Expected: " + std::string(w));
  }
  void ExpectOp(std::string_view o) {
    if (!EatOp(o)) Fail("Expected: " + std::string(o));
  }
  // Inside a one-line If an Else also ends a statement: in "If c Then Foo 1 Else Bar" it stops the
  // arguments of Foo.
  bool AtEndOfStatement() const {
    return At(Tok::EndOfStatement) || At(Tok::EndOfText) || (singleLineIf_ > 0 && AtWord("Else"));
  }
  void ExpectEndOfStatement() {
    if (AtEndOfStatement()) {
      // While a one-line If is open the separator is left in place, because SingleLineStatements
      // has to see whether it ends the line or is just a ':'.
      if (At(Tok::EndOfStatement) && singleLineIf_ == 0) Next();
      return;
    }
    Fail("Expected: end of statement");
  }
  // The type character is not returned. VarList and ParameterDeclaration read their names
  // themselves in order to keep it.
  std::string Identifier() {
    if (!At(Tok::Name) || Reserved(Cur().text)) Fail("Expected: identifier");
    std::string name = Cur().text;
    Next();
    return name;
  }

  // ---- module level ----
  void ModuleDeclaration() {
    if (EatWord("Option")) {
      if (EatWord("Explicit")) m_.optionExplicit = true;
      else if (EatWord("Base")) {
        // Another base has to fail, since Bounds leaves an absent lower bound null and nothing
        // records a base for it.
        if (!At(Tok::Integer) || Cur().integer != 0) Fail("Only Option Base 0 is offered");
        Next();
      } else if (EatWord("Compare")) {
        if (!EatWord("Binary") && !EatWord("Text")) Fail("Expected: Binary or Text");
      } else if (!EatWord("Private")) {
        Fail("Expected: Explicit");
      } else {
        ExpectWord("Module");
      }
      ExpectEndOfStatement();
      return;
    }
    bool isPublic = true;
    bool scoped = false;
    // scoped remembers that a scope word stood here, because "Public x" declares a variable
    // without Dim.
    if (AtWord("Public") || AtWord("Private") || AtWord("Global")) {
      isPublic = !AtWord("Private");
      scoped = true;
      Next();
    }
    if (AtWord("Static") && (PeekWord(1, "Sub") || PeekWord(1, "Function"))) Next();
    if (AtWord("Sub") || AtWord("Function")) {
      ProcedureDeclaration(isPublic);
      return;
    }
    // Comes before the variable case, where "Public Enum" would otherwise be read as a variable
    // named Enum.
    for (const char* word : {"Declare", "Type", "Property", "Event", "Implements", "Enum", "WithEvents"})
      if (AtWord(word)) Fail(std::string("'") + word + "' is not offered");
    if (EatWord("Const")) {
      ConstList(m_.vars, isPublic);
      return;
    }
    if (EatWord("Dim") || scoped) {
      // isPublic starts out true for the sake of procedures, so a plain Dim needs scoped to make
      // it private to the module.
      VarList(m_.vars, isPublic && scoped);
      return;
    }
    Fail("Invalid outside procedure");
  }

  void ProcedureDeclaration(bool isPublic) {
    auto proc = std::make_unique<Procedure>();
    proc->isFunction = AtWord("Function");
    proc->isPublic = isPublic;
    proc->startLine = Cur().line;
    Next();
    if (!At(Tok::Name)) Fail("Expected: identifier");
    proc->name = Cur().text;
    // Taken before Next moves on; it sets the return type, as in Function F$().
    const char suffix = Cur().suffix;
    Next();
    // Compares with the procedures already finished, without regard to case.
    for (const auto& p : m_.procedures)
      if (SameName(p->name, proc->name)) Fail("Ambiguous name detected: " + proc->name);
    proc_ = proc.get();
    if (EatOp("(")) {
      if (!EatOp(")")) {
        do ParameterDeclaration(*proc);
        while (EatOp(","));
        ExpectOp(")");
      }
    }
    proc->returnType.vt = SuffixType(suffix);
    // An As clause replaces the type given by the type character.
    if (proc->isFunction && EatWord("As")) proc->returnType = TypeName();
    else if (!proc->isFunction && AtWord("As")) Fail("Expected: end of statement");
    // Slots are numbered parameters first, then a function's result, then locals and hidden slots
    // in order of appearance. Function F(a, b) has a in 0, b in 1, its result in 2 and its first
    // local in 3; for a Sub the first local would be 2. slotNames must grow in step, since its
    // index is the slot.
    proc->slotCount = static_cast<int>(proc->params.size());
    for (const Param& p : proc->params) proc->slotNames.push_back(LowerName(p.name));
    if (proc->isFunction) {
      proc->resultSlot = proc->slotCount++;
      proc->slotNames.push_back(LowerName(proc->name));
    }
    proc->firstLocalSlot = proc->slotCount;
    ExpectEndOfStatement();
    const char* endWord = proc->isFunction ? "Function" : "Sub";
    for (;;) {
      if (At(Tok::EndOfText)) Fail(std::string("Expected: End ") + endWord);
      if (Eat(Tok::EndOfStatement)) continue;
      // The second word decides: a bare End is a statement of its own, and End If, End Select and
      // End With are handled in Statement.
      if (AtWord("End") && (PeekWord(1, "Sub") || PeekWord(1, "Function"))) {
        if (!PeekWord(1, endWord)) Fail(std::string("Expected: End ") + endWord);
        // The block stack has to be empty here, or the next procedure would start inside a block
        // of this one.
        if (!blocks_.empty()) Fail(BlockName(blocks_.back().kind) + " without its end");
        proc->endLine = Cur().line;
        Next();
        Next();
        ExpectEndOfStatement();
        break;
      }
      // A new heading before the end line means that line is missing. Catching it here names the
      // line where the next procedure begins.
      if (AtWord("Sub") || AtWord("Function") ||
          ((AtWord("Public") || AtWord("Private")) && (PeekWord(1, "Sub") || PeekWord(1, "Function"))))
        Fail(std::string("Expected: End ") + endWord);
      Statement(true);
    }
    // Labels can be resolved only now, because a GoTo may point forward to a label that comes
    // later in the body.
    Finish(*proc);
    // Cleared so that a later module-level declaration takes no slot in this procedure.
    proc_ = nullptr;
    m_.procedures.push_back(std::move(proc));
  }

  void ParameterDeclaration(Procedure& proc) {
    Param p;
    if (EatWord("Optional")) p.optional = true;
    if (EatWord("ByVal")) p.byVal = true;
    else EatWord("ByRef");
    if (EatWord("ParamArray")) Fail("'ParamArray' is not offered");
    if (!At(Tok::Name) || Reserved(Cur().text)) Fail("Expected: identifier");
    p.name = Cur().text;
    // The type character gives the first guess, which an As clause below replaces.
    p.type.vt = SuffixType(Cur().suffix);
    Next();
    if (EatOp("(")) {
      ExpectOp(")");
      p.isArray = true;
    }
    if (EatWord("As")) p.type = TypeName();
    if (EatOp("=")) {
      if (!p.optional) Fail("Expected: Optional");
      p.defaultValue = Expression();
    }
    // Once one parameter is optional, those after it must be too, so arguments can be left off at
    // the end.
    if (!p.optional && !proc.params.empty() && proc.params.back().optional) Fail("Expected: Optional");
    for (const Param& q : proc.params)
      if (SameName(q.name, p.name)) Fail("Duplicate declaration in current scope");
    proc.params.push_back(std::move(p));
  }

  TypeSpec TypeName() {
    if (EatWord("New")) Fail("'New' is not offered");
    if (!At(Tok::Name)) Fail("Expected: type name");
    TypeSpec t;
    // "Object" is in the table and gives VT_DISPATCH with no class name. A name the table lacks
    // also gives VT_DISPATCH, but with className set.
    if (!ScalarTypeOf(Cur().text, &t.vt)) {
      t.vt = VT_DISPATCH;
      t.className = Cur().text;
      Next();
      // A library-qualified class name: Kqv7Vba.DarvoTrack.
      if (EatOp(".")) {
        if (!At(Tok::Name)) Fail("Expected: type name");
        // Only the last part is kept; the library's name is dropped.
        t.className = Cur().text;
        Next();
      }
      return t;
    }
    Next();
    if (t.vt == VT_BSTR && EatOp("*")) Fail("Fixed-length strings are not offered");
    return t;
  }

  // Serves module variables and a procedure's locals alike; into says which list grows.
  void VarList(std::vector<VarDecl>& into, bool isPublic) {
    do {
      VarDecl d;
      d.line = Cur().line;
      d.isPublic = isPublic;
      if (AtWord("WithEvents")) Fail("'WithEvents' is not offered");
      if (!At(Tok::Name) || Reserved(Cur().text)) Fail("Expected: identifier");
      d.name = Cur().text;
      // Each name has its own type: in "Dim a, b As Long" a is a Variant and only b is a Long.
      d.type.vt = SuffixType(Cur().suffix);
      Next();
      if (EatOp("(")) {
        d.isArray = true;
        // "Dim a()" leaves bounds empty, an array with no size yet, while "Dim a(5)" records one
        // pair.
        if (!EatOp(")")) {
          Bounds(d.bounds);
          ExpectOp(")");
        }
      }
      if (EatWord("As")) d.type = TypeName();
      Declare(into, std::move(d));
    } while (EatOp(","));
    ExpectEndOfStatement();
  }

  void ConstList(std::vector<VarDecl>& into, bool isPublic) {
    do {
      VarDecl d;
      d.line = Cur().line;
      d.isConst = true;
      d.isPublic = isPublic;
      d.name = Identifier();
      if (EatWord("As")) d.type = TypeName();
      ExpectOp("=");
      d.constValue = Expression();
      Declare(into, std::move(d));
    } while (EatOp(","));
    ExpectEndOfStatement();
  }

  // Checks one scope only, so a local may bear the name of a module variable.
  void Declare(std::vector<VarDecl>& into, VarDecl d) {
    for (const VarDecl& e : into)
      if (SameName(e.name, d.name)) Fail("Duplicate declaration in current scope");
    if (proc_) {
      for (const Param& p : proc_->params)
        if (SameName(p.name, d.name)) Fail("Duplicate declaration in current scope");
      // slotNames and slotCount change together to keep name and slot number aligned. Local
      // constants take a slot as well.
      proc_->slotNames.push_back(LowerName(d.name));
      proc_->slotCount++;
    }
    into.push_back(std::move(d));
  }

  // Adds one pair per dimension, with a null lower bound when just one number is written: "1 To 5,
  // 3" gives (1, 5) and (null, 3).
  void Bounds(std::vector<std::pair<ExprPtr, ExprPtr>>& bounds) {
    do {
      ExprPtr first = Expression();
      if (EatWord("To")) bounds.emplace_back(std::move(first), Expression());
      else bounds.emplace_back(nullptr, std::move(first));
      if (bounds.size() > 2) Fail("Arrays have at most two dimensions");
    } while (EatOp(","));
  }

  // ---- statements ----
  enum class Block { If, For, ForEach, Do, While, Select, With };
  // Positions in the code are kept as indexes and not as references, so they stay valid while
  // instructions are added.
  struct BlockState {
    Block kind = Block::If;
    int start = 0;                 // loop top / For body
    int pendingTest = -1;          // If: the open JumpIfNot; Select: the open CaseTest
    std::vector<int> endJumps;     // jumps to the block's end (If branches, Exit For/Do, Select cases)
    // The first hidden slot of the block: the object of a With, the tested value of a Select, or
    // the first of the two a For loop uses.
    int slot = -1;
    bool sawElse = false;
    // Set once a Case has been seen; from then on the next Case must first close the branch before
    // it.
    bool anyCase = false;
    ExprPtr counter;               // For: the counter, checked against Next's name
    std::string counterName;
  };
  static BlockState NewBlock(Block kind) {
    BlockState b;
    b.kind = kind;
    return b;
  }
  static std::string BlockName(Block b) {
    switch (b) {
      case Block::If: return "If";
      case Block::For: case Block::ForEach: return "For";
      case Block::Do: return "Do";
      case Block::While: return "While";
      case Block::Select: return "Select Case";
      case Block::With: return "With";
    }
    return "";
  }

  // The index the next instruction will get. Right after an Emit, Here() - 1 is the instruction
  // just added.
  int Here() const { return static_cast<int>(proc_->code.size()); }
  // Use the returned reference before the next Emit. Parsing an expression emits nothing, so
  // operands can be filled in through it.
  Instr& Emit(Op op, int line) {
    Instr i;
    i.op = op;
    i.line = line;
    proc_->code.push_back(std::move(i));
    return proc_->code.back();
  }
  // Reserves count slots in a row and returns the first. Their empty names match no identifier but
  // keep slotNames in step with slotCount.
  int Hidden(int count) {
    const int slot = proc_->slotCount;
    for (int i = 0; i < count; ++i) proc_->slotNames.emplace_back();
    proc_->slotCount += count;
    return slot;
  }
  void Push(BlockState b) {
    // Limits open blocks; expressions have their own count in depth_ against the same limit.
    if (blocks_.size() >= kMaxNesting) Fail("Too many nested blocks");
    blocks_.push_back(std::move(b));
  }
  // The end of a block must match the innermost open one, so a Loop inside an unfinished If fails
  // with the caller's message.
  BlockState& Top(Block kind, const char* what) {
    if (blocks_.empty() || blocks_.back().kind != kind) {
      if (kind == Block::For && !blocks_.empty() && blocks_.back().kind == Block::ForEach) return blocks_.back();
      Fail(std::string(what));
    }
    return blocks_.back();
  }

  // Reads one statement, deciding by its first word. What no keyword claims is an assignment or a
  // call.
  void Statement(bool inProcedure) {
    const int line = Cur().line;
    // Labels: a name followed by ':' at a statement's start, or a line number.
    if (At(Tok::Integer) && (Peek().kind == Tok::EndOfStatement || Peek().kind == Tok::Name)) {
      // Just the number is consumed, so in "10 x = 1" the assignment is read as the next
      // statement.
      DefineLabel(std::to_string(Cur().integer));
      Next();
      return;
    }
    // The separator must be a ':' and not a line end, otherwise a call such as Foo alone on its
    // line would become a label. Within a one-line If, "Foo: Bar" is two calls.
    if (At(Tok::Name) && !Reserved(Cur().text) && Peek().kind == Tok::EndOfStatement && !Peek().lineEnd &&
        singleLineIf_ == 0 && (pos_ == 0 || t_[pos_ - 1].kind == Tok::EndOfStatement)) {
      DefineLabel(Cur().text);
      Next();
      Next();
      return;
    }
    if (EatWord("Dim") || EatWord("Static")) {
      VarList(proc_->locals, false);
      return;
    }
    if (AtWord("Private") || AtWord("Public")) Fail("Invalid inside procedure");
    if (EatWord("Const")) {
      ConstList(proc_->locals, false);
      return;
    }
    if (EatWord("ReDim")) {
      ReDimStatement(line);
      return;
    }
    if (EatWord("Erase")) {
      // One instruction for each array in the list.
      do Emit(Op::Erase, line).a = Expression();
      while (EatOp(","));
      ExpectEndOfStatement();
      return;
    }
    if (EatWord("Set")) {
      // Chain reads the target because Expression would take the = for a comparison.
      ExprPtr target = Chain(false);
      ExpectOp("=");
      Instr& i = Emit(Op::Set, line);
      i.a = std::move(target);
      i.b = Expression();
      ExpectEndOfStatement();
      return;
    }
    if (EatWord("Let")) {
      ExprPtr target = Chain(false);
      ExpectOp("=");
      Instr& i = Emit(Op::Let, line);
      i.a = std::move(target);
      i.b = Expression();
      ExpectEndOfStatement();
      return;
    }
    if (EatWord("Call")) {
      // The arguments are part of the chain here, so they stay in the callee's node and
      // explicitArgs is not set.
      ExprPtr callee = Chain(false);
      Instr& i = Emit(Op::Eval, line);
      i.a = std::move(callee);
      ExpectEndOfStatement();
      return;
    }
    if (EatWord("If")) return IfStatement(line);
    if (AtWord("ElseIf") || (AtWord("Else") && singleLineIf_ == 0)) return ElseStatement(line);
    if (EatWord("For")) return ForStatement(line);
    if (EatWord("Next")) return NextStatement(line);
    if (EatWord("Do")) return DoStatement(line);
    if (EatWord("Loop")) return LoopStatement(line);
    if (EatWord("While")) {
      BlockState b = NewBlock(Block::While);
      // The top is marked before the test is emitted, so Wend jumps back to evaluate the condition
      // again.
      b.start = Here();
      Instr& test = Emit(Op::JumpIfNot, line);
      test.a = Expression();
      b.endJumps.push_back(Here() - 1);
      Push(std::move(b));
      ExpectEndOfStatement();
      return;
    }
    if (EatWord("Wend")) {
      BlockState& b = Top(Block::While, "Wend without While");
      Emit(Op::Jump, line).target = b.start;
      // Runs after the jump back is emitted, so the failed test lands just beyond it.
      CloseLoop(b);
      blocks_.pop_back();
      ExpectEndOfStatement();
      return;
    }
    if (EatWord("Select")) return SelectStatement(line);
    if (EatWord("Case")) return CaseStatement(line);
    if (EatWord("With")) {
      BlockState b = NewBlock(Block::With);
      b.slot = Hidden(1);
      Instr& i = Emit(Op::WithBegin, line);
      i.a = Expression();
      i.slot = b.slot;
      // Pushed after the object's expression is parsed, so in a nested "With .Item" the leading
      // dot still refers to the outer With.
      withSlots_.push_back(b.slot);
      Push(std::move(b));
      ExpectEndOfStatement();
      return;
    }
    if (EatWord("Exit")) return ExitStatement(line);
    if (EatWord("GoTo")) {
      Instr& i = Emit(Op::Jump, line);
      i.label = LabelName();
      ExpectEndOfStatement();
      return;
    }
    if (EatWord("On")) {
      ExpectWord("Error");
      // The mode says what follows an error: 0 turns handling off (GoTo 0), 1 goes to a label and
      // 2 continues with the next statement.
      Instr& i = Emit(Op::OnError, line);
      if (EatWord("Resume")) {
        ExpectWord("Next");
        i.mode = 2;
      } else {
        ExpectWord("GoTo");
        if (At(Tok::Integer) && Cur().integer == 0) {
          Next();
          i.mode = 0;
        } else {
          i.mode = 1;
          i.label = LabelName();
        }
      }
      ExpectEndOfStatement();
      return;
    }
    if (EatWord("Resume")) {
      // Plain Resume and Resume 0 leave mode as it starts; Resume Next sets 1 and a label sets 2.
      Instr& i = Emit(Op::Resume, line);
      if (EatWord("Next")) i.mode = 1;
      else if (At(Tok::Integer) && Cur().integer == 0) Next();
      else if (!AtEndOfStatement()) {
        i.mode = 2;
        i.label = LabelName();
      }
      ExpectEndOfStatement();
      return;
    }
    if (AtWord("End")) {
      if (PeekWord(1, "If")) return EndIf(line);
      if (PeekWord(1, "Select")) return EndSelect(line);
      if (PeekWord(1, "With")) {
        Next();
        Next();
        BlockState& b = Top(Block::With, "End With without With");
        Emit(Op::WithEnd, line).slot = b.slot;
        // Keeps withSlots_ in step with the With blocks on the stack.
        withSlots_.pop_back();
        blocks_.pop_back();
        ExpectEndOfStatement();
        return;
      }
      Next();
      Emit(Op::End, line);
      ExpectEndOfStatement();
      return;
    }
    if (AtWord("Debug") && Peek().kind == Tok::Operator && Peek().text == "." && PeekWord(2, "Print")) {
      Next();
      Next();
      Next();
      PrintStatement(line);
      return;
    }
    // These words are not reserved. "Line = 3" remains an assignment, while a bare Close, "Kill
    // path" and "Close #1" are refused.
    for (const char* word : {"Open", "Close", "Input", "Line", "Write", "Get", "Put", "Kill", "GoSub", "Return"})
      if (AtWord(word) && (Peek().kind == Tok::EndOfStatement || Peek().kind != Tok::Operator ||
                           Peek().text == "#"))
        Fail(std::string("'") + word + "' is not offered");
    if (AtWord("Sub") || AtWord("Function")) Fail("Invalid inside procedure");
    (void)inProcedure;
    // An assignment or a call.
    ExprPtr head = Chain(true);
    // The first = assigns and later ones compare: "a = b = c" stores the result of b = c in a.
    if (EatOp("=")) {
      Instr& i = Emit(Op::Let, line);
      i.a = std::move(head);
      i.b = Expression();
      ExpectEndOfStatement();
      return;
    }
    if (head->kind == ExprKind::Literal || head->kind == ExprKind::Binary || head->kind == ExprKind::Unary)
      Fail("Expected: statement");
    Instr& i = Emit(Op::Eval, line);
    if (!AtEndOfStatement()) {
      // Arguments written without enclosing parentheses go into the instruction's list, not the
      // callee's node. "Foo (x)" comes this way too, because the space ended the chain; x then
      // already sits in a Paren node.
      i.explicitArgs = true;
      ArgumentList(i.list, /*closing=*/"");
    } else if (head->hasArgs && head->args.size() == 1 && head->args[0] &&
               head->args[0]->kind != ExprKind::Paren) {
      // "Foo(x)" as a statement passes (x): by value.
      auto paren = std::make_unique<Expr>();
      paren->kind = ExprKind::Paren;
      paren->line = line;
      paren->left = std::move(head->args[0]);
      head->args[0] = std::move(paren);
    }
    i.a = std::move(head);
    ExpectEndOfStatement();
  }

  void DefineLabel(const std::string& name) {
    const std::string key = LowerName(name);
    if (proc_->labels.count(key)) Fail("Duplicate label");
    // The label stands for the next instruction to be emitted. One just before End Sub therefore
    // gets an index equal to the code's length.
    proc_->labels[key] = Here();
  }
  // Returns the text only. A number is written in decimal, the same form in which DefineLabel
  // receives it.
  std::string LabelName() {
    if (At(Tok::Integer)) {
      std::string n = std::to_string(Cur().integer);
      Next();
      return n;
    }
    return Identifier();
  }

  void ReDimStatement(int line) {
    const bool preserve = EatWord("Preserve");
    do {
      // Each array gets its own instruction, and Preserve applies to all of them.
      Instr& i = Emit(Op::ReDim, line);
      i.preserve = preserve;
      if (!At(Tok::Name)) Fail("Expected: identifier");
      auto target = std::make_unique<Expr>();
      target->kind = ExprKind::Name;
      target->line = line;
      target->text = Cur().text;
      Next();
      ExpectOp("(");
      std::vector<std::pair<ExprPtr, ExprPtr>> bounds;
      Bounds(bounds);
      ExpectOp(")");
      // The pairs are laid flat, two entries per dimension: "a(5, 1 To 3)" gives null, 5, 1, 3.
      for (auto& [lo, hi] : bounds) {
        i.list.push_back(std::move(lo));
        i.list.push_back(std::move(hi));
      }
      i.a = std::move(target);
      if (EatWord("As")) i.type = TypeName();
    } while (EatOp(","));
    ExpectEndOfStatement();
  }

  void IfStatement(int line) {
    ExprPtr cond = Expression();
    ExpectWord("Then");
    // What follows Then decides the form: a line end opens a block, anything else makes it a
    // one-line If.
    if (!At(Tok::EndOfStatement) || !Cur().lineEnd) {
      if (At(Tok::EndOfStatement)) Next();  // "If c Then: x" keeps to one line
      // One-line If: statements to the line's end, an Else part after them.
      Instr& test = Emit(Op::JumpIfNot, line);
      test.a = std::move(cond);
      // For "If c Then A Else B" with one instruction per part, the test is 0, A is 1, the jump
      // over B is 2 and B is 3. The test's target becomes 3 and the jump's becomes 4.
      const int testAt = Here() - 1;
      ++singleLineIf_;
      SingleLineStatements();
      int skipElse = -1;
      if (EatWord("Else")) {
        skipElse = Here();
        Emit(Op::Jump, line);
        proc_->code[testAt].target = Here();
        SingleLineStatements();
        proc_->code[skipElse].target = Here();
      } else {
        proc_->code[testAt].target = Here();
      }
      --singleLineIf_;
      if (At(Tok::EndOfStatement)) Next();
      return;
    }
    Next();
    BlockState b = NewBlock(Block::If);
    Instr& test = Emit(Op::JumpIfNot, line);
    test.a = std::move(cond);
    // The test's target is unknown until the next ElseIf, Else or End If.
    b.pendingTest = Here() - 1;
    Push(std::move(b));
  }
  void SingleLineStatements() {
    while (!At(Tok::EndOfText)) {
      if (AtWord("Else")) return;
      if (At(Tok::EndOfStatement)) {
        // The line end is left for the caller, while a ':' is skipped and the line goes on.
        if (Cur().lineEnd) return;
        Next();
        continue;
      }
      // "If c Then 10" jumps to a line number.
      if (At(Tok::Integer)) {
        // The label is resolved in Finish, like that of a written GoTo.
        Emit(Op::Jump, Cur().line).label = std::to_string(Cur().integer);
        Next();
        continue;
      }
      const size_t depth = blocks_.size();
      Statement(true);
      // A changed depth means the statement opened or closed a block, whose other half could not
      // be on this line.
      if (blocks_.size() != depth) Fail("Block statements cannot stand in a one-line If");
    }
  }
  void ElseStatement(int line) {
    BlockState& b = Top(Block::If, AtWord("Else") ? "Else without If" : "ElseIf without If");
    if (b.sawElse) Fail("Else after Else");
    // The finished branch needs its jump to End If first. Only then is the failed test pointed at
    // Here(), past that jump; the other way round it would land on the jump and skip the new
    // branch.
    b.endJumps.push_back(Here());
    Emit(Op::Jump, line);
    proc_->code[b.pendingTest].target = Here();
    // With -1 no test is open. The sawElse check above keeps that value from being used as an
    // index by a later branch.
    b.pendingTest = -1;
    if (EatWord("ElseIf")) {
      Instr& test = Emit(Op::JumpIfNot, line);
      test.a = Expression();
      b.pendingTest = Here() - 1;
      ExpectWord("Then");
    } else {
      Next();
      b.sawElse = true;
    }
    ExpectEndOfStatement();
  }
  void EndIf(int) {
    Next();
    Next();
    BlockState& b = Top(Block::If, "End If without block If");
    // Without an Else the last failed test ends up here. For If a, A, ElseIf b, B: test a is 0 and
    // goes to 3, A is 1, the jump is 2 and goes to 5, test b is 3 and goes to 5, B is 4.
    if (b.pendingTest >= 0) proc_->code[b.pendingTest].target = Here();
    for (int j : b.endJumps) proc_->code[j].target = Here();
    blocks_.pop_back();
    ExpectEndOfStatement();
  }

  void ForStatement(int line) {
    if (EatWord("Each")) {
      BlockState b = NewBlock(Block::ForEach);
      b.slot = Hidden(2);
      Instr& init = Emit(Op::ForEachInit, line);
      // Read before Chain consumes the token; NextStatement compares it with the name after Next.
      b.counterName = Cur().text;
      init.a = Chain(false);
      ExpectWord("In");
      init.b = Expression();
      init.slot = b.slot;
      b.endJumps.push_back(Here() - 1);  // the init jumps past the loop when empty
      // The top of the loop is the first instruction after the init, so the collection is
      // evaluated once.
      b.start = Here();
      Push(std::move(b));
      ExpectEndOfStatement();
      return;
    }
    BlockState b = NewBlock(Block::For);
    b.slot = Hidden(2);
    Instr& init = Emit(Op::ForInit, line);
    b.counterName = Cur().text;
    init.a = Chain(false);
    ExpectOp("=");
    init.b = Expression();
    ExpectWord("To");
    init.c = Expression();
    // d stays null when no Step is written.
    if (EatWord("Step")) init.d = Expression();
    init.slot = b.slot;
    b.endJumps.push_back(Here() - 1);
    // Next jumps here and not to the init, so start, limit and step are evaluated once, before the
    // first turn.
    b.start = Here();
    Push(std::move(b));
    ExpectEndOfStatement();
  }
  void NextStatement(int line) {
    // "Next j, i" closes two loops, the innermost first, and each name must match its own loop.
    do {
      if (blocks_.empty() || (blocks_.back().kind != Block::For && blocks_.back().kind != Block::ForEach))
        Fail("Next without For");
      BlockState& b = blocks_.back();
      if (At(Tok::Name) && !AtWord("Else")) {
        if (!SameName(Cur().text, b.counterName)) Fail("Invalid Next control variable reference");
        Next();
      }
      // Both loop kinds share this path. The slot leads back to the state the init instruction set
      // up.
      Instr& next = Emit(b.kind == Block::For ? Op::ForNext : Op::ForEachNext, line);
      next.slot = b.slot;
      next.target = b.start;
      // The counter is assigned through the init instruction's target expression.
      CloseLoop(b);
      blocks_.pop_back();
    } while (EatOp(","));
    ExpectEndOfStatement();
  }
  // Points the opening test or init and each Exit jump at the next instruction. Call it after the
  // loop's own last jump is emitted, or they would land on that jump and run the loop again.
  void CloseLoop(BlockState& b) {
    for (int j : b.endJumps) proc_->code[j].target = Here();
  }
  void DoStatement(int line) {
    BlockState b = NewBlock(Block::Do);
    b.start = Here();
    if (AtWord("While") || AtWord("Until")) {
      const bool until = AtWord("Until");
      Next();
      Instr& test = Emit(Op::JumpIfNot, line);
      test.a = Expression();
      test.mode = until ? 1 : 0;  // Until: leave when true
      b.endJumps.push_back(Here() - 1);
    }
    Push(std::move(b));
    ExpectEndOfStatement();
  }
  void LoopStatement(int line) {
    BlockState& b = Top(Block::Do, "Loop without Do");
    if (AtWord("While") || AtWord("Until")) {
      const bool until = AtWord("Until");
      Next();
      // The same JumpIfNot as in DoStatement, but here it jumps to the top instead of out, so the
      // modes are the other way round.
      Instr& test = Emit(Op::JumpIfNot, line);
      test.a = Expression();
      // Back to the top while the condition holds (While) or fails (Until).
      test.mode = until ? 0 : 1;
      test.target = b.start;
    } else {
      Emit(Op::Jump, line).target = b.start;
    }
    CloseLoop(b);
    blocks_.pop_back();
    ExpectEndOfStatement();
  }
  void ExitStatement(int line) {
    if (EatWord("Sub") || EatWord("Function") || EatWord("Property")) {
      Emit(Op::ExitProc, line);
      ExpectEndOfStatement();
      return;
    }
    const bool isFor = AtWord("For");
    if (!isFor && !AtWord("Do")) Fail("Expected: Do or For or Sub or Function");
    Next();
    // Searches outwards from the innermost block and passes over other kinds, so Exit For inside
    // an If or a Do leaves the enclosing For. The jump joins that loop's endJumps and gets its
    // target when the loop closes.
    for (auto it = blocks_.rbegin(); it != blocks_.rend(); ++it) {
      const bool match = isFor ? (it->kind == Block::For || it->kind == Block::ForEach) : it->kind == Block::Do;
      if (match) {
        it->endJumps.push_back(Here());
        Emit(Op::Jump, line);
        ExpectEndOfStatement();
        return;
      }
    }
    Fail(isFor ? "Exit For not within For...Next" : "Exit Do not within Do...Loop");
  }

  void SelectStatement(int line) {
    ExpectWord("Case");
    BlockState b = NewBlock(Block::Select);
    b.slot = Hidden(1);
    // The value is evaluated once into a hidden slot, and each Case tests against that slot.
    Instr& store = Emit(Op::SelectStore, line);
    store.a = Expression();
    store.slot = b.slot;
    Push(std::move(b));
    ExpectEndOfStatement();
  }
  void CaseStatement(int line) {
    BlockState& b = Top(Block::Select, "Case without Select Case");
    if (b.sawElse) Fail("Case after Case Else");
    // The first Case has no branch before it to close, hence no jump.
    if (b.anyCase) {
      b.endJumps.push_back(Here());
      Emit(Op::Jump, line);
    }
    // A failed test continues at the next Case. With Case 1, A, Case Else, B: the store is 0, the
    // test is 1 and goes to 4, A is 2, the jump is 3 and goes to 5, B is 4.
    if (b.pendingTest >= 0) proc_->code[b.pendingTest].target = Here();
    b.pendingTest = -1;
    b.anyCase = true;
    if (EatWord("Else")) {
      b.sawElse = true;
      ExpectEndOfStatement();
      return;
    }
    // One instruction holds all clauses of the line: "Case 1 To 5, Is > 10, 20" gives a range, a
    // comparison and a plain value.
    Instr& test = Emit(Op::CaseTest, line);
    test.slot = b.slot;
    do {
      CaseClause c;
      if (EatWord("Is")) {
        c.kind = CaseClause::Is;
        static const struct {
          const char* op;
          BinOp bin;
        } kOps[] = {{"=", BinOp::Eq}, {"<>", BinOp::Ne}, {"<", BinOp::Lt}, {"<=", BinOp::Le}, {">", BinOp::Gt}, {">=", BinOp::Ge}};
        bool found = false;
        for (const auto& o : kOps)
          if (EatOp(o.op)) {
            c.op = o.bin;
            found = true;
            break;
          }
        if (!found) Fail("Expected: comparison operator");
        c.a = Expression();
      } else {
        c.a = Expression();
        if (EatWord("To")) {
          c.kind = CaseClause::Range;
          c.b = Expression();
        }
      }
      test.cases.push_back(std::move(c));
    } while (EatOp(","));
    b.pendingTest = Here() - 1;
    ExpectEndOfStatement();
  }
  void EndSelect(int) {
    Next();
    Next();
    BlockState& b = Top(Block::Select, "End Select without Select Case");
    // When no Case matched and there is no Case Else, the last failed test arrives here.
    if (b.pendingTest >= 0) proc_->code[b.pendingTest].target = Here();
    for (int j : b.endJumps) proc_->code[j].target = Here();
    blocks_.pop_back();
    ExpectEndOfStatement();
  }

  void PrintStatement(int line) {
    // list and separators grow together: a separator belongs to the item at the same index, and 0
    // means none followed. "a,,b" is stored as a with ',', a null item with ',' and b with 0.
    Instr& i = Emit(Op::Print, line);
    while (!AtEndOfStatement()) {
      if (EatOp(";")) {
        if (i.separators.empty()) i.list.push_back(nullptr), i.separators.push_back(';');
        else i.separators.back() = ';';
        continue;
      }
      if (EatOp(",")) {
        if (i.separators.empty() || i.separators.back() != 0) i.list.push_back(nullptr), i.separators.push_back(',');
        else i.separators.back() = ',';
        continue;
      }
      i.list.push_back(Expression());
      i.separators.push_back(0);
    }
    ExpectEndOfStatement();
  }

  // ---- expressions ----
  void Enter() {
    // Bounds the recursion, so deeply nested text gives a compile error instead of exhausting the
    // stack. One pair of parentheses costs sixteen levels: Expression, fourteen of Binary and
    // Primary.
    if (++depth_ > kMaxNesting) Fail("Expression too complex");
  }
  // Lowers the count on each way out of the method, early returns and exceptions included. It is
  // created after Enter has raised the count.
  struct Leave {
    int& d;
    ~Leave() { --d; }
  };

  void ArgumentList(std::vector<ExprPtr>& args, const char* closing) {
    // An empty closing text means a call without parentheses, whose list runs to the end of the
    // statement.
    const bool parens = closing[0] != 0;
    if (parens && AtOp(closing)) return;
    for (;;) {
      if (AtOp(",")) {
        // Omitted arguments keep their place as null: "(1,,3)" gives 1, null, 3.
        args.push_back(nullptr);  // omitted
        Next();
        continue;
      }
      if ((parens && AtOp(closing)) || (!parens && AtEndOfStatement())) {
        args.push_back(nullptr);  // a trailing comma omits the last argument
        return;
      }
      if (At(Tok::Name) && Peek().kind == Tok::Operator && Peek().text == ":=") Fail("Named arguments are not offered");
      args.push_back(Expression());
      if (args.size() > 64) Fail("Too many arguments");
      if (!EatOp(",")) return;
    }
  }

  ExprPtr Node(ExprKind kind) {
    auto e = std::make_unique<Expr>();
    e->kind = kind;
    // Takes the line from the current token, so binary operators make their node before calling
    // Next.
    e->line = Cur().line;
    return e;
  }

  // A chain of names, members and argument lists. statementHead: a "(" after
  // white space ends the chain (it begins the arguments of a call).
  ExprPtr Chain(bool statementHead) {
    Enter();
    Leave leave{depth_};
    ExprPtr e;
    if (AtOp(".")) {
      // A leading dot needs an enclosing With and binds to the innermost one.
      if (withSlots_.empty()) Fail("Invalid or unqualified reference");
      Next();
      e = Node(ExprKind::Member);
      e->withSlot = withSlots_.back();
      if (!At(Tok::Name)) Fail("Expected: identifier");
      e->text = Cur().text;
      Next();
    } else if (At(Tok::Name)) {
      if (AtWord("Me")) Fail("'Me' is not offered");
      if (Reserved(Cur().text)) Fail("Expected: expression");
      e = Node(ExprKind::Name);
      e->text = Cur().text;
      // Only $ stays part of the name, so Left$ and Left remain different texts; other type
      // characters are dropped.
      if (Cur().suffix == '$') e->text += '$';
      Next();
    } else {
      if (statementHead) Fail("Expected: statement");
      // A literal or parenthesis goes to Primary. Primary comes back here only for a name or a
      // dot, so the two do not call each other endlessly.
      return Primary();
    }
    for (;;) {
      if (AtOp("(") && !(statementHead && Cur().spaceBefore)) {
        Next();
        // A second argument list applies to the result of the first: "f(1)(2)" becomes an Index
        // node with f(1) on its left and 2 as its argument.
        if (e->hasArgs) {
          auto index = Node(ExprKind::Index);
          index->left = std::move(e);
          e = std::move(index);
        }
        e->hasArgs = true;
        ArgumentList(e->args, ")");
        ExpectOp(")");
        continue;
      }
      // The dot must touch what comes before it. In "Foo .Bar" inside a With, .Bar is an argument
      // of Foo and not its member.
      if (AtOp(".") && !Cur().spaceBefore) {
        Next();
        if (!At(Tok::Name)) Fail("Expected: identifier");
        auto member = Node(ExprKind::Member);
        member->text = Cur().text;
        Next();
        member->left = std::move(e);
        e = std::move(member);
        continue;
      }
      return e;
    }
  }

  ExprPtr Primary() {
    Enter();
    Leave leave{depth_};
    if (At(Tok::Integer)) {
      auto e = Node(ExprKind::Literal);
      const LONGLONG v = Cur().integer;
      e->integer = v;
      // Without a type character the size decides: 32767 is an Integer, 32768 a Long. Larger whole
      // numbers than a Long holds come from the lexer as Real.
      e->literalType = Cur().suffix == '&' ? VT_I4 : Cur().suffix == '%' ? VT_I2 : (v >= -32768 && v <= 32767) ? VT_I2 : VT_I4;
      if (Cur().suffix == '%' && (v < -32768 || v > 32767)) Fail("Overflow");
      Next();
      return e;
    }
    if (At(Tok::Real)) {
      auto e = Node(ExprKind::Literal);
      e->real = Cur().real;
      // 'D' is the lexer's mark for a date literal; a Real with no suffix or with # is a Double.
      e->literalType = Cur().suffix == '!' ? VT_R4 : Cur().suffix == '@' ? VT_CY : Cur().suffix == 'D' ? VT_DATE : VT_R8;
      Next();
      return e;
    }
    if (At(Tok::String)) {
      auto e = Node(ExprKind::Literal);
      e->literalType = VT_BSTR;
      e->text = Cur().text;
      Next();
      return e;
    }
    if (EatOp("(")) {
      // The parentheses are kept as a node, because around an argument they mean passing by value.
      auto e = Node(ExprKind::Paren);
      e->left = Expression();
      ExpectOp(")");
      return e;
    }
    if (AtWord("True") || AtWord("False")) {
      auto e = Node(ExprKind::Literal);
      e->literalType = VT_BOOL;
      // True is -1, all bits set.
      e->integer = AtWord("True") ? -1 : 0;
      Next();
      return e;
    }
    if (EatWord("Nothing")) return Node(ExprKind::Nothing);
    if (AtWord("New")) Fail("'New' is not offered");
    if (At(Tok::Name) || AtOp(".")) {
      if (At(Tok::Name) && Reserved(Cur().text)) Fail("Expected: expression");
      return Chain(false);
    }
    Fail("Expected: expression");
  }

  // Precedence, lowest first: Imp, Eqv, Xor, Or, And, Not, comparisons, &, + -, Mod, \, * /, unary -, ^.
  ExprPtr Expression() {
    Enter();
    Leave leave{depth_};
    return Binary(0);
  }
  // Levels 0 to 13 follow the list above, from Imp to ^. Each binary level reads its operands from
  // the next higher level and loops, so equal operators group to the left: 8 - 3 - 2 is (8 - 3) -
  // 2 = 3.
  ExprPtr Binary(int level) {
    Enter();
    Leave leave{depth_};
    if (level == 5) {  // Not
      if (AtWord("Not")) {
        auto e = Node(ExprKind::Unary);
        Next();
        e->unOp = UnOp::Not;
        // Not takes in a whole comparison: "Not a = b" is Not (a = b).
        e->left = Binary(5);
        return e;
      }
      return Binary(6);
    }
    if (level == 12) {  // unary minus, above which only ^
      if (AtOp("-") || AtOp("+")) {
        const bool neg = AtOp("-");
        auto e = Node(ExprKind::Unary);
        Next();
        // The operand includes any ^, so -2 ^ 2 is -(2 ^ 2) = -4. A unary plus leaves no node
        // behind.
        ExprPtr operand = Binary(12);
        if (!neg) return operand;
        e->unOp = UnOp::Neg;
        e->left = std::move(operand);
        return e;
      }
      return Binary(13);
    }
    if (level == 13) {  // ^, left-associative, its right side may be negated
      ExprPtr left = Primary();
      // Groups to the left: 2 ^ 3 ^ 2 is 8 ^ 2 = 64.
      while (AtOp("^")) {
        auto e = Node(ExprKind::Binary);
        Next();
        e->binOp = BinOp::Pow;
        e->left = std::move(left);
        if (AtOp("-")) {
          auto neg = Node(ExprKind::Unary);
          Next();
          neg->unOp = UnOp::Neg;
          neg->left = Primary();
          e->right = std::move(neg);
        } else {
          e->right = Primary();
        }
        left = std::move(e);
      }
      return left;
    }
    ExprPtr left = Binary(level + 1);
    for (;;) {
      BinOp op;
      // MatchOperator only looks. The token is consumed below, after the node has taken its line.
      if (!MatchOperator(level, &op)) return left;
      auto e = Node(ExprKind::Binary);
      Next();
      e->binOp = op;
      e->left = std::move(left);
      e->right = Binary(level + 1);
      left = std::move(e);
    }
  }
  // Writes *op only when it returns true; the comma expressions assign and return in one step.
  bool MatchOperator(int level, BinOp* op) const {
    switch (level) {
      case 0: if (AtWord("Imp")) return *op = BinOp::Imp, true; return false;
      case 1: if (AtWord("Eqv")) return *op = BinOp::Eqv, true; return false;
      case 2: if (AtWord("Xor")) return *op = BinOp::Xor, true; return false;
      case 3: if (AtWord("Or")) return *op = BinOp::Or, true; return false;
      case 4: if (AtWord("And")) return *op = BinOp::And, true; return false;
      case 6:
        if (AtOp("=")) return *op = BinOp::Eq, true;
        if (AtOp("<>")) return *op = BinOp::Ne, true;
        if (AtOp("<")) return *op = BinOp::Lt, true;
        if (AtOp("<=")) return *op = BinOp::Le, true;
        if (AtOp(">")) return *op = BinOp::Gt, true;
        if (AtOp(">=")) return *op = BinOp::Ge, true;
        if (AtWord("Is")) return *op = BinOp::Is, true;
        if (AtWord("Like")) return *op = BinOp::Like, true;
        return false;
      case 7: if (AtOp("&")) return *op = BinOp::Concat, true; return false;
      case 8:
        if (AtOp("+")) return *op = BinOp::Add, true;
        if (AtOp("-")) return *op = BinOp::Sub, true;
        return false;
      case 9: if (AtWord("Mod")) return *op = BinOp::Mod, true; return false;
      case 10: if (AtOp("\\")) return *op = BinOp::IntDiv, true; return false;
      case 11:
        if (AtOp("*")) return *op = BinOp::Mul, true;
        if (AtOp("/")) return *op = BinOp::Div, true;
        return false;
      default: return false;
    }
  }

  // Labels resolved; a GoTo to no label fails with its line.
  void Finish(Procedure& proc) {
    // Instructions without a label keep the targets their blocks gave them. The lookup uses the
    // lowered name, so GoTo ignores case.
    for (Instr& i : proc.code) {
      if (i.label.empty()) continue;
      auto it = proc.labels.find(LowerName(i.label));
      // Thrown directly and not through Fail, since the cursor is already past the jump that is at
      // fault.
      if (it == proc.labels.end()) throw CompileError("Label not defined", i.line);
      i.target = it->second;
    }
  }

  std::vector<Token> t_;
  size_t pos_ = 0;
  Module& m_;
  // Points into a procedure not yet in the module; null between procedures.
  Procedure* proc_ = nullptr;
  std::vector<BlockState> blocks_;
  // The hidden slots of the open With blocks, innermost last.
  std::vector<int> withSlots_;
  int singleLineIf_ = 0;
  // Shared by all expression methods, so it counts their nesting together.
  int depth_ = 0;
};

// Keeps the text by line, without line breaks. A last line without a break is added if it holds
// anything.
void SplitLines(Module& m, std::string_view source) {
  std::string line;
  for (char c : source) {
    if (c == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      m.lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) m.lines.push_back(line);
}

}  // namespace

// The source lines are stored before parsing. When Tokenize or the parser throws, the module is
// freed on the way out.
std::unique_ptr<Module> ParseModule(std::string_view name, std::string_view source) {
  auto module = std::make_unique<Module>();
  module->name = std::string(name);
  SplitLines(*module, source);
  Parser parser(Tokenize(source), *module);
  parser.ParseModuleBody();
  return module;
}

// The statements end up in a single procedure named "(line)", the last entry of the module's list.
std::unique_ptr<Module> ParseLine(std::string_view line) {
  auto module = std::make_unique<Module>();
  module->name = "(line)";
  SplitLines(*module, line);
  Parser parser(Tokenize(line), *module);
  parser.ParseLineBody();
  return module;
}

}  // namespace yrel::vba::basic
