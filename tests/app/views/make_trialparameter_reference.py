"""Reference values for the EEG view's trial-parameter histograms and sensor distances.

Writes trialparameter_reference.inc. Run with Debian's python3 (numpy) in this folder:
    /usr/bin/python3 make_trialparameter_reference.py
The parameter matrix is 5 channels x 40 trials with value(i, j) = 1 + 5 |sin(7.1 i + 1.3 j)|,
the same formula the test builds; the histograms span the matrix minimum to 4 x the median of
the column medians in 50 bins, per channel and pooled over the channels.
"""
import numpy as np

channels, trials = 5, 40
i = np.arange(channels)[:, None]
j = np.arange(trials)[None, :]
m = 1.0 + 5.0 * np.abs(np.sin(7.1 * i + 1.3 * j))
lo = m.min()
cap = 4.0 * np.median(np.median(m, axis=0))
lines = ["// Made by make_trialparameter_reference.py (numpy.histogram).",
         f"constexpr double kHistLo = {lo!r};", f"constexpr double kHistCap = {cap!r};",
         "constexpr double kHistCounts[5][50] = {"]
for c in range(channels):
    counts, _ = np.histogram(m[c], bins=50, range=(lo, cap))
    lines.append("    {" + ", ".join(str(int(v)) for v in counts) + "},")
lines.append("};")
pooled, edges = np.histogram(m.ravel(), bins=50, range=(lo, cap))
lines.append("constexpr double kPooledCounts[50] = {" + ", ".join(str(int(v)) for v in pooled) + "};")
centres = (edges[:-1] + edges[1:]) / 2
lines.append("constexpr double kCentres[50] = {" + ", ".join(repr(float(v)) for v in centres) + "};")
# The angle between two sensors on a sphere of radius 0.092 m from their chord (m), degrees.
chords = [0.01, 0.05, 0.092, 0.13, 0.184]
lines.append("constexpr double kChords[5] = {" + ", ".join(repr(c) for c in chords) + "};")
angles = [float(np.degrees(2 * np.arcsin(c / 0.184))) for c in chords]
lines.append("constexpr double kChordAngles[5] = {" + ", ".join(repr(a) for a in angles) + "};")
open("trialparameter_reference.inc", "w").write("\n".join(lines) + "\n")
