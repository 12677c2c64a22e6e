#include "platform/general_format.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <vector>

static_assert(LDBL_MANT_DIG <= 64, "the mantissa must fit 64 bits");

namespace {

constexpr int kDigits = 15;

// An unsigned integer of any size, least significant word first.
class BigNumber {
 public:
  explicit BigNumber(uint64_t v) : words_{static_cast<uint32_t>(v), static_cast<uint32_t>(v >> 32)} {}

  void Multiply(uint32_t factor) {
    uint64_t carry = 0;
    for (uint32_t& w : words_) {
      uint64_t t = static_cast<uint64_t>(w) * factor + carry;
      w = static_cast<uint32_t>(t);
      carry = t >> 32;
    }
    if (carry) words_.push_back(static_cast<uint32_t>(carry));
  }

  void ShiftLeft(int bits) {
    words_.insert(words_.begin(), static_cast<size_t>(bits / 32), 0u);
    for (int i = 0; i < bits % 32; ++i) Multiply(2);
  }

  // The decimal digits, without leading zeros. Four digits a pass, divided
  // out half a word at a time: every step fits 32 bits, so no 64-bit
  // division routine is linked.
  std::string Decimal() const {
    std::vector<uint32_t> n = words_;
    std::string reversed;
    while (!n.empty()) {
      uint32_t rest = 0;
      for (size_t i = n.size(); i-- > 0;) {
        const uint32_t high = (rest << 16) | (n[i] >> 16);
        rest = high % 10000;
        const uint32_t low = (rest << 16) | (n[i] & 0xFFFF);
        n[i] = (high / 10000) << 16 | low / 10000;
        rest = low % 10000;
      }
      while (!n.empty() && n.back() == 0) n.pop_back();
      for (int d = 0; d < 4; ++d) {
        reversed += static_cast<char>('0' + rest % 10);
        rest /= 10;
      }
    }
    while (reversed.size() > 1 && reversed.back() == '0') reversed.pop_back();
    return std::string(reversed.rbegin(), reversed.rend());
  }

 private:
  std::vector<uint32_t> words_;
};

// The exact decimal digits of a positive finite value and the power of ten
// of the point: value = 0.digits x 10^point.
void ExactDecimal(long double value, std::string& digits, int& point) {
  int exponent = 0;
  long double fraction = std::frexp(value, &exponent);
  uint64_t mantissa = static_cast<uint64_t>(std::ldexp(fraction, 64));
  exponent -= 64;  // value = mantissa x 2^exponent, exactly
  BigNumber n(mantissa);
  if (exponent >= 0) {
    n.ShiftLeft(exponent);
    digits = n.Decimal();
    point = static_cast<int>(digits.size());
  } else {
    // mantissa / 2^k = mantissa x 5^k / 10^k
    int k = -exponent;
    for (; k >= 13; k -= 13) n.Multiply(1220703125u);  // 5^13
    for (; k > 0; --k) n.Multiply(5);
    digits = n.Decimal();
    point = static_cast<int>(digits.size()) + exponent;
  }
}

// Rounds to kDigits significant digits, half to even.
void Round(std::string& digits, int& point) {
  if (digits.size() <= static_cast<size_t>(kDigits)) return;
  char next = digits[kDigits];
  bool beyond = digits.find_first_not_of('0', kDigits + 1) != std::string::npos;
  bool odd = (digits[kDigits - 1] - '0') % 2 != 0;
  bool up = next > '5' || (next == '5' && (beyond || odd));
  digits.resize(kDigits);
  if (up) {
    int i = kDigits - 1;
    while (i >= 0 && digits[static_cast<size_t>(i)] == '9') digits[static_cast<size_t>(i--)] = '0';
    if (i >= 0) {
      ++digits[static_cast<size_t>(i)];
    } else {
      digits.insert(digits.begin(), '1');
      digits.pop_back();
      ++point;
    }
  }
}

}  // namespace

std::string GeneralFormat15(long double value) {
  std::string sign = std::signbit(value) ? "-" : "";
  if (value == 0) return sign + "0";
  std::string digits;
  int point = 0;
  ExactDecimal(std::fabs(value), digits, point);
  Round(digits, point);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  int x = point - 1;  // the power of ten of the first digit
  if (x < -4 || x >= kDigits) {
    std::string r = sign + digits.substr(0, 1);
    if (digits.size() > 1) r += "." + digits.substr(1);
    int e = x < 0 ? -x : x;
    r += x < 0 ? "e-" : "e+";
    if (e < 10) r += '0';
    return r + std::to_string(e);
  }
  if (point <= 0) return sign + "0." + std::string(static_cast<size_t>(-point), '0') + digits;
  if (digits.size() <= static_cast<size_t>(point))
    return sign + digits + std::string(static_cast<size_t>(point) - digits.size(), '0');
  return sign + digits.substr(0, static_cast<size_t>(point)) + "." + digits.substr(static_cast<size_t>(point));
}
