#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace twofold {

// What the game says to a screen reader, where the platform has one: short texts said once, in
// order (what a move changed), and a read-out of what is on screen now, said on demand. The game
// writes them; a backend with a screen reader path takes them after each frame.
class Speech {
 public:
  // Kept until a backend takes them, the latest few only: a platform without a screen reader
  // never takes them.
  void Say(std::string text) {
    if (said_.size() == kMostKept) said_.erase(said_.begin());
    said_.push_back(std::move(text));
  }
  static constexpr size_t kMostKept = 8;
  std::vector<std::string> TakeSaid() { return std::exchange(said_, {}); }
  bool HasSaid() const { return !said_.empty(); }

  void SetReadOut(std::string text) {
    if (text != readOut_) readOut_ = std::move(text);
  }
  const std::string& ReadOut() const { return readOut_; }

 private:
  std::vector<std::string> said_;
  std::string readOut_;
};

}  // namespace twofold
