#!/usr/bin/python3
"""Peer of bench_dbexport: the same results database (300 sessions of 3000 beats, 20 marker
segments each, keyed tables) read per session with Python's sqlite3, interval means and medians
with numpy, and the long table written; then the distinct source channels and marker tags."""
import datetime
import os
import sqlite3
import tempfile
import time

import numpy as np

SESSIONS, BEATS, MARKERS = 300, 3000, 20
BASE = datetime.datetime(1970, 1, 2)


def stamp(seconds):
    return (BASE + datetime.timedelta(seconds=seconds)).strftime("%Y-%m-%dT%H:%M:%S.000")


def fill(con):
    con.execute("CREATE TABLE ecg (time_abs TEXT, time_rel TEXT, millisecond DOUBLE, "
                "subject_ecg INTEGER, session_ecg INTEGER, sourcechannel_ecg VARCHAR(80), "
                "ECG_IBI DOUBLE, ECG_HR DOUBLE, PRIMARY KEY (subject_ecg, session_ecg, "
                "sourcechannel_ecg, time_abs, millisecond))")
    con.execute("CREATE TABLE marker (time_abs TEXT, time_rel TEXT, millisecond DOUBLE, "
                "subject_marker INTEGER, session_marker INTEGER, sourcechannel_marker TEXT, "
                "tag TEXT, endtime TEXT, endtimemillisecond DOUBLE, segmentindex INTEGER, "
                "condition INTEGER, PRIMARY KEY (subject_marker, session_marker, time_abs, "
                "millisecond, sourcechannel_marker, segmentindex, tag))")
    con.execute("CREATE TABLE sessions (subject_session INTEGER, sessionnum INTEGER, "
                "filename TEXT, PRIMARY KEY (subject_session, sessionnum))")
    for s in range(1, SESSIONS + 1):
        con.execute("INSERT INTO sessions VALUES (?, 1, ?)", (s, "abc%03d01.bdf" % s))
        con.executemany("INSERT INTO ecg VALUES (?, ?, ?, ?, 1, 'ECG', ?, ?)", [
            (stamp(946684800 - 86400 + b * 0.8), stamp((b * 800) // 1000), float(b * 800 % 1000),
             s, 700.0 + (b * 37 + s) % 200, 60.0 + (b * 13 + s) % 40) for b in range(BEATS)])
        con.executemany("INSERT INTO marker VALUES (?, ?, 0, ?, 1, 'Status', 'cond', ?, 0, ?, ?)",
                        [(stamp(m * 110 + 10), stamp(m * 110 + 10), s, stamp(m * 110 + 70), m,
                          m % 4) for m in range(MARKERS)])
    con.commit()


def seconds(text, ms):
    t = datetime.datetime.strptime(text[:19], "%Y-%m-%dT%H:%M:%S")
    return (t - BASE).total_seconds() + ms / 1000.0


def job(con, out_path):
    lines = ["Subject\tSession\tSegmentNr\tCondition\tConditionRepeat\tSourceChannel\t"
             "Parameter\tSignalName\tData"]
    sessions = con.execute("SELECT subject_session, sessionnum, filename FROM sessions").fetchall()
    for subject, session, _ in sessions:
        segs = [(seconds(a, b), seconds(c, d), cond) for a, b, c, d, cond in con.execute(
            "SELECT time_rel, millisecond, endtime, endtimemillisecond, condition FROM marker "
            "WHERE subject_marker = ? AND session_marker = ? AND tag = ?",
            (subject, session, "cond"))]
        rows = con.execute("SELECT time_rel, millisecond, sourcechannel_ecg, ECG_IBI, ECG_HR "
                           "FROM ecg WHERE subject_ecg = ? AND session_ecg = ? AND "
                           "sourcechannel_ecg = ?", (subject, session, "ECG")).fetchall()
        # numpy parses the stamps as a whole; a per-row strptime would dominate.
        t = ((np.array([r[0][:19] for r in rows], dtype="datetime64[s]") -
              np.datetime64("1970-01-02T00:00:00")).astype(np.float64) +
             np.array([r[1] for r in rows]) / 1000.0)
        v = {"ECG_IBI": np.array([np.nan if r[3] is None else r[3] for r in rows]),
             "ECG_HR": np.array([np.nan if r[4] is None else r[4] for r in rows])}
        repeats = {}
        for j, (start, end, cond) in enumerate(segs):
            sel = (t >= start) & (t <= end)
            for name, fn in (("avg", np.mean), ("median", np.median)):
                for label in ("ECG_IBI", "ECG_HR"):
                    repeats[cond] = repeats.get(cond, 0) + 1
                    lines.append("%d\t%d\t%d\t%d\t%d\tECG\t%s\t%s\t%g" % (
                        subject, session, j + 1, cond, repeats[cond], name, label,
                        fn(v[label][sel])))
    with open(out_path, "w") as out:
        out.write("\n".join(lines) + "\n")
    return len(lines) - 1


def main():
    folder = tempfile.mkdtemp()
    path = os.path.join(folder, "results.sqlite")
    con = sqlite3.connect(path)
    fill(con)
    con.close()
    best = 1e9
    for _ in range(3):
        t0 = time.perf_counter()
        con = sqlite3.connect(path)
        rows = job(con, os.path.join(folder, "values.txt"))
        con.close()
        best = min(best, time.perf_counter() - t0)
    print("db value export job sqlite3: %.3f s (%d rows)" % (best, rows))
    con = sqlite3.connect(path)
    best = 1e9
    for _ in range(3):
        t0 = time.perf_counter()
        con.execute("SELECT DISTINCT subject_ecg, session_ecg, sourcechannel_ecg FROM ecg").fetchall()
        con.execute("SELECT subject_marker, session_marker, tag FROM marker GROUP BY "
                    "subject_marker, session_marker, tag").fetchall()
        best = min(best, time.perf_counter() - t0)
    print("distinct channels and tags sqlite3: %.1f ms" % (best * 1e3))
    con.close()
    for f in os.listdir(folder):
        os.remove(os.path.join(folder, f))
    os.rmdir(folder)


main()
