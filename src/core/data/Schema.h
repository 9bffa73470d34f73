#pragma once
// How a record type is laid out: its fields in record order with their types and widths, its
// keys, its validation rules; and the tables that store records of that layout in files.
#include "core/base/Decimal.h"

#include <QString>
#include <cstdint>
#include <initializer_list>
#include <type_traits>
#include <variant>
#include <vector>

namespace nr4 {

enum class FieldType { String, Byte, Short, UShort, Long, Date, Decimal };

// A field's value as the storage layer moves it: whole numbers, dates (yyyymmdd) and
// decimals (their units of 10^-scale) as integers, strings as text without trailing blanks.
using Value = std::variant<std::int64_t, QString>;

struct FieldDef {
  const char* name; // without prefix: "SLIPNAME_01"
  FieldType type;
  int size = 0;  // STRING width, DECIMAL precision
  int scale = 0; // DECIMAL scale
  Value (*get)(const void* record) = nullptr;
  void (*set)(void* record, const Value& value) = nullptr;
  // A STRING field's text where the record keeps it, read without a copy.
  const QString* (*text)(const void* record) = nullptr;
};

struct KeyDef {
  const char* name;            // "KeySumName"
  std::vector<int> components; // field positions, all ascending
  bool unique = false;
  bool noCase = false;
  bool primary = false;
  bool autoNumbered = false;
  const char* description = nullptr; // null: prefix & ":" & name
};

// The rules a form checks when it validates one field or the whole record.
struct FieldRule {
  enum Kind { List, Range };
  const char* fieldName;
  Kind kind;
  const char* list = nullptr; // "]1[]2[": the value, clipped, enclosed as "]value[" must occur
  std::int64_t low = 0, high = 0;
  const char* fieldDescription; // %Field of the message
  const char* valueText;        // %Message of the message
  int field = -1;               // position of fieldName, resolved with the layout
};

struct Layout {
  const char* storeName; // name of the table inside its file: "Payer" for every payer view
  std::vector<FieldDef> fields;
  std::vector<KeyDef> keys;
  std::vector<FieldRule> rules;

  int fieldIndex(const char* name) const; // -1 when absent
  // The auto-numbered key and its single field, or -1.
  int autoNumberKey() const;
  int autoNumberField() const;
};

// Where a table's file lives, in the directories of the workspace that opens it.
enum class FileHome {
  DataDir,   // the data directory + file name
  StartDir,  // the start-up directory + file name
  LookupDir, // the start-up directory + the lookup file of the language
  Explicit,  // a path the opener gives (the prior year's files), opened for reading only
};

// Tables opened together on one connection, so that referential actions span their files.
enum class RelationGroup { None, Current, Copy };

struct Directories;

struct TableDef {
  const char* name;   // "Payer2"
  const char* prefix; // "PYR2"
  const Layout& layout;
  FileHome home;
  const char* fileName; // in its directory ("USERS.TPS"); the usual one for the others
  bool createWhenMissing;
  RelationGroup group;
  // Defaults of a new record after clearing, in the directories it is stored in; may be null.
  void (*prime)(void* record, const Directories& dirs);

  QString keyDescription(int key) const;
};

// A parent-child link with cascading delete (and, where set, cascading change of the link).
struct RelationDef {
  const TableDef& parent;
  const TableDef& child;
  std::vector<std::pair<int, int>> link; // parent field, child field
  bool cascadeUpdate;
};

namespace schema_detail {
template <class M> struct MemberOf;
template <class C, class T> struct MemberOf<T C::*> {
  using Class = C;
  using Type = T;
};

template <class T> Value toValue(const T& v) {
  if constexpr (std::is_same_v<T, QString>)
    return v;
  else if constexpr (std::is_same_v<T, Decimal>)
    return v.units();
  else
    return static_cast<std::int64_t>(v);
}

template <class T> void fromValue(T& target, const Value& v, int scale) {
  if constexpr (std::is_same_v<T, QString>)
    target = std::get<QString>(v);
  else if constexpr (std::is_same_v<T, Decimal>)
    target = Decimal(std::get<std::int64_t>(v), scale);
  else
    target = static_cast<T>(std::get<std::int64_t>(v));
}
} // namespace schema_detail

// A field bound to a member of its record struct: field<&Payer::SLIPNAME_01>("SLIPNAME_01", ...).
template <auto Member>
FieldDef field(const char* name, FieldType type, int size = 0, int scale = 0) {
  using M = schema_detail::MemberOf<decltype(Member)>;
  using C = typename M::Class;
  using T = typename M::Type;
  FieldDef f{name, type, size, scale};
  f.get = [](const void* r) { return schema_detail::toValue(static_cast<const C*>(r)->*Member); };
  if constexpr (std::is_same_v<T, QString>)
    f.text = [](const void* r) { return &(static_cast<const C*>(r)->*Member); };
  if constexpr (std::is_same_v<T, Decimal>) {
    // Decimal members keep their scale, which the layout fixes once per field.
    f.set = [](void* r, const Value& v) {
      auto& target = static_cast<C*>(r)->*Member;
      target = Decimal(std::get<std::int64_t>(v), target.scale());
    };
  } else {
    f.set = [](void* r, const Value& v) {
      schema_detail::fromValue(static_cast<C*>(r)->*Member, v, 0);
    };
  }
  return f;
}

} // namespace nr4
