#pragma once
// The macro language's interpreter: a program of modules bound together
// (names resolved once: locals, then the module's, then other modules'
// public ones, built-ins, constants, then the host's global objects), the
// state of its module variables, and the run of one procedure. Objects are
// called by late binding only: GetIDsOfNames (cached per call site and
// object class) and Invoke, variables going by reference as VT_BYREF of
// their type, array elements pointing into their SAFEARRAY.
//
// A stop (the host's stop generation moving on) ends the run at the next
// statement with error 18, which no handler takes. Procedure calls nest at
// most kMaxCallDepth deep (error 28) and arrays hold at most
// kMaxArrayBytes (error 7).
//
// Owner: the engine's project. Threads: the thread that runs it; only the
// stop generation is read from others.
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/com/Dispatch.h"
#include "platform/vba/basic/BasicAst.h"
#include "platform/vba/basic/BasicError.h"
#include "platform/vba/basic/BasicValue.h"

namespace yrel::vba::basic {

inline constexpr int kMaxCallDepth = 200;
inline constexpr ULONGLONG kMaxArrayBytes = 256ull << 20;

// What the interpreter asks of the engine around it.
class RuntimeHost {
 public:
  virtual ~RuntimeHost() = default;
  // A named constant of the host (by lower-case name).
  virtual bool FindConstant(const std::string& lowerName, VARIANT* value) = 0;
  // A global name: *object (a reference for the caller) is the object the
  // name stands for (*isMember false) or whose member it is (DISPID in *dispid).
  virtual bool FindGlobal(const std::string& name, IDispatch** object, DISPID* dispid, bool* isMember) = 0;
  // A class name for "As": false when unknown; *iid its default interface (null: not checked).
  virtual bool FindClass(const std::string& lowerName, const IID** iid) = 0;
  // The class name of an object of the host, as "As" takes it (TypeName);
  // false when the object is of no class the host names.
  virtual bool ClassNameOf(IDispatch*, std::string*) { return false; }
  virtual void Print(const std::string& line) = 0;
  virtual void DoEvents() = 0;
  // Called about every 50 ms of a run: native input is taken.
  virtual void KeepInputAlive() = 0;
  virtual int ShowBox(const std::string& text, UINT style, const std::string& title) = 0;
  virtual bool InputBox(const std::string& prompt, const std::string& title, const std::string& initial,
                        std::string* answer) = 0;
  // The generation of stop requests; a run ends when it moves on from the
  // generation its outermost call started at.
  virtual unsigned StopGeneration() const = 0;
  virtual unsigned StartGeneration() const { return StopGeneration(); }
  // The counter StopGeneration reads, when the interpreter may read it
  // itself on every statement (null: StopGeneration is asked).
  virtual const std::atomic<unsigned>* StopCounter() const { return nullptr; }
};

// The language's Err object.
struct ErrState {
  LONG number = 0;
  std::string description;
  std::string source;
  void Clear() { *this = ErrState{}; }
};

// The outcome of a run.
struct RunResult {
  bool ok = true;
  bool stopped = false;  // ended by a stop request (error 18)
  bool ended = false;    // ended by End
  LONG number = 0;
  std::string description;
  std::string module, procedure;
  int line = 0;
};

class Program {
 public:
  explicit Program(RuntimeHost& host);
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Modules by name (case-insensitive); adding one of an existing name replaces it.
  Module* AddModule(std::unique_ptr<Module> module);
  bool RemoveModule(const std::string& name);
  Module* FindModule(const std::string& name) const;
  const std::vector<std::unique_ptr<Module>>& Modules() const { return modules_; }

  // Binds every module (again when they changed); throws CompileError, the
  // failing module named in *module.
  void Bind(std::string* module = nullptr);
  bool IsBound() const { return bound_; }
  // Module variables back to their initial values (next run initialises them).
  void ResetState();

  Procedure* FindProcedure(Module* module, const std::string& name) const;
  // Runs a procedure without arguments (binding first when needed).
  RunResult Run(Module* module, Procedure* procedure);
  // Runs a procedure with values as arguments (by value); its result in *result.
  RunResult Call(Module* module, Procedure* procedure, std::vector<Value> args, Value* result);
  // Parses and runs one line with the project's names in sight.
  RunResult ExecuteLine(Module& line);
  bool Running() const { return depth_ > 0; }

  ErrState& Err() { return err_; }
  RuntimeHost& Host() { return host_; }

  struct Variable;
  struct Frame;

 private:
  friend class Interpreter;
  void BindModule(Module& m);
  void BindProcedure(Module& m, Procedure& p);
  void BindExpr(Module& m, Procedure* p, Expr* e);
  void InitialiseModules();
  RunResult Guarded(const std::function<void()>& body);

  RuntimeHost& host_;
  std::vector<std::unique_ptr<Module>> modules_;
  std::unordered_map<const Module*, std::vector<Variable>> moduleState_;
  std::vector<Value> constants_;  // host and built-in constants bound into programs
  bool bound_ = false;
  bool initialised_ = false;
  int depth_ = 0;
  unsigned stopGeneration_ = 0;
  const std::atomic<unsigned>* stopCounter_ = nullptr;  // the host's, for the outermost run
  ErrState err_;
  ULONGLONG lastKeepAlive_ = 0;
  unsigned statements_ = 0;
  std::string printPending_;
  unsigned runSerial_ = 0;             // of the outermost run
  std::vector<Value> runObjects_;      // global objects the run's names hold  // a Print that ended with ';' or ','
};

}  // namespace yrel::vba::basic
