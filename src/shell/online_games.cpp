/*
 * Keeps the player's list of broker games as a JSON file and brings it up to date from the broker.
 * Both ways of updating it reload the whole file, change entries matched by their code and write
 * everything back: RememberOnlineGame from the game being played, TOnlineWatch from short-lived
 * joins to the listed games. Both take an entry's standing from a session record through Describe.
 * Entries marked Seen are hidden from readers but stay in the file until the watch has cleared
 * them from the broker. ListedCopy goes the other way, from a code through its entry to the saved
 * game on this device.
 */
#include "shell/online_games.h"

#include <sodium.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "i18n/tr.h"
#include "map/level_io.h"
#include "net/broker_game.h"
#include "net/hex.h"
#include "net/invite.h"
#include "net/session.h"
#include "shell/online.h"
#include "shell/paths.h"
#include "shell/settings.h"

#ifndef KESSARINE_VERSION
#define KESSARINE_VERSION "unknown"
#endif

namespace {

using nlohmann::json;

std::string ListFile() {
  return paths::UserDataDir() + "/online-games.json";
}

// A file that is missing or cannot be opened reads as an empty string, which callers treat as no
// list or no id.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool WriteText(const std::string& path, const std::string& text) {
  paths::MakeFolder(path.substr(0, path.find_last_of('/')));
  return level::WriteFileAtomically(
      path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

// One id per installation: a seat of a game is played from one device.
std::string DeviceId() {
  const std::string path = paths::UserDataDir() + "/device-id";
  std::string id = ReadText(path);
  while (!id.empty() && (id.back() == '\n' || id.back() == ' ')) id.pop_back();
  // Only exactly 32 lowercase hex digits are accepted; anything else, an empty read included, is
  // replaced by a new id.
  if (id.size() == 32 && id.find_first_not_of("0123456789abcdef") == std::string::npos) return id;
  if (sodium_init() < 0) return "unknown-device";
  id = net::RandomHex(16);
  WriteText(path, id + "\n");
  return id;
}

std::vector<TOnlineGameEntry> LoadAll();
TOnlineGameEntry ReadEntry(const json& j);

// Replaces the whole file, so pass a list that began as LoadAll: one from LoadOnlineGames lacks
// the seen entries and would drop them before they are cleared from the broker.
void SaveList(const std::vector<TOnlineGameEntry>& list) {
  json all = json::array();
  for (const TOnlineGameEntry& e : list) {
    // The keys must match those ReadEntry looks up; a key missing there silently becomes its
    // default.
    all.push_back({{"code", e.Code},
                   {"level", e.Level},
                   {"opponent", e.Opponent},
                   {"game", e.Game},
                   {"side", e.Side},
                   {"round", e.Round},
                   {"your_turn", e.YourTurn},
                   {"over", e.Over},
                   {"last_move", e.LastMove},
                   {"commands", e.Commands},
                   {"stored", e.Stored},
                   {"seen", e.Seen}});
  }
  if (!WriteText(ListFile(), all.dump(1) + "\n"))
    std::fprintf(stderr, "kessarine: the list of online games could not be written\n");
}

// Where a game stands, from its record.
void Describe(TOnlineGameEntry& e, const net::Session& record, int side, size_t stored, int64_t lastMove) {
  const game::Match& m = record.Match();
  e.Level = record.Game().LevelName;
  e.Game = net::GameId(record.Game());
  e.Stored = stored;
  e.Side = side;
  // Sides are 1 and 2, so 3 - side is the other one: side 1 faces "Player 2".
  e.Opponent = "Player " + std::to_string(3 - side);
  e.Round = m.Round;
  e.Over = m.Over;
  e.YourTurn = !m.Over && m.Player == side;
  // Must run before Commands is overwritten below, because a changed count is what shows that
  // something was played. With 5 commands listed and 7 in the record the time is updated;
  // describing the same 7 again leaves it alone. A lastMove of 0 falls back to this machine's
  // clock.
  if (record.CommandCount() != e.Commands) e.LastMove = lastMove ? lastMove : int64_t(std::time(nullptr));
  e.Commands = record.CommandCount();
}

}  // namespace

std::string OnlineCopyFile(const std::string& gameId) {
  return paths::SavesDir() + "/online-" + gameId.substr(0, 12) + ".kgs";
}

net::BrokerConfig BrokerFromSettings(const TSettings& settings) {
  net::BrokerConfig c;
  c.Url = settings.Broker;
  c.User = settings.BrokerUser;
  c.Password = settings.BrokerPassword;
  c.Ca = settings.BrokerCa;
  c.Device = DeviceId();
  // Captures nothing, so the config may outlive the settings it was made from. Any load error
  // counts as having no copy, and the match the reader fills in is discarded.
  c.Local = [](const std::string& gameId) -> std::optional<game::SavedGame> {
    game::SavedGame g;
    game::Match m;
    if (game::ReadSavedGameFile(OnlineCopyFile(gameId), g, m) != game::LoadError::None) return std::nullopt;
    return g;
  };
  return c;
}

std::vector<TOnlineGameEntry> LoadOnlineGames() {
  std::vector<TOnlineGameEntry> list = LoadAll();
  std::erase_if(list, [](const TOnlineGameEntry& e) { return e.Seen; });
  return list;
}

namespace {

std::vector<TOnlineGameEntry> LoadAll() {
  std::vector<TOnlineGameEntry> list;
  // With exceptions turned off, bad or empty text gives a discarded value, which is not an array,
  // so the list comes back empty.
  const json all = json::parse(ReadText(ListFile()), nullptr, false);
  if (!all.is_array()) return list;
  for (const json& j : all) {
    if (!j.is_object() || !j.contains("code") || !j["code"].is_string()) continue;
    // A hand-edited entry with a field of the wrong type is passed over, not thrown.
    try {
      list.push_back(ReadEntry(j));
    } catch (const json::exception&) {
    }
  }
  return list;
}

TOnlineGameEntry ReadEntry(const json& j) {
  TOnlineGameEntry e;
  e.Code = j["code"].get<std::string>();
  e.Level = j.value("level", "");
  e.Opponent = j.value("opponent", "");
  e.Game = j.value("game", "");
  e.Side = j.value("side", 0);
  e.Round = j.value("round", 0);
  e.YourTurn = j.value("your_turn", false);
  e.Over = j.value("over", false);
  e.LastMove = j.value("last_move", int64_t(0));
  e.Commands = j.value("commands", size_t(0));
  e.Stored = j.value("stored", size_t(0));
  e.Seen = j.value("seen", false);
  // It names a file of ours: hex only.
  if (e.Game.find_first_not_of("0123456789abcdef") != std::string::npos) e.Game.clear();
  return e;
}

}  // namespace

void RememberOnlineGame(const TOnline& online) {
  const net::BrokerGame* broker = online.Broker();
  if (!broker || !broker->Ready() || broker->Viewer()) return;
  std::vector<TOnlineGameEntry> list = LoadAll();
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.Code == online.Code(); });
  if (it == list.end()) {
    list.push_back({});
    // push_back may have moved the storage, so the iterator is taken afresh.
    it = list.end() - 1;
    it->Code = online.Code();
  }
  Describe(*it, online.Session(), online.Side(), online.Stored(), broker->LastMoveTime());
  // A finished game, its result on show here, leaves the list (its saved
  // game stays); it is kept in the file until it is cleared from the broker.
  if (it->Over) it->Seen = true;
  SaveList(list);
}

std::optional<net::BrokerConfig::Copy> ListedCopy(const std::string& code) {
  net::Invite invite;
  if (net::DecodeInvite(code, invite) != net::InviteError::None) return std::nullopt;
  // Decoding and encoding again gives the code the form in which TOnline stores it, so the
  // comparison does not depend on how it was typed.
  const std::string listed = net::EncodeInvite(invite);
  for (const TOnlineGameEntry& e : LoadOnlineGames()) {
    if (e.Code != listed) continue;
    // The file name uses the first 12 characters of the id, so a shorter or empty one names no
    // copy.
    if (e.Game.size() < 12 || e.Side < 1 || e.Side > 2) return std::nullopt;
    net::BrokerConfig::Copy copy;
    game::Match m;
    // Two ids that share their first 12 characters share a file name, so the full id is worked out
    // from the loaded game and compared.
    if (game::ReadSavedGameFile(OnlineCopyFile(e.Game), copy.Game, m) != game::LoadError::None ||
        net::GameId(copy.Game) != e.Game)
      return std::nullopt;
    copy.Side = uint8_t(e.Side);
    copy.Stored = e.Stored;
    return copy;
  }
  return std::nullopt;
}

std::vector<std::string> BrokerNotice(const TOnline& online) {
  const net::BrokerGame* broker = online.Broker();
  if (!broker || broker->Connected()) return {};
  // Not yet in the game: why connecting takes so long (the link's own words).
  if (online.Now() == TOnline::State::Connecting) {
    if (online.Text().empty()) return {};
    return {online.Text()};
  }
  if (!online.Playing()) return {};
  std::vector<std::string> lines{Tr("The broker cannot be reached: the game goes on here.")};
  // What this side played is in its saved game and goes out when the broker is back.
  if (online.Stored() < online.Session().CommandCount())
    lines.push_back(Tr("Your turn is kept and sent when the broker is back."));
  return lines;
}

std::string OnlineGameJson(const TOnlineGameEntry& e) {
  json j;
  j["code"] = e.Code;
  j["level"] = e.Level;
  j["opponent"] = e.Opponent;
  j["side"] = e.Side;
  j["round"] = e.Round;
  j["turn"] = e.Over ? "Over" : e.YourTurn ? "Your turn" : "Their turn";
  j["last_move"] = e.LastMove;
  j["commands"] = e.Commands;
  return j.dump();
}

// Index points into entries_, which therefore keeps its order and size until Poll has dropped all
// looks.
struct TOnlineWatch::Look {
  size_t Index = 0;
  std::unique_ptr<net::BrokerGame> Game;
  bool Done = false;
};

TOnlineWatch::TOnlineWatch(const TSettings& settings) {
  using namespace std::chrono;
  // The watch gives up ten seconds from now, in steady milliseconds, so changes to the wall clock
  // do not matter.
  until_ = uint64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count()) + 10000;
  entries_ = LoadAll();
  // Counted from the file at first, so the menu has a number to show before any game has answered.
  for (const TOnlineGameEntry& e : entries_) yourTurns_ += e.YourTurn && !e.Seen;
  if (settings.Broker.empty()) {
    done_ = true;
    return;
  }
  const net::BrokerConfig config = BrokerFromSettings(settings);
  for (size_t i = 0; i < entries_.size(); ++i) {
    net::Invite invite;
    std::string error;
    // A code that does not decode, or a join that fails below, gets no look: its entry stays as it
    // was and does not hold up Poll.
    if (net::DecodeInvite(entries_[i].Code, invite) != net::InviteError::None) continue;
    auto look = std::make_unique<Look>();
    look->Index = i;
    look->Game = net::BrokerGame::Join(config, invite.Key, KESSARINE_VERSION, true, error);
    if (!look->Game) continue;
    if (entries_[i].Seen) look->Game->TidyOnly();
    looks_.push_back(std::move(look));
  }
}

// Defined here because destroying looks_ needs the complete Look, which the header only declares.
TOnlineWatch::~TOnlineWatch() = default;

bool TOnlineWatch::Poll() {
  if (done_) return true;
  bool all = true;
  for (auto& look : looks_) {
    // A finished look has already given up its Game, so it must be skipped before the pointer is
    // used.
    if (look->Done) continue;
    for (const auto& u : look->Game->Poll()) {
      if (u.What == net::BrokerGame::Update::Kind::Failed) look->Done = true;
    }
    TOnlineGameEntry& entry = entries_[look->Index];
    if (entry.Seen) {
      // Cleared as far as the other side allows once caught up and acknowledged.
      if (look->Game->Tidied()) tidied_.push_back(entry.Code);
      if (look->Game->Tidied() || (look->Game->Synced() && look->Game->Unacked() == 0)) look->Done = true;
    } else if (look->Game->Ready()) {
      Describe(entry, look->Game->Record(), look->Game->Side(), look->Game->Stored(),
               look->Game->LastMoveTime());
      look->Done = true;
    }
    if (look->Done) look->Game.reset();
    all = all && look->Done;
  }
  using namespace std::chrono;
  const uint64_t now = uint64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
  // Until the time is up, one unanswered game keeps the watch going; after that its entry simply
  // goes unrefreshed.
  if (!all && now < until_) return false;
  done_ = true;
  looks_.clear();
  // Kept over the file as it is now: a game added meanwhile stays.
  std::vector<TOnlineGameEntry> list = LoadAll();
  // The entry with more commands wins: if the file has reached 12 while the watch fetched 10, the
  // file's stays. An entry marked seen meanwhile is not overwritten either, or the finished game
  // would return to the list.
  for (TOnlineGameEntry& e : list)
    for (const TOnlineGameEntry& fetched : entries_)
      if (fetched.Code == e.Code && fetched.Commands >= e.Commands && !e.Seen) e = fetched;
  std::erase_if(list, [&](const TOnlineGameEntry& e) {
    return e.Seen && std::find(tidied_.begin(), tidied_.end(), e.Code) != tidied_.end();
  });
  SaveList(list);
  // Done after saving, so seen entries leave only the list in memory and a later watch can still
  // clear them.
  std::erase_if(list, [](const TOnlineGameEntry& e) { return e.Seen; });
  yourTurns_ = 0;
  for (const TOnlineGameEntry& e : list) yourTurns_ += e.YourTurn;
  entries_ = std::move(list);
  return true;
}

// Ends at timeoutMs or at the watch's own ten seconds, whichever comes first, and polls at least
// once. The result is read from the file, which the watch writes only when its Poll finishes.
std::vector<TOnlineGameEntry> FetchOnlineGames(const TSettings& settings, int timeoutMs) {
  TOnlineWatch watch(settings);
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!watch.Poll() && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return LoadOnlineGames();
}
