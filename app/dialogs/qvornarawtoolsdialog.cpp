// The reduce-and-decimate dialog: the sample recording's channels, their rates and the divider.
#include "dialogs/qvornarawtoolsdialog.h"

#include "dialogs/dialoggeometry.h"
#include "docks/qvornabatchmanager.h"
#include "document/qvornadoc.h"
#include "formats/biosemiheaderfile.h"
#include "mainwindow/qvornamain.h"
#include "shell/channelconfiglookup.h"
#include "shell/dialogfont.h"
#include "shell/names.h"
#include "shell/userdialogs.h"
#include "widgets/numberentry.h"
#include "widgets/qvornarawtoolschannels.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTextStream>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QMessageBox>

namespace QVornaDialogs {

namespace {

// These column numbers follow the header labels in resetHeaders. The row loops below fetch their
// cells by them, so a new or moved column has to change in both places.
constexpr int kCheckColumn = 0;
constexpr int kNameColumn = 1;
constexpr int kRateColumn = 2;

// Shows the sum as well as its result: a rate of 2048 with divider 4 ends in the quotient 512. The
// divider must not be 0, which dividerAt guarantees for the callers here.
QString rateText(double rate, int divider) {
  return QStringLiteral("%1 / %2 = %3")
      .arg(QVornaWidgets::shownNumber(rate))
      .arg(divider)
      .arg(QVornaWidgets::shownNumber(rate / divider));
}

} // namespace

// Items 0 to 5 give 1, 2, 4, 8, 16 and 32 by shifting. Any other index, such as the -1 a combo box
// reports when nothing is selected, gives 1, so the result can be divided by without a test.
int QVornaRawToolsDialog::dividerAt(int index) { return index >= 0 && index < 6 ? 1 << index : 1; }

QVornaRawToolsDialog::QVornaRawToolsDialog(QWidget*, Qt::WindowFlags flags)
    : QDialog(nullptr, flags) {
  setupUi(this);
  applyDialogFont(this, children());
  connect(selectAllChannelsButton, &QPushButton::clicked, this,
          &QVornaRawToolsDialog::OnSelectAllChannels);
  connect(deselectAllChannelsButton, &QPushButton::clicked, this,
          &QVornaRawToolsDialog::OnDeselectAllChannels);
  connect(sampleFilePathBrowseButton, &QPushButton::clicked, this,
          &QVornaRawToolsDialog::OnBrowseSampleFile);
  // Connected after setupUi, so filling the form does not reach the slot, which works on
  // channelModel and needs it to exist.
  connect(globalSampleRateDividerCombo, &QComboBox::currentIndexChanged, this,
          &QVornaRawToolsDialog::OnGlobalSampleRateDivider);
  connect(loadSelectionListButton, &QPushButton::clicked, this,
          &QVornaRawToolsDialog::OnLoadSelectionListButton);
  channelModel = new QStandardItemModel(this);
  channelDelegate = new QVornaWidgets::QVornaRawToolsChannelsDelegate(this, channelModel);
  rawToolsChannelListTable->setModel(channelModel);
  rawToolsChannelListTable->setItemDelegate(channelDelegate);
  // One blank row stands in the table until a recording is listed. It holds no items, so item()
  // returns null for it; the loops below test for that, and checkedChannels finds nothing in it.
  channelModel->setRowCount(1);
  resetHeaders();
}

QVornaRawToolsDialog::~QVornaRawToolsDialog() = default;

// Needed again after each channelModel->clear(), which drops the columns and their labels together
// with the rows.
void QVornaRawToolsDialog::resetHeaders() {
  channelModel->setColumnCount(3);
  channelModel->setHorizontalHeaderLabels(
      {QStringLiteral(" "), QStringLiteral("name"), QStringLiteral("sample rate")});
}

int QVornaRawToolsDialog::exec() {
  restoreDialogGeometry(*this, geometryKey());
  fillFromSampleFile();
  const int result = QDialog::exec();
  // Reached whether the dialog was accepted or rejected. After "Run" it comes late: accept()
  // starts the batch from inside the modal loop, so the geometry is saved once that call has
  // returned.
  saveDialogGeometry(*this, geometryKey());
  return result;
}

// With no batch manager or an empty batch, the path and the table stay as the last use of the
// dialog left them.
void QVornaRawToolsDialog::fillFromSampleFile() {
  const QStringList batch = links.batchManager ? links.batchManager->batchList : QStringList();
  if (batch.isEmpty())
    return;
  listSampleFile(batch.front(), tr("Reduce & Decimate"));
}

bool QVornaRawToolsDialog::listSampleFile(const QString& path, const QString& road) {
  // Case-sensitive, as the batch's recordings are named.
  const QString suffix = QFileInfo(path).suffix();
  if (suffix == QLatin1String("RAW") || suffix == QLatin1String("gTEC")) {
    sampleFilePathEdit->setText(path);
    return true;
  }
  // True here means only that no header failed to read. The path field is not touched, and since
  // the comparison is case-sensitive, "x.BDF" ends here too.
  if (suffix != QLatin1String("bdf"))
    return true;
  sampleFilePathEdit->setText(path);
  bool error = false;
  vornaIo::vornaString message;
  const vornaFileTypes::vornaBiosemiHeader header =
      vornaFileTypes::ReadBiosemiHeader(&error, &message, vornaIo::vornaString(path));
  if (error) {
    QVornaUi::showMessage(this, QMessageBox::Critical, road, message.toQString(), QMessageBox::Ok);
    return false;
  }
  // Deletes the old items, which the model owns; the columns have to be set up again before the
  // new rows are filled.
  channelModel->clear();
  resetHeaders();
  QTableView* table = rawToolsChannelListTable;
  table->verticalHeader()->setDefaultSectionSize(20);
  const int count = header.signalCount;
  channelModel->setRowCount(count);
  // Every row shows the header's rate, that of the first signal.
  const double rate = header.samplingRate;
  for (int row = 0; row < count; ++row) {
    channelModel->setVerticalHeaderItem(row, new QStandardItem(QString::number(row + 1)));
    auto* check = new QStandardItem(QString());
    check->setCheckable(true);
    check->setCheckState(Qt::Checked);
    channelModel->setItem(row, kCheckColumn, check);
    // The header may hold fewer labels than signals. Such a row still appears, with a blank name,
    // instead of reading past the end of the list.
    const QString name = static_cast<std::size_t>(row) < header.labels.size()
                             ? header.labels[static_cast<std::size_t>(row)].toQString()
                             : QString();
    channelModel->setItem(row, kNameColumn, new QStandardItem(name));
    auto* rateItem = new QStandardItem(rateText(rate, 1));
    // The undivided rate stays with the cell, because the shown text changes with the divider.
    // Going from divider 4 to 2 on a rate of 2048 thus shows 512 and then 1024, with no rounding
    // carried over from the earlier text.
    rateItem->setData(rate, Qt::UserRole);
    channelModel->setItem(row, kRateColumn, rateItem);
  }
  table->horizontalHeader()->setStretchLastSection(true);
  table->horizontalHeader()->setMaximumHeight(20);
  table->setAlternatingRowColors(true);
  // Measures the cells, so it has to follow the filling of the rows.
  table->horizontalHeader()->resizeSections(QHeaderView::ResizeToContents);
  return true;
}

// Changes only the shown text, computed from the rate kept under Qt::UserRole. The divider is not
// remembered here: accept() reads it from the combo box again.
void QVornaRawToolsDialog::OnGlobalSampleRateDivider(int index) {
  const int divider = dividerAt(index);
  for (int row = 0; row < channelModel->rowCount(); ++row)
    if (QStandardItem* cell = channelModel->item(row, kRateColumn))
      cell->setText(rateText(cell->data(Qt::UserRole).toDouble(), divider));
}

// Asks `state` once for each row that has a check cell. The row number lets the caller decide by
// other cells of the same row, as the selection list does with the name.
void QVornaRawToolsDialog::setCheckStates(const std::function<Qt::CheckState(int row)>& state) {
  for (int row = 0; row < channelModel->rowCount(); ++row)
    if (QStandardItem* cell = channelModel->item(row, kCheckColumn))
      cell->setCheckState(state(row));
}

void QVornaRawToolsDialog::OnSelectAllChannels() {
  setCheckStates([](int) { return Qt::Checked; });
}

void QVornaRawToolsDialog::OnDeselectAllChannels() {
  setCheckStates([](int) { return Qt::Unchecked; });
}

void QVornaRawToolsDialog::OnLoadSelectionListButton() {
  const QString path = QVornaUi::chooseOpenFile(
      this, QStringLiteral("Select a text file to read selection from:"),
      defPathSetting(1, QString()), QStringLiteral("text files (*.txt)\nall files (*.*)"));
  // Words separated by any white space: one name per line, or several on one.
  QStringList selection;
  QFile file(path);
  if (!path.isEmpty() && file.open(QIODevice::ReadOnly | QIODevice::Text)) {
    QTextStream in(&file);
    while (!in.atEnd()) {
      QString word;
      in >> word;
      word = word.trimmed();
      // White space at the end of the file yields one last empty word. In the list it would match,
      // and so check, every row with a blank name.
      if (!word.isEmpty())
        selection.append(word);
    }
  }
  // The file replaces the present choice: a row whose name is not in it loses its check. Names
  // must match exactly, including case, and words that fit no row have no effect. A file with "Cz
  // Pz" leaves just the rows of those names checked.
  setCheckStates([&](int row) {
    const QStandardItem* name = channelModel->item(row, kNameColumn);
    return name && selection.contains(name->text()) ? Qt::Checked : Qt::Unchecked;
  });
}

void QVornaRawToolsDialog::OnBrowseSampleFile() {
  const QString path =
      QVornaUi::chooseOpenFile(this, tr("Select a sample recording:"), defPathSetting(1, QString()),
                               tr("BDF files (*.bdf)\nall files (*.*)"));
  if (path.isEmpty())
    return;
  // The result needs no test. A failed read has already been reported, and working out the rates
  // again starts from the stored values, so rows that stayed cannot be divided twice.
  listSampleFile(path, tr("Select a sample recording"));
  // A new list shows the rates as the combo box divides them.
  OnGlobalSampleRateDivider(globalSampleRateDividerCombo->currentIndex());
}

// Blank and repeated names are returned as they stand in the table, one entry for each checked
// row.
QStringList QVornaRawToolsDialog::checkedChannels() const {
  QStringList names;
  for (int row = 0; row < channelModel->rowCount(); ++row) {
    const QStandardItem* check = channelModel->item(row, kCheckColumn);
    const QStandardItem* name = channelModel->item(row, kNameColumn);
    if (check && name && check->checkState() == Qt::Checked)
      names.append(name->text());
  }
  return names;
}

void QVornaRawToolsDialog::accept() {
  // Without a sample recording there are no channels to keep: the run could only fail later, and
  // with a refusal that names the data format instead. The dialog stays open for the choice.
  if (sampleFilePathEdit->text().trimmed().isEmpty()) {
    QVornaUi::showMessage(this, QMessageBox::Critical, QVornaUi::kBoxTitle,
                          tr("No file is chosen! Choose a sample recording with \"...\" (or add "
                             "recordings to the batch) and run again."));
    return;
  }
  // Hides the window and asks the modal loop to end, but exec() returns only after this method
  // does. Everything below therefore still runs with the dialog and its widgets alive.
  QDialog::accept();
  if (links.doc) {
    // The tool's job reads these settings from its copy of the study definition; an empty
    // choice is stored as the study's own "nothing" texts.
    QVornaData::QVornaDef& def = links.doc->studyDefinition;
    QStringList keep = checkedChannels();
    if (keep.isEmpty())
      keep = {QStringLiteral("EMPTY")};
    const QString sample = sampleFilePathEdit->text().isEmpty() ? QStringLiteral("INVALID")
                                                                : sampleFilePathEdit->text();
    def.saveField("RAWTOOLS", "RAWTOOLS_ReduceDecimate_ChannelsToKeep", keep);
    // Stores the divider itself, not the combo box index: item 3 is saved as 8.
    def.saveField("RAWTOOLS", "RAWTOOLS_ReduceDecimate_SampleRateDivider",
                  dividerAt(globalSampleRateDividerCombo->currentIndex()));
    def.saveField("RAWTOOLS", "RAWTOOLS_ReduceDecimate_SampleFile", sample);
  }
  // Must stay after the saves, since the jobs of this run take their settings from the study
  // definition.
  if (links.mainWindow)
    links.mainWindow->OnRunBatchProcessing(QVorna::TOOLS_REDUCEANDDECIMATE);
}

} // namespace QVornaDialogs
