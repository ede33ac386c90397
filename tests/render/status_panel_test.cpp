// What a game draws over its cells: the status panel with the action icons,
// the round and the current player's totals, the portraits, the arrow over the
// selected tile and the snakes carried at the pointer.
#include <memory>
#include <string>

#include "render/frame_fixture.h"
#include "render/overlays.h"

namespace {

class StatusPanelTest : public FrameTest {
 protected:
  // A plain picture of one colour, with a keyed square in its middle when keyed.
  static PBitmap Plain(int w, int h, tk::Color colour, bool keyed) {
    auto b = std::make_unique<tk::Bitmap>();
    b->SetSize(w, h);
    tk::Canvas& c = b->GetCanvas();
    c.Brush.Colour = colour;
    c.FillRect(tk::Rect{0, 0, w, h});
    if (keyed) {
      c.Brush.Colour = tk::clKeyGreen;
      c.FillRect(tk::Rect{w / 4, h / 4, w - w / 4, h - h / 4});
      b->SetTransparent(true);
    }
    return b;
  }

  // The items over the map, in their order, for a panel whose left edge is G,
  // centred on `centre`, with player 2's portrait starting at `right`.
  void AddStatus(Scene& s, int G, int centre, int right) {
    const TGameState& g = Game();
    s.Draw(*Art().GuiBmp, G, 0);
    if (g.MoveAvailable) s.Draw(*Art().MoveBmp[0], G + 16, 30);
    if (g.SwapAvailable) s.Draw(*Art().MoveBmp[1], G + 180, 30);
    const tk::Bitmap& left = *Art().SnakeBmp[0][g.SnakeAnim[1].Kind][g.SnakeAnim[1].Frame];
    s.Draw(left, G - 100 - left.Width(), 0);
    s.Draw(*Art().SnakeBmp[1][g.SnakeAnim[2].Kind][g.SnakeAnim[2].Frame], right, 0);
    const int p = g.CurrentPlayer;
    Number(s, g.Round, 36, centre, 16);
    Number(s, g.Resources[0][p], 24, G + 116, 130);
    Number(s, g.Resources[1][p], 24, G + 40, 85);
    Number(s, g.Resources[2][p], 24, G + 194, 85);
    if (p == 1 || p == 2) {
      const std::string who = "Player " + std::to_string(p);
      s.Text(who, overlay::kPlayerTextPoints, centre - TextWidth(who, overlay::kPlayerTextPoints) / 2,
             overlay::kPlayerTextTop, overlay::kPlayerLight[p], false);
    }
  }
  // The carried icon at the pointer with the count beside it on its black box.
  void AddCarry(Scene& s, int element, int units, int x, int y) {
    const tk::Bitmap& icon = *Art().ElementBmp[element];
    s.Draw(icon, x, y);
    s.Text(std::to_string(units), overlay::kCountPoints, x + icon.Width() + overlay::kCarryTextGap,
           y + overlay::kCarryTextDown, tk::clWhite, true);
  }
  // The dotted ring in the player's light tone that marks a tile the carried snakes may be dropped on.
  void AddDropMark(Scene& s, int player, int px, int py) {
    s.Draw(*overlay::MakeRing(overlay::kPlayerLight[player], true), px, py);
  }
  int TextWidth(const std::string& text, int points) {
    tk::Canvas& c = Art().BackBuffer->GetCanvas();
    c.Font.Size = points;
    return c.TextWidth(text);
  }
  // A number in white centred on x by its width at that size.
  void Number(Scene& s, int value, int points, int x, int y) {
    tk::Canvas& c = Art().BackBuffer->GetCanvas();
    c.Font.Size = points;
    const std::string text = std::to_string(value);
    s.Text(text, points, x - c.TextWidth(text) / 2, y, tk::clWhite, false);
  }
  // The whole frame of a game with no tiles but (x, y), whose corner is at (px, py).
  Scene GameScene(int x, int y, int px, int py) {
    Scene s = MapScene(kScreen);
    AddCell(s, x, y, px, py);
    AddStatus(s, 392, 512, 732);
    return s;
  }
};

TEST_F(StatusPanelTest, PanelShowsTheCurrentPlayersTotalsAndTheActionsLeft) {
  StartGame(4, 3);
  Game().Round = 7;
  // Totals of different widths, each player's own.
  const uint16_t totals[3][3] = {{0, 5, 777}, {0, 48, 0}, {0, 1234, 63}};
  for (int e = 0; e < 3; ++e)
    for (int p = 1; p <= 2; ++p) Game().Resources[e][p] = totals[e][p];
  struct Case {
    int Player, Round;
    bool Move, Swap;
    TSnakeAnim One, Two;
  };
  const Case cases[] = {
      {1, 7, true, true, {1, 1, -1}, {0, 2, -1}},
      {2, 7, true, false, {0, 0, 1}, {1, 0, 1}},
      {2, 123, false, true, {2, 1, 1}, {3, 0, 1}},
      {1, 65535, false, false, {3, 1, 1}, {2, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("player " + std::to_string(c.Player) + ", attack " + std::to_string(c.Move) + ", regroup " +
                 std::to_string(c.Swap));
    Game().CurrentPlayer = uint8_t(c.Player);
    Game().Round = uint16_t(c.Round);
    Game().MoveAvailable = c.Move;
    Game().SwapAvailable = c.Swap;
    Game().SnakeAnim[1] = c.One;
    Game().SnakeAnim[2] = c.Two;
    Scene want = MapScene(kTopArea);
    AddStatus(want, 392, 512, 732);
    EXPECT_TRUE(want.Shown(Frame()));
  }
}

TEST_F(StatusPanelTest, PanelAndPortraitsLayOutByTheirOwnWidths) {
  StartGame(4, 3);
  Game().CurrentPlayer = 1;
  Game().SnakeAnim[1] = TSnakeAnim{1, 1, -1};
  Game().SnakeAnim[2] = TSnakeAnim{0, 2, -1};
  // An odd-width panel: its edge is 512 - 241 div 2, and the right portrait starts
  // 100 pixels past 512 + 241 div 2, each half taken on its own.
  Art().GuiBmp = Plain(241, 170, {40, 50, 120}, true);
  Art().SnakeBmp[0][1][1] = Plain(80, 60, {200, 90, 30}, true);
  Art().SnakeBmp[1][0][2] = Plain(81, 70, {30, 160, 90}, true);
  Scene want = MapScene(kTopArea);
  AddStatus(want, 392, 512, 732);
  EXPECT_TRUE(want.Shown(Frame()));
  EXPECT_EQ(LastFrame().Pixel(212, 0), (tk::Color{200, 90, 30})) << "an 80-wide portrait starts at G - 180";
}

TEST_F(StatusPanelTest, ArrowBobsOverTheSelectedTileWhereverTheViewIs) {
  StartGame(30, 20);
  Form().Overview.Shown = false;  // its map in the panel's corner is not what this test looks at
  Put(2, 3, TCell{4, 1, 3, 1, 9});
  Game().CurrentPlayer = 1;
  Game().Selected = true;
  Game().SelX = 2;
  Game().SelY = 3;
  struct Case {
    int ScrollX, ScrollY, Phase;
    int ArrowX, ArrowY;  // the tile's corner + (24, Phase)
  };
  const Case cases[] = {
      {0, 0, 0, 184, 336},
      {0, 0, 4, 184, 340},
      {0, 0, 8, 184, 344},
      {0, 2, 8, 184, 248},
      // The tile scrolled above the map area: its arrow still stands where the tile would be...
      {0, 4, 4, 184, 148},
      {0, 7, 0, 184, 0},
      // ...until it leaves the screen.
      {0, 8, 8, 184, -40},
      // Half a tile left of the view: half an arrow.
      {3, 0, 4, -8, 340},
      {3, 0, 8, -8, 344},
      // Scrolled back.
      {0, 0, 8, 184, 344},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("scroll " + std::to_string(c.ScrollX) + ", " + std::to_string(c.ScrollY) + " phase " +
                 std::to_string(c.Phase));
    Game().ScrollX = uint16_t(c.ScrollX);
    Game().ScrollY = uint16_t(c.ScrollY);
    Game().ArrowPhase = uint8_t(c.Phase);
    Scene want = MapScene(kScreen);
    if (c.ScrollX == 0 && c.ScrollY <= 3) AddCell(want, 2, 3, 160, 336 - 48 * c.ScrollY);
    AddStatus(want, 392, 512, 732);
    want.Draw(*Art().ArrowBmp, c.ArrowX, c.ArrowY);
    EXPECT_TRUE(want.Shown(Frame()));
  }
}

TEST_F(StatusPanelTest, CarriedSnakesHangAtThePointer) {
  StartGame(4, 3);
  Put(1, 1, TCell{2, 1, 3, 1, 6});
  Game().CurrentPlayer = 1;
  struct Case {
    int Element, Units, X, Y;
  };
  // The count beside the icon is CarryUnits, cut at the screen's edge like the icon. Snakes of the
  // tile's element (1) may be dropped on it, and its ring shows that under the icon; others may not.
  for (Case c : {Case{-1, 5, 300, 400}, Case{0, 0, 300, 400}, Case{1, 7, 100, 250}, Case{2, 255, 1010, 760},
                 Case{2, 42, 0, 0}}) {
    SCOPED_TRACE("element " + std::to_string(c.Element) + " at " + std::to_string(c.X) + ", " +
                 std::to_string(c.Y));
    Game().CarryElement = int8_t(c.Element);
    Game().CarryUnits = uint8_t(c.Units);
    Game().MouseX = uint16_t(c.X);
    Game().MouseY = uint16_t(c.Y);
    Scene want = GameScene(1, 1, 96, 240);
    if (c.Element == 1) AddDropMark(want, 1, 96, 240);
    if (c.Element >= 0) AddCarry(want, c.Element, c.Units, c.X, c.Y);
    EXPECT_TRUE(want.Shown(Frame()));
  }
}

// Through the player's hand and the timers: a selection bobs its arrow frame by
// frame, and snakes picked up follow the pointer.
TEST_F(StatusPanelTest, FramesFollowThePlayersHand) {
  StartGame(4, 3);
  Put(0, 0, TCell{1, 1, 3, 1, 5});
  Put(2, 2, TCell{2, 2, 3, 2, 5});
  Form().ResBerechnen();
  Game().CurrentPlayer = 1;
  Game().MoveAvailable = Game().SwapAvailable = true;
  // A select halfway between two frame ticks: each step of the arrow comes
  // 20 ms before a frame shows it.
  Script("wait 20\nmove 32 216\npress left\n");
  ASSERT_TRUE(Game().Selected);
  Script("wait 20\n");
  // The map area only: the portraits step on the frame's own tick, after it is drawn.
  auto scene = [&] {
    Scene s = MapScene(kMapArea);
    AddCell(s, 0, 0, 0, 192);
    AddCell(s, 2, 2, 128, 288);
    return s;
  };
  for (int phase : {4, 8, 0, 4}) {
    SCOPED_TRACE("phase " + std::to_string(phase));
    Script("wait 40\n");
    ASSERT_EQ(Game().ArrowPhase, phase);
    Scene want = scene();
    want.Draw(*Art().ArrowBmp, 24, 192 + phase);
    EXPECT_TRUE(want.Shown(LastFrame()));
  }
  // Picking the snakes up drops the selection; they follow the pointer, and the
  // tile they came from, the only one of their element, is marked to take them back.
  Script("press right\n");
  Form().EndMotion();  // the snakes' lift is animated; this test looks at what stays
  Script("move 600 500\nwait 40\n");
  ASSERT_EQ(Game().CarryElement, 1);
  ASSERT_EQ(Game().CarryUnits, 5);
  Scene want = scene();
  AddDropMark(want, 1, 0, 192);
  AddCarry(want, 1, 5, 600, 500);
  EXPECT_TRUE(want.Shown(LastFrame()));
}

}  // namespace
