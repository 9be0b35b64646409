// Variant values, stored settings and zoom records: types, slots, copies and defaults.
#include "core/vornasettings.h"
#include "core/vornavariant.h"
#include "core/vornazoom.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using vornaData::vornaDateTime;
using vornaData::vornaVariant;
using vornaIo::vornaString;
using vornaIo::vornaStringList;

namespace {

// Any value that differs from a default vornaDateTime will do; the tests use it to tell a stored
// date-time from a default one.
vornaDateTime someDateTime() {
  vornaDateTime t;
  t.setDate(2024, 3, 1);
  t.setTime(10, 1, 5, 250);
  return t;
}

// Checks that a value has not leaked into other slots. The slot named by set is skipped; passing
// Invalid exempts none of them.
void expectUnsetScalarsAreZero(const vornaVariant& v, vornaVariant::Type set) {
  if (set != vornaVariant::Bool) {
    EXPECT_FALSE(v.toBool(nullptr));
  }
  if (set != vornaVariant::Int) {
    EXPECT_EQ(v.toInt(nullptr), 0);
  }
  if (set != vornaVariant::UInt) {
    EXPECT_EQ(v.toUInt(nullptr), 0u);
  }
  if (set != vornaVariant::LongLong) {
    EXPECT_EQ(v.toLongLong(nullptr), 0);
  }
  if (set != vornaVariant::ULongLong) {
    EXPECT_EQ(v.toULongLong(nullptr), 0u);
  }
  if (set != vornaVariant::Double) {
    EXPECT_EQ(v.toDouble(nullptr), 0.0);
  }
  // Checked without exemption: toFloat() gives 0 even for a Double holding 2.5.
  EXPECT_EQ(v.toFloat(nullptr), 0.0f);
  EXPECT_EQ(v.charValue, 0);
  // For a list, userType() holds the element type, so it is checked only for the other types.
  if (v.type() != vornaVariant::List) {
    EXPECT_EQ(v.userType(), vornaVariant::Invalid);
  }
}

} // namespace

TEST(vornaVariant, TypeNameTableFollowsTheCodes) {
  const char* const names[] = {"Invalid",   "Bool",       "Int",     "UInt",     "LongLong",
                               "ULongLong", "Double",     "Char",    "DateTime", "List",
                               "String",    "StringList", "Variant", "LastType"};
  // Has to hold before the loop, which uses each code as an index into both tables.
  ASSERT_EQ(std::size(names), std::size(vornaVariant::TypeNames));
  for (int code = vornaVariant::Invalid; code <= vornaVariant::LastType; ++code) {
    EXPECT_EQ(vornaVariant::TypeNames[code].narrow, names[code]);
    EXPECT_STREQ(vornaVariant(static_cast<vornaVariant::Type>(code)).typeName(), names[code]);
  }
  EXPECT_EQ(sizeof(vornaVariant::Type), 4u);
}

TEST(vornaVariant, ScalarConstructorsTagAndStoreTheirSlotOnly) {
  struct Case {
    vornaVariant value;
    vornaVariant::Type type;
    const char* name;
  };
  // The values are chosen to overflow the next smaller type: 4000000000 does not fit a 32-bit int,
  // -9000000000 needs 64 bits, and 18000000000000000000 exceeds the signed 64-bit maximum of about
  // 9.2e18. A value kept in the wrong slot would come back changed.
  const Case cases[] = {
      {vornaVariant(true), vornaVariant::Bool, "Bool"},
      {vornaVariant(42), vornaVariant::Int, "Int"},
      {vornaVariant(4000000000u), vornaVariant::UInt, "UInt"},
      {vornaVariant(-9000000000LL), vornaVariant::LongLong, "LongLong"},
      {vornaVariant(18000000000000000000ULL), vornaVariant::ULongLong, "ULongLong"},
      {vornaVariant(2.5), vornaVariant::Double, "Double"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.value.type(), c.type);
    EXPECT_STREQ(c.value.typeName(), c.name);
    expectUnsetScalarsAreZero(c.value, c.type);
  }
  EXPECT_TRUE(cases[0].value.toBool(nullptr));
  EXPECT_EQ(cases[1].value.toInt(nullptr), 42);
  EXPECT_EQ(cases[2].value.toUInt(nullptr), 4000000000u);
  EXPECT_EQ(cases[3].value.toLongLong(nullptr), -9000000000LL);
  EXPECT_EQ(cases[4].value.toULongLong(nullptr), 18000000000000000000ULL);
  EXPECT_EQ(cases[5].value.toDouble(nullptr), 2.5);

  // No conversion between kinds, and the flag argument is left alone.
  bool ok = true;
  EXPECT_EQ(vornaVariant(42).toDouble(&ok), 0.0);
  EXPECT_EQ(vornaVariant(2.5).toInt(&ok), 0);
  EXPECT_TRUE(ok);
  // The flag is tried from both sides: true survives a read of the wrong kind, false survives a
  // matching read. A caller has to look at type() to know whether the 0 it got was stored.
  ok = false;
  EXPECT_EQ(vornaVariant(42).toInt(&ok), 42);
  EXPECT_FALSE(ok);
}

TEST(vornaVariant, TypeConstructorGivesAnEmptyValueOfThatType) {
  const vornaVariant d(vornaVariant::Double);
  EXPECT_EQ(d.type(), vornaVariant::Double);
  expectUnsetScalarsAreZero(d, vornaVariant::Invalid);
  EXPECT_TRUE(d.stringValue.narrow.empty());
  EXPECT_TRUE(d.listValue.empty());
  EXPECT_TRUE(d.stringListValue.empty());
  EXPECT_EQ(d.dateTimeValue, vornaDateTime());

  // A code outside the table gives Invalid, whose name is in the table.
  const vornaVariant bad(static_cast<vornaVariant::Type>(99));
  // 99 lies beyond the name table; if it were kept as the type, typeName() would have no entry to
  // return.
  EXPECT_EQ(bad.type(), vornaVariant::Invalid);
  EXPECT_STREQ(bad.typeName(), "Invalid");
}

TEST(vornaVariant, ListConstructorsRecordTheElementTypeOnly) {
  struct Case {
    vornaVariant value;
    int userType;
  };
  // Vectors of int and double leave only their element type behind, and the numbers are not
  // stored. Only a vector of variants fills listValue.
  const Case cases[] = {
      {vornaVariant(std::vector<int>{1, 2, 3}), vornaVariant::Int},
      {vornaVariant(std::vector<double>{1.0, 2.0}), vornaVariant::Double},
      {vornaVariant(std::vector<vornaVariant>{vornaVariant(1), vornaVariant(2.0)}),
       vornaVariant::Variant},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.userType);
    EXPECT_EQ(c.value.type(), vornaVariant::List);
    EXPECT_STREQ(c.value.typeName(), "List");
    EXPECT_EQ(c.value.userType(), c.userType);
    // toList() is empty for the third case too, although its listValue has two elements; code that
    // needs the elements reads listValue directly.
    EXPECT_TRUE(c.value.toList(nullptr).empty());
  }
  EXPECT_TRUE(cases[0].value.listValue.empty());
  EXPECT_TRUE(cases[1].value.listValue.empty());
  ASSERT_EQ(cases[2].value.listValue.size(), 2u);
  EXPECT_EQ(cases[2].value.listValue[1].toDouble(nullptr), 2.0);
}

TEST(vornaVariant, TextAndDateTimeConstructorsFillTheirSlots) {
  vornaString both("narrow");
  both.wide = u"wide";
  const vornaVariant s(both);
  EXPECT_EQ(s.type(), vornaVariant::String);
  EXPECT_STREQ(s.typeName(), "String");
  EXPECT_EQ(s.toString(nullptr).narrow, "narrow");
  EXPECT_EQ(s.toString(nullptr).wide, u"wide");

  // With no constructor for const char*, overload resolution would prefer the built-in
  // pointer-to-bool conversion to building a vornaString, and the value would be tagged Bool.
  const vornaVariant literal("text");
  EXPECT_EQ(literal.type(), vornaVariant::String);
  EXPECT_EQ(literal.toString(nullptr).narrow, "text");

  const vornaVariant l(vornaStringList{vornaString("a"), vornaString("b")});
  EXPECT_EQ(l.type(), vornaVariant::StringList);
  ASSERT_EQ(l.toStringList(nullptr).size(), 2u);
  EXPECT_EQ(l.toStringList(nullptr)[1].narrow, "b");

  // The stored date-time is kept, stamp included, yet toDateTime gives the default value.
  const vornaDateTime t = someDateTime();
  const vornaVariant d(t);
  EXPECT_EQ(d.type(), vornaVariant::DateTime);
  EXPECT_EQ(d.dateTimeValue, t);
  // The stamp is compared separately, so the check does not depend on what operator== of
  // vornaDateTime covers.
  EXPECT_EQ(d.dateTimeValue.timeStamp, t.timeStamp);
  const vornaDateTime back = d.toDateTime(nullptr);
  EXPECT_EQ(back, vornaDateTime());
  EXPECT_TRUE(back.timeStamp.is_not_a_date_time());
}

TEST(vornaVariant, FixedAnswersHoldWhateverIsStored) {
  vornaVariant v(42);
  EXPECT_EQ(v.toChar(nullptr), 0);
  EXPECT_FALSE(v.isNull());
  EXPECT_FALSE(v.convert(vornaVariant::Double));
  // clear() changes nothing: the type stays Int and the value 42. Assigning another variant is
  // what replaces the content.
  v.clear();
  EXPECT_EQ(v.type(), vornaVariant::Int);
  EXPECT_EQ(v.toInt(nullptr), 42);
  EXPECT_EQ(v.data(), nullptr);
  EXPECT_EQ(v.constData(), nullptr);
  // Both lookups give their fixed answer even for a valid type. Names come from typeName() or
  // TypeNames, and the null returned here must not be used as a string.
  EXPECT_EQ(vornaVariant::typeToName(vornaVariant::Int), nullptr);
  EXPECT_EQ(vornaVariant::nameToType("Int"), vornaVariant::Invalid);
}

TEST(vornaVariant, CopiesOfNestedListsAreIndependent) {
  std::vector<vornaVariant> items{vornaVariant(vornaString("x")), vornaVariant(vornaString("y")),
                                  vornaVariant(vornaString("z"))};
  const vornaVariant original(items);
  vornaVariant copy(original);
  ASSERT_EQ(copy.listValue.size(), 3u);
  // Changes an element and then the length of the copy, so that sharing of either the elements or
  // the vector would show in the original.
  copy.listValue[0].stringValue.narrow = "changed";
  copy.listValue.pop_back();
  EXPECT_EQ(original.listValue.size(), 3u);
  EXPECT_EQ(original.listValue[0].toString(nullptr).narrow, "x");
  EXPECT_EQ(original.listValue[2].toString(nullptr).narrow, "z");

  // Starts as an Int, so the assignment must replace the type and element type as well as the
  // list.
  vornaVariant assigned(1);
  assigned = original;
  EXPECT_EQ(assigned.type(), vornaVariant::List);
  EXPECT_EQ(assigned.userType(), vornaVariant::Variant);
  assigned.listValue[1].stringValue.narrow = "other";
  EXPECT_EQ(original.listValue[1].toString(nullptr).narrow, "y");
}

TEST(vornaSettings, KeepsNothingAndReturnsTheDefault) {
  vornaIo::vornaSettings settings(L"qvorna");
  settings.setValue(L"window/width", vornaVariant(800));
  // The default 5 differs from the 800 just set, so the result shows which of the two was
  // returned.
  const vornaVariant v = settings.value(L"window/width", vornaVariant(5));
  EXPECT_EQ(v.type(), vornaVariant::Int);
  EXPECT_EQ(v.toInt(nullptr), 5);

  const vornaVariant s = settings.value(L"", vornaVariant(vornaString("fallback")));
  EXPECT_EQ(s.toString(nullptr).narrow, "fallback");
}

TEST(vornaZoom, ConstructorsGiveDefinedFields) {
  // A const object may be declared without an initializer only if its class initializes the
  // members itself, so this line would not compile for a plain struct.
  const vornaData::vornaZoom z;
  EXPECT_EQ(z.x1, 0.0);
  EXPECT_EQ(z.x2, 0.0);
  EXPECT_EQ(z.index, 0);
  EXPECT_EQ(z.y1, 0.0);
  EXPECT_EQ(z.y2, 0.0);
  EXPECT_FALSE(z.flag);

  // All numbers differ, so swapped arguments would show. The index stands between the x pair and
  // the y pair, and -3 checks that a negative one is kept.
  const vornaData::vornaZoom w(1.5, 2.5, -3, 4.5, 5.5, true);
  EXPECT_EQ(w.x1, 1.5);
  EXPECT_EQ(w.x2, 2.5);
  EXPECT_EQ(w.index, -3);
  EXPECT_EQ(w.y1, 4.5);
  EXPECT_EQ(w.y2, 5.5);
  EXPECT_TRUE(w.flag);
}
