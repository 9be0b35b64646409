#!/usr/bin/python3
"""Reference values of the real AcqKnowledge recordings in the shared test data.

Parses each recording with a reader of its own, written from the layout notes below (not from
the library), checks that the file is consistent in itself and writes acq_reference.inc, and
the same in readable form to acq_reference.txt: per channel its name, unit, rate, sample count,
first and last value, sum, minimum and maximum of the samples the file holds in time order, and
the markers of the files that hold readable ones. The checks:
  - every header length chains exactly to the start of the samples, and the data-type headers
    decode to known types there;
  - the sample block holds exactly each channel's samples at its own divided rate, and every
    channel spans the same time to within one period of the slowest one;
  - in the older layout the marker, marker-style, journal and closing blocks end exactly at the
    end of the file;
  - the values lie in physiological ranges and are continuous (largest step per sample);
  - the last, partial period is read by the one of its two layouts (see below) under which
    every channel goes on from its last whole period without a step twice as large as any it
    takes there; under the other some channel must not;
  - the three saves of one recording (3.9.1, 4.1.0, 4.4.0) hold identical samples, and the 3.8.1
    save the same ones but for its EDA channel's first sample of its last, partial period (see
    below): its slots there hold the other saves' samples of the ticks after that one, and its
    last slot a value off the signal (a step larger than any of the channel, ten standard
    deviations off the level).

Run with Debian's /usr/bin/python3 (python3-numpy) from this folder:
    /usr/bin/python3 acq_reference.py [testdata folder]
The folder defaults to $VORNA_TESTDATA or ../shared/testdata beside the project.

Layout notes (positions in bytes; numbers in the file's byte order, which is the one that gives
a version between 1 and 65535):
  Graph header: int16; int32 version @2; int32 header length @6; int16 channel count @10;
    double milliseconds per base tick @16. Versions 41 to 67: int32 "compressed" @1936.
    Versions 68 on: int32 "compressed" @972; from version 124 on int16 @2398 counts blocks
    that follow the graph header, each starting with its own int32 length.
  Channel header (one per channel, length int32 @0): name 40 bytes @6, unit 20 bytes @68,
    int32 samples @88, double scale @92, double offset @100; divider int16 @250 for versions
    38 to 67, @152 from 68 on (none before 38: every channel at the base rate).
  Foreign data: before 68 int16 length (counting its 4 header bytes) and int16 id; from 68 on
    int32 length counting itself.
  Data types: 4 bytes per channel, int16 sample size and int16 type (1: double, 2: int16).
  Samples: at base tick t every channel c with t % divider(c) == 0 that still has samples
    stores one, in channel order. 16-bit samples are raw * scale + offset. In the older layout
    the last, partial period (from the first tick T after the slowest channel's last period)
    differs: a channel of divider 1 after a channel whose samples all lie before T has no slot
    at T and its slots follow at T + 1 up to its sample count, one beyond its end; they hold
    its samples from T + 1 on, the last none of its. Its sample at T is not in the file and is
    given the value of the one before, as the library's reader does. The version does not tell the
    layouts apart (later saves of an older recording keep the older one); the values do.
  Before 68, behind the samples: int32 marker bytes, int32 marker count, then per marker
    int32 sample, int16 selected, int16 text locked, int16 position locked, int16 text length,
    the text and a NUL byte (the marker bytes count exactly these items); then the marker
    styles: tag 0x08102002, int32 count, 76 bytes, count x 28 bytes; the journal: tag
    0x11223344, int16, int32 length, text; and an 18-byte closing block ending with tag
    0xDEADED3D and int16 0.
  From 68 on the marker section starts with its own int32 length; its items are not read here.
"""
import math
import os
import struct
import sys

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(HERE)))

FILES = ["nojournal-3.8.1.acq", "physio-3.9.1.acq", "physio-4.1.0.acq", "nojournal-4.4.0.acq"]
LATER_LAYOUT = 68
EXTRA_BLOCKS = 124

# Plausible physical ranges and largest step per sample, by unit.
RANGES = {
    "mV": (-5.0, 5.0, 0.5),
    "Volts": (-10.0, 10.0, 1.0),
    "microsiemens": (0.0, 100.0, 0.05),
}


class Reader:
    def __init__(self, data):
        self.b = data
        le = struct.unpack_from("<i", data, 2)[0]
        self.e = "<" if 0 < le <= 0xFFFF else ">"

    def get(self, fmt, pos):
        return struct.unpack_from(self.e + fmt, self.b, pos)[0]

    def text(self, pos, n):
        return self.b[pos:pos + n].split(b"\0")[0].decode("latin-1")


def parse(path, older):
    with open(path, "rb") as f:
        r = Reader(f.read())
    size = len(r.b)
    v = r.get("i", 2)
    assert 0 < v <= 0xFFFF, "no version in either byte order"
    later = v >= LATER_LAYOUT
    out = dict(version=v, swapped=r.e == ">", graph=r.get("i", 6), channels=r.get("h", 10),
               tick=r.get("d", 16))
    out["compressed"] = r.get("i", 972) if later else (r.get("i", 1936) if v >= 41 else 0)
    assert out["compressed"] == 0, "compressed"

    pos = out["graph"]
    blocks = r.get("h", 2398) if v >= EXTRA_BLOCKS else 0
    out["blocks"] = []
    for _ in range(blocks):
        out["blocks"].append(r.get("i", pos))
        pos += r.get("i", pos)
    out["channel_start"] = pos
    chans = []
    for c in range(out["channels"]):
        length = r.get("i", pos)
        divider = r.get("h", pos + (152 if later else 250)) if v >= 38 else 1
        chans.append(dict(length=length, name=r.text(pos + 6, 40), unit=r.text(pos + 68, 20),
                          samples=r.get("i", pos + 88), scale=r.get("d", pos + 92),
                          offset=r.get("d", pos + 100), divider=divider))
        pos += length
    out["foreign_start"] = pos
    out["foreign"] = r.get("i", pos) if later else r.get("h", pos)
    pos += out["foreign"]
    for c in chans:
        c["size"], c["type"] = r.get("h", pos), r.get("h", pos + 2)
        assert (c["size"], c["type"]) in ((8, 1), (2, 2)), "data type header"
        pos += 4
    out["data_start"] = pos

    # Slot order of every sample: by base tick, then by channel.
    period = max(c["divider"] for c in chans)
    last_period = max(c["samples"] * c["divider"] for c in chans) // period * period
    slot_ticks = []
    complete_before = False
    for c in chans:
        t = np.arange(c["samples"], dtype=np.int64) * c["divider"]
        c["late"] = (older and complete_before and period > 1 and c["divider"] == 1
                     and c["samples"] > last_period)
        complete_before = complete_before or (c["samples"] - 1) * c["divider"] < last_period
        if c["late"]:
            t[t >= last_period] += 1
        slot_ticks.append(t)
    ticks = np.concatenate(slot_ticks)
    owner = np.concatenate([np.full(c["samples"], k) for k, c in enumerate(chans)])
    order = np.lexsort((owner, ticks))
    widths = np.array([c["size"] for c in chans])[owner[order]]
    starts = pos + np.concatenate([[0], np.cumsum(widths)[:-1]])
    data_end = pos + int(widths.sum())
    assert data_end <= size, "samples beyond the end"
    out["data_end"] = data_end
    spans = [c["samples"] * c["divider"] for c in chans]
    assert max(spans) - min(spans) < max(c["divider"] for c in chans), "channel spans differ"
    whole = np.frombuffer(r.b, dtype=np.uint8)
    for k, c in enumerate(chans):
        at = starts[owner[order] == k]
        cells = whole[at[:, None] + np.arange(c["size"])].copy()
        values = cells.view(np.dtype(r.e + ("f8" if c["type"] == 1 else "i2"))).ravel()
        values = values.astype(float) if c["type"] == 1 else values * c["scale"] + c["offset"]
        held = min(c["samples"], last_period) if c["late"] else c["samples"]
        c["held"] = held  # in time order from the first sample on
        c["late_values"] = values[held:]  # slots at ticks T + 1 .. samples
        if c["late"]:
            # The sample at the period's first tick is not in the file: the reader gives it the
            # value of the one before it.
            values = np.concatenate([values[:held], values[held - 1:held], values[held:-1]])
        c["values"] = values
        c["readable"] = len(values)
        c["rate"] = 1000.0 / (out["tick"] * c["divider"])
        c["whole"] = min(c["samples"], -(-last_period // c["divider"]))  # before T
        c["per_period"] = max(8, period // c["divider"])
    out["chans"] = chans

    out["markers"] = []
    if later:
        section = r.get("i", data_end)
        assert data_end + section <= size, "marker section beyond the end"
        out["marker_bytes"] = section
        return out
    section, count = r.get("i", data_end), r.get("i", data_end + 4)
    p = data_end + 8
    for _ in range(count):
        sample, selected, tlock, plock, n = struct.unpack_from(r.e + "ihhhh", r.b, p)
        assert r.b[p + 12 + n] == 0, "marker text not closed by NUL"
        out["markers"].append(dict(sample=sample, selected=selected, text=r.text(p + 12, n),
                                   length=n))
        p += 12 + n + 1
    assert p == data_end + 8 + section, "markers do not fill their section"
    out["marker_bytes"] = section
    assert r.get("I", p) == 0x08102002 and r.get("i", p + 4) == count, "marker styles"
    p += 84 + 28 * count
    assert r.get("I", p) == 0x11223344, "journal tag"
    p += 10 + r.get("i", p + 6)
    assert r.get("i", p) == 8 and r.get("I", p + 12) == 0xDEADED3D, "closing block"
    p += 18
    assert p == size, "file does not end with the closing block"
    return out


def check_values(name, out):
    for c in out["chans"]:
        low, high, step = RANGES[c["unit"]] if c["type"] == 2 else (-1000.0, 1000.0, 5.0)
        v = c["values"]
        assert low <= v.min() and v.max() <= high, (name, c["name"], "range")
        largest = float(np.abs(np.diff(v)).max())
        assert largest <= step, (name, c["name"], "step", largest)
        assert v.std() > 0, (name, c["name"], "flat")
        c["largest_step"] = largest


def continues(out):
    """Whether every channel's samples of the last, partial period go on from its last whole
    period (at least 8 samples) without a step twice as large as any it takes there."""
    for c in out["chans"]:
        v, w = c["values"], c["whole"]
        if w >= 2 and len(v) > w:
            before = v[max(0, w - c["per_period"]):w]
            if np.abs(np.diff(v[w - 1:])).max() > 2 * np.abs(np.diff(before)).max():
                return False
    return True


def cpp(x):
    return repr(float(x))


def cpp_text(s):
    return '"' + s.replace("\\", "\\\\").replace('"', '\\"') + '"'


def main():
    base = sys.argv[1] if len(sys.argv) > 1 else os.environ.get(
        "VORNA_TESTDATA", os.path.join(os.path.dirname(ROOT), "shared", "testdata"))
    parsed = {}
    for f in FILES:
        # Under the wrong layout of the last, partial period some channel's slots there hold
        # another channel's values: out of its range or a step larger than it takes.
        fits = []
        for older in (False, True):
            out = parse(os.path.join(base, "acq", f), older)
            if continues(out):
                fits.append(out)
        same = not any(c["late"] for c in fits[-1]["chans"]) if fits else False
        assert len(fits) == 1 or (len(fits) == 2 and same), (f, "layouts fitting", len(fits))
        parsed[f] = fits[0]
        check_values(f, fits[0])
        print(f"{f}: {'older' if any(c['late'] for c in fits[0]['chans']) else 'later'} "
              "layout of the last period")
    same = parsed["physio-4.1.0.acq"]["chans"]
    for f in ("physio-3.9.1.acq", "nojournal-4.4.0.acq"):
        for c in parsed[f]["chans"]:
            twin = next(t for t in same if t["name"] == c["name"])
            assert np.array_equal(c["values"], twin["values"]), (f, c["name"])
    # The older save: the same samples; where a channel is late, its slots of the last period
    # hold the samples of the ticks after the period's first, then a value that is none of its.
    for c in parsed["nojournal-3.8.1.acq"]["chans"]:
        twin = next(t for t in same if t["name"] == c["name"])["values"]
        n = c["held"]
        assert np.array_equal(c["values"][:n], twin[:n]), ("3.8.1", c["name"])
        assert len(c["values"]) == len(twin), ("3.8.1 length", c["name"])
        if c["late"]:
            assert c["values"][n] == twin[n - 1], ("3.8.1 filled", c["name"])
            assert np.array_equal(c["values"][n + 1:], twin[n + 1:]), ("3.8.1 after", c["name"])
            late = c["late_values"]
            assert np.array_equal(late[:-1], twin[n + 1:]), ("3.8.1 late slots", c["name"])
            assert not np.array_equal(late[:-1], twin[n:-1]), ("3.8.1 not late", c["name"])
            # Off the signal: a step from the channel's last sample larger than any step of the
            # channel, and more than ten standard deviations off the level before it.
            before = twin[-200:]
            assert abs(late[-1] - twin[-1]) > c["largest_step"], ("3.8.1 last slot", c["name"])
            assert abs(late[-1] - before.mean()) > 10 * before.std(), ("3.8.1 last slot", c["name"])

    summary = []
    lines = ["// Generated by acq_reference.py: reference values of the real AcqKnowledge",
             "// recordings, read by a parser of its own from the file layout. Per file: name,",
             "// version, byte-swapped, milliseconds per base tick, first and end byte of the",
             "// samples, marker section bytes; per channel: name, unit, samples (a channel late in",
             "// the last period lacks its first one there, filled with the one before), divider,",
             "// rate, first, last, sum, minimum, maximum; per marker: sample, selected flag, text."]
    for f, out in parsed.items():
        summary.append(f"{f}: version {out['version']}, {'big' if out['swapped'] else 'little'}-endian, "
              f"graph header {out['graph']} bytes, extra blocks {out['blocks']}, "
              f"channel headers {[c['length'] for c in out['chans']]} bytes, foreign "
              f"{out['foreign']} bytes, samples {out['data_start']}..{out['data_end']}, "
              f"marker section {out['marker_bytes']} bytes")
        for c in out["chans"]:
            v = c["values"]
            held = "" if not c["late"] else (
                f", {c['held']} held in time order before the last period, sample {c['held']} "
                f"filled with the one before, then the slots of the ticks after it (the last "
                f"slot holds {c['late_values'][-1]!r})")
            summary.append(f"  {c['name']!r} {c['unit']!r} {c['samples']} samples{held} at "
                  f"{c['rate']} Hz (divider {c['divider']}, type {c['type']}): first {v[0]!r} last {v[-1]!r} "
                  f"sum {math.fsum(v)!r} min {v.min()!r} max {v.max()!r} "
                  f"largest step {c['largest_step']!r}")
        for m in out["markers"]:
            summary.append(f"  marker at {m['sample']}: {m['text']!r}")
        lines.append("{%s, %d, %s, %s, %d, %d, %d," % (
            cpp_text(f), out["version"], "true" if out["swapped"] else "false", cpp(out["tick"]),
            out["data_start"], out["data_end"], out["marker_bytes"]))
        lines.append(" {")
        for c in out["chans"]:
            v = c["values"]
            lines.append("  {%s, %s, %d, %d, %s, %s, %s, %s, %s, %s}," % (
                cpp_text(c["name"]), cpp_text(c["unit"]), c["readable"], c["divider"], cpp(c["rate"]),
                cpp(v[0]), cpp(v[-1]), cpp(math.fsum(v)), cpp(v.min()), cpp(v.max())))
        lines.append(" },")
        lines.append(" {")
        for m in out["markers"]:
            lines.append("  {%d, %d, %s}," % (m["sample"], m["selected"], cpp_text(m["text"])))
        lines.append(" }},")
    with open(os.path.join(HERE, "acq_reference.inc"), "w") as f:
        f.write("\n".join(lines) + "\n")
    with open(os.path.join(HERE, "acq_reference.txt"), "w") as f:
        f.write("\n".join(summary) + "\n")
    print("\n".join(summary))


if __name__ == "__main__":
    main()
