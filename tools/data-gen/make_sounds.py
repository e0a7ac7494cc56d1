#!/usr/bin/env python3
"""Synthesises the sound cues of data/Audio: display, select, move, engine and hyper.

    python3 tools/data-gen/make_sounds.py [DATA_DIR]

RIFF WAVE, PCM, 44 100 Hz, 16 bit, mono (the viewer pans each cue itself). "display" and
"select" play once; "move", "engine" and "hyper" loop: every tone in them has a whole number of
periods in the loop, their noise is filtered as a ring (so it is periodic too) and their
modulation completes whole cycles, so the last sample runs on into the first without a click.
Fixed random seeds: a run gives the same files again.
"""

import math
import os
import random
import struct
import sys
import wave

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DATA = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "data")
AUDIO = os.path.join(DATA, "Audio")
RATE = 44100
TWO_PI = 2 * math.pi


def write_wav(name, samples, peak):
    m = max(abs(s) for s in samples) or 1.0
    k = peak / m
    frames = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(s * k * 32767)))))
                      for s in samples)
    path = os.path.join(AUDIO, name)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)
    return path


def envelope(n, attack, release):
    """Linear fade-in and fade-out in samples, so one-shot cues start and end at silence."""
    env = [1.0] * n
    for i in range(min(attack, n)):
        env[i] = i / attack
    for i in range(min(release, n)):
        env[n - 1 - i] *= i / release
    return env


def ring_noise(n, rng, lowpass_hz, highpass_hz):
    """Band-limited noise that repeats exactly every n samples: the filters run twice around
    the ring and the second lap is kept, by which time the start-up has died away."""
    white = [rng.uniform(-1.0, 1.0) for _ in range(n)]
    a_lp = math.exp(-TWO_PI * lowpass_hz / RATE)
    a_hp = math.exp(-TWO_PI * highpass_hz / RATE)
    out = [0.0] * n
    lp1 = lp2 = hp_in = hp_out = 0.0
    for lap in range(3):
        for i in range(n):
            x = white[i]
            lp1 = (1 - a_lp) * x + a_lp * lp1
            lp2 = (1 - a_lp) * lp1 + a_lp * lp2
            hp_out = a_hp * (hp_out + lp2 - hp_in)
            hp_in = lp2
            if lap == 2:
                out[i] = hp_out
    return out


def display():
    n = int(0.42 * RATE)
    out = [0.0] * n
    for freq, start, amp, tau in ((880.0, 0.0, 1.0, 0.11), (1318.5, 0.055, 0.8, 0.13),
                                  (1760.0, 0.055, 0.18, 0.07)):
        s0 = int(start * RATE)
        for i in range(s0, n):
            t = (i - s0) / RATE
            out[i] += amp * math.exp(-t / tau) * math.sin(TWO_PI * freq * t)
    env = envelope(n, int(0.004 * RATE), int(0.02 * RATE))
    return [s * e for s, e in zip(out, env)]


def select():
    n = int(0.14 * RATE)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / RATE
        f = 1100.0 + 900.0 * (1 - math.exp(-t / 0.03))
        phase += TWO_PI * f / RATE
        out.append(math.exp(-t / 0.035) * (math.sin(phase) + 0.25 * math.sin(2 * phase)))
    env = envelope(n, int(0.002 * RATE), int(0.015 * RATE))
    return [s * e for s, e in zip(out, env)]


def periodic_tone(n, freq, phase=0.0):
    """A sine with a whole number of periods in n samples (the frequency is rounded to one)."""
    cycles = max(1, round(freq * n / RATE))
    return [math.sin(TWO_PI * cycles * i / n + phase) for i in range(n)], cycles * RATE / n


def move():
    n = 2 * RATE  # 2 s
    rng = random.Random(7)
    air = ring_noise(n, rng, 1400.0, 180.0)
    hum1, _ = periodic_tone(n, 110.0)
    hum2, _ = periodic_tone(n, 165.0, 1.0)
    out = []
    for i in range(n):
        lfo = 0.78 + 0.22 * math.sin(TWO_PI * i / n)  # one swell per loop
        out.append(lfo * (2.6 * air[i]) + 0.10 * hum1[i] + 0.06 * hum2[i])
    return out


def engine():
    n = RATE  # 1 s
    rng = random.Random(11)
    rumble = ring_noise(n, rng, 320.0, 40.0)
    out = [0.0] * n
    for h, amp in ((1, 1.0), (2, 0.55), (3, 0.42), (4, 0.22), (5, 0.16), (6, 0.09), (8, 0.05)):
        tone, _ = periodic_tone(n, 55.0 * h, 0.37 * h)
        for i in range(n):
            out[i] += amp * tone[i]
    for i in range(n):
        pulse = 0.85 + 0.15 * math.sin(TWO_PI * 11 * i / n)  # 11 Hz throb, 11 cycles a loop
        out[i] = pulse * out[i] + 3.5 * rumble[i]
    return out


def hyper():
    n = 4 * RATE  # 4 s; tones are multiples of 0.25 Hz
    rng = random.Random(13)
    wind = ring_noise(n, rng, 900.0, 120.0)
    out = [0.0] * n
    for freq, amp in ((55.0, 0.9), (82.5, 0.5), (110.0, 0.55), (110.5, 0.45), (164.75, 0.25),
                      (220.25, 0.18), (329.5, 0.08)):
        tone, _ = periodic_tone(n, freq, rng.uniform(0, TWO_PI))
        for i in range(n):
            out[i] += amp * tone[i]
    for i in range(n):
        swell = 0.7 + 0.3 * math.sin(TWO_PI * i / n) * math.sin(TWO_PI * 2 * i / n + 0.5)
        out[i] = swell * out[i] + 1.8 * wind[i] * (0.6 + 0.4 * math.sin(TWO_PI * 3 * i / n))
    return out


def seam_report(name, samples):
    steps = [abs(samples[i + 1] - samples[i]) for i in range(len(samples) - 1)]
    seam = abs(samples[0] - samples[-1])
    return f"{name}: largest step {max(steps):.4f}, seam step {seam:.4f}"


def main():
    os.makedirs(AUDIO, exist_ok=True)
    for name, fn, peak, loop in (("display.wav", display, 0.8, False),
                                 ("select.wav", select, 0.8, False),
                                 ("move.wav", move, 0.7, True),
                                 ("engine.wav", engine, 0.7, True),
                                 ("hyper.wav", hyper, 0.6, True)):
        samples = fn()
        path = write_wav(name, samples, peak)
        print(path, f"{len(samples) / RATE:.2f} s", seam_report(name, samples) if loop else "")


if __name__ == "__main__":
    main()
