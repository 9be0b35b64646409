#!/usr/bin/python3
"""Writes the sensor configurations (.qvcfg) that the program ships in vorna2dUtil/SensorCfg.

The study definition lists its configurations by file name, and a recording of N channels takes
the first listed name that carries N. This script writes those names for which a published
electrode layout fits the name and the count:

  21.qvcfg               10-20 system, the 21 positions Fp1 ... O2 (T7/T8/P7/P8 names)
  BiosemiSBNeu_72.qvcfg  BioSemi 64-electrode 10-10 cap, then the eight external inputs EXG1-EXG8
  BiosemiSBNeu_73.qvcfg  the same and the "Status" channel (the BDF file's 73rd signal)
  EGI_GSN_128.qvcfg      EGI Geodesic Sensor Net, HydroCel 128 (E1-E128)
  EGI_GSN_129.qvcfg      the same with the vertex reference Cz (129 channels of a recording)
  EGI_HC1_256.qvcfg      EGI HydroCel Geodesic Sensor Net 256 (E1-E256)
  EGI_HC1_257.qvcfg      the same with the vertex reference Cz
  EGI_GSN_256.qvcfg      EGI Geodesic Sensor Net 200, 256 electrodes (E1-E256)
  EGI_GSN_257.qvcfg      the same with the vertex reference Cz

Coordinates: the montage files of Debian's python3-mne (their electrode positions as published
by the cap makers and, for the 10-20 system, the 10-05 template positions), read at generation
time only. Each layout is put into head coordinates (x to the right ear, y to the nose, z up),
a sphere is fitted to its scalp electrodes and every direction from the sphere's centre is
written as polar angle theta (from +z), azimuth phi (from +x towards +y, in [0, 2 pi)) and
radius 1.

The BioSemi external inputs have no fixed place; the files assume the common montage
EXG1/EXG2 left/right mastoid, EXG3/EXG4 left/right outer canthus (horizontal EOG), EXG5/EXG6
above/below the left eye and EXG7/EXG8 above/below the right eye (vertical EOG), mark the EOG
inputs with their ocular labels and place them at the 10-05 mastoid positions and at
approximate eye positions next to Fp1/Fp2 and F9/F10. They are typed "EEG" like the scalp
electrodes, because the ERP/ERF import keeps only channels of that type: typed otherwise they
would never reach the ocular correction. The Status channel (type "Status") has no scalp place:
it sits at the lower pole.

Recording reference: the average-reference pass of the artefact stage needs one designated
sensor, which becomes the extra last channel of average-referenced data. EGI nets record against
their vertex electrode Cz: the files with the vertex row give it reference weight 1 (the import
takes the flat vertex channel out of the recording and keeps it as the reference), the files
without it list Cz as a sensor absent from the raw file ("No", weight 1) at the same place.
BioSemi-style caps record against CMS/DRL, which give no channel and are no 10-10 position;
their files give Cz reference weight 1, so the reordering of a BDF recording re-references it to
Cz, as CMS-referenced data must be re-referenced anyway, and the average-reference pass brings Cz
back as its last channel. The 10-20 file does the same with its Cz. All other weights are 0.

Run with Debian's Python (packages python3-mne, python3-numpy):
    /usr/bin/python3 resources/sensorcfg/make_sensorcfg.py
The files it writes are committed beside it; the build copies them, it does not run this script.
"""
import math
import pathlib

import mne
import numpy as np

HERE = pathlib.Path(__file__).resolve().parent
HEADER = "Type\tName\tInRawFile\tRefWeight\tOccular\tTheta\tPhi\tRho\n"

# The 21 positions of the 10-20 system, front to back, left to right.
TEN_TWENTY = ["Fp1", "Fpz", "Fp2", "F7", "F3", "Fz", "F4", "F8", "T7", "C3", "Cz", "C4", "T8",
              "P7", "P3", "Pz", "P4", "P8", "O1", "Oz", "O2"]


def head_positions(montage_name):
    """Names and head-coordinate positions (metres) of a standard montage."""
    montage = mne.channels.make_standard_montage(montage_name)
    info = mne.create_info(montage.ch_names, 1000.0, "eeg")
    info.set_montage(montage)
    names = [ch["ch_name"] for ch in info["chs"]]
    pos = np.array([ch["loc"][:3] for ch in info["chs"]])
    return names, pos


def fit_sphere(points):
    """Centre of the least-squares sphere through points (n x 3)."""
    a = np.hstack([2.0 * points, np.ones((len(points), 1))])
    b = (points ** 2).sum(axis=1)
    solution, *_ = np.linalg.lstsq(a, b, rcond=None)
    return solution[:3]


def spherical(direction):
    """(theta, phi) of a direction: polar angle from +z, azimuth from +x towards +y."""
    x, y, z = direction / np.linalg.norm(direction)
    theta = math.acos(max(-1.0, min(1.0, z)))
    phi = math.atan2(y, x)
    if phi < 0.0:
        phi += 2.0 * math.pi
    return theta, phi


def rows_from(names, pos, centre):
    return [(name, *spherical(p - centre)) for name, p in zip(names, pos)]


def sensor(name, theta, phi, kind="EEG", ocular="0", weight="0", present="Yes"):
    return {"type": kind, "name": name, "ocular": ocular, "theta": theta, "phi": phi,
            "weight": weight, "present": present}


def as_reference(sensors, name="Cz"):
    """The sensors with `name` as the recording reference (weight 1)."""
    for s in sensors:
        if s["name"] == name:
            s["weight"] = "1"
    return sensors


def write(file_name, sensors):
    lines = []
    for s in sensors:
        lines.append("\t".join([s["type"], s["name"], s["present"], s["weight"], s["ocular"],
                                "%.17g" % s["theta"], "%.17g" % s["phi"], "1"]))
    # As the program's own writer: a line feed after the header and between rows, none at the end.
    (HERE / file_name).write_text(HEADER + "\n".join(lines), encoding="ascii")
    print(f"{file_name}: {len(sensors)} sensors")


def ten_twenty():
    names, pos = head_positions("standard_1020")
    keep = [names.index(n) for n in TEN_TWENTY]
    centre = fit_sphere(pos[keep])
    write("21.qvcfg",
          as_reference([sensor(n, t, p) for n, t, p in rows_from(TEN_TWENTY, pos[keep], centre)]))


def eye_position(theta, phi, down_degrees):
    return theta + math.radians(down_degrees), phi


def biosemi():
    names, pos = head_positions("biosemi64")
    centre = fit_sphere(pos)
    cap = [sensor(n, t, p) for n, t, p in rows_from(names, pos, centre)]
    by_name = {s["name"]: s for s in cap}
    # Mastoids and outer canthi: the 10-05 template positions on its own fitted sphere.
    std_names, std_pos = head_positions("standard_1005")
    std_centre = fit_sphere(std_pos)
    std = {n: spherical(p - std_centre) for n, p in zip(std_names, std_pos)}
    # Above and below the eyes: on the meridian of Fp1/Fp2, at the brow (9 degrees, about 1.5 cm
    # on an adult head, below Fp1) and under the eye (34 degrees).
    fp1 = (by_name["Fp1"]["theta"], by_name["Fp1"]["phi"])
    fp2 = (by_name["Fp2"]["theta"], by_name["Fp2"]["phi"])
    external = [
        sensor("EXG1", *std["M1"]),
        sensor("EXG2", *std["M2"]),
        sensor("EXG3", *std["F9"], ocular="HEOG_L"),
        sensor("EXG4", *std["F10"], ocular="HEOG_R"),
        sensor("EXG5", *eye_position(*fp1, 9.0), ocular="LVEOG_T"),
        sensor("EXG6", *eye_position(*fp1, 34.0), ocular="LVEOG_B"),
        sensor("EXG7", *eye_position(*fp2, 9.0), ocular="RVEOG_T"),
        sensor("EXG8", *eye_position(*fp2, 34.0), ocular="RVEOG_B"),
    ]
    as_reference(cap)
    write("BiosemiSBNeu_72.qvcfg", cap + external)
    write("BiosemiSBNeu_73.qvcfg", cap + external + [sensor("Status", math.pi, 0.0, "Status")])


def egi(montage_name, with_reference, file_name):
    names, pos = head_positions(montage_name)
    electrodes = [i for i, n in enumerate(names) if n != "Cz"]
    centre = fit_sphere(pos[electrodes])
    sensors = [sensor(names[i], *spherical(pos[i] - centre)) for i in electrodes]
    # The vertex reference: a channel of the recording (with_reference) or absent from it.
    present = "Yes" if with_reference else "No"
    if "Cz" in names:
        sensors.append(sensor("Cz", *spherical(pos[names.index("Cz")] - centre), weight="1",
                              present=present))
    elif montage_name == "EGI_256":
        # The Geodesic Sensor Net 200 lists its vertex reference with no position of its own.
        sensors.append(sensor("Cz", 0.0, 0.0, weight="1", present=present))
    else:
        # The 128 and 256 HydroCel montages leave the vertex out: it is that of the net with it.
        with_vertex, vertex_pos = head_positions(montage_name.replace("128", "129")
                                                 .replace("256", "257"))
        vertex = vertex_pos[with_vertex.index("Cz")]
        sensors.append(sensor("Cz", *spherical(vertex - centre), weight="1", present=present))
    write(file_name, sensors)


def main():
    ten_twenty()
    biosemi()
    egi("GSN-HydroCel-128", False, "EGI_GSN_128.qvcfg")
    egi("GSN-HydroCel-129", True, "EGI_GSN_129.qvcfg")
    egi("GSN-HydroCel-256", False, "EGI_HC1_256.qvcfg")
    egi("GSN-HydroCel-257", True, "EGI_HC1_257.qvcfg")
    egi("EGI_256", False, "EGI_GSN_256.qvcfg")
    egi("EGI_256", True, "EGI_GSN_257.qvcfg")


if __name__ == "__main__":
    main()
