// Runs the real game on the headless backend from a script of pointer moves,
// presses, keys, waits and answers, printing the game state as JSON lines.
//
// Commands, one a line ('#' starts a comment line):
//   seed N                     seed the game's random generator
//   move X Y                   move the pointer (window pixels)
//   press left|right|middle    press and release a mouse button where the pointer is
//   down left|right|middle     press a mouse button and hold it (`move` then drags)
//   up left|right|middle       release a held mouse button
//   wheel N                    turn the mouse wheel N notches (positive away from the user)
//   key CODE [shift] [ctrl] [alt]   a key-down with its virtual-key code
//   text TEXT                  text typed (the rest of the line), as a field that takes text gets it
//   wait MS                    advance the virtual clock, firing every timer as it falls due
//   box yes|no|ok [hold MS]    answer for the next message box (held open MS on the virtual clock);
//                              an answer the box has no button for is a script error
//   dialog PATH|cancel         answer for the next file dialog
//   box close, dialog close    the window is closed while the next box or dialog is open
//   replay FILE.kgs            resume a saved game at its deal and play its commands again,
//                              printing a `dump` line after the deal and after every command
//   sounds                     the sound effects played since the last `sounds`, as one JSON line
//                              (the headless backend plays none, but every one is listed)
//   dump                       the whole game state as one JSON line
//   show FIELD...              only the named fields of `dump`, in the order given, as one JSON line
//                              (for example `show ScreenMode CurrentPlayer Map`)
//   shot FILE                  the frame as a BMP picture
//   clipboard TEXT             the text the system clipboard holds (the rest of the line)
//   editor                     the editor's own state as one JSON line: symmetry, file name,
//                              undo history and the cells the last check marked
//   pad BUTTON [down|up]       a gamepad button (SDL's names: a, b, x, y, back, start, leftshoulder,
//                              rightshoulder, dpup, dpdown, dpleft, dpright), pressed and released
//                              or only pressed or released; a virtual controller is plugged in first
//   axis NAME VALUE            a gamepad stick (leftx, lefty, rightx, righty) at -32768..32767
//   pad unplug                 removes the virtual controller
//   host FILE.gjl|FILE.kgs [PORT]   hosts an online game of that level (this side plays player 1)
//                              or saved game; prints {"code": ..., "address": ...} at once
//   join CODE                  joins the online game the code names
//   await turn|connected|over|ended [MS]   waits in real time (default 10000 ms) until it is our
//                              turn online (or no turn will come: the game is over or left),
//                              both sides are there, the game is over, the connection has
//                              ended; a time-out is a script error
//   leave                      leaves the online game, telling the other side
//
// `show` knows fields that `dump` leaves out: `cursor`, the hex cursor's
// cell as [x, y], or null while the pointer, not the cursor, points; and
// `Online`: state, whether we host, our side, the peer's address, turns sent
// and received, the commands of the game, and the last message (null offline);
// a broker game adds `Stored` (commands the broker holds) and `Notice` (what
// the game says over the map while the broker is out of reach, "" otherwise).
#pragma once
#include <deque>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "shell/form.h"
#include "toolkit/gamepad.h"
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
  std::string EditorJson();
  // The named top-level fields of DumpJson, in the order given; empty when a name is unknown.
  std::string ShowJson(const std::vector<std::string>& fields, std::string* unknown = nullptr);

 private:
  tk::ModalAnswer AnswerModal(const tk::ModalRequest& request);
  void Replay(std::string path);
  void Close();
  // Waits in real time (the game's clock running along) until `what` holds; a
  // time-out is a script error.
  void Await(const std::string& what, int timeoutMs);
  std::string OnlineJson();
  std::string LanJson();
  // Plugs in the virtual controller once; its events then go through SDL to the game.
  void PlugPad();
  void DeliverPadEvents();

  std::ostream& out_;
  tk::HeadlessBackend backend_;
  std::unique_ptr<tk::Application> app_;
  std::unique_ptr<TForm1> form_;
  std::deque<tk::ModalAnswer> boxAnswers_;
  std::deque<tk::ModalAnswer> dialogAnswers_;
  int pointerX_ = 0, pointerY_ = 0;
  tk::ShiftState held_;  // mouse buttons held down
  bool started_ = false;
  bool closed_ = false;
  tk::Gamepads pads_;
  tk::VirtualPad virtualPad_;
};
