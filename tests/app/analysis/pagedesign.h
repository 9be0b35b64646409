#pragma once
// A filter of a study group stored as its page's "configure details" button stores it: the
// design the kind's settings give at `rate`, which becomes the group's design rate, with its
// coefficients, order, cut-offs and descriptions, switched on.

#include "dialogs/storedfilterdesign.h"
#include "study/qvornadef.h"
#include "study/qvornadeffieldtable.h"

#include <QtCore/QStringList>

#include <gtest/gtest.h>

namespace vornaTest {

// One setting "<group>_Filter<kind><suffix>" (kind empty: a key of the group, e.g.
// "<group>_FilterPromptForSettingsStatus").
inline void setFilterSetting(QVornaData::QVornaDef& def, const QString& group, const QString& kind,
                             const char* suffix, const QVariant& value) {
  const QString key = group + QStringLiteral("_Filter") + kind + QLatin1String(suffix);
  const QVornaData::QVornaDefFieldEntry* entry = QVornaData::findFieldEntry(group, key);
  ASSERT_NE(entry, nullptr) << key.toStdString();
  entry->setter(&def, value);
}

// The design stored; error set when none can be made at `rate`.
inline QVornaDialogs::AppliedFilter storePageDesign(QVornaData::QVornaDef& def,
                                                    const QString& group, const QString& kind,
                                                    double rate) {
  if (const QVornaData::QVornaDefFieldEntry* entry = QVornaDialogs::groupDesignRateEntry(group))
    entry->setter(&def, rate);
  QVornaDialogs::AppliedFilter made =
      QVornaDialogs::settingsDesign(QVornaDialogs::readStoredFilter(def, group, kind), rate);
  EXPECT_TRUE(made.error.isEmpty()) << made.error.toStdString();
  if (!made.error.isEmpty())
    return made;
  const auto set = [&](const char* suffix, const QVariant& value) {
    setFilterSetting(def, group, kind, suffix, value);
  };
  // Every digit, as the pages keep them.
  const auto text = [](const arma::vec& v) {
    QStringList words;
    for (const double x : v)
      words << QString::number(x, 'g', 17);
    return words.join(QLatin1Char(' '));
  };
  set("Num", text(made.design.b));
  set("Den", text(made.design.a));
  set("Wn", text(made.wn));
  set("Order", made.order);
  set("TypeStr", made.design.typeStr);
  set("ShortTypeStr", made.design.shortTypeStr);
  set("Status", true);
  return made;
}

} // namespace vornaTest
