// The tagged value's constructors, the stored kind's slot and the fixed answers the stub needs.
#include "core/vornavariant.h"

namespace vornaData {

const vornaIo::vornaString vornaVariant::TypeNames[LastType + 1] = {
    "Invalid", "Bool",     "Int",  "UInt",   "LongLong",   "ULongLong", "Double",
    "Char",    "DateTime", "List", "String", "StringList", "Variant",   "LastType"};

vornaVariant::vornaVariant(Type type) {
  // A cast such as Type(20) fails this test, and typeCode keeps its default, Invalid. userTypeCode
  // is not set either, so the type List gives a list whose user type is Invalid.
  if (type >= Invalid && type <= LastType)
    typeCode = type;
}

vornaVariant::vornaVariant(bool value) : typeCode(Bool), boolValue(value) {}

vornaVariant::vornaVariant(int value) : typeCode(Int), intValue(value) {}

vornaVariant::vornaVariant(unsigned int value) : typeCode(UInt), uintValue(value) {}

vornaVariant::vornaVariant(long long value) : typeCode(LongLong), longLongValue(value) {}

vornaVariant::vornaVariant(unsigned long long value) : typeCode(ULongLong), ulongLongValue(value) {}

vornaVariant::vornaVariant(double value) : typeCode(Double), doubleValue(value) {}

vornaVariant::vornaVariant(const vornaDateTime& value) : typeCode(DateTime), dateTimeValue(value) {}

// The numbers are dropped, so a list of three ints and an empty one give equal variants.
vornaVariant::vornaVariant(const std::vector<int>&) : typeCode(List), userTypeCode(Int) {}

vornaVariant::vornaVariant(const std::vector<double>&) : typeCode(List), userTypeCode(Double) {}

vornaVariant::vornaVariant(const std::vector<vornaVariant>& values)
    : typeCode(List), userTypeCode(Variant), listValue(values) {}

vornaVariant::vornaVariant(const vornaIo::vornaString& value)
    : typeCode(String), stringValue(value) {}

vornaVariant::vornaVariant(const vornaIo::vornaStringList& value)
    : typeCode(StringList), stringListValue(value) {}

const char* vornaVariant::typeName() const {
  // typeCode is a public field: a code written from outside must not read past the table.
  if (typeCode < Invalid || typeCode > LastType)
    return nullptr;
  return TypeNames[typeCode].narrow.c_str();
}

bool vornaVariant::toBool(bool*) const { return boolValue; }

int32_t vornaVariant::toInt(bool*) const { return intValue; }

uint32_t vornaVariant::toUInt(bool*) const { return uintValue; }

int64_t vornaVariant::toLongLong(bool*) const { return longLongValue; }

uint64_t vornaVariant::toULongLong(bool*) const { return ulongLongValue; }

// No constructor here sets floatValue: a variant built from 2.5 gives 0 unless the public field
// was written directly.
float vornaVariant::toFloat(bool*) const { return floatValue; }

double vornaVariant::toDouble(bool*) const { return doubleValue; }

vornaIo::vornaString vornaVariant::toString(bool*) const { return stringValue; }

vornaIo::vornaStringList vornaVariant::toStringList(bool*) const { return stringListValue; }

char vornaVariant::toChar(bool*) const { return 0; }

vornaDateTime vornaVariant::toDateTime(bool*) const { return vornaDateTime(); }

std::vector<vornaVariant> vornaVariant::toList(bool*) const { return {}; }

bool vornaVariant::convert(Type) { return false; }

// An Invalid value also answers false; compare type() with Invalid to detect one.
bool vornaVariant::isNull() const { return false; }

void vornaVariant::clear() {}

const char* vornaVariant::typeToName(Type) { return nullptr; }

vornaVariant::Type vornaVariant::nameToType(const char*) { return Invalid; }

void* vornaVariant::data() { return nullptr; }

const void* vornaVariant::constData() const { return nullptr; }

} // namespace vornaData
