// Any bytes as a player's session: pointer moves, presses, keys, waits and the
// answers to every box and dialog, against the real main window on the
// headless backend, driven through the script runner. After every event the
// game's invariants are checked; a broken one stops the run like a crash.
//
// Input layout (read front to back; a used-up input reads as zeros):
//   seed byte, level length L, L bytes written as the level file "fuzz.gjl",
//   then events, each an operation byte (value mod 10) and its operands:
//     0 move X Y     two little-endian u16: x mod 1100 - 40, y mod 840 - 40
//     1 cell press   view column, view row, button: move to that tile's centre and press
//     2 press        button
//     3 key          index into kKeys, modifier bits (1 shift, 2 ctrl, 4 alt)
//     4 wait         index into kWaits
//     5 menu button  index (5 is the gap below the last button): move there and press left
//     6 spin arrow   bit 0 which control, bit 1 down arrow: move there and press left
//     7 Enter   8 Esc
//     9 cell move    view column, view row
//   button byte: 0, 1 left, 2 right, 3 middle (mod 4).
//   A box reads one byte when it opens: bit 0 Yes (else No; OK boxes take OK),
//   bits 1-2 how long it stays open (kHolds). A dialog reads one byte: the
//   answer from kDialogChoices.
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "game_invariants.h"
#include "harness.h"
#include "runner.h"
#include "shell/paths.h"
#include "toolkit/picture_cache.h"

namespace {

constexpr uint16_t kKeys[] = {13, 27, 'N', 'S', 'L', '1', '2', '3', '8', '9', 'Q', 'W', 'E',  37,
                              38, 39, 40,  32,  9,   8,   46,  96,  112, 'A', 0,   255, 65535};
constexpr int kWaits[] = {1, 40, 60, 100, 120, 300, 400, 1250};
constexpr int kHolds[] = {0, 0, 100, 1300};
constexpr size_t kMaxEvents = 300;

struct Session {
  std::ostringstream out;  // the runner's JSON lines, not read
  std::unique_ptr<ScriptRunner> runner;
  TGameState initial;
  bool timersOn[6] = {};
  int spin1 = 0, spin2 = 0;
  // Frames: see DrawFrame.
  unsigned ticks = 0;
  bool frameOwed = false;
};

std::string scratch;
std::vector<std::string> dialogChoices;
Session* session = nullptr;
// The settings of the first window, before any session: each session starts from them (a session
// that chose a computer player or another language must not change the sessions after it).
std::optional<TSettings> startSettings;
uint32_t startSeatInterval = 0;

// With FUZZ_TIMING set, the processor time of the sessions is summed by part and printed at exit.
struct Timing {
  double sessions = 0, total = 0, newSession = 0, reset = 0, waits = 0, other = 0, checks = 0, frames = 0;
  double process = 0;  // every thread's, the computer players' thinking included
  int windows = 0, frameCount = 0;
};
Timing timing;
bool timed = false;
double CpuNow(clockid_t clock = CLOCK_THREAD_CPUTIME_ID) {
  timespec t{};
  clock_gettime(clock, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}
fuzz::Bytes* input = nullptr;
// The session so far as a script for kessarine-script: each event's answers
// are written before it, as the driver wants them queued.
std::string transcript;
std::string answers;  // given while the current event runs

tk::Timer* Timers(TForm1& f, int i) {
  tk::Timer* all[] = {&f.FrameTimer, &f.RechtsTimer, &f.PfeilTimer,
                      &f.WarnTimer,  &f.WarnTimer2,  &f.SchlangenTimer1};
  return all[i];
}

tk::ModalAnswer Answer(const tk::ModalRequest& request) {
  const uint8_t b = input ? input->Next() : 0;
  tk::ModalAnswer a;
  if (request.Type == tk::ModalRequest::Kind::MessageBox) {
    a.Result = request.ButtonSet == tk::Buttons::YesNo
                   ? ((b & 1) ? tk::ModalResult::Yes : tk::ModalResult::No)
                   : tk::ModalResult::Ok;
    a.HoldMs = kHolds[(b >> 1) & 3];
    answers += std::string("box ") +
               (a.Result == tk::ModalResult::Yes  ? "yes"
                : a.Result == tk::ModalResult::No ? "no"
                                                  : "ok") +
               " hold " + std::to_string(a.HoldMs) + "  # " + request.Text + "\n";
    return a;
  }
  const std::string& choice = dialogChoices[b % dialogChoices.size()];
  if (choice.empty()) {
    a.Result = tk::ModalResult::Cancel;
  } else {
    a.Result = tk::ModalResult::Ok;
    a.Path = choice;
  }
  answers += "dialog " + (choice.empty() ? std::string("cancel") : choice) + "\n";
  return a;
}

// Drawing is most of a session's cost under the sanitizers, and a wait or a box held open ticks the
// frame timer up to 32 times in a row. Every frameEvery-th tick is drawn, and at the end of each event
// the frame its last ticks owed: every state an event leaves is drawn, and so are those the game's own
// timers reach in between (the computer's commands come 150 ms or more apart). FUZZ_FRAME_EVERY=N
// draws every N-th tick instead (1: every tick, as the game does).
unsigned frameEvery = 4;

void DrawFrame() {
  session->frameOwed = false;
  TForm1& f = session->runner->Form();
  const double start = timed ? CpuNow() : 0;
  f.FrameTimerTimer();
  if (timed) {
    timing.frames += CpuNow() - start;
    ++timing.frameCount;
  }
}

void NewSession() {
  delete session;
  session = new Session;
  session->runner = std::make_unique<ScriptRunner>(session->out);
  if (!session->runner->Start()) fuzz::Fail("start-up failed", session->out.str());
  TForm1& f = session->runner->Form();
  session->initial = f.Game;
  for (int i = 0; i < 6; ++i) session->timersOn[i] = Timers(f, i)->Enabled();
  session->spin1 = f.UpDown1.Position();
  session->spin2 = f.UpDown2.Position();
  if (!startSettings) {
    startSettings = f.Settings;
    startSeatInterval = f.SeatTimer.Interval();
  }
  session->runner->Backend().OnModal = Answer;
  // For comparing timings: the map view's layer drawn afresh every frame, as before it was kept.
  if (std::getenv("FUZZ_MAP_LAYER_OFF")) f.MapLayerKeptOff = true;
  // Nobody looks at this window: frames are drawn whole, not copied to its surface.
  f.SetWindowCopyOff(std::getenv("FUZZ_WINDOW_COPY_ON") == nullptr);
  if (timed) ++timing.windows;
  f.FrameTimer.OnTimer = [] {
    if (++session->ticks % frameEvery == 0) {
      DrawFrame();
    } else {
      session->frameOwed = true;
    }
  };
}

// Back to the state right after start-up, without loading every picture again.
void Reset(uint32_t seed) {
  ScriptRunner& r = *session->runner;
  r.RunLine("move 0 0", 0);
  TForm1& f = r.Form();
  f.UpDown1.SetPosition(session->spin1);
  f.UpDown2.SetPosition(session->spin2);
  f.UpDown1.Visible = f.UpDown2.Visible = false;
  f.Game = session->initial;
  f.Thinking.Abandon();  // a computer's plan from the last session, stopped
  for (auto& c : f.Computers) c.reset();
  if (!(f.Settings == *startSettings)) {
    f.Settings = *startSettings;
    f.ApplyLanguage();
    f.ApplySound();
  }
  f.SeatTimer.SetInterval(startSeatInterval);
  for (int i = 0; i < 6; ++i) Timers(f, i)->SetEnabled(session->timersOn[i]);
  f.Random.Seed(seed);
}

std::string Button(uint8_t b) {
  switch (b % 4) {
    case 2:
      return "right";
    case 3:
      return "middle";
    default:
      return "left";
  }
}

std::string Move(int x, int y) {
  return "move " + std::to_string(x) + " " + std::to_string(y);
}

// The centre of the tile at a view position, wherever the view is scrolled.
std::string CellMove(uint8_t col, uint8_t row) {
  const int vr = row % 13;
  return Move((col % 17) * 64 + (vr & 1) * 32 + 32, 192 + vr * 48 + 32);
}

std::vector<std::string> Decode(fuzz::Bytes& in) {
  std::vector<std::string> lines;
  switch (in.Next() % 10) {
    case 0: {
      const int x = in.Next16() % 1100 - 40;
      lines.push_back(Move(x, in.Next16() % 840 - 40));
      break;
    }
    case 1: {
      const uint8_t col = in.Next();
      const uint8_t row = in.Next();
      lines.push_back(CellMove(col, row));
      lines.push_back("press " + Button(in.Next()));
      break;
    }
    case 2:
      lines.push_back("press " + Button(in.Next()));
      break;
    case 3: {
      std::string key = "key " + std::to_string(kKeys[in.Next() % std::size(kKeys)]);
      const uint8_t mods = in.Next();
      if (mods & 1) key += " shift";
      if (mods & 2) key += " ctrl";
      if (mods & 4) key += " alt";
      lines.push_back(key);
      break;
    }
    case 4:
      lines.push_back("wait " + std::to_string(kWaits[in.Next() % std::size(kWaits)]));
      break;
    case 5: {
      const int i = in.Next() % 6;
      lines.push_back(Move(512, 250 + 100 * i + 20));
      lines.push_back("press left");
      break;
    }
    case 6: {
      const uint8_t b = in.Next();
      lines.push_back(Move(252, ((b & 1) ? 50 : 0) + ((b & 2) ? 25 : 8)));
      lines.push_back("press left");
      break;
    }
    case 7:
      lines.push_back("key 13");
      break;
    case 8:
      lines.push_back("key 27");
      break;
    default: {
      const uint8_t col = in.Next();
      lines.push_back(CellMove(col, in.Next()));
      break;
    }
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::KeepPathsAbsolute(argc, argv);
  scratch = fuzz::ScratchFolder();
  fuzz::EnterGameCopy(scratch);
  const std::vector<uint8_t> tiny = fuzz::PlainLevel(3, 2);
  fuzz::WriteFile(scratch + "/tiny.gjl", tiny.data(), tiny.size());
  // A folder inside the scratch folder: a save dialog answered with it adds the extension, and the
  // file it then writes beside the folder must stay inside the scratch folder too.
  std::filesystem::create_directory(scratch + "/folder");
  dialogChoices = {"",  // cancel
                   scratch + "/fuzz.gjl",
                   scratch + "/tiny.gjl",
                   scratch + "/saved.gjl",
                   scratch + "/missing.gjl",
                   scratch + "/folder",
                   scratch + "/tiny.gjl/below-a-file.gjl",
                   "/dev/null"};
  for (int n = 0; n <= 10; ++n)
    dialogChoices.push_back(tk::ProgramPath().substr(0, tk::ProgramPath().rfind('/')) + "/Level/Level" +
                            std::to_string(n) + ".gjl");
  timed = std::getenv("FUZZ_TIMING") != nullptr;
  if (const char* every = std::getenv("FUZZ_FRAME_EVERY"))
    frameEvery = unsigned(std::max(1, std::atoi(every)));
  // A session that leaves through "Exit program?" opens a new window for the next: its pictures are
  // still checked as files, but decoded once a run (FUZZ_KEEP_PICTURES_OFF decodes them every time).
  tk::KeepDecodedPictures(std::getenv("FUZZ_KEEP_PICTURES_OFF") == nullptr);
  NewSession();
  // At exit the window closes before the toolkit's static font and text tables go (registered after
  // them, so run before them): the fonts are freed as when the game ends, and LeakSanitizer sees every
  // byte back. Both tables exist once some text was measured and drawn.
  fuzz::TouchTextTables(session->runner->Form());
  std::atexit([] {
    if (timed && timing.sessions > 0) {
      const double ms = 1000 / timing.sessions;
      std::fprintf(
          stderr,
          "fuzz timing: %.0f sessions, %.2f ms of processor time each: new window %.2f, reset %.2f, "
          "waits %.2f, other events %.2f, checks %.2f; of all these, %.2f in %.1f frames drawn; %d new "
          "windows; %.2f ms each with the computer players' thinking on their threads\n",
          timing.sessions, timing.total * ms, timing.newSession * ms, timing.reset * ms, timing.waits * ms,
          timing.other * ms, timing.checks * ms, timing.frames * ms, timing.frameCount / timing.sessions,
          timing.windows, timing.process * ms);
    }
    delete session;
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);  // kept after a failure, for the reproducer
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Bytes in(data, size);
  const double start = timed ? CpuNow() : 0;
  const double processStart = timed ? CpuNow(CLOCK_PROCESS_CPUTIME_ID) : 0;
  double mark = start;
  auto lap = [&](double& part) {
    if (!timed) return;
    const double now = CpuNow();
    part += now - mark;
    mark = now;
  };
  if (!session || session->runner->Closed()) {
    // A new window reads the settings file: as the first one did, without one.
    unlink(paths::SettingsFile().c_str());
    NewSession();
  }
  lap(timing.newSession);
  const uint32_t seed = uint32_t(in.Next()) * 2654435761u;
  Reset(seed);
  const std::vector<uint8_t> level = in.Take(in.Next());
  fuzz::WriteFile(scratch + "/fuzz.gjl", level.data(), level.size());
  unlink((scratch + "/saved.gjl").c_str());
  lap(timing.reset);

  ScriptRunner& r = *session->runner;
  input = &in;
  transcript = "seed " + std::to_string(seed) + "\n";
  for (size_t n = 0; n < kMaxEvents && !in.Empty() && !r.Closed(); ++n) {
    const invariants::Snapshot before = invariants::Take(r.Form());
    std::string lines;
    answers.clear();
    for (const std::string& line : Decode(in)) {
      lines += line + "\n";
      lap(timing.checks);
      const int status = r.RunLine(line, int(n + 1));
      if (session->frameOwed && !r.Closed() && r.Form().FrameTimer.Enabled()) DrawFrame();
      lap(line.rfind("wait", 0) == 0 ? timing.waits : timing.other);
      if (status != ScriptRunner::kOk)
        fuzz::Fail("the runner refused \"" + line + "\"", transcript + answers + lines);
      if (r.Closed()) break;
    }
    transcript += answers + lines;
    if (r.Closed()) break;  // left through "Exit program?": nothing more to check
    const std::string broken = invariants::Check(before, invariants::Take(r.Form()));
    if (!broken.empty()) fuzz::Fail(broken, "as a script (" + scratch + " holds fuzz.gjl):\n" + transcript);
  }
  input = nullptr;
  lap(timing.checks);
  if (timed) {
    timing.sessions += 1;
    timing.total += CpuNow() - start;
    timing.process += CpuNow(CLOCK_PROCESS_CPUTIME_ID) - processStart;
  }
  return 0;
}
