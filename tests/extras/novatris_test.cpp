#include "extras/novatris.h"

#include <gtest/gtest.h>

#include "desktop_fixture.h"
#include "tui/dialog_snapshots.h"
#include "tui/dialogs.h"
#include "tui/keyreader.h"
#include "tui/keys.h"
#include "tui/testing/scripted_terminal.h"

namespace {

namespace key = tui::key;
using dialog_test::kLook;
using dialog_test::Snapshots;
using extras::NovaTris;

constexpr int kI = 1;
// With this seed the first piece is the long one.
constexpr unsigned kSeedStartingWithI = 7;

int PieceCells(const NovaTris& game) {
  int cells = 0;
  for (int row = 0; row < NovaTris::kHeight; ++row) {
    for (int col = 0; col < NovaTris::kWidth; ++col) cells += game.PieceCovers(col, row);
  }
  return cells;
}

int FilledCells(const NovaTris& game) {
  int cells = 0;
  for (const auto& row : game.Cells()) {
    for (int cell : row) cells += cell != 0;
  }
  return cells;
}

bool PieceInColumn(const NovaTris& game, int col) {
  for (int row = 0; row < NovaTris::kHeight; ++row) {
    if (game.PieceCovers(col, row)) return true;
  }
  return false;
}

TEST(NovaTrisGame, PiecesPushedAndTurnedAgainstTheWallsStayInside) {
  // Enough seeds to meet every kind of piece in every turn at both walls.
  for (unsigned seed = 1; seed <= 30; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    NovaTris game(seed);
    for (int turn = 0; turn < 8; ++turn) {
      const bool left = turn < 4;
      while (left ? game.MoveLeft() : game.MoveRight()) {
      }
      EXPECT_TRUE(PieceInColumn(game, left ? 0 : NovaTris::kWidth - 1));
      EXPECT_EQ(PieceCells(game), 4);
      game.Rotate();  // at the wall: the turn pushes the piece inwards where it must
      EXPECT_EQ(PieceCells(game), 4);
    }
  }
}

TEST(NovaTrisGame, AFullRowClearsScoresAndLetsTheRowsAboveDown) {
  NovaTris game(kSeedStartingWithI);
  ASSERT_EQ(game.PieceKind(), kI);
  // The bottom row lacks exactly the four cells the lying piece falls into (3..6).
  auto& bottom = game.Cells()[NovaTris::kHeight - 1];
  for (int col : {0, 1, 2, 7, 8, 9}) bottom[col] = 2;
  game.Cells()[NovaTris::kHeight - 2][0] = 5;  // a cell above, out of the piece's way
  game.Drop();
  EXPECT_EQ(game.Rows(), 1);
  EXPECT_EQ(game.Score(), 100 + 18);  // one row at level 1, and 18 rows of fall
  EXPECT_EQ(FilledCells(game), 1);
  EXPECT_EQ(game.Cells()[NovaTris::kHeight - 1][0], 5);
  EXPECT_FALSE(game.Over());
}

TEST(NovaTrisGame, TenRowsRaiseTheLevelAndTheSpeed) {
  NovaTris game(3);
  const int slow = game.FallIntervalMs();
  for (int row = NovaTris::kHeight - 10; row < NovaTris::kHeight; ++row) {
    game.Cells()[row].fill(3);
  }
  game.Drop();
  EXPECT_EQ(game.Rows(), 10);
  EXPECT_EQ(game.Level(), 2);
  EXPECT_LT(game.FallIntervalMs(), slow);
}

TEST(NovaTrisGame, GravityLetsThePieceDownUntilItSettles) {
  NovaTris game(kSeedStartingWithI);
  for (int i = 0; i < NovaTris::kHeight - 2; ++i) game.Fall();
  EXPECT_TRUE(game.PieceCovers(3, NovaTris::kHeight - 1));
  EXPECT_EQ(FilledCells(game), 0);
  game.Fall();  // on the floor: it settles and the next one comes
  EXPECT_EQ(FilledCells(game), 4);
  EXPECT_TRUE(game.PieceCovers(4, 1) || game.PieceCovers(4, 0));
}

TEST(NovaTrisGame, EndsWhenANewPieceFindsNoRoom) {
  NovaTris game(5);
  int pieces = 0;
  while (!game.Over() && pieces < 100) {
    game.Drop();
    ++pieces;
  }
  EXPECT_TRUE(game.Over());
  EXPECT_LT(pieces, 30);
  EXPECT_FALSE(game.MoveLeft());
  EXPECT_EQ(PieceCells(game), 0);
}

using NovaTrisScreen = DesktopTest;

// The well's row (0..19) as a snapshot shows it: the cells between its side frames.
std::string WellRow(const std::string& snapshot, int row) {
  const std::string label = (row + 3 < 10 ? " " : "") + std::to_string(row + 3) + "|";
  const std::size_t line = snapshot.find(label);
  const std::size_t left = snapshot.find("│", line) + std::string("│").size();
  return snapshot.substr(left, snapshot.find("│", left) - left);
}

TEST_F(NovaTrisScreen, ShowsTheFooterMovesToTheWallAndRestoresOnEsc) {
  const platform::ScreenImage before = tui::Scr().Image();
  term_.Wait(kLook);
  for (int i = 0; i < 8; ++i) term_.Key(key::kLeft);
  term_.Wait(kLook).Key(key::kEsc);
  extras::PlayNovaTris(kSeedStartingWithI);
  ASSERT_GE(Snapshots().size(), 2u);
  const std::string start = Snapshots().front();
  EXPECT_NE(start.find("25|NovaTris!│←→ Bewegen │ ↑ Rotieren │ ↓ Loslassen │ ESC Ende"),
            std::string::npos)
      << start;
  EXPECT_NE(start.find("Punkte:       0"), std::string::npos) << start;
  // The lying piece starts in columns 3..6 of the well's second row, ends at the wall.
  EXPECT_EQ(WellRow(start, 1), "      ████████      ");
  EXPECT_EQ(WellRow(Snapshots().back(), 1), "████████            ") << Snapshots().back();
  EXPECT_EQ(tui::Scr().Image().cells, before.cells);
}

TEST_F(NovaTrisScreen, FallsWithTheClockAndStartsNoScreenSaver) {
  static int saverRuns;
  saverRuns = 0;
  tui::Keys().SetScreenSaver([] { ++saverRuns; });
  tui::Keys().SetScreenSaverAuto(true);
  term_.Wait(2000 + kLook).Wait(70000).Key(key::kEsc);
  extras::PlayNovaTris(kSeedStartingWithI);
  EXPECT_EQ(saverRuns, 0);  // more than a minute without a key, but the game ran
  bool fell = false;
  for (const std::string& shot : Snapshots())
    fell = fell || WellRow(shot, 3) == "      ████████      ";
  EXPECT_TRUE(fell);
}

TEST_F(NovaTrisScreen, PlayedToTheEndShowsTheScoreAndRestores) {
  const platform::ScreenImage before = tui::Scr().Image();
  term_.Wait(20 * 60 * 1000).Key(key::kEnter);
  extras::PlayNovaTris(kSeedStartingWithI);
  const std::string end = dialog_test::LastSnapshot();
  EXPECT_NE(end.find("Spiel vorbei!"), std::string::npos) << end;
  EXPECT_NE(end.find("Punkte: "), std::string::npos) << end;
  EXPECT_TRUE(term_.ScriptEmpty());
  EXPECT_EQ(tui::Scr().Image().cells, before.cells);
}

}  // namespace
