// Runs the real game on the headless backend from a script of pointer moves,
// presses, keys, waits and answers, printing the game state as JSON lines.
#pragma once
#include <deque>
#include <iosfwd>
#include <memory>
#include <string>

#include "shell/form.h"
#include "toolkit/headless_backend.h"

class ScriptRunner {
 public:
  enum Status { kOk = 0, kStartFailed = 1, kScriptError = 2, kNoAnswer = 3 };

  explicit ScriptRunner(std::ostream& out, tk::Point screen = {1024, 768});
  ~ScriptRunner();

  // Creates the main window (FormCreate); false when start-up stopped.
  bool Start();
  // Runs every line; returns a Status.
  int Run(std::istream& script);
  // One line; `lineNo` is used in error messages.
  int RunLine(const std::string& line, int lineNo);
  bool Closed() const { return closed_; }

  TForm1& Form() { return *form_; }
  tk::Application& App() { return *app_; }
  tk::HeadlessBackend& Backend() { return backend_; }
  std::string DumpJson();

 private:
  tk::ModalAnswer AnswerModal(const tk::ModalRequest& request);
  void Close();

  std::ostream& out_;
  tk::HeadlessBackend backend_;
  std::unique_ptr<tk::Application> app_;
  std::unique_ptr<TForm1> form_;
  std::deque<tk::ModalAnswer> boxAnswers_;
  std::deque<tk::ModalAnswer> dialogAnswers_;
  int pointerX_ = 0, pointerY_ = 0;
  bool started_ = false;
  bool closed_ = false;
};
