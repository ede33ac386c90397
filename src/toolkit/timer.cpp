/*
 * Keeps a timer registered with its application for its whole life and sets its due time when it
 * is switched on or its interval changes.
 */
#include "toolkit/timer.h"

#include "toolkit/app.h"

namespace tk {

Timer::Timer(Application& app, uint32_t interval, bool enabled) : app_(app), interval_(interval) {
  app_.Register(this);
  SetEnabled(enabled);
}

Timer::~Timer() {
  app_.Unregister(this);
}

void Timer::SetInterval(uint32_t ms) {
  interval_ = ms;
  if (enabled_) due_ = app_.Now() + interval_;
}

void Timer::SetEnabled(bool on) {
  if (on && !enabled_) due_ = app_.Now() + interval_;
  enabled_ = on;
}

}  // namespace tk
