// The window's side of a game on a message broker: the same TOnline, the
// same news, with net::BrokerGame where a direct game has its connection and
// session. Such a game waits: this side may play whenever it is its turn,
// whether the other player is there or not, and leaving keeps it.
#include <chrono>
#include <thread>

#include "i18n/tr.h"
#include "net/broker_game.h"
#include "net/invite.h"
#include "shell/online.h"

const net::Session& TOnline::Session() const {
  return broker_ ? broker_->Record() : *session_;
}

uint8_t TOnline::Side() const {
  return broker_ ? broker_->Side() : session_->Side();
}

size_t TOnline::Stored() const {
  return broker_ ? broker_->Stored() : Session().CommandCount();
}

bool TOnline::Flush(int ms) {
  if (!broker_) return true;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < until) {
    PollBroker();
    if (broker_->Stored() >= broker_->Record().CommandCount() && broker_->EndSaid() &&
        broker_->Unacked() == 0)
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

std::unique_ptr<TOnline> TOnline::HostOnBroker(game::SavedGame game, uint8_t side,
                                               const net::BrokerConfig& broker, const std::string& version,
                                               std::string& error) {
  net::Invite invite;
  invite.Kind = net::InviteKind::Broker;
  invite.Key = net::NewSecret();
  auto stored = net::BrokerGame::Create(broker, invite.Key, std::move(game), side, version, error);
  if (!stored) return nullptr;
  std::unique_ptr<TOnline> online(new TOnline());
  online->host_ = true;
  online->state_ = State::Connecting;
  online->version_ = version;
  online->code_ = net::EncodeInvite(invite);
  online->address_ = broker.Url;
  online->broker_ = std::move(stored);
  return online;
}

std::unique_ptr<TOnline> TOnline::JoinOnBroker(const std::string& code, const net::BrokerConfig& broker,
                                               const std::string& version, std::string& error) {
  net::Invite invite;
  if (const net::InviteError bad = net::DecodeInvite(code, invite); bad != net::InviteError::None) {
    error = Tr(net::Describe(bad));
    return nullptr;
  }
  auto stored = net::BrokerGame::Join(broker, invite.Key, version, false, error);
  if (!stored) return nullptr;
  std::unique_ptr<TOnline> online(new TOnline());
  online->state_ = State::Connecting;
  online->version_ = version;
  online->code_ = net::EncodeInvite(invite);
  online->address_ = broker.Url;
  online->broker_ = std::move(stored);
  return online;
}

std::vector<TOnline::News> TOnline::PollBroker() {
  std::vector<News> news;
  if (state_ == State::Ended) return news;
  using Kind = net::BrokerGame::Update::Kind;
  for (net::BrokerGame::Update& u : broker_->Poll()) {
    switch (u.What) {
      case Kind::Ready:
        if (broker_->Viewer()) {
          state_ = State::Ended;
          news.push_back({News::Kind::Ended, {}, text_});
          break;
        }
        state_ = State::Playing;
        news.push_back({News::Kind::Started, {}, {}});
        break;
      case Kind::Turn:
        ++received_;
        news.push_back({News::Kind::Turn, std::move(u.Commands), {}});
        break;
      case Kind::Replaced:
        news.push_back({News::Kind::Repaired, {}, {}});
        break;
      case Kind::Refused:
        text_ = u.Text;
        news.push_back({News::Kind::Refused, {}, u.Text});
        break;
      case Kind::Failed:
        state_ = State::Ended;
        text_ = u.Text;
        news.push_back({News::Kind::Ended, {}, u.Text});
        break;
      case Kind::Down:
        // The game stays playable here: turns are kept and sent when it is back.
        text_ = u.Text;
        if (state_ == State::Playing) news.push_back({News::Kind::Lost, {}, u.Text});
        break;
      case Kind::Up:
        if (state_ == State::Playing) news.push_back({News::Kind::Back, {}, {}});
        break;
    }
    if (state_ == State::Ended) break;
  }
  return news;
}

bool TOnline::SendTurnOnBroker(const std::vector<game::Command>& turn) {
  if (state_ != State::Playing || !broker_->PlayTurn(turn)) return false;
  ++sent_;
  return true;
}

void TOnline::LeaveBroker(const std::string& why) {
  // The game stays on the broker: what this side played is stored first
  // (waited for a moment at most), and nobody is told anything.
  if (state_ == State::Playing) Flush(2000);
  state_ = State::Ended;
  text_ = why;
}
