// The screen saver: the screen goes black and three small windows wander over it, each
// showing the part of the saved screen that lies under it, until a key or a mouse
// button; the screen then comes back with one of six effects in turn.
#pragma once

namespace tui {

// Connects the screen saver to the key reader, which runs it on Ctrl-X and after the
// idle time (call after the terminal is installed).
void InstallScreenSaver();
// Runs it now (the menu entry); the key that ends it is used up.
void RunScreenSaver();

// The parts, exposed for tests.

// One wandering window: its top-left cell and its step every 100 ms.
struct SaverWindow {
  int col = 1;
  int row = 1;
  int stepCol = 1;
  int stepRow = 1;
};
constexpr int kSaverWindowWidth = 12;
constexpr int kSaverWindowHeight = 5;
constexpr int kSaverLastCol = 69;  // the windows turn back here and at column 1
constexpr int kSaverLastRow = 21;  // and here and at row 1
// One step, turning back at the edges.
void MoveSaverWindow(SaverWindow& window);

constexpr int kRestoreEffects = 6;
// The steps of a restore effect (1..6) and the pause after each.
int RestoreEffectSteps(int effect);
int RestoreEffectPauseMs(int effect);
// Whether the cell is back after that many steps of the effect.
bool RestoredAt(int effect, int step, int col, int row);

}  // namespace tui
