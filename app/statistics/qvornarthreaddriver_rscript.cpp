// The single ANOVA in R: the design turned into R statements, run one by one on the driver's R
// session (Rserve or the engine program's embedded R), the kept statements recorded as the
// command history, and summary(aov)'s tables read back into anovaResultTables, one per error
// stratum, the residual row of each as the error terms of its effects.
//
// Texts reach R between double quotes with "\" and "\"" escaped, and as UTF-8; factor names are
// inserted into the model as names, so a name that is not a syntactic R name is refused before
// anything is sent: a shared design file must not be able to run R code.

#include "statistics/anovaresultdocument.h"
#include "statistics/qvornarthreaddriver.h"
#include "statistics/rgraphcommands.h"
#include "statistics/rsession.h"

#include "shell/conversions.h"
#include "shell/logcategory.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QMutexLocker>
#include <QtCore/QRegularExpression>
#include <QtCore/QTextStream>

#include <algorithm>

namespace QVornaDataProcessing {

// Named: the unity build joins this file with the driver's others.
namespace rScript {

QString rScriptSeparator() { return QString(73, QLatin1Char('-')); }

// Levels and labels of the factor a data-table column is named after; the first match decides.
struct ColumnLevels {
  int n = 0;
  QStringList labels;
};

ColumnLevels levelsOfColumn(const FactorialDesign& d, const QString& column) {
  if (column == QLatin1String("sensorgroup"))
    return {d.NSensorGroups, d.SensorGroupLabels};
  if (column == QLatin1String("interval"))
    return {d.NIntervals, d.IntervalLabels};
  const struct {
    const QString& name;
    int n;
    const QStringList& labels;
  } factors[] = {
      {d.FirstCustomWithinName, d.FirstCustomWithinNCells, d.FirstCustomWithinCellLabels},
      {d.SecondCustomWithinName, d.SecondCustomWithinNCells, d.SecondCustomWithinCellLabels},
      {d.ThirdCustomWithinName, d.ThirdCustomWithinNCells, d.ThirdCustomWithinCellLabels},
      {d.FourthCustomWithinName, d.FourthCustomWithinNCells, d.FourthCustomWithinCellLabels},
      {d.FirstBetweenName, d.FirstBetweenNCells, d.FirstBetweenGroupNames},
      {d.SecondBetweenName, d.SecondBetweenNCells, d.SecondBetweenGroupNames},
      {d.ThirdBetweenName, d.ThirdBetweenNCells, d.ThirdBetweenGroupNames}};
  for (const auto& f : factors)
    if (f.name == column)
      return {f.n, f.labels};
  return {};
}

// R's name of an effect ("G:interval:sensorgroup", its factors in the model's order) as the
// program's engine names it: the factors in `factors`' order (the within factors as the design
// lists them, then the between factors) joined by " x ". A name outside the list keeps its place
// after them.
QString designOrderedEffectName(const QString& rName, const QStringList& factors) {
  QStringList parts = rName.trimmed().split(QLatin1Char(':'));
  for (QString& part : parts)
    part = part.trimmed();
  const auto rank = [&factors](const QString& part) {
    const qsizetype k = factors.indexOf(part);
    return k < 0 ? factors.size() : k;
  };
  std::stable_sort(parts.begin(), parts.end(),
                   [&rank](const QString& a, const QString& b) { return rank(a) < rank(b); });
  return parts.join(QStringLiteral(" x "));
}

// One run of the script on a session: statements, retrievals and the kept history.
class RScriptRun {
public:
  RScriptRun(QVornaRThreadDriver& d, QString* message) : driver(d), errorMessage(message) {}

  // The failure with R's own text of it, when R has one (not after a lost connection): the
  // statement alone does not say what R objected to. The caller logs and shows the message.
  void fail(const QString& failure) {
    const QString rError = driver.rSession->lastErrorMessage().trimmed();
    *errorMessage = rError.isEmpty() ? failure : failure + QStringLiteral(" - ") + rError;
    qCDebug(logCategory).noquote() << *errorMessage;
  }

  // A statement; kept ones go into the history once R has run them.
  bool statement(const QString& text, bool kept) {
    const int status = driver.rSession->evaluateVoid(text.toUtf8());
    if (status != 0) {
      fail(QStringLiteral("error evaluating R-command:") + text);
      return false;
    }
    if (kept)
      history << text;
    return true;
  }

  // A value that must come back; `name` is the one the message gives.
  std::unique_ptr<QVornaRServe::RValue> retrieve(const QString& expression, const QString& name) {
    std::unique_ptr<QVornaRServe::RValue> value = driver.rSession->evaluate(expression.toUtf8());
    if (!value)
      fail(QStringLiteral("error retrieving  \"%1\" variable.").arg(name));
    return value;
  }

  QVornaRThreadDriver& driver;
  QString* errorMessage;
  QStringList history;
};

} // namespace rScript

bool QVornaRThreadDriver::runANOVAInR(QString* errorMessage) {
  using namespace rScript;
  const FactorialDesign& d = *design;
  if (!rSession) {
    *errorMessage = tr("No R session is open.");
    return false;
  }

  // Step 1: the within names, then the between names, in the design's order (sensor groups,
  // intervals, the custom factors), which the program's own engine follows too: the error strata
  // and so the rows come in its order.
  QStringList within;
  if (!d.AllSensorsAndTimePointsStatus) {
    if (d.SensorGroupsStatus)
      within << tr("sensorgroup");
    if (d.IntervalsStatus)
      within << tr("interval");
  }
  const std::pair<bool, const QString*> customWithin[] = {
      {d.FirstCustomWithinStatus, &d.FirstCustomWithinName},
      {d.SecondCustomWithinStatus, &d.SecondCustomWithinName},
      {d.ThirdCustomWithinStatus, &d.ThirdCustomWithinName},
      {d.FourthCustomWithinStatus, &d.FourthCustomWithinName}};
  for (const auto& [status, name] : customWithin)
    if (status)
      within << *name;
  QStringList between;
  const std::pair<bool, const QString*> betweenNames[] = {
      {d.FirstBetweenStatus, &d.FirstBetweenName},
      {d.SecondBetweenStatus, &d.SecondBetweenName},
      {d.ThirdBetweenStatus, &d.ThirdBetweenName}};
  for (const auto& [status, name] : betweenNames)
    if (status)
      between << *name;
  const QStringList w = within.mid(0, std::max(d.NNetWithinFactors, 0));

  // Every name that goes into the model as a name.
  for (const QString& name : between + w)
    if (!isSyntacticRName(name)) {
      *errorMessage =
          tr("The factor name \"%1\" is not a syntactic R name (letters, digits, \".\" and "
             "\"_\", starting with a letter).")
              .arg(name);
      qCDebug(logCategory).noquote() << *errorMessage;
      return false;
    }

  // Step 2: the model texts.
  QString terms = between.join(QLatin1Char('*'));
  for (qsizetype i = 0; i < w.size(); ++i)
    terms += (i == 0 && d.NNetBetweenFactors == 0 ? QString() : QStringLiteral("*")) + w[i];
  const QString errorTerm =
      within.isEmpty() ? QString()
                       : QStringLiteral(" + Error(subject/(") + w.join(QLatin1Char('*')) + "))";
  const QString baseModel =
      QStringLiteral("AnovaResult = aov(dv ~ ") + terms + errorTerm + ", data = DataFr);";
  QString ezModel = QStringLiteral(
      "AnovaResult = ezANOVA( data=DataFr, dv=.(dv), wid=.(subject), return_aov=TRUE ");
  if (!between.isEmpty())
    ezModel += QStringLiteral(", between=.(") + between.join(QLatin1Char(',')) + ")";
  if (!within.isEmpty())
    ezModel += QStringLiteral(", within=.(") + w.join(QLatin1Char(',')) + ")";
  ezModel += QStringLiteral(");");
  const bool ez = d.RPackage == QLatin1String("ez");

  // Step 3: the data folder and file.
  QString folder;
  QString path = d.DataFile;
  splitFilePath(folder, path);
  folder = QDir::cleanPath(folder);
  const QString dataFile = QDir::cleanPath(d.DataFile);

  // Step 4: the statements.
  RScriptRun script(*this, errorMessage);
  if (!script.statement(QStringLiteral("setwd(%1);").arg(rStringLiteral(folder)), true) ||
      !script.statement(QStringLiteral("library(reshape2);"), true) ||
      (ez && !script.statement(QStringLiteral("library(ez);"), true)) ||
      !script.statement(QStringLiteral("dataFilePath = %1;").arg(rStringLiteral(dataFile)), true) ||
      !script.statement(QStringLiteral("Data = read.table(dataFilePath,header=TRUE);"), true) ||
      !script.statement(QStringLiteral("DataFr = data.frame(Data);"), true))
    return false;
  if (!script.retrieve(QStringLiteral("DataFr"), QStringLiteral("DataFr")) ||
      !script.retrieve(QStringLiteral("Rinteger = dim(DataFr);"), QStringLiteral("DataFrDim")) ||
      !script.statement(QStringLiteral("VariableNames = names(DataFr);"), true) ||
      !script.statement(QStringLiteral("NVariableNames = length(VariableNames);"), true))
    return false;
  const std::unique_ptr<QVornaRServe::RValue> names =
      script.retrieve(QStringLiteral("VariableNames"), QStringLiteral("VariableNames"));
  if (!names)
    return false;
  const std::unique_ptr<QVornaRServe::RValue> count =
      script.retrieve(QStringLiteral("NVariableNames"), QStringLiteral("NVariableNames"));
  if (!count)
    return false;
  const int n = count->integerAt(0);
  // Every column but the last (the dependent variable) becomes a factor, labelled where the
  // design knows its levels.
  for (int k = 1; k < n; ++k) {
    if (!script.statement(QStringLiteral("DataFr[[%1]] = as.factor(DataFr[[%1]]);").arg(k), true))
      return false;
    const ColumnLevels levels =
        levelsOfColumn(d, QString::fromUtf8(names->textAt(static_cast<std::size_t>(k - 1))));
    if (levels.n <= 1)
      continue;
    QStringList codes;
    QStringList labels;
    for (int level = 1; level <= levels.n; ++level) {
      codes << rStringLiteral(QString::number(level));
      labels << rStringLiteral(levels.labels.value(level - 1));
    }
    if (!script.statement(
            QStringLiteral("DataFr[[%1]] = factor(DataFr[[%1]], levels= c(%2), "
                           "labels = c(%3));")
                .arg(k)
                .arg(codes.join(QStringLiteral(", ")), labels.join(QStringLiteral(", "))),
            true))
      return false;
  }
  if (!script.statement(ez ? ezModel : baseModel, true) ||
      !script.statement(ez ? QStringLiteral("AnovaSummary = summary(AnovaResult$aov);")
                           : QStringLiteral("AnovaSummary = summary(AnovaResult);"),
                        true) ||
      !script.statement(QStringLiteral("LengthS = length(AnovaSummary);"), false) ||
      !script.statement(QStringLiteral("save.image();"), false))
    return false;

  // The command history: the log, the history file beside the design file, and the record the
  // engine program answers "CopyRCode" with.
  rCommandHistory = script.history;
  appendLog(script.history, true, false);
  appendRHistory(rHistoryPath(d.DesignFile), script.history);

  // Reading the tables back: one per stratum with effects, R's residual row as their error terms.
  const std::unique_ptr<QVornaRServe::RValue> strata =
      script.retrieve(QStringLiteral("LengthS"), QStringLiteral("LengthS"));
  if (!strata || !script.retrieve(QStringLiteral("AnovaSummary"), QStringLiteral("AnovaSummary")))
    return false;
  const int nStrata = strata->integerAt(0);
  anovaResultTables.clear();
  for (int s = 1; s <= nStrata; ++s) {
    const QString table = nStrata == 1 ? QStringLiteral("AnovaSummary[[1]]")
                                       : QStringLiteral("AnovaSummary[[%1]][[1]]").arg(s);
    if (!script.statement(QStringLiteral("NEffects = dim(%1);").arg(table), false))
      return false;
    const std::unique_ptr<QVornaRServe::RValue> dims =
        script.retrieve(QStringLiteral("NEffects"), QStringLiteral("NEffects"));
    if (!dims)
      return false;
    if (dims->integerAt(0) <= 1 && nStrata != 1)
      continue; // only the residual row
    for (const QString& statement :
         {QStringLiteral("v = %1").arg(table), QStringLiteral("RowNames = row.names(v);"),
          QStringLiteral("Names = names(v);"), QStringLiteral("Df = v[[1]];"),
          QStringLiteral("SumSquare = v[[2]];"), QStringLiteral("MeanSquare = v[[3]];"),
          QStringLiteral("FValue = v[[4]];"), QStringLiteral("PValue = v[[5]];")})
      if (!script.statement(statement, false))
        return false;
    anovaResultTables.append(AnovaResultTable());
    std::unique_ptr<QVornaRServe::RValue> columns[6];
    const QString columnNames[6] = {QStringLiteral("RowNames"),   QStringLiteral("SumSquare"),
                                    QStringLiteral("MeanSquare"), QStringLiteral("Df"),
                                    QStringLiteral("FValue"),     QStringLiteral("PValue")};
    for (int c = 0; c < 6; ++c) {
      columns[c] = script.retrieve(columnNames[c], columnNames[c]);
      if (!columns[c])
        return false;
    }
    AnovaResultTable& t = anovaResultTables.last();
    const std::size_t rows = columns[5]->contentLength();
    for (std::size_t r = 0; r < rows; ++r) {
      t.names.push_back(columns[0]->textAt(r));
      t.ss.push_back(columns[1]->realAt(r));
      t.ms.push_back(columns[2]->realAt(r));
      t.df.push_back(columns[3]->realAt(r));
      t.f.push_back(columns[4]->realAt(r));
      t.p.push_back(columns[5]->realAt(r));
    }
    t.errorDf.assign(t.df.size(), 0.0);
    t.errorSs.assign(t.df.size(), 0.0);
    t.errorMs.assign(t.df.size(), 0.0);
    if (t.df.empty())
      continue;
    for (std::size_t j = 0; j < t.names.size(); ++j) {
      t.names[j] = designOrderedEffectName(QString::fromUtf8(t.names[j]), w + between).toUtf8();
      t.errorDf[j] = t.df.back();
      t.errorSs[j] = t.ss.back();
      t.errorMs[j] = t.ms.back();
    }
    for (auto* list : {&t.ss, &t.ms, &t.df, &t.errorSs, &t.errorMs, &t.errorDf, &t.f, &t.p})
      list->pop_back();
    t.names.pop_back();
  }
  // The workspace image is saved once, when every stratum has been read: each save writes (and
  // compresses) the whole workspace, the fitted model included, and a save per stratum cost
  // more than the model itself. The image ends up holding the same variables as before.
  if (!anovaResultTables.isEmpty() && !script.statement(QStringLiteral("save.image();"), false))
    return false;
  return true;
}

bool QVornaRThreadDriver::runANOVAInRWithDocument(QString* message) {
  using rScript::rScriptSeparator;
  const AnovaHeaderHtml header = writeANOVAHeaderHtml(*design);
  const bool ok = runANOVAInR(message);
  if (!ok)
    appendLog({rScriptSeparator(), *message, rScriptSeparator()}, true, false);
  QString error;
  if (!writeANOVAResultHtml(*design, header, ok ? anovaResultTables : QList<AnovaResultTable>(),
                            ok ? QString() : *message, utilFolder, &error)) {
    // A finished ANOVA would show the previous run's document as this one's.
    appendLog({QStringLiteral("<span style=\"color:#ff0000\">") + error.toHtmlEscaped() +
               QStringLiteral("</span>")},
              false, false);
    message->clear(); // said once, in the log
    return false;
  }
  return true;
}

bool QVornaRThreadDriver::runSingleANOVAOnRBackend(QString* message, bool* canceled) {
  *canceled = false; // R is never stopped half-way
  if (design->StatisticsBackend == QLatin1String("embeddedR")) {
    if (!runSingleANOVAInEngine(message))
      return false;
  } else if (!runANOVAInRWithDocument(message)) {
    Q_EMIT anovaCanceled();
    return false;
  }
  Q_EMIT anovaFinished();
  return true;
}

} // namespace QVornaDataProcessing
