// src/vcl/FormData.h
// Form data: the text form of a form's components and their settings, as the form designer
// writes it ("object Form1: TForm1 ... end"), and the reader that turns it into components.
//
// Values: integers (also negative, and $hex), 'strings' with '' for a quote and #13-style
// character codes, joined by + across lines; identifiers (True, alTop, clBtnFace); sets
// [a, b]; lists ( 'line' 'line' ). Property names may be dotted (Font.Name, Lines.Strings).
// Binary {hex} data and <item> collections are read over and handed on as they are.
//
// Components are made by class name through a registry. The layer registers its own classes;
// other layers register theirs (RegisterClass("TAdsQuery", ...)) before the first form that
// names them is created.
#ifndef VCL_FORMDATA_H
#define VCL_FORMDATA_H

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "vcl/Classes.h"

namespace vcl {

struct TFormDataProperty {
  std::string name;
  TPropertyValue value;
  int line = 0;
};

struct TFormDataObject {
  std::string name;
  std::string class_name;
  std::vector<TFormDataProperty> properties;
  std::vector<TFormDataObject> children;
};

// Parses form data. Raises EReadError "Line <n>: <what was expected>" on a syntax error.
TFormDataObject ParseFormData(const std::string& text);

// The text of the RCDATA resource of that name in the program file; EResNotFound when missing.
std::string LoadFormDataResource(const std::string& resource_name);

using TComponentFactory = std::function<TComponent*(TComponent* owner)>;

// Registers (or replaces) the factory for a class name, compared without regard to case.
void RegisterClass(const std::string& class_name, TComponentFactory factory);
// The factory registered for class_name; empty when there is none.
TComponentFactory FindClass(const std::string& class_name);

template <class T>
void RegisterComponentClass(const std::string& class_name) {
  RegisterClass(class_name, [](TComponent* owner) -> TComponent* { return new T(owner); });
}

// A component that keeps the components read inside its object in the form data (an action
// manager keeps its actions). The owner of those components is still the form.
class TChildHolder {
 public:
  virtual ~TChildHolder() = default;
  virtual void AddReadChild(TComponent* child) = 0;
};

// Reading property values. Each raises EReadError "Invalid property value" when the value has
// another kind.
std::string StringValue(const TPropertyValue& value);
int IntegerValue(const TPropertyValue& value);
bool BooleanValue(const TPropertyValue& value);
// The value of an identifier from a table of names; an integer passes as it is.
int IdentValue(const TPropertyValue& value,
               std::initializer_list<std::pair<const char*, int>> names);
// Whether member is in a set value.
bool SetContains(const TPropertyValue& value, const char* member);

}  // namespace vcl

#endif  // VCL_FORMDATA_H
