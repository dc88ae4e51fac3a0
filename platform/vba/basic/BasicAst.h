#pragma once
// The macro language's parsed form: a module of declarations and
// procedures, each procedure's statements laid out as a flat list of
// instructions with jump targets (so GoTo, Resume and the error handler are
// plain jumps), and expressions as trees. The interpreter fills each name's
// resolution once, when the project is bound for a run.
//
// Owner: the module (a project holds its modules). Threads: one run at a time.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/com/Variant.h"

struct IDispatch;

namespace yrel::vba::basic {

struct Module;
struct Procedure;

// A declared type: a scalar automation type, Variant, Object, or a class
// name (vt VT_DISPATCH with the name kept for the check at Set).
struct TypeSpec {
  VARTYPE vt = VT_VARIANT;
  std::string className;
  const IID* iid = nullptr;  // the class's default interface, filled at binding (null: not checked)
};

enum class ExprKind { Literal, Name, Member, Index, Unary, Binary, Paren, Nothing, Missing, Me };

enum class BinOp { Add, Sub, Mul, Div, IntDiv, Mod, Pow, Concat, Eq, Ne, Lt, Le, Gt, Ge, And, Or, Xor, Eqv, Imp, Is, Like };
enum class UnOp { Neg, Not };

// How a name was bound.
enum class Binding { Unbound, Local, ModuleVar, Const, Procedure, Builtin, Global, Implicit };

struct Expr;
using ExprPtr = std::unique_ptr<Expr>;

struct Expr {
  // What the interpreter reads on every evaluation comes first, so a node's
  // hot part shares a cache line or two.
  ExprKind kind = ExprKind::Literal;
  Binding binding = Binding::Unbound;  // how a name was bound, filled once
  int slot = -1;                       // Local, ModuleVar (index), Const (index)
  VARTYPE literalType = VT_EMPTY;
  BinOp binOp = BinOp::Add;
  UnOp unOp = UnOp::Neg;
  // Arguments of a Name, Member or Index that was given "( )" (null entries: omitted).
  bool hasArgs = false;
  int builtin = -1;
  LONGLONG integer = 0;
  double real = 0;
  ExprPtr left, right;  // operators' operands; Member/Index: left is the object; With-member: left null
  std::vector<ExprPtr> args;
  Module* module = nullptr;  // ModuleVar, Const, Procedure
  Procedure* procedure = nullptr;
  int withSlot = -1;  // a ".Member" inside With: the slot holding the With object
  int line = 0;
  std::string text;  // literal text, or the name of a Name or Member
  // Late binding cache: the object class (its virtual table) and DISPID.
  const void* cachedClass = nullptr;
  LONG cachedDispid = 0;
  IDispatch* cachedGlobal = nullptr;  // Global: the object (or whose member it is), held by the run
  bool cachedIsMember = false;
  unsigned cachedRun = 0;             // the run the Global cache belongs to
};

struct CaseClause {
  enum Kind { Value, Range, Is } kind = Value;
  BinOp op = BinOp::Eq;  // Is
  ExprPtr a, b;
};

enum class Op {
  Nop, Eval, Let, Set, ReDim, Erase, Jump, JumpIfNot, ForInit, ForNext, ForEachInit, ForEachNext, SelectStore,
  CaseTest, WithBegin, WithEnd, OnError, Resume, ExitProc, End, Print, RaiseCompile
};

struct VarDecl {
  std::string name;
  TypeSpec type;
  bool isArray = false;
  std::vector<std::pair<ExprPtr, ExprPtr>> bounds;  // fixed arrays: lower (may be null) and upper
  bool isPublic = false;
  int line = 0;
  bool isConst = false;
  ExprPtr constValue;
};

struct Instr {
  Op op = Op::Nop;
  int line = 0;
  ExprPtr a, b, c;  // Let/Set: a target, b value; For: a counter, b start, c end; d step
  ExprPtr d;
  std::vector<ExprPtr> list;           // Eval: arguments without parentheses; Print items; ReDim bounds
  std::vector<char> separators;        // Print: ';' ',' or 0 after each item
  std::vector<CaseClause> cases;
  bool preserve = false;               // ReDim Preserve
  bool explicitArgs = false;           // Eval: an argument list followed the callee
  int target = -1;                     // jump target (instruction index)
  int slot = -1;                       // For/Select/With hidden slot
  int mode = 0;                        // OnError: 0 GoTo 0, 1 GoTo label, 2 Resume Next; Resume: 0 Resume, 1 Next, 2 label
  std::string label;                   // GoTo/On Error/Resume label before resolution
  TypeSpec type;                       // ReDim As
};

struct Param {
  std::string name;
  bool byVal = false;
  bool optional = false;
  bool isArray = false;
  bool paramArray = false;
  TypeSpec type;
  ExprPtr defaultValue;
};

struct Procedure {
  std::string name;
  bool isFunction = false;
  bool isPublic = true;
  std::vector<Param> params;
  TypeSpec returnType;
  std::vector<VarDecl> locals;  // Dim, Static and Const of the procedure, in order
  std::vector<Instr> code;
  std::map<std::string, int> labels;  // lower-case label to instruction
  int startLine = 0;  // the Sub/Function line
  int endLine = 0;
  int slotCount = 0;  // params, result, locals, hidden slots
  int resultSlot = -1;
  int firstLocalSlot = 0;
  std::vector<std::string> slotNames;  // lower-case, by slot (hidden: empty)
  bool bound = false;
};

struct Module {
  std::string name;
  bool optionExplicit = false;
  std::vector<VarDecl> vars;    // module variables and constants, in order
  std::vector<std::unique_ptr<Procedure>> procedures;
  std::vector<std::string> lines;  // the source, by line
};

}  // namespace yrel::vba::basic
