#!/usr/bin/python3
"""Builds the small recording files the format reader tests read, byte by byte from the
formats' layouts, and the expected sample values (acq_fixtures.inc, vitaport_fixtures.inc).

Run from this folder with Debian's /usr/bin/python3 (python3-numpy, python3-h5py):
    /usr/bin/python3 make_format_fixtures.py
Files go to fixtures/; the .inc files beside this script.
"""
import os
import struct

import h5py
import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "fixtures")


def write(name, data):
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(bytes(data))


# ---------------------------------------------------------------- Biopac AcqKnowledge

# From version 68 on the headers have another layout; from 124 on one extra block follows the
# graph header.
LATER = 68
EXTRA_BLOCKS = 124


def graph_length(v):
    if v >= EXTRA_BLOCKS: return 2410
    if v >= LATER: return 1564
    if v <= 33: return 150
    if v == 34: return 164
    if v == 35: return 326
    if v <= 38: return 1894
    if v == 39: return 1896
    if v <= 42: return 1944
    if v <= 44: return 2220
    return 13104


def channel_length(v):
    if v >= EXTRA_BLOCKS: return 1826
    if v >= LATER: return 1716
    if v <= 33: return 112
    if v <= 37: return 122
    if v == 38: return 252
    if v <= 42: return 254
    return 262


def acq(version, channels, sample_time, equal, markers=(), big=False, graph_len=None,
        chan_len=None, compressed=False, foreign=b"FOREIGN!"):
    """channels: list of dicts name, unit, divider, type (1 double, 2 int16), scale, offset,
    samples (raw values: ints for type 2, floats for type 1)."""
    e = ">" if big else "<"
    n = len(channels)
    later = version >= LATER
    glen = graph_len or graph_length(version)
    g = bytearray(glen)
    struct.pack_into(e + "h", g, 0, 0)
    struct.pack_into(e + "i", g, 2, version)
    struct.pack_into(e + "i", g, 6, glen)
    struct.pack_into(e + "h", g, 10, n)
    struct.pack_into(e + "d", g, 16, sample_time)
    g[88:88 + 7] = b"Seconds"
    struct.pack_into(e + "h", g, 148, 148)            # last field every version has
    if later:
        struct.pack_into(e + "i", g, 972, 1 if compressed else 0)
        if version >= EXTRA_BLOCKS:
            struct.pack_into(e + "h", g, 2398, 1)     # one extra block
    else:
        if 34 < version < 38 and glen >= 166:
            struct.pack_into(e + "h", g, 164, 164)
        if version > 35 and glen >= 1894:
            struct.pack_into(e + "i", g, 1890, 1890)
        if version > 39 and compressed:
            struct.pack_into(e + "i", g, 1936, 1)
        if version > 44:
            struct.pack_into(e + "i", g, 12944 + 39 * 4, 12345)
    out = bytearray(g)
    if later and version >= EXTRA_BLOCKS:
        out += struct.pack(e + "i4dhh", 40, 1.0, 2000.0, 4.0, 0.5, 1, 1)
    clen = chan_len or channel_length(version)
    for c, ch in enumerate(channels):
        h = bytearray(clen)
        struct.pack_into(e + "i", h, 0, clen)
        struct.pack_into(e + "h", h, 4, c)
        h[6:6 + len(ch["name"])] = ch["name"].encode()
        h[68:68 + len(ch["unit"])] = ch["unit"].encode()
        struct.pack_into(e + "i", h, 88, len(ch["samples"]))
        struct.pack_into(e + "d", h, 92, ch["scale"])
        struct.pack_into(e + "d", h, 100, ch["offset"])
        if later:
            struct.pack_into(e + "h", h, 152, ch["divider"])
        elif version > 37:
            h[122:122 + 4] = b"desc"
            struct.pack_into(e + "h", h, 250, ch["divider"])
        out += h
    if later:
        out += struct.pack(e + "ii", 8 + len(foreign), 77) + foreign
    else:
        out += struct.pack(e + "hh", 4 + len(foreign), 77) + foreign
    for ch in channels:
        out += struct.pack(e + "hh", 8 if ch["type"] == 1 else 2, ch["type"])

    def sample(ch, k):
        return struct.pack(e + ("d" if ch["type"] == 1 else "h"), ch["samples"][k])

    if equal:
        common = min(len(ch["samples"]) for ch in channels)
        for k in range(common):
            for ch in channels:
                out += sample(ch, k)
        for ch in channels:  # a longer channel's last samples close the block
            for k in range(common, len(ch["samples"])):
                out += sample(ch, k)
    else:
        ticks = max(ch["divider"] for ch in channels)
        periods = max(len(ch["samples"]) * ch["divider"] for ch in channels) // ticks
        count = [0] * n
        for p in range(periods):
            for t in range(ticks):
                for c, ch in enumerate(channels):
                    if t % ch["divider"] == 0:
                        out += sample(ch, count[c])
                        count[c] += 1
    # Markers: each text is closed by a NUL byte its length does not count; the section's
    # length counts the items. The later layout's markers are not read: an empty section.
    body = bytearray()
    for i, text in enumerate([] if later else markers):
        body += struct.pack(e + "ihhhh", 1000 * i, i, 2 * i, 3 * i, len(text)) + text.encode()
        body += b"\0"
    out += struct.pack(e + "ii", len(body), 0 if later else len(markers)) + body
    return out


def physical(ch):
    if ch["type"] == 1:
        return [float(v) for v in ch["samples"]]
    return [v * ch["scale"] + ch["offset"] for v in ch["samples"]]


def ch(name, unit, samples, type_=2, divider=1, scale=0.5, offset=1.0):
    return dict(name=name, unit=unit, samples=samples, type=type_, divider=divider,
                scale=scale, offset=offset)


acq_cases = {}

# Version 33: equal rates, no dividers (every channel at 1000 / sample time); the second channel
# is 3 samples shorter than the first.
v33 = [ch("ECG", "mV", [k * 3 - 100 for k in range(100)], scale=0.25, offset=-2.0),
       ch("RSP", "Volts", [1000 - 7 * k for k in range(97)], scale=0.001, offset=0.5)]
write("acq_v33_equal.acq", acq(33, v33, 2.0, True, markers=["Start", "Stimulus A"]))
acq_cases["v33_equal"] = v33

# Version 33 with lengths 100 and 90: more than 5 apart, so the reader takes divided rates,
# although this version stores no dividers (every channel runs at the base rate).
v33u = [ch("ECG", "mV", [k * 5 - 200 for k in range(100)], scale=0.25, offset=-2.0),
        ch("RSP", "Volts", [900 - 3 * k for k in range(90)], scale=0.001, offset=0.5)]
write("acq_v33_unequal.acq", acq(33, v33u, 2.0, True))
acq_cases["v33_unequal"] = v33u

# Version 38: dividers 1, 2, 4 of three 16-bit channels (slot table 2,2,2,2,0,0,2,2,0,2,0,0).
v38 = [ch("A", "V", [k - 20 for k in range(40)], divider=1),
       ch("B", "V", [100 + 3 * k for k in range(20)], divider=2, scale=2.0, offset=0.0),
       ch("C", "V", [-5 * k for k in range(10)], divider=4, scale=1.0, offset=0.25)]
write("acq_v38_variable.acq", acq(38, v38, 1.0, False))
write("acq_v38_variable_bigendian.acq", acq(38, v38, 1.0, False, big=True))
acq_cases["v38_variable"] = v38

# Version 45: a double channel among 16-bit ones, at divided rates, and two markers.
v45v = [ch("EDA", "microsiemens", [k * 0.125 for k in range(40)], type_=1, divider=1),
        ch("ECG", "mV", [7 * k - 30 for k in range(20)], divider=2, scale=0.01, offset=0.0),
        ch("RSP", "Volts", [1.5 * k - 2.0 for k in range(10)], type_=1, divider=4)]
write("acq_v45_variable.acq", acq(45, v45v, 0.5, False, markers=["Segment 1", "End"]))
write("acq_v45_variable_bigendian.acq", acq(45, v45v, 0.5, False, markers=["Segment 1", "End"],
                                            big=True))
acq_cases["v45_variable"] = v45v

# Version 45, equal rates, sample sizes 2, 8, 2: the frame is 12 bytes.
v45e = [ch("X", "mV", [k - 25 for k in range(50)], scale=0.1, offset=0.0),
        ch("Y", "uS", [0.5 * k for k in range(50)], type_=1),
        ch("Z", "V", [2 * k for k in range(50)], scale=1.0, offset=-1.0)]
write("acq_v45_equal.acq", acq(45, v45e, 1.0, True))
acq_cases["v45_equal"] = v45e

# Version 42 with a 2976-byte graph header and 256-byte channel headers, as some real files
# have; a compressed version-42 file.
v42 = [ch("Pulse", "V", [k * 11 for k in range(30)], scale=0.5, offset=0.0, divider=1),
       ch("Temp", "C", [k for k in range(30)], scale=0.1, offset=30.0, divider=1)]
write("acq_v42_longheaders.acq", acq(42, v42, 1.0, True, graph_len=2976, chan_len=256))
write("acq_v42_compressed.acq", acq(42, v42, 1.0, True, compressed=True))
acq_cases["v42_longheaders"] = v42

# Files before version 38, two channels at 100 Hz (10 ms per sample, no dividers), one of 16-bit
# and one of double samples: each with the header lengths a save of its version states. The
# fixed layouts first (versions 30, 34 and 35), then saves whose headers end earlier than that:
# a version-35 file whose graph header ends after the version-34 fields and whose channel
# headers after the first layout's 112 bytes, and version-36 and 37 graph headers that end at
# 886, before the grid and display fields.
early = [ch("ECG", "mV", [(k * 37) % 200 - 100 for k in range(40)], scale=0.005, offset=0.1),
         ch("RSP", "Volts", [0.25 * k - 3.0 for k in range(40)], type_=1)]
write("acq_v30_rate100.acq", acq(30, early, 10.0, True))
write("acq_v34_rate100.acq", acq(34, early, 10.0, True))
write("acq_v35_rate100.acq", acq(35, early, 10.0, True, markers=["Start"]))
write("acq_v35_shortheaders.acq", acq(35, early, 10.0, True, graph_len=164, chan_len=112))
write("acq_v36_graph886.acq", acq(36, early, 10.0, True, graph_len=886))
write("acq_v37_graph886_bigendian.acq", acq(37, early, 10.0, True, graph_len=886, big=True))
acq_cases["early"] = early

# The later layout, little-endian at version 84 and big-endian at version 128 (with the extra
# block after the graph header), with the channels of the version-45 file.
write("acq_v84_variable.acq", acq(84, v45v, 0.5, False))
write("acq_v128_variable_bigendian.acq", acq(128, v45v, 0.5, False, big=True))


def cpp_list(values):
    return "{" + ", ".join(repr(float(v)) for v in values) + "}"


with open(os.path.join(HERE, "acq_fixtures.inc"), "w") as f:
    f.write("// Generated by make_format_fixtures.py: physical values of each fixture channel.\n")
    for name, chans in acq_cases.items():
        f.write("static const std::vector<std::vector<double>> kAcq_%s = {\n" % name)
        for c in chans:
            f.write("    %s,\n" % cpp_list(physical(c)))
        f.write("};\n")

# ---------------------------------------------------------------- Vitaport

def vitaport(version, channels, scan_code):
    """channels: dicts name (6 chars), bps_byte, div12, div14, mul, off, div, raw (ints)."""
    head = bytearray()
    head += struct.pack(">hhh", 1, 0, 2)  # HeaderLength patched below
    head += struct.pack(">bB", version, len(channels))
    head += struct.pack(">I", 7)
    head += bytes([9, 30, 15, 0])          # 09:30:15
    head += bytes([24, 12, 23, 0])         # 24.12.2023
    head += struct.pack(">H", scan_code)
    if version == 6:
        head += struct.pack(">hhhIhbb", 22, 24, 26, 28, 32, 34, 35)
    start = len(head)
    blocks = bytearray()
    offsets = []
    for c in channels:
        offsets.append(len(blocks))
        bps = (c["bps_byte"] & 1) + 1
        for v in c["raw"]:
            blocks += struct.pack(">H" if bps == 2 else ">B", v)
        blocks += c.get("tail", b"")
    header_length = start + 40 * len(channels)
    for c, off in zip(channels, offsets):
        length = ((c["bps_byte"] & 1) + 1) * len(c["raw"]) + len(c.get("tail", b""))
        h = bytearray(40)
        h[0:6] = c["name"].encode().ljust(6)
        h[6:10] = b"unit"
        struct.pack_into(">bbBbBb", h, 10, 0, c["bps_byte"], c["div12"], 0, c["div14"], 0)
        struct.pack_into(">HHHh", h, 16, c["mul"], c["off"], c["div"], 0)
        struct.pack_into(">II", h, 24, off, length)
        head += h
    struct.pack_into(">h", head, 2, header_length)
    return head + blocks


vp = [dict(name="EKG", bps_byte=0x07, div12=2, div14=1, mul=5, off=1000, div=2,
           raw=[990 + 3 * k for k in range(20)], tail=b"\x01"),
      dict(name="RSP", bps_byte=0x06, div12=1, div14=3, mul=3, off=10, div=4,
           raw=[(7 * k) % 256 for k in range(30)])]
write("vitaport_v5.vpd", vitaport(5, vp, 256))
write("vitaport_v6.vpd", vitaport(6, vp, 256))
with open(os.path.join(HERE, "vitaport_fixtures.inc"), "w") as f:
    f.write("// Generated by make_format_fixtures.py: physical values of the Vitaport channels.\n")
    f.write("static const std::vector<double> kVitaportEkg = %s;\n" %
            cpp_list([(u - 1000) * 5 / 2 for u in vp[0]["raw"]]))
    f.write("static const std::vector<double> kVitaportRsp = %s;\n" %
            cpp_list([(3 / 4) * (u - 10) for u in vp[1]["raw"]]))

# ---------------------------------------------------------------- Vivologic

LENGTH_MS = 3723456  # 1:2:3:456


def vivologic(chain, size=1200):
    """chain: list of (offset, tag, next, length, name); the first record is at 12."""
    data = bytearray(size)
    for offset, tag, nxt, length, name in chain:
        struct.pack_into("<4sii", data, offset, tag.encode(), nxt, length)
        block = bytearray(150)
        block[0:len(name)] = name.encode()
        struct.pack_into("<i", block, 100, 1000 + offset)
        if offset == 12:
            # The first record's block covers the time word (file offset 28) and the length (36).
            block[4:6] = bytes([0x60, 0x4A])
            struct.pack_into("<I", block, 12, LENGTH_MS)
        data[offset + 12:offset + 162] = block
    return data


good = [(12, "HEAD", 200, 0, "HDR"),
        (200, "_VAL", 400, LENGTH_MS, "EKG"),
        (400, "_VAL", 600, 372346, "RESP  "),
        (600, "_VAL", 800, 1, "NULL"),
        (800, "ABCD", 0, 5, "TAIL")]
write("vivologic_chain.viv", vivologic(good))
loop = good[:4] + [(800, "ABCD", 200, 5, "TAIL")]
write("vivologic_loop.viv", vivologic(loop))
outside = good[:2] + [(400, "_VAL", 50000, 372346, "RESP")]
write("vivologic_outside.viv", vivologic(outside))

# ---------------------------------------------------------------- artefact-edit matrices


def aem(blocks):
    out = bytearray()
    for rows, cols, values in blocks:
        out += struct.pack(">hh", rows, cols)
        out += struct.pack(">%df" % len(values), *values)
    return out


five = [(2, 3, [1.0 + b, 2.0, 3.5, -4.0, 5.25, 1e-3 * b]) for b in range(5)]
write("aem_five.aem", aem(five))
write("aem_zero_rows.aem", aem(five[:1] + [(0, 3, [])] + five[2:]))
write("aem_truncated.aem", aem(five[:2] + [(100, 100, [0.0] * 10)]))
write("aem_negative.aem", aem(five[:1] + [(-1, 3, [])]))

# ---------------------------------------------------------------- g.tec HDF5


def description(names, date):
    channels = "".join("<ChannelProperties><ChannelName>%s</ChannelName></ChannelProperties>"
                       % n for n in names)
    return ("<?xml version=\"1.0\"?><AcquisitionTaskDescription><SampleRate>256</SampleRate>"
            "<RecordingDateBegin>%s</RecordingDateBegin><ChannelProperties_List>%s"
            "</ChannelProperties_List></AcquisitionTaskDescription>" % (date, channels))


samples = np.array([[c * 100 + k * 0.5 for c in range(3)] for k in range(50)], dtype="<f4")
with h5py.File(os.path.join(OUT, "gtec_events.hdf5"), "w") as f:
    raw = f.create_group("RawData")
    raw.create_dataset("AcquisitionTaskDescription",
                       data=description(["Cz", "Fz  ", "Trig"], "2021-03-04T05:06:07.890"))
    raw.create_dataset("Samples", data=samples)
    a = f.create_group("AsynchronData")
    a.create_dataset("AsynchronSignalTypes", data=(
        "<?xml version=\"1.0\"?><ArrayOfAsynchronSignalDescription>"
        "<AsynchronSignalDescription><Name>AB</Name><ID>2</ID></AsynchronSignalDescription>"
        "<AsynchronSignalDescription><Name>A</Name><ID>1</ID></AsynchronSignalDescription>"
        "</ArrayOfAsynchronSignalDescription>"))
    a.create_dataset("Time", data=np.array([10, 11, 49], dtype="<i8"))
    a.create_dataset("TypeID", data=np.array([2, 2, 1], dtype="<i4"))
    a.create_dataset("Value", data=np.array([5, 7, 9], dtype="<i4"))

with h5py.File(os.path.join(OUT, "gtec_noevents.hdf5"), "w") as f:
    raw = f.create_group("RawData")
    text = description(["C3", "C4"], "2021-03-04T05:06:07").encode()
    raw.create_dataset("AcquisitionTaskDescription", data=np.bytes_(text))  # fixed length
    raw.create_dataset("Samples", data=samples[:20, :2])
    f.create_group("AsynchronData")

with h5py.File(os.path.join(OUT, "gtec_norawdata.hdf5"), "w") as f:
    f.create_group("Other")

with h5py.File(os.path.join(OUT, "gtec_baddate.hdf5"), "w") as f:
    raw = f.create_group("RawData")
    raw.create_dataset("AcquisitionTaskDescription", data=description(["Cz"], "yesterday"))
    raw.create_dataset("Samples", data=samples[:5, :1])

# Samples with a third extent of 1 (samples x channels x 1).
with h5py.File(os.path.join(OUT, "gtec_threedim.hdf5"), "w") as f:
    raw = f.create_group("RawData")
    raw.create_dataset("AcquisitionTaskDescription",
                       data=description(["C3", "C4"], "2022-01-02T03:04:05.6"))
    raw.create_dataset("Samples", data=samples[:12, :2].reshape(12, 2, 1))
