// The study configuration's epoch window in ms beside its points.
#include "dialogs/studyepochwindow.h"

#include "dialogs/epochwindow.h"
#include "dialogs/qvornaconfigurestudydialog.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QRadioButton>

namespace QVornaDialogs {

namespace {

// The box layout (at any depth under `layout`) that holds `widget`.
QBoxLayout* epochRowHolding(QLayout* layout, QWidget* widget) {
  if (!layout)
    return nullptr;
  if (auto* box = qobject_cast<QBoxLayout*>(layout); box && box->indexOf(widget) >= 0)
    return box;
  for (int i = 0; i < layout->count(); ++i)
    if (QBoxLayout* inner = epochRowHolding(layout->itemAt(i)->layout(), widget))
      return inner;
  return nullptr;
}

// The epoch and baseline the page shows.
EpochsReply shownEpochs(const QVornaConfigureStudyDialog& d) {
  EpochsReply e;
  e.ERPERF_EpochsPreTrig = d.ERPERF_PreTrigEdit->value();
  e.ERPERF_EpochsPostTrig = d.ERPERF_PostTrigEdit->value();
  e.ERPERF_BaselineStart = d.ERPERF_BaselineStartEdit->value();
  e.ERPERF_BaselineEnd = d.ERPERF_BaselineEndEdit->value();
  return e;
}

// The rate the page's points are meant at: the page's own data samplerate (a recording sampled
// otherwise gets them converted to its own points); without one, the open recording's, whose
// points they then are.
epochWindow::ShownRate pageRate(const QVornaConfigureStudyDialog& d) {
  if (const int rate = d.ERPERF_generalSampleRateSpin->value(); rate > 0)
    return {double(rate), epochWindow::RateSource::General};
  return epochWindow::shownRate(d.links.doc, 0.0);
}

void showEpochWindowMs(QVornaConfigureStudyDialog& d, QLabel* label, QLabel* notice) {
  const EpochsReply e = shownEpochs(d);
  const auto [rate, source] = pageRate(d);
  // A ticked baseline that the epoch does not hold is said in words on the page, with what to
  // change, from the moment the page shows it (the study's defaults at a high rate are one).
  const bool refused = d.ERPERF_SubtractBaselineGroup->isChecked() && rate > 0.0 &&
                       !epochWindow::baselineFits(e, rate);
  notice->setText(refused ? epochWindow::baselineRefusal(e, rate, source) + QLatin1Char(' ') +
                                epochWindow::baselineAdvice(e, rate)
                          : QString());
  notice->setVisible(refused);
  if (!(rate > 0.0)) {
    label->clear();
    label->setToolTip(QString());
    return;
  }
  label->setText(QStringLiteral("(") +
                 epochWindow::epochMs(e.ERPERF_EpochsPreTrig, e.ERPERF_EpochsPostTrig, rate) +
                 epochWindow::atRate(rate, source) + QLatin1Char(')'));
  // Recordings at another rate give another window: the epoch stage checks each one; here the
  // label only warns, at the rate it names, whether or not a baseline is ticked.
  const bool outside = !epochWindow::baselineFits(e, rate);
  label->setStyleSheet(outside ? QStringLiteral("color: #ff0000;") : QString());
  QStringList tip;
  if (outside)
    tip << epochWindow::baselineRefusal(e, rate, source);
  // An open recording sampled otherwise gets the points in its own.
  if (const double recording = epochWindow::openRecordingRate(d.links.doc);
      source == epochWindow::RateSource::General && recording > 0.0) {
    const QString conversion = epochWindow::epochConversion(e, rate, recording);
    if (!conversion.isEmpty())
      tip << conversion.left(1).toUpper() + conversion.mid(1) +
                 QCoreApplication::translate("EpochsReply", ", the open recording's rate.");
  }
  label->setToolTip(tip.join(QLatin1Char(' ')));
}

} // namespace

void showStudyEpochWindow(QVornaConfigureStudyDialog& d) {
  auto* label = new QLabel(d.ERPERF_PostTrigEdit->parentWidget());
  label->setObjectName(QStringLiteral("ERPERF_EpochWindowLabel"));
  // On a line of its own under the points: beside them the window's words ran past the page's
  // edge on a small screen.
  if (QBoxLayout* row =
          epochRowHolding(d.ERPERF_PostTrigEdit->parentWidget()->layout(), d.ERPERF_PostTrigEdit)) {
    if (auto* grid = qobject_cast<QGridLayout*>(row->parent())) {
      int at = 0, column = 0, rows = 0, columns = 0;
      grid->getItemPosition(grid->indexOf(row), &at, &column, &rows, &columns);
      grid->removeItem(row);
      row->setParent(nullptr);
      auto* lines = new QVBoxLayout;
      lines->setSpacing(grid->verticalSpacing() >= 0 ? grid->verticalSpacing() : 2);
      lines->addLayout(row);
      lines->addWidget(label);
      grid->addLayout(lines, at, column, rows, columns);
    } else if (auto* box = qobject_cast<QBoxLayout*>(row->parent())) {
      box->insertWidget(box->indexOf(row) + 1, label);
    } else {
      row->insertWidget(row->indexOf(d.ERPERF_PostTrigEdit) + 1, label);
    }
  }
  // The words below the baseline box; red, as the label's warning.
  auto* notice = new QLabel(d.ERPERF_SubtractBaselineGroup->parentWidget());
  notice->setObjectName(QStringLiteral("ERPERF_EpochWindowNotice"));
  notice->setWordWrap(true);
  notice->setStyleSheet(QStringLiteral("color: #ff0000;"));
  notice->hide();
  QWidget* group = d.ERPERF_SubtractBaselineGroup;
  if (QBoxLayout* column = epochRowHolding(group->parentWidget()->layout(), group))
    column->insertWidget(column->indexOf(group) + 1, notice);
  else if (auto* grid = qobject_cast<QGridLayout*>(group->parentWidget()->layout())) {
    int row = 0, at = 0, rows = 0, columns = 0;
    grid->getItemPosition(grid->indexOf(group), &row, &at, &rows, &columns);
    grid->addWidget(notice, grid->rowCount(), at, 1, columns);
  }
  const auto refresh = [&d, label, notice] { showEpochWindowMs(d, label, notice); };
  // The dialog's own wiring listens to the values; the label follows their texts.
  for (QSpinBox* spin : {d.ERPERF_PreTrigEdit, d.ERPERF_PostTrigEdit, d.ERPERF_BaselineStartEdit,
                         d.ERPERF_BaselineEndEdit, d.ERPERF_generalSampleRateSpin})
    QObject::connect(spin, &QSpinBox::textChanged, label, refresh);
  refresh();
}

void refreshStudyEpochWindow(QVornaConfigureStudyDialog& d) {
  auto* label = d.findChild<QLabel*>(QStringLiteral("ERPERF_EpochWindowLabel"));
  auto* notice = d.findChild<QLabel*>(QStringLiteral("ERPERF_EpochWindowNotice"));
  if (label && notice)
    showEpochWindowMs(d, label, notice);
}

bool studyEpochWindowsAcceptable(QVornaConfigureStudyDialog& d) {
  const EpochsReply e = shownEpochs(d);
  // At the rate the page tells the epoch at, so that OK refuses what the page marks.
  const auto [rate, source] = pageRate(d);
  // Windows as the study held them are not refused here: the page says so since it opened, and
  // the epoch stage judges each recording at its own rate. Only an edit that leaves them outside
  // the epoch is.
  if (d.shownDefinition) {
    const QVornaData::QVornaDef& held = *d.shownDefinition;
    if (held.ERPERF_GeneralSampleRate == d.ERPERF_generalSampleRateSpin->value() &&
        held.ERPERF_EpochsPreTrig == e.ERPERF_EpochsPreTrig &&
        held.ERPERF_EpochsPostTrig == e.ERPERF_EpochsPostTrig &&
        held.ERPERF_BaselineStart == e.ERPERF_BaselineStart &&
        held.ERPERF_BaselineEnd == e.ERPERF_BaselineEnd &&
        held.ERPERF_SubtractBaseline == d.ERPERF_SubtractBaselineGroup->isChecked() &&
        held.ERPERF_ArtefactsUseOnlyStatus == d.ERPERF_useOnlyArtefactsRadio->isChecked() &&
        held.ERPERF_ArtefactsUseOnlyPreTrig == d.ERPERF_useOnlyPreTrigEdit->value() &&
        held.ERPERF_ArtefactsUseOnlyPostTrig == d.ERPERF_useOnlyPostTrigEdit->value())
      return true;
  }
  QStringList reasons;
  // The box of the first window refused: the baseline's start (the words say where it may
  // start) on the epoch tab, the artefact window's points on the artefact tab. A window whose
  // boxes are greyed (the run prompts for its settings) is no edit of the user's and is not
  // refused: the study keeps it as it holds it, and the run's dialog or stage refuses it there.
  QWidget* first = nullptr;
  if (d.ERPERF_SubtractBaselineGroup->isChecked() && d.userCanChange(d.ERPERF_BaselineStartEdit) &&
      rate > 0.0 && !epochWindow::baselineFits(e, rate)) {
    reasons << epochWindow::baselineRefusal(e, rate, source);
    first = d.ERPERF_BaselineStartEdit;
  }
  const int windowPre = d.ERPERF_useOnlyPreTrigEdit->value();
  const int windowPost = d.ERPERF_useOnlyPostTrigEdit->value();
  if (d.ERPERF_useOnlyArtefactsRadio->isChecked() && d.userCanChange(d.ERPERF_useOnlyPreTrigEdit) &&
      !epochWindow::artefactWindowFits(windowPre, windowPost, e.ERPERF_EpochsPreTrig,
                                       e.ERPERF_EpochsPostTrig)) {
    reasons << epochWindow::artefactWindowRefusal(windowPre, windowPost, e.ERPERF_EpochsPreTrig,
                                                  e.ERPERF_EpochsPostTrig, rate, source);
    first = first ? first : d.ERPERF_useOnlyPreTrigEdit;
  }
  if (reasons.isEmpty())
    return true;
  d.refuse(first, QVornaConfigureStudyDialog::tr("ERP/ERF: ") +
                      reasons.join(QStringLiteral("\n\nERP/ERF: ")));
  return false;
}

} // namespace QVornaDialogs
