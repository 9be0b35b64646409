#!/usr/bin/python3
# Independent check of the files the MAT-export test writes (run by hand after the test, with
# Debian's python3-scipy): names, 1 x n shapes, column-major layout and the header-only file.
# Usage: check_matfile.py FOLDER (the test's scratch folder "matfile", kept e.g. under gdb)
import sys

import numpy as np
from scipy.io import loadmat, whosmat

folder = sys.argv[1]
# MAT 5 names carry no encoding; scipy reads their bytes as Latin-1, the export writes UTF-8.
utf8_name = "hr_\u00e4".encode("utf-8").decode("latin-1")
export = loadmat(folder + "/export.mat")
names = [n for n, _, _ in whosmat(folder + "/export.mat")]
assert names == ["rr", utf8_name, "none", "m"], names
assert export["rr"].shape == (1, 3) and np.allclose(export["rr"], [[0.8, 0.81, 0.79]])
assert export[utf8_name].shape == (1, 1)
assert export["none"].shape == (1, 0)
assert export["m"].shape == (3, 2) and (export["m"] == [[1, 4], [2, 5], [3, 6]]).all()
assert export["m"].dtype == np.float64
assert whosmat(folder + "/header-only.mat") == []
print("MAT files check out")
