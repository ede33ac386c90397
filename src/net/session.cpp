/*
 * Keeps two players' copies of one match equal by exchanging whole turns as JSON text. Receive
 * lets nothing but a hello through first, then hands each message to its handler, which tries it
 * on a copy of the match before it touches the record. game_ holds the record and match_ the
 * position it leads to, so the two must change together. When the copies differ, the host's record
 * wins: Disagree sends or requests it once, and a further disagreement ends the session. Each
 * Result carries the messages the caller has to send, in order.
 */
#include "net/session.h"

#include <sodium.h>

#include <nlohmann/json.hpp>

#include "i18n/tr.h"
#include "net/hex.h"

namespace net {

namespace {

using nlohmann::json;

// Writes a copy of the game that has the set-up but no commands, which leaves a single line of
// JSON; pop_back removes its newline so that the text can be hashed or placed inside a message.
std::string HeadLine(const game::SavedGame& g) {
  game::SavedGame head;
  head.LevelName = g.LevelName;
  head.LevelBytes = g.LevelBytes;
  head.Seed = g.Seed;
  head.Draws = g.Draws;
  head.Record.Reset(g.Record.SetUp());
  std::string text = game::WriteSavedGame(head);
  text.pop_back();
  return text;
}

// Replays a record's commands from its set-up.
game::Match Replay(const game::History& record, size_t count) {
  game::Match m = record.SetUp();
  const auto& played = record.Commands();
  for (size_t i = 0; i < count && i < played.size(); ++i) game::Apply(m, played[i].Move, nullptr);
  return m;
}

// Accepts only a non-negative whole number up to `max`; a missing field, a string, a fraction or a
// negative number gives false and leaves `out` as it was. The limits also keep later sums such as
// from + turn.size() from overflowing.
bool ReadCount(const json& j, const char* name, uint64_t max, uint64_t& out) {
  const auto it = j.find(name);
  if (it == j.end() || !it->is_number_unsigned() || it->get<uint64_t>() > max) return false;
  out = it->get<uint64_t>();
  return true;
}

// A missing field and one of another type both read as an empty string, so callers need to test
// only for that.
std::string Text(const json& j, const char* name) {
  const auto it = j.find(name);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Gives one line without indentation, which the line-based saved-game reader needs. Bytes that are
// not valid UTF-8 are replaced, where the default would throw.
std::string Dump(const json& j) {
  return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace

// Both sides must feed exactly the same bytes in the same order, or equal matches would look
// different. The cells are hashed as raw memory, so they must lie in one block from Board[0] and
// TCell must have the same layout on both sides.
std::string MatchHash(const game::Match& m) {
  if (sodium_init() < 0) std::abort();
  crypto_generichash_state state;
  crypto_generichash_init(&state, nullptr, 0, 16);
  const size_t cells = size_t(m.Columns()) * size_t(m.Rows());
  // The size goes in first, so boards of 2 x 6 and 3 x 4 with the same twelve cells differ. Each
  // number is split low byte first: 1001 columns give 233 and 3.
  const uint8_t size[4] = {uint8_t(m.Columns()), uint8_t(m.Columns() >> 8), uint8_t(m.Rows()),
                           uint8_t(m.Rows() >> 8)};
  crypto_generichash_update(&state, size, sizeof size);
  if (cells)
    crypto_generichash_update(&state, reinterpret_cast<const uint8_t*>(m.Board[0]), cells * sizeof(TCell));
  // When nothing is carried, the units and the origin count as zero, so values left over from an
  // earlier carry cannot make equal matches hash differently.
  const bool carry = m.Carrying.Active();
  const uint8_t turn[] = {m.Player,
                          uint8_t(m.Round),
                          uint8_t(m.Round >> 8),
                          m.MoveAvailable,
                          m.SwapAvailable,
                          m.Over,
                          m.Winner,
                          uint8_t(m.Carrying.Element),
                          uint8_t(carry ? m.Carrying.Units : 0),
                          uint8_t(carry ? m.Carrying.FromX : 0),
                          uint8_t(carry ? m.Carrying.FromX >> 8 : 0),
                          uint8_t(carry ? m.Carrying.FromY : 0),
                          uint8_t(carry ? m.Carrying.FromY >> 8 : 0)};
  crypto_generichash_update(&state, turn, sizeof turn);
  uint8_t out[16];
  crypto_generichash_final(&state, out, sizeof out);
  return Hex(out, sizeof out);
}

// The commands are left out, so two copies of one game that have got to different turns share an
// id and can still be resumed together.
std::string GameId(const game::SavedGame& g) {
  if (sodium_init() < 0) std::abort();
  const std::string head = HeadLine(g);
  uint8_t out[16];
  crypto_generichash(out, sizeof out, reinterpret_cast<const uint8_t*>(head.data()), head.size(), nullptr, 0);
  return Hex(out, sizeof out);
}

Session Session::Host(game::SavedGame game, uint8_t hostSide, std::string version) {
  Session s(true, std::move(version));
  // The replay has to come before the move on the next line, which empties `game`.
  s.match_ = Replay(game.Record, game.Record.Commands().size());
  s.game_ = std::move(game);
  s.side_ = hostSide;
  s.known_ = true;
  return s;
}

Session Session::Guest(std::string version, std::optional<game::SavedGame> resume) {
  Session s(false, std::move(version));
  if (resume) {
    s.match_ = Replay(resume->Record, resume->Record.Commands().size());
    s.game_ = std::move(*resume);
    s.known_ = true;  // its side comes with the host's hello
  }
  return s;
}

// A guest without a game sends an empty id and a count of 0, which tells the host to send
// everything. Sides are 1 and 2, so 3 - side_ is the other one: a host on side 1 offers side 2.
std::string Session::Hello() const {
  json j;
  j["type"] = "hello";
  j["protocol"] = kProtocol;
  j["version"] = version_;
  j["host"] = host_;
  j["game"] = known_ ? GameId(game_) : "";
  j["commands"] = known_ ? CommandCount() : 0;
  if (host_) j["guest_side"] = 3 - side_;
  return Dump(j);
}

std::string Session::Bye(std::string_view reason, std::string_view text) const {
  json j;
  j["type"] = "bye";
  j["reason"] = std::string(reason);
  j["text"] = std::string(text);
  return Dump(j);
}

// Sets ended_, after which Receive ignores messages and PlayTurn refuses turns. The bye is built
// before `text` is moved into the result, as both need it.
Session::Result Session::End(std::string text, std::string reason) {
  Result r;
  r.What = Happened::Ended;
  if (!reason.empty()) r.Send.push_back(Bye(reason, text));
  r.Text = std::move(text);
  ended_ = true;
  return r;
}

// Needs from < to, with both inside the record, because the player is read from the first command.
// The encoded commands are already JSON and are joined as they are.
std::string Session::TurnMessage(size_t from, size_t to, const game::Match& after) const {
  const auto& played = game_.Record.Commands();
  std::string commands;
  for (size_t i = from; i < to; ++i) {
    if (i > from) commands += ',';
    commands += game::EncodeCommand(played[i]);
  }
  return "{\"type\":\"turn\",\"from\":" + std::to_string(from) +
         ",\"player\":" + std::to_string(played[from].Player) + ",\"commands\":[" + commands +
         "],\"hash\":\"" + MatchHash(after) + "\"}";
}

// Every whole turn from command `from` on, one message each.
std::vector<std::string> Session::TurnsFrom(size_t from) const {
  // With turns ending at commands 4 and 9, a call from 0 gives the ranges [0, 5) and [5, 10).
  // `from` should be the start of a turn.
  std::vector<std::string> out;
  const auto& played = game_.Record.Commands();
  // One replay from `from` on gives the match after each turn for its hash.
  game::Match m = Replay(game_.Record, from);
  size_t start = from;
  for (size_t i = from; i < played.size(); ++i) {
    game::Apply(m, played[i].Move, nullptr);
    // Commands after the last end of turn produce no message, so a turn still unfinished in the
    // record is not sent.
    if (played[i].Move.Kind != game::CommandKind::EndTurn) continue;
    out.push_back(TurnMessage(start, i + 1, m));
    start = i + 1;
  }
  return out;
}

// Sends the whole record and not the difference, so the guest can rebuild its match without
// relying on anything in its own copy. The side given is the guest's.
std::string Session::LogMessage() const {
  std::string commands;
  for (const game::Played& p : game_.Record.Commands()) {
    if (!commands.empty()) commands += ',';
    commands += game::EncodeCommand(p);
  }
  return "{\"type\":\"log\",\"side\":" + std::to_string(3 - side_) + ",\"head\":" + HeadLine(game_) +
         ",\"commands\":[" + commands + "]}";
}

// Rebuilds the text of a saved game, the head and then one command a line, and lets the ordinary
// loader check it and work out the match. Everything is loaded into locals first, so a failure
// leaves the present game as it was.
bool Session::Adopt(const std::string& head, const std::vector<game::Played>& commands) {
  std::string text = head + '\n';
  for (const game::Played& p : commands) text += game::EncodeCommand(p) + '\n';
  game::SavedGame g;
  game::Match m;
  if (game::ReadSavedGame(text, g, m) != game::LoadError::None) return false;
  game_ = std::move(g);
  match_ = std::move(m);
  known_ = true;
  return true;
}

std::optional<std::string> Session::PlayTurn(const std::vector<game::Command>& turn) {
  if (!known_ || ended_ || match_.Over || match_.Player != side_ || turn.empty() ||
      turn.back().Kind != game::CommandKind::EndTurn || turn.size() > kMaxTurnCommands) {
    return std::nullopt;
  }
  // The whole turn is tried on a copy first; a command refused halfway would otherwise leave
  // match_ with part of a turn.
  game::Match m = match_;
  for (size_t i = 0; i < turn.size(); ++i) {
    if (game::Legal(m, turn[i]) != game::Reason::Ok) return std::nullopt;
    if (i + 1 < turn.size() && turn[i].Kind == game::CommandKind::EndTurn) return std::nullopt;
    game::Apply(m, turn[i], nullptr);
  }
  // Taken before the commands are recorded, since it marks where the turn begins: with 10 commands
  // on record, a turn of 3 is sent as the range [10, 13).
  const size_t from = CommandCount();
  for (const game::Command& c : turn) game_.Record.Play(match_, c);
  return TurnMessage(from, CommandCount(), match_);
}

// The first disagreement is repaired and the second ends the session, so two programs that compute
// differently cannot repair each other for ever. The messages in `send` go ahead of the log or the
// repair request, so a guest learns why its turn was refused before its match is replaced.
Session::Result Session::Disagree(std::string why, std::vector<std::string> send) {
  if (repaired_) return End(i18n::Format(Tr("Out of sync: %s"), Tr(why).c_str()), "out of sync");
  repaired_ = true;
  Result r;
  r.What = Happened::Refused;
  r.Text = std::move(why);
  r.Send = std::move(send);
  if (host_) {
    r.Send.push_back(LogMessage());
  } else {
    r.Send.push_back("{\"type\":\"repair\"}");
  }
  return r;
}

Session::Result Session::Receive(std::string_view text) {
  if (ended_) return Result{};
  if (text.size() > kMaxMessage)
    return End(N_("The other side sent a message too large to be ours."), "malformed");
  // Parsing without exceptions returns a discarded value for bad text, which the next line turns
  // into an ordinary end of session.
  const json j = json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object())
    return End(N_("The other side sent a message that is not ours."), "malformed");
  const std::string type = Text(j, "type");
  if (type == "hello") return OnHello(j);
  if (!helloSeen_) return End(N_("The other side did not greet first."), "malformed");
  if (type == "game" || type == "log") {
    if (host_) return End(N_("The other side sent a game, but this side hosts it."), "malformed");
    return OnGame(j, type == "log");
  }
  if (type == "turn") return OnTurn(j);
  if (type == "repair") {
    if (!host_) return End(N_("The other side asked a guest to repair."), "malformed");
    // repaired_ is shared with Disagree, so the host sends its log once whether it found the
    // difference itself or was asked.
    if (repaired_) return End(N_("Out of sync: the match differs again after a repair."), "out of sync");
    repaired_ = true;
    Result r;
    r.Send.push_back(LogMessage());
    return r;
  }
  if (type == "refused") {
    if (host_)
      return Disagree(
          i18n::Format(Tr("the other side refused this side's turn: %s"), Tr(Text(j, "reason")).c_str()));
    // The host refused our turn: its record is the truth.
    if (repaired_) return End(N_("Out of sync: the host refused a turn again."), "out of sync");
    // Nothing is replaced yet: the guest's match still holds the refused turn until the host's log
    // arrives and OnGame adopts it.
    Result r;
    r.What = Happened::Refused;
    r.Text = i18n::Format(Tr("The host refused this side's turn: %s"), Tr(Text(j, "reason")).c_str());
    return r;
  }
  if (type == "bye") {
    ended_ = true;
    Result r;
    r.What = Happened::Ended;
    r.Text = Text(j, "text");
    if (r.Text.empty()) r.Text = N_("The other player left the game.");
    return r;
  }
  return End(i18n::Format(Tr("The other side sent a message this version does not know (\"%s\")."),
                          type.substr(0, 40).c_str()),
             "malformed");
}

// Both sides send a hello and each compares the other's command count with its own; the one that
// is ahead sends the missing turns. With 40 commands at the host and 30 at the guest, the host
// sends from 30 on and the guest sends nothing.
Session::Result Session::OnHello(const json& j) {
  if (helloSeen_) return End(N_("The other side greeted twice."), "malformed");
  helloSeen_ = true;
  uint64_t protocol = 0, count = 0;
  if (!ReadCount(j, "protocol", 1000000, protocol) || !ReadCount(j, "commands", 100000000, count) ||
      !j.contains("host") || !j["host"].is_boolean()) {
    return End(N_("The other side's greeting is damaged."), "malformed");
  }
  const std::string theirs = Text(j, "version");
  if (protocol != kProtocol || theirs != version_) {
    const char* text = host_ ? Tr("The other player runs version %s, you run %s.")
                             : Tr("The host runs version %s, you run %s.");
    return End(i18n::Format(text, theirs.substr(0, 20).c_str(), version_.c_str()), "version");
  }
  if (j["host"].get<bool>() == host_) return End(N_("Both sides claim to host the game."), "malformed");
  const std::string id = Text(j, "game");
  Result r;
  if (host_) {
    if (!id.empty() && id != GameId(game_))
      return End(N_("The other player's saved game is not this game."), "mismatch");
    if (id.empty()) {
      r.Send.push_back("{\"type\":\"game\",\"side\":" + std::to_string(3 - side_) +
                       ",\"head\":" + HeadLine(game_) + ",\"commands\":[]}");
      // A guest without the game gets it with no commands and then all the turns from 0, whatever
      // count its hello gave.
      count = 0;
    }
    if (count < CommandCount()) {
      for (std::string& t : TurnsFrom(count)) r.Send.push_back(std::move(t));
    }
    r.What = Happened::Started;
    return r;
  }
  uint64_t side = 0;
  if (!ReadCount(j, "guest_side", 2, side) || side == 0)
    return End(N_("The host's greeting is damaged."), "malformed");
  // A resumed game does not say which side the guest plays, so it is taken from here. A fresh
  // guest gets it again with the game message and reports Started only then.
  side_ = uint8_t(side);
  if (known_) {
    if (id != GameId(game_)) return End(N_("The host's game is not the game saved here."), "mismatch");
    if (count < CommandCount()) {
      for (std::string& t : TurnsFrom(count)) r.Send.push_back(std::move(t));
    }
    r.What = Happened::Started;
  }
  return r;
}

// Takes both the first game and the host's log. Every command is parsed before anything changes,
// and the side is set only once the game has loaded.
Session::Result Session::OnGame(const json& j, bool isLog) {
  uint64_t side = 0;
  const auto head = j.find("head");
  const auto commands = j.find("commands");
  if (!ReadCount(j, "side", 2, side) || side == 0 || head == j.end() || !head->is_object() ||
      commands == j.end() || !commands->is_array()) {
    return End(N_("The host's game is damaged."), "malformed");
  }
  std::vector<game::Played> played;
  for (const json& c : *commands) {
    game::Played p;
    if (game::ReadCommandLine(Dump(c), p) != game::LoadError::None)
      return End(N_("The host's game is damaged."), "malformed");
    played.push_back(p);
  }
  if (isLog) {
    if (!known_) return End(N_("The host sent a repair before the game."), "malformed");
    // A guest that asked for a repair already has repaired_ set when the log comes, so that flag
    // alone would reject the answer; logSeen_ tells the first log from a second.
    if (repaired_ && logSeen_)
      return End(N_("Out of sync: the match differs again after a repair."), "out of sync");
  } else if (known_) {
    return End(N_("The host sent the game twice."), "malformed");
  }
  if (!Adopt(Dump(*head), played))
    return End(N_("Out of sync: the host's game does not load."), "out of sync");
  side_ = uint8_t(side);
  Result r;
  r.What = isLog ? Happened::Repaired : Happened::Started;
  if (isLog) {
    repaired_ = true;
    logSeen_ = true;
  }
  return r;
}

// A turn is either one already on record, which is only compared, or the next one, which is tried
// on a copy, checked by hash and then recorded. Anything else is a disagreement.
Session::Result Session::OnTurn(const json& j) {
  if (!known_) return End(N_("The other side sent a turn before the game."), "malformed");
  uint64_t from = 0, player = 0;
  const auto commands = j.find("commands");
  const std::string hash = Text(j, "hash");
  if (!ReadCount(j, "from", 100000000, from) || !ReadCount(j, "player", 2, player) || commands == j.end() ||
      !commands->is_array() || commands->empty() || commands->size() > kMaxTurnCommands ||
      hash.size() != 32) {
    return End(N_("The other side sent a damaged turn."), "malformed");
  }
  std::vector<game::Command> turn;
  for (const json& c : *commands) {
    game::Played p;
    if (game::ReadCommandLine(Dump(c), p) != game::LoadError::None || p.Player != player)
      return End(N_("The other side sent a damaged turn."), "malformed");
    turn.push_back(p.Move);
  }
  const size_t have = CommandCount();
  // With 12 commands on record, a turn of 4 from 8 ends at 12 and is compared; a turn of 5 from 8
  // would end at 13, fails this test and is then caught because 8 is not 12.
  if (from + turn.size() <= have) {
    // A turn we have already (sent again after a reconnection): the same or a fork.
    const auto& played = game_.Record.Commands();
    for (size_t i = 0; i < turn.size(); ++i)
      if (!(played[from + i].Move == turn[i])) return Disagree(N_("the other side's record differs"));
    return Result{};
  }
  if (from != have) return Disagree(N_("a turn is missing"));
  // The guest may play only its side; the host sends the guest's own turns
  // back too when the guest resumes from an older copy.
  if (host_ && player != uint8_t(3 - side_))
    return End(N_("The other side played a turn for this side."), "malformed");
  game::Match m = match_;
  for (size_t i = 0; i < turn.size(); ++i) {
    const game::Reason why = game::Legal(m, turn[i]);
    // The end of turn must come exactly once, as the last command: `early` finds one before the
    // end, `unfinished` a turn that stops without it.
    const bool early = i + 1 < turn.size() && turn[i].Kind == game::CommandKind::EndTurn;
    const bool unfinished = i + 1 == turn.size() && turn[i].Kind != game::CommandKind::EndTurn;
    if (m.Player != player || why != game::Reason::Ok || early || unfinished) {
      const std::string reason = m.Player != player        ? N_("a turn out of order")
                                 : why != game::Reason::Ok ? game::Describe(why)
                                                           : N_("a turn that does not end once");
      json refused;
      refused["type"] = "refused";
      refused["from"] = from;
      refused["reason"] = reason;
      if (host_)
        return Disagree(i18n::Format(Tr("the other side's turn broke the rules: %s"), Tr(reason).c_str()),
                        {Dump(refused)});
      return Disagree(i18n::Format(Tr("the host's turn broke the rules: %s"), Tr(reason).c_str()));
    }
    game::Apply(m, turn[i], nullptr);
  }
  // The hash is compared while match_ is still untouched, so a guest that disagrees keeps its old
  // match until the host's log replaces it.
  if (MatchHash(m) != hash) {
    if (host_) {
      // The host's record is the truth: keep the turn as the rules play it, send it whole.
      for (const game::Command& c : turn) game_.Record.Play(match_, c);
      // Called after the turn is recorded, so the log it sends already includes that turn. If a
      // repair has been used up, this ends the session instead and that result goes back
      // unchanged.
      Result r = Disagree(N_("the match differs after the other side's turn"));
      if (r.What == Happened::Ended) return r;
      // Replaces Refused, because the host did accept the turn and its caller has to show it; the
      // log in Send still goes out.
      r.What = Happened::Turn;
      r.Commands = turn;
      return r;
    }
    return Disagree(N_("the match differs after the host's turn"));
  }
  for (const game::Command& c : turn) game_.Record.Play(match_, c);
  Result r;
  r.What = Happened::Turn;
  r.Commands = std::move(turn);
  return r;
}

}  // namespace net
