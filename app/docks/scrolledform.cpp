/*
 * Takes the layout off a form, hands it to a new body widget inside a scroll area, and leaves that
 * area as the form's single content.
 */
#include "docks/scrolledform.h"

#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>
#include <QtWidgets/QWidget>

namespace QVornaDockWidgets {

QScrollArea* scrollFormBody(QWidget& form, const QString& name) {
  QLayout* rows = form.layout();
  if (!rows)
    return nullptr;
  auto* body = new QWidget;
  body->setObjectName(name + QStringLiteral("Body"));
  // Qt moves the layout and its widgets over, which frees the form for the outer layout.
  body->setLayout(rows);
  auto* scroll = new QScrollArea(&form);
  scroll->setObjectName(name + QStringLiteral("ScrollArea"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setWidget(body);
  auto* outer = new QVBoxLayout(&form);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(scroll);
  return scroll;
}

} // namespace QVornaDockWidgets
