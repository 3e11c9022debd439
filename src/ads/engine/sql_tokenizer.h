// src/ads/engine/sql_tokenizer.h
// Splits statement text into tokens. A token is a view into the caller's text, never a copy, so
// that error messages can quote it as written.
#ifndef ADS_ENGINE_SQL_TOKENIZER_H
#define ADS_ENGINE_SQL_TOKENIZER_H

#include <cstddef>
#include <string_view>

namespace adt {

enum class TokenType {
  kSpace,        // blanks, tabs, line breaks
  kSemicolon,
  kComma,
  kDot,
  kStar,
  kEquals,
  kLeftParen,
  kRightParen,
  kMinus,
  kInteger,      // 17
  kDecimal,      // 2.50, .5
  kString,       // 'it''s'
  kId,           // a bare name or keyword
  kQuotedId,     // [Data Version Number] or "Dataset Name"
  kIllegal,      // anything else, an unterminated quote among them
};

// The length of the token at the start of text (at least 1) and its type in *type.
// REQUIRES: !text.empty().
size_t NextToken(std::string_view text, TokenType* type);

// Whether token (a kId) is the keyword, compared with a to z as A to Z.
// REQUIRES: keyword is in upper case.
bool IsKeyword(std::string_view token, std::string_view keyword);

}  // namespace adt

#endif  // ADS_ENGINE_SQL_TOKENIZER_H
