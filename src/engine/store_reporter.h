#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "engine/services/preferences.h"

namespace twofold {

// Receives one complete, human-readable sentence per problem with a store.
using StoreSink = std::function<void(std::string_view message)>;

// How every store says what went wrong, each thing once: failing reads once per run of failures,
// failing writes too (a success re-arms each), and a stored value the game cannot read once per
// key. It also keeps the trouble of the moment for the player's notice.
class StoreReporter {
 public:
  StoreReporter(std::string name, StoreSink sink);

  const std::string& Name() const { return name_; }
  void Say(std::string_view message) const { sink_(message); }

  void ReadFailed(std::string_view key, std::string_view reason);
  void ReadWorked();
  // `held`: the write is kept and tried again, so the message says so instead of a loss.
  void WriteFailed(std::string_view key, std::string_view reason, bool held, StoreTrouble trouble);
  void WriteWorked();
  void Unreadable(std::string_view key, std::string_view what);

  StoreTrouble Trouble() const;
  // A store that was opened without a way to save (it plays from memory) says so for good.
  void NothingSaved() { nothingSaved_ = true; }

 private:
  std::string name_;
  StoreSink sink_;
  bool readsFailing_ = false;
  bool writesFailing_ = false;
  bool nothingSaved_ = false;
  StoreTrouble writeTrouble_ = StoreTrouble::None;
  std::set<std::string, std::less<>> unreadableKeys_;
};

// The player's line for a trouble; empty for None.
std::string_view TroubleNotice(StoreTrouble trouble);

}  // namespace twofold
