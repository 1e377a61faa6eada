// NovaTris, the pause game: falling blocks of four in a well ten wide and twenty deep.
// Full rows vanish and score; every ten rows the level rises and the blocks fall faster.
#pragma once

#include <array>
#include <random>

namespace extras {

// The game without the screen: a well, the falling piece and the next one.
class NovaTris {
 public:
  static constexpr int kWidth = 10;
  static constexpr int kHeight = 20;
  static constexpr int kKinds = 7;

  // A cell of the well: 0 empty, else the kind of the piece that left it (1..7).
  using Well = std::array<std::array<int, kWidth>, kHeight>;  // [row][column], row 0 on top

  explicit NovaTris(unsigned seed);

  // One column aside, a quarter turn clockwise; false (and no change) where the piece
  // does not fit. A turn at a wall moves the piece inwards when that makes it fit.
  bool MoveLeft() { return Shift(-1); }
  bool MoveRight() { return Shift(1); }
  bool Rotate();
  // Lets the piece fall as deep as it goes and settles it there.
  void Drop();
  // Gravity: one row down, or the piece settles where it is.
  void Fall();

  bool Over() const { return over_; }
  int Score() const { return score_; }
  int Rows() const { return rows_; }
  static constexpr int kRowsPerLevel = 10;
  int Level() const { return 1 + rows_ / kRowsPerLevel; }
  // How long the piece waits between two rows at the present level.
  int FallIntervalMs() const;

  Well& Cells() { return well_; }
  const Well& Cells() const { return well_; }
  int PieceKind() const { return kind_; }
  int NextKind() const { return next_; }
  // Whether the falling piece covers the cell (also used for the preview: kind, turn 0).
  bool PieceCovers(int col, int row) const;
  static bool ShapeCovers(int kind, int turn, int col, int row);

 private:
  bool Fits(int col, int row, int turn) const;
  bool Shift(int dcol);
  void Settle();
  int ClearFullRows();
  void Spawn();

  std::mt19937 random_;
  Well well_{};
  int kind_ = 1, next_ = 1;
  int turn_ = 0;
  int col_ = 0, row_ = 0;  // top-left of the piece's 4 x 4 box in the well
  int score_ = 0;
  int rows_ = 0;
  bool over_ = false;
};

// Plays one game on the screen until Esc or game over (then the score is shown); the
// screen is as before afterwards. Keys: Left/Right move, Up turns, Down drops.
void PlayNovaTris(unsigned seed);
// The same with a seed from the clock.
void PlayNovaTris();

}  // namespace extras
