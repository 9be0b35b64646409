// Where dialogs open, and their remembered window geometry.
#include "dialogs/dialoggeometry.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtCore/QSettings>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLayout>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTabWidget>

#include <algorithm>
#include <vector>

namespace QVornaDialogs {

namespace {

QPointer<QWidget>& programWindow() {
  static QPointer<QWidget> window;
  return window;
}

// The window a dialog opens over: its parent's window when that is shown, else the program's
// main window when that is shown (dialogs the program makes without a parent belong to it).
QWidget* anchorOf(const QWidget& dialog) {
  if (QWidget* parent = dialog.parentWidget()) {
    QWidget* window = parent->window();
    if (window != &dialog && window->isVisible())
      return window;
  }
  QWidget* main = programWindow();
  return main && main != &dialog && main->isVisible() ? main : nullptr;
}

// The screen a dialog opens on: its anchor window's, else its own, else the primary one.
QScreen* screenOf(const QWidget& dialog) {
  const QWidget* anchor = anchorOf(dialog);
  QScreen* screen = anchor ? anchor->screen() : dialog.screen();
  return screen ? screen : QGuiApplication::primaryScreen();
}

// What the window frame adds to the dialog's size. A dialog never shown has no frame yet: it gets
// the frame its anchor window has.
QSize frameExtent(const QWidget& dialog) {
  const QSize frame = dialog.frameGeometry().size() - dialog.size();
  if (!frame.isNull())
    return frame;
  const QWidget* anchor = anchorOf(dialog);
  return anchor ? anchor->frameGeometry().size() - anchor->size() : frame;
}

bool insideScreen(const QWidget& dialog) {
  const QScreen* screen = screenOf(dialog);
  return !screen || screen->availableGeometry().contains(QRect(
                        dialog.frameGeometry().topLeft(), dialog.size() + frameExtent(dialog)));
}

// Marks of a dialog that opens at its form's height (openAtFormsHeight), and of one sized so.
constexpr char kOpensAtFormsHeight[] = "vornaOpensAtFormsHeight";
constexpr char kSizedToForm[] = "vornaSizedToForm";
// The size sizeToForm gave: a dialog shorter than that the user made so.
constexpr char kFormSize[] = "vornaFormSize";
// Only the place of a geometry shared with another dialog was restored, not a size of its own.
constexpr char kPlaceOnly[] = "vornaPlaceOnly";

// How much taller than its room the content of a scroll area that scrollWhereTaller made is.
int scrolledShortfall(const QWidget& dialog) {
  int shortfall = 0;
  for (const QScrollArea* scroll : dialog.findChildren<QScrollArea*>()) {
    const QWidget* content = scroll->widget();
    if (content && scroll->property(kOpensAtFormsHeight).isValid() && scroll->isVisibleTo(&dialog))
      shortfall = std::max(shortfall, content->height() - scroll->viewport()->height());
  }
  return shortfall;
}

// The form's height: its layout's size hint, grown by what its scrolled pages lack, within the
// screen. The scroll areas' own hints count a few lines only; the page shown needs its whole
// height. Nested areas get their room in turn, so a few rounds.
void sizeToForm(QWidget& dialog, int room) {
  int height = std::max(dialog.sizeHint().height(), dialog.minimumSizeHint().height());
  if (const QLayout* own = dialog.layout(); own && own->hasHeightForWidth())
    height = std::max(height, own->totalHeightForWidth(dialog.width()));
  const auto bounded = [&](int h) {
    return std::clamp(std::min(h, room), dialog.minimumHeight(),
                      std::max(dialog.minimumHeight(), dialog.maximumHeight()));
  };
  height = bounded(height);
  for (int round = 0; round < 6; ++round) {
    dialog.resize(dialog.width(), height);
    const int grown = bounded(height + std::max(0, scrolledShortfall(dialog)));
    if (grown == height)
      break;
    height = grown;
  }
  dialog.setProperty(kFormSize, dialog.size());
}

// A page taller than the one the dialog opened at grows the dialog as far as the screen allows,
// unless the user made it shorter; a shorter page leaves it as it is.
void growToPageShown(QWidget& dialog) {
  if (!dialog.isVisible() || dialog.height() < dialog.property(kFormSize).toSize().height())
    return;
  const QScreen* screen = screenOf(dialog);
  if (!screen || scrolledShortfall(dialog) <= 0)
    return;
  const QRect free = screen->availableGeometry();
  const int room = free.height() - frameExtent(dialog).height();
  if (room <= dialog.height())
    return;
  const int before = dialog.height();
  sizeToForm(dialog, room);
  if (dialog.height() < before) {
    dialog.resize(dialog.width(), before);
    dialog.setProperty(kFormSize, dialog.size());
  }
  // Where it stands, moved up only as far as the grown part needs to stay on the screen.
  const QPoint at = dialog.frameGeometry().topLeft();
  const int whole = dialog.height() + frameExtent(dialog).height();
  const int top = std::clamp(at.y(), free.top(), std::max(free.top(), free.bottom() + 1 - whole));
  if (top != at.y())
    dialog.move(at.x(), top);
}

// Keeps the content of a scroll area as wide as the room (at least as wide as it must be) and as
// tall as the room or, where that is more, as the page shown needs: a short page shows no scroll
// bar, a tall one scrolls.
class ScrolledContentFit : public QObject {
public:
  ScrolledContentFit(QScrollArea& scrollArea, QWidget& scrolled)
      : QObject(&scrollArea), scroll(&scrollArea), content(&scrolled),
        stack(qobject_cast<QStackedWidget*>(&scrolled)),
        tabs(qobject_cast<QTabWidget*>(&scrolled)) {
    for (int i = 0, count = pageCount(); i < count; ++i)
      pages.emplace_back(pageAt(i), pageAt(i)->sizePolicy().verticalPolicy());
    scroll->viewport()->installEventFilter(this);
    content->installEventFilter(this);
    // A tab widget's pages sit in its inner stack: its signal, not one more connection of the
    // form's widget.
    if (const auto* pageStack = stack ? stack : tabs ? tabs->findChild<QStackedWidget*>() : nullptr)
      connect(pageStack, &QStackedWidget::currentChanged, this, &ScrolledContentFit::pageShown);
    // Only the height scrolls: the content is never narrower than it must be.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pageShown();
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if ((watched == scroll->viewport() && event->type() == QEvent::Resize) ||
        (watched == content && event->type() == QEvent::LayoutRequest))
      fit();
    return false;
  }

private:
  int pageCount() const { return stack ? stack->count() : tabs ? tabs->count() : 0; }
  QWidget* pageAt(int i) const { return stack ? stack->widget(i) : tabs->widget(i); }
  QWidget* shownPage() const {
    return stack ? stack->currentWidget() : tabs ? tabs->currentWidget() : nullptr;
  }

  // The pages not shown need no height (the minimum size of a stack is that of its tallest
  // page otherwise).
  void pageShown() {
    const QWidget* shown = shownPage();
    for (const auto& [page, own] : pages) {
      if (!page)
        continue;
      QSizePolicy policy = page->sizePolicy();
      policy.setVerticalPolicy(page == shown ? own : QSizePolicy::Ignored);
      page->setSizePolicy(policy);
    }
    fit();
    // Once the page is laid out.
    QTimer::singleShot(0, this, [this] {
      if (QWidget* window = scroll->window(); window && window->property(kSizedToForm).toBool())
        growToPageShown(*window);
    });
  }

  static int neededHeight(const QWidget& widget, int width) {
    const int least = widget.minimumSizeHint().height();
    return widget.hasHeightForWidth() ? std::max(least, widget.heightForWidth(width)) : least;
  }

  void fit() {
    if (fitting || !content)
      return;
    fitting = true;
    // As wide as the content must be, with room for the scroll bar beside it.
    scroll->setMinimumWidth(content->minimumSizeHint().width() +
                            scroll->verticalScrollBar()->sizeHint().width() +
                            2 * scroll->frameWidth());
    const QSize room = scroll->viewport()->size();
    const int width = std::max(room.width(), content->minimumSizeHint().width());
    int height = content->minimumSizeHint().height();
    if (const QWidget* page = stack ? stack->currentWidget() : nullptr)
      height = std::max(height, neededHeight(*page, width));
    else if (!stack && !tabs)
      height = neededHeight(*content, width);
    content->resize(width, std::max(room.height(), height));
    fitting = false;
  }

  QScrollArea* scroll;
  QPointer<QWidget> content;
  QStackedWidget* stack;
  QTabWidget* tabs;
  std::vector<std::pair<QPointer<QWidget>, QSizePolicy::Policy>> pages;
  bool fitting = false;
};

// Centres each dialog as it opens. The show event comes before the window is mapped; a message
// box fixes its size in its own show handler, so a resize until the window is shown to its parent
// centres it again.
class DialogCentring : public QObject {
public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
    case QEvent::Show: {
      if (!watched->isWidgetType())
        break;
      auto* widget = static_cast<QWidget*>(watched);
      if (!widget->isWindow() || !qobject_cast<QDialog*>(widget))
        break;
      // Never opened and no geometry of its own restored (which moves it): as tall as its form
      // needs, not as its form file.
      const bool restored =
          widget->testAttribute(Qt::WA_Moved) && !widget->property(kPlaceOnly).toBool();
      if (widget->property(kOpensAtFormsHeight).toBool() && !restored &&
          !widget->property(kSizedToForm).toBool()) {
        widget->setProperty(kSizedToForm, true);
        if (const QScreen* screen = screenOf(*widget))
          sizeToForm(*widget, screen->availableGeometry().height() - frameExtent(*widget).height());
      }
      // A place of its own (restored or moved) is kept where the window fits there; one left
      // on a larger screen or by a larger form is centred again.
      if (!widget->testAttribute(Qt::WA_Moved) || !insideScreen(*widget)) {
        opening = widget;
        place(*widget);
      }
      break;
    }
    case QEvent::Resize:
      if (opening && watched == opening.data())
        place(*opening);
      break;
    case QEvent::ShowToParent:
      if (watched == opening.data()) {
        // Not a position of its own: the next opening centres it again.
        opening->setAttribute(Qt::WA_Moved, false);
        opening = nullptr;
      }
      break;
    default:
      break;
    }
    return false;
  }

private:
  static void place(QWidget& dialog) {
    // A window without a parent would be put in the screen's middle by the platform as it is
    // mapped: it belongs to the window it opens over.
    QWidget* anchor = anchorOf(dialog);
    if (!dialog.parentWidget() && anchor && dialog.windowHandle() && anchor->windowHandle())
      dialog.windowHandle()->setTransientParent(anchor->windowHandle());
    fitIntoScreen(dialog);
    // Moved until it is shown: the dialog's own show handler, which comes after this filter,
    // would otherwise place it again by a guess at the window frame (10 by 40 pixels where the
    // platform reports none) and against the screen's top where it is tall.
    centreOnParent(dialog);
  }
  QPointer<QWidget> opening;
};

} // namespace

void centreOnParent(QWidget& dialog) {
  const QWidget* anchor = anchorOf(dialog);
  const QScreen* screen = screenOf(dialog);
  if (!screen)
    return;
  const QRect free = screen->availableGeometry();
  const QSize frame = dialog.size() + frameExtent(dialog);
  const QPoint centre = anchor ? anchor->frameGeometry().center() : free.center();
  QPoint at(centre.x() - frame.width() / 2, centre.y() - frame.height() / 2);
  at.setX(std::max(free.left(), std::min(at.x(), free.right() + 1 - frame.width())));
  at.setY(std::max(free.top(), std::min(at.y(), free.bottom() + 1 - frame.height())));
  dialog.move(at);
}

void openAtFormsHeight(QDialog& dialog) { dialog.setProperty(kOpensAtFormsHeight, true); }

void growToLayout(QWidget& form) {
  if (!form.layout())
    return;
  form.ensurePolished();
  const QSize need = form.layout()->totalMinimumSize();
  const bool fixedWidth = form.minimumWidth() == form.maximumWidth();
  const bool fixedHeight = form.minimumHeight() == form.maximumHeight();
  form.setMaximumSize(form.maximumSize().expandedTo(need));
  if (fixedWidth)
    form.setMinimumWidth(form.maximumWidth());
  if (fixedHeight)
    form.setMinimumHeight(form.maximumHeight());
  form.resize(form.size().expandedTo(need));
}

void fitIntoScreen(QWidget& dialog) {
  const QScreen* screen = screenOf(dialog);
  if (!screen)
    return;
  const QSize room = screen->availableGeometry().size() - frameExtent(dialog);
  // The minimum size wins: a form that cannot be smaller keeps its size (its pages scroll).
  if (dialog.width() > room.width() || dialog.height() > room.height())
    dialog.resize(dialog.size().boundedTo(room));
}

QScrollArea* scrollWhereTaller(QWidget& content) {
  QWidget* holder = content.parentWidget();
  if (!holder)
    return nullptr;
  auto* splitter = qobject_cast<QSplitter*>(holder);
  QLayout* layout = splitter ? nullptr : holder->layout();
  if (!splitter && (!layout || layout->indexOf(&content) < 0))
    return nullptr;
  auto* scroll = new QScrollArea;
  scroll->setObjectName(content.objectName() + QStringLiteral("ScrollArea"));
  // Its page counts for the height a dialog opens at.
  scroll->setProperty(kOpensAtFormsHeight, true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setSizePolicy(content.sizePolicy());
  if (splitter)
    splitter->replaceWidget(splitter->indexOf(&content), scroll);
  else
    delete layout->replaceWidget(&content, scroll);
  // Sized by the fitting below, not by the scroll area: a page stack's own size hints count
  // every page, the hidden ones too.
  scroll->setWidgetResizable(false);
  scroll->setWidget(&content);
  // The dialog's background shows through, as before.
  content.setAutoFillBackground(false);
  scroll->viewport()->setAutoFillBackground(false);
  new ScrolledContentFit(*scroll, content);
  return scroll;
}

void centreDialogsAsTheyOpen(QWidget* mainWindow) {
  programWindow() = mainWindow;
  static QPointer<QObject> installed;
  QCoreApplication* app = QCoreApplication::instance();
  if (installed || !app)
    return;
  installed = new DialogCentring(app);
  app->installEventFilter(installed);
}

void restoreDialogGeometry(QWidget& dialog, const QString& key) {
  const QByteArray geometry = dialogMemoryStore().value(key).toByteArray();
  if (!geometry.isEmpty())
    dialog.restoreGeometry(geometry);
}

void saveDialogGeometry(const QWidget& dialog, const QString& key) {
  if (settingsStoresRetired())
    return;
  QSettings store = dialogMemoryStore();
  store.setValue(key, dialog.saveGeometry());
  store.sync();
}

int execWithSharedPlace(QDialog& dialog, const QString& placeKey, const QString& sizeKey) {
  const QSize before = dialog.size();
  const QSize own = dialogMemoryStore().value(sizeKey).toSize();
  const QByteArray geometry = dialogMemoryStore().value(placeKey).toByteArray();
  if (!geometry.isEmpty() && dialog.restoreGeometry(geometry) && !own.isValid())
    dialog.resize(before);
  if (own.isValid())
    dialog.resize(own);
  dialog.setProperty(kPlaceOnly, !own.isValid());
  const int result = dialog.QDialog::exec();
  saveDialogGeometry(dialog, placeKey);
  if (!settingsStoresRetired()) {
    QSettings store = dialogMemoryStore();
    store.setValue(sizeKey, dialog.size());
    store.sync();
  }
  return result;
}

int execWithStoredGeometry(QDialog& dialog, const QString& key) {
  restoreDialogGeometry(dialog, key);
  const int result = dialog.QDialog::exec();
  saveDialogGeometry(dialog, key);
  return result;
}

} // namespace QVornaDialogs
