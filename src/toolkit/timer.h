// A timer component: its callback runs on the application's one thread every
// `Interval` milliseconds while it is enabled.
#pragma once
#include <cstdint>
#include <functional>

#include "toolkit/types.h"

namespace tk {

class Application;

class Timer {
 public:
  Timer(Application& app, uint32_t interval, bool enabled);
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  std::function<void()> OnTimer;

  uint32_t Interval() const { return interval_; }
  void SetInterval(uint32_t ms);
  bool Enabled() const { return enabled_; }
  // Switching on (re)starts the interval from now.
  void SetEnabled(bool on);

 private:
  friend class Application;
  Application& app_;
  uint32_t interval_;
  bool enabled_ = false;
  Millis due_ = 0;
};

}  // namespace tk
