#!/usr/bin/python3
"""Reads a workspace file with Python's configparser and prints what it found as JSON:
{section: {key: value}}, key case kept. The workspace tests compare this with what the writer
meant to write, so the file stays plain INI that tools other than Qt read. strict=True makes a
key written twice in one section an error (exit status 1)."""
import configparser
import json
import sys

parser = configparser.ConfigParser(interpolation=None, strict=True, delimiters=("=",))
parser.optionxform = str
try:
    with open(sys.argv[1], encoding="utf-8") as f:
        parser.read_file(f)
except (configparser.Error, OSError) as e:
    print(e, file=sys.stderr)
    sys.exit(1)
print(json.dumps({s: dict(parser[s]) for s in parser.sections()}))
