// src/vcl/Classes.h
// The base of every component: a name, an owner that destroys it, and the hook through which
// the form-data reader sets its properties. Also the string list.
#ifndef VCL_CLASSES_H
#define VCL_CLASSES_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vcl {

class TObject {
 public:
  virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* sender)>;

// One property value as the form data gives it.
struct TPropertyValue {
  enum class Kind { kInteger, kString, kIdent, kSet, kStrings };
  Kind kind = Kind::kInteger;
  int64_t integer = 0;
  std::string text;                 // kString: the text; kIdent: the identifier (True, alTop, ...)
  std::vector<std::string> items;   // kSet: the members; kStrings: the lines

  bool AsBoolean() const;           // True/False identifiers; raises EReadError otherwise
  std::string Describe() const;     // for error messages
};

class TComponent : public TObject {
 public:
  // owner, when given, owns the new component and destroys it with itself.
  explicit TComponent(TComponent* owner);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  const std::string& Name() const { return name_; }
  void SetName(const std::string& name) { name_ = name; }
  TComponent* Owner() const { return owner_; }

  int ComponentCount() const { return static_cast<int>(components_.size()); }
  TComponent* Components(int index) const { return components_[index]; }
  // The owned component of that name, compared without regard to case; nullptr if none.
  TComponent* FindComponent(const std::string& name) const;

  // Sets one property from the form data. Returns false for a property the class lacks.
  // Raises EReadError for a value the property cannot take.
  virtual bool SetProperty(const std::string& name, const TPropertyValue& value);
  // Called once every component of the form data has been read and its properties set.
  virtual void Loaded() {}

 private:
  void RemoveComponent(TComponent* component);

  std::string name_;
  TComponent* owner_;
  std::vector<TComponent*> components_;
};

// A list of single-byte texts in insertion order (never sorted here).
class TStringList : public TObject {
 public:
  void Clear() { items_.clear(); }
  int Add(const std::string& s);
  void AddStrings(const TStringList& other);
  int Count() const { return static_cast<int>(items_.size()); }
  const std::string& operator[](int index) const;
  void Assign(const std::vector<std::string>& lines) { items_ = lines; }
  const std::vector<std::string>& Items() const { return items_; }
  // The first item equal to s without regard to case, compared by CompareStringA with the
  // user's default locale and NORM_IGNORECASE; -1 when there is none.
  int IndexOf(const std::string& s) const;
  // The items joined, each followed by a line break ("\r\n").
  std::string Text() const;

 private:
  std::vector<std::string> items_;
};

// Compares two texts by CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE).
bool SameText(const std::string& a, const std::string& b);

}  // namespace vcl

#endif  // VCL_CLASSES_H
