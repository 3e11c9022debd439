// src/ads/engine/sql_parser.cpp
#include "sql_parser.h"

#include "sql_tokenizer.h"

namespace adt {

namespace {

struct Token {
  TokenType type;
  std::string_view text;
};

const char* const kReserved[] = {"SELECT", "FROM", "ORDER", "BY", "ASC", "DESC", "UPDATE", "SET"};

class Parser {
 public:
  explicit Parser(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}

  Status Script(std::vector<Statement>* out) {
    while (!AtEnd()) {
      if (Peek().type == TokenType::kSemicolon) {
        ++pos_;
        continue;
      }
      Statement st;
      Status s = OneStatement(&st);
      if (!s.ok()) return s;
      out->push_back(std::move(st));
      if (!AtEnd() && Peek().type != TokenType::kSemicolon) return Error();
    }
    return Status::OK();
  }

 private:
  bool AtEnd() const { return pos_ >= tokens_.size(); }
  const Token& Peek() const { return tokens_[pos_]; }

  // The error for the token at pos_ (or the end of the text).
  Status Error() const {
    if (AtEnd()) return Status::InvalidArgument("incomplete input");
    const Token& t = Peek();
    if (t.type == TokenType::kIllegal)
      return Status::InvalidArgument("unrecognized token: \"" + std::string(t.text) + "\"");
    return Status::InvalidArgument("near \"" + std::string(t.text) + "\": syntax error");
  }

  bool AcceptKeyword(const char* kw) {
    if (!AtEnd() && Peek().type == TokenType::kId && IsKeyword(Peek().text, kw)) {
      ++pos_;
      return true;
    }
    return false;
  }
  bool Accept(TokenType type) {
    if (!AtEnd() && Peek().type == type) {
      ++pos_;
      return true;
    }
    return false;
  }

  // name := bare | [bracketed] | "quoted"; gives false (pos_ unchanged) when there is none.
  bool Name(std::string* out) {
    if (AtEnd()) return false;
    const Token& t = Peek();
    if (t.type == TokenType::kId) {
      for (const char* kw : kReserved)
        if (IsKeyword(t.text, kw)) return false;
      *out = std::string(t.text);
    } else if (t.type == TokenType::kQuotedId) {
      std::string_view inner = t.text.substr(1, t.text.size() - 2);
      if (inner.empty()) return false;
      out->clear();
      const char q = t.text[0];
      for (size_t i = 0; i < inner.size(); ++i) {
        out->push_back(inner[i]);
        if (q == '"' && inner[i] == '"') ++i;  // "" stands for one "
      }
    } else {
      return false;
    }
    ++pos_;
    return true;
  }

  Status Column(ColumnRef* col) {
    std::string first;
    if (!Name(&first)) return Error();
    if (Accept(TokenType::kDot)) {
      col->qualifier = first;
      if (!Name(&col->name)) return Error();
    } else {
      col->name = first;
    }
    return Status::OK();
  }

  Status Value(Literal* v) {
    if (AtEnd()) return Error();
    if (Accept(TokenType::kMinus)) {
      if (AtEnd() || (Peek().type != TokenType::kInteger && Peek().type != TokenType::kDecimal)) return Error();
      v->kind = Peek().type == TokenType::kInteger ? Literal::Kind::kInteger : Literal::Kind::kDecimal;
      v->text = "-" + std::string(Peek().text);
      ++pos_;
      return Status::OK();
    }
    const Token& t = Peek();
    if (t.type == TokenType::kInteger || t.type == TokenType::kDecimal) {
      v->kind = t.type == TokenType::kInteger ? Literal::Kind::kInteger : Literal::Kind::kDecimal;
      v->text = std::string(t.text);
      ++pos_;
      return Status::OK();
    }
    if (t.type == TokenType::kString) {
      v->kind = Literal::Kind::kString;
      v->text.clear();
      std::string_view inner = t.text.substr(1, t.text.size() - 2);
      for (size_t i = 0; i < inner.size(); ++i) {
        v->text.push_back(inner[i]);
        if (inner[i] == '\'') ++i;  // '' stands for one '
      }
      ++pos_;
      return Status::OK();
    }
    if (t.type == TokenType::kId && IsKeyword(t.text, "CURDATE")) {
      ++pos_;
      if (!Accept(TokenType::kLeftParen)) return Error();
      if (!Accept(TokenType::kRightParen)) return Error();
      v->kind = Literal::Kind::kCurDate;
      v->text = "CurDate()";
      return Status::OK();
    }
    return Error();
  }

  Status OneStatement(Statement* st) {
    Status s;
    if (AcceptKeyword("SELECT")) {
      st->kind = Statement::Kind::kSelect;
      if (!Accept(TokenType::kStar)) return Error();
      if (!AcceptKeyword("FROM")) return Error();
      if (!Name(&st->table)) return Error();
      if (AcceptKeyword("ORDER")) {
        if (!AcceptKeyword("BY")) return Error();
        do {
          OrderTerm term;
          if (!(s = Column(&term.column)).ok()) return s;
          if (AcceptKeyword("DESC")) term.descending = true;
          else AcceptKeyword("ASC");
          st->order_by.push_back(std::move(term));
        } while (Accept(TokenType::kComma));
      }
      return Status::OK();
    }
    if (AcceptKeyword("UPDATE")) {
      st->kind = Statement::Kind::kUpdate;
      if (!Name(&st->table)) return Error();
      if (!AcceptKeyword("SET")) return Error();
      do {
        Assignment a;
        if (!(s = Column(&a.column)).ok()) return s;
        if (!Accept(TokenType::kEquals)) return Error();
        if (!(s = Value(&a.value)).ok()) return s;
        st->assignments.push_back(std::move(a));
      } while (Accept(TokenType::kComma));
      return Status::OK();
    }
    return Error();
  }

  std::vector<Token> tokens_;
  size_t pos_ = 0;
};

}  // namespace

Status ParseScript(std::string_view sql, std::vector<Statement>* statements) {
  std::vector<Token> tokens;
  while (!sql.empty()) {
    TokenType type;
    size_t n = NextToken(sql, &type);
    if (type != TokenType::kSpace) tokens.push_back(Token{type, sql.substr(0, n)});
    sql.remove_prefix(n);
  }
  std::vector<Statement> out;
  Status s = Parser(std::move(tokens)).Script(&out);
  if (!s.ok()) return s;
  *statements = std::move(out);
  return Status::OK();
}

}  // namespace adt
