// The average view's axes look as the EEG view draws it (the navigator's colours, line widths and
// styles, fonts and group scaling; the dialog's tick locations and arrow heads) and the 3D
// viewer's legend texts. Each slot acts at once on the live component; a component the main
// window has not handed over is left out.
#include "dialogs/qvornaconfigurestudydialog.h"

#include "docks/qvornanavigator.h"
#include "shell/userdialogs.h"
#include "viewer3d/qvornaglviewer.h"
#include "views/qvornaeegview.h"

#include <QtGui/QPixmap>

namespace QVornaDialogs {

namespace {

using AxesNavigator = QVornaDockWidgets::QVornaNavigator;

// Paints a 16 by 16 pixel square filled with the colour. The colour buttons show their current
// setting this way, for the axes as well as the 3D viewer's legend texts.
QIcon axesLookSwatch(const QColor& colour) {
  QPixmap swatch(16, 16);
  swatch.fill(colour);
  return QIcon(swatch);
}

// An empty pointer yields a default QColor, which is invalid, so the picker can be opened even
// when the navigator holds no pen for that element.
QColor axesPenColour(const std::unique_ptr<QPen>& pen) { return pen ? pen->color() : QColor(); }
// The same fallback as for pens, for elements the navigator holds as a bare colour: background,
// baseline and the two caption fonts.
QColor axesHeldColour(const std::unique_ptr<QColor>& colour) { return colour ? *colour : QColor(); }

// The ten colour buttons: the button, its picker's title, the navigator's current colour and its
// setter.
struct AxesColourElement {
  // A pointer to member rather than a widget pointer, because the table is static and shared. The
  // button is only resolved against a dialog through this->*e.button.
  QToolButton* Ui::QVornaOptions::*button;
  const char* title;
  // Reading goes through a function because the navigator keeps some colours inside a QPen and
  // others as a separate QColor. This hides the difference from chooseAxesColour.
  QColor (*current)(const AxesNavigator&);
  void (AxesNavigator::*store)(const QColor&);
};
// These values index kAxesColourElements, counting from 0, so both lists must keep the same order.
// AxesGridColour is 7 and picks the eighth entry, the one with axesGridLineColorButton. An
// enumerator inserted here without a matching entry would shift every later button to the wrong
// element.
enum AxesColourIndex {
  AxesBackgroundColour,
  AxesBaselineColour,
  AxesFrameColour,
  AxesZeroLineColour,
  AxesTickColour,
  AxesTriggerColour,
  AxesCursorColour,
  AxesGridColour,
  AxesTitleFontColour,
  AxesTickCaptionFontColour
};
// Entries follow the order of AxesColourIndex. The lambdas capture nothing, which lets them
// convert to the plain function pointers of the struct. Titles are stored as source text and
// passed to tr() only when a picker opens.
const AxesColourElement kAxesColourElements[] = {
    {&Ui::QVornaOptions::axesBackGroundColorButton, QT_TR_NOOP("Choose the axes background colour"),
     [](const AxesNavigator& n) { return axesHeldColour(n.AxesBackGroundColor); },
     &AxesNavigator::setAxesBackgroundColor},
    {&Ui::QVornaOptions::axesBaselineColorButton, QT_TR_NOOP("Choose the baseline colour"),
     [](const AxesNavigator& n) { return axesHeldColour(n.AxesBaselineColor); },
     &AxesNavigator::setAxesBaselineColor},
    {&Ui::QVornaOptions::axesFrameLinerColorButton, QT_TR_NOOP("Choose the frame colour"),
     [](const AxesNavigator& n) { return axesPenColour(n.AxesFramePen); },
     &AxesNavigator::setAxesFrameColor},
    {&Ui::QVornaOptions::axesAxesLineColorButton, QT_TR_NOOP("Choose the zero line colour"),
     [](const AxesNavigator& n) { return axesPenColour(n.AxesAxesPen); },
     &AxesNavigator::setAxesZeroLineColor},
    {&Ui::QVornaOptions::axesTickColorButton, QT_TR_NOOP("Choose the tick colour"),
     [](const AxesNavigator& n) { return axesPenColour(n.AxesTickPen); },
     &AxesNavigator::setAxesTickColor},
    {&Ui::QVornaOptions::axesTriggerLinerColorButton, QT_TR_NOOP("Choose the trigger line colour"),
     [](const AxesNavigator& n) { return axesPenColour(n.AxesTriggerPen); },
     &AxesNavigator::setAxesTriggerColor},
    {&Ui::QVornaOptions::axesCursorLinerColorButton, QT_TR_NOOP("Choose the cursor line colour"),
     [](const AxesNavigator& n) { return axesPenColour(n.AxesCursorPen); },
     &AxesNavigator::setAxesCursorColor},
    {&Ui::QVornaOptions::axesGridLineColorButton, QT_TR_NOOP("Choose the grid colour"),
     [](const AxesNavigator& n) { return axesPenColour(n.AxesGridPen); },
     &AxesNavigator::setAxesGridColor},
    {&Ui::QVornaOptions::axesTitleFontColorButton, QT_TR_NOOP("Choose the axis title colour"),
     [](const AxesNavigator& n) { return axesHeldColour(n.AxesTitleFontColor); },
     &AxesNavigator::setAxesTitleFontColor},
    {&Ui::QVornaOptions::axesTickCaptionFontColorButton,
     QT_TR_NOOP("Choose the tick caption colour"),
     [](const AxesNavigator& n) { return axesHeldColour(n.AxesTickCaptionFontColor); },
     &AxesNavigator::setAxesTickCaptionFontColor},
};

constexpr int kAxesArrowTypes = 4; // none, one end, the other end, both

} // namespace

// Shared last step of the slots that change how the axes are drawn: they store the new value
// first, then call this so that the view draws with it.
void QVornaConfigureStudyDialog::repaintEegView() {
  // Without an EEG view there is nothing to redraw, so callers need no check of their own. A value
  // they have already stored stays stored.
  if (links.eegView)
    links.eegView->refreshPixmap(nullptr, false);
}

// --- Colours -----------------------------------------------------------------------------------
void QVornaConfigureStudyDialog::chooseAxesColour(int element) {
  // The navigator owns the colours being edited. Without one the picker is not even opened, as
  // there would be nowhere to store the choice.
  AxesNavigator* navigator = links.navigator.data();
  if (!navigator)
    return;
  // The index is not range checked, so callers must pass an AxesColourIndex value.
  const AxesColourElement& e = kAxesColourElements[element];
  // Opens the picker on the colour now in use, which is an invalid QColor if the navigator holds
  // none for this element.
  const QColor colour = QVornaUi::chooseColor(this, e.current(*navigator), tr(e.title));
  // An invalid colour means no choice was made. Returning here leaves the swatch, the navigator
  // and the view as they were, so button and stored colour stay in step.
  if (!colour.isValid())
    return;
  (this->*e.button)->setIcon(axesLookSwatch(colour));
  (navigator->*e.store)(colour);
  repaintEegView();
}

// This slot and the nine after it differ only in the enumerator they pass. The work is done in
// chooseAxesColour.
void QVornaConfigureStudyDialog::OnVIEWAVERAGEAxesBackGroundColorButton() {
  chooseAxesColour(AxesBackgroundColour);
}
void QVornaConfigureStudyDialog::OnVIEWAVERAGEAxesBaslineColorButton() {
  chooseAxesColour(AxesBaselineColour);
}
void QVornaConfigureStudyDialog::OnVIEWAVERAGEAxesFrameLinerColorButton() {
  chooseAxesColour(AxesFrameColour);
}
// The zero line goes by two names: its button is axesAxesLineColorButton and its pen AxesAxesPen,
// while the setter and the enumerator say zero line.
void QVornaConfigureStudyDialog::OnVIEWAVERAGEAxesZeroLineColorButton() {
  chooseAxesColour(AxesZeroLineColour);
}
void QVornaConfigureStudyDialog::OnVIEWAVERAGEAxesTickColorButton() {
  chooseAxesColour(AxesTickColour);
}
void QVornaConfigureStudyDialog::OnVIEWAVERAGEAxesTriggerLinerColorButton() {
  chooseAxesColour(AxesTriggerColour);
}
void QVornaConfigureStudyDialog::OnVIEWAVERAGEAxesCursorLinerColorButton() {
  chooseAxesColour(AxesCursorColour);
}
void QVornaConfigureStudyDialog::OnVIEWAVERAGEAxesGridColorButton() {
  chooseAxesColour(AxesGridColour);
}
void QVornaConfigureStudyDialog::OnVIEWAVERAGEAxesTitleFontColorButton() {
  chooseAxesColour(AxesTitleFontColour);
}
void QVornaConfigureStudyDialog::OnVIEWAVERAGEAxesTickCaptionFontColorButton() {
  chooseAxesColour(AxesTickCaptionFontColour);
}

// --- Line widths and styles --------------------------------------------------------------------
void QVornaConfigureStudyDialog::openAxesLineMenu(QAbstractButton* button, const char* key) {
  // The menus' actions carry only a width or style number, so the key and button are remembered
  // here for selectAxesLineWidth and selectAxesLineStyle. Both must be set before the menu pops
  // up, or a choice would go to the line edited previously.
  lineMenuSettingKey = QLatin1String(key);
  lineMenuButton = button;
  // The end of the key selects the menu: "FrameLineWidth" opens the width menu, "FrameLineStyle"
  // the style menu. A new key must keep one of the endings LineWidth or LineStyle, since the
  // select methods test for those.
  if (lineMenuSettingKey.endsWith(QLatin1String("Width")))
    popupLineWidthMenu(button);
  else
    popupLineStyleMenu(button);
}

// Each of these slots pairs a button with the key handed on to the navigator's setter. The key
// names the line and the property, for example "GridLineStyle".
void QVornaConfigureStudyDialog::OnVIEWAVERAGEAxesFrameLineWidthButton() {
  openAxesLineMenu(axesFrameLineWidthButton, "FrameLineWidth");
}
void QVornaConfigureStudyDialog::OnVIEWAVERAGEAxesFrameLineStyleButton() {
  openAxesLineMenu(axesFrameLineStyleButton, "FrameLineStyle");
}
// The widgets named AxesAxes use keys that start with ZeroLine. The key, not the widget name,
// decides which line is changed.
void QVornaConfigureStudyDialog::OnVIEWAVERAGEAxesAxesLineWidthButton() {
  openAxesLineMenu(axesAxesLineWidthButton, "ZeroLineWidth");
}
void QVornaConfigureStudyDialog::OnVIEWAVERAGEAxesAxesLineStyleButton() {
  openAxesLineMenu(axesAxesLineStyleButton, "ZeroLineStyle");
}
void QVornaConfigureStudyDialog::OnVIEWAVERAGEAxesTickLineWidthButton() {
  openAxesLineMenu(axesTickLineWidthButton, "TickLineWidth");
}
void QVornaConfigureStudyDialog::OnVIEWAVERAGEAxesTickLineStyleButton() {
  openAxesLineMenu(axesTickLineStyleButton, "TickLineStyle");
}
void QVornaConfigureStudyDialog::OnVIEWAVERAGEAxesTriggerLineWidthButton() {
  openAxesLineMenu(axesTriggerLineWidthButton, "TriggerLineWidth");
}
void QVornaConfigureStudyDialog::OnVIEWAVERAGEAxesTriggerLineStyleButton() {
  openAxesLineMenu(axesTriggerLineStyleButton, "TriggerLineStyle");
}
void QVornaConfigureStudyDialog::OnVIEWAVERAGEAxesGridLineWidthButton() {
  openAxesLineMenu(axesGridLineWidthButton, "GridLineWidth");
}
void QVornaConfigureStudyDialog::OnVIEWAVERAGEAxesGridLineStyleButton() {
  openAxesLineMenu(axesGridLineStyleButton, "GridLineStyle");
}
void QVornaConfigureStudyDialog::OnVIEWAVERAGEAxesCursorLineWidthButton() {
  openAxesLineMenu(axesCursorLineWidthButton, "CursorLineWidth");
}
void QVornaConfigureStudyDialog::OnVIEWAVERAGEAxesCursorLineStyleButton() {
  openAxesLineMenu(axesCursorLineStyleButton, "CursorLineStyle");
}

// A choice from the other menu than the one last opened (or before any) changes nothing.
void QVornaConfigureStudyDialog::selectAxesLineWidth(int width) {
  AxesNavigator* navigator = links.navigator.data();
  // The key left by openAxesLineMenu must name a width. With "GridLineStyle" still held, a width
  // number would otherwise reach the navigator under a style key.
  if (!navigator || !lineMenuSettingKey.endsWith(QLatin1String("LineWidth")))
    return;
  navigator->setAxesLineWidth(width, lineMenuSettingKey);
  // Listed by width so that width - 1 is the index: width 3 takes entries[2], which is
  // actionLineWidth3. Width must therefore lie in 1 to 7, as the slots below guarantee.
  QAction* const entries[] = {actionLineWidth1, actionLineWidth2, actionLineWidth3,
                              actionLineWidth4, actionLineWidth5, actionLineWidth6,
                              actionLineWidth7};
  // The button that opened the menu takes over the icon of the chosen entry, so it shows the
  // current width.
  if (lineMenuButton)
    lineMenuButton->setIcon(entries[width - 1]->icon());
}

void QVornaConfigureStudyDialog::selectAxesLineStyle(int entry) {
  AxesNavigator* navigator = links.navigator.data();
  // The counterpart of the test in selectAxesLineWidth: only a key ending in LineStyle lets a
  // style number through.
  if (!navigator || !lineMenuSettingKey.endsWith(QLatin1String("LineStyle")))
    return;
  // Entries 1 .. 5 are the pen styles solid to dash-dot-dot, in Qt's order.
  navigator->setAxesLineStyle(entry, lineMenuSettingKey);
  // Indexed by entry - 1, so entry 5 takes entries[4], actionLineStyle5. Only 1 to 5 are valid.
  QAction* const entries[] = {actionLineStyle1, actionLineStyle2, actionLineStyle3,
                              actionLineStyle4, actionLineStyle5};
  if (lineMenuButton)
    lineMenuButton->setIcon(entries[entry - 1]->icon());
}

// The menu actions are shared by all the axes lines, so these slots pass just the number. Which
// line it applies to comes from the key stored when the menu was opened.
void QVornaConfigureStudyDialog::onVIEWAVERAGESelectLineWidth1() { selectAxesLineWidth(1); }
void QVornaConfigureStudyDialog::onVIEWAVERAGESelectLineWidth2() { selectAxesLineWidth(2); }
void QVornaConfigureStudyDialog::onVIEWAVERAGESelectLineWidth3() { selectAxesLineWidth(3); }
void QVornaConfigureStudyDialog::onVIEWAVERAGESelectLineWidth4() { selectAxesLineWidth(4); }
void QVornaConfigureStudyDialog::onVIEWAVERAGESelectLineWidth5() { selectAxesLineWidth(5); }
void QVornaConfigureStudyDialog::onVIEWAVERAGESelectLineWidth6() { selectAxesLineWidth(6); }
void QVornaConfigureStudyDialog::onVIEWAVERAGESelectLineWidth7() { selectAxesLineWidth(7); }
void QVornaConfigureStudyDialog::onVIEWAVERAGESelectLineStyle1() { selectAxesLineStyle(1); }
void QVornaConfigureStudyDialog::onVIEWAVERAGESelectLineStyle2() { selectAxesLineStyle(2); }
void QVornaConfigureStudyDialog::onVIEWAVERAGESelectLineStyle3() { selectAxesLineStyle(3); }
void QVornaConfigureStudyDialog::onVIEWAVERAGESelectLineStyle4() { selectAxesLineStyle(4); }
void QVornaConfigureStudyDialog::onVIEWAVERAGESelectLineStyle5() { selectAxesLineStyle(5); }

// --- Group scaling and fonts -------------------------------------------------------------------
void QVornaConfigureStudyDialog::OnVIEWAVERAGEGroupAxesScalingSpin(double value) {
  // The value goes straight into the navigator's field, with no clamping or conversion here.
  if (links.navigator)
    links.navigator->viewScaleFactor = value;
  repaintEegView();
}

void QVornaConfigureStudyDialog::chooseAxesFont(bool title) {
  AxesNavigator* navigator = links.navigator.data();
  if (!navigator)
    return;
  // A borrowed pointer: the navigator keeps ownership of the font, and writing through it changes
  // the navigator's own object in place.
  QFont* held = title ? navigator->AxesTitleFont.get() : navigator->AxesTickCaptionFont.get();
  // With no font object there is neither a starting value for the picker nor a place to store the
  // result.
  if (!held)
    return;
  const std::optional<QFont> chosen = QVornaUi::chooseFont(
      this, *held, title ? tr("Choose the axis title font") : tr("Choose the tick caption font"));
  // An empty optional means no font was chosen; font, stored size and combo box all keep their
  // state.
  if (!chosen)
    return;
  *held = *chosen;
  // A font sized in pixels has no point size to keep.
  if (chosen->pointSize() > 0)
    (title ? navigator->titleFontSize : navigator->tickCaptionFontSize) = chosen->pointSize();
  (title ? axesTitleFontComboBox : tickcaptionFontComboBox)->setFont(*chosen);
  // Comes after both the font and its separately kept point size are updated, so the redraw finds
  // the two in agreement.
  repaintEegView();
}

void QVornaConfigureStudyDialog::OnVIEWAVERAGEAxesTitleFontComboBoxActivated() {
  chooseAxesFont(true);
}
void QVornaConfigureStudyDialog::OnVIEWAVERAGEAxesTickCaptionFontComboBoxActivated() {
  chooseAxesFont(false);
}

// --- Tick locations and arrow heads ------------------------------------------------------------
// The row's radio buttons are not exclusive in the form: the slot keeps one of them checked.
void QVornaConfigureStudyDialog::setTickLocation(bool yRow, int location) {
  // The array position is the location number: 0 left, 1 trigger, 2 right for the y row, and 0
  // bottom, 1 zero line, 2 top for the x row. The slots below pass these numbers, so the order
  // must not change.
  QRadioButton* const yRadios[] = {yTickLocationLeftRadio, yTickLocationTriggerRadio,
                                   yTickLocationRightRadio};
  QRadioButton* const xRadios[] = {xTickLocationBottomRadio, xTickLocationZeroLineRadio,
                                   xTickLocationTopRadio};
  QRadioButton* const* row = yRow ? yRadios : xRadios;
  // Every button is set, including the one just clicked, because a click on a checked
  // non-exclusive button unchecks it. For location 1 in the y row, left and right are cleared and
  // trigger is checked.
  for (int i = 0; i < 3; ++i)
    row[i]->setChecked(i == location);
  (yRow ? yTickLocation : xTickLocation) = location;
  // The location is held by the dialog, not the navigator, so this works without a navigator.
  repaintEegView();
}

void QVornaConfigureStudyDialog::OnVIEWAVERAGEYTickLocationLeftRadio() { setTickLocation(true, 0); }
void QVornaConfigureStudyDialog::OnVIEWAVERAGEYTickLocationTriggerRadio() {
  setTickLocation(true, 1);
}
void QVornaConfigureStudyDialog::OnVIEWAVERAGEYTickLocationRightRadio() {
  setTickLocation(true, 2);
}
void QVornaConfigureStudyDialog::OnVIEWAVERAGEXTickLocationBottomRadio() {
  setTickLocation(false, 0);
}
void QVornaConfigureStudyDialog::OnVIEWAVERAGEXTickLocationZeroLineRadio() {
  setTickLocation(false, 1);
}
void QVornaConfigureStudyDialog::OnVIEWAVERAGEXTickLocationTopRadio() { setTickLocation(false, 2); }

void QVornaConfigureStudyDialog::OnVIEWAVERAGEYAxisLineEndArrowCombo(int index) {
  // Only 0 to 3 are accepted. A combo box reports -1 when nothing is selected, and then the
  // previous arrow type is kept.
  if (index >= 0 && index < kAxesArrowTypes)
    yAxisArrowType = index;
  repaintEegView();
}

// Same range rule as for the y axis, stored separately so that the two axes can carry different
// arrow heads.
void QVornaConfigureStudyDialog::OnVIEWAVERAGEXAxisLineEndArrowCombo(int index) {
  if (index >= 0 && index < kAxesArrowTypes)
    xAxisArrowType = index;
  repaintEegView();
}

// --- The 3D viewer's legend texts --------------------------------------------------------------
void QVornaConfigureStudyDialog::chooseLegendFont(bool latency) {
  QVornaDockWidgets::QVornaGLViewer* viewer = links.glViewer.data();
  if (!viewer)
    return;
  // A reference, so the assignment below changes the viewer's own font. The flag selects between
  // the latency text and the colorbar captions.
  QFont& held = latency ? viewer->m_latencyFont : viewer->m_legendCaptionFont;
  const std::optional<QFont> chosen = QVornaUi::chooseFont(
      this, held,
      latency ? tr("Choose the latency font") : tr("Choose the colorbar captions font"));
  if (!chosen)
    return;
  // Reached only with an actual choice. The button then takes the same font and serves as a
  // preview of it.
  held = *chosen;
  (latency ? latencyFontButton : colorbarCaptionsFontButton)->setFont(*chosen);
}

void QVornaConfigureStudyDialog::chooseLegendColour(bool latency) {
  QVornaDockWidgets::QVornaGLViewer* viewer = links.glViewer.data();
  if (!viewer)
    return;
  // Must stay a reference: with a copy, setColor at the end would leave the viewer's pen
  // untouched.
  QPen& pen = latency ? viewer->m_latencyPen : viewer->m_legendCaptionPen;
  const QColor colour = QVornaUi::chooseColor(this, pen.color(),
                                              latency ? tr("Choose the latency colour")
                                                      : tr("Choose the colorbar captions colour"));
  // As with the axes colours, an invalid colour leaves both the button's swatch and the pen alone.
  if (!colour.isValid())
    return;
  (latency ? latencyFontColorButton : colorbarCaptionsFontColorButton)
      ->setIcon(axesLookSwatch(colour));
  // Replaces only the colour; the pen's width and style are kept.
  pen.setColor(colour);
}

// In these four slots true stands for the latency text and false for the colorbar captions.
void QVornaConfigureStudyDialog::OnVIEWAVERAGELatencyFontButton() { chooseLegendFont(true); }
void QVornaConfigureStudyDialog::OnVIEWAVERAGEColorbarCaptionsFontButton() {
  chooseLegendFont(false);
}
void QVornaConfigureStudyDialog::OnVIEWAVERAGELatencyFontColorButton() { chooseLegendColour(true); }
void QVornaConfigureStudyDialog::OnVIEWAVERAGEColorbarCaptionsFontColorButton() {
  chooseLegendColour(false);
}

} // namespace QVornaDialogs
