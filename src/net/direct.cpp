#include "net/direct.h"

#include <enet/enet.h>

#include <mutex>

#include "i18n/tr.h"
#include "net/reach.h"
#include "net/session.h"

namespace net {

namespace {

// A sealed message is the message and a few dozen bytes of seal.
constexpr size_t kMaxPacket = kMaxMessage + 256;
constexpr size_t kMaxPeers = 8;  // strangers may knock while the game waits

bool StartENet() {
  static std::once_flag once;
  static bool ok = false;
  std::call_once(once, [] { ok = enet_initialize() == 0; });
  return ok;
}

}  // namespace

std::unique_ptr<DirectTransport> DirectTransport::Host(uint32_t bind, uint16_t port, const Secret& secret) {
  auto t = std::unique_ptr<DirectTransport>(new DirectTransport(Role::Host, secret));
  if (!StartENet()) return t;
  ENetAddress address;
  address.host = ENET_HOST_TO_NET_32(bind);
  address.port = port;
  t->enet_ = enet_host_create(&address, kMaxPeers, 1, 0, 0);
  if (!t->enet_) return t;
  t->enet_->maximumPacketSize = kMaxPacket;
  ENetAddress bound;
  if (enet_socket_get_address(t->enet_->socket, &bound) == 0) t->port_ = bound.port;
  return t;
}

std::unique_ptr<DirectTransport> DirectTransport::Join(uint32_t host, uint16_t port, const Secret& secret,
                                                       int timeoutMs) {
  auto t = std::unique_ptr<DirectTransport>(new DirectTransport(Role::Guest, secret));
  if (!MaySendTo(host)) {
    t->failure_ = N_("This machine may reach only 127.0.0.0/8 (KESSARINE_LOOPBACK_ONLY is set).");
    return t;
  }
  if (!StartENet()) return t;
  t->enet_ = enet_host_create(nullptr, 1, 1, 0, 0);
  if (!t->enet_) return t;
  t->enet_->maximumPacketSize = kMaxPacket;
  t->target_ = host;
  t->port_ = port;
  t->timeoutMs_ = timeoutMs;
  t->Reconnect();
  return t;
}

DirectTransport::~DirectTransport() {
  if (!enet_) return;
  if (partner_) {
    // The last messages (the last turn, a bye) must arrive: a gentle
    // disconnect sends what is queued first and ends when the other side has
    // it all. On a slow, lossy link that takes a few round trips, each lost
    // packet costing a retransmission time-out; waited for 5 s at most. A
    // peer that is gone was dropped already (no partner), so this waits only
    // on one that is there but slow.
    enet_peer_disconnect_later(partner_, 0);
    ENetEvent ev;
    for (int i = 0; i < 500; ++i) {
      const int rc = enet_host_service(enet_, &ev, 10);
      if (rc < 0) break;
      if (rc == 0) continue;
      if (ev.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(ev.packet);
      if (ev.type == ENET_EVENT_TYPE_DISCONNECT && ev.peer == partner_) break;
    }
  }
  enet_host_destroy(enet_);
}

void DirectTransport::Reconnect() {
  if (!enet_ || role_ != Role::Guest) return;
  if (partner_) enet_peer_reset(partner_);
  // An earlier try still under way holds the only peer this side has: without
  // this, every later try found no free peer and the guest never came back.
  for (const auto& knock : knocking_) enet_peer_reset(knock.first);
  knocking_.clear();
  channel_.reset();
  partner_ = nullptr;
  ENetAddress address;
  address.host = ENET_HOST_TO_NET_32(target_);
  address.port = port_;
  ENetPeer* peer = enet_host_connect(enet_, &address, 1, 0);
  if (!peer) return;
  // Give up connecting after the time-out; later drops are noticed sooner.
  enet_peer_timeout(peer, 0, enet_uint32(timeoutMs_), enet_uint32(timeoutMs_));
  knocking_[peer] = std::make_unique<SecureChannel>(role_, secret_);
}

void DirectTransport::SendPacket(ENetPeer* peer, const Bytes& bytes) {
  ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
  if (packet && enet_peer_send(peer, 0, packet) != 0) enet_packet_destroy(packet);
}

void DirectTransport::Drop(ENetPeer* peer) {
  knocking_.erase(peer);
  enet_peer_disconnect_later(peer, 0);
}

bool DirectTransport::Send(const std::string& message) {
  if (!partner_ || !channel_) return false;
  SendPacket(partner_, channel_->Seal({reinterpret_cast<const uint8_t*>(message.data()), message.size()}));
  enet_host_flush(enet_);
  return true;
}

Transport::Event DirectTransport::Handle(ENetPeer* peer, const uint8_t* data, size_t size) {
  Event e;
  if (peer == partner_) {
    const auto r = channel_->Receive({data, size});
    if (r.State == SecureChannel::Status::Message) {
      e.What = Event::Kind::Message;
      e.Data.assign(r.Plain.begin(), r.Plain.end());
    } else {
      e.What = Event::Kind::Refused;
      e.Data = r.Error;
    }
    return e;
  }
  const auto it = knocking_.find(peer);
  if (it == knocking_.end()) return e;
  const auto r = it->second->Receive({data, size});
  for (const Bytes& reply : r.Replies) SendPacket(peer, reply);
  if (r.State == SecureChannel::Status::Established) {
    // Only the other player has the secret: a second connection that proves
    // it is them again (their program restarted, or their network changed
    // before this side noticed the old connection die). The newest one counts.
    if (partner_) enet_peer_reset(partner_);
    partner_ = peer;
    channel_ = std::move(it->second);
    knocking_.erase(it);
    e.What = Event::Kind::Connected;
  } else if (r.State == SecureChannel::Status::Failed) {
    Drop(peer);
    e.What = role_ == Role::Host ? Event::Kind::Refused : Event::Kind::Failed;
    e.Data = role_ == Role::Host ? "somebody tried to join with a wrong code" : N_("Wrong code");
  } else if (r.State == SecureChannel::Status::Refused) {
    e.What = Event::Kind::Refused;
    e.Data = r.Error;
  }
  return e;
}

Transport::Event DirectTransport::Poll(int waitMs) {
  Event e;
  if (!enet_) {
    e.What = Event::Kind::Failed;
    e.Data = failure_.empty() ? N_("The network could not be opened.") : failure_;
    return e;
  }
  ENetEvent ev;
  const int rc = enet_host_service(enet_, &ev, enet_uint32(waitMs < 0 ? 0 : waitMs));
  if (rc <= 0) return e;
  switch (ev.type) {
    case ENET_EVENT_TYPE_CONNECT:
      if (role_ == Role::Host) {
        if (knocking_.size() >= kMaxPeers) {
          enet_peer_disconnect_now(ev.peer, 0);
          break;
        }
        enet_peer_timeout(ev.peer, 0, 10000, 10000);
        knocking_[ev.peer] = std::make_unique<SecureChannel>(role_, secret_);
      }
      if (const auto it = knocking_.find(ev.peer); it != knocking_.end())
        SendPacket(ev.peer, it->second->Start());
      break;
    case ENET_EVENT_TYPE_RECEIVE:
      e = Handle(ev.peer, ev.packet->data, ev.packet->dataLength);
      enet_packet_destroy(ev.packet);
      break;
    case ENET_EVENT_TYPE_DISCONNECT:
      if (ev.peer == partner_) {
        partner_ = nullptr;
        channel_.reset();
        e.What = Event::Kind::Lost;
        e.Data = N_("Connection lost");
      } else if (knocking_.erase(ev.peer) && role_ == Role::Guest) {
        e.What = Event::Kind::Failed;
        e.Data = N_("No game with this code answered: is the host still waiting?");
      }
      break;
    default:
      break;
  }
  return e;
}

}  // namespace net
