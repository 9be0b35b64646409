// The main window's signal-slot connections: the rows of the connection table, made in table
// order, and the dock-location connections of the placeholders.
#include "mainwindow/connectiontable.h"
#include "mainwindow/qvornamain.h"

#include "analysis/analysisjobdispatcher.h"
#include "dialogs/calculate/qvornacalculatedialog.h"
#include "dialogs/qvornaconfigurestudydialog.h"
#include "dialogs/qvornaeditaemdialog.h"
#include "dialogs/qvornaglobaloptionsdialog.h"
#include "dialogs/qvornastatsdialog.h"
#include "docks/qvornabatchmanager.h"
#include "docks/qvornachannelgrouper.h"
#include "docks/qvornaintervalmanager.h"
#include "docks/qvornamegsensorconfigeditor.h"
#include "docks/qvornanavigator.h"
#include "docks/qvornasensorconfigeditor.h"
#include "document/qvorna3dview.h"
#include "document/qvorna3dviewset.h"
#include "shell/names.h"
#include "viewer3d/qvornaglviewer.h"
#include "views/qvornaeegview.h"
#include "views/qvornaeegviewrawhorznavigator.h"
#include "views/qvornaeegviewrawhorztopnavigator.h"
#include "views/qvornaeegviewrawvertnavigator.h"
#include "views/qvornagraphicsview.h"

#include <QtCore/QTimer>
#include <QtWidgets/QDockWidget>

namespace QVornaMainWindow {

void QVornaMain::createConnections() {
  createRecentFileActions();
  wiredConnections.clear();
  wiredConnections.reserve(static_cast<qsizetype>(connectionTable().size()));
  const auto wire = [this](const QObject* sender, const QObject* receiver,
                           QMetaObject::Connection connection) {
    wiredConnections.append({sender, receiver, connection});
  };
#define VORNA_CONNECT(S, SC, SIG, ARGS, R, RC, SLOT) wire(S, R, connect(S, &SC::SIG, R, &RC::SLOT));
#define VORNA_FUNCTOR(S, SC, SIG, ARGS, R, SLOT, ...)                                              \
  wire(S, R, connect(S, &SC::SIG, R, __VA_ARGS__));
  // The owner already connects it; a second connection would run the slot twice per signal.
#define VORNA_OWNED(S, SC, SIG, ARGS, R, RC, SLOT) wire(S, R, QMetaObject::Connection());
#include "mainwindow/connectiontable.inc"
#undef VORNA_CONNECT
#undef VORNA_FUNCTOR
#undef VORNA_OWNED
  // The navigator's amplitude tool buttons act as its three actions.
  if (QVNavigator) {
    QVNavigator->adjustbothButton->setDefaultAction(QVNavigator->actionAdjustAmpBoth);
    QVNavigator->adjusttopButton->setDefaultAction(QVNavigator->actionAdjustMaxAmp);
    QVNavigator->adjustbottomButton->setDefaultAction(QVNavigator->actionAdjustMinAmp);
  }
  for (const auto& [dock, spec] : dockPlaceholderSpecs.asKeyValueRange())
    connect(dock, &QDockWidget::dockLocationChanged, this,
            &QVornaMain::OnDockWidgetLocationChanged);
}

} // namespace QVornaMainWindow
