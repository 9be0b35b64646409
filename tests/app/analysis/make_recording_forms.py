#!/usr/bin/env python3
"""Writes the BDF recordings of the recording-forms test and their truth.

    make_recording_forms.py FOLDER

Each FOLDER/NAME.bdf is a BioSemi-style recording in records of 1 s, every signal at the
recording's one rate, 24-bit samples; beside it FOLDER/NAME.json holds its truth. The forms differ
in what a user brings: labels that are a sensor configuration's own (the shipped 21-sensor cap,
the 128- or the 256-sensor net), a subset of them, a superset (with ECG, EDA and EMG channels), the same in
another order, or no labels at all; 8 to 256 channels; 256, 512, 1024 and 2048 Hz; trigger codes
on the Status channel, a Status channel of zeros, or the codes as pulses of an analog "Trigger"
channel.

The EEG channels, in uV: channel k holds an offset of its own, a sine of its own frequency, 1 uV
of white noise and, after every event, an evoked wave (a Gaussian at +300 ms of 50 ms width,
scaled by 0.8 to 1.2 per event) whose amplitude follows a smooth field over the sensors'
places: channels told apart by their place are told apart by their averages too. Events from 1.5 s on, 1.1 to 1.5 s apart, codes 1 and 2 alternating, 10 ms
long in the low byte of Status. ECG (mV): Gaussian P, Q, R, S, T waves, beats 0.85 s apart. EDA (uS): a
tonic level rising from 5.0 to 5.5 uS with a slow response after every fourth event. EMG (mV):
a 130 Hz burst of 90 ms 40 ms after each event, amplitude alternating 0.5 and 0.2 mV, over
0.01 mV of noise.

Truth: rate, samples, labels (as written, blank ones empty), units, the EEG channels' evoked
amplitudes by place, events (onset samples, codes), where the codes are ("status", "analog" or
"none"), the ECG's R peaks (s) and the EDA's mean level. The same call always writes the same
files (fixed seeds); numpy only.
"""
import json
import os
import sys

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
SENSORCFG = os.path.join(HERE, "..", "..", "..", "resources", "sensorcfg")

CAP21 = ["Fp1", "Fpz", "Fp2", "F7", "F3", "Fz", "F4", "F8", "T7", "C3", "Cz", "C4", "T8", "P7",
         "P3", "Pz", "P4", "P8", "O1", "Oz", "O2"]
SUBSET8 = ["Fp1", "Fz", "Cz", "Pz", "O1", "O2", "C3", "C4"]
EVENT_START_S = 1.5
EVENT_STEP_MIN_S = 1.1
EVENT_STEP_MAX_S = 1.5
CODE_MS = 10


def cap(name):
    """The sensors of a shipped configuration in the raw file: label -> (theta, phi)."""
    sensors = {}
    with open(os.path.join(SENSORCFG, name)) as f:
        next(f)
        for line in f:
            parts = line.split("\t")
            if len(parts) > 6 and parts[0] != "Status" and parts[2] == "Yes":
                sensors[parts[1]] = (float(parts[5]), float(parts[6]))
    return sensors


def evoked_amplitude(theta, phi):
    """A smooth scalp field, so that the editing's spatial approximation finds it plausible, whose
    values still tell the sensors apart: rising from the back to the front and from right to
    left (uV)."""
    return 14.0 + 6.0 * np.sin(theta) * np.cos(phi) + 3.0 * np.sin(theta) * np.sin(phi)


# name: labels (None: blank), rate, seconds, where the codes are, extra channels.
FORMS = {
    "own21at512": (CAP21, 512, 40, "status", []),
    "subset8at256": (SUBSET8, 256, 40, "status", []),
    "superset21at1024": (CAP21, 1024, 40, "status", ["ECG", "EDA", "EMG"]),
    "reordered21at2048": (None, 2048, 30, "status", []),
    "unlabelled21at512": (None, 512, 40, "status", []),
    "cap256at256": ("EGI_HC1_256.qvcfg", 256, 24, "status", []),
    "cap128at512": ("EGI_GSN_128.qvcfg", 512, 30, "status", []),
    "nocodes21at512": (CAP21, 512, 40, "none", []),
    "analog21at512": (CAP21, 512, 40, "analog", ["ECG", "EDA", "EMG"]),
}


def reordered(labels):
    order = np.random.default_rng(3).permutation(len(labels))
    return [labels[i] for i in order]


def gauss(n, rate, centre, sigma, a):
    t = np.arange(n) / rate
    return a * np.exp(-0.5 * ((t - centre) / sigma) ** 2)


def ecg(n, rate):
    x = np.zeros(n)
    peaks = []
    r = 1.0
    while r < n / rate - 1.0:
        for dt, sigma, a in ((-0.16, 0.020, 0.15), (-0.030, 0.008, -0.12), (0.0, 0.010, 1.2),
                             (0.030, 0.008, -0.25), (0.255, 0.038, 0.30)):
            first = max(0, int((r + dt - 6 * sigma) * rate))
            last = min(n, int((r + dt + 6 * sigma) * rate) + 1)
            t = np.arange(first, last) / rate
            x[first:last] += a * np.exp(-0.5 * ((t - r - dt) / sigma) ** 2)
        peaks.append(r)
        r += 0.85
    return x, peaks


def eda(n, rate, onsets):
    t = np.arange(n) / rate
    x = 5.0 + 0.5 * t / t[-1]
    tau1, tau2 = 0.75, 3.5
    tmax = tau1 * tau2 * np.log(tau1 / tau2) / (tau1 - tau2)
    peak = np.exp(-tmax / tau2) - np.exp(-tmax / tau1)
    for onset in onsets[::4]:
        d = np.clip(t - onset / rate, 0.0, None)
        x += np.where(t > onset / rate, 0.4 / peak * (np.exp(-d / tau2) - np.exp(-d / tau1)), 0)
    return x


def emg(n, rate, onsets, rng):
    x = rng.uniform(-0.01, 0.01, n)
    length = int(0.090 * rate)
    for k, onset in enumerate(onsets):
        first = onset + int(round(0.040 * rate))
        ms = np.arange(length) / rate * 1000.0
        ramp = np.minimum(1.0, np.minimum(ms, 90.0 - ms) / 5.0)
        a = 0.5 if k % 2 == 0 else 0.2
        x[first:first + length] += a * ramp * np.sin(2 * np.pi * 130.0 * ms / 1000.0)
    return x


def write_bdf(path, rate, signals, status):
    """signals: (label, unit, physical range, samples); 24-bit, physical = digital * range / 2^23."""
    channels = len(signals) + 1

    def field(text, width):
        return text.encode("latin-1")[:width].ljust(width, b" ")

    records = status.size // rate
    per_record = rate
    head = b"\xffBIOSEMI" + field("recording forms", 80) + field("generated", 80)
    head += field("01.01.24", 8) + field("10.00.00", 8) + field(str(256 * (channels + 1)), 8)
    head += field("24BIT", 44) + field(str(records), 8) + field("1", 8) + field(str(channels), 4)
    rows = [(label, unit, rng) for label, unit, rng, _ in signals] + [("Status", "Boolean", None)]
    cols = [
        (lambda r: r[0], 16),
        (lambda r: "Triggers and Status" if r[2] is None else "Active Electrode", 80),
        (lambda r: r[1], 8),
        (lambda r: "-8388608" if r[2] is None else "%g" % -r[2], 8),
        (lambda r: "8388607" if r[2] is None else "%g" % r[2], 8),
        (lambda r: "-8388608", 8),
        (lambda r: "8388607", 8),
        (lambda r: "No filtering", 80),
        (lambda r: str(per_record), 8),
        (lambda r: "", 32),
    ]
    for text, width in cols:
        for r in rows:
            head += field(text(r), width)
    assert len(head) == 256 * (channels + 1)
    digital = []
    for _, _, rng, x in signals:
        d = np.round(x * 8388608.0 / rng).astype(np.int64)
        assert d.min() >= -8388608 and d.max() <= 8388607
        digital.append(d)
    allsig = np.vstack(digital + [status.astype(np.int64)]) & 0xFFFFFF
    blocks = allsig.reshape(channels, records, per_record).transpose(1, 0, 2).reshape(-1)
    raw = np.empty((blocks.size, 3), dtype=np.uint8)
    raw[:, 0] = blocks & 0xFF
    raw[:, 1] = (blocks >> 8) & 0xFF
    raw[:, 2] = (blocks >> 16) & 0xFF
    with open(path, "wb") as f:
        f.write(head)
        f.write(raw.tobytes())


def make(folder, name, form, seed):
    labels, rate, seconds, codes_at, extras = form
    positions = cap(labels if isinstance(labels, str) else "21.qvcfg")
    if isinstance(labels, str):
        labels = list(positions)
    elif labels is None:
        labels = reordered(CAP21) if name.startswith("reordered") else [""] * len(CAP21)
    # A channel without a label has the field of the configuration's sensor at its place.
    placed = [label or CAP21[k] for k, label in enumerate(labels)]
    rng = np.random.default_rng(seed)
    n = rate * seconds
    # Steps drawn apart so that no channel's sine keeps one phase at the events.
    onsets, t0 = [], EVENT_START_S
    while t0 < seconds - 1.5:
        onsets.append(int(round(t0 * rate)))
        t0 += rng.uniform(EVENT_STEP_MIN_S, EVENT_STEP_MAX_S)
    codes = [1 + k % 2 for k in range(len(onsets))]
    amplitudes = [round(float(evoked_amplitude(*positions[p])), 4) for p in placed]
    # Each event's wave scaled alike at every channel, as trials vary.
    gains = rng.uniform(0.8, 1.2, len(onsets))
    t = np.arange(n) / rate
    signals = []
    for k, label in enumerate(labels):
        x = (k - len(labels) / 2) * 20.0 + 2.0 * np.sin(2 * np.pi * (1.0 + 0.173 * k) * t)
        x += rng.normal(0.0, 1.0, n)
        # The evoked waves, one per event.
        wave = np.zeros(n)
        span = int(0.6 * rate)
        w = gauss(span, rate, 0.3, 0.05, amplitudes[k])
        for onset, gain in zip(onsets, gains):
            wave[onset:onset + span] += gain * w[:max(0, min(span, n - onset))]
        signals.append((label, "uV", 262144.0, x + wave))
    truth = {"rate": rate, "samples": n, "codesAt": codes_at, "onsets": onsets, "codes": codes,
             "amplitudes": amplitudes}
    if "ECG" in extras:
        x, peaks = ecg(n, rate)
        signals.append(("ECG", "mV", 10.0, x + rng.normal(0.0, 0.01, n)))
        truth["rPeaks"] = peaks
    if "EDA" in extras:
        x = eda(n, rate, onsets)
        signals.append(("EDA", "uS", 100.0, x))
        truth["edaMean"] = float(np.mean(x))
    if "EMG" in extras:
        signals.append(("EMG", "mV", 10.0, emg(n, rate, onsets, rng)))
    status = np.zeros(n, dtype=np.int64)
    if codes_at == "analog":
        x = np.zeros(n)
        for onset, code in zip(onsets, codes):
            x[onset:onset + CODE_MS * rate // 1000] = float(code)
        signals.append(("Trigger", "V", 10.0, x))
    elif codes_at == "status":
        for onset, code in zip(onsets, codes):
            status[onset:onset + CODE_MS * rate // 1000] = code
    truth["labels"] = [s[0] for s in signals] + ["Status"]
    truth["units"] = [s[1] for s in signals] + ["Boolean"]
    path = os.path.join(folder, name + ".bdf")
    write_bdf(path, rate, signals, status)
    with open(os.path.join(folder, name + ".json"), "w") as f:
        json.dump(truth, f, indent=1)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for seed, (name, form) in enumerate(FORMS.items()):
        make(folder, name, form, 100 + seed)


if __name__ == "__main__":
    main()
