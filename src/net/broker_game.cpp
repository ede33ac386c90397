#include "net/broker_game.h"

#include <sodium.h>

#include <algorithm>
#include <ctime>
#include <nlohmann/json.hpp>

#include "i18n/tr.h"
#include "net/hex.h"

namespace net {

namespace {

using nlohmann::json;

std::string Dump(const json& j) {
  return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string Text(const json& j, const char* name) {
  const auto it = j.find(name);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool Count(const json& j, const char* name, uint64_t max, uint64_t& out) {
  const auto it = j.find(name);
  if (it == j.end() || !it->is_number_unsigned() || it->get<uint64_t>() > max) return false;
  out = it->get<uint64_t>();
  return true;
}

// The first `count` commands of a record, replayed from its set-up.
game::SavedGame Truncated(const game::SavedGame& g, size_t count, game::Match& match) {
  game::SavedGame out;
  out.LevelName = g.LevelName;
  out.LevelBytes = g.LevelBytes;
  out.Seed = g.Seed;
  out.Draws = g.Draws;
  out.Record.Reset(g.Record.SetUp());
  match = g.Record.SetUp();
  const auto& played = g.Record.Commands();
  for (size_t i = 0; i < count && i < played.size(); ++i) out.Record.Play(match, played[i].Move);
  return out;
}

// Plays a stored turn on `match` if the rules and its hash agree.
bool Check(game::Match match, uint8_t player, const std::vector<game::Command>& turn,
           const std::string& hash) {
  if (turn.empty() || turn.size() > kMaxTurnCommands) return false;
  for (size_t i = 0; i < turn.size(); ++i) {
    const bool last = i + 1 == turn.size();
    if (match.Over || match.Player != player || game::Legal(match, turn[i]) != game::Reason::Ok) return false;
    if (last != (turn[i].Kind == game::CommandKind::EndTurn)) return false;
    game::Apply(match, turn[i], nullptr);
  }
  return MatchHash(match) == hash;
}

constexpr const char* kNoGame = N_(
    "No game with this code is on the broker: is the code right, and is the broker the one it was made on?");
constexpr const char* kOtherDevice =
    N_("This side of the game is played on another device; the game is shown as it stands.");

}  // namespace

std::unique_ptr<BrokerGame> BrokerGame::Create(const BrokerConfig& config, const Secret& secret,
                                               game::SavedGame game, uint8_t side, std::string version,
                                               std::string& error) {
  const auto address = ParseBrokerUrl(config.Url, error);
  if (!address) return nullptr;
  std::unique_ptr<BrokerGame> g(new BrokerGame(secret));
  g->config_ = config;
  g->version_ = std::move(version);
  g->create_ = true;
  g->hostSide_ = side;
  g->hosted_ = std::move(game);
  g->link_ = std::make_unique<BrokerLink>(*address, config, g->keys_.Filter());
  return g;
}

std::unique_ptr<BrokerGame> BrokerGame::Join(const BrokerConfig& config, const Secret& secret,
                                             std::string version, bool look, std::string& error) {
  const auto address = ParseBrokerUrl(config.Url, error);
  if (!address) return nullptr;
  std::unique_ptr<BrokerGame> g(new BrokerGame(secret));
  g->config_ = config;
  g->version_ = std::move(version);
  g->look_ = look;
  g->link_ = std::make_unique<BrokerLink>(*address, config, g->keys_.Filter());
  return g;
}

BrokerGame::~BrokerGame() = default;

const Session& BrokerGame::Record() const {
  if (session_) return *session_;
  if (!empty_) const_cast<BrokerGame*>(this)->empty_ = std::make_unique<Session>(Session::Guest(version_));
  return *empty_;
}

std::vector<BrokerGame::Update> BrokerGame::Poll() {
  std::vector<Update> out;
  if (!link_ || failed_) return out;
  for (BrokerLink::Event& e : link_->Take()) {
    switch (e.What) {
      case BrokerLink::Event::Kind::Up:
        synced_ = false;
        if (down_) out.push_back({Update::Kind::Up, {}, {}});
        down_ = false;
        break;
      case BrokerLink::Event::Kind::Subscribed:
        // Behind every retained message: when this comes back, all is known.
        syncToken_ = RandomHex(12);
        link_->Publish(keys_.SyncTopic(syncToken_),
                       keys_.Seal(keys_.SyncTopic(syncToken_), "{\"type\":\"sync\"}"), false);
        break;
      case BrokerLink::Event::Kind::Message:
        Receive(e.Topic, e.Payload, out);
        break;
      case BrokerLink::Event::Kind::Down:
      case BrokerLink::Event::Kind::Unreachable:
        synced_ = false;
        if (!down_) out.push_back({Update::Kind::Down, {}, e.Text});
        down_ = true;
        OpenCopy(out);
        break;
    }
    if (failed_) return out;
  }
  Resolve(out);
  return out;
}

void BrokerGame::Receive(const std::string& topic, const Bytes& payload, std::vector<Update>& out) {
  if (payload.empty()) {
    // A retained message cleared (a finished game going): a claim or an end marker gone.
    for (int side = 1; side <= 2; ++side) {
      if (topic == keys_.ClaimTopic(side)) claims_[side].clear();
      if (topic == keys_.EndTopic(side)) ends_[side].clear();
    }
    return;
  }
  if (payload.size() > kMaxMessage + 64 || !topic.starts_with(keys_.Base() + "/")) return;
  const std::optional<std::string> plain = keys_.Open(topic, payload);
  if (!plain) {
    out.push_back({Update::Kind::Refused, {}, "a message not sealed with the game's key was dropped"});
    return;
  }
  const json j = json::parse(*plain, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return;
  const std::string type = Text(j, "type");
  if (type == "sync") {
    if (!syncToken_.empty() && topic == keys_.SyncTopic(syncToken_)) {
      synced_ = true;
      publishedUpTo_ = 0;  // what is still missing is published again
    }
  } else if (type == "game") {
    uint64_t side = 0;
    if (topic == keys_.GameTopic() && !gameText_ && Count(j, "side", 2, side) && side != 0) {
      gameText_ = Text(j, "saved");
      guestSide_ = uint8_t(side);
      if (Text(j, "version") != version_) {
        failed_ = true;
        out.push_back({Update::Kind::Failed,
                       {},
                       i18n::Format(Tr("The game was made by version %s, you run %s."),
                                    Text(j, "version").substr(0, 20).c_str(), version_.c_str())});
      }
    }
  } else if (type == "claim") {
    uint64_t side = 0;
    const std::string device = Text(j, "device");
    if (!Count(j, "side", 2, side) || side == 0 || device.empty() || topic != keys_.ClaimTopic(int(side)))
      return;
    if (claims_[side].empty()) {
      claims_[side] = device;
    } else if (claims_[side] != device && claims_[side] == config_.Device && !look_) {
      // Two devices claimed at once: the first the broker passed on holds the
      // seat, and says so again so the stored claim is the first one.
      PublishClaim(int(side));
    }
  } else if (type == "end") {
    uint64_t side = 0;
    const std::string device = Text(j, "device");
    if (Count(j, "side", 2, side) && side != 0 && !device.empty() && topic == keys_.EndTopic(int(side)))
      ends_[side] = device;
  } else if (type == "turn") {
    uint64_t from = 0, player = 0;
    const std::string device = Text(j, "device");
    const auto commands = j.find("commands");
    if (!Count(j, "from", 100000000, from) || !Count(j, "player", 2, player) || player == 0 ||
        device.empty() || topic != keys_.TurnTopic(from, device) || commands == j.end() ||
        !commands->is_array()) {
      out.push_back({Update::Kind::Refused, {}, "a damaged turn on the broker was left out"});
      return;
    }
    StoredTurn t;
    t.Player = uint8_t(player);
    t.Hash = Text(j, "hash");
    if (const auto time = j.find("time"); time != j.end() && time->is_number_integer())
      t.Time = time->get<int64_t>();
    for (const json& c : *commands) {
      game::Played p;
      if (game::ReadCommandLine(Dump(c), p) != game::LoadError::None || p.Player != player) {
        out.push_back({Update::Kind::Refused, {}, "a damaged turn on the broker was left out"});
        return;
      }
      t.Commands.push_back(p.Move);
    }
    turns_[from].emplace(device, std::move(t));  // the first of a place and device counts
  }
}

void BrokerGame::PublishClaim(int side) {
  json j;
  j["type"] = "claim";
  j["side"] = side;
  j["device"] = config_.Device;
  const std::string topic = keys_.ClaimTopic(side);
  link_->Publish(topic, keys_.Seal(topic, Dump(j)), true);
}

std::string BrokerGame::TurnPlain(size_t from, size_t to, const game::Match& after) const {
  const auto& played = session_->Game().Record.Commands();
  json j;
  j["type"] = "turn";
  j["device"] = config_.Device;
  j["from"] = from;
  j["player"] = played[from].Player;
  j["commands"] = json::array();
  for (size_t i = from; i < to; ++i) j["commands"].push_back(json::parse(game::EncodeCommand(played[i])));
  j["hash"] = MatchHash(after);
  j["time"] = int64_t(std::time(nullptr));
  return Dump(j);
}

void BrokerGame::PublishTurn(size_t from, size_t to) {
  game::Match after;
  Truncated(session_->Game(), to, after);
  const std::string topic = keys_.TurnTopic(from, config_.Device);
  link_->Publish(topic, keys_.Seal(topic, TurnPlain(from, to, after)), true);
}

// Our whole turns beyond what the broker holds, once after each catching up.
void BrokerGame::PublishPending() {
  if (!synced_ || look_ || viewer_ || !session_ || side_ == 0) return;
  const auto& played = session_->Game().Record.Commands();
  size_t from = std::max(logCount_, publishedUpTo_);
  while (from < played.size() && played[from].Player == side_) {
    size_t end = from;
    while (end < played.size() && played[end].Move.Kind != game::CommandKind::EndTurn) ++end;
    if (end == played.size()) break;  // an unfinished turn is never sent
    PublishTurn(from, end + 1);
    from = end + 1;
  }
  publishedUpTo_ = from;
}

int BrokerGame::OurSide() const {
  if (config_.Device.empty()) return 0;
  for (int side = 1; side <= 2; ++side)
    if (claims_[side] == config_.Device || ends_[side] == config_.Device) return side;
  return 0;
}

bool BrokerGame::Over() const {
  return session_ && session_->Match().Over && logCount_ >= session_->CommandCount();
}

bool BrokerGame::EndSaid() const {
  if (side_ == 0 || viewer_ || look_) return true;
  return !Over() || ends_[side_] == config_.Device || ownCleared_;
}

void BrokerGame::Tidy() {
  if (!synced_ || failed_ || viewer_ || (look_ && !tidy_)) return;
  const int me = side_ ? side_ : OurSide();
  const std::string& device = config_.Device;
  auto clear = [this](const std::string& topic) { link_->Publish(topic, {}, true); };
  auto ours = [&](const auto& place) { return place.second.count(device) != 0; };
  if (me == 0) {
    // Neither our claim nor our end marker is there: what is left of ours is cleared.
    if (tidy_ && std::none_of(turns_.begin(), turns_.end(), ours)) tidied_ = true;
    return;
  }
  const int other = 3 - me;
  // The result is known here (a game opened to be tidied was seen over here
  // before): said once, retained; it counts when it comes back stored.
  if (!endSent_ && ends_[me] != device && claims_[me] == device && (tidy_ || Over())) {
    json j;
    j["type"] = "end";
    j["side"] = me;
    j["device"] = device;
    const std::string topic = keys_.EndTopic(me);
    link_->Publish(topic, keys_.Seal(topic, Dump(j)), true);
    endSent_ = true;
  }
  // Both sides have the result: what this side stored goes.
  if (!ownCleared_ && ends_[me] == device && (!ends_[other].empty() || claims_[other].empty())) {
    for (auto place = turns_.begin(); place != turns_.end(); ++place) {
      if (!ours(*place)) continue;
      clear(keys_.TurnTopic(place->first, device));
      place->second.erase(device);
    }
    if (claims_[me] == device) clear(keys_.ClaimTopic(me));
    claims_[me].clear();
    if (gameText_ && me == 3 - guestSide_) clear(keys_.GameTopic());
    ownCleared_ = true;
  }
  // The other side cleared its part, which it does only after seeing our
  // end marker: that goes last.
  if (ownCleared_ && ends_[me] == device && claims_[other].empty()) {
    clear(keys_.EndTopic(me));
    ends_[me].clear();
  }
  tidied_ = ownCleared_ && ends_[me].empty();
}

// The broker cannot be reached before the stored game was read: a game this
// device plays is shown from its copy and played on; CatchUp checks it.
void BrokerGame::OpenCopy(std::vector<Update>& out) {
  if (session_ || look_ || create_ || tidy_ || !config_.Kept) return;
  const BrokerConfig::Copy& copy = *config_.Kept;
  if (copy.Side < 1 || copy.Side > 2) return;
  session_ = std::make_unique<Session>(Session::Host(copy.Game, copy.Side, version_));
  side_ = copy.Side;
  // The other side's turns came from the broker: it holds all up to the last
  // of them, and as much as was stored when the game was last seen here.
  const auto& played = session_->Game().Record.Commands();
  logCount_ = std::min(copy.Stored, played.size());
  for (size_t i = played.size(); i > logCount_; --i) {
    if (played[i - 1].Player != side_ && played[i - 1].Move.Kind == game::CommandKind::EndTurn) {
      logCount_ = i;
      break;
    }
  }
  unchecked_ = readySent_ = true;
  out.push_back({Update::Kind::Ready, {}, {}});
}

void BrokerGame::Resolve(std::vector<Update>& out) {
  if (!synced_ || failed_) return;
  CatchUp(out);
  Tidy();
}

void BrokerGame::CatchUp(std::vector<Update>& out) {
  if (!gameText_) {
    if (create_ && !gamePublished_) {
      json j;
      j["type"] = "game";
      j["version"] = version_;
      j["side"] = 3 - hostSide_;
      j["saved"] = game::WriteSavedGame(*hosted_);
      link_->Publish(keys_.GameTopic(), keys_.Seal(keys_.GameTopic(), Dump(j)), true);
      PublishClaim(hostSide_);
      claimSent_ = gamePublished_ = true;
    } else if (!create_ && !tidy_) {
      failed_ = true;
      out.push_back({Update::Kind::Failed, {}, kNoGame});
    }
    return;
  }
  bool rechecked = false;  // the copy played here differs from what the stored game makes of it
  if (!session_ || unchecked_) {
    game::SavedGame stored;
    game::Match match;
    if (game::ReadSavedGame(*gameText_, stored, match) != game::LoadError::None) {
      failed_ = true;
      out.push_back({Update::Kind::Failed, {}, N_("The game on the broker is damaged.")});
      return;
    }
    // What this machine played beyond the stored game counts if the stored
    // game agrees with it; the catching up below compares.
    std::optional<game::SavedGame> local;
    if (hosted_)
      local = std::move(hosted_);
    else if (unchecked_)
      local = session_->Game();  // with what was played here meanwhile
    else if (config_.Local)
      local = config_.Local(GameId(stored));
    if (local && GameId(*local) == GameId(stored) &&
        local->Record.Commands().size() >= stored.Record.Commands().size()) {
      stored = std::move(*local);
    }
    game::SavedGame head;
    game::ReadSavedGame(*gameText_, head, match);
    logCount_ = head.Record.Commands().size();
    // The stored game's own commands must be where the local copy has them.
    for (size_t i = 0; i < logCount_; ++i) {
      if (!(stored.Record.Commands()[i] == head.Record.Commands()[i])) {
        stored = std::move(head);
        break;
      }
    }
    if (unchecked_) {
      rechecked = !(stored.Record.Commands() == session_->Game().Record.Commands());
      side_ = 0;  // the seat is found again among the claims
      unchecked_ = false;
    }
    session_ = std::make_unique<Session>(Session::Host(std::move(stored), 1, version_));
  }
  if (side_ == 0) {
    for (uint8_t s = 1; s <= 2; ++s)
      if (!config_.Device.empty() && claims_[s] == config_.Device) side_ = s;
    if (side_ == 0) {
      if (look_) return;
      if (claims_[guestSide_].empty()) {
        if (!claimSent_) {
          PublishClaim(guestSide_);
          claimSent_ = true;
        }
        return;  // ours comes back, or another device's first
      }
      if (!viewer_) {
        viewer_ = true;
        out.push_back({Update::Kind::Refused, {}, kOtherDevice});
        if (readySent_) {
          // Opened from the copy here, but the seat is another device's.
          failed_ = true;
          out.push_back({Update::Kind::Failed, {}, kOtherDevice});
          return;
        }
      }
    }
  }
  // Catching up: every stored turn from where the broker's record ends, from
  // the device holding its player's seat, checked before it counts.
  game::SavedGame record = session_->Game();
  game::Match match = session_->Match();
  bool changed = false, replaced = rechecked;
  std::vector<std::pair<uint8_t, std::vector<game::Command>>> added;
  for (;;) {
    const auto place = turns_.find(logCount_);
    if (place == turns_.end()) break;
    const StoredTurn* turn = nullptr;
    for (const auto& [device, t] : place->second)
      if (device == claims_[t.Player]) turn = &t;
    if (!turn) break;
    const auto& played = record.Record.Commands();
    if (logCount_ < played.size()) {
      bool same = logCount_ + turn->Commands.size() <= played.size();
      for (size_t i = 0; same && i < turn->Commands.size(); ++i)
        same =
            played[logCount_ + i].Move == turn->Commands[i] && played[logCount_ + i].Player == turn->Player;
      if (same) {
        logCount_ += turn->Commands.size();
        lastTime_ = std::max(lastTime_, turn->Time);
        continue;
      }
      // The stored game went on otherwise (another device, or an old copy
      // here): it wins, and what this side had beyond it is dropped.
      record = Truncated(record, logCount_, match);
      replaced = changed = true;
      out.push_back({Update::Kind::Refused,
                     {},
                     N_("The game on the broker went on differently; it is shown as the broker holds it.")});
    }
    if (!Check(match, turn->Player, turn->Commands, turn->Hash)) {
      out.push_back({Update::Kind::Refused, {}, "a turn on the broker breaks the rules and was left out"});
      turns_.erase(place);
      break;
    }
    for (const game::Command& c : turn->Commands) record.Record.Play(match, c);
    logCount_ += turn->Commands.size();
    lastTime_ = std::max(lastTime_, turn->Time);
    added.emplace_back(turn->Player, turn->Commands);
    changed = true;
  }
  if (changed)
    session_ = std::make_unique<Session>(Session::Host(std::move(record), side_ ? side_ : 1, version_));
  else if (session_->Side() != (side_ ? side_ : 1))
    session_ = std::make_unique<Session>(Session::Host(session_->Game(), side_, version_));
  if (side_ == 0 && !viewer_) return;
  if (!readySent_) {
    readySent_ = true;
    out.push_back({Update::Kind::Ready, {}, {}});
  } else if (replaced || added.size() > 1 || (added.size() == 1 && added[0].first == side_)) {
    out.push_back({Update::Kind::Replaced, {}, {}});
  } else if (added.size() == 1) {
    out.push_back({Update::Kind::Turn, added[0].second, {}});
  }
  PublishPending();
}

bool BrokerGame::PlayTurn(const std::vector<game::Command>& turn) {
  if (!session_ || side_ == 0 || viewer_ || look_ || failed_) return false;
  const size_t from = session_->CommandCount();
  if (!session_->PlayTurn(turn)) return false;
  // Published now when caught up; otherwise after the next catching up.
  if (synced_ && from <= std::max(logCount_, publishedUpTo_)) {
    PublishTurn(from, session_->CommandCount());
    publishedUpTo_ = session_->CommandCount();
  }
  return true;
}

}  // namespace net
