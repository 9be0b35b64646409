#!/usr/bin/python3
"""Builds fixtures/acq_v35_bigendian_markers.acq: an AcqKnowledge 3.x file as a big-endian
(Mac) machine saved it, file revision 35 (bytes 2-5 00 00 00 23), two 16-bit channels at 100 Hz
with 31486 samples each, and a marker section of the early saves' short layout: 7 markers of
10-byte items (int32 sample, two int16 flags, int16 text length counting the closing NUL, no
"selected" field), the section 128 bytes long with its two counts and ending at the end of the
file.

Run from this folder with Debian's /usr/bin/python3:
    /usr/bin/python3 make_acq_rev35_bigendian.py
"""
import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "fixtures", "acq_v35_bigendian_markers.acq")

E = ">"
VERSION = 35
GRAPH_LEN = 326     # the revision's graph header
CHANNEL_LEN = 122   # and channel header
SAMPLES = 31486
SAMPLE_TIME = 10.0  # ms: 100 Hz

# Raw values, in the test too: a sine of amplitude 1000 over 100 samples, and a saw.
def ecg(k):
    return int(round(1000 * math.sin(2 * math.pi * k / 100)))

def resp(k):
    return (k * 7) % 2000 - 1000

CHANNELS = [("ECG", "mV", ecg, 0.001, 0.0), ("RSP", "Volts", resp, 0.01, 0.5)]
# Seven texts of 50 bytes with their NULs: 8 + 7 * 10 + 50 = 128.
MARKERS = [(0, "Start"), (3000, "Rest"), (6000, "Task A"), (12000, "Task B"),
           (18000, "Pause"), (24000, "Task C"), (31485, "End of recs")]

g = bytearray(GRAPH_LEN)
struct.pack_into(E + "h", g, 0, 0)
struct.pack_into(E + "i", g, 2, VERSION)
struct.pack_into(E + "i", g, 6, GRAPH_LEN)
struct.pack_into(E + "h", g, 10, len(CHANNELS))
struct.pack_into(E + "d", g, 16, SAMPLE_TIME)
g[88:88 + 7] = b"Seconds"
struct.pack_into(E + "h", g, 148, 148)
struct.pack_into(E + "h", g, 164, 164)
out = bytearray(g)
for c, (name, unit, _, scale, offset) in enumerate(CHANNELS):
    h = bytearray(CHANNEL_LEN)
    struct.pack_into(E + "i", h, 0, CHANNEL_LEN)
    struct.pack_into(E + "h", h, 4, c)
    h[6:6 + len(name)] = name.encode()
    h[68:68 + len(unit)] = unit.encode()
    struct.pack_into(E + "i", h, 88, SAMPLES)
    struct.pack_into(E + "d", h, 92, scale)
    struct.pack_into(E + "d", h, 100, offset)
    out += h
foreign = b"MAC SAVE"
out += struct.pack(E + "hh", 4 + len(foreign), 77) + foreign
for _ in CHANNELS:
    out += struct.pack(E + "hh", 2, 2)
for k in range(SAMPLES):
    for _, _, raw, _, _ in CHANNELS:
        out += struct.pack(E + "h", raw(k))

items = bytearray()
for i, (sample, text) in enumerate(MARKERS):
    stored = text.encode() + b"\0"
    items += struct.pack(E + "ihhh", sample, i % 2, 1, len(stored)) + stored
section = struct.pack(E + "ii", 8 + len(items), len(MARKERS)) + items
assert len(section) == 128, len(section)
out += section

with open(OUT, "wb") as f:
    f.write(bytes(out))
