#!/usr/bin/env python3
"""Writes samples/ZelmarGAS.dat, the sample temperature table.

A plausible gas-temperature sensor: an NTC thermistor of 4.7 kOhm at 25 C
(B = 3950 K) to ground, under a 4.7 kOhm pull-up to the ADC's reference, read
by a 10-bit converter. Each entry is the temperature of one code in tenths of
a degree, signed 16-bit little-endian, limited to the sensor's -40..150 C.
It is not the characteristic of any real sensor: use the table that comes
with the sensor in use.
"""
import math
import os
import struct

R25, B, PULL_UP = 4700.0, 3950.0, 4700.0
LOW, HIGH = -400, 1500


def tenths(code: int) -> int:
    if code <= 0:
        return HIGH
    if code >= 1023:
        return LOW
    r = PULL_UP * code / (1023 - code)
    kelvin = 1.0 / (1.0 / 298.15 + math.log(r / R25) / B)
    t = int(round((kelvin - 273.15) * 10))
    return max(LOW, min(HIGH, t))


here = os.path.dirname(os.path.abspath(__file__))
out = os.path.join(here, "..", "samples", "ZelmarGAS.dat")
with open(out, "wb") as f:
    f.write(b"".join(struct.pack("<h", tenths(c)) for c in range(1024)))
