#pragma once
// The statistics design of the calculate dialog: within factors (sensor groups, intervals, up to
// four custom factors in hierarchical order), up to three between factors, subjects, backend and
// permutation settings. A plain value record; the dialog's design controls are its authoritative
// copy and rebuild it, and it is kept on disk as the INI group "FactorialDesign" of a design file
// (".vfd"), a study definition or a workspace file.

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

// One custom within factor of a design: its name, cell count and cell labels.
struct CustomWithinFactor {
  QString name;
  int cells = 0;
  QStringList labels;
};

struct FactorialDesign {
  // The record's design file (a full path): default target of the writer and source of the
  // reader; written to the file, never read from it.
  QString DesignFile;
  QString DataFile;
  QString SvgFile;
  QString ResultFile;
  int NSubjects = 0;
  // Products of the cell counts of the active within factors, and of the custom ones alone.
  int NWithinCells = 0;
  int NCustomWithinCells = 0;
  bool AllSensorsAndTimePointsStatus = false;
  bool SelectedSensorsAndTimePointsStatus = false;

  bool SensorGroupsStatus = false;
  int NSensorGroups = 0;
  QString SensorGroupsName;
  QStringList SensorGroupLabels;
  bool IntervalsStatus = false;
  // The interval factor's cell count as entered (a design over every time point takes its cells
  // from the data's points instead).
  int NIntervals = 0;
  QString IntervalsName;
  QStringList IntervalLabels;

  bool FirstCustomWithinStatus = false;
  QString FirstCustomWithinName;
  int FirstCustomWithinNCells = 0;
  QStringList FirstCustomWithinCellLabels;
  bool SecondCustomWithinStatus = false;
  QString SecondCustomWithinName;
  int SecondCustomWithinNCells = 0;
  QStringList SecondCustomWithinCellLabels;
  bool ThirdCustomWithinStatus = false;
  QString ThirdCustomWithinName;
  int ThirdCustomWithinNCells = 0;
  QStringList ThirdCustomWithinCellLabels;
  bool FourthCustomWithinStatus = false;
  QString FourthCustomWithinName;
  int FourthCustomWithinNCells = 0;
  QStringList FourthCustomWithinCellLabels;

  // Group vectors: one decimal text per subject, and the same as integers.
  bool FirstBetweenStatus = false;
  QString FirstBetweenName;
  int FirstBetweenNCells = 0;
  QStringList FirstBetweenGroupNames;
  QStringList FirstBetweenGroupVector;
  QList<int> FirstBetweenGroupIndices;
  bool SecondBetweenStatus = false;
  QString SecondBetweenName;
  int SecondBetweenNCells = 0;
  QStringList SecondBetweenGroupNames;
  QStringList SecondBetweenGroupVector;
  QList<int> SecondBetweenGroupIndices;
  bool ThirdBetweenStatus = false;
  QString ThirdBetweenName;
  int ThirdBetweenNCells = 0;
  QStringList ThirdBetweenGroupNames;
  QStringList ThirdBetweenGroupVector;
  QList<int> ThirdBetweenGroupIndices;

  int NNetWithinFactors = 0;
  int NNetBetweenFactors = 0;
  int NNetCustomWithinFactors = 0;
  // "VORNA", "RviaRserve" or "embeddedR"; the R package "base(aov)" or "ez".
  QString StatisticsBackend;
  QString RPackage;
  bool CalculatePermutationsStatus = false;
  int NPermutations = 0;
  int PermutationStartIndex = 0;
  // The permutation type: each subject's cell matrices exchanged among its own within cells
  // only (its between group kept), rather than all observations exchanged freely.
  bool PermuteOnlyConditionsStatus = false;

  // Derived by the collection from the controls, one entry per active within factor in factor
  // order; a stride is the product of the cell counts of all later factors (row-major).
  QList<QStringList> WithinFactorCellLabels;
  QList<int> WithinFactorNCells;
  QList<int> WithinFactorStrides;
  QStringList BetweenFactorNames;
  QList<QList<int>> BetweenFactorGroupIndices;

  bool SavePermutationCellAverages = false;
  bool SavePermutationPFiles = false;
  // The main window's analysis type and data format when the statistics task was prepared.
  int AnalysisType = 0;
  int DataFormat = 0;

  // Sets the 55 keys of the group "FactorialDesign" in the INI file at `path`, or at DesignFile
  // when `path` is empty (paths cleaned); other groups and keys of the file stay. The record is
  // unchanged. A study file's former design group (of files written before the design had one
  // group there) goes. False with a text in *error when the settings class could not write the
  // file.
  // Without any path there is nothing to write: true.
  [[nodiscard]] bool writeDesignFile(const QString& path, QString* error = nullptr) const;
  // Reads the group from `path`, or from DesignFile when `path` is empty; a missing key takes its
  // default ("0" for the three paths, the backend and the R package; "INVALID" counts as
  // missing), taken from a study file's former design group where it holds the key. DesignFile
  // stays. Without
  // a file at the path: false, the record unchanged and "Design file does not exist at the
  // given path:" followed by the path in *error; a count or a between-group number that is no
  // whole number refuses the file the same way ("Design file cannot be read at the given
  // path:", the path, and the key and its text), the record unchanged.
  [[nodiscard]] bool readDesignFile(const QString& path, QString* error = nullptr);

  // The chosen name of a design file to save: ".vfd" is appended unless the name already ends
  // in it (case-sensitively, so "x.VFD" becomes "x.VFD.vfd").
  static QString withDesignFileSuffix(const QString& path);

  // Statistics graphs: number of cells of the factor named `name` (the built-in "interval" and
  // "sensorgroup" as translated), 0 for a name the design does not hold.
  int nCellsOfFactor(const QString& name) const;

  // The custom within factors switched on, first to fourth (whatever their cell counts).
  QList<CustomWithinFactor> customWithinFactors() const;
};
