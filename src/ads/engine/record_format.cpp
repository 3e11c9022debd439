// src/ads/engine/record_format.cpp
#include "record_format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "coding.h"

namespace adt {

namespace {

// Converts one field at a time between its stored bytes and the forms the engine works with.
// FieldText decodes it to text, CompareField orders two records by it, and EncodeFieldValue turns
// a statement's literal into bytes. Types that have a NULL mark it with a reserved pattern, so
// reading, ordering and encoding must agree on the pattern, or a stored value could read back as
// missing. Decimal and money literals are rounded as digit strings by ParseDecimal and
// RoundedDigits, which keeps binary floating point out of them. Memo-backed fields hold only a
// reference, which DecodeMemoRef unpacks.
const uint8_t kDoubleNull[8] = {0x20, 0, 0, 0, 0, 0, 0, 0x80};

bool AllBytes(const uint8_t* p, size_t n, uint8_t b) {
  for (size_t i = 0; i < n; ++i)
    if (p[i] != b) return false;
  return true;
}

std::string TwoDigits(unsigned v) {
  char b[4];
  std::snprintf(b, sizeof b, "%02u", v % 100);
  return b;
}

// Fractions of a second are cut off, not rounded: 3723999 ms gives 3723 s and so "01:02:03".
std::string FormatMilliseconds(uint32_t ms) {
  const uint32_t s = ms / 1000;
  return TwoDigits(s / 3600 % 100) + ":" + TwoDigits(s / 60 % 60) + ":" + TwoDigits(s % 60);
}

// Plain decimal, never an exponent, no trailing zeros after the point.
std::string FormatDouble(double v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v < 0 ? "-Inf" : "Inf";
  // Room for the longest %.20f result: a sign, 309 whole digits, the point and 20 decimals.
  char buf[400];
  const double a = std::fabs(v);
  // %.15g turns to an exponent from 1e15 upwards and below 1e-4, so those magnitudes are printed
  // with %f. Zero is kept out of that branch because it also lies below 1e-4.
  if (a != 0 && (a >= 1e15 || a < 1e-4)) {
    std::snprintf(buf, sizeof buf, "%.20f", v);
  } else {
    std::snprintf(buf, sizeof buf, "%.15g", v);
  }
  std::string s = buf;
  // Zeros are stripped only behind a point; otherwise 100 would shrink to 1.
  if (s.find('.') != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  // A negative value too small for 20 decimals, such as -1e-30, has been trimmed to "-0" by now.
  if (s == "-0") s = "0";
  return s;
}

std::string FormatScaled(int64_t v, unsigned scale_digits) {
  const bool neg = v < 0;
  // Negating in unsigned arithmetic is defined even for the most negative int64_t, whose magnitude
  // does not fit the signed type.
  uint64_t a = neg ? uint64_t{0} - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
  uint64_t scale = 1;
  for (unsigned i = 0; i < scale_digits; ++i) scale *= 10;
  std::string s = std::to_string(a / scale);
  std::string frac = std::to_string(a % scale);
  // Puts back the zeros that to_string drops. For v = -10050 and four digits the remainder is 50,
  // padded to "0050" and trimmed to "005", giving "-1.005".
  frac.insert(0, scale_digits - frac.size(), '0');
  while (!frac.empty() && frac.back() == '0') frac.pop_back();
  if (!frac.empty()) s += "." + frac;
  return neg ? "-" + s : s;
}

// UTF-16LE code units to single bytes; what a single byte cannot hold becomes '?'.
std::string NarrowUtf16(const uint8_t* p, size_t units) {
  std::string s;
  s.reserve(units);
  for (size_t i = 0; i < units; ++i) {
    uint16_t u = DecodeFixed16(p + 2 * i);
    // Works on code units, so a character stored as a surrogate pair becomes two question marks.
    s.push_back(u < 0x100 ? static_cast<char>(u) : '?');
  }
  return s;
}

std::string TrimTrailing(std::string s, bool zeros_too) {
  while (!s.empty() && (s.back() == ' ' || (zeros_too && s.back() == '\0'))) s.pop_back();
  return s;
}

std::string Bytes(const uint8_t* p, size_t n) { return std::string(reinterpret_cast<const char*>(p), n); }

int CompareBytes(const uint8_t* a, size_t na, const uint8_t* b, size_t nb) {
  const size_t n = na < nb ? na : nb;
  int c = n ? std::memcmp(a, b, n) : 0;
  if (c != 0) return c;
  return na < nb ? -1 : (na > nb ? 1 : 0);
}

template <typename T>
int Cmp(T a, T b) { return a < b ? -1 : (a > b ? 1 : 0); }

// NULL first; then by value with NaN last among the numbers so the order stays strict.
int CompareDoubles(double a, double b) {
  // Compares the two NaN flags, so NaN ties with NaN and follows every number. A plain < would
  // make NaN tie with everything, which is no valid order for a sort.
  if (std::isnan(a) || std::isnan(b)) return Cmp<int>(std::isnan(a), std::isnan(b));
  return Cmp(a, b);
}

// A numeric field's value; nullopt for NULL (all zero bytes, or nothing but blanks).
std::optional<double> NumericValue(const uint8_t* p, size_t n) {
  char buf[80];
  size_t k = 0;
  // Blanks and zero bytes are skipped wherever they stand, and copying stops at 79 characters to
  // leave room for the terminator.
  for (size_t i = 0; i < n && k + 1 < sizeof buf; ++i)
    if (p[i] != ' ' && p[i] != 0) buf[k++] = static_cast<char>(p[i]);
  if (k == 0) return std::nullopt;
  buf[k] = 0;
  return std::strtod(buf, nullptr);
}

int32_t I32(const uint8_t* p) { return static_cast<int32_t>(DecodeFixed32(p)); }
int64_t I64(const uint8_t* p) { return static_cast<int64_t>(DecodeFixed64(p)); }

}  // namespace

std::string FormatJulianDate(int64_t jdn) {
  // Fliegel and Van Flandern's conversion to the proleptic Gregorian calendar.
  int64_t l = jdn + 68569;
  // Integer division drops the fraction at each step, so the order of operations matters. For jdn
  // 2440588, l is 2509157 and n is 68; l then becomes 25508, i is 69, l is 337, j is 11 and d is
  // 1.
  const int64_t n = 4 * l / 146097;
  l = l - (146097 * n + 3) / 4;
  const int64_t i = 4000 * (l + 1) / 1461001;
  l = l - 1461 * i / 4 + 31;
  const int64_t j = 80 * l / 2447;
  const int64_t d = l - 2447 * j / 80;
  // Months are counted from March here, so j = 11 is January and j = 12 February of the next year.
  // This l is 1 for those two and 0 otherwise: the example goes on to m = 11 + 2 - 12 = 1 and y =
  // 1900 + 69 + 1 = 1970.
  l = j / 11;
  const int64_t m = j + 2 - 12 * l;
  const int64_t y = 100 * (n - 49) + i + l;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04lld-%02lld-%02lld", static_cast<long long>(y), static_cast<long long>(m),
                static_cast<long long>(d));
  return buf;
}

// Each case looks for the type's NULL pattern before it decodes, since the pattern would otherwise
// come out as an ordinary value. Raw and variable-length results keep embedded zero bytes, so use
// the string's size and not C string functions.
std::optional<std::string> FieldText(const FieldDescriptor& f, const uint8_t* rec) {
  const uint8_t* p = rec + f.offset;
  const size_t n = f.size;
  switch (f.type) {
    case kLogical:
      if (p[0] == 0x20) return std::nullopt;
      // Any byte outside this list, other than the blank caught above, reads as False.
      return (p[0] == 'T' || p[0] == 't' || p[0] == 'Y' || p[0] == 'y' || p[0] == '1') ? "True" : "False";
    case kNumeric: {
      if (AllBytes(p, n, 0)) return std::nullopt;
      std::string s = Bytes(p, n);
      size_t b = s.find_first_not_of(' ');
      if (b == std::string::npos) return std::nullopt;
      // Numbers are stored right-aligned as text, so the leading blanks go first, then trailing
      // blanks and zero bytes.
      return TrimTrailing(s.substr(b), true);
    }
    case kDate: {
      int32_t d = I32(p);
      if (d == 0) return std::nullopt;
      return FormatJulianDate(d);
    }
    case kCharacter:
    case kCICharacter:
      if (AllBytes(p, n, 0)) return std::nullopt;
      return TrimTrailing(Bytes(p, n), true);
    case kDouble:
    case kCurDouble:
      // Read as a double, this pattern is a tiny negative number that would print as 0, so NULL
      // has to be recognised by its bytes.
      if (std::memcmp(p, kDoubleNull, 8) == 0) return std::nullopt;
      return FormatDouble(DecodeDouble(p));
    case kInteger: {
      int32_t v = I32(p);
      if (v == std::numeric_limits<int32_t>::min()) return std::nullopt;
      return std::to_string(v);
    }
    case kShortInt: {
      int16_t v = static_cast<int16_t>(DecodeFixed16(p));
      if (v == std::numeric_limits<int16_t>::min()) return std::nullopt;
      return std::to_string(v);
    }
    case kTime: {
      uint32_t v = DecodeFixed32(p);
      if (v == 0xFFFFFFFFu) return std::nullopt;
      return FormatMilliseconds(v);
    }
    case kTimeStamp:
    case kModTime: {
      int32_t d = I32(p);
      if (d == 0) return std::nullopt;
      return FormatJulianDate(d) + " " + FormatMilliseconds(DecodeFixed32(p + 4));
    }
    // This type and RowVersion have no NULL here: a stored zero gives "0".
    case kAutoInc: return std::to_string(DecodeFixed32(p));
    case kRowVersion: return std::to_string(DecodeFixed64(p));
    case kMoney: {
      int64_t v = I64(p);
      if (v == std::numeric_limits<int64_t>::min()) return std::nullopt;
      return FormatScaled(v, 4);
    }
    case kLongInt: {
      int64_t v = I64(p);
      if (v == std::numeric_limits<int64_t>::min()) return std::nullopt;
      return std::to_string(v);
    }
    case kRaw:
      if (AllBytes(p, n, 0)) return std::nullopt;
      return Bytes(p, n);
    case kVarChar:
    case kVarBinary: {
      // The last two bytes of the field hold the length, so a field of size 6 has room for 4 bytes
      // of text.
      uint16_t len = DecodeFixed16(p + n - 2);
      // Must come before the clamp below, which would turn the NULL mark into a full-length value.
      if (len == 0xFFFF) return std::nullopt;
      // Keeps the read inside the field when the stored length is too large; CheckFieldValue is
      // what reports such a length.
      if (len > n - 2) len = static_cast<uint16_t>(n - 2);
      return Bytes(p, len);
    }
    case kNChar:
      if (DecodeFixed16(p) == 0) return std::nullopt;
      return TrimTrailing(NarrowUtf16(p, n / 2), false);
    case kNVarChar: {
      uint16_t len = DecodeFixed16(p + n - 2);
      if (len == 0xFFFF) return std::nullopt;
      // The length counts UTF-16 units, not bytes: a field of size 12 holds (12 - 2) / 2 = 5
      // units.
      const size_t cap = (n - 2) / 2;
      return NarrowUtf16(p, len < cap ? len : cap);
    }
    case kGuid: {
      if (AllBytes(p, 16, 0)) return std::nullopt;
      char buf[48];
      // The first three groups are little-endian integers, so their bytes appear reversed in the
      // text; the last eight bytes print in stored order.
      std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                    static_cast<unsigned>(DecodeFixed32(p)), DecodeFixed16(p + 4), DecodeFixed16(p + 6), p[8], p[9],
                    p[10], p[11], p[12], p[13], p[14], p[15]);
      return std::string(buf);
    }
    case kMemo:
    case kBinary:
    case kImage:
    case kNMemo:
      return std::nullopt;
    default:  // types 8 and 9: their layout is not known, so they come as stored
      return Bytes(p, n);
  }
}

// FieldText and CompareField quietly clamp an overlong length, so damage shows only through this
// check. In a VarChar of size 6 the limit is 4: a stored 5 is Corruption, while 0xFFFF passes as
// NULL. Types without a stored length pass unexamined.
Status CheckFieldValue(const std::string& table, uint64_t slot, const FieldDescriptor& f, const uint8_t* rec) {
  const uint8_t* p = rec + f.offset;
  size_t cap = 0;
  uint16_t len = 0;
  if (f.type == kVarChar || f.type == kVarBinary) {
    len = DecodeFixed16(p + f.size - 2);
    cap = f.size - 2u;
  } else if (f.type == kNVarChar) {
    len = DecodeFixed16(p + f.size - 2);
    cap = (f.size - 2u) / 2;
  } else {
    return Status::OK();
  }
  if (len != 0xFFFF && len > cap)
    return Status::Corruption("Table " + table + ", record " + std::to_string(slot) + ", field \"" + f.name +
                              "\": stored length " + std::to_string(len) + " exceeds the field's " +
                              std::to_string(cap));
  return Status::OK();
}

// Both outputs are written even when the result is false, so test the result before using them.
bool DecodeMemoRef(const FieldDescriptor& f, const uint8_t* rec, uint32_t* block, uint32_t* length) {
  const uint8_t* p = rec + f.offset;
  *block = DecodeFixed32(p);
  *length = DecodeFixed32(p + 4);
  return *block != 0;
}

std::string MemoValueText(uint16_t type, const std::string& stored) {
  if (type != kNMemo) return stored;
  // Halving the size drops an odd last byte, which cannot form a code unit.
  return NarrowUtf16(reinterpret_cast<const uint8_t*>(stored.data()), stored.size() / 2);
}

bool IsOrderable(uint16_t type) { return !IsMemoBacked(type); }

int CompareField(const FieldDescriptor& f, const uint8_t* ra, const uint8_t* rb) {
  const uint8_t* a = ra + f.offset;
  const uint8_t* b = rb + f.offset;
  const size_t n = f.size;
  // NULL against NULL and NULL against a value, for every type that has a NULL.
  auto nulls = [](bool na, bool nb, int* out) {
    // False means both sides hold values and the caller must go on to compare them; true means
    // *out already has the answer.
    if (!na && !nb) return false;
    *out = na && nb ? 0 : (na ? -1 : 1);
    return true;
  };
  int r = 0;
  switch (f.type) {
    case kLogical: {
      if (nulls(a[0] == 0x20, b[0] == 0x20, &r)) return r;
      auto truth = [](uint8_t c) { return c == 'T' || c == 't' || c == 'Y' || c == 'y' || c == '1'; };
      // Only the truth value counts, so 'T' and '1' tie, and False sorts before True.
      return Cmp<int>(truth(a[0]), truth(b[0]));
    }
    case kNumeric: {
      // Parsing removes padding from the comparison: a right-aligned 10 and a left-aligned 10 tie.
      std::optional<double> x = NumericValue(a, n), y = NumericValue(b, n);
      if (nulls(!x, !y, &r)) return r;
      return CompareDoubles(*x, *y);
    }
    case kDate:
      if (nulls(I32(a) == 0, I32(b) == 0, &r)) return r;
      return Cmp(I32(a), I32(b));
    case kCharacter:
    case kRaw:
    case kGuid:
      if (nulls(AllBytes(a, n, 0), AllBytes(b, n, 0), &r)) return r;
      // The full width is compared, padding included.
      return CompareBytes(a, n, b, n);
    case kCICharacter: {
      if (nulls(AllBytes(a, n, 0), AllBytes(b, n, 0), &r)) return r;
      for (size_t i = 0; i < n; ++i) {
        uint8_t x = static_cast<uint8_t>(AsciiUpper(static_cast<char>(a[i])));
        uint8_t y = static_cast<uint8_t>(AsciiUpper(static_cast<char>(b[i])));
        if (x != y) return x < y ? -1 : 1;
      }
      return 0;
    }
    case kDouble:
    case kCurDouble:
      if (nulls(std::memcmp(a, kDoubleNull, 8) == 0, std::memcmp(b, kDoubleNull, 8) == 0, &r)) return r;
      return CompareDoubles(DecodeDouble(a), DecodeDouble(b));
    case kInteger: {
      const int32_t m = std::numeric_limits<int32_t>::min();
      if (nulls(I32(a) == m, I32(b) == m, &r)) return r;
      return Cmp(I32(a), I32(b));
    }
    case kShortInt: {
      int16_t x = static_cast<int16_t>(DecodeFixed16(a)), y = static_cast<int16_t>(DecodeFixed16(b));
      const int16_t m = std::numeric_limits<int16_t>::min();
      if (nulls(x == m, y == m, &r)) return r;
      return Cmp(x, y);
    }
    case kTime:
      if (nulls(DecodeFixed32(a) == 0xFFFFFFFFu, DecodeFixed32(b) == 0xFFFFFFFFu, &r)) return r;
      return Cmp(DecodeFixed32(a), DecodeFixed32(b));
    case kTimeStamp:
    case kModTime:
      if (nulls(I32(a) == 0, I32(b) == 0, &r)) return r;
      // The day decides first; the milliseconds count only within the same day.
      if (I32(a) != I32(b)) return Cmp(I32(a), I32(b));
      return Cmp(DecodeFixed32(a + 4), DecodeFixed32(b + 4));
    case kAutoInc: return Cmp(DecodeFixed32(a), DecodeFixed32(b));
    case kRowVersion: return Cmp(DecodeFixed64(a), DecodeFixed64(b));
    case kMoney:
    case kLongInt: {
      const int64_t m = std::numeric_limits<int64_t>::min();
      if (nulls(I64(a) == m, I64(b) == m, &r)) return r;
      return Cmp(I64(a), I64(b));
    }
    case kVarChar:
    case kVarBinary:
    case kNVarChar: {
      uint16_t la = DecodeFixed16(a + n - 2), lb = DecodeFixed16(b + n - 2);
      if (nulls(la == 0xFFFF, lb == 0xFFFF, &r)) return r;
      const size_t unit = f.type == kNVarChar ? 2 : 1;
      const size_t cap = (n - 2) / unit;
      // The same clamp as in FieldText, so a damaged length cannot carry the comparison past the
      // field.
      size_t ca = la < cap ? la : cap, cb = lb < cap ? lb : cap;
      if (unit == 1) return CompareBytes(a, ca, b, cb);
      for (size_t i = 0; i < ca && i < cb; ++i) {
        // Compared as whole units because the low byte is stored first: bytewise, 0x0100 (00 01)
        // would sort before 0x00FF (FF 00).
        int c = Cmp(DecodeFixed16(a + 2 * i), DecodeFixed16(b + 2 * i));
        if (c) return c;
      }
      // One value is a prefix of the other here, so the shorter sorts first.
      return Cmp(ca, cb);
    }
    case kNChar: {
      if (nulls(DecodeFixed16(a) == 0, DecodeFixed16(b) == 0, &r)) return r;
      for (size_t i = 0; i + 1 < n; i += 2) {
        int c = Cmp(DecodeFixed16(a + i), DecodeFixed16(b + i));
        if (c) return c;
      }
      return 0;
    }
    default:
      return CompareBytes(a, n, b, n);
  }
}

namespace {

// A number literal split into its parts: sign, integer digits without leading zeros, and
// fraction digits.
struct Decimal {
  bool negative = false;
  std::string whole;
  std::string fraction;
};

// Does not check that the text holds digits; the literal must already be a well-formed number.
// "-.5" gives negative, an empty whole part and fraction "5"; "0017" gives whole "17". Zero has an
// empty whole part.
Decimal ParseDecimal(const std::string& text) {
  Decimal d;
  size_t i = 0;
  if (i < text.size() && text[i] == '-') {
    d.negative = true;
    ++i;
  }
  while (i < text.size() && text[i] != '.') d.whole.push_back(text[i++]);
  if (i < text.size()) d.fraction = text.substr(i + 1);
  size_t z = d.whole.find_first_not_of('0');
  d.whole = z == std::string::npos ? "" : d.whole.substr(z);
  return d;
}

bool FractionIsZero(const Decimal& d) { return d.fraction.find_first_not_of('0') == std::string::npos; }

// The value rounded half away from zero to `decimals` places, as digits (whole digits followed
// by exactly `decimals` fraction digits, no point), with leading zeros removed but at least one
// digit left.
std::string RoundedDigits(const Decimal& d, size_t decimals) {
  std::string frac = d.fraction;
  // Read before the resize below discards that digit. The first dropped digit alone settles
  // rounding half away from zero.
  bool round_up = frac.size() > decimals && frac[decimals] >= '5';
  if (frac.size() > decimals) frac.resize(decimals);
  frac.append(decimals - frac.size(), '0');
  std::string digits = d.whole + frac;
  // With no whole digits and no decimals wanted there is nothing to round up, so 0.5 needs this
  // "0" to become "1".
  if (digits.empty()) digits = "0";
  if (round_up) {
    size_t i = digits.size();
    // Carries leftwards through nines. 999.995 at two decimals starts as "99999", turns to zeros,
    // and gets a new leading 1: "100000".
    while (i > 0) {
      --i;
      if (digits[i] == '9') {
        digits[i] = '0';
        if (i == 0) digits.insert(0, "1");
      } else {
        ++digits[i];
        break;
      }
    }
  }
  // Guarantees one whole digit, which callers rely on when they split off the decimals. .00005 at
  // four decimals rounds to "0001" and is padded to "00001".
  if (digits.size() < decimals + 1) digits.insert(0, decimals + 1 - digits.size(), '0');
  size_t z = digits.find_first_not_of('0');
  if (z == std::string::npos || digits.size() - z < decimals + 1) z = digits.size() - decimals - 1;
  return digits.substr(z);
}

// Parses digits into *v when they fit below limit (inclusive).
bool DigitsToU64(const std::string& digits, uint64_t limit, uint64_t* v) {
  uint64_t r = 0;
  for (char c : digits) {
    const uint64_t d = static_cast<uint64_t>(c - '0');
    // Tests before multiplying, so r cannot overflow. With limit 32767 and r = 3276, a 7 passes
    // since 32760 / 10 is 3276, but an 8 fails since 32759 / 10 is 3275. The limit must be at
    // least 9, or limit - d would wrap around.
    if (r > (limit - d) / 10) return false;
    r = r * 10 + d;
  }
  *v = r;
  return true;
}

}  // namespace

// The value is built in a local buffer and moved to *out only at the end, so a refused value
// leaves *out untouched.
Status EncodeFieldValue(const std::string& table, const FieldDescriptor& f, const Literal& value,
                        const Clock& now, std::string* out) {
  const std::string where = " for column \"" + f.name + "\" of table " + table;
  auto cannot = [&](const std::string& what) {
    return Status::InvalidArgument("Cannot store " + what + where + " (" + FieldTypeName(f.type) + ")");
  };
  auto too_big = [&]() {
    return Status::InvalidArgument("Value " + value.text + " does not fit" + where + " (" + FieldTypeName(f.type) +
                                   (f.type == kNumeric ? " " + std::to_string(f.size) + "," +
                                                             std::to_string(f.decimals)
                                                       : std::string()) +
                                   ")");
  };
  const bool is_number = value.kind == Literal::Kind::kInteger || value.kind == Literal::Kind::kDecimal;
  const std::string what = is_number ? "the number " + value.text
                                     : value.kind == Literal::Kind::kString ? "a string" : "CurDate()";
  // Starts as zeros, so the unused bytes between a VarChar's text and its length are always zero.
  std::string bytes(f.size, '\0');
  uint8_t* p = reinterpret_cast<uint8_t*>(&bytes[0]);

  switch (f.type) {
    case kInteger:
    case kShortInt:
    case kLongInt: {
      if (!is_number) return cannot(what);
      Decimal d = ParseDecimal(value.text);
      // A fraction is accepted only when it is zero: 3.0 is stored as 3, while 3.5 is refused, not
      // rounded.
      if (!FractionIsZero(d)) return too_big();
      // Each type's most negative value is its NULL, so the range is symmetric.
      const uint64_t limit = f.type == kInteger ? 0x7FFFFFFFu
                             : f.type == kShortInt ? 0x7FFFu
                                                   : 0x7FFFFFFFFFFFFFFFull;
      uint64_t mag = 0;
      if (!DigitsToU64(d.whole, limit, &mag)) return too_big();
      // DigitsToU64 has held mag to the limit, so neither the cast nor the negation can overflow.
      const int64_t v = d.negative ? -static_cast<int64_t>(mag) : static_cast<int64_t>(mag);
      if (f.type == kInteger) EncodeFixed32(p, static_cast<uint32_t>(static_cast<int32_t>(v)));
      else if (f.type == kShortInt) EncodeFixed16(p, static_cast<uint16_t>(static_cast<int16_t>(v)));
      else EncodeFixed64(p, static_cast<uint64_t>(v));
      break;
    }
    case kMoney: {
      if (!is_number) return cannot(what);
      Decimal d = ParseDecimal(value.text);
      uint64_t mag = 0;
      // Money is stored as a count of ten-thousandths, which is what the digits without their
      // point amount to: 12.34565 rounds to "123457".
      if (!DigitsToU64(RoundedDigits(d, 4), 0x7FFFFFFFFFFFFFFFull, &mag)) return too_big();
      EncodeFixed64(p, static_cast<uint64_t>(d.negative ? -static_cast<int64_t>(mag) : static_cast<int64_t>(mag)));
      break;
    }
    case kDouble:
    case kCurDouble: {
      if (!is_number) return cannot(what);
      double v = std::strtod(value.text.c_str(), nullptr);
      // strtod returns infinity for a literal beyond the range of a double.
      if (!std::isfinite(v)) return too_big();
      // Rounds to two decimals: 1.249 becomes 124.9, then 125, and is stored as 1.25.
      if (f.type == kCurDouble) v = std::round(v * 100.0) / 100.0;
      if (v == 0) v = 0;  // no negative zero
      EncodeDouble(p, v);
      break;
    }
    case kNumeric: {
      if (!is_number) return cannot(what);
      Decimal d = ParseDecimal(value.text);
      std::string digits = RoundedDigits(d, f.decimals);
      // Judged after rounding, so that -0.01 at one decimal is written as 0.0 without a sign.
      const bool zero = digits.find_first_not_of('0') == std::string::npos;
      std::string text = digits.substr(0, digits.size() - f.decimals);
      if (f.decimals > 0) text += "." + digits.substr(digits.size() - f.decimals);
      if (d.negative && !zero) text.insert(0, "-");
      // The sign and the point take up width too: -100.00 needs seven characters.
      if (text.size() > f.size) return too_big();
      std::memset(p, ' ', f.size);
      // Right-aligned over the blanks: -1.5 in a 6,2 column becomes " -1.50".
      std::memcpy(p + f.size - text.size(), text.data(), text.size());
      break;
    }
    case kCharacter:
    case kCICharacter: {
      // Numbers are accepted too and stored exactly as written, so 17 becomes the text "17".
      if (value.kind == Literal::Kind::kCurDate) return cannot(what);
      if (value.text.size() > f.size)
        return Status::InvalidArgument("Value '" + value.text + "' is longer than the " + std::to_string(f.size) +
                                       " characters" + where);
      // Padding must be blanks: an empty string over zero bytes would read back as NULL.
      std::memset(p, ' ', f.size);
      std::memcpy(p, value.text.data(), value.text.size());
      break;
    }
    case kVarChar: {
      if (value.kind == Literal::Kind::kCurDate) return cannot(what);
      // Two bytes of the field belong to the length, so only size - 2 are free for text.
      if (value.text.size() > f.size - 2u)
        return Status::InvalidArgument("Value '" + value.text + "' is longer than the " +
                                       std::to_string(f.size - 2) + " characters" + where);
      std::memcpy(p, value.text.data(), value.text.size());
      EncodeFixed16(p + f.size - 2, static_cast<uint16_t>(value.text.size()));
      break;
    }
    case kDate:
      if (value.kind != Literal::Kind::kCurDate) return cannot(what);
      EncodeFixed32(p, static_cast<uint32_t>(now.julian_day));
      break;
    case kTimeStamp:
      if (value.kind != Literal::Kind::kCurDate) return cannot(what);
      EncodeFixed32(p, static_cast<uint32_t>(now.julian_day));
      EncodeFixed32(p + 4, 0);  // CurDate() is a date: midnight
      break;
    default:
      // Logical, memo-backed, AutoInc, RowVersion, ModTime, Time, Raw, VarBinary, GUID, the
      // Unicode types and types 8/9: none of the program's statements needs them, and what the
      // vendor's engine would store for them is not settled.
      return Status::InvalidArgument("Column \"" + f.name + "\" of table " + table + " has type " +
                                     FieldTypeName(f.type) + ", which an UPDATE cannot set");
  }
  *out = std::move(bytes);
  return Status::OK();
}

}  // namespace adt
