// The window's side of an online game: the session and its connection,
// serviced from PollTimer without ever blocking a frame. It keeps no
// pictures and draws nothing; the window asks it and shows what it says.
#pragma once
#include <cstdint>
#include <deque>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/saved_game.h"
#include "net/invite.h"
#include "net/lan.h"
#include "net/port_mapping.h"
#include "net/session.h"
#include "net/transport.h"

namespace net {
class BrokerGame;
struct BrokerConfig;
}  // namespace net

class TOnline {
 public:
  enum class State : uint8_t {
    Waiting,     // hosting: the code is out, nobody has joined yet
    Connecting,  // joining, or the handshake and hello under way
    Playing,     // both sides agree on the game
    Lost,        // the connection dropped: trying again
    Ended,       // over for good (Text says why)
  };
  static const char* Name(State state);  // "waiting", "connecting", ...

  // How a host is reached, from the settings.
  struct Reach {
    std::string Address = "auto";       // what the code names: auto | IPv4[:PORT]
    uint16_t Port = 0;                  // where we listen (0: any free port)
    std::string Discovery = "off";      // where searches on the local network come: BROADCAST[:PORT] | off
    std::string PortMapping = "off";    // on | off | http://URL | natpmp:GATEWAY
    std::string Level;                  // the level's name, for the local network's list
    std::optional<net::Secret> Secret;  // the game's, when it is hosted again; else a new one
  };
  // Hosts `game` with this side playing `side`, listening on `reach.Port`
  // ("auto": every interface, the code naming this machine's address on the
  // local network). Nothing, and `error` set, when it cannot listen.
  static std::unique_ptr<TOnline> Host(game::SavedGame game, uint8_t side, const Reach& reach,
                                       const std::string& version, std::string& error);
  // Joins the game a code names; the connection is made from Poll on.
  // A code of a broker game needs `broker` (the settings' broker); without
  // one it is refused with a message.
  static std::unique_ptr<TOnline> Join(const std::string& code, const std::string& version,
                                       std::string& error, const net::BrokerConfig* broker = nullptr);
  // Hosts `game` on the message broker: the game waits there for the other
  // player, and this side may play at once (shell/online_broker.cpp).
  static std::unique_ptr<TOnline> HostOnBroker(game::SavedGame game, uint8_t side,
                                               const net::BrokerConfig& broker, const std::string& version,
                                               std::string& error);
  ~TOnline();

  // What the window must show, from Poll.
  struct News {
    enum class Kind : uint8_t { Started, Turn, Repaired, Lost, Back, Ended, Refused };
    Kind What;
    std::vector<game::Command> Commands;  // Turn: the other side's, to play and show
    std::string Text;
  };
  // Services the connection (never waits) and returns what happened.
  std::vector<News> Poll();
  // Our finished turn (the end of turn last), sent whole; false when the
  // session refuses it (it then did not leave this machine).
  bool SendTurn(const std::vector<game::Command>& turn);
  // Leaving: tells the other side and closes.
  void Leave(const std::string& why);

  State Now() const { return state_; }
  bool Playing() const { return state_ == State::Playing; }
  uint8_t Side() const;
  bool IsHost() const { return host_; }
  const std::string& Code() const { return code_; }
  const net::Secret& Secret() const { return invite_.Key; }
  const std::string& Address() const { return address_; }  // as the code names it, with the port
  const std::string& Text() const { return text_; }        // why it ended, or the last refusal
  const net::Session& Session() const;
  size_t TurnsSent() const { return sent_; }
  size_t TurnsReceived() const { return received_; }
  int Attempts() const { return attempts_; }  // reconnecting tries since the loss
  // What asking the router for the port came to ("" while asking or when not asked).
  const std::string& Router() const { return router_; }
  size_t LanAnswers() const { return lan_ ? lan_->Answered() : 0; }
  // A game on the message broker: it waits for whoever is away.
  bool OnBroker() const { return broker_ != nullptr; }
  const net::BrokerGame* Broker() const { return broker_.get(); }
  // Commands of the record that the broker holds (all of them once sent).
  size_t Stored() const;
  // Waits at most `ms` for every turn sent to be stored; true when they are.
  bool Flush(int ms);

 private:
  TOnline() = default;
  void Handle(const net::Session::Result& result, std::vector<News>& news);
  void PollRouter();
  std::vector<News> PollBroker();
  bool SendTurnOnBroker(const std::vector<game::Command>& turn);
  void LeaveBroker(const std::string& why);
  static std::unique_ptr<TOnline> JoinOnBroker(const std::string& code, const net::BrokerConfig& broker,
                                               const std::string& version, std::string& error);

  bool host_ = false;
  State state_ = State::Connecting;
  std::string version_, code_, address_, text_;
  std::unique_ptr<net::Transport> transport_;
  std::unique_ptr<net::Session> session_;
  size_t sent_ = 0, received_ = 0;
  int attempts_ = 0;
  uint64_t lostAt_ = 0, nextTry_ = 0;      // steady milliseconds
  std::unique_ptr<net::LanAnswerer> lan_;  // hosting: answers searches on the local network
  // Hosting: asking the router, off the frame, and what it granted.
  std::future<net::PortMapped> asking_;
  std::optional<net::PortMappingSetting> mapping_;
  net::PortMapped mapped_;
  std::string router_;
  net::Invite invite_;
  std::unique_ptr<net::BrokerGame> broker_;  // instead of transport_ and session_
};

// This machine's IPv4 address on the local network (the first interface that
// is up and not loopback), or 127.0.0.1 when there is none. Reads the
// interface table only; sends nothing.
uint32_t LocalAddress();

// The setting `address` read: an IPv4 address and a port (0 when none is
// given), or nothing when it is neither "auto" nor that.
struct NamedAddress {
  bool Auto = true;
  uint32_t Host = 0;
  uint16_t Port = 0;
};
std::optional<NamedAddress> ParseNamedAddress(const std::string& setting);
