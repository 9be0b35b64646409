// Filter summary labels: what they show in a '.' and a ',' locale, and that the exact value comes
// back from the label whatever its text shows.
#include "dialogs/paramlabels.h"

#include "vornaapptest.h"

#include <gtest/gtest.h>

#include <QtCore/QLocale>
#include <QtWidgets/QLabel>

namespace {

using namespace QVornaDialogs;

class ParamLabels : public ::testing::TestWithParam<QLocale::Language> {
protected:
  void SetUp() override {
    previous = QLocale();
    QLocale::setDefault(GetParam() == QLocale::German ? QLocale(QLocale::German, QLocale::Germany)
                                                      : QLocale::c());
  }
  void TearDown() override { QLocale::setDefault(previous); }
  bool decimalComma() const { return GetParam() == QLocale::German; }
  QLocale previous;
  // The application first: the label is a widget.
  bool applicationReady = (vornaTest::application(), true);
  QLabel label;
};

TEST_P(ParamLabels, NumbersShowInTheDefaultLocaleAndReadBackExactly) {
  setParamLabelNumber(&label, "FPass", 0.5, 6);
  EXPECT_EQ(label.text(), decimalComma() ? "FPass: 0,5" : "FPass: 0.5");
  EXPECT_EQ(paramLabelNumber(&label), 0.5);
  EXPECT_EQ(label.property("kind").toString(), "number");

  // Unrounded: the text shows six digits, the property keeps the value.
  setParamLabelNumber(&label, "FStop", 1.0 / 3.0, 6);
  EXPECT_EQ(label.text(), decimalComma() ? "FStop: 0,333333" : "FStop: 0.333333");
  EXPECT_EQ(paramLabelNumber(&label), 1.0 / 3.0);

  setParamLabelNumber(&label, "Order", 40, 6);
  EXPECT_EQ(label.text(), "Order: 40");
}

TEST_P(ParamLabels, PairsShowBothEdgesAndReadBackBoth) {
  setParamLabelNumberPair(&label, "FPass", 48, 52, 6);
  EXPECT_EQ(label.text(), "FPass: 48/52");
  EXPECT_EQ(paramLabelNumberPair(&label), std::make_pair(48.0, 52.0));
  setParamLabelNumberPair(&label, "FStop", 0.25, 1.5, 6);
  EXPECT_EQ(label.text(), decimalComma() ? "FStop: 0,25/1,5" : "FStop: 0.25/1.5");
  EXPECT_EQ(paramLabelNumberPair(&label), std::make_pair(0.25, 1.5));
}

TEST_P(ParamLabels, BooleansAndChoicesKeepTheirValue) {
  setParamLabelBool(&label, "AutoOrder", true);
  EXPECT_EQ(label.text(), "AutoOrder: yes");
  EXPECT_EQ(label.property("rawValue").toBool(), true);
  EXPECT_EQ(paramLabelNumber(&label), 1.0);
  setParamLabelBool(&label, "AutoOrder", false);
  EXPECT_EQ(label.text(), "AutoOrder: no");

  setParamLabelEnum(&label, "Type", "Butterworth", "Butterworth (IIR)");
  EXPECT_EQ(label.text(), "Type: Butterworth (IIR)");
  EXPECT_EQ(label.property("rawKey").toString(), "Butterworth");
  EXPECT_EQ(label.property("kind").toString(), "enum");
}

TEST_P(ParamLabels, PlaceholdersInsideTheValueOrNameAreNotFilledTwice) {
  setParamLabelEnum(&label, "Type", "x", "%1 and %2");
  EXPECT_EQ(label.text(), "Type: %1 and %2");
}

TEST_P(ParamLabels, ASetterOfAnotherKindLeavesTheEarlierValueInPlace) {
  setParamLabelNumber(&label, "FPass", 7.5, 6);
  setParamLabelNumberPair(&label, "FPass", 45, 55, 6);
  EXPECT_EQ(label.property("kind").toString(), "numberPair");
  EXPECT_EQ(paramLabelNumber(&label), 7.5);
  EXPECT_EQ(paramLabelNumberPair(&label), std::make_pair(45.0, 55.0));
}

// Labels that no setter touched are read from their text, with '.' as the only decimal separator.
TEST_P(ParamLabels, LabelsWithoutKeptValuesReadTheirText) {
  struct Case {
    const char* text;
    double number;
    std::pair<double, double> pair;
  };
  const Case cases[] = {
      {"FPass:", 0, {0, 0}},           // the form's own text
      {"FPass: 0,5", 0, {0, 0}},       // a decimal comma does not read
      {"FPass:  2.5 ", 2.5, {2.5, 0}}, // blanks around the value
      {"FStop: 1.5 /", 0, {1.5, 0}},   // nothing after the slash
      {"FPass: 45/55", 0, {45, 55}},   // a pair is not one number
      {"12.25", 12.25, {12.25, 0}},    // no colon: the whole text
      {"Order: many", 0, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    QLabel plain;
    plain.setText(QString::fromLatin1(c.text));
    EXPECT_EQ(paramLabelNumber(&plain), c.number);
    EXPECT_EQ(paramLabelNumberPair(&plain), c.pair);
  }
}

INSTANTIATE_TEST_SUITE_P(Locales, ParamLabels, ::testing::Values(QLocale::C, QLocale::German),
                         [](const ::testing::TestParamInfo<QLocale::Language>& param) {
                           return param.param == QLocale::German ? std::string("de_DE")
                                                                 : std::string("C");
                         });

} // namespace
