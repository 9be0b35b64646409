#!/usr/bin/python3
"""Writes the seed corpora of the reader harnesses: a few small valid files per reader, built
byte by byte from the formats' layouts, or copied from the format tests' fixtures. The fuzzer
mutates from these; the test build replays them. Run with Debian's /usr/bin/python3:
    /usr/bin/python3 tests/fuzz/make_corpus.py
Inputs the fuzzer found and that were mended stay in the corpus folders beside these (their
names start with "found-"); this script neither writes nor removes them."""
import os
import shutil
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(HERE, "corpus")
FIXTURES = os.path.join(HERE, "..", "library", "formats", "fixtures")


def write(reader, name, data):
    folder = os.path.join(CORPUS, reader)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode("latin-1"))


def copy_fixtures(reader, prefix):
    for name in sorted(os.listdir(FIXTURES)):
        if name.startswith(prefix):
            with open(os.path.join(FIXTURES, name), "rb") as f:
                write(reader, name, f.read())


# ---------------------------------------------------------------- EDF / BDF

def field(text, width):
    return text[:width].ljust(width)


def edf(bdf, signals, records, duration="1"):
    """signals: (label, samples per record, digital min, digital max)."""
    ns = len(signals)
    h = ("\xffBIOSEMI" if bdf else "0       ")
    h += field("subject", 80) + field("recording", 80) + field("01.02.03", 8)
    h += field("04.05.06", 8) + field(str(256 * (ns + 1)), 8) + field("24BIT" if bdf else "", 44)
    h += field(str(records), 8) + field(duration, 8) + field(str(ns), 4)
    h += "".join(field(s[0], 16) for s in signals)
    h += "".join(field("electrode", 80) for _ in signals)
    h += "".join(field("uV", 8) for _ in signals)
    h += "".join(field("-100", 8) for _ in signals)
    h += "".join(field("100", 8) for _ in signals)
    h += "".join(field(str(s[2]), 8) for s in signals)
    h += "".join(field(str(s[3]), 8) for s in signals)
    h += "".join(field("HP:0.1Hz", 80) for _ in signals)
    h += "".join(field(str(s[1]), 8) for s in signals)
    h += "".join(field("", 32) for _ in signals)
    width = 3 if bdf else 2
    data = bytearray()
    for k in range(records):
        for s in signals:
            for i in range(s[1]):
                v = (k * 37 + i * 11) % 200 - 100
                data += (v & ((1 << (8 * width)) - 1)).to_bytes(width, "little")
    return h.encode("latin-1") + bytes(data)


B24 = (-8388608, 8388607)
B16 = (-32768, 32767)
write("edfbdf", "bdf_two_signals_status", edf(True, [("Fp1", 8, *B24), ("Cz", 8, *B24),
                                                     ("Status", 8, *B24)], 3))
write("edfbdf", "bdf_unequal_rates", edf(True, [("EMG", 16, *B24), ("ECG", 4, *B24)], 2, "0.5"))
write("edfbdf", "edf_one_record", edf(False, [("EEG", 10, *B16), ("Status", 10, *B16)], 1))
write("edfbdf", "edf_no_records", edf(False, [("EEG", 4, *B16)], 0))


# ---------------------------------------------------------------- EGI raw, TAW and session

def raw_header(version, rate, n, bits, range_, samples, codes):
    h = struct.pack(">ihhhhhhihhhhhih", version, 2026, 12, 17, 10, 20, 30, 250, rate, n, 1, bits,
                    range_, samples, len(codes))
    return h + b"".join(c.encode("ascii") for c in codes)


def frames(count, fmt):
    return struct.pack(">" + fmt * count, *[(i * 7) % 50 - 25 for i in range(count)])


write("egiraw", "raw_int16", raw_header(2, 250, 3, 12, 400, 20, ["DIN1"]) + frames(4 * 20, "h"))
write("egiraw", "raw_float32", raw_header(4, 250, 2, 0, 0, 10, ["DIN1", "DIN2"]) +
      frames(4 * 10, "f"))
write("egiraw", "raw_float64", raw_header(6, 100, 2, 0, 0, 8, []) + frames(2 * 8, "d"))
write("egitaw", "taw_int16", raw_header(2, 250, 2, 10, 360, 30, ["DIN1"]) + frames(3 * 30, "h"))
write("egitaw", "taw_float", raw_header(-1, 250, 2, 0, 0, 20, []) + frames(2 * 20, "f"))


def session(bits, gains, cats, header_len, fmt):
    n = len(gains)
    fields = [0] * 13
    fields[7], fields[8], fields[10], fields[11] = len(cats), n, bits, 1000
    blocks = []
    for code, name, trials, points, rate, spec_len in cats:
        b = struct.pack(">h", code) + name.ljust(80).encode("ascii")
        b += struct.pack(">hhhh", trials, points, rate, spec_len)
        b += struct.pack(">" + "h" * (trials * spec_len // 2), *range(trials * spec_len // 2))
        blocks.append(b)
    h = b"SES1" + struct.pack(">hhi", 3, header_len, 123456)
    h += "session".ljust(80).encode("ascii")
    h += struct.pack(">hhhhhh", 17, 12, 2026, 10, 20, 30)
    h += struct.pack(">" + "h" * 13, *fields)
    h += struct.pack(">" + "h" * len(cats), *[len(b) for b in blocks])
    h += struct.pack(">" + "h" * n, *([0] * n))
    h += struct.pack(">" + "h" * n, *gains)
    for b in blocks:
        h += b
    h += b"\0" * (header_len - len(h))
    trials = sum(c[2] for c in cats)
    points = cats[0][3]
    return h + frames(trials * points * n, fmt)


write("egisession", "session_int16", session(12, [1, 2, 3], [(1, "Standard", 3, 5, 250, 4),
                                                              (2, "Target", 2, 5, 250, 4)], 400, "h"))
write("egisession", "session_float", session(0, [1, 1], [(1, "All", 2, 4, 500, 2)], 300, "f"))


# ---------------------------------------------------------------- EGI texts
# The first byte picks the reader: 0 gain, 1 zero, 2 event history.

def calibration(phrase, entries):
    return "EGI calibration\namplifier 1\n" + phrase + "261217 10:20:30.125.\n" + \
        "".join(e + "\n" for e in entries)


write("egitext", "gain", "\x00" + calibration("Gain event at ", ["1:100", "2:-200",
                                                                  "reference :300"]))
write("egitext", "zero", "\x01" + calibration("Zero event at ", ["1:5", "2:-7", "3:12"]))
write("egitext", "zero_crlf", "\x01" + calibration("Zero event at ", ["1:5", "2:7"]).replace(
    "\n", "\r\n"))
write("egitext", "history", "\x02EGI event history\nsubject 7\n261217 09:59:59.500 start\n"
      "261217 10:00:01.000 Stimulus 'DIN1' cel#1\n261217 10:00:01.001 Stimulus 'DIN2' cel#1\n"
      "261217 10:00:02.500 Stimulus 'tone' cel#2\n")


# ---------------------------------------------------------------- approximation matrices
# Eleven big-endian 16-bit words (data offset, channels, points, trials and rate among them),
# then the trials channel by channel as big-endian floats.

def approximation(channels, points, trials, offset=22):
    words = [0, offset, 0, channels, points, trials, 100, 0, 0, 0, 0]
    h = struct.pack(">" + "h" * 11, *words) + b"\0" * (offset - 22)
    return h + frames(channels * points * trials, "f")


write("drimsapproximation", "approximation", approximation(2, 3, 2))
write("drimsapproximation", "approximation_offset", approximation(1, 4, 1, 40))


# ---------------------------------------------------------------- sensor configurations
# The first byte picks the kind: even a text configuration, odd an electrode file (those come
# from make_seeds.cpp, through the library's writer).

QVCFG_HEAD = "Type\tName\tInRawFile\tRefWeight\tOccular\tTheta\tPhi\tRho\n"
write("sensorconfig", "text.qvcfg", "\x00" + QVCFG_HEAD +
      "EEG\tFp1\tYes\t0\t0\t1.73\t1.866\t1\n"
      "EEG\tCz\tYes\t0\t0\t0.1195\t1.609\t1\n"
      "EOG\tVEOG\tNo\t0\t1\t1.5\t0.5\t1\n"
      "EEG\tStatus\tYes\t0\t0\t0\t0\t1\n")
write("sensorconfig", "text_crlf.qvcfg", "\x00" + (QVCFG_HEAD +
      "EEG\tO1\tYes\t0.5\t0\t1.46\t4.405\t1\n").replace("\n", "\r\n"))


# ---------------------------------------------------------------- timing and condition files

TIMING_HEAD = "Condition\tStart\tEnd\tDuration\tSegmentNr\tConditionNr\n"
write("timing", "timing.t", TIMING_HEAD + "1\t0.5\t1.5\t1\t1\t1\n2\t2\t3.25\t1.25\t2\t2\n"
      "\nA:\n" + TIMING_HEAD + "7\t10\t11\t1\t1\t7\n")
write("timing", "timing_odd.t", "Condition\tStart\r\n\r\n1\t0.25\t1\r\n \t \n01\t0.5\nCond A:"
      "\n\n1\n5 abc\n1 2.0\n-1.5\t93600.25\n")
write("condition", "condition", "2\t1\n12\t7\t\n2\t1\n1\t251\t")
write("condition", "condition_repeated", "4\t1\n3\t3\t5\t3\t\n4\t1\n1\t2\t3\t4\t")


# ---------------------------------------------------------------- artefact-edit files
# The first byte picks the kind: 0 weight edit (WE), 1 AEM matrices, 2 electrode status (EST, four
# channels). All big-endian.

def we(n, m):
    weights = [(i % 3 != 0) * 1 for i in range(n * m)]
    codes = [i % 5 for i in range(n * m)]
    return struct.pack(">hh", n, m) + struct.pack(">" + "h" * (2 * n * m + m), *weights, *codes,
                                                  *[1] * m)


def aem_blocks(n, m):
    out = b""
    for b in range(4):
        out += struct.pack(">hh", n, m) + struct.pack(">" + "f" * (n * m),
                                                      *[b + 0.25 * i for i in range(n * m)])
    return out


write("artefactedit", "we", b"\x00" + we(3, 4))
write("artefactedit", "we_empty", b"\x00" + we(2, 0))
write("artefactedit", "aem", b"\x01" + aem_blocks(2, 3))
write("artefactedit", "est", b"\x02" + struct.pack(">hhhh", 1, 0, 1, 1))


# ---------------------------------------------------------------- MEG geometry texts
# The first byte picks the kind: 0 ".pmg", 1 ".cot", 2 ".sfp", 3 ".fdp", 4 ".rad".

write("meggeometry", "pmg_magnetometers", "\x00MEG001 0.01 0.02 0.10 0 0 1\n"
      "MEG002 -0.01 0.02 0.10 0 0.1 0.99\nMEG003 0 -0.03 0.09 0.1 0 0.99\n")
write("meggeometry", "pmg_gradiometers", "\x00G1 0.01 0.02 0.10 0 0 1 0.01 0.02 0.12 0 0 1\n"
      "G2 -0.01 0.02 0.10 0 0 1 -0.01 0.02 0.12 0 0 1\n")
write("meggeometry", "cot_comma", "\x010.0,17.5,45.0\n")
write("meggeometry", "cot_words", "\x010.1 0.2 4.5 hc 8.9\n")
write("meggeometry", "sfp", "\x02fidnz 0.0 9.5 0.0\nfidt9 -7.2 0.0 0.0\nfidt10 7.2 0.0 0.0\n"
      "cz 0 0 9\neth1 1 1 1\nsp1 3.0 4.0 5.0\nsp2 -3.0 4.0 5.0\n")
write("meggeometry", "fdp", "\x03Nasion: 0.0 0.095 0.0\nLeftPreauricular: -0.072 0 0\n"
      "RightPreauricular: 0.072 0 0\n")
write("meggeometry", "rad", "\x04head radius = 0.092\n")


# ---------------------------------------------------------------- statistics design files

write("design", "design.vfd", "[FactorialDesign]\nNSubjects=3\nAllSensorsAndTimePointsStatus=false\n"
      "SelectedSensorsAndTimePointsStatus=true\nDataFile=/data/d.txt\nResultFile=/data/r.txt\n"
      "SvgFile=0\nNNetWithinFactors=2\nNNetCustomWithinFactors=1\nNNetBetweenFactors=1\n"
      "StatisticsBackend=VORNA\nRPackage=ez\nSensorGroupsStatus=true\nNSensorGroups=2\n"
      "SensorGroupsName=Region\nSensorGroupLabels=front, back\nIntervalsStatus=true\n"
      "NIntervals=2\nIntervalsName=Time\nIntervalLabels=early, late\n"
      "FirstCustomWithinStatus=true\nFirstCustomWithinName=Task\nFirstCustomWithinNCells=2\n"
      "FirstCustomWithinCellLabels=a, b\nFirstBetweenStatus=true\nFirstBetweenName=Group\n"
      "FirstBetweenNCells=2\nFirstBetweenGroupNames=young, old\n"
      "FirstBetweenGroupVector=1, 2, 1\nCalculatePermutationsStatus=true\nNPermutations=100\n"
      "PermutationStartIndex=0\n\n[Other]\nkey=\"quoted, value\"\n")


# ---------------------------------------------------------------- coefficient caches and models
# Cache files: the first byte gives the row count less one; then doubles, with or without the
# 8-byte mark of looked-up tables. Head models are refused unless they have the full size of the
# installed models (2,304,048 bytes), too large for a seed: a seed whose first byte is 0 is the
# file itself (the size check), any other patches an installed model at a big-endian offset.

write("coefficientcache", "raw_2x3", b"\x01" + struct.pack("<6d", 1, 2, 3, 4, 5, 6))
write("coefficientcache", "marked_1x4", b"\x00VSPLCUB1" + struct.pack("<4d", 0.5, -1, 2, 1e300))
write("headmodel", "short_model", struct.pack(">iiii", 0, 1, 2, 3))
write("headmodel", "patch_vertex", b"\x01" + struct.pack(">Ifff", 0, 0.1, -0.2, float("nan")))
write("headmodel", "patch_face", b"\x01" + struct.pack(">Ihhh", 192024, 0, 1, 16001))
write("headmodel", "patch_line", b"\x01" + struct.pack(">Ihh", 576048, 2, 3))


# ---------------------------------------------------------------- study definitions
# Every setting at its default, from the program's field list, and a few sections alone.

def study_fields():
    import re
    path = os.path.join(HERE, "..", "..", "app", "study", "qvornadeffields.inc")
    plain = re.compile(r'^VORNA_DEF_FIELD\((\w+), "([^"]*)", (\w+), (.*)\)$')
    extra = re.compile(r'^VORNA_DEF_FIELD_EX\((\w+), "([^"]*)", (\w+), "([^"]*)", [^,]+, (.*)\)$')
    fields = []
    for line in open(path, encoding="utf-8"):
        line = line.strip()
        m = plain.match(line)
        if m:
            fields.append((m.group(2), m.group(3), m.group(4)))
            continue
        m = extra.match(line)
        if m and m.group(4):
            fields.append((m.group(2), m.group(4), m.group(5)))
    return fields


def ini_value(default):
    text = default.strip()
    if text.startswith("QStringLiteral("):
        text = text[len("QStringLiteral("):-1].strip().strip('"')
    return text.strip('"')


def study_ini(fields):
    groups = {}
    for group, key, default in fields:
        groups.setdefault(group, []).append((key, ini_value(default)))
    out = ""
    for group, entries in groups.items():
        out += "[%s]\n" % (group or "General")
        out += "".join("%s=%s\n" % e for e in entries) + "\n"
    return out


FIELDS = study_fields()
write("studydefinition", "defaults.ini", study_ini(FIELDS))
write("studydefinition", "ecg_only.ini", study_ini([f for f in FIELDS if f[0] in ("", "ECG")][:20]))
with open(os.path.join(HERE, "dict", "studydefinition.dict"), "w") as f:
    for name in sorted({"[%s]" % (g or "General") for g, _, _ in FIELDS}):
        f.write('"%s"\n' % name)
    f.write('"RESULTS_Sql_PassWord"\n"true"\n"false"\n"@Variant("\n"@ByteArray("\n"\\\\"\n"="\n')


# ---------------------------------------------------------------- fixtures of the format tests

copy_fixtures("acq", "acq_")
copy_fixtures("vitaport", "vitaport_")
copy_fixtures("vivologic", "vivologic_")
copy_fixtures("gtechdf5", "gtec_")
copy_fixtures("autoedit", "aem_")


# ---------------------------------------------------------------- dock files and workspaces

write("interval", "pairs.txt", "1 25\n26 50\n51 125\n")
write("interval", "bases.txt", "0x1 +0b11\n007 -4\n100 200 9\n")
write("interval", "word.txt", "1 25\nten 20\n")
write("group", "groups.txt", "5\t2\n1\t1\n1\t2\n2\t3\n3\t64\n3\t65")
write("group", "crlf.txt", "2\t2\r\n1 4\r\nx y\r\n0\t1\r\n2\t-1\r\n")
write("batch", "files.txt", "/data/s1.bdf\n  /data/s2.bdf  \n\n/data/s3.bdf")
write("batch", "blankfirst.txt", "\nrel/one.edf\r\nrel/two.edf\r\n")
write("workspace", "datasets.vws", """[General]
pos=@Point(200 200)
size=@Size(600 600)
ShowCentralWidget=true
StudyFolder=/study
DataFormat=6
AnalysisType=3
VornaState=@ByteArray(\\0\\0\\0\\xff)

[DataFiles]
DataFiles=/data/a.avg, /data/b.avg
SignalListSignalNames=Cz, Fz, Pz
SignalListSignalSampleRates=256, 256
SignalListSignalNSamples=1000, 1000, 1000
SignalListnSecDuration=3.9
SignalListDataFile=/data/a.bdf
DataSet1LineWidth=2
DataSet1PenStyle=1
DataSet1LineColor=@Variant(\\0\\0\\0\\x43\\x1\\xff\\xff\\xff\\xff\\0\\0\\0\\0\\0\\0)
DataSet1LineColorName=#ff0000
DataSet1Format=3
DataSet1FilePath=/data/a.avg
DataSet1Visible=true
DataSet2NChan=3
DataSet2NPoints=125
LoadInfo1tStart=0
LoadInfo1tEnd=10
LoadInfo1LoadVecSz=3
LoadInfo1LoadVecStr=1, 2, 3
LoadInfo2DataSetIndex=0
LoadInfo2SignalRoleVecSz=9
LoadInfo2SignalRoleVecStr=1, x

[SensorConfiguration]
DocumentSensorEPosSpher=2, 3, 0, 90, 1, 45, 90, 1
DocumentSensorPosCart=1, 3, 0.1, 0.2, 0.3

[MEGSensorConfiguration]
MEGSensorPosNormMatSz1=2
MEGSensorPosNormMatSz2=6
MEGSensorPosNormMatStr=1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12
COTSz=3
COTStr=0.1, 0.2, 0.3
SfpMatSz1=1000000
SfpMatSz2=3
SfpMatStr=1, 2, 3
""")
write("workspace", "general.vws", """[General]
pos=@Point(-5 70000)
size=@Size(0 0)
AnalysisType=x
ShowCentralWidget=maybe
DataFormat=@Variant(\\0\\0\\0\\n\\0\\0\\0\\x2\\0\\x36)

[DataFiles]
DataFiles=
""")
# The binary values a workspace holds, as the program writes them: a data set's pen (dashed, and
# with a pattern of its own), a navigator font and colours, one of them in a list.
write("workspace", "values.vws", """[General]
AxesTitleFont=@Variant(\\0\\0\\0@\\0\\0\\0\\x12\\0H\\0\\x65\\0l\\0v\\0\\x65\\0t\\0i\\0\\x63\\0\\x61@(\\0\\0\\0\\0\\0\\0\\xff\\xff\\xff\\xff\\x5\\x1\\0\\x32\\x10)
AxesBackGroundColor=@Variant(\\0\\0\\0\\x43\\x2\\xff\\xff'\\x10\\x32\\x32<<\\0\\0)
AxesBaselineColor=1, @Variant(\\0\\0\\0\\x43\\0\\xff\\xff\\0\\0\\0\\0\\0\\0\\0\\0)

[DataFiles]
DataFiles=/data/a.avg, /data/b.avg
DataSet1Pen=@Variant(\\0\\0\\0MR@\\0\\0\\0\\0\\0\\0\\0\\x1\\x1\\xff\\xff\\xff\\xff\\0\\0\\0\\0\\0\\0@\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0\\x2@\\x10\\0\\0\\0\\0\\0\\0@\\0\\0\\0\\0\\0\\0\\0)
DataSet2Pen=@Variant(\\0\\0\\0MV?\\xf0\\0\\0\\0\\0\\0\\0\\x1\\x1\\xff\\xff\\0\\0\\0\\0\\xff\\xff\\0\\0@\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0\\x4?\\xf8\\0\\0\\0\\0\\0\\0@\\x4\\0\\0\\0\\0\\0\\0@\\b\\0\\0\\0\\0\\0\\0?\\xf0\\0\\0\\0\\0\\0\\0)
""")
with open(os.path.join(HERE, "dict", "workspace.dict"), "w") as f:
    for word in ["[General]", "[DataFiles]", "[SensorConfiguration]", "[MEGSensorConfiguration]",
                 "DataFiles=", "DataSet1", "LoadInfo1", "Sz1=", "Sz2=", "Str=", "Sz=",
                 "@Variant(", "@DateTime(", "@ByteArray(", "@Point(", "@Size(", "@Rect(", "\\0", "\\x",
                 ", ", "true", "false"]:
        f.write('"%s"\n' % word.replace("\\", "\\\\"))
