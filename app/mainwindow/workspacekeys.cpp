// The workspace file's key tables and list decoders.
#include "mainwindow/workspacekeys.h"

#include "dialogs/importsignalsselection.h"
#include "document/qvornadatasetentry.h"
#include "shell/logcategory.h"
#include "shell/settingsvalues.h"

#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtGui/QPen>

#include <algorithm>
#include <cstdint>

namespace QVornaMainWindow::Workspace {

// Turns a stored variant into the type the table's setters expect, without judging it: a text that
// is no number comes out as 0 here, which is why readValue checks numbers and number lists itself.
// The three list kinds share one conversion, since their elements stay text until a decoder takes
// them.
QVariant convert(Kind kind, const QVariant& stored) {
  switch (kind) {
  case Kind::Flag:
    return stored.toBool();
  case Kind::Int:
    return stored.toInt();
  case Kind::Double:
    return stored.toDouble();
  case Kind::Text:
    return stored.toString();
  case Kind::TextList:
  case Kind::WholeList:
  case Kind::NumberList:
    return stored.toStringList();
  case Kind::Bytes:
    return stored.toByteArray();
  case Kind::Point:
    return stored.toPoint();
  case Kind::Size:
    return stored.toSize();
  case Kind::Colour:
    return QVariant::fromValue(stored.value<QColor>());
  case Kind::Pen:
    return QVariant::fromValue(stored.value<QPen>());
  case Kind::Font:
    return QVariant::fromValue(stored.value<QFont>());
  }
  // Reached only by a value outside the enumerators; the switch has no default label, so a
  // compiler can warn when a new Kind lacks a case.
  return {};
}

namespace {

// Qt 6.4 streams a font by its first family name, which a font made from an empty name lacks.
bool hasFamily(const QFont& font) {
  // One non-empty name is enough; a list holding only empty names counts as no family.
  const QStringList families = font.families();
  return std::any_of(families.begin(), families.end(),
                     [](const QString& name) { return !name.isEmpty(); });
}

} // namespace

// Takes one of three routes by kind: single numbers through storedNumber, number lists through an
// element check, everything else straight through convert with a repair step for fonts. The
// default is converted too on each route, so callers get the kind's type whichever value wins.
QVariant readValue(const QSettings& settings, const QString& key, Kind kind,
                   const QVariant& defaultValue) {
  // A garbled number is no 0: the key's default, and the log says which key held what.
  if (kind == Kind::Int || kind == Kind::Double)
    return convert(kind, QVornaShell::storedNumber(settings, key, convert(kind, defaultValue),
                                                   kind == Kind::Int));
  if (kind == Kind::WholeList || kind == Kind::NumberList) {
    const QVariant stored = settings.value(key);
    // A missing key is normal and takes the default silently; only a list that is present but
    // garbled reaches the warning below.
    if (!stored.isValid())
      return convert(kind, defaultValue);
    const QStringList list = stored.toStringList();
    // The index of the first bad element, negative when there is none. One bad element rejects the
    // whole list, because dropping or zeroing it would shift or falsify the values around it.
    const qsizetype at = QVornaShell::firstNoNumber(list, kind == Kind::WholeList);
    if (at < 0)
      return list;
    // The key is relative to the group open in settings, so the group is put in front to make the
    // logged name findable in the file.
    qCWarning(logCategory).noquote() << QVornaShell::garbledListText(
        settings.fileName(),
        settings.group().isEmpty() ? key : settings.group() + QLatin1Char('/') + key, list, at);
    return convert(kind, defaultValue);
  }
  QVariant value = convert(kind, settings.value(key, defaultValue));
  if (kind == Kind::Font && !hasFamily(value.value<QFont>())) {
    // The default may itself lack a family; then the application's default font is used, so the
    // result doesn't depend on a usable default.
    const QFont fallback = defaultValue.value<QFont>();
    value = QVariant::fromValue(hasFamily(fallback) ? fallback : QFont());
  }
  return value;
}

// Stores the value as given, without convert; kind serves only to pick out fonts, so a row's get
// must already return the right type.
void writeValue(QSettings& settings, const QString& key, Kind kind, const QVariant& value) {
  if (kind == Kind::Font && !hasFamily(value.value<QFont>()))
    return;
  settings.setValue(key, value);
}

namespace {

using Entry = QVornaDataSetEntry;
using Load = ImportSignalsSelection;

// Builds a row for a plain whole-number member. The lambdas capture the member pointer by value,
// so the row stays usable after this function returns, and M lets members of other types
// assignable from int share it.
template <class T, class M> NumberedKey<T> intField(const char* field, int def, M T::*member) {
  return {field,
          Kind::Int,
          def,
          ReadWrite,
          [member](const T& t) { return QVariant(t.*member); },
          [member](T& t, const QVariant& v) { t.*member = v.toInt(); }};
}
template <class T> NumberedKey<T> flagField(const char* field, bool def, bool T::*member) {
  return {field,
          Kind::Flag,
          def,
          ReadWrite,
          [member](const T& t) { return QVariant(t.*member); },
          [member](T& t, const QVariant& v) { t.*member = v.toBool(); }};
}
// Paths are stored as Qt text, so both lambdas convert between QString and the entry's own string
// type.
NumberedKey<Entry> pathField(const char* field, vornaIo::vornaString Entry::*member) {
  return {
      field,
      Kind::Text,
      QString(),
      ReadWrite,
      [member](const Entry& e) { return QVariant((e.*member).toQString()); },
      [member](Entry& e, const QVariant& v) { e.*member = vornaIo::vornaString(v.toString()); }};
}

} // namespace

// Built once on the first call and shared afterwards, so the reference stays valid. Field names
// are part of the file format: for data set 2, "LineWidth" becomes "DataSet2LineWidth", and
// renaming a field makes existing files read as its default. "SecondFormat" falls back to the
// "Format" key when missing, and to 18 when both are.
const std::vector<NumberedKey<QVornaDataSetEntry>>& dataSetKeys() {
  static const std::vector<NumberedKey<Entry>> table = {
      intField<Entry>("LineWidth", 0, &Entry::lineWidth),
      intField<Entry>("PenStyle", 1, &Entry::penStyle),
      {"LineColor", Kind::Colour, QVariant::fromValue(QColor()), ReadWrite,
       [](const Entry& e) { return QVariant::fromValue(e.lineColor); },
       [](Entry& e, const QVariant& v) { e.lineColor = v.value<QColor>(); }},
      {"LineColorName", Kind::Text, QString(), ReadWrite,
       [](const Entry& e) { return QVariant(e.lineColorName); },
       [](Entry& e, const QVariant& v) { e.lineColorName = v.toString(); }},
      {"Pen", Kind::Pen, QVariant::fromValue(QPen()), ReadWrite,
       [](const Entry& e) { return QVariant::fromValue(e.pen ? *e.pen : QPen()); },
       [](Entry& e, const QVariant& v) { e.pen = std::make_unique<QPen>(v.value<QPen>()); }},
      // The format code tells trace, average and wavelet data apart; each of the two has its
      // own key, so neither overwrites the other.
      intField<Entry>("Format", 18, &Entry::format),
      intField<Entry>("SubjectN", 0, &Entry::subject),
      intField<Entry>("RunN", 0, &Entry::run),
      {"StudyStr", Kind::Text, QString(), ReadWrite,
       [](const Entry& e) { return QVariant(e.study); },
       [](Entry& e, const QVariant& v) { e.study = v.toString(); }},
      intField<Entry>("NTrials", 0, &Entry::trials),
      intField<Entry>("NChan", 0, &Entry::channels),
      intField<Entry>("NPoints", 0, &Entry::points),
      intField<Entry>("NFrequ", 0, &Entry::frequencies),
      intField<Entry>("NTotalPoints", 0, &Entry::totalPoints),
      {"SecondFormat", Kind::Int, 18, ReadWrite,
       [](const Entry& e) { return QVariant(e.secondFormat); },
       [](Entry& e, const QVariant& v) { e.secondFormat = v.toInt(); }, "Format"},
      pathField("FilePath", &Entry::filePath),
      pathField("FileName", &Entry::fileName),
      pathField("Path", &Entry::path),
      flagField<Entry>("hasMarker", false, &Entry::hasMarker),
      flagField<Entry>("Visible", true, &Entry::visible),
      flagField<Entry>("ContinuousStatus", false, &Entry::continuous),
      {"BadChannels", Kind::WholeList, QStringList(), ReadWrite,
       [](const Entry& e) {
         QStringList list;
         for (int channel : e.badChannels)
           list << QString::number(channel);
         return QVariant(list);
       },
       [](Entry& e, const QVariant& v) {
         // Replaces the entry's list as a whole, so a missing or garbled key leaves no bad
         // channels rather than the previous ones.
         const std::vector<int> channels = Workspace::stringListToIntVector(v.toStringList());
         e.badChannels = QList<int>(channels.begin(), channels.end());
       }},
  };
  return table;
}

// Rows work as in dataSetKeys, for the load selection of a data set. The whole-number defaults of
// -1 differ from 0, which would be a possible index.
const std::vector<NumberedKey<ImportSignalsSelection>>& loadInfoKeys() {
  static const std::vector<NumberedKey<Load>> table = {
      {"tStart", Kind::Double, 0.0, ReadWrite, [](const Load& l) { return l.startSeconds; },
       [](Load& l, const QVariant& v) { l.startSeconds = v.toDouble(); }},
      {"tEnd", Kind::Double, 0.0, ReadWrite, [](const Load& l) { return l.endSeconds; },
       [](Load& l, const QVariant& v) { l.endSeconds = v.toDouble(); }},
      intField<Load>("SegmentIndex", -1, &Load::segmentIndex),
      intField<Load>("Condition", -1, &Load::segmentNumber),
      flagField<Load>("isPredefinedSegment", false, &Load::predefinedSegment),
      intField<Load>("DataSetIndex", -1, &Load::dataSetIndex),
      {"LoadVec", Kind::WholeList, QStringList(), ReadWrite,
       [](const Load& l) {
         // Only the channel index is stored; the other members of a channel come back with the
         // fixed values stringListToLoadVector gives them.
         QStringList list;
         for (const ImportSignalsChannel& c : l.channels)
           list << QString::number(c.channel);
         return QVariant(list);
       },
       [](Load& l, const QVariant& v) { l.channels = stringListToLoadVector(v.toStringList()); }},
      {"SignalRoleVec", Kind::WholeList, QStringList(), ReadWrite,
       [](const Load& l) {
         QStringList list;
         for (int role : l.roles)
           list << QString::number(role);
         return QVariant(list);
       },
       [](Load& l, const QVariant& v) {
         const std::vector<int> roles = Workspace::stringListToIntVector(v.toStringList());
         l.roles = QList<int>(roles.begin(), roles.end());
       }},
  };
  return table;
}

// Checks the whole list before converting anything: "3", "x", "7" gives an empty vector, not 3, 0,
// 7. An empty result can therefore mean an empty list or a garbled one.
std::vector<int> stringListToIntVector(const QStringList& list) {
  std::vector<int> values;
  if (QVornaShell::firstNoNumber(list, true) >= 0)
    return values;
  values.reserve(static_cast<std::size_t>(list.size()));
  for (const QString& text : list)
    values.push_back(text.trimmed().toInt());
  return values;
}

QList<ImportSignalsChannel> stringListToLoadVector(const QStringList& list) {
  QList<ImportSignalsChannel> channels;
  if (QVornaShell::firstNoNumber(list, true) >= 0)
    return channels;
  channels.reserve(list.size());
  for (const QString& text : list)
    channels.append(ImportSignalsChannel{text.trimmed().toInt(), false, false, -1});
  return channels;
}

std::vector<double> readCountedVector(const QSettings& settings, const QString& base) {
  const QStringList list =
      readValue(settings, base + QLatin1String("Str"), Kind::NumberList, QStringList())
          .toStringList();
  // Limits the stored count to what the list holds: a count of 5 with 3 elements gives 3, a count
  // of -2 gives 0. A missing count reads 0 and yields no values even if the list has some.
  const qsizetype count = std::clamp<qsizetype>(
      readValue(settings, base + QLatin1String("Sz"), Kind::Int, 0).toInt(), 0, list.size());
  std::vector<double> values(static_cast<std::size_t>(count));
  for (qsizetype i = 0; i < count; ++i)
    values[static_cast<std::size_t>(i)] = list[i].trimmed().toDouble();
  return values;
}

namespace {

// The largest count kept for a matrix without values: its shape costs nothing, but loops over
// that count should not.
constexpr std::int64_t emptyExtentLimit = 4096;

// Rows and columns no larger than entries values can fill: a column count beyond the entries is
// cut to them, and only as many rows as the entries begin. A matrix that holds no values keeps
// its other count (a position list without sensors is 0 x 3, and comes back so).
std::pair<arma::uword, arma::uword> cappedShape(int rows, int columns, qsizetype entries) {
  // With no cells to fill, each count is limited on its own: 0 x 3 stays 0 x 3, and -1 x 10000
  // becomes 0 x 4096.
  if (rows <= 0 || columns <= 0)
    return {arma::uword(std::clamp<std::int64_t>(rows, 0, emptyExtentLimit)),
            arma::uword(std::clamp<std::int64_t>(columns, 0, emptyExtentLimit))};
  // Both counts are positive from here on. Ten columns with six entries become six columns, which
  // leaves room for a single row, so cutting the width never moves a value to another row.
  const std::int64_t c = std::clamp<std::int64_t>(columns, 0, entries);
  std::int64_t r = rows;
  // Positive counts without any entry give 0 x 0; this also keeps the division below from dividing
  // by zero.
  if (c == 0)
    return {0, 0};
  // Rounds up so that a partly filled last row is kept: 7 entries in 3 columns give (7 + 2) / 3 =
  // 3 rows. The shape stays below twice the number of entries, whatever counts the file claims.
  r = std::min<std::int64_t>(r, (entries + c - 1) / c);
  if (r == 0)
    return {0, 0};
  return {arma::uword(r), arma::uword(c)};
}

} // namespace

arma::Mat<double> readThreeKeyMatrix(const QSettings& settings, const QString& base) {
  const QStringList list =
      readValue(settings, base + QLatin1String("Str"), Kind::NumberList, QStringList())
          .toStringList();
  const auto [rows, columns] = cappedShape(
      readValue(settings, base + QLatin1String("Sz1"), Kind::Int, 0).toInt(),
      readValue(settings, base + QLatin1String("Sz2"), Kind::Int, 0).toInt(), list.size());
  // The zeros matter: cells of a last row that the list doesn't reach are skipped below and keep
  // them.
  arma::Mat<double> m(rows, columns, arma::fill::zeros);
  for (arma::uword r = 0; r < rows; ++r)
    for (arma::uword c = 0; c < columns; ++c) {
      // The list runs row after row while Armadillo stores by column, so each cell is looked up:
      // in a 2 x 3 matrix, row 1, column 0 is element 3.
      const qsizetype at = qsizetype(r * columns + c);
      if (at < list.size())
        m(r, c) = list[at].trimmed().toDouble();
    }
  return m;
}

arma::Mat<double> readOneKeyMatrix(const QStringList& list) {
  // The two counts must be whole numbers, the rest may be any numbers; a failure in either part
  // gives a 0 x 0 matrix.
  if (list.size() < 2 || QVornaShell::firstNoNumber(list.mid(0, 2), true) >= 0 ||
      QVornaShell::firstNoNumber(list.mid(2), false) >= 0)
    return {};
  const qsizetype entries = list.size() - 2;
  // Arguments and results are swapped because the values run down the columns, so here the columns
  // are what gets cut to fit. With 4 rows, 2 columns and 3 values this gives 3 rows and 1 column;
  // unswapped it would give 2 x 2 and put the third value in the wrong column.
  const auto [columns, rows] =
      cappedShape(list[1].trimmed().toInt(), list[0].trimmed().toInt(), entries);
  arma::Mat<double> m(rows, columns, arma::fill::zeros);
  for (arma::uword c = 0; c < columns; ++c)
    for (arma::uword r = 0; r < rows; ++r) {
      // Counts from the first value; the two leading counts are added back when the list is read.
      const qsizetype at = qsizetype(c * rows + r);
      if (at < entries)
        m(r, c) = list[2 + at].trimmed().toDouble();
    }
  return m;
}

} // namespace QVornaMainWindow::Workspace
