/*
 * Plays a script against the game's form without a real window and reports on an output stream,
 * one JSON object a line. Run hands each line to RunLine, which turns it into toolkit events,
 * steps of the virtual clock or direct calls on the form, and turns exceptions into status codes.
 * Message boxes and file dialogs opened along the way come back through AnswerModal, which takes
 * its answer from queues filled by earlier lines, so an answer must stand in the script before the
 * line that opens its box. Start has to succeed before Run, and closed_ marks the form as already
 * destroyed, after which no more lines are read.
 */
#include "runner.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <istream>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include "game/saved_game.h"
#include "shell/online_games.h"
#include "toolkit/bitmap.h"

namespace {

// A mistake in the script, or a step that failed or timed out. RunLine catches it, puts the line
// number in front of the text and returns kScriptError.
struct ScriptError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
// Thrown through the form's code when a box or dialog opens with no answer queued. AnswerModal has
// printed the error by then, so RunLine only returns kNoAnswer.
struct NoAnswer : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::string Quote(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      default:
        // Without the cast, bytes from 0x80 up would be negative where char is signed, would count
        // as below 0x20 and be escaped.
        if (static_cast<unsigned char>(c) < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

const char* Bool(bool b) {
  return b ? "true" : "false";
}

// Parses a decimal number that must fill the whole word and lie within min and max, both included.
// "12x", "+5" and a value too large for long all throw ScriptError.
long Number(const std::string& word, long min, long max) {
  long value = 0;
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (ec != std::errc() || end != word.data() + word.size() || value < min || value > max) {
    throw ScriptError("bad number \"" + word + "\"");
  }
  return value;
}

const char* ResultName(tk::ModalResult r) {
  switch (r) {
    case tk::ModalResult::Yes:
      return "yes";
    case tk::ModalResult::No:
      return "no";
    case tk::ModalResult::Ok:
      return "ok";
    case tk::ModalResult::Extra:
      return "extra";
    case tk::ModalResult::Cancel:
      return "cancel";
    default:
      return "none";
  }
}

}  // namespace

// The form is built on the application and the application on the backend, so the order is fixed.
// The modal callback captures this, so the runner must stay at one address while the backend can
// call it.
ScriptRunner::ScriptRunner(std::ostream& out, tk::Point screen) : out_(out), backend_(screen) {
  app_ = std::make_unique<tk::Application>(backend_);
  form_ = std::make_unique<TForm1>(*app_);
  app_->SetMainForm(form_.get());
  Form1 = form_.get();
  backend_.OnModal = [this](const tk::ModalRequest& r) { return AnswerModal(r); };
}

// FormDestroy runs here only for a form that started and was not closed, as when the script simply
// ends; the other ways out have called it already. Form1 is cleared only if it still points to
// this runner's form.
ScriptRunner::~ScriptRunner() {
  if (started_ && !closed_) form_->FormDestroy();
  if (Form1 == form_.get()) Form1 = nullptr;
}

// Creates the form. On a toolkit error it prints the message, destroys the form at once and sets
// closed_, so that a later Run would read nothing; started_ stays false.
bool ScriptRunner::Start() {
  try {
    form_->FormCreate();
  } catch (const tk::Error& error) {
    out_ << "{\"error\": " << Quote(error.what()) << "}\n";
    form_->FormDestroy();
    closed_ = true;
    return false;
  }
  started_ = true;
  return true;
}

// Answers one modal request from the front of the matching queue: boxes and dialogs have separate
// queues, so their answers need to be in order only among their own kind. Prints what was asked
// and what was answered.
tk::ModalAnswer ScriptRunner::AnswerModal(const tk::ModalRequest& request) {
  const bool box = request.Type == tk::ModalRequest::Kind::MessageBox;
  auto& queue = box ? boxAnswers_ : dialogAnswers_;
  if (queue.empty()) {
    std::string what = box ? "message box " + Quote(request.Text) : std::string("file dialog");
    out_ << "{\"error\": " << Quote("no answer queued for the " + what) << "}\n";
    throw NoAnswer(what);
  }
  tk::ModalAnswer answer = queue.front();
  queue.pop_front();
  // The window closed while this box or dialog was open: the program ends as the real loop ends it.
  if (answer.Result == tk::ModalResult::None) {
    out_ << "{\"close\": " << (box ? "\"box " + Quote(request.Text) + "\"" : std::string("\"dialog\""))
         << "}\n";
    // Terminate only marks the end here: the form still gets an ordinary answer and finishes its
    // handler, and RunLine calls Close once the command is done.
    app_->Terminate();
    answer.Result = !box ? tk::ModalResult::Cancel : tk::ClosedAnswer(request.ButtonSet);
    return answer;
  }
  // Mended: an answer the box has no button for (OK on a Yes/No question) was taken silently as No.
  const bool extra = answer.Result == tk::ModalResult::Extra;
  const bool choice = request.ButtonSet == tk::Buttons::Choice;
  // Extra needs a box with an extra button; a Choice box takes everything else but OK. Otherwise
  // Cancel is refused, and OK must go with a box that is not YesNo. For example, "ok" on a YesNo
  // box compares true with false, which differ, so it throws; "yes" there compares false with
  // false and passes; "yes" on a plain OK box compares false with true and throws.
  if (box &&
      (extra    ? request.ExtraButton.empty()
       : choice ? answer.Result == tk::ModalResult::Ok
                : answer.Result == tk::ModalResult::Cancel ||
                      (answer.Result == tk::ModalResult::Ok) != (request.ButtonSet != tk::Buttons::YesNo))) {
    throw ScriptError(std::string("the box ") + Quote(request.Text) + " has no button \"" +
                      ResultName(answer.Result) + "\"");
  }
  if (box) {
    out_ << "{\"box\": {\"text\": " << Quote(request.Text) << ", \"caption\": " << Quote(request.Caption)
         << ", \"buttons\": "
         << (choice ? "[" + Quote(request.Choices.at(0)) + ", " + Quote(request.Choices.at(1)) + ", " +
                          Quote(Tr("Cancel")) + "]"
             : request.ButtonSet == tk::Buttons::YesNo ? "[" + Quote(Tr("Yes")) + ", " + Quote(Tr("No")) + "]"
                                                       : "[" + Quote(Tr("OK")) + "]")
         << ", \"answer\": \"" << ResultName(answer.Result) << "\"}}\n";
  } else {
    out_ << "{\"dialog\": {\"kind\": \""
         << (request.Type == tk::ModalRequest::Kind::OpenDialog ? "open" : "save")
         << "\", \"initialdir\": " << Quote(request.InitialDir) << ", \"answer\": "
         << (answer.Result == tk::ModalResult::Ok ? Quote(answer.Path) : std::string("\"cancel\"")) << "}}\n";
  }
  return answer;
}

// Ends the form in the order FormClose, then FormDestroy. Setting closed_ stops Run's loop and
// keeps the destructor from destroying the form a second time.
void ScriptRunner::Close() {
  out_ << "{\"closed\": true}\n";
  form_->FormClose();
  form_->FormDestroy();
  closed_ = true;
}

// Stops at the first line whose status is not kOk and returns that status. Blank and comment lines
// count too, so the numbers in error messages match the script. A script that ends without closing
// the window returns kOk.
int ScriptRunner::Run(std::istream& script) {
  std::string line;
  int lineNo = 0;
  while (!closed_ && std::getline(script, line)) {
    const int status = RunLine(line, ++lineNo);
    if (status != kOk) return status;
  }
  return kOk;
}

// Runs one command. Words are split at white space, but commands that take free text go back to
// the raw line to keep its spaces. Effects from before an error are not undone.
int ScriptRunner::RunLine(const std::string& line, int lineNo) {
  std::istringstream words(line);
  std::vector<std::string> w;
  for (std::string s; words >> s;) w.push_back(s);
  if (w.empty() || w[0][0] == '#') return kOk;
  try {
    const std::string& cmd = w[0];
    // n counts the command word itself, so need(3) asks for two values. Surplus words are not an
    // error.
    auto need = [&](size_t n) {
      if (w.size() < n) throw ScriptError("\"" + cmd + "\" needs " + std::to_string(n - 1) + " value(s)");
    };
    tk::Event e;
    if (cmd == "seed") {
      need(2);
      form_->Random.Seed(uint32_t(Number(w[1], 0, 4294967295L)));
    } else if (cmd == "move") {
      need(3);
      // The position is remembered because the button commands carry no coordinates and act where
      // the last move left the pointer. Passing held_ along makes a move between "down" and "up" a
      // drag.
      pointerX_ = int(Number(w[1], -100000, 100000));
      pointerY_ = int(Number(w[2], -100000, 100000));
      e.Type = tk::Event::Kind::MouseMove;
      e.X = pointerX_;
      e.Y = pointerY_;
      e.Shift = held_;
      app_->Dispatch(e);
    } else if (cmd == "press" || cmd == "down" || cmd == "up") {
      need(2);
      e.X = pointerX_;
      e.Y = pointerY_;
      if (w[1] == "left")
        e.Button = tk::MouseButton::Left;
      else if (w[1] == "right")
        e.Button = tk::MouseButton::Right;
      else if (w[1] == "middle")
        e.Button = tk::MouseButton::Middle;
      else
        throw ScriptError("unknown button \"" + w[1] + "\"");
      bool& held = e.Button == tk::MouseButton::Left    ? held_.Left
                   : e.Button == tk::MouseButton::Right ? held_.Right
                                                        : held_.Middle;
      // "press" goes through both this block and the next, while "down" and "up" take one each.
      // held is set before the MouseDown event and cleared before the MouseUp, so Shift shows the
      // state after the change.
      if (cmd != "up") {
        held = true;
        e.Type = tk::Event::Kind::MouseDown;
        e.Shift = held_;
        app_->Dispatch(e);
      }
      // The MouseDown may have ended the program, by a box answered with "close" for instance;
      // then no MouseUp is sent.
      if (cmd != "down" && !closed_ && !app_->Terminated()) {
        held = false;
        e.Type = tk::Event::Kind::MouseUp;
        e.Shift = held_;
        app_->Dispatch(e);
      }
    } else if (cmd == "wheel") {
      need(2);
      e.Type = tk::Event::Kind::MouseWheel;
      e.WheelDelta = int(Number(w[1], -1000, 1000));
      app_->Dispatch(e);
    } else if (cmd == "text") {
      // Typed text, the rest of the line (after one space), as the keyboard's text events bring it.
      const size_t at = line.find("text") + 4;
      // Only one space is dropped: "text  hi" with two spaces gives at = 4 and types " hi" from
      // index 5. A bare "text" sends an empty string.
      e.Type = tk::Event::Kind::TextInput;
      e.Text = at < line.size() ? line.substr(at + 1) : std::string();
      app_->Dispatch(e);
    } else if (cmd == "clipboard") {
      const size_t at = line.find("clipboard") + 9;
      backend_.Clipboard = at < line.size() ? line.substr(at + 1) : std::string();
    } else if (cmd == "editor") {
      out_ << EditorJson() << "\n";
    } else if (cmd == "key") {
      need(2);
      e.Type = tk::Event::Kind::KeyDown;
      e.Key = uint16_t(Number(w[1], 0, 65535));
      // Modifiers may follow the key number in any order and number, as in "key N ctrl shift".
      // They belong to this one event and are not remembered.
      for (size_t i = 2; i < w.size(); ++i) {
        if (w[i] == "shift")
          e.Shift.Shift = true;
        else if (w[i] == "ctrl")
          e.Shift.Ctrl = true;
        else if (w[i] == "alt")
          e.Shift.Alt = true;
        else
          throw ScriptError("unknown modifier \"" + w[i] + "\"");
      }
      app_->Dispatch(e);
    } else if (cmd == "wait") {
      need(2);
      // Moves the virtual clock only, so a long wait does not sleep for that time.
      app_->AdvanceBy(tk::Millis(Number(w[1], 0, 100000000)));
    } else if (cmd == "box") {
      need(2);
      tk::ModalAnswer a;
      if (w[1] == "yes")
        a.Result = tk::ModalResult::Yes;
      else if (w[1] == "no")
        a.Result = tk::ModalResult::No;
      else if (w[1] == "ok")
        a.Result = tk::ModalResult::Ok;
      else if (w[1] == "close")
        a.Result = tk::ModalResult::None;  // the window closes while the box is open
      else if (w[1] == "extra")
        a.Result = tk::ModalResult::Extra;
      else if (w[1] == "cancel")
        a.Result = tk::ModalResult::Cancel;  // a choice's Cancel
      else
        throw ScriptError("unknown box answer \"" + w[1] + "\"");
      // "box yes hold 500" sets HoldMs to 500. Without a number after it, "hold" is ignored.
      if (w.size() >= 4 && w[2] == "hold") a.HoldMs = tk::Millis(Number(w[3], 0, 100000000));
      // Nothing is checked against a box yet; whether the answer fits is seen only when a box
      // takes it from the queue, and an error then names the line that opened the box.
      boxAnswers_.push_back(a);
    } else if (cmd == "dialog") {
      need(2);
      tk::ModalAnswer a;
      if (w[1] == "cancel") {
        a.Result = tk::ModalResult::Cancel;
      } else if (w[1] == "close") {
        a.Result = tk::ModalResult::None;  // the window closes while the dialog is open
      } else {
        // The path is the rest of the line, spaces included.
        a.Result = tk::ModalResult::Ok;
        a.Path = line.substr(line.find(w[1]));
        while (!a.Path.empty() && (a.Path.back() == ' ' || a.Path.back() == '\r')) a.Path.pop_back();
      }
      dialogAnswers_.push_back(a);
    } else if (cmd == "pad" && w.size() == 2 && w[1] == "unplug") {
      // This branch has to come before the general "pad" one, which would look up "unplug" as a
      // button name and fail.
      virtualPad_.Detach();
      DeliverPadEvents();
    } else if (cmd == "pad") {
      need(2);
      const auto button = tk::pad::ButtonNamed(w[1]);
      if (!button) throw ScriptError("unknown gamepad button \"" + w[1] + "\"");
      const std::string how = w.size() > 2 ? w[2] : "";
      if (!how.empty() && how != "down" && how != "up")
        throw ScriptError("unknown button state \"" + how + "\"");
      // The pad is plugged in only after the names have been checked, so a misspelt button throws
      // without attaching anything.
      PlugPad();
      if (how != "up") {
        virtualPad_.SetButton(*button, true);
        // Events are delivered after each change, so a press and its release reach the application
        // one after the other, and the release is skipped if the press ended the program.
        DeliverPadEvents();
      }
      if (how != "down" && !closed_ && !app_->Terminated()) {
        virtualPad_.SetButton(*button, false);
        DeliverPadEvents();
      }
    } else if (cmd == "axis") {
      need(3);
      const auto axis = tk::pad::AxisNamed(w[1]);
      if (!axis) throw ScriptError("unknown gamepad axis \"" + w[1] + "\"");
      const int16_t value = int16_t(Number(w[2], -32768, 32767));
      PlugPad();
      virtualPad_.SetAxis(*axis, value);
      DeliverPadEvents();
    } else if (cmd == "replay") {
      need(2);
      Replay(line.substr(line.find(w[1])));
    } else if (cmd == "host") {
      // host FILE [PORT]: the code is printed at once (flushed), before any waiting.
      // host FILE broker: through the settings' broker; the code once the game is stored there.
      need(2);
      const bool broker = w.size() > 2 && w[2] == "broker";
      // The port is written into the form's settings and stays there for later "host" lines.
      if (w.size() > 2 && !broker) form_->Settings.OnlinePort = uint16_t(Number(w[2], 1, 65535));
      std::string error;
      if (!form_->HostGame(w[1], error, broker)) throw ScriptError(error);
      // If the broker is not reached within 10 seconds this throws, and no code line is printed.
      if (broker) Await("connected", 10000);
      out_ << "{\"code\": " << Quote(form_->Online->Code())
           << ", \"address\": " << Quote(form_->Online->Address()) << "}" << std::endl;
    } else if (cmd == "join") {
      need(2);
      std::string error;
      if (!form_->JoinGame(line.substr(line.find(w[1])), error)) throw ScriptError(error);
    } else if (cmd == "leave") {
      form_->LeaveOnline("");
    } else if (cmd == "online") {
      // The player's games on the broker, fetched now: one JSON line each.
      for (const TOnlineGameEntry& e : FetchOnlineGames(form_->Settings, 5000))
        out_ << OnlineGameJson(e) << "\n";
      // Flushed so that a program reading the output along the way gets the list now.
      out_ << std::flush;
    } else if (cmd == "await") {
      need(2);
      Await(w[1], w.size() > 2 ? int(Number(w[2], 0, 100000000)) : 10000);
    } else if (cmd == "sounds") {
      std::string list;
      for (const std::string& name : form_->Effects.TakePlayed())
        list += (list.empty() ? "" : ", ") + Quote(name);
      out_ << "{\"sounds\": [" << list << "]}\n";
    } else if (cmd == "dump") {
      out_ << DumpJson() << "\n";
    } else if (cmd == "show") {
      need(2);
      std::string unknown;
      const std::string json = ShowJson({w.begin() + 1, w.end()}, &unknown);
      // An empty string can only mean an unknown field, since a successful ShowJson returns at
      // least a pair of braces.
      if (json.empty()) throw ScriptError("unknown field \"" + unknown + "\"");
      out_ << json << "\n";
    } else if (cmd == "shot") {
      need(2);
      // Mended: right after an event the window had not drawn yet and the shot was grey. The frame
      // is drawn first, as the window draws it before showing it.
      form_->FrameTimerTimer();
      if (!tk::SaveFrame(app_->ComposeFrame(), w[1])) throw ScriptError("cannot write \"" + w[1] + "\"");
    } else {
      throw ScriptError("unknown command \"" + cmd + "\"");
    }
  } catch (const ScriptError& error) {
    out_ << "{\"error\": " << Quote("line " + std::to_string(lineNo) + ": " + error.what()) << "}\n";
    return kScriptError;
  } catch (const NoAnswer&) {
    return kNoAnswer;
  } catch (const tk::Error& error) {
    // A file that could not be read after start-up: the game's own ending, then status 1.
    out_ << "{\"error\": " << Quote(error.what()) << "}\n";
    try {
      form_->StopForBrokenFile(error.what());
    } catch (const NoAnswer&) {
      // its box had no answer queued: said above
    }
    // The form is destroyed directly and not through Close: FormClose is not called and no
    // "closed" line is printed. closed_ keeps the destructor from repeating it.
    form_->FormDestroy();
    closed_ = true;
    return kStartFailed;
  }
  // Checked only when the whole command has run, so the form is never destroyed from inside one of
  // its own event handlers.
  if (app_->Terminated() && !closed_) Close();
  return kOk;
}

// Attaches the virtual gamepad the first time a command needs it and does nothing while it is
// attached. The events of plugging in are delivered here, before the caller changes a button or
// axis.
void ScriptRunner::PlugPad() {
  if (virtualPad_.Attached()) return;
  std::string why;
  if (!pads_.Start() || !virtualPad_.Attach(&why)) throw ScriptError("no virtual gamepad: " + why);
  DeliverPadEvents();
}

// Passes on what the pads report. If one event ends the program, the rest of that batch is
// dropped.
void ScriptRunner::DeliverPadEvents() {
  for (const tk::Event& e : pads_.Poll()) {
    if (closed_ || app_->Terminated()) return;
    app_->Dispatch(e);
  }
}

// Plays a saved game again from its set-up, command by command, through the form's own PlayCommand
// and ShowCommand. It prints one dump for the set-up and one after each command, so 10 commands
// give 11 lines. Trailing spaces and a carriage return are cut from the path first.
void ScriptRunner::Replay(std::string path) {
  while (!path.empty() && (path.back() == ' ' || path.back() == '\r')) path.pop_back();
  game::SavedGame saved;
  game::Match last;
  const game::LoadError error = game::ReadSavedGameFile(path, saved, last);
  if (error != game::LoadError::None) {
    throw ScriptError("cannot replay \"" + path + "\": " + game::Describe(error));
  }
  // Copied out before Reset puts the record back to its set-up; the loop below works from this
  // copy.
  const std::vector<game::Played> played = saved.Record.Commands();
  saved.Record.Reset(saved.Record.SetUp());
  // Has to be taken before saved is moved into ResumeGame.
  const game::Match dealt = saved.Record.SetUp();
  form_->ResumeGame(std::move(saved), dealt);
  out_ << DumpJson() << "\n";
  for (const game::Played& p : played) {
    // The command that decides the game opens the game-over box: OK it.
    game::Match next = form_->MatchFromGame();
    // The command is tried on a separate Match first, which leaves the form's game alone and tells
    // whether this command will end it.
    game::Apply(next, p.Move, nullptr);
    // Put at the front, so the game-over box gets this OK and not an answer the script queued for
    // something later.
    if (next.Over) boxAnswers_.push_front(tk::ModalAnswer{tk::ModalResult::Ok, {}, 0});
    const auto events = form_->PlayCommand(p.Move);
    if (!events) throw ScriptError("replay: a command the game refused");
    form_->ShowCommand(p.Move, *events);
    out_ << DumpJson() << "\n";
  }
}

// Returns an object with the asked fields in the order asked, or an empty string if one is not
// known; its name then goes to unknown, which may be null. Names must match exactly, case
// included.
std::string ScriptRunner::ShowJson(const std::vector<std::string>& fields, std::string* unknown) {
  // Split the full dump into its top-level "name": value members, so that
  // `show` prints exactly what `dump` would for each field.
  const std::string all = DumpJson();
  std::vector<std::pair<std::string, std::string>> members;
  int depth = 0;
  bool inString = false;
  size_t start = 1;
  // Only commas at depth 1 separate members, and brackets inside strings do not count. With {"A":
  // 1, "B": [2, 3]} the comma at index 7 cuts out "A": 1 and moves start to 8; the comma between 2
  // and 3 is at depth 2 and is passed over; the last brace brings depth to 0 and cuts out "B": [2,
  // 3].
  for (size_t i = 0; i < all.size(); ++i) {
    const char c = all[i];
    if (inString) {
      // Skips the escaped character, so that an escaped quote does not end the string.
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      ++depth;
    } else if ((c == '}' || c == ']') && --depth == 0) {
      members.emplace_back("", all.substr(start, i - start));
    } else if (c == ',' && depth == 1) {
      members.emplace_back("", all.substr(start, i - start));
      start = i + 1;
    }
  }
  for (auto& [name, text] : members) {
    // Drops the space left after the separating comma, so the text starts with the quote of its
    // name.
    text.erase(0, text.find('"'));
    name = text.substr(1, text.find('"', 1) - 1);
  }
  // The cursor is kept out of `dump`, so that transcripts of the mouse stay as they are.
  const TForm1& f = *form_;
  std::string cursor = "\"cursor\": null";
  if (f.Cursor.Active && f.Cursor.Cell)
    cursor =
        "\"cursor\": [" + std::to_string(f.Cursor.Cell->X) + ", " + std::to_string(f.Cursor.Cell->Y) + "]";
  members.emplace_back("cursor", cursor);
  // Online and Lan are added here and not in DumpJson, so "show" can print them while "dump"
  // leaves them out.
  members.emplace_back("Online", OnlineJson());
  members.emplace_back("Lan", LanJson());
  std::string out = "{";
  for (const std::string& field : fields) {
    const auto found =
        std::find_if(members.begin(), members.end(), [&](const auto& m) { return m.first == field; });
    if (found == members.end()) {
      if (unknown) *unknown = field;
      return {};
    }
    out += (out.size() > 1 ? ", " : "") + found->second;
  }
  return out + "}";
}

// Gives a bare "Online": value member, not a whole object, so that ShowJson can join it with
// others. The value is null when there is no online game. Side stays 0 until the session is known,
// and Stored and Notice appear only for a game on the broker.
std::string ScriptRunner::OnlineJson() {
  const TOnline* online = form_->Online.get();
  if (!online) return "\"Online\": null";
  std::ostringstream j;
  j << "\"Online\": {\"State\": \"" << TOnline::Name(online->Now())
    << "\", \"Host\": " << Bool(online->IsHost())
    << ", \"Side\": " << int(online->Session().Known() ? online->Side() : 0)
    << ", \"Peer\": " << Quote(online->Address()) << ", \"Sent\": " << online->TurnsSent()
    << ", \"Received\": " << online->TurnsReceived() << ", \"Commands\": " << online->Session().CommandCount()
    << ", \"Text\": " << Quote(online->Text()) << ", \"Router\": " << Quote(online->Router())
    << ", \"LanAnswers\": " << online->LanAnswers();
  if (online->OnBroker()) {
    // What the game says over the map while the broker is out of reach.
    std::string notice;
    for (const std::string& line : BrokerNotice(*online)) notice += (notice.empty() ? "" : "\n") + line;
    j << ", \"Stored\": " << online->Stored() << ", \"Notice\": " << Quote(notice);
  }
  j << "}";
  return j.str();
}

// Also a bare member. Null means no search is running, while an empty list means a search that has
// found nothing so far.
std::string ScriptRunner::LanJson() {
  if (!form_->LanSearch) return "\"Lan\": null";
  std::ostringstream j;
  j << "\"Lan\": [";
  bool first = true;
  for (const net::LanGame& game : form_->LanSearch->Games()) {
    j << (first ? "" : ", ") << "{\"Host\": " << Quote(game.Host) << ", \"Level\": " << Quote(game.Level)
      << ", \"Version\": " << Quote(game.Version)
      << ", \"Address\": " << Quote(net::FormatAddress(game.Address) + ":" + std::to_string(game.Port))
      << "}";
    first = false;
  }
  j << "]";
  return j.str();
}

// Waits until the named condition holds, or throws ScriptError. The condition is tested before the
// time limit, so one that already holds returns at once, even with a limit of 0.
void ScriptRunner::Await(const std::string& what, int timeoutMs) {
  // Real time for the network, the virtual clock for the game: the game's
  // timers run in small steps while we look.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  // With no online game, "connected", "router" and "stored" keep waiting, while "ended" counts as
  // reached. An unknown name throws on the first test.
  auto reached = [&] {
    const TForm1& f = *form_;
    const TOnline* online = f.Online.get();
    if (what == "connected") return online && online->Playing();
    if (what == "over") return f.Game.ScreenMode != 4 || f.MatchFromGame().Over;
    // Our turn, or no turn will come: the game is over or was left.
    if (what == "turn")
      return !f.InGame() || f.MatchFromGame().Over || (online && online->Playing() && !f.SeatToMove());
    if (what == "ended") return !online || online->Now() == TOnline::State::Ended;
    if (what == "lan") return f.LanSearch && !f.LanSearch->Games().empty();
    if (what == "router") return online && !online->Router().empty();
    // Never reached by itself: the loop below returns when the time is up, where any other wait
    // would throw.
    if (what == "time") return false;
    // A broker game: everything played here is stored on the broker.
    if (what == "stored") return online && online->Stored() >= online->Session().CommandCount();
    throw ScriptError("unknown thing to await \"" + what +
                      "\" (turn, connected, over, ended, lan, router, time, stored)");
  };
  while (!reached()) {
    if (closed_ || app_->Terminated()) throw ScriptError("the window closed while awaiting " + what);
    // `await time MS`: the network serviced for that long, nothing awaited.
    if (what == "time" && std::chrono::steady_clock::now() >= until) return;
    if (std::chrono::steady_clock::now() >= until)
      throw ScriptError("timed out after " + std::to_string(timeoutMs) + " ms awaiting " + what + ": " +
                        ShowJson({"Online", "CurrentPlayer", "Round", "ScreenMode"}));
    // Each pass moves the game's clock by 40 ms but sleeps only about 1 ms, so game time can run
    // far ahead of real time: 100 passes are 4000 ms for the game's timers. The time limit counts
    // real time.
    app_->AdvanceBy(40);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

std::string ScriptRunner::EditorJson() {
  const TForm1& f = *form_;
  std::ostringstream j;
  j << "{\"Symmetry\": " << Quote(level::MirrorName(f.Symmetry()))
    << ", \"LevelFileName\": " << Quote(f.Game.LevelFileName) << ", \"HistorySteps\": " << f.History.Steps()
    << ", \"HistoryPosition\": " << f.History.Position() << ", \"TestPlaying\": " << Bool(f.TestPlaying())
    << ", \"CheckMarks\": [";
  for (size_t i = 0; i < f.CheckMarks.size(); ++i) {
    j << (i ? ", " : "") << "[" << f.CheckMarks[i].x << ", " << f.CheckMarks[i].y << "]";
  }
  j << "]}";
  return j.str();
}

// Writes the game state as one object on one line. ShowJson cuts this text apart again, so each
// top-level member must keep the form "name": value, with a plain name; a member added that way is
// available to "show" at once. The int casts make small fields print as numbers even where their
// type is a character type.
std::string ScriptRunner::DumpJson() {
  const TGameState& g = form_->Game;
  std::ostringstream j;
  j << "{\"ScreenMode\": " << int(g.ScreenMode) << ", \"ViewCols\": " << int(g.ViewCols)
    << ", \"ViewRows\": " << int(g.ViewRows) << ", \"ScrollX\": " << g.ScrollX
    << ", \"ScrollY\": " << g.ScrollY << ", \"MenuHover\": " << int(g.MenuHover)
    << ", \"TutorialPage\": " << int(g.TutorialPage) << ", \"MouseX\": " << g.MouseX
    << ", \"MouseY\": " << g.MouseY << ", \"MapMouseY\": " << g.MapMouseY << ", \"MaxX\": " << g.MaxX
    << ", \"MaxY\": " << g.MaxY << ", \"Start1X\": " << g.Start1X << ", \"Start1Y\": " << g.Start1Y
    << ", \"Start2X\": " << g.Start2X << ", \"Start2Y\": " << g.Start2Y
    << ", \"Start1Set\": " << Bool(g.Start1Set) << ", \"Start2Set\": " << Bool(g.Start2Set)
    << ", \"EditMode\": " << Bool(g.EditMode) << ", \"EditorTool\": " << int(g.EditorTool)
    << ", \"TerrainClass\": " << int(g.TerrainClass) << ", \"LevelChanged\": " << Bool(g.LevelChanged)
    << ", \"AppDir\": " << Quote(g.AppDir) << ", \"CurrentPlayer\": " << int(g.CurrentPlayer)
    << ", \"Round\": " << g.Round << ", \"MoveAvailable\": " << Bool(g.MoveAvailable)
    << ", \"SwapAvailable\": " << Bool(g.SwapAvailable) << ", \"Selected\": " << Bool(g.Selected)
    << ", \"SelX\": " << g.SelX << ", \"SelY\": " << g.SelY << ", \"CarryElement\": " << int(g.CarryElement)
    << ", \"CarryUnits\": " << int(g.CarryUnits) << ", \"CarryFromX\": " << g.CarryFromX
    << ", \"CarryFromY\": " << g.CarryFromY << ", \"Resources\": [";
  // The second index starts at 1; slot 0 is not printed. SnakeAnim below is read the same way.
  for (int e = 0; e < 3; ++e) {
    j << (e ? ", " : "") << "[" << g.Resources[e][1] << ", " << g.Resources[e][2] << "]";
  }
  j << "], \"Winner\": " << int(g.Winner) << ", \"ArrowPhase\": " << int(g.ArrowPhase)
    << ", \"WarnPhase\": " << int(g.WarnPhase) << ", \"SnakeAnim\": [";
  for (int p = 1; p <= 2; ++p) {
    const TSnakeAnim& a = g.SnakeAnim[p];
    j << (p > 1 ? ", " : "") << "{\"Kind\": " << int(a.Kind) << ", \"Frame\": " << int(a.Frame)
      << ", \"Step\": " << int(a.Step) << "}";
  }
  j << "], \"Map\": [";
  // MaxX and MaxY are the last valid indexes, not counts, so a MaxX of 9 prints 10 columns. The
  // outer list runs over x, and each cell is terrain, element, life, owner and units, in that
  // order.
  for (int x = 0; x <= g.MaxX; ++x) {
    j << (x ? ", " : "") << "[";
    for (int y = 0; y <= g.MaxY; ++y) {
      const TCell& c = g.Map[x][y];
      j << (y ? ", " : "") << "[" << int(c.Terrain) << ", " << int(c.Element) << ", " << int(c.Life) << ", "
        << int(c.Owner) << ", " << int(c.Units) << "]";
    }
    j << "]";
  }
  const TForm1& f = *form_;
  j << "], \"Timers\": {\"FrameTimer\": " << Bool(f.FrameTimer.Enabled())
    << ", \"RechtsTimer\": " << Bool(f.RechtsTimer.Enabled())
    << ", \"PfeilTimer\": " << Bool(f.PfeilTimer.Enabled())
    << ", \"WarnTimer\": " << Bool(f.WarnTimer.Enabled())
    << ", \"WarnTimer2\": " << Bool(f.WarnTimer2.Enabled())
    << ", \"SchlangenTimer1\": " << Bool(f.SchlangenTimer1.Enabled())
    << "}, \"Spin\": {\"UpDown1\": {\"Position\": " << f.UpDown1.Position()
    << ", \"Visible\": " << Bool(f.UpDown1.Visible)
    << "}, \"UpDown2\": {\"Position\": " << f.UpDown2.Position()
    << ", \"Visible\": " << Bool(f.UpDown2.Visible) << "}}}";
  return j.str();
}
