/*
 * Copies the screen image when a run starts and works from that copy until the run ends. Run draws
 * the windows, waits up to 100 ms for input and moves the windows when none came, so the wait is
 * also the clock of the animation. Once a key or a mouse button ends the loop, Restore uncovers
 * the copy cell by cell through RestoredAt and then puts back the cursor. The effect counter lives
 * outside the object, because a new Saver is made for every run.
 */
#include "tui/screensaver.h"

#include <array>
#include <cstdlib>
#include <random>

#include "tui/keyreader.h"
#include "tui/keys.h"
#include "tui/screen.h"

namespace tui {

namespace {

constexpr int kMoveMs = 100;
constexpr int kWindows = 3;
constexpr unsigned char kBlack = 0x00;

// Taken in turn from one run to the next.
int lastEffect = 0;

// The position is held at the edge instead of being reflected, and the sign is set rather than
// flipped, so a window at an edge cannot get stuck there. With last 69, position 68 and step 3
// give 71, held at 69 with step -3; the next move gives 66.
void Bounce(int& pos, int& step, int last) {
  pos += step;
  if (pos >= last) {
    pos = last;
    step = -std::abs(step);
  } else if (pos <= 1) {
    pos = 1;
    step = std::abs(step);
  }
}

class Saver {
 public:
  Saver() : saved_(Scr().Image()), random_(static_cast<unsigned>(Keys().Clock().NowMs())) {
    for (SaverWindow& w : windows_) w = RandomWindow();
  }

  void Run() {
    Scr().ShowCursor(false);
    for (;;) {
      Draw();
      if (Keys().WaitForInput(kMoveMs)) {
        const unsigned char k = Keys().ReadKey();
        // A mouse that only moves leaves the screen dark.
        if (!Keys().LastKeyFromMouse() || k == key::kMouseLeftButton ||
            k == key::kMouseRightButton) {
          break;
        }
        continue;
      }
      for (SaverWindow& w : windows_) MoveSaverWindow(w);
    }
    // Runs through 1 to 6 and wraps: 0 gives 1, 5 gives 6 and 6 gives 1 again.
    lastEffect = lastEffect % kRestoreEffects + 1;
    Restore(lastEffect);
  }

 private:
  int Random(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

  SaverWindow RandomWindow() {
    SaverWindow w;
    w.col = Random(1, 65);
    w.row = Random(1, kSaverLastRow);
    w.stepCol = Random(1, 4) * (Random(0, 1) ? 1 : -1);
    w.stepRow = Random(1, 3) * (Random(0, 1) ? 1 : -1);
    return w;
  }

  void ShowSaved(int col, int row) {
    const Cell& cell = saved_.cells[row - 1][col - 1];
    Scr().Put(col, row, cell.ch, cell.attr);
  }

  void Draw() {
    Scr().Fill(1, 1, kCols, kRows, ' ', kBlack);
    for (const SaverWindow& w : windows_) {
      for (int row = w.row; row < w.row + kSaverWindowHeight && row <= kRows; ++row) {
        for (int col = w.col; col < w.col + kSaverWindowWidth && col <= kCols; ++col) {
          ShowSaved(col, row);
        }
      }
    }
  }

  void Restore(int effect) {
    Scr().Fill(1, 1, kCols, kRows, ' ', kBlack);
    for (int step = 1; step <= RestoreEffectSteps(effect); ++step) {
      for (int row = 1; row <= kRows; ++row) {
        for (int col = 1; col <= kCols; ++col) {
          if (RestoredAt(effect, step, col, row)) ShowSaved(col, row);
        }
      }
      Keys().Sleep(RestoreEffectPauseMs(effect));
    }
    // Whatever the effect left, the screen is the saved one again, cursor included.
    for (int row = 1; row <= kRows; ++row) {
      for (int col = 1; col <= kCols; ++col) ShowSaved(col, row);
    }
    Scr().SetCursor(saved_.cursorCol, saved_.cursorRow);
    Scr().SetCursorShape(saved_.cursorShape);
    Scr().ShowCursor(saved_.cursorVisible);
  }

  const platform::ScreenImage saved_;
  std::mt19937 random_;
  std::array<SaverWindow, kWindows> windows_;
};

void SaveTheScreen() {
  Saver().Run();
}

}  // namespace

void InstallScreenSaver() {
  Keys().SetScreenSaver(SaveTheScreen);
}

void RunScreenSaver() {
  Keys().StartScreenSaver();
}

void MoveSaverWindow(SaverWindow& window) {
  Bounce(window.col, window.stepCol, kSaverLastCol);
  Bounce(window.row, window.stepRow, kSaverLastRow);
}

int RestoreEffectSteps(int effect) {
  switch (effect) {
    case 1:
    case 2:
      return kRows;
    default:
      return 40;
  }
}

int RestoreEffectPauseMs(int effect) {
  return effect == 6 ? 15 : 10;
}

bool RestoredAt(int effect, int step, int col, int row) {
  switch (effect) {
    case 1:  // top down
      return row <= step;
    case 2:  // bottom up
      return row > kRows - step;
    case 3:  // left to right, two columns a step
      return col <= 2 * step;
    case 4:  // right to left
      return col > kCols - 2 * step;
    case 5:  // from the middle column outwards
      // Doubling avoids the half column in the middle of 80: step 1 shows columns 40 and 41, both
      // 1 away from 81 when doubled, and step 40 reaches columns 1 and 80, which are 79 away.
      return std::abs(2 * col - (kCols + 1)) <= 2 * step;
    default:  // from the middle row outwards
      // Scaled to 40 steps without fractions. Row 13 is back at step 1, rows 12 and 14 at step 4
      // (80 <= 104), rows 1 and 25 at step 37 (960 <= 962).
      return std::abs(2 * row - (kRows + 1)) * 40 <= (kRows + 1) * step;
  }
}

}  // namespace tui
