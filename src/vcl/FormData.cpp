// src/vcl/FormData.cpp
#include "vcl/FormData.h"

#include <windows.h>

#include <cctype>
#include <cstring>
#include <map>

#include "vcl/SysUtils.h"

namespace vcl {

// Turns the text form of a form's data into a tree of objects and properties, and supplies what is
// needed to build components from it. The text can come from a program resource through
// LoadFormDataResource; ParseFormData then reads it in one forward pass. FindClass looks up
// factories by class name in a shared registry, which it fills with the standard classes on its
// first call. The value functions at the end convert a parsed property and throw EReadError when
// it has the wrong kind.
void RegisterStandardClasses();

namespace {

using Kind = TPropertyValue::Kind;

// A recursive-descent parser with pos_ as its single cursor. It holds the text by reference, so
// the string must outlive the parser.
class Parser {
 public:
  explicit Parser(const std::string& text) : text_(text) {}

  // Exactly one root object is allowed: anything but blanks after its "end" is an error.
  TFormDataObject ParseRoot() {
    SkipBlanks();
    TFormDataObject root = ParseObject();
    SkipBlanks();
    if (pos_ < text_.size()) Fail("end of form data expected");
    return root;
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const {
    throw EReadError("Line " + std::to_string(line_) + ": " + what);
  }

  void SkipBlanks() {
    while (pos_ < text_.size()) {
      char c = text_[pos_];
      if (c == '\n') ++line_;
      if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
        ++pos_;
      } else {
        break;
      }
    }
  }

  // Moves past blanks but doesn't consume the character it returns. The end of the text is
  // reported as '\0'.
  char Peek() {
    SkipBlanks();
    return pos_ < text_.size() ? text_[pos_] : '\0';
  }

  void Expect(char c) {
    if (Peek() != c) Fail(std::string("'") + c + "' expected");
    ++pos_;
  }

  static bool IsIdentStart(char c) {
    // The cast is needed because passing a negative char to the character functions is undefined.
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
  }
  static bool IsIdentChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
  }

  // An identifier; with dotted, also the dotted names of nested properties (Font.Name).
  std::string Ident(bool dotted) {
    SkipBlanks();
    if (pos_ >= text_.size() || !IsIdentStart(text_[pos_])) Fail("identifier expected");
    size_t start = pos_;
    // A dot is taken only when an identifier follows it, so "Font.Name" is read whole but a
    // trailing dot is left in place.
    while (pos_ < text_.size() &&
           (IsIdentChar(text_[pos_]) || (dotted && text_[pos_] == '.' && pos_ + 1 < text_.size() &&
                                         IsIdentStart(text_[pos_ + 1])))) {
      ++pos_;
    }
    return text_.substr(start, pos_ - start);
  }

  // Looks ahead without consuming the word, so callers follow it with Ident. Case is ignored and
  // the whole word must match: "endpoint" isn't taken for "end".
  bool AtKeyword(const char* keyword) {
    SkipBlanks();
    size_t n = std::strlen(keyword);
    if (text_.size() - pos_ < n) return false;
    if (!SameText(text_.substr(pos_, n), keyword)) return false;
    return pos_ + n == text_.size() || !IsIdentChar(text_[pos_ + n]);
  }

  TFormDataObject ParseObject() {
    TFormDataObject object;
    if (!AtKeyword("object") && !AtKeyword("inherited") && !AtKeyword("inline")) {
      Fail("'object' expected");
    }
    // Consumes the keyword that was just recognised.
    Ident(false);
    object.name = Ident(false);
    if (Peek() == ':') {
      ++pos_;
      object.class_name = Ident(false);
    } else {
      // Without a colon the single word is the class: "object TPanel" gives an unnamed TPanel.
      object.class_name = object.name;
      object.name.clear();
    }
    if (Peek() == '[') {  // the designer's index of an inherited child
      while (pos_ < text_.size() && text_[pos_] != ']') ++pos_;
      Expect(']');
    }
    for (;;) {
      // "end" and the child keywords are tested before a property name is read, so none of them
      // can serve as a plain property name.
      if (AtKeyword("end")) {
        Ident(false);
        return object;
      }
      if (AtKeyword("object") || AtKeyword("inherited") || AtKeyword("inline")) {
        // The recursive call consumes the child's own "end", so the next one seen here belongs to
        // this object.
        object.children.push_back(ParseObject());
        continue;
      }
      if (Peek() == '\0') Fail("'end' expected");
      TFormDataProperty property;
      // The line is stored before the value is read, since a value may run over several lines.
      property.line = line_;
      property.name = Ident(true);
      Expect('=');
      property.value = ParseValue();
      object.properties.push_back(std::move(property));
    }
  }

  // One quoted run or #code, then more of them directly adjacent, then "+ next" pieces.
  std::string ParseStringExpr() {
    // Collects every piece into one string: 'It''s'#13 + 'x' gives It's, a carriage return and x.
    std::string out;
    for (;;) {
      SkipBlanks();
      bool any = false;
      while (pos_ < text_.size() && (text_[pos_] == '\'' || text_[pos_] == '#')) {
        any = true;
        if (text_[pos_] == '\'') {
          ++pos_;
          for (;;) {
            if (pos_ >= text_.size() || text_[pos_] == '\n') Fail("unterminated string");
            if (text_[pos_] == '\'') {
              // Two quotes in a row stand for one quote inside the string; a single one ends the
              // run.
              if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '\'') {
                out += '\'';
                pos_ += 2;
                continue;
              }
              ++pos_;
              break;
            }
            out += text_[pos_++];
          }
        } else {
          ++pos_;
          size_t start = pos_;
          while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) ++pos_;
          if (start == pos_) Fail("character code expected");
          // The low byte of the code is kept, so #321 gives 321 - 256 = 65, the letter A.
          out += static_cast<char>(std::stoi(text_.substr(start, pos_ - start)) & 0xFF);
        }
      }
      if (!any) Fail("string expected");
      if (Peek() != '+') return out;
      ++pos_;
    }
  }

  // Expects the cursor on the first character of the number, where ParseValue's Peek has left it.
  TPropertyValue ParseNumber() {
    TPropertyValue value;
    value.kind = Kind::kInteger;
    size_t start = pos_;
    bool negative = false;
    if (text_[pos_] == '-' || text_[pos_] == '+') negative = text_[pos_++] == '-';
    if (pos_ < text_.size() && text_[pos_] == '$') {
      ++pos_;
      size_t digits = pos_;
      while (pos_ < text_.size() && std::isxdigit(static_cast<unsigned char>(text_[pos_]))) ++pos_;
      if (digits == pos_) Fail("number expected");
      // Reading as unsigned accepts all 64 bits: sixteen F digits become -1 after the cast.
      value.integer = static_cast<int64_t>(std::stoull(text_.substr(digits, pos_ - digits), nullptr, 16));
    } else {
      size_t digits = pos_;
      while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) ++pos_;
      if (digits == pos_) Fail("number expected");
      value.integer = std::stoll(text_.substr(digits, pos_ - digits));
      // A fraction (a float property) is kept as text beside its integer part.
      if (pos_ + 1 < text_.size() && text_[pos_] == '.' &&
          std::isdigit(static_cast<unsigned char>(text_[pos_ + 1]))) {
        ++pos_;
        while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) ++pos_;
      }
    }
    if (negative) value.integer = -value.integer;
    // The text keeps the spelling of the source, sign included: -12.5 gives integer -12 and text
    // "-12.5".
    value.text = text_.substr(start, pos_ - start);
    return value;
  }

  // The first character decides the kind of value, and each branch leaves the cursor just behind
  // what it has read.
  TPropertyValue ParseValue() {
    char c = Peek();
    TPropertyValue value;
    if (c == '\'' || c == '#') {
      value.kind = Kind::kString;
      value.text = ParseStringExpr();
    } else if (c == '-' || c == '+' || c == '$' || std::isdigit(static_cast<unsigned char>(c))) {
      value = ParseNumber();
    } else if (IsIdentStart(c)) {
      value.kind = Kind::kIdent;
      value.text = Ident(true);
    } else if (c == '[') {
      ++pos_;
      value.kind = Kind::kSet;
      while (Peek() != ']') {
        value.items.push_back(Ident(false));
        // After a comma the loop looks for "]" again, so a comma before the closing bracket is
        // accepted.
        if (Peek() == ',') ++pos_;
        else if (Peek() != ']') Fail("',' or ']' expected");
      }
      ++pos_;
    } else if (c == '(') {
      ++pos_;
      value.kind = Kind::kStrings;
      while (Peek() != ')') {
        if (Peek() == '\0') Fail("')' expected");
        TPropertyValue item = ParseValue();
        // Numbers in a list become decimal text, so $10 is stored as "16".
        value.items.push_back(item.kind == Kind::kInteger ? std::to_string(item.integer) : item.text);
      }
      ++pos_;
    } else if (c == '{') {
      ++pos_;
      value.kind = Kind::kString;
      // Peek drops the blanks and line breaks between the digits: {0A 0B} gives the text "0A0B".
      // The digits aren't decoded here.
      while (Peek() != '}') {
        if (pos_ >= text_.size()) Fail("'}' expected");
        value.text += text_[pos_++];
      }
      ++pos_;
    } else if (c == '<') {
      // Collections are not used by our forms: read over them to the matching '>'.
      ++pos_;
      value.kind = Kind::kStrings;
      int depth = 1;
      while (depth > 0) {
        char d = Peek();
        if (d == '\0') Fail("'>' expected");
        // Strings are read as a whole, so a "<" or ">" inside quotes doesn't change the depth.
        if (d == '\'' || d == '#') {
          ParseStringExpr();
          continue;
        }
        if (d == '<') ++depth;
        if (d == '>') --depth;
        ++pos_;
      }
    } else {
      Fail("property value expected");
    }
    return value;
  }

  const std::string& text_;
  size_t pos_ = 0;
  int line_ = 1;
};

// The map is created on first use, so registering a class works even while other globals are still
// being initialised.
std::map<std::string, TComponentFactory>& Registry() {
  static std::map<std::string, TComponentFactory> registry;
  return registry;
}

// Being noreturn lets IdentValue end with this call instead of a return value.
[[noreturn]] void InvalidValue(const TPropertyValue& value) {
  throw EReadError("Invalid property value " + value.Describe());
}

}  // namespace

TFormDataObject ParseFormData(const std::string& text) { return Parser(text).ParseRoot(); }

std::string LoadFormDataResource(const std::string& resource_name) {
  HMODULE module = GetModuleHandleA(nullptr);
  HRSRC info = FindResourceA(module, resource_name.c_str(), reinterpret_cast<LPCSTR>(RT_RCDATA));
  HGLOBAL data = info ? LoadResource(module, info) : nullptr;
  const char* bytes = data ? static_cast<const char*>(LockResource(data)) : nullptr;
  if (!bytes) throw EResNotFound("Resource " + resource_name + " not found");
  // The length is passed explicitly because resource data needn't end in a zero and may contain
  // some.
  return std::string(bytes, SizeofResource(module, info));
}

void RegisterClass(const std::string& class_name, TComponentFactory factory) {
  // Names are stored in upper case and FindClass looks them up the same way, so case doesn't
  // matter. A second registration of a name replaces the first.
  Registry()[AsciiUpper(class_name)] = std::move(factory);
}

TComponentFactory FindClass(const std::string& class_name) {
  static bool standard_registered = false;
  if (!standard_registered) {
    // Named here so that the linker keeps the classes that only form data mentions. Classes
    // registered earlier under the same names stay.
    standard_registered = true;
    std::map<std::string, TComponentFactory> earlier;
    // The earlier entries are set aside and written back after the standard ones, so a TButton
    // registered before the first lookup wins over the standard TButton.
    earlier.swap(Registry());
    RegisterStandardClasses();
    for (auto& [name, factory] : earlier) Registry()[name] = std::move(factory);
  }
  auto it = Registry().find(AsciiUpper(class_name));
  // An unknown class gives an empty factory rather than an exception, so the caller has to test it
  // before calling it.
  return it == Registry().end() ? TComponentFactory() : it->second;
}

std::string StringValue(const TPropertyValue& value) {
  if (value.kind != Kind::kString) InvalidValue(value);
  return value.text;
}

int IntegerValue(const TPropertyValue& value) {
  if (value.kind != Kind::kInteger) InvalidValue(value);
  // The value is narrowed to int: $FFFFFFFF is read as 4294967295 and comes out as -1.
  return static_cast<int>(value.integer);
}

bool BooleanValue(const TPropertyValue& value) { return value.AsBoolean(); }

int IdentValue(const TPropertyValue& value,
               std::initializer_list<std::pair<const char*, int>> names) {
  // An integer is returned as it is, without being checked against the numbers in the list. An
  // identifier that isn't listed throws.
  if (value.kind == Kind::kInteger) return static_cast<int>(value.integer);
  if (value.kind == Kind::kIdent) {
    for (const auto& [name, number] : names) {
      if (SameText(value.text, name)) return number;
    }
  }
  InvalidValue(value);
}

// A value that isn't a set throws, while an empty set contains nothing and gives false.
bool SetContains(const TPropertyValue& value, const char* member) {
  if (value.kind != Kind::kSet) InvalidValue(value);
  for (const std::string& item : value.items) {
    if (SameText(item, member)) return true;
  }
  return false;
}

}  // namespace vcl
