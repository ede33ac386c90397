// A started game on the headless backend, shared by the benchmarks.
#pragma once
#include <sstream>
#include <string>

#include "runner.h"

class BenchGame {
 public:
  BenchGame() : runner_(out_) {
    if (!runner_.Start()) throw std::runtime_error("start-up failed: " + out_.str());
    runner_.Backend().OnModal = [](const tk::ModalRequest& r) {
      return tk::ModalAnswer{
          r.Type == tk::ModalRequest::Kind::MessageBox ? tk::ModalResult::Ok : tk::ModalResult::Cancel,
          {},
          0};
    };
  }
  TForm1& Form() { return runner_.Form(); }
  TGameState& Game() { return runner_.Form().Game; }
  ScriptRunner& Runner() { return runner_; }

  // Every cell a tile; left half player 1's, right half player 2's (owned),
  // or alternating owned and neutral when `mixed`.
  void FillOwned(int columns, int rows, bool mixed) {
    TGameState& g = Game();
    g.MaxX = uint16_t(columns - 1);
    g.MaxY = uint16_t(rows - 1);
    Form().ResizeMap();
    for (int x = 0; x < columns; ++x) {
      for (int y = 0; y < rows; ++y) {
        const uint8_t owner = mixed ? uint8_t((x + y) % 3) : uint8_t(x < columns / 2 ? 1 : 2);
        g.Map[x][y] = TCell{uint8_t(1 + (x + y) % 9), uint8_t((x * 7 + y) % 3), uint8_t(1 + (x + 2 * y) % 6),
                            owner, uint8_t((x * 13 + y * 7) % 120)};
      }
    }
    g.Start1X = 0;
    g.Start1Y = 0;
    g.Start2X = uint16_t(columns - 1);
    g.Start2Y = uint16_t(rows - 1);
    g.Start1Set = g.Start2Set = true;
    g.CarryElement = -1;
  }

 private:
  std::ostringstream out_;
  ScriptRunner runner_;
};
