/*
 * Runs one online game between two players. Host or Join pairs a transport, which carries the
 * messages, with a session, which keeps the game record and judges what arrives. The caller then
 * polls repeatedly: Poll feeds transport events to the session, and Handle sends its replies and
 * turns its results into news. SendTurn goes the other way, through the session first and then the
 * wire. state_ steers all of this, and Ended is final. Broker games branch off at the top of Poll,
 * SendTurn and Leave.
 */
#include "shell/online.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "i18n/tr.h"
#include "net/broker_game.h"
#include "net/direct.h"
#include "net/invite.h"
#include "net/reach.h"

namespace {

// Steady, not wall-clock, time: changing the system clock can't stretch or cut the retry waits.
// Only differences between two readings mean anything.
uint64_t SteadyMs() {
  using namespace std::chrono;
  return uint64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// A dropped connection is tried again for this long, a try every few seconds.
constexpr uint64_t kKeepTryingMs = 15 * 60 * 1000;
constexpr uint64_t kRetryEveryMs = 2000;
// Events taken from the connection in one poll: a frame never waits on the network.
constexpr int kEventsPerPoll = 64;

}  // namespace

const char* TOnline::Name(State state) {
  switch (state) {
    case State::Waiting:
      return "waiting";
    case State::Connecting:
      return "connecting";
    case State::Playing:
      return "playing";
    case State::Lost:
      return "lost";
    case State::Ended:
      return "ended";
  }
  return "?";
}

// Gives the first IPv4 address of an interface that is up and not loopback, in host byte order.
// With several such interfaces the system's order decides; with none, or on failure, the loopback
// address is returned.
uint32_t LocalAddress() {
  uint32_t found = 0x7f000001u;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return found;
  for (const ifaddrs* i = list; i; i = i->ifa_next) {
    // An interface can be listed without an address, so the null test must come before the family
    // is read.
    if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET) continue;
    if (!(i->ifa_flags & IFF_UP) || (i->ifa_flags & IFF_LOOPBACK)) continue;
    found = ntohl(reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr.s_addr);
    break;
  }
  // The loop breaks instead of returning, so that the list is freed on this path too.
  freeifaddrs(list);
  return found;
}

// Reads "auto", a host, or a host with a port. "auto" leaves the defaults standing; without a
// colon Port keeps its default, and Host() takes a zero there as the listening port.
std::optional<NamedAddress> ParseNamedAddress(const std::string& setting) {
  NamedAddress out;
  if (setting == "auto") return out;
  out.Auto = false;
  std::string_view address = setting;
  if (const size_t colon = setting.find(':'); colon != std::string::npos) {
    address = address.substr(0, colon);
    char* end = nullptr;
    const long port = std::strtol(setting.c_str() + colon + 1, &end, 10);
    // Checked before the cast to 16 bits, where 70000 would wrap to 4464. "70x" fails because end
    // stops at the x.
    if (colon + 1 == setting.size() || *end || port < 1 || port > 65535) return std::nullopt;
    out.Port = uint16_t(port);
  }
  const std::optional<uint32_t> host = net::ParseAddress(address);
  if (!host) return std::nullopt;
  out.Host = *host;
  return out;
}

// Takes over the game and returns while still waiting for a guest. Only an unreadable address or a
// port that won't open gives null and an error; unreadable mapping or discovery settings just
// leave that feature off.
std::unique_ptr<TOnline> TOnline::Host(game::SavedGame game, uint8_t side, const Reach& reach,
                                       const std::string& version, std::string& error) {
  const std::optional<NamedAddress> named = ParseNamedAddress(reach.Address);
  if (!named) {
    error =
        i18n::Format(Tr("The address \"%s\" in the settings is not an IPv4 address."), reach.Address.c_str());
    return nullptr;
  }
  const std::optional<net::PortMappingSetting> mapping = net::ParsePortMapping(reach.PortMapping);
  const std::optional<net::LanAddress> lan = net::ParseDiscovery(reach.Discovery);
  // A loopback address is listened on alone; any other (this machine's, or
  // the router's public one) on every interface, as it may not be ours.
  const uint32_t local = named->Auto ? LocalAddress() : named->Host;
  const uint32_t bind = !named->Auto && net::IsLoopback(named->Host) ? named->Host : 0;
  net::Invite invite;
  invite.Kind = net::InviteKind::Direct;
  invite.Key = reach.Secret ? *reach.Secret : net::NewSecret();
  auto transport = net::DirectTransport::Host(bind, reach.Port, invite.Key);
  if (transport->Failed()) {
    error = i18n::Format(Tr("Port %d could not be opened: is another game hosting there?"), int(reach.Port));
    return nullptr;
  }
  const uint16_t listening = transport->Port();
  invite.Host = local;
  // A port named in the settings goes into the invite alone. With 7000 named and 5000 listening,
  // guests are told 7000 while the router is asked to forward to 5000.
  invite.Port = named->Port ? named->Port : listening;
  std::unique_ptr<TOnline> online(new TOnline());
  online->host_ = true;
  online->state_ = State::Waiting;
  online->version_ = version;
  online->invite_ = invite;
  online->code_ = net::EncodeInvite(invite);
  online->address_ = net::FormatAddress(invite.Host) + ":" + std::to_string(invite.Port);
  online->transport_ = std::move(transport);
  online->session_ = std::make_unique<net::Session>(net::Session::Host(std::move(game), side, version));
  if (lan) {
    char name[64] = {};
    // One byte is held back so that a cut-off host name still ends in a zero.
    gethostname(name, sizeof name - 1);
    online->lan_ =
        net::LanAnswerer::Open(lan->Port, net::LanGame{name, reach.Level, version, local, invite.Port, 0});
  }
  if (mapping && mapping->How != net::PortMappingSetting::Kind::Off) {
    // The router is asked off the frame; the code changes when it answers.
    online->mapping_ = mapping;
    // Captures copies and no this, because the task may outlive the object: the destructor doesn't
    // wait for it.
    online->asking_ = std::async(std::launch::async, [setting = *mapping, local, listening] {
      return net::MapPort(setting, local, listening);
    });
  }
  return online;
}

void TOnline::PollRouter() {
  // A zero wait keeps the frame moving. get() empties the future, so the rest runs once per game.
  if (!asking_.valid() || asking_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
  mapped_ = asking_.get();
  const std::string port = std::to_string(static_cast<net::DirectTransport*>(transport_.get())->Port());
  if (!mapped_.Ok) {
    router_ =
        i18n::Format(Tr("No router opened the port: forward UDP port %s to %s for games over the internet."),
                     port.c_str(), net::FormatAddress(invite_.Host).c_str());
    return;
  }
  router_ = i18n::Format(Tr("The router forwards port %s (%s)."), port.c_str(), mapped_.Method.c_str());
  // Friends on the internet reach the router's public address.
  invite_.Host = mapped_.External;
  invite_.Port = mapped_.ExternalPort;
  // Both texts are derived from the invite and must be rebuilt whenever it changes. The key stays
  // the same.
  code_ = net::EncodeInvite(invite_);
  address_ = net::FormatAddress(invite_.Host) + ":" + std::to_string(invite_.Port);
}

// Returns before the host has answered; whether it does shows up later in Poll. Null comes back
// only with error set, unless the broker path decides.
std::unique_ptr<TOnline> TOnline::Join(const std::string& code, const std::string& version,
                                       std::string& error, const net::BrokerConfig* broker) {
  net::Invite invite;
  if (const net::InviteError bad = net::DecodeInvite(code, invite); bad != net::InviteError::None) {
    error = Tr(net::Describe(bad));
    return nullptr;
  }
  // A broker code without a broker configuration falls through to the next test, which explains
  // what is missing.
  if (invite.Kind == net::InviteKind::Broker && broker) return JoinOnBroker(code, *broker, version, error);
  if (invite.Kind != net::InviteKind::Direct) {
    error = Tr("This code names a game on a message broker: set one in the settings ([online] broker).");
    return nullptr;
  }
  std::unique_ptr<TOnline> online(new TOnline());
  online->state_ = State::Connecting;
  online->version_ = version;
  online->code_ = net::EncodeInvite(invite);
  online->address_ = net::FormatAddress(invite.Host) + ":" + std::to_string(invite.Port);
  online->transport_ = net::DirectTransport::Join(invite.Host, invite.Port, invite.Key);
  online->session_ = std::make_unique<net::Session>(net::Session::Guest(version));
  return online;
}

TOnline::~TOnline() {
  // A future from std::async blocks in its own destructor until the task ends, so it is moved to a
  // thread that can do that waiting.
  if (asking_.valid()) {
    // Still asking the router: its answer is not waited for (that could take
    // seconds); the thread ends by itself, its mapping's lease runs out.
    std::thread([asking = std::move(asking_)]() mutable { asking.wait(); }).detach();
  }
  // A forwarded port is taken back; the router is given a moment at most.
  if (mapping_ && mapped_.Ok) net::UnmapPort(*mapping_, mapped_, 500);
}

void TOnline::Handle(const net::Session::Result& result, std::vector<News>& news) {
  // Replies go out before the state changes, so a result that ends the game still sends its last
  // messages.
  for (const std::string& message : result.Send) transport_->Send(message);
  switch (result.What) {
    case net::Session::Happened::Started:
      state_ = State::Playing;
      news.push_back({News::Kind::Started, {}, {}});
      break;
    case net::Session::Happened::Turn:
      ++received_;
      news.push_back({News::Kind::Turn, result.Commands, {}});
      break;
    case net::Session::Happened::Repaired:
      news.push_back({News::Kind::Repaired, {}, {}});
      break;
    case net::Session::Happened::Refused:
      text_ = result.Text;
      news.push_back({News::Kind::Refused, {}, result.Text});
      break;
    case net::Session::Happened::Ended:
      state_ = State::Ended;
      text_ = result.Text;
      news.push_back({News::Kind::Ended, {}, result.Text});
      break;
    case net::Session::Happened::Nothing:
      break;
  }
}

std::vector<TOnline::News> TOnline::Poll() {
  if (broker_) return PollBroker();
  std::vector<News> news;
  // Runs ahead of the Ended check: a router answer that comes after the game's end is still
  // stored, and the destructor can then take the port back.
  if (host_) PollRouter();
  if (lan_ && state_ == State::Waiting) lan_->Poll();
  if (state_ == State::Ended) return news;
  // Only the guest dials again; the host keeps its transport and waits for a new connection.
  if (state_ == State::Lost && !host_ && SteadyMs() >= nextTry_) {
    auto* direct = static_cast<net::DirectTransport*>(transport_.get());
    ++attempts_;
    nextTry_ = SteadyMs() + kRetryEveryMs;
    direct->Reconnect();
  }
  for (int i = 0; i < kEventsPerPoll && state_ != State::Ended; ++i) {
    const net::Transport::Event e = transport_->Poll(0);
    using Kind = net::Transport::Event::Kind;
    // Placed outside the switch, where break leaves the loop.
    if (e.What == Kind::None) break;
    switch (e.What) {
      case Kind::Connected:
        if (state_ == State::Lost || state_ == State::Playing) {
          // A new connection (after a loss, or replacing one this side had
          // not yet seen die) starts a new session on the record both sides
          // kept: the hello's counts say what each lacks. A guest that never
          // had the game asks for it whole.
          std::optional<game::SavedGame> record;
          if (session_->Known()) record = session_->Game();
          // The old session's Side() is read before the assignment replaces it. The host branch
          // needs a record, so it relies on Known() holding for a session that was created with a
          // game.
          session_ = std::make_unique<net::Session>(
              host_ ? net::Session::Host(std::move(*record), session_->Side(), version_)
                    : net::Session::Guest(version_, std::move(record)));
          news.push_back({News::Kind::Back, {}, {}});
        }
        // Playing comes only once the session reports Started. Turns played until then are
        // recorded but not sent on their own.
        state_ = State::Connecting;
        transport_->Send(session_->Hello());
        break;
      case Kind::Message:
        Handle(session_->Receive(e.Data), news);
        break;
      case Kind::Lost:
        // A repeated loss report must not restart the fifteen minutes.
        if (state_ != State::Lost) {
          state_ = State::Lost;
          attempts_ = 0;
          lostAt_ = SteadyMs();
          // The first retry comes after 500 ms, later ones 2000 ms apart.
          nextTry_ = lostAt_ + kRetryEveryMs / 4;
          news.push_back({News::Kind::Lost, {}, e.Data});
        }
        break;
      case Kind::Refused:
        text_ = e.Data;
        break;
      case Kind::Failed:
        if (state_ == State::Lost) break;  // the host is not back yet: the next try follows
        state_ = State::Ended;
        text_ = e.Data;
        news.push_back({News::Kind::Ended, {}, e.Data});
        break;
      case Kind::None:
        break;
    }
  }
  // Applies to host and guest alike. A connection lost at 10,000 ms is given up once the clock
  // passes 910,000.
  if (state_ == State::Lost && SteadyMs() - lostAt_ > kKeepTryingMs) {
    state_ = State::Ended;
    text_ = N_("The other player did not come back.");
    news.push_back({News::Kind::Ended, {}, text_});
  }
  return news;
}

// False means the session turned the turn down and nothing was counted or sent. True means
// recorded, not delivered.
bool TOnline::SendTurn(const std::vector<game::Command>& turn) {
  if (broker_) return SendTurnOnBroker(turn);
  const std::optional<std::string> message = session_->PlayTurn(turn);
  if (!message) return false;
  ++sent_;
  // Kept in the session's record either way: a turn played while the
  // connection is down goes out with the resume.
  if (state_ == State::Playing) transport_->Send(*message);
  return true;
}

// The farewell is handed over before the state ends. A game already ended keeps its first reason,
// and no news is raised, since the caller asked for this.
void TOnline::Leave(const std::string& why) {
  if (broker_) return LeaveBroker(why);
  if (state_ == State::Ended) return;
  transport_->Send(session_->Bye("left", why));
  state_ = State::Ended;
  text_ = why;
}
