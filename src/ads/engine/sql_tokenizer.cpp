// src/ads/engine/sql_tokenizer.cpp
#include "sql_tokenizer.h"

namespace adt {

namespace {

bool IsIdStart(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0x80; }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool IsIdChar(unsigned char c) { return IsIdStart(c) || IsDigit(c); }

// Length of a quoted run that starts with text[0] and ends with close, a doubled close standing
// for one (when doubled_close); or 0 when the text ends first.
size_t QuotedLength(std::string_view text, char close, bool doubled_close) {
  for (size_t i = 1; i < text.size(); ++i) {
    if (text[i] != close) continue;
    if (doubled_close && i + 1 < text.size() && text[i + 1] == close) {
      ++i;
      continue;
    }
    return i + 1;
  }
  return 0;
}

}  // namespace

size_t NextToken(std::string_view z, TokenType* type) {
  const unsigned char c = static_cast<unsigned char>(z[0]);
  switch (c) {
    case ' ': case '\t': case '\r': case '\n': case '\f': case '\v': {
      size_t i = 1;
      while (i < z.size() && (z[i] == ' ' || z[i] == '\t' || z[i] == '\r' || z[i] == '\n' || z[i] == '\f' ||
                              z[i] == '\v'))
        ++i;
      *type = TokenType::kSpace;
      return i;
    }
    case ';': *type = TokenType::kSemicolon; return 1;
    case ',': *type = TokenType::kComma; return 1;
    case '*': *type = TokenType::kStar; return 1;
    case '=': *type = TokenType::kEquals; return 1;
    case '(': *type = TokenType::kLeftParen; return 1;
    case ')': *type = TokenType::kRightParen; return 1;
    case '-': *type = TokenType::kMinus; return 1;
    case '\'': case '"': case '[': {
      const char close = c == '[' ? ']' : static_cast<char>(c);
      size_t n = QuotedLength(z, close, c != '[');
      if (n == 0) {
        *type = TokenType::kIllegal;
        return z.size();
      }
      *type = c == '\'' ? TokenType::kString : TokenType::kQuotedId;
      return n;
    }
    case '.':
      if (z.size() < 2 || !IsDigit(static_cast<unsigned char>(z[1]))) {
        *type = TokenType::kDot;
        return 1;
      }
      break;
    default:
      break;
  }
  if (IsDigit(c) || c == '.') {
    size_t i = 0;
    while (i < z.size() && IsDigit(static_cast<unsigned char>(z[i]))) ++i;
    *type = TokenType::kInteger;
    if (i < z.size() && z[i] == '.') {
      ++i;
      while (i < z.size() && IsDigit(static_cast<unsigned char>(z[i]))) ++i;
      *type = TokenType::kDecimal;
    }
    // "17abc" or "1.2.3" is one bad token, not a number followed by a name.
    if (i < z.size() && (IsIdChar(static_cast<unsigned char>(z[i])) || z[i] == '.')) {
      while (i < z.size() && (IsIdChar(static_cast<unsigned char>(z[i])) || z[i] == '.')) ++i;
      *type = TokenType::kIllegal;
    }
    return i;
  }
  if (IsIdStart(c)) {
    size_t i = 1;
    while (i < z.size() && IsIdChar(static_cast<unsigned char>(z[i]))) ++i;
    *type = TokenType::kId;
    return i;
  }
  *type = TokenType::kIllegal;
  return 1;
}

bool IsKeyword(std::string_view token, std::string_view keyword) {
  if (token.size() != keyword.size()) return false;
  for (size_t i = 0; i < token.size(); ++i) {
    char t = token[i];
    if (t >= 'a' && t <= 'z') t = static_cast<char>(t - 'a' + 'A');
    if (t != keyword[i]) return false;
  }
  return true;
}

}  // namespace adt
