// What carries the messages of an online game: a direct connection, or a
// message broker. The session above it does not know which.
#pragma once
#include <string>

namespace net {

class Transport {
 public:
  virtual ~Transport() = default;

  struct Event {
    enum class Kind {
      None,       // nothing happened in the time given
      Connected,  // the other player is there and proved the secret
      Message,    // Data holds a message from them
      Lost,       // the connection dropped: connect again to go on
      Refused,    // a stranger or a damaged packet was turned away (Data says why); nothing else changed
      Failed,     // no connection can be made this way (Data: what to tell the player)
    };
    Kind What = Kind::None;
    std::string Data;
  };

  // Services the connection for up to `waitMs` milliseconds (0: only what is
  // there) and returns the first thing that happened.
  virtual Event Poll(int waitMs) = 0;
  // Sends one message to the other player; false when not connected.
  virtual bool Send(const std::string& message) = 0;
};

}  // namespace net
