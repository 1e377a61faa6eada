// A child process killed (SIGKILL) at a moment the test chooses. The child tells how far
// it got by writing numbers (ints) into a pipe; the test waits for a number, lets the
// child run on, kills it and reads what the child wrote before it died.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

// Forks a child that runs child(reportFd) and must end with _exit. Once the child has
// reported waitFor or more (or ended), it runs on for extraMicros and is killed. Returns
// the last number it reported, 0 when none, -1 when there was no pipe.
inline int RunAndKill(void (*child)(int reportFd), int waitFor, int extraMicros) {
  int fds[2];
  if (::pipe(fds) != 0) return -1;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    child(fds[1]);
    ::_exit(0);
  }
  ::close(fds[1]);
  int reported = 0;
  int n = 0;
  while (reported < waitFor && ::read(fds[0], &n, sizeof n) == sizeof n) reported = n;
  ::usleep(static_cast<useconds_t>(extraMicros));
  ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  while (::read(fds[0], &n, sizeof n) == sizeof n) reported = n;
  ::close(fds[0]);
  return reported;
}

}  // namespace testsupport
