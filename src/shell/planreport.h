// The learning plan's reports on the console, for a shell prompt or a cron reminder:
// "wortlux --due BOX" and "wortlux --schedule BOX". They take no terminal and change no
// file, so they also work while the box is open in a running program.
#pragma once

#include <cstdio>

#include "platform/clock.h"
#include "shell/commandline.h"

namespace shell {

// Answers a kDue or kSchedule request on out (UTF-8); a box that cannot be read, or a
// plan file that is damaged, is reported on err. Returns the exit code: 0, or 1 after a
// report on err.
int AnswerPlanReport(const StartArgument& argument, platform::Clock& clock, std::FILE* out,
                     std::FILE* err);

}  // namespace shell
