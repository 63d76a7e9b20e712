#pragma once
// A line on standard error that tells how far a long run has gone, shown
// only when standard error is a terminal and the run has lasted a second:
// a short run, or one whose messages go to a file or a pipe, shows nothing.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>

namespace gvx::cli {

class ProgressLine {
 public:
  // `what` names the units counted ("trials").
  ProgressLine(std::string programme, std::string what)
      : programme_(std::move(programme)), what_(std::move(what)), terminal_(::isatty(STDERR_FILENO) == 1),
        next_(Clock::now() + std::chrono::seconds(1)) {}
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;
  ~ProgressLine() { Clear(); }

  // `done` of `total`, rewritten in place at most five times a second.
  void Show(int64_t done, int64_t total) {
    if (!terminal_ || total <= 0) return;
    const Clock::time_point now = Clock::now();
    if (now < next_) return;
    next_ = now + std::chrono::milliseconds(200);
    const std::string line = programme_ + ": " + std::to_string(done * 100 / total) + " % (" + std::to_string(done) +
                             " of " + std::to_string(total) + " " + what_ + ")";
    std::fprintf(stderr, "\r%s%s", line.c_str(), std::string(Padding(line.size()), ' ').c_str());
    shown_ = std::max(shown_, line.size());
  }

  // Takes the line away, so that what follows starts on a clean line.
  void Clear() {
    if (shown_ == 0) return;
    std::fprintf(stderr, "\r%s\r", std::string(shown_, ' ').c_str());
    shown_ = 0;
  }

 private:
  using Clock = std::chrono::steady_clock;
  // Blanks over what a longer earlier line left.
  size_t Padding(size_t length) const { return shown_ > length ? shown_ - length : 0; }

  std::string programme_, what_;
  bool terminal_;
  Clock::time_point next_;  // the earliest time of the next line
  size_t shown_ = 0;
};

}  // namespace gvx::cli
