#!/usr/bin/env python3
"""A synthetic tag for trying the dead-reckoning wizard by hand.

An animal tumbles for 90 s (for the compass fit), stands for 10 s, then walks
at 1 m/s along seven straight legs (30, 120, 200, 290, 0, 80, 170 degrees
true, 257 s each, 1.8 km). The tag is pitched 15 degrees, has a hard-iron
offset, sees a field of 67 degrees inclination and 3 degrees east
declination, and records as most tags do: X to the right, Y forward, Z up,
+1 g on the upward axis at rest ("Face Down", "90 Degrees", "+1 g on the
upward axis" on the alignment page).

Writes, tab-separated and readable with "Preset 1" (Date, Time, Acc_X..Z,
Comp_X..Z, Pressure, then Col_9 = GPS latitude and Col_10 = GPS longitude,
0 on rows without a fix, one fix every 60 s), the logger file and a truth
file of the true position at every leg's end.

    python3 bench/dr_walk_tag.py OUT_PREFIX [RATE]
"""
import math
import random
import sys

LEGS = [30.0, 120.0, 200.0, 290.0, 0.0, 80.0, 170.0]
LEG_SECONDS = 257.0
SPEED = 1.0
PITCH = 15.0
INCLINATION = 67.0
DECLINATION = 3.0
FIELD = 45.0
HARD_IRON = (7.5, -4.0, 11.0)
LAT0, LON0 = 51.5, -3.25
R = 6.371e6


def rad(d):
    return d * math.pi / 180.0


def in_tag(ned, yaw, pitch, roll):
    """A north-east-down vector on the tag's axes (X right, Y forward, Z up)."""
    cy, sy = math.cos(rad(yaw)), math.sin(rad(yaw))
    cp, sp = math.cos(rad(pitch)), math.sin(rad(pitch))
    cr, sr = math.cos(rad(roll)), math.sin(rad(roll))
    r = [[cy * cp, cy * sp * sr - sy * cr, cy * sp * cr + sy * sr],
         [sy * cp, sy * sp * sr + cy * cr, sy * sp * cr - cy * sr],
         [-sp, cp * sr, cp * cr]]
    fwd, right, down = (sum(r[i][j] * ned[i] for i in range(3)) for j in range(3))
    return (right, fwd, -down)


def main():
    prefix = sys.argv[1]
    rate = int(sys.argv[2]) if len(sys.argv) > 2 else 40
    field = (FIELD * math.cos(rad(INCLINATION)) * math.cos(rad(DECLINATION)),
             FIELD * math.cos(rad(INCLINATION)) * math.sin(rad(DECLINATION)),
             FIELD * math.sin(rad(INCLINATION)))
    rnd = random.Random(7)
    rows = []
    north = east = 0.0
    truth = []

    def add(yaw, pitch, roll, fix):
        g = in_tag((0.0, 0.0, -1.0), yaw, pitch, roll)  # +1 g on the upward axis
        m = in_tag(field, yaw, pitch, roll)
        m = tuple(m[k] + HARD_IRON[k] for k in range(3))
        rows.append((g, m, fix))

    # 90 s of tumbling; attitude changes smoothly so pitch and roll are sane.
    yaw, pitch, roll = 0.0, 0.0, 0.0
    for _ in range(90 * rate):
        yaw += rnd.uniform(-6, 6)
        pitch = max(-85.0, min(85.0, pitch + rnd.uniform(-4, 4)))
        roll += rnd.uniform(-6, 6)
        add(yaw, pitch, roll, None)
    start_row = len(rows)
    for _ in range(10 * rate):
        add(LEGS[0], PITCH, 0.0, None)
    step = SPEED / rate
    for bearing in LEGS:
        for _ in range(int(LEG_SECONDS * rate)):
            north += step * math.cos(rad(bearing))
            east += step * math.sin(rad(bearing))
            add(bearing, PITCH, 0.0, (north, east))
        truth.append((len(rows), north, east))
    for _ in range(10 * rate):
        add(LEGS[-1], PITCH, 0.0, None)

    with open(prefix + ".txt", "w") as out:
        for i, (g, m, pos) in enumerate(rows):
            t = i / rate
            lat = lon = 0.0
            if i == start_row or (pos is not None and i % (60 * rate) == 0):
                n, e = pos if pos is not None else (0.0, 0.0)
                lat = LAT0 + n / R * 180.0 / math.pi
                lon = LON0 + e / (R * math.cos(rad(LAT0))) * 180.0 / math.pi
            stamp = "%02d:%02d:%05.2f" % (t // 3600, (t // 60) % 60, t % 60)
            out.write("01/03/2026\t%s\t%.4f\t%.4f\t%.4f\t%.4f\t%.4f\t%.4f\t1013.00\t%.8f\t%.8f\n"
                      % (stamp, g[0], g[1], g[2], m[0], m[1], m[2], lat, lon))
    with open(prefix + "-truth.csv", "w") as out:
        out.write("start_row,%d\nleg_end_row,north_m,east_m\n" % start_row)
        for row, n, e in truth:
            out.write("%d,%.3f,%.3f\n" % (row, n, e))


if __name__ == "__main__":
    main()
