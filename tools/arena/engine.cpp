/*
 * Runs a player's program as a child process and turns its answers into game commands, with one
 * JSON message per line over two pipes. Next drives it: the first call starts the program and
 * exchanges hello and ready, later calls hand out the stored plan one command at a time, and a new
 * turn is requested only when that plan is used up. The first failure is kept in failure_ and ends
 * the side for good, since Fail also stops the process. GameOver sends the result if the engine is
 * still in play and stops the process in either case.
 */
#include "engine.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>
#include <thread>

#include "game/saved_game.h"

extern char** environ;

namespace arena {

using Clock = std::chrono::steady_clock;

// Quotes group words but are dropped, so a "b c" gives a and b c, and '' gives an empty word,
// which is why inWord is tracked apart from the text. Within single quotes a backslash is an
// ordinary character. An open quote or a text without words gives nullopt, so a returned list has
// at least one word.
std::optional<std::vector<std::string>> SplitCommand(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  char quote = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quote) {
      if (c == quote) {
        quote = 0;
      } else if (c == '\\' && quote == '"' && i + 1 < text.size()) {
        word += text[++i];
      } else {
        word += c;
      }
    } else if (c == '\'' || c == '"') {
      quote = c;
      inWord = true;
    } else if (c == '\\' && i + 1 < text.size()) {
      word += text[++i];
      inWord = true;
    } else if (c == ' ' || c == '\t') {
      if (inWord) words.push_back(std::move(word));
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (quote) return std::nullopt;
  if (inWord) words.push_back(std::move(word));
  if (words.empty()) return std::nullopt;
  return words;
}

Process::~Process() {
  Stop();
}

// argv must not be empty: its first word is the program, looked up in PATH. On failure the pipe
// ends opened here are closed again and error says why.
bool Process::Start(const std::vector<std::string>& argv, std::string& error) {
  int toChild[2], fromChild[2];
  // Close-on-exec keeps the parent's ends out of the child; the copies made by dup2 below lose the
  // flag and survive as its stdin and stdout. A child holding the write end of its own input would
  // never see that input close.
  if (pipe2(toChild, O_CLOEXEC) != 0) {
    error = std::strerror(errno);
    return false;
  }
  if (pipe2(fromChild, O_CLOEXEC) != 0) {
    error = std::strerror(errno);
    close(toChild[0]);
    close(toChild[1]);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const int rc = posix_spawnp(&pid_, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop the child's ends, or reading would never report end of file after the
  // child exits.
  close(toChild[0]);
  close(fromChild[1]);
  if (rc != 0) {
    error = argv[0] + ": " + std::strerror(rc);
    pid_ = -1;
    close(toChild[1]);
    close(fromChild[0]);
    return false;
  }
  in_ = toChild[1];
  out_ = fromChild[0];
  return true;
}

bool Process::WriteLine(const std::string& text) {
  if (in_ < 0) return false;
  const std::string line = text + '\n';
  // A pipe may take only part of a long line, so writing resumes after the bytes already accepted.
  for (size_t done = 0; done < line.size();) {
    const ssize_t n = write(in_, line.data() + done, line.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;  // the program is gone (SIGPIPE is ignored)
    done += size_t(n);
  }
  return true;
}

// Bytes after the first newline stay in buffer_ for the next call, so a line already buffered is
// returned even when the deadline has passed. On false, error is "too long", "closed" or
// "timeout"; AskForTurn picks its message by these words.
bool Process::ReadLine(Clock::time_point deadline, std::string& line, std::string& error) {
  for (;;) {
    if (const size_t end = buffer_.find('\n'); end != std::string::npos) {
      line = buffer_.substr(0, end);
      buffer_.erase(0, end + 1);
      if (line.size() > kMaxEngineLine) {
        error = "too long";
        return false;
      }
      return true;
    }
    // Without this check an engine that never sends a newline could grow the buffer until the
    // deadline.
    if (buffer_.size() > kMaxEngineLine) {
      error = "too long";
      return false;
    }
    if (out_ < 0) {
      error = "closed";
      return false;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) {
      error = "timeout";
      return false;
    }
    pollfd p{out_, POLLIN, 0};
    // Waits at most a second at a time, which also keeps the value within int; the loop then works
    // out the remaining time afresh.
    const int ready = poll(&p, 1, int(std::min<long long>(left, 1000)));
    if (ready < 0 && errno != EINTR) {
      error = "closed";
      return false;
    }
    if (ready <= 0) continue;
    char chunk[65536];
    const ssize_t n = read(out_, chunk, sizeof chunk);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) {
      close(out_);
      out_ = -1;
      continue;  // what is buffered may still hold a line
    }
    buffer_.append(chunk, size_t(n));
  }
}

// Can be called repeatedly: closed descriptors and the pid are set to -1. Input is closed first
// because that is the engine's signal to leave; after about 50 waits of 10 ms it is killed, and
// the last waitpid reaps it so that no zombie remains.
void Process::Stop() {
  if (in_ >= 0) close(in_);
  in_ = -1;
  if (pid_ > 0) {
    // A well-behaved engine leaves when its input closes; give it a moment.
    int status = 0;
    bool gone = false;
    for (int i = 0; i < 50 && !gone; ++i) {
      gone = waitpid(pid_, &status, WNOHANG) == pid_;
      if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!gone) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
    }
  }
  pid_ = -1;
  if (out_ >= 0) close(out_);
  out_ = -1;
  buffer_.clear();
}

EngineSide::EngineSide(std::vector<std::string> argv, uint8_t player, Game game,
                       std::chrono::milliseconds limit)
    : argv_(std::move(argv)), player_(player), game_(std::move(game)), limit_(limit) {}

EngineSide::~EngineSide() = default;

// The reason is taken by value, so Next can pass failure_ itself.
std::optional<game::Command> EngineSide::Fail(std::string why) {
  failure_ = std::move(why);
  process_.Stop();
  return std::nullopt;
}

bool EngineSide::Hello() {
  std::string error;
  if (!process_.Start(argv_, error)) {
    failure_ = "the engine could not be started: " + error;
    return false;
  }
  nlohmann::ordered_json hello;
  hello["type"] = "hello";
  hello["protocol"] = kEngineProtocol;
  hello["player"] = player_;
  hello["level"] = {{"name", game_.LevelName}, {"bytes", game::EncodeBase64(game_.LevelBytes)}};
  hello["seed"] = game_.Seed;
  hello["time_ms"] = limit_.count();
  // Invalid UTF-8, for instance in a level name, is replaced instead of making dump throw.
  if (!process_.WriteLine(hello.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace))) {
    failure_ = "the engine closed its input";
    return false;
  }
  std::string line;
  if (!process_.ReadLine(Clock::now() + std::max(limit_, std::chrono::milliseconds(kHelloTime)), line,
                         error)) {
    failure_ = "no answer to hello (" + error + ")";
    return false;
  }
  const auto ready = nlohmann::json::parse(line, nullptr, false);
  if (!ready.is_object() || ready.value("type", "") != "ready") {
    failure_ = "the answer to hello is not {\"type\": \"ready\"}";
    return false;
  }
  return true;
}

// Fills plan_ with one whole turn and resets step_. Commands are checked for form, player and
// order, not against the board.
bool EngineSide::AskForTurn(const game::Match& match, const game::History* record) {
  // The turn: the current board, and the whole game in the saved game's lines.
  std::string message = "{\"type\":\"turn\",\"player\":" + std::to_string(match.Player) +
                        ",\"round\":" + std::to_string(match.Round) +
                        ",\"time_ms\":" + std::to_string(limit_.count()) +
                        ",\"board\":" + game::WriteBoard(match.Board) + ",\"game\":[";
  if (record) {
    game::SavedGame saved;
    saved.LevelName = game_.LevelName;
    saved.LevelBytes = game_.LevelBytes;
    saved.Seed = game_.Seed;
    saved.Record = *record;
    std::string text = game::WriteSavedGame(saved);
    text.pop_back();
    // The last newline was removed first, so lines A, B and C become A,B,C without a trailing
    // comma that would break the array.
    for (char& c : text)
      if (c == '\n') c = ',';
    message += text;
  }
  message += "]}";
  // The clock starts before the message is written, so sending it counts towards the limit.
  const auto deadline = Clock::now() + limit_;
  if (!process_.WriteLine(message)) {
    failure_ = "the engine closed its input";
    return false;
  }
  std::string line, error;
  if (!process_.ReadLine(deadline, line, error)) {
    failure_ = error == "timeout"  ? "no answer within " + std::to_string(limit_.count()) + " ms"
               : error == "closed" ? "the engine ended (or closed its output)"
                                   : "an answer longer than the limit";
    return false;
  }
  const auto answer = nlohmann::json::parse(line, nullptr, false);
  const auto commands = answer.is_object() ? answer.find("commands") : answer.end();
  if (!answer.is_object() || answer.value("type", "") != "turn" || commands == answer.end() ||
      !commands->is_array()) {
    failure_ = "a malformed answer (not {\"type\": \"turn\", \"commands\": [...]})";
    return false;
  }
  if (commands->size() > kMaxTurnCommands) {
    failure_ = "more than " + std::to_string(kMaxTurnCommands) + " commands in one turn";
    return false;
  }
  plan_.clear();
  step_ = 0;
  // Each command is copied so that a missing player can be filled in before it is read.
  for (nlohmann::json c : *commands) {
    if (!c.is_object()) {
      failure_ = "a command that is not an object";
      return false;
    }
    if (!c.contains("player")) c["player"] = player_;
    game::Played played;
    if (game::ReadCommandLine(c.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), played) !=
        game::LoadError::None) {
      failure_ = "a malformed command: " + c.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
      return false;
    }
    if (played.Player != player_) {
      failure_ = "a command for the other player";
      return false;
    }
    if (!plan_.empty() && plan_.back().Kind == game::CommandKind::EndTurn) {
      failure_ = "commands after the end of the turn";
      return false;
    }
    plan_.push_back(played.Move);
  }
  // An empty list or one without a final end of turn gets one here, so plan_ is never empty on
  // success and Next can index it.
  if (plan_.empty() || plan_.back().Kind != game::CommandKind::EndTurn)
    plan_.push_back(game::Command::EndTurn());
  return true;
}

// With a plan of three commands, three calls return steps 0 to 2 and the fourth asks the engine
// again; match and record are read only then.
std::optional<game::Command> EngineSide::Next(const game::Match& match, const game::History* record) {
  if (!failure_.empty()) return std::nullopt;
  if (!started_) {
    started_ = true;
    if (!Hello()) return Fail(failure_);
  }
  if (step_ >= plan_.size() && !AskForTurn(match, record)) return Fail(failure_);
  return plan_[step_++];
}

void EngineSide::GameOver(uint8_t winner, int rounds) {
  if (started_ && failure_.empty()) {
    process_.WriteLine("{\"type\":\"over\",\"winner\":" + std::to_string(winner) +
                       ",\"rounds\":" + std::to_string(rounds) + "}");
  }
  process_.Stop();
}

}  // namespace arena
