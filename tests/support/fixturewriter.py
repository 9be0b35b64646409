"""C++ spellings of reference values, shared by the fixture generator scripts beside the tests.

Doubles are written with repr(), which round-trips every double exactly; NaN and the
infinities as the tests' constants kNaN and kInf (vornatest.h). Scripts import this module with

    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../support"))

and write their tables with it, so every fixture spells its numbers the same way.
"""
import math

import numpy as np


def num(v):
    """One double as a C++ literal."""
    v = float(v)
    if math.isnan(v):
        return "kNaN"
    if math.isinf(v):
        return "kInf" if v > 0 else "-kInf"
    return repr(v)


def col(values):
    """A braced list of doubles: {1.0, 2.5}."""
    return "{" + ", ".join(num(v) for v in values) + "}"


def cnum(z, ctor=""):
    """One complex value: {re, im}, or ctor(re, im) when a constructor name is given."""
    if ctor:
        return "%s(%s, %s)" % (ctor, num(np.real(z)), num(np.imag(z)))
    return "{%s, %s}" % (num(np.real(z)), num(np.imag(z)))


def ccol(values, ctor=""):
    """A braced list of complex values."""
    return "{" + ", ".join(cnum(z, ctor) for z in values) + "}"


def column_major(a):
    """Elements of an array in column-major order, complex ones as (real, imaginary) pairs,
    separated by commas without braces."""
    flat = np.asarray(a).flatten(order="F")
    if np.iscomplexobj(flat):
        return ", ".join("%s, %s" % (num(z.real), num(z.imag)) for z in flat)
    return ", ".join(num(x) for x in flat)


def array_rows(name, rows):
    """A std::vector of fixed-size rows of doubles, one row a line."""
    body = "".join("    {%s},\n" % ", ".join(num(v) for v in row) for row in rows)
    return "const std::vector<std::array<double, %d>> %s = {\n%s};\n\n" % (len(rows[0]), name, body)


def wrapped_array(name, array, comment):
    """A constexpr double array of an n-dimensional array in column-major order, four values a
    line, preceded by a comment giving its shape."""
    flat = np.asarray(array, dtype=np.float64).ravel(order="F")
    body = ",\n  ".join(", ".join(num(v) for v in flat[i:i + 4]) for i in range(0, len(flat), 4))
    shape = " x ".join(str(s) for s in np.shape(array))
    return f"// {comment}: {shape}, column-major.\nconstexpr double {name}[] = {{\n  {body}}};\n"


def write(path, header, text):
    """The fixture file: its header line(s), then the tables."""
    with open(path, "w") as f:
        f.write(header)
        f.write(text)


def write_lines(path, lines, end="\n"):
    """The fixture file as the given lines joined by newlines, followed by `end`."""
    with open(path, "w") as f:
        f.write("\n".join(lines) + end)
