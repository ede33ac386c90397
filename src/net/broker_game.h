// A game kept on a message broker: the record both players read and add to,
// whether or not the other one is there. The host stores the game; each side
// claims its seat once from one device; every whole turn is stored as its own
// retained message, named by its place in the record and its device, so a
// turn stored twice is the same turn, and one device cannot overwrite
// another's. Every turn is checked with the rules core and the hash of the
// match after it before it counts, and a player's turns count only from the
// device that holds the seat. Everything is sealed with keys from the secret.
//
// A finished game is cleared from the broker without either side losing its
// result: each side that has the result says so with a retained end marker;
// a side clears its claim and turns (the host's side the game too) once the
// other side's end marker is there, or its claim is gone (which it clears
// only after seeing ours); and its own end marker once the other's claim is
// gone. So every message of the game goes, whichever side comes back when.
//
// Catching up: after subscribing, a marker published to ourselves comes back
// behind every retained message, so when it is seen the whole stored game is
// known; only then does this side publish anything. A turn this side played
// while the broker was out of reach is published then, unless the stored game
// went on differently, in which case the stored game wins.
//
// A game this device plays, opened while the broker cannot be reached, goes
// on from its copy here (BrokerConfig::Kept) with the same rules: when the
// broker is back the copy is checked against the stored game as above, our
// turns beyond it are published and the other side's are added.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "net/broker.h"
#include "net/session.h"

namespace net {

class BrokerGame {
 public:
  // Stores `game` on the broker, this side playing `side`.
  static std::unique_ptr<BrokerGame> Create(const BrokerConfig& config, const Secret& secret,
                                            game::SavedGame game, uint8_t side, std::string version,
                                            std::string& error);
  // Opens the game of a code: claims the free seat, or finds this device's.
  // `look`: only read it (the list of one's games), never publish.
  static std::unique_ptr<BrokerGame> Join(const BrokerConfig& config, const Secret& secret,
                                          std::string version, bool look, std::string& error);
  ~BrokerGame();

  struct Update {
    enum class Kind : uint8_t {
      Ready,     // the stored game is known, this side's seat too: Session()
      Turn,      // the other side's turn (Commands), checked and added
      Replaced,  // more than one turn came, or the stored game differs: show Session() anew
      Refused,   // something was turned away (Text); the game goes on
      Failed,    // this game cannot be played from here (Text)
      Down,      // the broker is out of reach (Text); turns are kept and sent later
      Up,        // the broker is back
    };
    Kind What;
    std::vector<game::Command> Commands;
    std::string Text;
  };
  // Takes what arrived; never waits.
  std::vector<Update> Poll();
  // Our finished turn: checked, added to the record and published; false
  // when the rules or the state refuse it.
  bool PlayTurn(const std::vector<game::Command>& turn);

  bool Ready() const { return session_ != nullptr && side_ != 0; }
  bool Synced() const { return synced_; }
  bool Connected() const { return link_ && link_->Connected(); }
  // The record (its side is ours); an empty guest's until Ready.
  const Session& Record() const;
  uint8_t Side() const { return side_; }
  size_t Stored() const { return logCount_; }
  // Turns sent that the broker has not acknowledged.
  size_t Unacked() const { return link_ ? link_->Unacked() : 0; }
  // A game whose result was seen here, opened to be cleared from the broker:
  // it says so (the end marker) and clears what is this side's, nothing else.
  // Set before the first Poll, on a game joined to look.
  void TidyOnly() { tidy_ = true; }
  // The finished game's result is known here and said on the broker (or
  // this side's part is cleared already); true for a game not over.
  bool EndSaid() const;
  // Nothing of this side is left on the broker (a finished game, cleared).
  bool Tidied() const { return tidied_ && Unacked() == 0; }
  bool Viewer() const { return viewer_; }             // a second device of a seat: may only look
  int64_t LastMoveTime() const { return lastTime_; }  // seconds since 1970 of the newest turn, or 0
  const BrokerKeys& Keys() const { return keys_; }

 private:
  struct StoredTurn {
    uint8_t Player = 0;
    std::vector<game::Command> Commands;
    std::string Hash;
    int64_t Time = 0;
  };
  BrokerGame(const Secret& secret) : keys_(secret) {}
  void Receive(const std::string& topic, const Bytes& payload, std::vector<Update>& out);
  void Resolve(std::vector<Update>& out);
  void CatchUp(std::vector<Update>& out);
  void OpenCopy(std::vector<Update>& out);
  void PublishTurn(size_t from, size_t to);
  void PublishClaim(int side);
  void PublishPending();
  void Tidy();
  int OurSide() const;  // by our claim or end marker, 0 when neither is on the broker
  bool Over() const;    // the record is over and the broker holds all of it
  std::string TurnPlain(size_t from, size_t to, const game::Match& after) const;

  BrokerConfig config_;
  BrokerKeys keys_;
  std::unique_ptr<BrokerLink> link_;
  std::string version_;
  bool create_ = false, look_ = false;
  std::optional<game::SavedGame> hosted_;  // Create: the game to store
  uint8_t hostSide_ = 1;

  std::string syncToken_;
  bool synced_ = false, gamePublished_ = false, claimSent_ = false, viewer_ = false, failed_ = false;
  bool down_ = false, readySent_ = false;
  bool unchecked_ = false;  // the session is this device's copy, not yet checked against the stored game
  std::optional<std::string> gameText_;  // the stored game's saved-game text
  uint8_t guestSide_ = 2;
  std::array<std::string, 3> claims_;  // [side]: the device holding it
  std::array<std::string, 3> ends_;    // [side]: the device that saw the end
  bool tidy_ = false, endSent_ = false, ownCleared_ = false, endCleared_ = false, tidied_ = false;
  std::map<uint64_t, std::map<std::string, StoredTurn>> turns_;  // [from][device]
  std::unique_ptr<Session> session_;
  uint8_t side_ = 0;
  size_t logCount_ = 0;       // commands of the record that the broker holds
  size_t publishedUpTo_ = 0;  // pending commands published since the last catching up
  int64_t lastTime_ = 0;
  std::unique_ptr<Session> empty_;
};

}  // namespace net
