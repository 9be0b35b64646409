#!/usr/bin/env python3
"""Writes the synthetic AcqKnowledge recordings of the EDA, startle and statistics road tests, and
their truth.

    make_peripheral_road_recordings.py FOLDER

Every recording is one channel at 2000 Hz in the AcqKnowledge 3.9 layout (version 45,
little-endian, samples as doubles), so a job reads, resamples and analyses it as it does the
shipped recordings. Beside each FOLDER/NAME.acq the truth goes to FOLDER/NAME.json. Plain python3
(no numpy); the same call always writes the same files; runs in about two seconds.

EDA00101.acq, channel "EDA - GSR100C" in microsiemens, 100 s: a tonic level rising linearly from
4.0 to 4.5 uS, and phasic responses, each the model's bi-exponential response
a * (exp(-x/TAU2) - exp(-x/TAU1)) scaled to peak at its amplitude a, x the time after its onset;
0.002 uS of uniform noise. Responses are at least 12 s apart and the last one ends 28 s before
the recording: each rises from a decayed predecessor (less than 2 % of it left) and both ends
lie on the tonic level. Truth: rate, seconds, tonic level at both ends, the response time
constants, onsets (s) and amplitudes (uS). EDA00201.acq (channel "EDA - GSR100C", a level falling
from 6.2 to 5.8 uS) and EDA00301.acq (channel "EDA", 3.1 to 3.4 uS) are two more subjects made
the same way with responses of their own: a study whose subjects' EDA channels are named
differently.

EDA00401.acq and EDA00501.acq, channel "EDA - GSR100C", 29.95 s without any variation: the first
at 3.8254 uS, the second at -0.25 uS (a sensor that reads a constant below zero). Truth: rate,
seconds and the level.

EMG00101.acq and EMG90101.acq, channel "EMG", in mV, 40 s, the second a recording of another
subject whose name gives the same subject and session: startle probes at the listed onsets and,
after each probe with a response, a blink burst: a 130 Hz sine of amplitude b under a flat-top
envelope (5 ms raised-cosine ramps, 90 ms in all) starting 40 ms after the probe. Under it
0.01 mV of uniform noise and a 50 Hz hum of 0.01 mV. Rectified and smoothed, a burst is a plateau
at the mean of the rectified sine, 2 b / pi (the burst is long enough for the smoothing to reach
it): the truth's "smoothed" amplitude. Truth: rate, seconds, onsets (s),
burst amplitudes b (mV, 0: no blink), smoothed amplitudes, the burst latency and length (ms).
"""
import json
import math
import os
import random
import struct
import sys

RATE = 2000
VERSION = 45
GRAPH_HEADER = 13104
CHANNEL_HEADER = 262

EDA_SECONDS = 100
EDA_TAU1 = 0.75
EDA_TAU2 = 3.5
EDA_RECORDINGS = {
    "EDA00101": {"channel": "EDA - GSR100C", "seed": 5, "tonic": (4.0, 4.5),
                 "onsets": [6.0, 19.0, 31.5, 44.0, 58.0, 72.0],
                 "amplitudes": [0.4, 0.9, 0.3, 1.2, 0.6, 0.8]},
    "EDA00201": {"channel": "EDA - GSR100C", "seed": 6, "tonic": (6.2, 5.8),
                 "onsets": [8.0, 22.0, 35.5, 49.0, 63.0],
                 "amplitudes": [0.6, 1.0, 0.45, 0.8, 0.3]},
    "EDA00301": {"channel": "EDA", "seed": 7, "tonic": (3.1, 3.4),
                 "onsets": [5.0, 18.5, 32.0, 46.5, 59.0, 71.5],
                 "amplitudes": [0.5, 0.25, 0.9, 0.7, 1.1, 0.4]},
}

# Recordings without variation: (seconds, level in uS).
FLAT_SECONDS = 29.95
FLAT_RECORDINGS = {"EDA00401": 3.8254, "EDA00501": -0.25}

EMG_SECONDS = 40
EMG_LATENCY_MS = 40.0
EMG_BURST_MS = 90.0
EMG_RAMP_MS = 5.0
EMG_CARRIER_HZ = 130.0
EMG_RECORDINGS = {
    "EMG00101": {"seed": 11,
                 "onsets": [3.0, 7.5, 12.25, 16.0, 21.5, 26.0, 30.75, 35.0],
                 "bursts": [0.5, 1.0, 0.0, 0.3, 0.8, 0.6, 0.0, 0.4]},
    "EMG90101": {"seed": 12,
                 "onsets": [4.0, 9.0, 14.5, 19.0, 25.0, 31.0],
                 "bursts": [0.7, 0.2, 0.9, 0.0, 0.5, 0.3]},
}


def acq(name, unit, samples):
    """One channel of doubles at RATE Hz in the version 45 layout."""
    e = "<"
    g = bytearray(GRAPH_HEADER)
    struct.pack_into(e + "h", g, 0, 0)
    struct.pack_into(e + "i", g, 2, VERSION)
    struct.pack_into(e + "i", g, 6, GRAPH_HEADER)
    struct.pack_into(e + "h", g, 10, 1)  # channels
    struct.pack_into(e + "d", g, 16, 1000.0 / RATE)  # ms per sample
    g[88:88 + 7] = b"Seconds"
    struct.pack_into(e + "h", g, 148, 148)
    struct.pack_into(e + "i", g, 1890, 1890)
    struct.pack_into(e + "i", g, 12944 + 39 * 4, 12345)
    out = bytearray(g)
    h = bytearray(CHANNEL_HEADER)
    struct.pack_into(e + "i", h, 0, CHANNEL_HEADER)
    struct.pack_into(e + "h", h, 4, 0)
    h[6:6 + len(name)] = name.encode()
    h[68:68 + len(unit)] = unit.encode()
    struct.pack_into(e + "i", h, 88, len(samples))
    struct.pack_into(e + "d", h, 92, 1.0)  # scale and offset: unused for doubles
    struct.pack_into(e + "d", h, 100, 0.0)
    h[122:122 + 4] = b"desc"
    struct.pack_into(e + "h", h, 250, 1)  # divider
    out += h
    foreign = b"FOREIGN!"
    out += struct.pack(e + "hh", 4 + len(foreign), 77) + foreign
    out += struct.pack(e + "hh", 8, 1)  # doubles
    out += struct.pack(e + "%dd" % len(samples), *samples)
    out += struct.pack(e + "ii", 0, 0)  # no markers
    return bytes(out)


def bateman_peak(tau1, tau2):
    tmax = tau1 * tau2 * math.log(tau1 / tau2) / (tau1 - tau2)
    return math.exp(-tmax / tau2) - math.exp(-tmax / tau1)


def eda(seed, tonic, onsets, amplitudes):
    rng = random.Random(seed)
    n = EDA_SECONDS * RATE
    scale = 1.0 / bateman_peak(EDA_TAU1, EDA_TAU2)
    lo, hi = tonic
    x = []
    for k in range(n):
        t = k / RATE
        v = lo + (hi - lo) * k / (n - 1)
        for onset, a in zip(onsets, amplitudes):
            if t > onset:
                d = t - onset
                v += a * scale * (math.exp(-d / EDA_TAU2) - math.exp(-d / EDA_TAU1))
        x.append(v + rng.uniform(-0.002, 0.002))
    truth = {"rate": RATE, "seconds": EDA_SECONDS, "tonicStart": lo, "tonicEnd": hi,
             "tau1": EDA_TAU1, "tau2": EDA_TAU2, "onsets": onsets,
             "amplitudes": amplitudes}
    return x, truth


def envelope(ms):
    """Flat top with raised-cosine ramps over 0 .. EMG_BURST_MS."""
    if ms < 0.0 or ms > EMG_BURST_MS:
        return 0.0
    if ms < EMG_RAMP_MS:
        return 0.5 - 0.5 * math.cos(math.pi * ms / EMG_RAMP_MS)
    if ms > EMG_BURST_MS - EMG_RAMP_MS:
        return 0.5 - 0.5 * math.cos(math.pi * (EMG_BURST_MS - ms) / EMG_RAMP_MS)
    return 1.0


def emg(seed, onsets, bursts):
    rng = random.Random(seed)
    n = EMG_SECONDS * RATE
    x = [rng.uniform(-0.01, 0.01) + 0.01 * math.sin(2 * math.pi * 50.0 * k / RATE)
         for k in range(n)]
    for onset, b in zip(onsets, bursts):
        if b <= 0.0:
            continue
        start = onset + EMG_LATENCY_MS / 1000.0
        phase = rng.uniform(0.0, 2 * math.pi)
        first = int(math.floor(start * RATE))
        for k in range(first, first + int(EMG_BURST_MS / 1000.0 * RATE) + 2):
            ms = (k / RATE - start) * 1000.0
            x[k] += b * envelope(ms) * math.sin(2 * math.pi * EMG_CARRIER_HZ * ms / 1000.0 + phase)
    truth = {"rate": RATE, "seconds": EMG_SECONDS, "onsets": onsets, "bursts": bursts,
             "smoothed": [2.0 * b / math.pi for b in bursts], "latencyMs": EMG_LATENCY_MS,
             "burstMs": EMG_BURST_MS}
    return x, truth


def write(folder, stem, channel, unit, samples, truth):
    with open(os.path.join(folder, stem + ".acq"), "wb") as f:
        f.write(acq(channel, unit, samples))
    truth["channel"] = channel
    with open(os.path.join(folder, stem + ".json"), "w") as f:
        json.dump(truth, f, indent=1)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for stem, r in EDA_RECORDINGS.items():
        x, truth = eda(r["seed"], r["tonic"], r["onsets"], r["amplitudes"])
        write(folder, stem, r["channel"], "microsiemens", x, truth)
    for stem, level in FLAT_RECORDINGS.items():
        n = int(round(FLAT_SECONDS * RATE))
        write(folder, stem, "EDA - GSR100C", "microsiemens", [level] * n,
              {"rate": RATE, "seconds": FLAT_SECONDS, "level": level})
    for stem, r in EMG_RECORDINGS.items():
        x, truth = emg(r["seed"], r["onsets"], r["bursts"])
        write(folder, stem, "EMG", "mV", x, truth)


if __name__ == "__main__":
    main()
