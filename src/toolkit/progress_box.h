// A box that shows how far a long piece of work has got, with a Cancel button,
// while the work runs on another thread and the window keeps drawing.
#pragma once
#include <functional>
#include <string>

#include "toolkit/app.h"

namespace tk {

class ProgressBoxModal : public Modal {
 public:
  // `poll` gives the share done (0 to 1) and returns true once the work is over.
  ProgressBoxModal(std::string text, std::string caption, std::function<bool(double& done)> poll)
      : text_(std::move(text)), caption_(std::move(caption)), poll_(std::move(poll)) {}
  void Paint(Canvas& canvas, int screenWidth, int screenHeight) override;
  void HandleEvent(const Event& event) override;
  // Done once the work is over or the player cancelled.
  bool Done() const override { return finished_ || cancelled_; }
  bool Cancelled() const { return cancelled_; }
  int Percent() const { return percent_; }
  int PollMs() const override { return 40; }
  bool Poll() override;

 private:
  std::string text_, caption_;
  std::function<bool(double&)> poll_;
  int percent_ = 0;
  Rect cancel_{};
  bool hover_ = false;
  bool finished_ = false, cancelled_ = false;
};

}  // namespace tk
