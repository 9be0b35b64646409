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

#include <cstring>
#include <tuple>
#include <utility>

namespace QVornaMainWindow {

namespace {

// The dialog built on first use that a row's sender or receiver expression names, if any.
enum class FirstUse { None, Study, Calculate, Options };

FirstUse firstUseNamed(const char* expression) {
  if (*expression == '&')
    ++expression;
  for (const auto& [name, which] : {std::pair{"configureStudyDialog", FirstUse::Study},
                                    std::pair{"calculateDialog", FirstUse::Calculate},
                                    std::pair{"globalOptionsDialog", FirstUse::Options}}) {
    const std::size_t length = std::strlen(name);
    if (std::strncmp(expression, name, length) == 0 &&
        (expression[length] == '\0' || expression[length] == '-' || expression[length] == '.'))
      return which;
  }
  return FirstUse::None;
}

// Calls slot with as many of the signal's arguments as it takes.
template <typename Receiver, typename Slot, typename... Args>
void callWithLeadingArguments(Receiver* receiver, Slot slot, Args&... arguments) {
  constexpr int taken = QtPrivate::FunctionPointer<Slot>::ArgumentCount;
  auto all = std::forward_as_tuple(arguments...);
  [&]<std::size_t... I>(std::index_sequence<I...>) { (receiver->*slot)(std::get<I>(all)...); }
  (std::make_index_sequence<taken>{});
}

template <typename Arguments> struct FirstUseRelay;
template <typename... Args> struct FirstUseRelay<QtPrivate::List<Args...>> {
  // A functor that reaches the receiver only when the signal comes (building it then).
  template <typename Reach, typename Slot> static auto make(Reach reach, Slot slot) {
    return [reach, slot](Args... arguments) {
      if (auto* receiver = reach())
        callWithLeadingArguments(receiver, slot, arguments...);
    };
  }
};

template <typename Signal, typename Reach, typename Slot>
auto relayToFirstUse(Signal, Reach reach, Slot slot) {
  return FirstUseRelay<typename QtPrivate::FunctionPointer<Signal>::Arguments>::make(reach, slot);
}

} // namespace

void QVornaMain::createConnections() {
  createRecentFileActions();
  wiredConnections.rows.clear();
  wiredConnections.rows.reserve(static_cast<qsizetype>(connectionTable().size()));
  const auto wire = [this](const QObject* sender, const QObject* receiver,
                           QMetaObject::Connection connection) {
    wiredConnections.rows.append({sender, receiver, connection});
  };
  const auto isBuilt = [this](FirstUse which) {
    if (which == FirstUse::Options)
      return globalOptionsDialog.ifBuilt() != nullptr;
    return which == FirstUse::Study ? configureStudyDialog.ifBuilt() != nullptr
                                    : calculateDialog.ifBuilt() != nullptr;
  };
  const auto whenBuilt = [this](FirstUse which, std::function<void()> step) {
    if (which == FirstUse::Study)
      configureStudyDialog.whenBuilt([step](auto*) { step(); });
    else if (which == FirstUse::Options)
      globalOptionsDialog.whenBuilt([step](auto*) { step(); });
    else
      calculateDialog.whenBuilt([step](auto*) { step(); });
  };
  // A row naming a dialog built on first use. Its sender in that dialog: the row is made once the
  // dialog is built. Its sender living from the start: the signal reaches the dialog through the
  // window (building it when the signal first comes) until it is built, then directly.
  const auto wireFirstUse = [&](const char* senderText, const char* receiverText,
                                std::function<WiredConnection()> direct,
                                std::function<WiredConnection()> relayed) {
    const FirstUse bySender = firstUseNamed(senderText);
    const FirstUse byReceiver = firstUseNamed(receiverText);
    const qsizetype index = wiredConnections.rows.size();
    if (bySender == FirstUse::None && byReceiver == FirstUse::None) {
      wiredConnections.rows.append(direct());
    } else if (bySender == FirstUse::None) {
      if (isBuilt(byReceiver)) {
        wiredConnections.rows.append(direct());
      } else {
        wiredConnections.rows.append(relayed());
        // Built, the dialog takes the signal as if it had been there from the start.
        whenBuilt(byReceiver, [this, index, direct] {
          disconnect(wiredConnections.rows[index].connection);
          wiredConnections.rows[index] = direct();
        });
      }
    } else if (isBuilt(bySender)) {
      wiredConnections.rows.append(direct());
    } else {
      wiredConnections.rows.append({nullptr, nullptr, QMetaObject::Connection()});
      whenBuilt(bySender, [this, index, direct] { wiredConnections.rows[index] = direct(); });
    }
  };
#define VORNA_CONNECT(S, SC, SIG, ARGS, R, RC, SLOT)                                               \
  wireFirstUse(                                                                                    \
      #S, #R,                                                                                      \
      [this] {                                                                                     \
        return WiredConnection{S, R, connect(S, &SC::SIG, R, &RC::SLOT)};                          \
      },                                                                                           \
      [this] {                                                                                     \
        return WiredConnection{S, this,                                                            \
                               connect(S, &SC::SIG, this,                                          \
                                       relayToFirstUse(                                            \
                                           &SC::SIG, [this]() -> RC* { return R; }, &RC::SLOT))};  \
      });
#define VORNA_FUNCTOR(S, SC, SIG, ARGS, R, SLOT, ...)                                              \
  wire(S, R, connect(S, &SC::SIG, R, __VA_ARGS__));
  // The owner already connects it; a second connection would run the slot twice per signal.
#define VORNA_OWNED(S, SC, SIG, ARGS, R, RC, SLOT) wire(S, R, QMetaObject::Connection());
#include "mainwindow/connectiontable.inc"
#undef VORNA_CONNECT
#undef VORNA_FUNCTOR
#undef VORNA_OWNED
  wiredConnections.completeRows = [this] {
    configureStudyDialog.get();
    calculateDialog.get();
    globalOptionsDialog.get();
  };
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
