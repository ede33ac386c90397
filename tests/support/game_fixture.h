// A running game on the headless backend, driven like the script driver.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "runner.h"

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    runner_ = std::make_unique<ScriptRunner>(out_);
    ASSERT_TRUE(runner_->Start()) << out_.str();
  }

  TForm1& Form() { return runner_->Form(); }
  TGameState& Game() { return runner_->Form().Game; }
  tk::Application& App() { return runner_->App(); }
  ScriptRunner& Runner() { return *runner_; }

  // Runs script lines (one command a line) and expects each to succeed.
  void Script(const std::string& lines) {
    std::istringstream in(lines);
    ASSERT_EQ(runner_->Run(in), ScriptRunner::kOk) << Output();
  }
  // What the driver printed so far (boxes, dialogs, dumps).
  std::string Output() const { return out_.str(); }
  void ClearOutput() {
    out_.str("");
    out_.clear();
  }

  // A level of the given size, every cell a tile of `terrain` (0 for holes),
  // starts at (x1, y1) and (x2, y2), loaded as if read from a file.
  void MakeLevel(int columns, int rows, uint8_t terrain, TCellPos s1 = {0, 0}, TCellPos s2 = {1, 0}) {
    TGameState& g = Game();
    g.MaxX = uint16_t(columns - 1);
    g.MaxY = uint16_t(rows - 1);
    Form().ResizeMap();
    for (int x = 0; x < columns; ++x)
      for (int y = 0; y < rows; ++y) g.Map[x][y] = TCell{terrain, 0, 0, 0, 0};
    g.Start1X = s1.X;
    g.Start1Y = s1.Y;
    g.Start2X = s2.X;
    g.Start2Y = s2.Y;
    g.Start1Set = g.Start2Set = true;
  }

  std::ostringstream out_;
  std::unique_ptr<ScriptRunner> runner_;
};
