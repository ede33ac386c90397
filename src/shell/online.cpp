#include "shell/online.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <chrono>

#include "i18n/tr.h"
#include "net/direct.h"
#include "net/invite.h"

namespace {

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

uint32_t LocalAddress() {
  uint32_t found = 0x7f000001u;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return found;
  for (const ifaddrs* i = list; i; i = i->ifa_next) {
    if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET) continue;
    if (!(i->ifa_flags & IFF_UP) || (i->ifa_flags & IFF_LOOPBACK)) continue;
    found = ntohl(reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr.s_addr);
    break;
  }
  freeifaddrs(list);
  return found;
}

std::unique_ptr<TOnline> TOnline::Host(game::SavedGame game, uint8_t side, const std::string& address,
                                       uint16_t port, const std::string& version, std::string& error) {
  uint32_t bind = 0, named = 0;
  if (address == "auto") {
    named = LocalAddress();
  } else if (const auto parsed = net::ParseAddress(address)) {
    bind = named = *parsed;
  } else {
    error = i18n::Format(Tr("The address \"%s\" in the settings is not an IPv4 address."), address.c_str());
    return nullptr;
  }
  net::Invite invite;
  invite.Kind = net::InviteKind::Direct;
  invite.Key = net::NewSecret();
  auto transport = net::DirectTransport::Host(bind, port, invite.Key);
  if (transport->Failed()) {
    error = i18n::Format(Tr("Port %d could not be opened: is another game hosting there?"), int(port));
    return nullptr;
  }
  invite.Host = named;
  invite.Port = transport->Port();
  std::unique_ptr<TOnline> online(new TOnline());
  online->host_ = true;
  online->state_ = State::Waiting;
  online->version_ = version;
  online->code_ = net::EncodeInvite(invite);
  online->address_ = net::FormatAddress(named) + ":" + std::to_string(invite.Port);
  online->transport_ = std::move(transport);
  online->session_ = std::make_unique<net::Session>(net::Session::Host(std::move(game), side, version));
  return online;
}

std::unique_ptr<TOnline> TOnline::Join(const std::string& code, const std::string& version,
                                       std::string& error) {
  net::Invite invite;
  if (const net::InviteError bad = net::DecodeInvite(code, invite); bad != net::InviteError::None) {
    error = Tr(net::Describe(bad));
    return nullptr;
  }
  if (invite.Kind != net::InviteKind::Direct) {
    error = Tr("This code names a game on a message broker, which this version cannot reach.");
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

TOnline::~TOnline() = default;

void TOnline::Handle(const net::Session::Result& result, std::vector<News>& news) {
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
  std::vector<News> news;
  if (state_ == State::Ended) return news;
  if (state_ == State::Lost && !host_ && SteadyMs() >= nextTry_) {
    auto* direct = static_cast<net::DirectTransport*>(transport_.get());
    ++attempts_;
    nextTry_ = SteadyMs() + kRetryEveryMs;
    direct->Reconnect();
  }
  for (int i = 0; i < kEventsPerPoll && state_ != State::Ended; ++i) {
    const net::Transport::Event e = transport_->Poll(0);
    using Kind = net::Transport::Event::Kind;
    if (e.What == Kind::None) break;
    switch (e.What) {
      case Kind::Connected:
        if (state_ == State::Lost) {
          // A new connection starts a new session on the record both sides
          // kept: the hello's counts say what each lacks.
          game::SavedGame record = session_->Game();
          session_ = std::make_unique<net::Session>(
              host_ ? net::Session::Host(std::move(record), session_->Side(), version_)
                    : net::Session::Guest(version_, std::move(record)));
          news.push_back({News::Kind::Back, {}, {}});
        }
        state_ = State::Connecting;
        transport_->Send(session_->Hello());
        break;
      case Kind::Message:
        Handle(session_->Receive(e.Data), news);
        break;
      case Kind::Lost:
        if (state_ != State::Lost) {
          state_ = State::Lost;
          attempts_ = 0;
          lostAt_ = SteadyMs();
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
  if (state_ == State::Lost && SteadyMs() - lostAt_ > kKeepTryingMs) {
    state_ = State::Ended;
    text_ = N_("The other player did not come back.");
    news.push_back({News::Kind::Ended, {}, text_});
  }
  return news;
}

bool TOnline::SendTurn(const std::vector<game::Command>& turn) {
  const std::optional<std::string> message = session_->PlayTurn(turn);
  if (!message) return false;
  ++sent_;
  // Kept in the session's record either way: a turn played while the
  // connection is down goes out with the resume.
  if (state_ == State::Playing) transport_->Send(*message);
  return true;
}

void TOnline::Leave(const std::string& why) {
  if (state_ == State::Ended) return;
  transport_->Send(session_->Bye("left", why));
  state_ = State::Ended;
  text_ = why;
}
