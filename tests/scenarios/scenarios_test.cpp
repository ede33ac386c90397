// Transcript tests: every NAME.script in this folder runs through the script
// driver and must print exactly NAME.expected (see README.md here).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "runner.h"

namespace {

namespace fs = std::filesystem;

// The folder comes from the path the compiler was given for this source, so scripts are read from
// the source tree and rewritten transcripts land there too. A relative path would resolve against
// the current folder at run time.
const fs::path kHere = fs::path(__FILE__).parent_path();

// Binary mode keeps line ends as they are, so transcripts are compared byte for byte. A file that
// cannot be opened reads as an empty string, so the caller has to check that it exists.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  // The search goes on behind the inserted text, so a replacement that contains `from` is not
  // replaced again. `from` must not be empty, since it would match at every position and the loop
  // would not end.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // A final newline makes no difference: "a\nb" and "a\nb\n" both give two lines, and an empty
  // text gives none.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A line diff of the two transcripts ("-" expected only, "+" actual only), with
// the line numbers of the expected file.
std::string Diff(const std::string& expected, const std::string& actual) {
  const std::vector<std::string> a = Lines(expected), b = Lines(actual);
  // Longest common subsequence table, from the end.
  std::vector<std::vector<int>> lcs(a.size() + 1, std::vector<int>(b.size() + 1, 0));
  // lcs[i][j] is the length of the longest common subsequence of a[i..] and b[j..]. Each cell
  // needs its neighbours at i + 1 and j + 1, hence the walk from the ends; the extra row and
  // column stay 0 for an exhausted side.
  for (size_t i = a.size(); i-- > 0;)
    for (size_t j = b.size(); j-- > 0;)
      lcs[i][j] = a[i] == b[j] ? lcs[i + 1][j + 1] + 1 : std::max(lcs[i + 1][j], lcs[i][j + 1]);
  std::ostringstream out;
  size_t i = 0, j = 0;
  // Where the lines differ, the walk drops the one whose loss keeps the longer common rest, and a
  // tie drops the expected line first. Expected A, B, C against actual A, X, C ties at B and X
  // with 1 each, which gives "-2: B" and then "+3: X".
  while (i < a.size() || j < b.size()) {
    if (i < a.size() && j < b.size() && a[i] == b[j]) {
      ++i, ++j;
    } else if (i < a.size() && (j == b.size() || lcs[i + 1][j] >= lcs[i][j + 1])) {
      out << "-" << (i + 1) << ": " << a[i] << "\n";
      ++i;
    } else {
      // An added line has no number of its own in the expected file, so it carries that of the
      // expected line it would stand before.
      out << "+" << (i + 1) << ": " << b[j] << "\n";
      ++j;
    }
  }
  return out.str();
}

// Builds every level source of levels/ with the level tool into `dir`.
std::string BuildLevels(const fs::path& dir) {
  const fs::path tool =
      fs::path(KESSARINE_GAME_DIR).parent_path() / "tools" / "leveltool" / "kessarine-level";
  if (!fs::exists(tool)) return "the level tool was not built: " + tool.string();
  fs::create_directories(dir);
  // Failures are gathered over all levels so that one run names each broken source. An empty
  // result means success.
  std::string errors;
  for (const auto& entry : fs::directory_iterator(kHere / "levels")) {
    if (entry.path().extension() != ".txt") continue;
    const fs::path out = dir / entry.path().filename().replace_extension(".gjl");
    // The quotes keep paths with spaces in one piece, and 2>&1 is needed because popen reads
    // standard output only.
    const std::string command =
        "'" + tool.string() + "' build '" + entry.path().string() + "' '" + out.string() + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return "cannot run " + command;
    char buffer[512];
    std::string said;
    while (fgets(buffer, sizeof buffer, pipe)) said += buffer;
    // The output is read to its end before pclose waits, as the tool could otherwise block on a
    // full pipe. What a successful build printed is dropped; a tool that failed silently still
    // gets a message.
    if (pclose(pipe) != 0) errors += said.empty() ? "cannot build " + entry.path().string() + "\n" : said;
  }
  return errors;
}

// Runs one script and returns its transcript, with the folders that differ
// between machines written as $LEVELS and $GAME.
std::string RunScript(const fs::path& script, const std::string& levels) {
  std::string text = ReadFile(script);
  ReplaceAll(text, "$LEVELS/", levels + "/");
  std::ostringstream out;
  {
    // The inner block ends the runner's life before `out` is read, so output from its destruction
    // would be part of the transcript too.
    ScriptRunner runner(out);
    if (runner.Start()) {
      std::istringstream in(text);
      const int status = runner.Run(in);
      // A failing status becomes a last line of the transcript, so a script that is meant to fail
      // can have that in its expected file.
      if (status != ScriptRunner::kOk) out << "{\"status\": " << status << "}\n";
    }
  }
  std::string transcript = out.str();
  // The level folder goes first: if it lay inside the game folder, replacing that prefix first
  // would leave nothing here to match.
  ReplaceAll(transcript, levels, "$LEVELS");
  ReplaceAll(transcript, KESSARINE_GAME_DIR, "$GAME");
  return transcript;
}

TEST(Scenarios, EveryScriptPrintsItsTranscript) {
  const fs::path levels =
      fs::path(::testing::TempDir()) / ("kessarine_scenarios_" + std::to_string(getpid()));
  const std::string built = BuildLevels(levels);
  ASSERT_EQ(built, "");

  std::vector<fs::path> scripts;
  for (const auto& entry : fs::directory_iterator(kHere)) {
    if (entry.path().extension() == ".script") scripts.push_back(entry.path());
  }
  // Directory iteration has no defined order, so sorting keeps the order of runs and failures the
  // same everywhere.
  std::sort(scripts.begin(), scripts.end());
  // Without this check an empty folder would pass, as the loop below would compare nothing.
  ASSERT_FALSE(scripts.empty()) << "no scripts in " << kHere;

  const char* update = std::getenv("KESSARINE_UPDATE_SCENARIOS");
  const bool rewrite = update && std::string(update) == "1";
  for (const fs::path& script : scripts) {
    SCOPED_TRACE(script.filename().string());
    const std::string actual = RunScript(script, levels.string());
    const fs::path expectedPath = fs::path(script).replace_extension(".expected");
    // Rewriting compares nothing, so such a run accepts whatever the scripts print.
    if (rewrite) {
      std::ofstream(expectedPath, std::ios::binary) << actual;
      continue;
    }
    if (!fs::exists(expectedPath)) {
      ADD_FAILURE() << expectedPath << " is missing; KESSARINE_UPDATE_SCENARIOS=1 writes it";
      continue;
    }
    const std::string expected = ReadFile(expectedPath);
    if (expected != actual)
      ADD_FAILURE() << "transcript differs from " << expectedPath.filename() << " (- expected, + actual):\n"
                    << Diff(expected, actual);
  }
  fs::remove_all(levels);
}

// `show` prints each named member exactly as `dump` does, nested ones included.
TEST(ScriptDriver, ShowPrintsTheNamedMembersOfDump) {
  std::ostringstream out;
  ScriptRunner runner(out);
  ASSERT_TRUE(runner.Start());
  const std::string dump = runner.DumpJson();
  const std::vector<std::string> fields = {"ScreenMode", "AppDir", "Resources", "SnakeAnim", "Map", "Spin"};
  std::string joined;
  for (const std::string& f : fields) {
    const std::string one = runner.ShowJson({f});
    // Braces, quotes, colon and space take 6 characters besides the name, so for "Spin" anything
    // over 10 means that a value is there.
    ASSERT_GT(one.size(), f.size() + 6) << f;
    const std::string member = one.substr(1, one.size() - 2);
    EXPECT_EQ(member.rfind("\"" + f + "\": ", 0), 0u) << one;
    // The character after the member pins the end of its value, or a 4 would also be found in a
    // 42. Spin is followed by the closing brace, the other fields by a comma.
    EXPECT_NE(dump.find(member + (f == "Spin" ? "}" : ",")), std::string::npos) << member;
    joined += (joined.empty() ? "" : ", ") + member;
  }
  EXPECT_EQ(runner.ShowJson(fields), "{" + joined + "}");

  std::istringstream script("show ScreenMode Nothing\n");
  EXPECT_EQ(runner.Run(script), ScriptRunner::kScriptError);
  // The whole output is compared, so the valid ScreenMode before the unknown name must not have
  // been printed either.
  EXPECT_EQ(out.str(), "{\"error\": \"line 1: unknown field \\\"Nothing\\\"\"}\n");
}

}  // namespace
