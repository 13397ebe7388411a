#include "engine/decimal_float.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "engine/check.h"

namespace twofold {

namespace {

// A float's bit layout.
constexpr int kMantissaBits = 23;
constexpr uint32_t kSignBit = 0x80000000u;
constexpr uint32_t kInfinityBits = 0x7f800000u;
// The exponent of a float's lowest bit: 2^-149 is the smallest denormal.
constexpr int kLowestBitExponent = -149;
constexpr int kPrecision = 9;
// Longer texts than a snapshot's value (160 characters) are refused, which bounds every number.
constexpr size_t kLongestText = 160;

// A non-negative whole number in 32-bit limbs, lowest first: just what exact conversion needs.
// The largest ones are a 160-digit decimal times 5^39 and 5^205 shifted left by 28 bits.
class BigNumber {
 public:
  explicit BigNumber(uint32_t value = 0) {
    if (value != 0) limbs_[size_++] = value;
  }

  bool IsZero() const { return size_ == 0; }

  int BitLength() const {
    if (size_ == 0) return 0;
    int bits = 32 * static_cast<int>(size_ - 1);
    for (uint32_t top = limbs_[size_ - 1]; top != 0; top >>= 1u) ++bits;
    return bits;
  }

  // this = this * factor + addend
  void MultiplyAdd(uint32_t factor, uint32_t addend) {
    uint64_t carry = addend;
    for (size_t i = 0; i < size_; ++i) {
      const uint64_t product = uint64_t{limbs_[i]} * factor + carry;
      limbs_[i] = static_cast<uint32_t>(product);
      carry = product >> 32u;
    }
    if (carry != 0) Grow(static_cast<uint32_t>(carry));
  }

  void MultiplyByPowerOfFive(int exponent) {
    for (; exponent >= 13; exponent -= 13) MultiplyAdd(1220703125u, 0);  // 5^13
    for (; exponent > 0; --exponent) MultiplyAdd(5, 0);
  }

  // Divides in place and gives the remainder.
  uint32_t Divide(uint32_t divisor) {
    uint64_t remainder = 0;
    for (size_t i = size_; i-- > 0;) {
      const uint64_t part = remainder << 32u | limbs_[i];
      limbs_[i] = static_cast<uint32_t>(part / divisor);
      remainder = part % divisor;
    }
    Trim();
    return static_cast<uint32_t>(remainder);
  }

  BigNumber Shifted(int bits) const {
    BigNumber shifted;
    if (size_ == 0) return shifted;
    const size_t whole = static_cast<size_t>(bits) / 32u;
    const unsigned part = static_cast<unsigned>(bits) % 32u;
    TWOFOLD_CHECK(size_ + whole + 1 <= kLimbs, "a decimal float's number fits its limbs");
    for (size_t i = 0; i < size_; ++i) {
      const uint64_t moved = uint64_t{limbs_[i]} << part;
      shifted.limbs_[i + whole] |= static_cast<uint32_t>(moved);
      shifted.limbs_[i + whole + 1] |= static_cast<uint32_t>(moved >> 32u);
    }
    shifted.size_ = size_ + whole + 1;
    shifted.Trim();
    return shifted;
  }

  bool AtLeast(const BigNumber& other) const {
    if (size_ != other.size_) return size_ > other.size_;
    for (size_t i = size_; i-- > 0;) {
      if (limbs_[i] != other.limbs_[i]) return limbs_[i] > other.limbs_[i];
    }
    return true;
  }

  // this -= other, which is not larger.
  void Subtract(const BigNumber& other) {
    int64_t borrow = 0;
    for (size_t i = 0; i < size_; ++i) {
      const int64_t difference = int64_t{limbs_[i]} - (i < other.size_ ? other.limbs_[i] : 0) - borrow;
      borrow = difference < 0 ? 1 : 0;
      limbs_[i] = static_cast<uint32_t>(difference + (borrow << 32u));
    }
    Trim();
  }

 private:
  static constexpr size_t kLimbs = 24;

  void Grow(uint32_t top) {
    TWOFOLD_CHECK(size_ < kLimbs, "a decimal float's number fits its limbs");
    limbs_[size_++] = top;
  }
  void Trim() {
    while (size_ > 0 && limbs_[size_ - 1] == 0) --size_;
  }

  std::array<uint32_t, kLimbs> limbs_{};
  size_t size_ = 0;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The nearest float, ties to even, to numerator / denominator * 2^exponent (the numerator not 0).
uint32_t NearestFloatBits(const BigNumber& numerator, const BigNumber& denominator, int exponent) {
  // Scaled so the quotient has 27 or 28 bits: a float's 24, a rounding bit and more.
  const int shift = 27 - (numerator.BitLength() - denominator.BitLength());
  BigNumber rest = shift > 0 ? numerator.Shifted(shift) : numerator;
  const BigNumber divisor = shift < 0 ? denominator.Shifted(-shift) : denominator;
  uint64_t quotient = 0;
  for (int bit = 27; bit >= 0; --bit) {
    const BigNumber part = divisor.Shifted(bit);
    if (rest.AtLeast(part)) {
      rest.Subtract(part);
      quotient |= uint64_t{1} << static_cast<unsigned>(bit);
    }
  }
  const bool inexact = !rest.IsZero();
  int lowest = exponent - shift;  // the exponent of the quotient's lowest bit

  // Keep 24 bits, or fewer where the float's denormals end.
  int length = 0;
  for (uint64_t q = quotient; q != 0; q >>= 1u) ++length;
  int dropped = length - (kMantissaBits + 1);
  if (lowest + dropped < kLowestBitExponent) dropped = kLowestBitExponent - lowest;
  if (dropped > length) return 0;  // below half the smallest denormal
  uint64_t mantissa = quotient >> static_cast<unsigned>(dropped);
  const uint64_t below = quotient - (mantissa << static_cast<unsigned>(dropped));
  const uint64_t half = uint64_t{1} << static_cast<unsigned>(dropped - 1);
  if (below > half || (below == half && (inexact || (mantissa & 1u) != 0))) ++mantissa;
  lowest += dropped;
  // A mantissa of 2^23 or more carries its leading bit into the exponent field; a denormal's
  // lowest bit is 2^-149 with exponent field 0. Rounding up into the next power of two lands right.
  const int64_t bits =
      (int64_t{lowest} - kLowestBitExponent) * (int64_t{1} << kMantissaBits) + static_cast<int64_t>(mantissa);
  return bits >= int64_t{kInfinityBits} ? kInfinityBits : static_cast<uint32_t>(bits);
}

}  // namespace

std::string DecimalText(float value) {
  uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  TWOFOLD_CHECK((bits & kInfinityBits) != kInfinityBits, "a decimal text is written for a finite float");
  std::string text = (bits & kSignBit) != 0 ? "-" : "";
  const uint32_t field = (bits >> kMantissaBits) & 0xffu;
  const uint32_t fraction = bits & ((1u << kMantissaBits) - 1u);
  if (field == 0 && fraction == 0) return text + "0";

  // value = mantissa * 2^exponent = whole * 10^point, exactly.
  const uint32_t mantissa = field == 0 ? fraction : fraction | 1u << kMantissaBits;
  const int exponent = (field == 0 ? 1 : static_cast<int>(field)) - 127 - kMantissaBits;
  BigNumber whole(mantissa);
  int point = 0;
  if (exponent >= 0) {
    whole = whole.Shifted(exponent);
  } else {
    whole.MultiplyByPowerOfFive(-exponent);
    point = exponent;
  }
  std::string digits;
  while (!whole.IsZero()) {
    uint32_t chunk = whole.Divide(1000000000u);
    for (int i = 0; i < 9; ++i, chunk /= 10u) digits.insert(digits.begin(), static_cast<char>('0' + chunk % 10u));
  }
  digits.erase(0, digits.find_first_not_of('0'));
  int power = static_cast<int>(digits.size()) - 1 + point;  // of the leading digit

  if (digits.size() > static_cast<size_t>(kPrecision)) {
    const char next = digits[kPrecision];
    const bool more = digits.find_first_not_of('0', kPrecision + 1) != std::string::npos;
    digits.resize(kPrecision);
    if (next > '5' || (next == '5' && (more || (digits.back() - '0') % 2 != 0))) {
      size_t at = digits.size();
      while (at > 0 && digits[at - 1] == '9') digits[--at] = '0';
      if (at == 0) {
        digits.insert(digits.begin(), '1');
        digits.pop_back();
        ++power;
      } else {
        ++digits[at - 1];
      }
    }
  }
  digits.erase(digits.find_last_not_of('0') + 1);

  if (power < -4 || power >= kPrecision) {
    text += digits[0];
    if (digits.size() > 1) text.append(".").append(digits, 1);
    text += power < 0 ? "e-" : "e+";
    const int magnitude = power < 0 ? -power : power;
    if (magnitude < 10) text += '0';
    text += std::to_string(magnitude);
  } else if (power < 0) {
    text.append("0.").append(static_cast<size_t>(-power - 1), '0').append(digits);
  } else {
    const auto integer = static_cast<size_t>(power) + 1;
    if (digits.size() <= integer) {
      text.append(digits).append(integer - digits.size(), '0');
    } else {
      text.append(digits, 0, integer).append(".").append(digits, integer);
    }
  }
  return text;
}

std::optional<float> ReadDecimal(std::string_view text) {
  if (text.size() > kLongestText) return std::nullopt;
  size_t at = 0;
  const bool negative = at < text.size() && text[at] == '-';
  if (negative) ++at;

  // The digits without leading zeros; value = digits * 10^power.
  std::string digits;
  int power = 0;
  auto readDigits = [&](bool fraction) {
    const size_t start = at;
    for (; at < text.size() && IsDigit(text[at]); ++at) {
      if (!digits.empty() || text[at] != '0') digits += text[at];
      if (fraction) --power;
    }
    return at > start;
  };
  if (!readDigits(false)) return std::nullopt;
  if (at < text.size() && text[at] == '.') {
    ++at;
    if (!readDigits(true)) return std::nullopt;
  }
  if (at < text.size() && text[at] == 'e') {
    ++at;
    const bool down = at < text.size() && text[at] == '-';
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    const size_t start = at;
    int written = 0;
    // Past a few hundred every value is infinite or zero; stopping there keeps the sum small.
    for (; at < text.size() && IsDigit(text[at]); ++at)
      written = written < 1000 ? written * 10 + (text[at] - '0') : written;
    if (at == start) return std::nullopt;
    power += down ? -written : written;
  }
  if (at != text.size()) return std::nullopt;

  const size_t significant = digits.find_last_not_of('0') + 1;
  power += static_cast<int>(digits.size() - significant);
  digits.resize(significant);
  uint32_t bits = 0;
  const int magnitude = static_cast<int>(digits.size()) + power;  // 10^(magnitude-1) <= value < 10^magnitude
  if (digits.empty() || magnitude <= -46) {
    bits = 0;  // below 1e-46, less than half the smallest denormal (1.4e-45)
  } else if (magnitude >= 40) {
    bits = kInfinityBits;  // 1e39 and more, past the largest float (3.4e38)
  } else {
    // value = digits * 5^power * 2^power
    BigNumber numerator;
    for (char c : digits) numerator.MultiplyAdd(10, static_cast<uint32_t>(c - '0'));
    BigNumber denominator(1);
    if (power > 0) numerator.MultiplyByPowerOfFive(power);
    if (power < 0) denominator.MultiplyByPowerOfFive(-power);
    bits = NearestFloatBits(numerator, denominator, power);
  }
  if (bits == kInfinityBits) return std::nullopt;
  if (negative) bits |= kSignBit;
  float value = 0.0f;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

}  // namespace twofold
