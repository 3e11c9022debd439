// src/vcl/Classes.cpp
#include "vcl/Classes.h"

#include <windows.h>

#include <algorithm>

#include "vcl/SysUtils.h"

namespace vcl {

// Property values, component ownership, string lists and the text comparison they share are
// implemented here. A component enters its owner's list when constructed and leaves it when
// destroyed, so either side may be deleted first. Names, identifiers and list lookups all go
// through SameText, which makes them independent of case.
bool TPropertyValue::AsBoolean() const {
  if (kind == Kind::kIdent) {
    if (SameText(text, "True")) return true;
    if (SameText(text, "False")) return false;
  }
  throw EReadError("Invalid property value " + Describe());
}

std::string TPropertyValue::Describe() const {
  switch (kind) {
    case Kind::kInteger: return std::to_string(integer);
    case Kind::kString: return "'" + text + "'";
    case Kind::kIdent: return text;
    case Kind::kSet: return "[set]";
    case Kind::kStrings: return "(strings)";
  }
  return "?";
}

TComponent::TComponent(TComponent* owner) : owner_(owner) {
  if (owner_) owner_->components_.push_back(this);
}

TComponent::~TComponent() {
  // Owned components go last created first, each taking itself out of the list.
  while (!components_.empty()) delete components_.back();
  // Leaving the owner's list here keeps the owner from deleting this component a second time, and
  // it is what makes the owner's own deletion loop end.
  if (owner_) owner_->RemoveComponent(this);
}

void TComponent::RemoveComponent(TComponent* component) {
  components_.erase(std::remove(components_.begin(), components_.end(), component),
                    components_.end());
}

TComponent* TComponent::FindComponent(const std::string& name) const {
  // Without this, an empty name would match the first unnamed component.
  if (name.empty()) return nullptr;
  for (TComponent* c : components_) {
    if (SameText(c->Name(), name)) return c;
  }
  return nullptr;
}

bool TComponent::SetProperty(const std::string& name, const TPropertyValue& value) {
  // A Name that is not a string falls through to the list below and returns false.
  if (SameText(name, "Name") && value.kind == TPropertyValue::Kind::kString) {
    name_ = value.text;
    return true;
  }
  // Designer-only settings that no component acts on.
  return SameText(name, "Left") || SameText(name, "Top") || SameText(name, "Tag") ||
         SameText(name, "DesignSize");
}

int TStringList::Add(const std::string& s) {
  items_.push_back(s);
  return static_cast<int>(items_.size()) - 1;
}

void TStringList::AddStrings(const TStringList& other) {
  items_.insert(items_.end(), other.items_.begin(), other.items_.end());
}

const std::string& TStringList::operator[](int index) const {
  // Both ends are checked, so an empty list raises for every index.
  if (index < 0 || index >= Count()) {
    throw EInvalidOperation("List index out of bounds (" + std::to_string(index) + ")");
  }
  return items_[index];
}

int TStringList::IndexOf(const std::string& s) const {
  for (int i = 0; i < Count(); ++i) {
    if (SameText(items_[i], s)) return i;
  }
  return -1;
}

std::string TStringList::Text() const {
  std::string out;
  for (const std::string& s : items_) {
    out += s;
    out += "\r\n";
  }
  return out;
}

bool SameText(const std::string& a, const std::string& b) {
  // The lengths are passed explicitly, so the texts are compared in full without relying on a
  // terminator. A failed comparison returns 0, which counts as different.
  return CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.data(), static_cast<int>(a.size()),
                        b.data(), static_cast<int>(b.size())) == CSTR_EQUAL;
}

}  // namespace vcl
