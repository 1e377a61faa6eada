/*
 * Runs the rules of a falling-block game and, apart from them, its display and keys. NovaTris
 * holds the well, the current piece and the next one; every move is tried with Fits before it is
 * made, and a piece that can fall no further goes through Settle, which clears rows, scores and
 * spawns its successor. GameScreen owns one such game, redraws it on each pass of its loop and
 * turns keys and elapsed time into calls on it. The game ends when a new piece does not fit where
 * it appears.
 */
#include "extras/novatris.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/cp437.h"
#include "tui/dialogs.h"
#include "tui/keyreader.h"
#include "tui/keys.h"

namespace extras {

namespace {

// The four turns of every kind (I J L O S T Z) in a 4 x 4 box, one bit a cell, the top
// row in the highest four bits.
constexpr std::uint16_t kShapes[NovaTris::kKinds][4] = {
    {0x0F00, 0x2222, 0x00F0, 0x4444}, {0x44C0, 0x8E00, 0x6440, 0x0E20},
    {0x4460, 0x0E80, 0xC440, 0x2E00}, {0xCC00, 0xCC00, 0xCC00, 0xCC00},
    {0x06C0, 0x8C40, 0x6C00, 0x4620}, {0x0E40, 0x4C40, 0x4E00, 0x4640},
    {0x0C60, 0x4C80, 0xC600, 0x2640},
};
constexpr int kBox = 4;
// Puts the 4-wide box in columns 3 to 6 of the ten, with three free on each side.
constexpr int kSpawnCol = 3;
// Indexed by the number of rows cleared at once; a piece that clears none scores 0 here.
constexpr int kRowScores[] = {0, 100, 300, 500, 800};
constexpr int kSlowestMs = 1000;
constexpr int kFastestMs = 100;
constexpr int kFasterPerLevelMs = 100;

}  // namespace

NovaTris::NovaTris(unsigned seed) : random_(seed) {
  // Spawn takes its piece from next_, so one must be drawn before the first call.
  next_ = std::uniform_int_distribution<int>(1, kKinds)(random_);
  Spawn();
}

// The kind must be 1..7 and the turn 0..3 for a cell inside the box; a cell outside it is simply
// not covered, which lets PieceCovers pass any offset.
bool NovaTris::ShapeCovers(int kind, int turn, int col, int row) {
  if (col < 0 || col >= kBox || row < 0 || row >= kBox) return false;
  // Example: row 1, column 0 is bit 15 - 4 = 11, which is set in 0x0F00, the lying bar.
  return (kShapes[kind - 1][turn] >> (15 - (row * kBox + col))) & 1;
}

bool NovaTris::PieceCovers(int col, int row) const {
  // Once the game is over the last piece is not shown, since it overlaps settled cells or would
  // not fit.
  return !over_ && ShapeCovers(kind_, turn_, col - col_, row - row_);
}

// Only covered cells count, so the box itself may stick out of the well and col_ may be negative.
// The bounds are tested before well_ is indexed.
bool NovaTris::Fits(int col, int row, int turn) const {
  for (int r = 0; r < kBox; ++r) {
    for (int c = 0; c < kBox; ++c) {
      if (!ShapeCovers(kind_, turn, c, r)) continue;
      const int x = col + c, y = row + r;
      if (x < 0 || x >= kWidth || y < 0 || y >= kHeight || well_[y][x] != 0) return false;
    }
  }
  return true;
}

bool NovaTris::Shift(int dcol) {
  if (over_ || !Fits(col_ + dcol, row_, turn_)) return false;
  col_ += dcol;
  return true;
}

bool NovaTris::Rotate() {
  if (over_) return false;
  const int turn = (turn_ + 1) % 4;
  // Tries the turn in place, then one and two columns to either side, and takes the first that
  // fits. An upright bar in column 0 has col_ -2; lying down it needs columns 0 to 3, so in an
  // empty well the shift by 2 is the one that works.
  for (int kick : {0, -1, 1, -2, 2}) {
    if (Fits(col_ + kick, row_, turn)) {
      col_ += kick;
      turn_ = turn;
      return true;
    }
  }
  return false;
}

void NovaTris::Drop() {
  if (over_) return;
  int fallen = 0;
  while (Fits(col_, row_ + 1, turn_)) {
    ++row_;
    ++fallen;
  }
  // One point for each row dropped; rows passed by Fall earn nothing.
  score_ += fallen;
  Settle();
}

void NovaTris::Fall() {
  if (over_) return;
  if (Fits(col_, row_ + 1, turn_)) {
    ++row_;
  } else {
    Settle();
  }
}

int NovaTris::FallIntervalMs() const {
  // Level 1 waits 1000 ms and level 10 waits 100 ms, where it stays for all higher levels.
  return std::max(kFastestMs, kSlowestMs - (Level() - 1) * kFasterPerLevelMs);
}

// The piece must stand where Fits accepted it, as the cells are written without a bounds check.
void NovaTris::Settle() {
  for (int r = 0; r < kBox; ++r) {
    for (int c = 0; c < kBox; ++c) {
      if (ShapeCovers(kind_, turn_, c, r)) well_[row_ + r][col_ + c] = kind_;
    }
  }
  // Taken before rows_ grows, so the rows that complete a level still score at the old one: with 9
  // rows, clearing 2 gives 300 * 1, and only then is the level 2.
  const int level = Level();
  const int cleared = ClearFullRows();
  rows_ += cleared;
  // Four rows at once is the most a piece can fill; a well handed in may hold more.
  score_ += kRowScores[std::min(cleared, 4)] * level;
  Spawn();
}

int NovaTris::ClearFullRows() {
  int cleared = 0;
  for (int y = kHeight - 1; y >= 0;) {
    const auto& row = well_[y];
    if (std::find(row.begin(), row.end(), 0) != row.end()) {
      --y;
      continue;
    }
    // Everything above moves down one row; the same row is looked at again.
    for (int above = y; above > 0; --above) well_[above] = well_[above - 1];
    // The top row has nothing above it to copy, so it is emptied.
    well_[0].fill(0);
    ++cleared;
  }
  return cleared;
}

void NovaTris::Spawn() {
  kind_ = next_;
  next_ = std::uniform_int_distribution<int>(1, kKinds)(random_);
  turn_ = 0;
  col_ = kSpawnCol;
  row_ = 0;
  // Fits reads kind_, so the new piece must be in place before this test.
  over_ = !Fits(col_, row_, turn_);
}

// ---- On the screen ----

namespace {

namespace key = tui::key;

constexpr int kWellLeft = 25;  // screen column of the well's left frame
constexpr int kWellTop = 2;    // screen row of the well's top frame
constexpr int kCellWidth = 2;
// The well's cells end at column 45 and its right frame is column 46, so the panel starts at 50.
constexpr int kPanelCol = kWellLeft + NovaTris::kWidth * kCellWidth + 5;
constexpr unsigned char kBlock = 219;  // █
constexpr unsigned char kFrameAttr = 0x07;
constexpr unsigned char kEmptyAttr = 0x00;
constexpr unsigned char kTextAttr = 0x0F;

// Bright colours, one per kind.
unsigned char KindAttr(int kind) {
  // Gives 9 to 15, bright foregrounds on black; kind 0 has its own attribute in PutCell.
  return static_cast<unsigned char>(8 + kind);
}

class GameScreen {
 public:
  explicit GameScreen(unsigned seed) : game_(seed) {}

  void Run() {
    tui::PushFooter(Cp("NovaTris!│←→ Bewegen │ ↑ Rotieren │ ↓ Loslassen │ ESC Ende"));
    tui::WindowSpec spec;
    spec.left = 1;
    spec.top = 2;
    spec.right = tui::kCols;
    spec.bottom = tui::kRows - 1;
    spec.frame = tui::FrameStyle::kNone;
    spec.textAttr = kEmptyAttr;
    window_.Open(spec);
    tui::DrawFrame(kWellLeft, kWellTop, kWellLeft + NovaTris::kWidth * kCellWidth + 1,
                   kWellTop + NovaTris::kHeight + 1, tui::FrameStyle::kSingle, kFrameAttr);
    if (Play()) ShowResult();
    window_.Close();
    tui::PopFooter();
  }

 private:
  // True when the game ended by itself.
  bool Play() {
    tui::KeyReader& keys = tui::Keys();
    // A fixed point in time, not a wait restarted by each key, so moving and turning cannot hold
    // the piece up.
    std::int64_t due = keys.Clock().NowMs() + game_.FallIntervalMs();
    while (!game_.Over()) {
      Draw();
      const std::int64_t wait = due - keys.Clock().NowMs();
      // When the fall is already due, keys wait until it has been made.
      if (wait > 0 && keys.WaitForInput(static_cast<int>(wait))) {
        const unsigned char k = keys.ReadKey();
        if (k == key::kEsc || k == key::kMouseRightButton) return false;
        if (Steer(k)) due = keys.Clock().NowMs() + game_.FallIntervalMs();
        continue;
      }
      // The wait may end without a key before the time is up; then it is taken up again.
      if (keys.Clock().NowMs() < due) continue;
      game_.Fall();
      due = keys.Clock().NowMs() + game_.FallIntervalMs();
      keys.ResetIdle();  // a running game is no idle screen
    }
    // Shows the last settled piece and the final score before the result box opens.
    Draw();
    return true;
  }

  // Applies a key; true when a new piece came (the fall starts again).
  bool Steer(unsigned char k) {
    switch (k) {
      case key::kLeft:
        game_.MoveLeft();
        return false;
      case key::kRight:
        game_.MoveRight();
        return false;
      case key::kUp:
        game_.Rotate();
        return false;
      case key::kDown:
        game_.Drop();
        return true;
      default:
        return false;
    }
  }

  void PutCell(int col, int row, int kind) {
    const int x = kWellLeft + 1 + col * kCellWidth;
    const unsigned char attr = kind == 0 ? kEmptyAttr : KindAttr(kind);
    const unsigned char ch = kind == 0 ? ' ' : kBlock;
    tui::Scr().Put(x, row, ch, attr);
    tui::Scr().Put(x + 1, row, ch, attr);
  }

  void Draw() {
    for (int row = 0; row < NovaTris::kHeight; ++row) {
      for (int col = 0; col < NovaTris::kWidth; ++col) {
        // The falling piece goes before the well's content, which it has not yet become part of.
        const int kind = game_.PieceCovers(col, row) ? game_.PieceKind() : game_.Cells()[row][col];
        PutCell(col, kWellTop + 1 + row, kind);
      }
    }
    tui::Screen& s = tui::Scr();
    s.Write(kPanelCol, 3, "N o v a T r i s", KindAttr(6));
    s.Write(kPanelCol, 6, Cp("Punkte: ") + Padded(game_.Score()), kTextAttr);
    s.Write(kPanelCol, 7, Cp("Reihen: ") + Padded(game_.Rows()), kTextAttr);
    s.Write(kPanelCol, 8, Cp("Stufe:  ") + Padded(game_.Level()), kTextAttr);
    s.Write(kPanelCol, 11, Cp("Nächster Stein:"), kTextAttr);
    // All sixteen cells are written, the empty ones too, which wipes the previous preview.
    for (int r = 0; r < 4; ++r) {
      for (int c = 0; c < 4; ++c) {
        const bool on = NovaTris::ShapeCovers(game_.NextKind(), 0, c, r);
        const unsigned char attr = on ? KindAttr(game_.NextKind()) : kEmptyAttr;
        s.Put(kPanelCol + 2 + c * kCellWidth, 13 + r, on ? kBlock : ' ', attr);
        s.Put(kPanelCol + 3 + c * kCellWidth, 13 + r, on ? kBlock : ' ', attr);
      }
    }
  }

  // Pads to seven characters on the left so the digits line up; a longer number is kept whole.
  static std::string Padded(int value) {
    std::string text = std::to_string(value);
    text.insert(0, text.size() < 7 ? 7 - text.size() : 0, ' ');
    return text;
  }

  void ShowResult() {
    tui::ShowMessage({Cp("Spiel vorbei!"), "", Cp("Punkte: ") + std::to_string(game_.Score()),
                      Cp("Reihen: ") + std::to_string(game_.Rows()),
                      Cp("Stufe:  ") + std::to_string(game_.Level())},
                     Cp(" NovaTris "));
  }

  NovaTris game_;
  tui::Window window_;
};

}  // namespace

void PlayNovaTris(unsigned seed) {
  tui::Screen& screen = tui::Scr();
  const bool cursor = screen.CursorVisible();
  screen.ShowCursor(false);
  GameScreen(seed).Run();
  screen.ShowCursor(cursor);
}

void PlayNovaTris() {
  PlayNovaTris(static_cast<unsigned>(tui::Keys().Clock().NowMs()));
}

}  // namespace extras
