#pragma once
// A tagged value: a type code and one slot per kind of value, only the stored kind's slot being
// meaningful. Its one user is the settings stub, so most members give fixed answers: the
// conversion accessors return the slot as stored (no conversion between kinds), and toChar,
// toDateTime and toList return empty values whatever is held.

#include "core/vornadatetime.h"
#include "core/vornastring.h"
#include "core/vornastringlist.h"
#include "vorna_export.h"

#include <cstdint>
#include <vector>

namespace vornaData {

class VORNA_EXPORT vornaVariant {
public:
  enum Type : int32_t {
    Invalid = 0,
    Bool = 1,
    Int = 2,
    UInt = 3,
    LongLong = 4,
    ULongLong = 5,
    Double = 6,
    Char = 7,
    DateTime = 8,
    List = 9,
    String = 10,
    StringList = 11,
    // The user type code of a list of variants.
    Variant = 12,
    LastType = 13
  };

  // Index = type code.
  static const vornaIo::vornaString TypeNames[LastType + 1];

  // Every slot has a defined value: the ones a constructor does not set stay zero (false),
  // userTypeCode is Invalid unless the value is a list.
  Type typeCode = Invalid;
  int32_t userTypeCode = Invalid;
  bool boolValue = false;
  int32_t intValue = 0;
  uint32_t uintValue = 0;
  int64_t longLongValue = 0;
  uint64_t ulongLongValue = 0;
  float floatValue = 0.0f;
  double doubleValue = 0.0;
  char charValue = 0;
  vornaDateTime dateTimeValue;
  std::vector<vornaVariant> listValue;
  vornaIo::vornaString stringValue;
  vornaIo::vornaStringList stringListValue;

  // An empty value of the given type; a code outside Invalid..LastType gives Invalid.
  vornaVariant(Type type);
  vornaVariant(bool value);
  vornaVariant(int value);
  vornaVariant(unsigned int value);
  vornaVariant(long long value);
  vornaVariant(unsigned long long value);
  vornaVariant(double value);
  // A copy, time stamp included.
  vornaVariant(const vornaDateTime& value);
  // Lists of numbers record only their element type (user type Int or Double), not the numbers.
  vornaVariant(const std::vector<int>& values);
  vornaVariant(const std::vector<double>& values);
  // User type Variant; the elements are copied deeply.
  vornaVariant(const std::vector<vornaVariant>& values);
  vornaVariant(const vornaIo::vornaString& value);
  // A text literal is a string, not the bool its pointer would otherwise convert to.
  vornaVariant(const char* text) : vornaVariant(vornaIo::vornaString(text)) {}
  vornaVariant(const vornaIo::vornaStringList& value);

  Type type() const { return typeCode; }
  int32_t userType() const { return userTypeCode; }
  // The narrow text of TypeNames[typeCode]; null for a code outside the table.
  const char* typeName() const;

  // The bool* argument is never written.
  bool toBool(bool* ok = nullptr) const;
  int32_t toInt(bool* ok = nullptr) const;
  uint32_t toUInt(bool* ok = nullptr) const;
  int64_t toLongLong(bool* ok = nullptr) const;
  uint64_t toULongLong(bool* ok = nullptr) const;
  float toFloat(bool* ok = nullptr) const;
  double toDouble(bool* ok = nullptr) const;
  vornaIo::vornaString toString(bool* ok = nullptr) const;
  vornaIo::vornaStringList toStringList(bool* ok = nullptr) const;
  // Always 0.
  char toChar(bool* ok = nullptr) const;
  // Always the default date-time, not the stored one.
  vornaDateTime toDateTime(bool* ok = nullptr) const;
  // Always empty.
  std::vector<vornaVariant> toList(bool* ok = nullptr) const;

  // Conversion is not supported: false, the value unchanged.
  bool convert(Type type);
  // Always false.
  bool isNull() const;
  // Does nothing.
  void clear();

  // Null and Invalid: no look-up by name or code is offered.
  static const char* typeToName(Type type);
  static Type nameToType(const char* name);

  // Null: the slots are not exposed as raw memory.
  void* data();
  const void* constData() const;
};

} // namespace vornaData
