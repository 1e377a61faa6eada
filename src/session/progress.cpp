/*
 * Keeps a long walk over cards responsive: each step draws its counters into the screen, but the
 * terminal gets them when a frame is due or at the end. The walk calls Step for a card and asks
 * StopRequested in between; Step draws first and then ticks the pacer. All times come from the key
 * reader's clock, so the key reader must be usable before any of these objects is built.
 */
#include "session/progress.h"

#include <string>

#include "platform/cp437.h"
#include "tui/colors.h"
#include "tui/footer.h"
#include "tui/keyreader.h"
#include "tui/screen.h"

namespace session {

namespace {

constexpr int kPercentColumn = 21;
constexpr int kRemainingColumn = 33;

std::int64_t NowMs() {
  return tui::Keys().Clock().NowMs();
}

std::string RightAligned(std::int64_t value, std::size_t width) {
  std::string digits = std::to_string(value);
  // The test also keeps the unsigned difference from wrapping around: a number wider than the
  // field comes back uncut.
  if (digits.size() < width) digits.insert(0, width - digits.size(), ' ');
  return digits;
}

}  // namespace

FramePacer::FramePacer() : lastFrameMs_(NowMs()) {}

FramePacer::~FramePacer() {
  Flush();
}

bool FramePacer::Due() const {
  return NowMs() - lastFrameMs_ >= kFrameIntervalMs;
}

void FramePacer::Tick() {
  pending_ = true;
  const std::int64_t now = NowMs();
  if (now - lastFrameMs_ < kFrameIntervalMs) return;
  lastFrameMs_ = now;
  Flush();
}

void FramePacer::Flush() {
  if (!pending_) return;
  pending_ = false;
  tui::Keys().Present();
}

StopWatch::StopWatch() : lastLookMs_(NowMs()) {}

bool StopWatch::StopRequested() {
  if (stopped_) return true;
  // The first call looks at once: an Esc typed ahead stops the walk after one card.
  const bool first = callsSinceLook_ == 0;
  ++callsSinceLook_;
  bool due = first || callsSinceLook_ > kLookEveryCalls;
  if (!due && callsSinceLook_ % kClockEveryCalls == 0) {
    due = NowMs() - lastLookMs_ >= kLookIntervalMs;
  }
  if (!due) return false;
  lastLookMs_ = NowMs();
  // Restarts at 1, as 0 marks the very first call. From here the clock is read at counts 16, 32
  // and so on, and count 257 looks whatever the clock says.
  callsSinceLook_ = 1;
  stopped_ = tui::Keys().EscapePending();
  return stopped_;
}

WalkProgress::WalkProgress(Session& session)
    : checkpoints_(std::in_place, session.box.files, tui::Keys().Clock()),
      total_(session.box.files.cardCount + 1) {}

// The extra one keeps the divisor in Step above zero for an empty box and the display below 100:
// the last of 200 cards gives 200 * 100 / 201 = 99, with 1 remaining.
WalkProgress::WalkProgress(std::int64_t cardCount) : total_(cardCount + 1) {}

WalkProgress::~WalkProgress() {
  // Sends the last counters while the footer still stands.
  pacer_.Flush();
  if (pushed_) tui::PopFooter();
}

void WalkProgress::Step() {
  if (!pushed_) {
    tui::PushFooter(Cp("Bitte warten...  │    % │ Noch        Karten "));
    pushed_ = true;
  }
  ++done_;
  if (checkpoints_) checkpoints_->Step();
  tui::Screen& scr = tui::Scr();
  const unsigned char attr = tui::Attr(tui::Colors().fussFore, tui::Colors().fussBack);
  scr.Write(kPercentColumn, tui::kFooterRow, RightAligned(done_ * 100 / total_, 3), attr);
  scr.Write(kRemainingColumn, tui::kFooterRow, RightAligned(total_ - done_, 6), attr);
  pacer_.Tick();
}

}  // namespace session
