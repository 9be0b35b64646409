#pragma once
// One data set as the EEG view shows it: raw and working data (channels x samples) with trials
// and baselines, the derived block means, global power and channel-group curves, a set of texts,
// the display style (pens, brush, colours) and an owned Neuroscan event table. A value type:
// copies take over a fixed selection of members (the derived view and group matrices stay
// empty); moves take every member.

#include "data/intervals.h"
#include "formats/neuroscanheader.h"
#include "formats/triggerbit.h"

#include <QtCore/QByteArray>
#include <QtCore/QDataStream>
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QBrush>
#include <QtGui/QColor>
#include <QtGui/QPen>

#include <armadillo>

#include <array>
#include <cstdint>
#include <memory>

class QVornaDataSetStyle;

class QVornaPlottedDataSet {
public:
  QVornaPlottedDataSet();
  QVornaPlottedDataSet(const QVornaPlottedDataSet& other);
  QVornaPlottedDataSet& operator=(const QVornaPlottedDataSet& other);
  QVornaPlottedDataSet(QVornaPlottedDataSet&& other);
  QVornaPlottedDataSet& operator=(QVornaPlottedDataSet&& other);
  ~QVornaPlottedDataSet();

  // Accessors of the streamed members; getters return copies.
  void setRawMat(const arma::Mat<double>& m) { rawMat = m; }
  arma::Mat<double> getRawMat() const { return rawMat; }
  void setBaselineVec(const arma::Col<double>& v) { baselineVec = v; }
  arma::Col<double> getBaselineVec() const { return baselineVec; }
  void setStoredVec1(const arma::Col<double>& v) { storedVec1 = v; }
  arma::Col<double> getStoredVec1() const { return storedVec1; }
  void setStoredVec2(const arma::Col<double>& v) { storedVec2 = v; }
  arma::Col<double> getStoredVec2() const { return storedVec2; }
  void setStoredVec3(const arma::Col<double>& v) { storedVec3 = v; }
  arma::Col<double> getStoredVec3() const { return storedVec3; }
  void setStoredMat(const arma::Mat<double>& m) { storedMat = m; }
  arma::Mat<double> getStoredMat() const { return storedMat; }
  void setStoredValue(double v) { storedValue = v; }
  double getStoredValue() const { return storedValue; }
  void setSampleCount(int32_t n) { sampleCount = n; }
  int32_t getSampleCount() const { return sampleCount; }
  void setChannelCount(int32_t n) { channelCount = n; }
  int32_t getChannelCount() const { return channelCount; }
  // Only the number: pens, brush and colours follow through the style operations.
  void setLineColor(int32_t c) { lineColor = c; }
  int32_t getLineColor() const { return lineColor; }
  void setStyleFlag(bool f) { styleFlag = f; }
  bool getStyleFlag() const { return styleFlag; }
  void setName(const QString& text) { name = text; }
  // True when rawMat has neither rows nor columns.
  bool isEmpty() const { return rawMat.n_rows == 0 && rawMat.n_cols == 0; }

  // Display style. Indices are rows of the fixed tables: colour scheme 0 to 7 (7: the custom
  // colours), line width 0 to 6, pen style 0 to 4.
  void setColorScheme(int index);
  // The colour becomes fill and line colour; the line colour number switches to custom (0).
  void setFillColor(const QColor& color);
  void setLineWidthIndex(int index);
  void setPenStyleIndex(int index);
  // Takes all twenty-one style members as they are.
  void setStyle(const QVornaDataSetStyle& style);

  // Derived data. Sample windows, blocks and intervals are 1-based with both ends included;
  // bounds and size violations raise the matrix library's std::logic_error.
  // dataMat and trials from the raw data; the baselines keep their values.
  void resetDataMat();
  // dataMat and trials from the raw data minus each channel's mean over first ... last.
  void applyBaseline(int first, int last);
  // Mean square over the channels per sample; empty with no channels.
  void calcGlobalPower();
  void calcBlockMeans(int first, int blockLength, int blockCount);
  void calcIntervalMeans(const QList<vornaData::vornaInterval>& intervals);
  // Per group (channel rows of dataMat, from 0): mean, mean square and root mean square per
  // sample; a group without channels gets NaN rows.
  void calcGroupCurves(const QList<QList<int>>& groups);
  void calcGroupBlockMeans(const QList<QList<int>>& groups, int first, int blockLength,
                           int blockCount);
  void calcGroupIntervalMeans(const QList<QList<int>>& groups,
                              const QList<vornaData::vornaInterval>& intervals);

  arma::Mat<double> viewMat;      // channels x blocks, same values as blockMeanMat
  arma::Mat<double> rawMat;       // channels x samples
  arma::Mat<double> dataMat;      // channels x samples, working data
  arma::Mat<double> blockMeanMat; // channels x blocks
  arma::Col<double> baselineVec;  // one per channel
  QList<qint32> auxList1;
  QList<arma::Mat<double>> rawTrials; // channels x samples each
  QList<arma::Mat<double>> trials;
  QList<arma::Mat<double>> extraTrials;
  QList<arma::Col<double>> trialBaselines; // per trial: one per channel
  arma::Col<double> storedVec1;
  arma::Col<double> storedVec2;
  arma::Col<double> storedVec3;
  arma::Mat<double> storedMat;
  arma::Col<double> globalPowerVec;          // one per sample
  arma::Col<double> blockMeanGlobalPowerVec; // one per block
  arma::Mat<double> groupMeanMat;            // groups x samples
  arma::Mat<double> blockMeanGroupMeanMat;   // groups x blocks
  arma::Mat<double> groupMeanSquareMat;
  arma::Mat<double> blockMeanGroupMeanSquareMat;
  arma::Mat<double> groupRmsMat;
  arma::Mat<double> blockMeanGroupRmsMat;
  arma::Mat<double> auxMat;
  QStringList auxTextList1;
  std::array<quint8, 2> auxFlags1{};
  QStringList auxTextList2;
  QStringList auxTextList3;
  QStringList auxTextList4;
  arma::Col<double> auxVec1;
  arma::Col<double> auxVec2;
  arma::Col<double> auxVec3;
  arma::Col<double> auxVec4;
  arma::Col<double> auxVec5;
  QList<qint32> auxList2;
  QByteArray auxBytes1;
  QByteArray auxBytes2;
  int32_t auxInt1 = 0;
  QString styleText1;
  double storedValue = 0.0;
  QList<qint64> auxList3;
  QStringList auxTextList5;
  QStringList auxTextList6;
  QList<qint32> auxList4;
  QString auxText1;
  QString auxText2;
  int32_t auxInt2 = 0;
  QList<qint32> auxList5;
  int32_t auxInt3 = 0;
  int32_t sampleCount = 0;
  int32_t auxInt4 = 0;
  int32_t channelCount = 0;
  int32_t auxInt5 = 0;
  int32_t auxInt6 = 0;
  quint64 auxValue1 = 0;
  int32_t auxInt7 = 0;
  std::array<quint8, 6> auxFlags2{};
  int32_t auxInt8 = 0;
  int32_t storedInt1 = 0;
  int32_t storedInt2 = 0;
  QString auxText3;
  int32_t storedInt3 = 0;
  int32_t storedInt4 = 0;
  QString name;
  QString styleText2;
  QString styleText3;
  bool styleFlag = false;
  std::array<quint64, 2> auxValue2{};
  int32_t lineColor = 0; // Qt::GlobalColor, 0 for the custom colours
  int32_t penStyle = 0;  // Qt::PenStyle
  int32_t lineWidth = 0; // of linePen; the thin pens get a third
  QPen linePen;
  QPen darkLinePen;
  QPen fillPen;
  QPen edgePen;
  QBrush fillBrush;
  QColor customLineColor{250, 150, 0};
  QColor customDarkLineColor{150, 80, 0};
  QColor fillColor;
  QColor edgeColor;
  quint8 auxFlag3 = 0;
  QString styleText4;
  QString styleText5;
  QString styleText6;
  arma::Col<double> auxVec6;
  arma::Col<double> auxVec7;
  QDateTime auxDateTime1;
  QDateTime auxDateTime2;
  int32_t auxInt9 = 0;
  bool styleFlag2 = false;
  QList<QList<vornaFileTypes::vornaTriggerBit>> triggerLists;
  // Never null while the record exists; each record has its own.
  std::unique_ptr<vornaFileTypes::vornaNeuroscanEventTable> eventTable;

private:
  // Applies fn(target member, source member) to every member that copies take over.
  template <class Target, class Source, class Fn>
  static void forCopiedMembers(Target& t, Source& s, Fn fn);
  // The edge colour of c: each component above 20 lowered by 19.
  static QColor edgeColorOf(const QColor& c);
  // trials and trialBaselines grown to the length of rawTrials (new baselines: zeros).
  void resizeTrialLists();
};

// The sixteen streamed members, in their fixed order, without header or version.
QDataStream& operator<<(QDataStream& out, const QVornaPlottedDataSet& d);
// Reads the same sixteen members; all others keep their values.
QDataStream& operator>>(QDataStream& in, QVornaPlottedDataSet& d);
