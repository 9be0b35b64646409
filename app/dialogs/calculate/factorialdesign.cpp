#include "dialogs/calculate/factorialdesign.h"

#include "formats/headerfield.h"
#include "shell/safesave.h"
#include "shell/settingsvalues.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QSettings>
#include <QtCore/QVariant>

#include <optional>
#include <type_traits>

namespace {

const QString designGroup = QStringLiteral("FactorialDesign");
// Where study files written before the design had one group kept the study definition's copy of
// it: each key with this prefix, under a group of the same name. Read where the design group
// lacks a key; dropped when the design is written, so that one group holds it.
const QString formerDesignGroup = QStringLiteral("FACTORIALDESIGN");

// The value of the design key `name`: from the design group, else from the former group; null
// when neither holds it.
QVariant designValue(const QSettings& settings, const QString& name) {
  const QVariant value = settings.value(designGroup + QLatin1Char('/') + name);
  if (value.isValid())
    return value;
  return settings.value(formerDesignGroup + QLatin1Char('/') + formerDesignGroup +
                        QLatin1Char('_') + name);
}

// How a text key is written and what it reads as when missing.
enum class Text {
  Plain,      // empty when missing
  Zero,       // the text "0" when missing
  Path,       // written cleaned; "0" when missing
  WrittenPath // written cleaned, never read: a design's file is where it was read from
};

// Hands `visit` every key of the design group in the order the writer sets them, with the field
// of the same name (and, for texts, how the text is kept). D is FactorialDesign, const or not.
template <class D, class Visit> void forEachDesignKey(D& d, Visit&& visit) {
  visit("NSubjects", d.NSubjects);
  visit("AllSensorsAndTimePointsStatus", d.AllSensorsAndTimePointsStatus);
  visit("SelectedSensorsAndTimePointsStatus", d.SelectedSensorsAndTimePointsStatus);
  visit("DesignFile", d.DesignFile, Text::WrittenPath);
  visit("DataFile", d.DataFile, Text::Path);
  visit("ResultFile", d.ResultFile, Text::Path);
  visit("SvgFile", d.SvgFile, Text::Path);
  visit("NNetWithinFactors", d.NNetWithinFactors);
  visit("NNetCustomWithinFactors", d.NNetCustomWithinFactors);
  visit("NNetBetweenFactors", d.NNetBetweenFactors);
  visit("StatisticsBackend", d.StatisticsBackend, Text::Zero);
  visit("RPackage", d.RPackage, Text::Zero);
  visit("SensorGroupsStatus", d.SensorGroupsStatus);
  visit("NSensorGroups", d.NSensorGroups);
  visit("SensorGroupsName", d.SensorGroupsName, Text::Plain);
  visit("SensorGroupLabels", d.SensorGroupLabels);
  visit("IntervalsStatus", d.IntervalsStatus);
  visit("NIntervals", d.NIntervals);
  visit("IntervalsName", d.IntervalsName, Text::Plain);
  visit("IntervalLabels", d.IntervalLabels);
  visit("FirstCustomWithinStatus", d.FirstCustomWithinStatus);
  visit("FirstCustomWithinName", d.FirstCustomWithinName, Text::Plain);
  visit("FirstCustomWithinNCells", d.FirstCustomWithinNCells);
  visit("FirstCustomWithinCellLabels", d.FirstCustomWithinCellLabels);
  visit("SecondCustomWithinStatus", d.SecondCustomWithinStatus);
  visit("SecondCustomWithinName", d.SecondCustomWithinName, Text::Plain);
  visit("SecondCustomWithinNCells", d.SecondCustomWithinNCells);
  visit("SecondCustomWithinCellLabels", d.SecondCustomWithinCellLabels);
  visit("ThirdCustomWithinStatus", d.ThirdCustomWithinStatus);
  visit("ThirdCustomWithinName", d.ThirdCustomWithinName, Text::Plain);
  visit("ThirdCustomWithinNCells", d.ThirdCustomWithinNCells);
  visit("ThirdCustomWithinCellLabels", d.ThirdCustomWithinCellLabels);
  visit("FourthCustomWithinStatus", d.FourthCustomWithinStatus);
  visit("FourthCustomWithinName", d.FourthCustomWithinName, Text::Plain);
  visit("FourthCustomWithinNCells", d.FourthCustomWithinNCells);
  visit("FourthCustomWithinCellLabels", d.FourthCustomWithinCellLabels);
  visit("FirstBetweenStatus", d.FirstBetweenStatus);
  visit("FirstBetweenName", d.FirstBetweenName, Text::Plain);
  visit("FirstBetweenNCells", d.FirstBetweenNCells);
  visit("FirstBetweenGroupNames", d.FirstBetweenGroupNames);
  visit("FirstBetweenGroupVector", d.FirstBetweenGroupVector);
  visit("SecondBetweenStatus", d.SecondBetweenStatus);
  visit("SecondBetweenName", d.SecondBetweenName, Text::Plain);
  visit("SecondBetweenNCells", d.SecondBetweenNCells);
  visit("SecondBetweenGroupNames", d.SecondBetweenGroupNames);
  visit("SecondBetweenGroupVector", d.SecondBetweenGroupVector);
  visit("ThirdBetweenStatus", d.ThirdBetweenStatus);
  visit("ThirdBetweenName", d.ThirdBetweenName, Text::Plain);
  visit("ThirdBetweenNCells", d.ThirdBetweenNCells);
  visit("ThirdBetweenGroupNames", d.ThirdBetweenGroupNames);
  visit("ThirdBetweenGroupVector", d.ThirdBetweenGroupVector);
  visit("CalculatePermutationsStatus", d.CalculatePermutationsStatus);
  visit("NPermutations", d.NPermutations);
  visit("PermutationStartIndex", d.PermutationStartIndex);
  // Missing in files written before the choice was stored: false, the free exchange.
  visit("PermuteOnlyConditionsStatus", d.PermuteOnlyConditionsStatus);
}

QString chosenPath(const QString& path, const QString& designFile) {
  return path.isEmpty() ? designFile : path;
}

} // namespace

bool FactorialDesign::writeDesignFile(const QString& path, QString* error) const {
  const QString target = chosenPath(path, DesignFile);
  if (target.isEmpty())
    return true;
  // Written beside and renamed when complete: a failed save keeps the old design file.
  QVornaShell::SettingsFileSave save(target);
  QSettings& settings = save.settings();
  settings.beginGroup(designGroup);
  forEachDesignKey(*this, [&settings](const char* key, const auto& field, Text kind = {}) {
    const QString name = QLatin1String(key);
    if constexpr (std::is_same_v<std::decay_t<decltype(field)>, QString>)
      settings.setValue(
          name, kind == Text::Path || kind == Text::WrittenPath ? QDir::cleanPath(field) : field);
    else
      settings.setValue(name, field);
  });
  settings.endGroup();
  settings.remove(formerDesignGroup);
  // An unwritable folder or file only shows after the write itself.
  if (save.commit())
    return true;
  if (error)
    *error = QStringLiteral("Design file could not be written at the given path:") + target;
  return false;
}

bool FactorialDesign::readDesignFile(const QString& path, QString* error) {
  const QString source = chosenPath(path, DesignFile);
  // A folder is no design file either: reading it would reset every field to its default.
  if (!QFileInfo(source).isFile()) {
    if (error)
      *error = QStringLiteral("Design file does not exist at the given path:") + source;
    return false;
  }
  // A binary value the program never writes could make the settings class allocate gigabytes.
  if (const QString why = QVornaShell::checkStoredValueFile(source); !why.isEmpty()) {
    if (error)
      *error = QStringLiteral("Design file cannot be read at the given path:") + source +
               QStringLiteral(": ") + why;
    return false;
  }
  const QSettings settings(source, QSettings::IniFormat);
  // Read into a copy: a refused file leaves the record as it was.
  FactorialDesign read = *this;
  QString refusal;
  // A count or a group number that is no whole number would read as 0: the file is refused
  // naming the key, as the first such value found.
  const auto whole = [&](const QString& name, const QString& text) -> std::optional<int> {
    const std::optional<int> n = vornaFileTypes::headerField::wholeNumber(text.toStdString());
    if (!n && refusal.isEmpty())
      refusal = QString::fromStdString(vornaFileTypes::headerField::notA(
          "the value of \"" + name.toStdString() + "\"", text.toStdString(), "a whole number"));
    return n;
  };
  forEachDesignKey(read, [&](const char* key, auto& field, Text kind = {}) {
    using Field = std::decay_t<decltype(field)>;
    const QString name = QLatin1String(key);
    if constexpr (std::is_same_v<Field, QString>) {
      if (kind == Text::WrittenPath)
        return;
      // A missing path, backend or package reads as the text "0"; "INVALID", the study
      // definition's text for no value (its default), reads as missing.
      const QVariant value = designValue(settings, name);
      const bool missing = !value.isValid() || value.toString() == QLatin1String("INVALID");
      field = !missing ? value.toString() : kind == Text::Plain ? QString() : QStringLiteral("0");
    } else if constexpr (std::is_same_v<Field, QStringList>) {
      field = designValue(settings, name).toStringList();
      if (name.endsWith(QLatin1String("GroupVector")))
        for (const QString& member : field)
          whole(name, member);
    } else if constexpr (std::is_same_v<Field, bool>) {
      field = designValue(settings, name).toBool();
    } else {
      const QVariant value = designValue(settings, name);
      field = value.isValid() ? whole(name, value.toString()).value_or(0) : 0;
    }
  });
  if (!refusal.isEmpty()) {
    if (error)
      *error = QStringLiteral("Design file cannot be read at the given path:") + source +
               QStringLiteral(": ") + refusal;
    return false;
  }
  *this = std::move(read);
  return true;
}

QString FactorialDesign::withDesignFileSuffix(const QString& path) {
  const QString suffix = QStringLiteral(".vfd");
  return path.endsWith(suffix, Qt::CaseSensitive) ? path : path + suffix;
}

QList<CustomWithinFactor> FactorialDesign::customWithinFactors() const {
  const struct {
    bool on;
    const QString& name;
    int cells;
    const QStringList& labels;
  } all[] = {{FirstCustomWithinStatus, FirstCustomWithinName, FirstCustomWithinNCells,
              FirstCustomWithinCellLabels},
             {SecondCustomWithinStatus, SecondCustomWithinName, SecondCustomWithinNCells,
              SecondCustomWithinCellLabels},
             {ThirdCustomWithinStatus, ThirdCustomWithinName, ThirdCustomWithinNCells,
              ThirdCustomWithinCellLabels},
             {FourthCustomWithinStatus, FourthCustomWithinName, FourthCustomWithinNCells,
              FourthCustomWithinCellLabels}};
  QList<CustomWithinFactor> factors;
  for (const auto& f : all)
    if (f.on)
      factors << CustomWithinFactor{f.name, f.cells, f.labels};
  return factors;
}
