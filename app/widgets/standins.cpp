// The record of stand-in slot calls and the stand-in actions.
#include "widgets/standins.h"

namespace QVornaWidgets {

// The list is built on the first call and handed out by reference, so whatever a caller changes,
// every later caller sees.
QStringList& standInCalls() {
  static QStringList calls;
  return calls;
}

void recordStandInCall(const char* slot, const QVariantList& arguments) {
  QString call = QLatin1String(slot);
  // Without arguments the name stands bare; "A::b" with 3 and true becomes "A::b(3, true)".
  if (!arguments.isEmpty()) {
    QStringList texts;
    for (const QVariant& argument : arguments)
      texts << argument.toString();
    call += QLatin1Char('(') + texts.join(QLatin1String(", ")) + QLatin1Char(')');
  }
  standInCalls().append(call);
}

QAction* standInAction(QObject* parent, const char* name, bool checkable) {
  // The name doubles as visible text; a non-null parent deletes the action.
  auto* action = new QAction(QLatin1String(name), parent);
  action->setObjectName(QLatin1String(name));
  action->setCheckable(checkable);
  return action;
}

} // namespace QVornaWidgets
