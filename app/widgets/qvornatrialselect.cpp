// The trial selector's widgets, laid out in one row.
#include "widgets/qvornatrialselect.h"

#include <QtGui/QAction>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>

namespace QVornaWidgets {

QVornaTrialSelect::QVornaTrialSelect(QWidget* parent) : QWidget(parent) {
  const auto button = [this](const char* name, Qt::ArrowType arrow) {
    auto* made = new QToolButton(this);
    made->setObjectName(QLatin1String(name));
    made->setArrowType(arrow);
    return made;
  };
  const auto combo = [this](const char* name) {
    auto* made = new QComboBox(this);
    made->setObjectName(QLatin1String(name));
    return made;
  };
  const auto action = [this](const char* name, const QString& text) {
    auto* made = new QAction(text, this);
    made->setObjectName(QLatin1String(name));
    made->setCheckable(true);
    addAction(made);
    return made;
  };
  showTrialDataStack = new QStackedWidget(this);
  showTrialDataStack->setObjectName(QStringLiteral("showTrialDataStack"));
  const auto page = [this](std::initializer_list<QWidget*> widgets) {
    auto* made = new QWidget(showTrialDataStack);
    auto* row = new QHBoxLayout(made);
    row->setContentsMargins(0, 0, 0, 0);
    for (QWidget* widget : widgets) {
      widget->setParent(made);
      row->addWidget(widget);
    }
    showTrialDataStack->addWidget(made);
  };
  previousTrialButton = button("previousTrialButton", Qt::LeftArrow);
  currentTrialCombo = combo("currentTrialCombo");
  nextTrialButton = button("nextTrialButton", Qt::RightArrow);
  previousParameterButton = button("previousParameterButton", Qt::LeftArrow);
  parameterCombo = combo("parameterCombo");
  // The four trial parameters of the artefact detection, in the order of its matrices.
  parameterCombo->addItems({QStringLiteral("MaxAbs"), QStringLiteral("Std"),
                            QStringLiteral("Trans"), QStringLiteral("Flat")});
  nextParameterButton = button("nextParameterButton", Qt::RightArrow);
  actionShowAEM = action("actionShowAEM", tr("show artefacts"));
  actionShowTrials = action("actionShowTrials", tr("show trials"));
  page({previousTrialButton, currentTrialCombo, nextTrialButton});
  page({previousParameterButton, parameterCombo, nextParameterButton});
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(showTrialDataStack);
}

} // namespace QVornaWidgets
