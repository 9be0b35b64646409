// The data set's owned headers and traces (copying, clearing) and its wavelet range matrices.
#include "data/dataset.h"

#include "core/vornadebug.h"
#include "data/datatrace.h"
#include "eda/edadecompdataset.h"
#include "formats/ansheader.h"
#include "formats/biopacheader.h"
#include "formats/biosemiheader.h"
#include "formats/drimsheader.h"
#include "formats/egisheader.h"
#include "formats/gtechdf5header.h"
#include "formats/neuroscanheader.h"
#include "formats/vitaportheader.h"
#include "formats/vivologicheader.h"
#include "formats/waveletheader.h"

namespace vornaData {
namespace {

// Copies, assigns, clears and destroys a data set that owns its format headers, some further
// records and its traces through raw pointers, next to plain members that copy themselves. The
// copy constructor and the assignment make new objects through cloneOf, assignOwned and
// copyTraces, so two sets do not point to the same ones and each deletes its own. deleteTraces and
// deleteOwnedPointers do the releasing for the destructor and for clear(). A null pointer means
// that the part is absent, and it is copied as null.
template <class T> T* cloneOf(const T* source) { return source ? new T(*source) : nullptr; }

// Replaces an owned pointer by a copy of the source's pointee; the old pointee goes only after
// the copy succeeded, so a failed copy leaves the member as it was.
template <class T> void assignOwned(T*& target, const T* source) {
  // The copy comes first: if it throws, target still points to its old object. A null source gives
  // a null copy, so the member ends up null and the old object is still deleted.
  T* copy = cloneOf(source);
  T* old = target;
  target = copy;
  delete old;
}

std::vector<vornaDataTrace*> copyTraces(const std::vector<vornaDataTrace*>& source) {
  std::vector<vornaDataTrace*> copies;
  // With the room reserved, push_back cannot reallocate and throw after a trace was made, which
  // would lose that trace before the catch block could see it.
  copies.reserve(source.size());
  try {
    // Null entries are kept, so a trace has the same index in the copy: (A, null, B) stays three
    // long.
    for (const vornaDataTrace* t : source)
      copies.push_back(t ? new vornaDataTrace(*t) : nullptr);
  } catch (...) {
    for (vornaDataTrace* t : copies)
      delete t;
    throw;
  }
  return copies;
}

void emptyString(vornaIo::vornaString& s) {
  s.narrow.clear();
  s.wide.clear();
}

} // namespace

vornaDataSet::vornaDataSet() = default;

vornaDataSet::~vornaDataSet() {
  deleteTraces();
  deleteOwnedPointers();
}

// instanceTag starts at 0 and is not taken from o. The owned pointers are absent from the
// initialiser list: they must be null from their declarations, because the catch block deletes
// them all, including those not yet reached. A member copy that throws in the list does so before
// any owned object exists, which is why the try block need not cover it.
vornaDataSet::vornaDataSet(const vornaDataSet& o)
    : instanceTag(0), subjectNumber(o.subjectNumber), runNumber(o.runNumber),
      trialCount(o.trialCount), channelCount(o.channelCount), pointCount(o.pointCount),
      frequencyCount(o.frequencyCount), totalPointCount(o.totalPointCount),
      markerBitCount(o.markerBitCount), hasMarker(o.hasMarker), visible(o.visible),
      continuous(o.continuous), sampleRate(o.sampleRate), fileFormat(o.fileFormat),
      rawFileFormat(o.rawFileFormat), signalList(o.signalList), studyName(o.studyName),
      filePath(o.filePath), fileName(o.fileName), folderPath(o.folderPath), indexList(o.indexList),
      traceRoles(o.traceRoles), matrixList(o.matrixList), autoEditMats(o.autoEditMats),
      avgMat(o.avgMat), spareMat(o.spareMat), baselineMat(o.baselineMat), viewMat(o.viewMat),
      viewMatCopy(o.viewMatCopy), waveletMats(o.waveletMats), waveletCalcMats(o.waveletCalcMats),
      viewWaveMats(o.viewWaveMats), auxMatList1(o.auxMatList1),
      viewWaveMatsCopy(o.viewWaveMatsCopy), auxMatList2(o.auxMatList2), auxMatList3(o.auxMatList3),
      globalWavePower(o.globalWavePower), auxColList(o.auxColList), auxMatList4(o.auxMatList4),
      auxMatList5(o.auxMatList5), auxMatList6(o.auxMatList6), auxMatList7(o.auxMatList7),
      trialIndices(o.trialIndices), trialDataMats(o.trialDataMats),
      trialDataMatsB(o.trialDataMatsB), trialDataMatsC(o.trialDataMatsC), trialCols(o.trialCols),
      auxMatList8(o.auxMatList8), globalPower(o.globalPower), globalPowerView(o.globalPowerView),
      groupMat(o.groupMat), groupViewMat(o.groupViewMat), groupPowerMat(o.groupPowerMat),
      groupPowerViewMat(o.groupPowerViewMat), groupRmsMat(o.groupRmsMat),
      groupRmsViewMat(o.groupRmsViewMat), eventHistory(o.eventHistory),
      conditionTriggers(o.conditionTriggers), conditionValues(o.conditionValues),
      conditionNames(o.conditionNames), markerMat(o.markerMat), nameList(o.nameList),
      gainFilePath(o.gainFilePath), zeroFilePath(o.zeroFilePath), histFilePath(o.histFilePath),
      startDateTime(o.startDateTime), gainValues(o.gainValues), zeroValues(o.zeroValues) {
  // The destructor does not run for a constructor that throws: release what was made here.
  try {
    // If, say, the copy of ansHeader throws, the catch block deletes the up to five headers made
    // before it; the later pointers are null, for which delete does nothing.
    biopacHeader = cloneOf(o.biopacHeader);
    biosemiHeader = cloneOf(o.biosemiHeader);
    neuroscanHeader = cloneOf(o.neuroscanHeader);
    vivologicHeader = cloneOf(o.vivologicHeader);
    vitaportHeader = cloneOf(o.vitaportHeader);
    ansHeader = cloneOf(o.ansHeader);
    egisHeader = cloneOf(o.egisHeader);
    gtecHdf5Header = cloneOf(o.gtecHdf5Header);
    rawEgisHeader = cloneOf(o.rawEgisHeader);
    drimsHeader = cloneOf(o.drimsHeader);
    drimsAppHeader = cloneOf(o.drimsAppHeader);
    waveletHeader = cloneOf(o.waveletHeader);
    edaDataset = cloneOf(o.edaDataset);
    markerRecord = cloneOf(o.markerRecord);
    neuroscanEventTable = cloneOf(o.neuroscanEventTable);
    // This has to stay the last step that can throw: copyTraces releases its own partial work, but
    // the catch block does not delete dataTraces, so a later failure would leak the traces.
    dataTraces = copyTraces(o.dataTraces);
  } catch (...) {
    deleteOwnedPointers();
    throw;
  }
}

// instanceTag is left alone, so the target keeps its own. The assignment is not all or nothing: a
// copy that throws leaves the earlier members already taken from o and the later ones old, but
// each owned pointer is still null or refers to a live object.
vornaDataSet& vornaDataSet::operator=(const vornaDataSet& o) {
  // Without this, self-assignment would replace the headers and traces by equal copies and make
  // pointers to the old ones stale.
  if (this == &o)
    return *this;
  subjectNumber = o.subjectNumber;
  runNumber = o.runNumber;
  trialCount = o.trialCount;
  channelCount = o.channelCount;
  pointCount = o.pointCount;
  frequencyCount = o.frequencyCount;
  totalPointCount = o.totalPointCount;
  markerBitCount = o.markerBitCount;
  hasMarker = o.hasMarker;
  visible = o.visible;
  continuous = o.continuous;
  sampleRate = o.sampleRate;
  fileFormat = o.fileFormat;
  rawFileFormat = o.rawFileFormat;

  assignOwned(biopacHeader, o.biopacHeader);
  assignOwned(biosemiHeader, o.biosemiHeader);
  assignOwned(neuroscanHeader, o.neuroscanHeader);
  assignOwned(vivologicHeader, o.vivologicHeader);
  assignOwned(vitaportHeader, o.vitaportHeader);
  assignOwned(ansHeader, o.ansHeader);
  assignOwned(egisHeader, o.egisHeader);
  assignOwned(gtecHdf5Header, o.gtecHdf5Header);
  assignOwned(rawEgisHeader, o.rawEgisHeader);
  assignOwned(drimsHeader, o.drimsHeader);
  assignOwned(drimsAppHeader, o.drimsAppHeader);
  assignOwned(waveletHeader, o.waveletHeader);
  assignOwned(edaDataset, o.edaDataset);
  assignOwned(markerRecord, o.markerRecord);
  assignOwned(neuroscanEventTable, o.neuroscanEventTable);

  signalList = o.signalList;
  studyName = o.studyName;
  filePath = o.filePath;
  fileName = o.fileName;
  folderPath = o.folderPath;

  // The new traces are complete before the old ones are touched, so a throw in copyTraces leaves
  // dataTraces as it was. After the swap, copies holds the old traces, and the loop deletes those.
  std::vector<vornaDataTrace*> copies = copyTraces(o.dataTraces);
  dataTraces.swap(copies);
  for (vornaDataTrace* t : copies)
    delete t;

  indexList = o.indexList;
  traceRoles = o.traceRoles;
  matrixList = o.matrixList;
  autoEditMats = o.autoEditMats;
  avgMat = o.avgMat;
  spareMat = o.spareMat;
  baselineMat = o.baselineMat;
  viewMat = o.viewMat;
  viewMatCopy = o.viewMatCopy;
  waveletMats = o.waveletMats;
  waveletCalcMats = o.waveletCalcMats;
  viewWaveMats = o.viewWaveMats;
  auxMatList1 = o.auxMatList1;
  viewWaveMatsCopy = o.viewWaveMatsCopy;
  auxMatList2 = o.auxMatList2;
  auxMatList3 = o.auxMatList3;
  globalWavePower = o.globalWavePower;
  auxColList = o.auxColList;
  auxMatList4 = o.auxMatList4;
  auxMatList5 = o.auxMatList5;
  auxMatList6 = o.auxMatList6;
  auxMatList7 = o.auxMatList7;
  trialIndices = o.trialIndices;
  trialDataMats = o.trialDataMats;
  trialDataMatsB = o.trialDataMatsB;
  trialDataMatsC = o.trialDataMatsC;
  trialCols = o.trialCols;
  auxMatList8 = o.auxMatList8;
  globalPower = o.globalPower;
  globalPowerView = o.globalPowerView;
  groupMat = o.groupMat;
  groupViewMat = o.groupViewMat;
  groupPowerMat = o.groupPowerMat;
  groupPowerViewMat = o.groupPowerViewMat;
  groupRmsMat = o.groupRmsMat;
  groupRmsViewMat = o.groupRmsViewMat;
  eventHistory = o.eventHistory;
  conditionTriggers = o.conditionTriggers;
  conditionValues = o.conditionValues;
  conditionNames = o.conditionNames;
  markerMat = o.markerMat;
  nameList = o.nameList;
  gainFilePath = o.gainFilePath;
  zeroFilePath = o.zeroFilePath;
  histFilePath = o.histFilePath;
  startDateTime = o.startDateTime;
  gainValues = o.gainValues;
  zeroValues = o.zeroValues;
  return *this;
}

// The vector holds raw pointers, so dataTraces.clear() alone would leak the traces. A second call
// finds an empty list and does nothing.
void vornaDataSet::deleteTraces() {
  for (vornaDataTrace*& t : dataTraces) {
    delete t;
    t = nullptr;
  }
  dataTraces.clear();
}

// Leaves the pointers null, so it can run again on the same set, as it does when clear() is
// followed by the destructor. A new owned pointer needs a line here, in the copy constructor and
// in operator=.
void vornaDataSet::deleteOwnedPointers() {
  auto drop = [](auto*& p) {
    delete p;
    p = nullptr;
  };
  drop(biopacHeader);
  drop(biosemiHeader);
  drop(neuroscanHeader);
  drop(vivologicHeader);
  drop(vitaportHeader);
  drop(ansHeader);
  drop(egisHeader);
  drop(gtecHdf5Header);
  drop(rawEgisHeader);
  drop(drimsHeader);
  drop(drimsAppHeader);
  drop(waveletHeader);
  drop(edaDataset);
  drop(markerRecord);
  drop(neuroscanEventTable);
}

void vornaDataSet::clear() {
  deleteTraces();
  indexList.clear();
  traceRoles.clear();
  autoEditMats.clear();
  delete markerRecord;
  // deleteOwnedPointers below drops markerRecord again, so it has to be null by then; otherwise it
  // would be deleted twice.
  markerRecord = nullptr;

  // -1 rather than 0, so a cleared set differs from one whose subject number is 0.
  subjectNumber = -1;
  runNumber = 0;
  trialCount = 0;
  channelCount = 0;
  pointCount = 0;
  frequencyCount = 0;
  totalPointCount = 0;
  markerBitCount = 0;
  hasMarker = false;
  visible = true;
  continuous = false;
  sampleRate = 0.0;
  fileFormat = vornaFileTypes::vornaFormatUnknown;
  rawFileFormat = vornaFileTypes::vornaFormatUnknown;

  deleteOwnedPointers();

  emptyString(filePath);
  emptyString(fileName);
  emptyString(folderPath);
  emptyString(studyName);

  matrixList.clear();
  waveletMats.clear();
  waveletCalcMats.clear();
  viewWaveMats.clear();
  auxMatList1.clear();
  viewWaveMatsCopy.clear();
  auxMatList2.clear();
  auxMatList3.clear();
  globalWavePower.clear();
  auxColList.clear();
  auxMatList4.clear();
  auxMatList5.clear();
  auxMatList6.clear();
  auxMatList7.clear();
  trialIndices.clear();
  trialDataMats.clear();
  trialDataMatsB.clear();
  trialDataMatsC.clear();
  trialCols.clear();
  auxMatList8.clear();
  eventHistory.clear();
  conditionTriggers.clear();
  conditionValues.clear();
  conditionNames.clear();
  nameList.clear();

  globalPower.reset();
  globalPowerView.reset();
  groupMat.reset();
  groupViewMat.reset();
  groupPowerMat.reset();
  groupPowerViewMat.reset();
  groupRmsMat.reset();
  groupRmsViewMat.reset();
  markerMat.reset();
  gainValues.reset();
  zeroValues.reset();
  emptyString(gainFilePath);
  emptyString(zeroFilePath);
  emptyString(histFilePath);
  startDateTime = vornaData::vornaDateTime();
}

// Judged by pointers and the trace list alone: a set that holds only numbers, texts or matrices
// counts as empty, while a single null entry in dataTraces makes it non-empty.
bool vornaDataSet::isEmpty() const {
  return !biopacHeader && !biosemiHeader && !neuroscanHeader && !vivologicHeader &&
         !vitaportHeader && !ansHeader && !egisHeader && !gtecHdf5Header && !rawEgisHeader &&
         !drimsHeader && !drimsAppHeader && !waveletHeader && !edaDataset && !markerRecord &&
         dataTraces.empty();
}

void vornaDataSet::setIntervalMeanStatus(vornaData::IntervalMeanStatus) {}

void vornaDataSet::calcRangeWaveMat(int, int, int) {}

void vornaDataSet::calcCustomRangeWaveMat(std::vector<vornaData::vornaRange> ranges) {
  if (!ranges.empty())
    vornaIo::vornaDebug()
        << "warning: vornaDataSet::calcCustomRangeWaveMat is not yet implemented!";
}

arma::Col<double> vornaDataSet::GetBaselineMat() const { return arma::Col<double>(); }

// Only fileFormat decides; neither rawFileFormat nor a present waveletHeader counts. After clear()
// the format is unknown, so the answer is false.
bool vornaDataSet::isWaveletDataSet() const {
  return fileFormat == vornaFileTypes::vornaFormatWaveletAmplitude ||
         fileFormat == vornaFileTypes::vornaFormatWaveletPhase;
}

} // namespace vornaData
