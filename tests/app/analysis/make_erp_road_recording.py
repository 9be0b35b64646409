#!/usr/bin/env python3
"""Writes a BioSemi-style BDF recording for the ERP/ERF road test, and its truth.

    make_erp_road_recording.py FOLDER [--rate HZ] [SUBJECT ...]

For each subject number (default 1) FOLDER/ERP001NN.bdf (NN the number, two digits) is written:
64 EEG channels with the 10-10 labels of the shipped configuration BiosemiSBNeu_73.qvcfg, EXG1-8
and Status, 512 Hz (or HZ), 150 s, in records of 1 s, 24-bit samples of 1/32 uV. The signals, in uV:

- background EEG: 1/f-like noise, correlated between neighbours (a few smooth
  sources), plus alpha over the back (about 5 uV per channel in all); every EEG and EXG channel has its own DC offset of tens of
  mV (the offsets of an active-electrode system referenced to CMS);
- two conditions, codes 1 and 2 on the Status channel (low byte, 5 samples long; bits above the
  low 16 as the amplifier sets them), 60 events each in random order, 1.1-1.3 s apart from 2 s on;
- evoked components, the same in every trial of a condition (the truth below): a positivity at
  100 ms over O1/Oz/O2/POz (P1), and a positivity at 350 ms over Pz/CPz/POz (P3) that is larger
  in condition 2;
- blinks (a 250 ms, 300 uV bump on the vertical EOG) in one trial of three, 0-150 ms after the
  event, propagating to the EEG with weights that fall off from Fp1/Fp2 backwards; the upper EOG
  electrodes EXG5/EXG7 see +1, the lower EXG6/EXG8 -0.3;
- saccades (a 60 uV step on the horizontal EOG EXG3/EXG4, back after 400 ms) between events;
- spikes of 150 uV, 10 ms, on C3 in twelve trials;
- one noisy channel, T8 (60 uV broadband on top of its EEG).

The truth is written beside each recording as ERP001NN.json: event samples and codes, the trials
with blinks and spikes, the channel names, the components' latencies, widths and amplitudes per
condition and channel (what an average of the good trials should show after the blinks are
corrected), the noisy and spiked channels. Each subject has its own seed; the same number always
gives the same file. Needs numpy; runs in a few seconds.
"""
import json
import os
import sys

import numpy as np

RATE = 512
SECONDS = 150
EVENTS_PER_CONDITION = 60
RECORD_SECONDS = 1

EEG = (
    "Fp1 AF7 AF3 F1 F3 F5 F7 FT7 FC5 FC3 FC1 C1 C3 C5 T7 TP7 CP5 CP3 CP1 P1 P3 P5 P7 P9 PO7 PO3 "
    "O1 Iz Oz POz Pz CPz Fpz Fp2 AF8 AF4 AFz Fz F2 F4 F6 F8 FT8 FC6 FC4 FC2 FCz Cz C2 C4 C6 T8 TP8 "
    "CP6 CP4 CP2 P2 P4 P6 P8 P10 PO8 PO4 O2"
).split()
EXG = ["EXG%d" % k for k in range(1, 9)]
LABELS = EEG + EXG + ["Status"]

# Components: latency (s), width (s, Gaussian sigma), amplitude (uV) per condition at the
# channels that carry them, with smaller shares on their neighbours.
COMPONENTS = [
    {"name": "P1", "latency": 0.100, "sigma": 0.015,
     "amplitude": {"1": 8.0, "2": 8.0},
     "channels": {"O1": 1.0, "Oz": 1.0, "O2": 1.0, "POz": 0.9, "PO3": 0.6, "PO4": 0.6,
                  "Iz": 0.7, "PO7": 0.4, "PO8": 0.4}},
    {"name": "P3", "latency": 0.350, "sigma": 0.060,
     "amplitude": {"1": 5.0, "2": 12.0},
     "channels": {"Pz": 1.0, "CPz": 0.9, "POz": 0.8, "P1": 0.7, "P2": 0.7, "CP1": 0.6,
                  "CP2": 0.6, "Cz": 0.5}},
]

# Blink propagation: share of the vertical EOG signal on the frontal channels.
BLINK_WEIGHTS = {"Fp1": 0.80, "Fp2": 0.80, "Fpz": 0.85, "AF7": 0.50, "AF3": 0.50, "AFz": 0.50,
                 "AF4": 0.50, "AF8": 0.50, "F7": 0.25, "F5": 0.25, "F3": 0.25, "F1": 0.25,
                 "Fz": 0.25, "F2": 0.25, "F4": 0.25, "F6": 0.25, "F8": 0.25, "FC1": 0.10,
                 "FCz": 0.10, "FC2": 0.10, "Cz": 0.05}
BLINK_EOG = {"EXG5": 1.0, "EXG7": 1.0, "EXG6": -0.3, "EXG8": -0.3}
BLINK_AMPLITUDE = 300.0
# Horizontal EOG: left (EXG3) sees +1, right (EXG4) -1; the frontal-lateral channels a share.
SACCADE_WEIGHTS = {"EXG3": 1.0, "EXG4": -1.0, "F7": 0.15, "FT7": 0.15, "AF7": 0.10,
                   "F8": -0.15, "FT8": -0.15, "AF8": -0.10}
SACCADE_AMPLITUDE = 60.0
SPIKE_CHANNEL = "C3"
SPIKE_AMPLITUDE = 150.0
SPIKED_TRIALS = 12
NOISY_CHANNEL = "T8"
NOISY_SD = 60.0


def pink(rng, n, sd):
    """Noise with a 1/f power spectrum above 1 Hz, of standard deviation sd."""
    spectrum = rng.standard_normal(n // 2 + 1) + 1j * rng.standard_normal(n // 2 + 1)
    f = np.fft.rfftfreq(n, 1.0 / RATE)
    spectrum /= np.sqrt(np.maximum(f, 1.0))
    spectrum[0] = 0.0
    x = np.fft.irfft(spectrum, n)
    return x * (sd / x.std())


def write_bdf(path, data_uv, status):
    """data_uv: channels x samples in uV (EEG and EXG); status: samples of 24-bit words."""
    channels = data_uv.shape[0] + 1
    records = data_uv.shape[1] // (RATE * RECORD_SECONDS)
    per_record = RATE * RECORD_SECONDS

    def field(text, width):
        return text.encode("ascii")[:width].ljust(width, b" ")

    head = b"\xffBIOSEMI" + field("ERP road subject", 80) + field("generated", 80)
    head += field("01.01.24", 8) + field("10.00.00", 8) + field(str(256 * (channels + 1)), 8)
    head += field("24BIT", 44) + field(str(records), 8) + field(str(RECORD_SECONDS), 8)
    head += field(str(channels), 4)
    labels = LABELS
    cols = [
        (lambda i: labels[i], 16),
        (lambda i: "Active Electrode" if i < channels - 1 else "Triggers and Status", 80),
        (lambda i: "uV" if i < channels - 1 else "Boolean", 8),
        (lambda i: "-262144" if i < channels - 1 else "-8388608", 8),
        (lambda i: "262143" if i < channels - 1 else "8388607", 8),
        (lambda i: "-8388608", 8),
        (lambda i: "8388607", 8),
        (lambda i: "HP:DC; LP:104 Hz" if i < channels - 1 else "No filtering", 80),
        (lambda i: str(per_record), 8),
        (lambda i: "", 32),
    ]
    for text, width in cols:
        for i in range(channels):
            head += field(text(i), width)
    assert len(head) == 256 * (channels + 1)
    # 1/32 uV per step, as the ranges above say (524288 uV over 2^24 steps).
    digital = np.round(data_uv * 32.0).astype(np.int64)
    if digital.min() < -8388608 or digital.max() > 8388607:
        raise ValueError("a signal leaves the 24-bit range")
    allsig = np.vstack([digital, status.astype(np.int64)[None, :]])
    allsig = allsig & 0xFFFFFF
    # Records of per_record samples per channel, channel after channel.
    blocks = allsig.reshape(channels, records, per_record).transpose(1, 0, 2).reshape(-1)
    raw = np.empty((blocks.size, 3), dtype=np.uint8)
    raw[:, 0] = blocks & 0xFF
    raw[:, 1] = (blocks >> 8) & 0xFF
    raw[:, 2] = (blocks >> 16) & 0xFF
    with open(path, "wb") as f:
        f.write(head)
        f.write(raw.tobytes())


def make(folder, subject):
    rng = np.random.default_rng(1170000 + subject)
    n = RATE * SECONDS
    index = {name: i for i, name in enumerate(LABELS)}
    nexg = len(EEG) + len(EXG)
    data = np.zeros((nexg, n))
    t = np.arange(n) / RATE

    # Background: eight smooth sources mixed into all channels, plus each channel's own noise.
    mixing = rng.standard_normal((nexg, 8)) * 0.5
    sources = np.vstack([pink(rng, n, 4.0) for _ in range(8)])
    data += mixing @ sources
    for c in range(nexg):
        data[c] += pink(rng, n, 3.0)
    alpha = 5.0 * np.sin(2 * np.pi * 10.0 * t + rng.uniform(0, 2 * np.pi))
    alpha *= 0.6 + 0.4 * np.sin(2 * np.pi * 0.07 * t)
    for name in ("O1", "Oz", "O2", "PO3", "PO4", "POz", "Iz", "PO7", "PO8", "P7", "P8"):
        data[index[name]] += alpha * rng.uniform(0.6, 1.0)

    # Events: 120 in random order, 1.1-1.3 s apart from 2 s on.
    codes = np.array([1] * EVENTS_PER_CONDITION + [2] * EVENTS_PER_CONDITION)
    rng.shuffle(codes)
    gaps = rng.uniform(1.1, 1.3, codes.size)
    onsets = np.round((2.0 + np.concatenate([[0.0], np.cumsum(gaps[:-1])])) * RATE).astype(int)
    assert onsets[-1] + RATE < n

    # Evoked components.
    window = np.arange(-RATE // 4, RATE)  # -250 ... 998 ms
    for comp in COMPONENTS:
        shape = np.exp(-0.5 * ((window / RATE - comp["latency"]) / comp["sigma"]) ** 2)
        for k, onset in enumerate(onsets):
            a = comp["amplitude"][str(codes[k])]
            for name, w in comp["channels"].items():
                data[index[name], onset + window] += a * w * shape

    # Blinks in one trial of three, 0-150 ms after the event.
    blink_trials = sorted(rng.choice(codes.size, codes.size // 3, replace=False).tolist())
    blink_len = int(0.25 * RATE)
    bump = np.sin(np.pi * np.arange(blink_len) / blink_len) ** 2
    vertical = np.zeros(n)
    for k in blink_trials:
        start = onsets[k] + int(rng.uniform(0.0, 0.15) * RATE)
        vertical[start:start + blink_len] += BLINK_AMPLITUDE * rng.uniform(0.8, 1.2) * bump
    for name, w in {**BLINK_WEIGHTS, **BLINK_EOG}.items():
        data[index[name]] += w * vertical

    # Saccades between events: left or right steps, back after 400 ms.
    horizontal = np.zeros(n)
    for k in range(0, codes.size - 1, 4):
        start = onsets[k] + int(0.85 * RATE)
        step = SACCADE_AMPLITUDE * (1 if rng.random() < 0.5 else -1)
        ramp = np.minimum(np.arange(int(0.45 * RATE)) / 15.0, 1.0)
        ramp[int(0.40 * RATE):] = np.linspace(1.0, 0.0, ramp.size - int(0.40 * RATE))
        horizontal[start:start + ramp.size] += step * ramp
    for name, w in SACCADE_WEIGHTS.items():
        data[index[name]] += w * horizontal

    # Spikes in twelve trials without blinks, 150-450 ms after the event.
    clean = [k for k in range(codes.size) if k not in blink_trials]
    spiked = sorted(rng.choice(clean, SPIKED_TRIALS, replace=False).tolist())
    spike_len = int(0.010 * RATE)
    for k in spiked:
        start = onsets[k] + int(rng.uniform(0.15, 0.45) * RATE)
        data[index[SPIKE_CHANNEL], start:start + spike_len] += SPIKE_AMPLITUDE * np.hanning(
            spike_len)

    # The noisy channel.
    data[index[NOISY_CHANNEL]] += NOISY_SD * rng.standard_normal(n)

    # DC offsets of tens of mV.
    offsets = rng.uniform(10000.0, 60000.0, nexg) * rng.choice([-1, 1], nexg)
    data += offsets[:, None]

    # Status: trigger codes in the low byte for 5 samples; bit 20 (CMS in range) and the speed
    # mode bits as the amplifier sets them.
    status = np.full(n, (1 << 20) | (3 << 17), dtype=np.int64)
    for onset, code in zip(onsets, codes):
        status[onset:onset + 5] |= int(code)

    name = "ERP001%02d" % subject
    write_bdf(os.path.join(folder, name + ".bdf"), data, status)
    truth = {
        "rate": RATE,
        "samples": n,
        "labels": LABELS,
        "onsets": onsets.tolist(),
        "codes": codes.tolist(),
        "blinkTrials": blink_trials,
        "spikedTrials": spiked,
        "spikeChannel": SPIKE_CHANNEL,
        "noisyChannel": NOISY_CHANNEL,
        "blinkAmplitude": BLINK_AMPLITUDE,
        "blinkWeights": BLINK_WEIGHTS,
        "components": COMPONENTS,
    }
    with open(os.path.join(folder, name + ".json"), "w") as f:
        json.dump(truth, f, indent=1)


def main():
    global RATE
    args = sys.argv[1:]
    if "--rate" in args:
        at = args.index("--rate")
        if at + 1 >= len(args) or not args[at + 1].isdigit() or int(args[at + 1]) < 64:
            sys.exit("--rate takes a whole number of Hz, at least 64")
        RATE = int(args[at + 1])
        del args[at:at + 2]
    if len(args) < 1:
        sys.exit(__doc__)
    folder = args[0]
    os.makedirs(folder, exist_ok=True)
    subjects = [int(s) for s in args[1:]] or [1]
    for s in subjects:
        if not 0 <= s <= 99:
            sys.exit("subject numbers run from 0 to 99")
        make(folder, s)


if __name__ == "__main__":
    main()
