// Small value types shared by every part of the toolkit.
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>

namespace tk {

using Millis = uint64_t;

enum class MouseButton : uint8_t { Left = 0, Right = 1, Middle = 2 };

struct ShiftState {
  bool Shift = false;
  bool Ctrl = false;
  bool Alt = false;
  bool Left = false;
  bool Right = false;
  bool Middle = false;
};

struct Point {
  int X = 0;
  int Y = 0;
  bool operator==(const Point&) const = default;
};

struct Rect {
  int Left = 0;
  int Top = 0;
  int Right = 0;   // exclusive
  int Bottom = 0;  // exclusive
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool Contains(int x, int y) const { return x >= Left && x < Right && y >= Top && y < Bottom; }
};

struct Color {
  uint8_t R = 0, G = 0, B = 0;
  bool operator==(const Color&) const = default;
};
inline constexpr Color clBlack{0, 0, 0};
inline constexpr Color clWhite{255, 255, 255};
inline constexpr Color clKeyGreen{0, 255, 0};

// Raised by the toolkit when a resource cannot be loaded; the text names the file.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Virtual-key codes, as the game's key handler expects them.
namespace vk {
inline constexpr uint16_t Back = 8, Tab = 9, Return = 13, Shift = 16, Control = 17, Menu = 18, Escape = 27,
                          Space = 32, Prior = 33, Next = 34, End = 35, Home = 36, Left = 37, Up = 38,
                          Right = 39, Down = 40, Delete = 46, Numpad0 = 96, F1 = 112;
// Plus and minus on the keypad and on the main row.
inline constexpr uint16_t Add = 107, Subtract = 109, OemPlus = 187, OemMinus = 189;
}  // namespace vk

}  // namespace tk
