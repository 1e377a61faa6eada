// What long walks over all cards show while they run: the progress footer with its
// counters, frames paced for a real terminal, and a cheap look for a waiting Esc.
#pragma once

#include <cstdint>
#include <optional>

#include "session/session.h"

namespace session {

// Sends the screen to the terminal at most every kFrameIntervalMs: a walk draws its
// counters into the screen for every card, but a terminal shown 200,000 frames would
// make the walk wait for it. Flush (and the destructor) sends the last frame.
class FramePacer {
 public:
  static constexpr int kFrameIntervalMs = 40;

  FramePacer();
  ~FramePacer();
  FramePacer(const FramePacer&) = delete;
  FramePacer& operator=(const FramePacer&) = delete;

  // Whether the last frame is old enough for the next one.
  bool Due() const;
  // After the screen changed: sends it when the last frame is old enough.
  void Tick();
  void Flush();

 private:
  std::int64_t lastFrameMs_;
  bool pending_ = false;
};

// Whether the user asked a walk to stop (Esc or the right mouse button waiting). Asking
// the terminal costs a system call, so it is asked at most every kLookIntervalMs, and
// every kLookEveryCalls calls even when the clock stands (as in scripted tests). Even the
// clock costs more than a card of most walks: it is read every kClockEveryCalls calls.
class StopWatch {
 public:
  static constexpr int kLookIntervalMs = 15;
  static constexpr int kLookEveryCalls = 256;
  static constexpr int kClockEveryCalls = 16;

  StopWatch();
  // True once Esc or the right button was taken from the input; stays true.
  bool StopRequested();

 private:
  std::int64_t lastLookMs_;
  int callsSinceLook_ = 0;
  bool stopped_ = false;
};

// The progress footer "Bitte warten...  │    % │ Noch        Karten ": pushed at the
// first step, then done × 100 / total right-aligned in 3 columns at column 21 and
// total − done right-aligned in 6 columns at column 33, where total is the number of
// cards plus one. The footer is taken away again when the walk ends.
class WalkProgress {
 public:
  // A walk over the session's box: total from its card count, and the box checkpointed
  // as the walk goes (cardbox::WalkCheckpoints) and at its end.
  explicit WalkProgress(Session& session);
  // A walk over cardCount cards of some other kind (no checkpoints).
  explicit WalkProgress(std::int64_t cardCount);
  ~WalkProgress();
  WalkProgress(const WalkProgress&) = delete;
  WalkProgress& operator=(const WalkProgress&) = delete;

  void Step();
  bool StopRequested() { return stop_.StopRequested(); }
  std::int64_t Done() const { return done_; }

 private:
  std::optional<cardbox::WalkCheckpoints> checkpoints_;
  std::int64_t total_;
  std::int64_t done_ = 0;
  bool pushed_ = false;
  FramePacer pacer_;
  StopWatch stop_;
};

}  // namespace session
