#!/usr/bin/python3
"""The ECG result MAT file as scipy.io.loadmat reads it, for ecgsave_test.cpp: the variable names
in file order and the values of each (one row of three beats; NaN stays NaN).

Keep the file the test writes with
    VORNA_ECG_MAT_COPY=/tmp/ecg.mat build/tests/app/analysis/test_app_analysis \
        --gtest_filter='*EcgSaveFailure.MatFile*'
then run
    /usr/bin/python3 make_ecg_mat_reference.py /tmp/ecg.mat > ecg_mat_loadmat.inc
"""
import math
import sys

import scipy
import scipy.io

path = sys.argv[1]
order = [name for name, _, _ in scipy.io.whosmat(path)]
data = scipy.io.loadmat(path)


def number(x):
    if math.isnan(x):
        return "std::numeric_limits<double>::quiet_NaN()"
    if math.isinf(x):
        return ("-" if x < 0 else "") + "std::numeric_limits<double>::infinity()"
    return repr(float(x))


print("// Made by make_ecg_mat_reference.py (scipy %s): %d variables, each of shape %s."
      % (scipy.__version__, len(order), sorted({str(data[n].shape) for n in order})))
print("constexpr const char* kLoadmatNames[] = {" + ", ".join('"%s"' % n for n in order) + "};")
print("const double kLoadmatValues[%d][3] = {" % len(order))
for n in order:
    assert data[n].shape == (1, 3), (n, data[n].shape)
    assert data[n].dtype == "float64", (n, data[n].dtype)
    print("    {" + ", ".join(number(v) for v in data[n].ravel()) + "}, // " + n)
print("};")
