#pragma once
// One loaded data set: the channels of a recording or of an average, approximation or wavelet
// file, held per channel in dataTraces and as a whole in matrices with one row per trace
// (channels x samples). The data set owns its traces and every non-null header pointer; the
// average, baseline, view, group and global-power members are caches of the traces that the
// program rebuilds after loading, a baseline change or a change of range, intervals or groups.
// Sample numbers in arguments count from 1, both ends included; trace positions from 0.

#include "core/vornadatetime.h"
#include "core/vornastring.h"
#include "core/vornastringlist.h"
#include "data/intervals.h"
#include "formats/fileformat.h"
#include "formats/signallist.h"
#include "formats/triggerbit.h"
#include "vorna_export.h"

#include <armadillo>

#include <cstdint>
#include <limits>
#include <vector>

namespace vornaFileTypes {
struct vornaBiopacHeader;
struct vornaBiosemiHeader;
struct vornaNeuroscanHeader;
struct vornaVivologicHeader;
struct vornaVitaportHeader;
struct vornaAnsHeader;
struct vornaEgisHeader;
struct vornaGTecHdf5Header;
struct vornaRawEgisHeader;
struct vornaDrimsHeader;
struct vornaDrimsAppHeader;
struct vornaWaveletHeader;
struct vornaNeuroscanEventTable;
} // namespace vornaFileTypes

namespace EdaDecomp {
struct EdaDecompDataset;
}

namespace vornaData {

class vornaDataTrace;

// Keeps a copy of the marker matrix while the traces are rebuilt from avgMat; the other
// members travel with it.
struct vornaMarkerRecord {
  bool Flag = true;
  double Value = std::numeric_limits<double>::quiet_NaN();
  uint64_t Word = 0;
  vornaIo::vornaString TextA;
  vornaIo::vornaString TextB;
  arma::Mat<unsigned long long> MarkerMat; // 0/1, marker bits x samples
  arma::Col<double> Column;
  bool FlagB = false;
};

class VORNA_EXPORT vornaDataSet {
public:
  int32_t instanceTag = 0; // belongs to the object: never copied or assigned
  int32_t subjectNumber = -1;
  int32_t runNumber = 0;
  int32_t trialCount = 0;
  int32_t channelCount = 0;
  int32_t pointCount = 0;
  int32_t frequencyCount = 0;
  int32_t totalPointCount = 0;
  int32_t markerBitCount = 0; // rows of markerMat: 8 with markers, else 0
  bool hasMarker = false;
  bool visible = true;
  bool continuous = false;
  double sampleRate = 0.0; // samples per second
  vornaFileTypes::vornaFileFormat fileFormat = vornaFileTypes::vornaFormatUnknown;
  vornaFileTypes::vornaFileFormat rawFileFormat = vornaFileTypes::vornaFormatUnknown;

  // Owned; null when absent.
  vornaFileTypes::vornaBiopacHeader* biopacHeader = nullptr;
  vornaFileTypes::vornaBiosemiHeader* biosemiHeader = nullptr;
  vornaFileTypes::vornaNeuroscanHeader* neuroscanHeader = nullptr;
  vornaFileTypes::vornaVivologicHeader* vivologicHeader = nullptr;
  vornaFileTypes::vornaVitaportHeader* vitaportHeader = nullptr;
  vornaFileTypes::vornaAnsHeader* ansHeader = nullptr;
  vornaFileTypes::vornaEgisHeader* egisHeader = nullptr;
  vornaFileTypes::vornaGTecHdf5Header* gtecHdf5Header = nullptr;
  vornaFileTypes::vornaRawEgisHeader* rawEgisHeader = nullptr;
  vornaFileTypes::vornaDrimsHeader* drimsHeader = nullptr;
  vornaFileTypes::vornaDrimsAppHeader* drimsAppHeader = nullptr;
  vornaFileTypes::vornaWaveletHeader* waveletHeader = nullptr;
  EdaDecomp::EdaDecompDataset* edaDataset = nullptr;
  vornaMarkerRecord* markerRecord = nullptr;
  vornaFileTypes::vornaNeuroscanEventTable* neuroscanEventTable = nullptr;

  vornaFileTypes::vornaSignalList signalList;
  vornaIo::vornaString studyName;
  vornaIo::vornaString filePath;
  vornaIo::vornaString fileName;
  vornaIo::vornaString folderPath;
  std::vector<vornaDataTrace*> dataTraces; // owned; entries may be null
  std::vector<int32_t> indexList;
  // Role code of each trace (0 analysis, 1 display, 3 reference), parallel to dataTraces.
  std::vector<int32_t> traceRoles;
  std::vector<arma::Mat<double>> matrixList;
  // Artefact-editing matrices of an epoch file (its ".AEM" or ".AEM.AR" file), in file order.
  std::vector<arma::Mat<double>> autoEditMats;
  // traces x samples, the traces' Data. Its rows without columns: not held (a long window
  // would hold its samples once more), the traces' Data are then the only copy.
  arma::Mat<double> avgMat;
  bool holdsSampleMatrix() const { return avgMat.n_cols > 0 || avgMat.n_rows == 0; }
  // avgMat, or where it is not held the matrix of the traces' Data (a null trace's row 0).
  arma::Mat<double> sampleMatrix() const;
  arma::Mat<double> spareMat;
  // traces x samples, the traces' DataCalc. Its rows without columns: not held (a long window
  // would hold its samples once more), the traces' DataCalc are then the only corrected copy.
  arma::Mat<double> baselineMat;
  bool holdsCorrectedCopy() const { return baselineMat.n_cols > 0 || baselineMat.n_rows == 0; }
  arma::Mat<double> viewMat; // traces x view points
  arma::Mat<double> viewMatCopy;
  std::vector<arma::Mat<double>> waveletMats;     // per frequency: channels x samples
  std::vector<arma::Mat<double>> waveletCalcMats; // baseline-corrected / scaled / squared copies
  std::vector<arma::Mat<double>> viewWaveMats;    // per frequency: channels x view points
  std::vector<arma::Mat<double>> auxMatList1;
  std::vector<arma::Mat<double>> viewWaveMatsCopy;
  std::vector<arma::Mat<double>> auxMatList2;
  std::vector<arma::Mat<double>> auxMatList3;
  std::vector<arma::Col<double>> globalWavePower; // per frequency, one value per sample
  std::vector<arma::Col<double>> auxColList;
  std::vector<arma::Mat<double>> auxMatList4;
  std::vector<arma::Mat<double>> auxMatList5;
  std::vector<arma::Mat<double>> auxMatList6;
  std::vector<arma::Mat<double>> auxMatList7;
  std::vector<int32_t> trialIndices;
  std::vector<arma::Mat<double>> trialDataMats; // per trial: channels x samples
  std::vector<arma::Mat<double>> trialDataMatsB;
  std::vector<arma::Mat<double>> trialDataMatsC;
  std::vector<arma::Col<double>> trialCols;
  std::vector<arma::Mat<double>> auxMatList8;
  arma::Col<double> globalPower;     // mean square over the traces, per sample
  arma::Col<double> globalPowerView; // per view point
  arma::Mat<double> groupMat;        // groups x samples: mean of the group's channels
  arma::Mat<double> groupViewMat;
  arma::Mat<double> groupPowerMat; // groups x samples: mean square
  arma::Mat<double> groupPowerViewMat;
  arma::Mat<double> groupRmsMat; // groups x samples: root mean square
  arma::Mat<double> groupRmsViewMat;
  std::vector<std::vector<vornaFileTypes::vornaTriggerBit>> eventHistory;
  std::vector<vornaFileTypes::vornaTriggerBit> conditionTriggers;
  std::vector<int32_t> conditionValues;
  vornaIo::vornaStringList conditionNames;
  arma::Mat<unsigned long long> markerMat; // 0/1, markerBitCount x samples of the window
  vornaIo::vornaStringList nameList;
  vornaIo::vornaString gainFilePath;
  vornaIo::vornaString zeroFilePath;
  vornaIo::vornaString histFilePath;
  vornaData::vornaDateTime startDateTime;
  arma::Col<double> gainValues;
  arma::Col<double> zeroValues;

  vornaDataSet();
  ~vornaDataSet();
  vornaDataSet(const vornaDataSet& other);
  vornaDataSet& operator=(const vornaDataSet& other);

  // Back to the empty state; instanceTag, signalList, avgMat, spareMat, baselineMat, viewMat
  // and viewMatCopy keep their contents.
  void clear();
  bool isEmpty() const;

  void setIntervalMeanStatus(vornaData::IntervalMeanStatus status);
  void calcRangeWaveMat(int first, int step, int count);
  void calcCustomRangeWaveMat(std::vector<vornaData::vornaRange> ranges);
  arma::Col<double> GetBaselineMat() const;

  // avgMat <-> traces. Errors are std::runtime_error with the texts the program shows.
  void updateAvgMat();
  void commitAvgMat();
  void updateDataTraces();
  void updateDataTraceTrials();

  // Wavelet data sets (fileFormat 15 or 16) correct waveletMats into waveletCalcMats, the
  // others correct every trace and copy its DataCalc into baselineMat where it is held.
  // oneOverF multiplies each wavelet matrix by its frequency first.
  void calcBaseline(int first, int last, bool oneOverF);
  void clearBaseline(bool oneOverF);
  void updateBaselineMat();

  void calcViewMat(int first, int step, int count);
  void calcCustomViewMat(std::vector<vornaData::vornaInterval> intervals);
  void updateViewMat();
  void calcViewWaveMat(int first, int step, int count);
  void calcGlobalPower();
  // A group is a list of trace positions (from 0); group g fills row g of the group matrices.
  void calcGroupMat(std::vector<std::vector<int>> groups);
  void calcGroupViewMat(std::vector<std::vector<int>> groups, int first, int step, int count);
  void calcCustomGroupViewMat(std::vector<std::vector<int>> groups,
                              std::vector<vornaData::vornaInterval> intervals);

private:
  bool isWaveletDataSet() const;
  void deleteTraces();
  void deleteOwnedPointers();
};

} // namespace vornaData
