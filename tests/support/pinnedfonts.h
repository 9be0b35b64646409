#pragma once
// For tests that check the fonts a test process renders with: the families of the fonts its
// test main pins (vornaTest::pinnedFontConfig) and the families Qt gives for the names the
// program asks for. Needs the application object.

#include <gtest/gtest.h>

#include <QtCore/QStringList>
#include <QtGui/QFont>
#include <QtGui/QFontDatabase>
#include <QtGui/QFontInfo>

namespace vornaTest {

// The families of fonts-dejavu-core.
inline QStringList pinnedFontFamilies() {
  return {QStringLiteral("DejaVu Sans"), QStringLiteral("DejaVu Sans Mono"),
          QStringLiteral("DejaVu Serif")};
}

// The family Qt draws a request for `family` with.
inline QString resolvedFamily(const QString& family) { return QFontInfo(QFont(family)).family(); }

// Qt sees exactly the pinned families, and names the program and its forms use, or that other
// font packages provide, resolve to the pinned family of their kind.
inline testing::AssertionResult onlyPinnedFonts() {
  // Qt lists its generic names as families of their own; they resolve like any other name.
  QStringList seen = QFontDatabase::families();
  for (const char* generic : {"Monospace", "Sans Serif", "Serif"})
    seen.removeAll(QLatin1String(generic));
  seen.sort();
  if (seen != pinnedFontFamilies())
    return testing::AssertionFailure()
           << "font families seen: " << seen.join(QStringLiteral(", ")).toStdString();
  const struct {
    const char* requested;
    const char* pinned;
  } cases[] = {
      {"Courier", "DejaVu Sans Mono"},   {"Courier New", "DejaVu Sans Mono"},
      {"Monospace", "DejaVu Sans Mono"}, {"Nimbus Mono PS", "DejaVu Sans Mono"},
      {"Sans", "DejaVu Sans"},           {"Sans Serif", "DejaVu Sans"},
      {"Helvetica", "DejaVu Sans"},      {"Arial", "DejaVu Sans"},
      {"MS Shell Dlg 2", "DejaVu Sans"}, {"Lato", "DejaVu Sans"},
      {"Nimbus Sans", "DejaVu Sans"},    {"Times", "DejaVu Serif"},
      {"Serif", "DejaVu Serif"},
  };
  testing::AssertionResult result = testing::AssertionSuccess();
  bool ok = true;
  for (const auto& c : cases) {
    const QString got = resolvedFamily(QString::fromLatin1(c.requested));
    if (got != QLatin1String(c.pinned)) {
      if (ok)
        result = testing::AssertionFailure();
      ok = false;
      result << "\n  \"" << c.requested << "\" resolves to " << got.toStdString() << ", not "
             << c.pinned;
    }
  }
  return result;
}

} // namespace vornaTest
