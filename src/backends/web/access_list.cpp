/*
 * Packs the buttons, the announcement, the read-out and the dialog title into one block of words
 * for the page. Text() gathers the strings in text_ and hands back their offsets while Write fills
 * the header and the button records in words_. The text bytes go in last, when their start is
 * known, and the finished block is compared with last_ to tell whether the page needs it.
 */
#include "backends/web/access_list.h"

#include <bit>
#include <cstring>

#include "backends/web/page_interface.h"
#include "engine/draw/ad_drawing.h"
#include "engine/draw/hit_test.h"

namespace twofold {

namespace {

namespace header = page::access_header;
namespace entry = page::access_button;

uint32_t Word(float value) { return std::bit_cast<uint32_t>(value); }

}  // namespace

// Offsets count from the start of text_, with no terminator between texts: "Undo" then "Menu"
// gives 0 and 4.
uint32_t AccessListWriter::Text(std::string_view text) {
  const auto offset = static_cast<uint32_t>(text_.size());
  text_.append(text);
  return offset;
}

bool AccessListWriter::Write(const AccessState& state) {
  const DrawFrame& shown = *state.shown;
  words_.assign(header::kWords, 0);
  text_.clear();
  std::vector<ShownButton> buttons;
  if (shown.interstitial) {
    buttons.push_back({Ref<Button>(), shown.interstitialClose});
  } else {
    buttons = ShownButtons(shown);
  }
  words_[header::kButtons] = static_cast<uint32_t>(buttons.size());
  words_[header::kFocused] = static_cast<uint32_t>(-1);
  for (size_t i = 0; i < buttons.size(); ++i) {
    const ShownButton& button = buttons[i];
    const Button* live = button.button.Get();
    // The null test keeps an empty reference from matching an empty `focused`.
    if (live != nullptr && button.button == state.focused) words_[header::kFocused] = static_cast<uint32_t>(i);
    const std::string_view caption = live != nullptr ? std::string_view(live->caption) : kInterstitialClose;
    const float k = state.cssPerPixel;
    uint32_t words[entry::kWords] = {};
    words[entry::kX] = Word(button.rect.x * k);
    words[entry::kY] = Word(button.rect.y * k);
    words[entry::kWidth] = Word(button.rect.w * k);
    words[entry::kHeight] = Word(button.rect.h * k);
    words[entry::kCaptionLength] = static_cast<uint32_t>(caption.size());
    words[entry::kCaptionOffset] = Text(caption);
    words_.insert(words_.end(), std::begin(words), std::end(words));
  }
  // Said texts go out as one announcement, so a move's sentences are heard in order.
  std::string said;
  if (state.said != nullptr) {
    for (const std::string& text : *state.said) {
      if (!said.empty()) said += ' ';
      said += text;
    }
  }
  words_[header::kSaidLength] = static_cast<uint32_t>(said.size());
  words_[header::kSaidOffset] = Text(said);
  words_[header::kReadOutLength] = static_cast<uint32_t>(state.readOut.size());
  words_[header::kReadOutOffset] = Text(state.readOut);
  const std::string_view dialog = shown.interstitial ? kInterstitialTitle : "";
  words_[header::kDialogLength] = static_cast<uint32_t>(dialog.size());
  words_[header::kDialogOffset] = Text(dialog);
  words_[header::kTextStart] = static_cast<uint32_t>(words_.size() * sizeof(uint32_t));
  // Rounds up to whole words: 5 bytes take (5 + 3) / 4 = 2 words, the spare bytes zero.
  const size_t textWords = (text_.size() + sizeof(uint32_t) - 1) / sizeof(uint32_t);
  const size_t start = words_.size();
  words_.resize(start + textWords, 0);
  if (!text_.empty()) std::memcpy(words_.data() + start, text_.data(), text_.size());
  // An announcement goes out even when the block is unchanged, so a repeated sentence is heard
  // again.
  if (said.empty() && words_ == last_) return false;
  last_ = words_;
  return true;
}

}  // namespace twofold
