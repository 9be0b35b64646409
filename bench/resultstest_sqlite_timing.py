#!/usr/bin/python3
# The peer of the study dialog's "results test" on SQLite: Python's sqlite3 opens a new file,
# turns the foreign keys on, lists the tables and creates the two registration tables with the
# statements the program runs, each in autocommit as the program's connection does. Milliseconds
# of the best of five rounds, each on a file that does not exist yet.
import os
import sqlite3
import tempfile
import time

SUBJECTS = ("CREATE TABLE subjects (subject INTEGER NOT NULL, age INTEGER, sex INTEGER, "
            "PRIMARY KEY (subject));")
SESSIONS = ("CREATE TABLE sessions (subject_session INTEGER NOT NULL, sessionnum INTEGER NOT NULL, "
            "filename VARCHAR(200), PRIMARY KEY (subject_session, sessionnum), FOREIGN KEY "
            "(subject_session) REFERENCES subjects (subject) ON DELETE RESTRICT ON UPDATE "
            "RESTRICT);")


def one_round(folder):
    path = os.path.join(folder, "VORNAdb.sqlite")
    start = time.perf_counter()
    db = sqlite3.connect(path, isolation_level=None)
    db.execute("PRAGMA foreign_keys = ON;")
    tables = [r[0] for r in db.execute("SELECT name FROM sqlite_master WHERE type='table'")]
    if "subjects" not in tables:
        db.execute(SUBJECTS)
    if "sessions" not in tables:
        db.execute(SESSIONS)
    db.close()
    return (time.perf_counter() - start) * 1000.0


def fresh_round():
    with tempfile.TemporaryDirectory() as folder:
        return one_round(folder)


best = min(fresh_round() for _ in range(5))
print("results test sqlite3, best of 5: %.2f ms" % best)
