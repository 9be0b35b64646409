#pragma once
// The MEG sensor geometry of one subject: the text parsers of its files (system ".pmg", sphere
// centre ".cot", head-surface points ".sfp", fiducials ".fdp", head radius ".rad"), the rotations
// about the coordinate axes and the alignment that brings sensors, fiducials and surface points
// into the head frame. Parsers take the file's text and return values; the EEG view's readers
// around them ask for the file and write the logs.

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <armadillo>

namespace QVornaMainWindow {

// The imported MEG geometry, held by the EEG view; each import overwrites it. Matrices hold one
// point a row, in metres.
struct MegGeometryState {
  QString pmgFileName;
  QString cotFileName, radFileName, sfpFileName, fdpFileName, sfhFileName;
  bool cotFileFound = false, radFileFound = false, sfpFileFound = false, fdpFileFound = false,
       sfhFileFound = false;
  bool isGradiometer = false; // 12 numbers a sensor (two coils) rather than 6
  int sphereCenterMode = 0;   // 0 (0, 17.5, 45) mm, 1 (17.5, 0, 45) mm, 2 origin, 3 ".cot"
  int zRotationMode = 0;      // 0 90 degrees, 1 typed, 2 none
  double zRotationDeg = 0.0;
  int xRotationMode = 0; // 0 the ".fdp" angle, 1 5 degrees, 2 typed, 3 none
  double xRotationDeg = 0.0;
  arma::mat megSensorMat; // n x 6 (position, orientation) or n x 12 (two coils)
  arma::vec sphereCenter;
  arma::mat fiducialMat; // one row per name of fiducialNames
  QStringList fiducialNames;
  QStringList sfpPointNames;
  arma::mat surfacePointMat;
  arma::mat megSensorPositions;    // columns 1-3 of the aligned sensors
  arma::mat megSensorOrientations; // columns 4-6
};

// Numbers of the geometry files: classic locale, the whole token, single precision.
bool readGeometryNumber(const QString& token, float* value);

// --- ".pmg": one line a sensor, its name and 6 (magnetometer) or 12 (gradiometer) numbers.
struct PmgContent {
  QStringList names;     // one per sensor, padded to six characters
  int count = 0;         // sensors (lines that are not empty)
  int numbersPerRow = 0; // 6 or 12 for a valid system, else the largest count found
  bool badSize = true;   // no lines, or a count other than 6 or 12, or lines that disagree
  QString error;         // the first number field that is no number, by line, sensor and place
  arma::mat sensors;     // count x numbersPerRow; 0 x 6 for a bad size or an error
};
PmgContent parsePmgText(const QString& text);

// --- ".cot": "x,y,z" (comma layout) or "x y z word radius" (word layout).
struct CotContent {
  arma::vec centre{0.0, 0.0, 0.0};
  bool wordLayout = false;
  QString word;        // word layout only
  float radius = 0.0F; // word layout only
  // "hc" head, "dc" device, else none (always none in the comma layout).
  enum class Frame { None, Head, Device } frame = Frame::None;
};
CotContent parseCotText(const QString& text);

// --- ".sfp": named points; fiducials (names with fid, nas, ini, ear, or "cz"), excluded points
// (eth, etv) and head-surface points. When a fiducial's x exceeds 1 the file is in centimetres
// and every point is divided by 100.
struct SfpContent {
  QStringList pointNames; // every point, file order
  arma::mat rawPoints;    // every point as read, file order
  QStringList fiducialNames;
  arma::mat fiducials; // in metres; 0 x 0 without fiducials
  QStringList surfaceNames;
  arma::mat surfacePoints; // in metres; all points when there is no head-surface point
  bool centimetres = false;
  QStringList debugLines;
  // A point's coordinate that is there but no number (a missing one is 0), by line, point and
  // place; with it nothing else is filled.
  QString error;
};
SfpContent parseSfpText(const QString& text, bool wholeFile);
// The kind of an ".sfp" point by its name.
enum class SfpPointKind { Fiducial, Excluded, Surface };
SfpPointKind sfpPointKind(const QString& name);

// --- ".fdp": nasion, left and right preauricular points and the tilt about x they give.
struct FdpContent {
  arma::mat fiducials{3, 3, arma::fill::zeros}; // rows nasion, left, right
  float xAngleDeg = 0.0F;
};
FdpContent parseFdpText(const QString& text);
// The tilt in degrees from nasion to the midpoint of the preauricular points (single precision
// as the file is read; 90 or -90 when they lie on one x).
float fdpXAngle(const float nasion[3], const float left[3], const float right[3]);

// --- ".rad": the radius on the first line, with or without "head radius ="; 0 when none.
float parseRadText(const QString& text);

// --- Rotations about one axis by angle (degrees unless radians), in single-precision steps.
// Matrices are n x 3 (one point a row); fewer columns or elements throw std::out_of_range.
arma::mat rotatePointsAboutX(const arma::mat& points, float angle, bool radians);
arma::mat rotatePointsAboutY(const arma::mat& points, float angle, bool radians);
arma::mat rotatePointsAboutZ(const arma::mat& points, float angle, bool radians);
arma::vec rotatePointAboutX(const arma::vec& point, float angle, bool radians);
arma::vec rotatePointAboutY(const arma::vec& point, float angle, bool radians);
arma::vec rotatePointAboutZ(const arma::vec& point, float angle, bool radians);

// --- Alignment: everything about z, then centred on the sphere centre, then the sensors tilted
// about x. A sensor matrix without rows or with the wrong column count throws std::out_of_range.
struct MegAlignment {
  arma::mat sensors;
  arma::vec centre;
  arma::mat fiducials;
  arma::mat surfacePoints;
  QString report;
};
MegAlignment alignMegGeometry(const arma::mat& sensors, const arma::vec& centre,
                              const arma::mat& fiducials, const arma::mat& surfacePoints,
                              float xAngle, float zAngle, bool gradiometer);

// --- The head radius from the subject's fiducials: the mean distance from the origin of the
// first left-ear, right-ear and nasion point; 0 with none of them. lines receives the account.
float radiusFromFiducials(const QStringList& names, const arma::mat& fiducials, QString* lines);

// Six bytes per name, column-major (byte i + count * k is character k of name i); a UTF-16 unit
// from 256 on gives 0.
QByteArray sensorLabelBytes(const QStringList& names, int count);

} // namespace QVornaMainWindow
