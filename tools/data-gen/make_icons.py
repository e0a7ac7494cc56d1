#!/usr/bin/env python3
"""Draws the program's icon set and the screen-saver launcher's pictures.

    python3 tools/data-gen/make_icons.py [DATA_DIR]

Writes
  Icons/astrava.svg                  the scalable icon of the desktop entries and map files
  Icons/astrava-N.png                the same for N = 16, 22, 24, 32, 48, 64, 128, 256
  Saver/Preview.bmp                  the launcher's preview: 128 x 96, 256-colour palette, a
                                     spiral galaxy in a star field
  Saver/Icon-32.png, Saver/Icon-48.png
                                     the launcher's icon: 32 x 32 in 16 colours, 48 x 48 in 256

The icon is a list of soft dots (the galaxy's core and arms, a few stars) on a dark rounded
square. The SVG writes the dots as circles with a radial fade; the PNGs are drawn from the same
list by a small supersampling rasteriser, so both show the same picture. Pure Python writes PPM
and PAM files; ImageMagick's convert (Debian package "imagemagick") turns them into PNG and BMP.
Fixed random seeds: a run gives the same files again.
"""

import math
import os
import random
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DATA = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "data")
ICONS = os.path.join(DATA, "Icons")
SAVER = os.path.join(DATA, "Saver")

BACKGROUND = (0.02, 0.03, 0.10)


def galaxy_dots(rng, arms=2, per_arm=90, turns=1.25, tilt=0.55, scale=1.0):
    """Dots of a two-armed logarithmic spiral seen at a slant, in a unit frame around (0, 0)."""
    dots = []
    for arm in range(arms):
        phase = arm * 2 * math.pi / arms
        for i in range(per_arm):
            t = i / per_arm
            angle = phase + t * turns * 2 * math.pi
            r = 0.08 + 0.82 * t
            jitter = 0.035 * (1 - 0.4 * t)
            x = r * math.cos(angle) + rng.gauss(0, jitter)
            y = (r * math.sin(angle) + rng.gauss(0, jitter)) * tilt
            warm = 1 - t
            colour = (0.65 + 0.35 * warm, 0.70 + 0.2 * warm, 1.0 - 0.25 * warm)
            size = (0.05 + 0.05 * (1 - t)) * scale
            dots.append((x, y, size, colour, 0.55 - 0.3 * t))
    for _ in range(40):  # the bulge
        r = abs(rng.gauss(0, 0.09))
        a = rng.uniform(0, 2 * math.pi)
        dots.append((r * math.cos(a), r * math.sin(a) * tilt, 0.09 * scale, (1.0, 0.93, 0.75), 0.5))
    dots.append((0.0, 0.0, 0.16 * scale, (1.0, 0.97, 0.88), 1.0))
    return dots


def star_dots(rng, count, size):
    return [(rng.uniform(-1, 1), rng.uniform(-1, 1), size * rng.uniform(0.5, 1.2),
             (0.85, 0.9, 1.0), rng.uniform(0.4, 1.0)) for _ in range(count)]


def icon_dots():
    rng = random.Random(105)
    stars = star_dots(rng, 14, 0.035)
    # Rotate the galaxy a little so its long axis runs from lower left to upper right.
    turned = []
    for x, y, s, c, a in galaxy_dots(rng):
        q = math.radians(-25)
        turned.append((x * math.cos(q) - y * math.sin(q), x * math.sin(q) + y * math.cos(q), s, c, a))
    return stars + turned


def render(width, height, dots, frame, background=BACKGROUND, rounded=True, supersample=4):
    """Renders dots given in the frame (cx, cy, half size) into rows of RGBA floats."""
    cx, cy, half = frame
    sw, sh = width * supersample, height * supersample
    px = [[0.0, 0.0, 0.0] for _ in range(sw * sh)]
    unit = min(sw, sh) / 2 / half
    for x, y, s, colour, alpha in dots:
        px0 = (x - cx) * unit + sw / 2
        py0 = (y - cy) * unit + sh / 2
        rad = max(s * unit, supersample * 0.6)
        for yy in range(max(0, int(py0 - rad)), min(sh, int(py0 + rad) + 1)):
            for xx in range(max(0, int(px0 - rad)), min(sw, int(px0 + rad) + 1)):
                d = math.hypot(xx + 0.5 - px0, yy + 0.5 - py0) / rad
                if d < 1:
                    k = alpha * (1 - d) ** 2
                    p = px[yy * sw + xx]
                    for i in range(3):
                        p[i] += colour[i] * k
    rows = []
    corner = 0.18 * min(sw, sh) if rounded else 0
    for y in range(height):
        row = []
        for x in range(width):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(supersample):
                for sx in range(supersample):
                    X, Y = x * supersample + sx, y * supersample + sy
                    inside = True
                    if corner:
                        dx = max(corner - X - 0.5, X + 0.5 - (sw - corner), 0)
                        dy = max(corner - Y - 0.5, Y + 0.5 - (sh - corner), 0)
                        inside = dx * dx + dy * dy <= corner * corner
                    if not inside:
                        continue
                    p = px[Y * sw + X]
                    for i in range(3):
                        acc[i] += min(1.0, background[i] + p[i])
                    acc[3] += 1
            n = supersample * supersample
            row.append(tuple(min(255, int(round(v / n * 255))) for v in acc))
        rows.append(row)
    return rows


def write_pam(path, rows):
    h, w = len(rows), len(rows[0])
    with open(path, "wb") as f:
        f.write(b"P7\nWIDTH %d\nHEIGHT %d\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n" % (w, h))
        f.write(bytes(v for row in rows for p in row for v in p))


def write_ppm(path, rows):
    h, w = len(rows), len(rows[0])
    with open(path, "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (w, h))
        f.write(bytes(v for row in rows for p in row for v in p[:3]))


def convert(args):
    subprocess.run(["convert"] + args, check=True)


def write_svg(path, dots):
    """The icon as SVG: a 256-unit square; every dot a faint wide circle under a brighter small
    one, which approximates the rasteriser's fade with nothing but plain fills."""
    unit = 128
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">',
           '  <title>Astrava</title>',
           '  <rect width="256" height="256" rx="46" ry="46" fill="#%02x%02x%02x"/>' % tuple(int(v * 255) for v in BACKGROUND),
           '  <g>']
    for x, y, s, colour, alpha in dots:
        fill = "#%02x%02x%02x" % tuple(int(v * 255) for v in colour)
        r = max(s * unit, 0.8)
        for k, opacity in ((1.0, 0.22), (0.45, 0.55)):
            out.append('    <circle cx="%.1f" cy="%.1f" r="%.1f" fill="%s" fill-opacity="%.2f" stroke="none"/>'
                       % (x * unit + 128, y * unit + 128, r * k, fill, min(1.0, alpha * opacity)))
    out += ['  </g>', '</svg>', '']
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(out))


def preview_rows():
    """Picture 102: the galaxy tilted in a star field, filling the 4:3 picture."""
    rng = random.Random(102)
    stars = []
    for _ in range(160):
        stars.append((rng.uniform(-1.4, 1.4), rng.uniform(-1.05, 1.05), 0.012 * rng.uniform(0.6, 1.6),
                      (0.8 + 0.2 * rng.random(), 0.85, 1.0), rng.uniform(0.3, 1.0)))
    dots = stars + galaxy_dots(rng, per_arm=140, scale=0.8)
    return render(128, 96, dots, (0.0, 0.0, 1.0), background=(0.0, 0.0, 0.02), rounded=False)


def main():
    if shutil.which("convert") is None:
        sys.exit("make_icons.py: ImageMagick's convert is needed (Debian package imagemagick)")
    os.makedirs(ICONS, exist_ok=True)
    os.makedirs(SAVER, exist_ok=True)
    dots = icon_dots()
    write_svg(os.path.join(ICONS, "astrava.svg"), dots)
    with tempfile.TemporaryDirectory() as tmp:
        for n in (16, 22, 24, 32, 48, 64, 128, 256):
            pam = os.path.join(tmp, "icon%d.pam" % n)
            write_pam(pam, render(n, n, dots, (0.0, 0.0, 1.0), supersample=max(2, 512 // n // 4)))
            convert([pam, "-strip", "-define", "png:exclude-chunks=date,time",
                     os.path.join(ICONS, "astrava-%d.png" % n)])
            if n in (32, 48):
                colours = 16 if n == 32 else 256
                convert([pam, "-strip", "-background", "black", "-alpha", "remove", "-colors", str(colours),
                         "-define", "png:exclude-chunks=date,time", "PNG8:" + os.path.join(SAVER, "Icon-%d.png" % n)])
        ppm = os.path.join(tmp, "preview.ppm")
        write_ppm(ppm, preview_rows())
        convert([ppm, "-colors", "256", "-type", "Palette", "-compress", "None", "BMP3:" + os.path.join(SAVER, "Preview.bmp")])


if __name__ == "__main__":
    main()
