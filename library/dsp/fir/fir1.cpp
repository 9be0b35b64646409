// Window-method FIR design: band description, ideal response, window and gain normalisation.
#include "dsp/fir/fir1.h"

#include "core/vornadebug.h"
#include "core/vornadebugmatrix.h"
#include "core/vornafatal.h"
#include "dsp/fir/firls.h"
#include "dsp/fir/windows.h"

#include <cmath>
#include <complex>
#include <cstring>

namespace vornaMath {
namespace {

// Designs FIR coefficients by multiplying a least-squares response element by element with a
// window, then optionally rescaling them. Fir1 drives the chain: a text label goes through
// Fir1DesiredFreq, which may rewrite it, and then into Fir1DesiredMag, so those two calls cannot
// be swapped. The resulting edge pairs and magnitudes feed FirLS, and the same edge pairs later
// tell Fir1ScaleFilter where to measure the gain.
const char kRangeMessage[] = "Frequencies must fall in range between 0 and 1.";
const char kIncreasingMessage[] = "Frequencies must be increasing";

vornaIo::vornaString typeLabel(int type, arma::uword edges) {
  switch (type) {
  case 1:
    return "low";
  case 2:
    return "bandpass";
  case 3:
    return "high";
  case 4:
    return "bandstop";
  case -1:
    if (edges == 1)
      return "low";
    if (edges == 2)
      return "bandpass";
    if (edges >= 3)
      return "dc-0";
    return vornaIo::vornaString();
  default:
    return vornaIo::vornaString();
  }
}

// Names match exactly, including letter case. For "user" the count n is ignored and the points
// come back as given, so the caller has to compare lengths itself.
Vector_d namedWindow(const vornaIo::vornaString& window, int n, const Vector_d& userWindow) {
  if (window.narrow.empty() || window.narrow == "hamming")
    return hamming(n);
  if (window.narrow == "kaiser")
    return kaiser(n, -1.0);
  if (window.narrow == "user")
    return userWindow;
  vornaIo::throwText("Unknown window type!");
}

} // namespace

int Fir1DesiredFreq(Vector_d* ff, vornaIo::vornaString* message, Vector_d Wn,
                    vornaIo::vornaString& type) {
  if (arma::any(Wn < 0.0) || arma::any(Wn > 1.0)) {
    message->narrow = kRangeMessage;
    return 0;
  }
  // Only a strict decrease is rejected; two equal neighbours pass and give a band of zero width.
  for (arma::uword i = 1; i < Wn.n_elem; ++i) {
    if (Wn(i) - Wn(i - 1) < 0.0) {
      message->narrow = kIncreasingMessage;
      return 0;
    }
  }
  const int bands = static_cast<int>(Wn.n_elem) + 1;
  // Reading the edges as a sub-column also rejects an empty Wn with armadillo's bounds error.
  const Vector_d edges = Wn.subvec(0, Wn.n_elem - 1);
  if (bands > 2 && type.narrow == "bandpass")
    type.narrow = "DC-0";
  // Each inner edge is stored twice, closing one band and opening the next: edges 0.2 and 0.4 give
  // 3 bands and 0, 0.2, 0.2, 0.4, 0.4, 1.
  Vector_d pairs(2 * bands);
  pairs(0) = 0.0;
  for (arma::uword i = 0; i < edges.n_elem; ++i) {
    pairs(2 * i + 1) = edges(i);
    pairs(2 * i + 2) = edges(i);
  }
  pairs(pairs.n_elem - 1) = 1.0;
  *ff = pairs;
  vornaIo::vornaDebug() << "ff: " << *ff << vornaIo::vornaEndl;
  return bands;
}

Vector_d Fir1DesiredMag(bool* firstBandPasses, vornaIo::vornaString type, int bands) {
  bool passes = true;
  if (vornaIo::vornaToUpper(type.narrow).find("DC-0") != std::string::npos)
    passes = false;
  else if (type.toUpper().contains("HIGH"))
    passes = false;
  *firstBandPasses = passes;
  const int first = passes ? 1 : 0;
  Vector_d mag(bands > 0 ? 2 * bands : 0);
  for (int i = 0; i < bands; ++i) {
    // Parity makes the bands alternate: with a stopped first band, three bands give 0, 0, 1, 1, 0,
    // 0.
    const double level = static_cast<double>((first + i) % 2);
    mag(2 * i) = level;
    mag(2 * i + 1) = level;
  }
  return mag;
}

Vector_d Fir1ScaleFilter(Vector_d b, bool firstBandPasses, Vector_d ff, int length) {
  if (firstBandPasses)
    return b / arma::accu(b);
  // The first band stops here, so ff(2) and ff(3) bound the first pass band, and ff needs at least
  // four values. Edges 0.2 and 0.4 give f0 = 0.3; a single edge 0.5 gives ff(3) = 1 and so f0 = 1.
  const double f0 = ff(3) == 1.0 ? 1.0 : (ff(2) + ff(3)) / 2.0;
  const double pi = 3.141592653589793;
  arma::Row<std::complex<double>> e(length > 0 ? length : 0);
  for (arma::uword k = 0; k < e.n_elem; ++k)
    e(k) = std::exp(std::complex<double>(0.0, -pi * f0 * static_cast<double>(k)));
  const Vector_c bc = arma::conv_to<Vector_c>::from(b);
  // The product is the filter's frequency response at f0. Dividing by its magnitude alone keeps
  // the coefficients real and their signs unchanged.
  const std::complex<double> gain = arma::as_scalar(e * bc);
  return b / std::abs(gain);
}

Vector_d Fir1(Vector_d* den, int order, Vector_d edges, int type, bool hilbert,
              vornaIo::vornaString window, Vector_d userWindow, bool scale) {
  vornaIo::vornaString label = typeLabel(type, edges.n_elem);
  Vector_d ff;
  vornaIo::vornaString message;
  const int bands = Fir1DesiredFreq(&ff, &message, edges, label);
  // Thrown texts must outlive this frame: raise the literals, not the message buffer.
  if (message.narrow == kRangeMessage)
    vornaIo::throwText(kRangeMessage);
  if (message.narrow == kIncreasingMessage)
    vornaIo::throwText(kIncreasingMessage);

  bool firstBandPasses = true;
  const Vector_d mag = Fir1DesiredMag(&firstBandPasses, label, bands);

  int length = order + 1;
  Vector_d w = namedWindow(window, length, userWindow);
  if (static_cast<long long>(w.n_elem) != length)
    vornaIo::throwText("The window length must be the same as the filter length.");

  Vector_d den0;
  const Vector_d h =
      FirLS(&den0, order, ff, mag, Vector_d(), hilbert ? vornaIo::vornaString("h") : "");
  // An odd order whose last band passes at Nyquist comes back one longer.
  if (h.n_elem != w.n_elem) {
    // User points cannot be regenerated for the longer filter, whereas the named windows are
    // simply computed again.
    if (window.narrow == "user")
      vornaIo::throwText("User defined window of bad size!");
    // Fir1ScaleFilter builds its exponentials from this length, so it must follow h: order 5
    // starts at 6 and becomes 7 when FirLS raises the order.
    length = static_cast<int>(h.n_elem);
    w = namedWindow(window, length, userWindow);
  }
  Vector_d b = h % w;
  *den = Vector_d{1.0};
  if (scale)
    b = Fir1ScaleFilter(b, firstBandPasses, ff, length);
  return b;
}

} // namespace vornaMath
