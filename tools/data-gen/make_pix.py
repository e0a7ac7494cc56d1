#!/usr/bin/env python3
"""Draws the pictures of data/Pix: the sky box "sky_default.jpg" and a few object pictures.

    python3 tools/data-gen/make_pix.py [DATA_DIR]

Pure Python (standard library) writes PPM files; ImageMagick's convert (Debian package
"imagemagick") turns them into JPEG. Every picture is drawn from fixed random seeds, so a run
gives the same pictures again.

The sky box is drawn for the viewer's sky octahedron: the picture is twice as wide as high; its
left half holds the upper hemisphere (pole in the middle of the square, the equator on its
border), its right half the lower one. Stars are placed uniformly on the sphere and drawn by
angular distance, so they keep their round shape across the folds of the octahedron.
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
PIX = os.path.join(DATA, "Pix")
R2 = math.sqrt(0.5)


# ------------------------------------------------------------------------------------------
# Image helpers

class Image:
    def __init__(self, w, h, fill=(0.0, 0.0, 0.0)):
        self.w, self.h = w, h
        self.px = [[list(fill) for _ in range(w)] for _ in range(h)]

    def add(self, x, y, rgb, k=1.0):
        p = self.px[y][x]
        p[0] += rgb[0] * k
        p[1] += rgb[1] * k
        p[2] += rgb[2] * k

    def to_ppm(self, path, tone=lambda c: c):
        out = bytearray(f"P6 {self.w} {self.h} 255\n".encode())
        for row in self.px:
            for p in row:
                for c in p:
                    v = tone(c)
                    out.append(max(0, min(255, int(v * 255.0 + 0.5))))
        with open(path, "wb") as f:
            f.write(out)


def convert_to_jpeg(ppm, jpg, quality=90):
    tool = "/usr/bin/convert" if os.path.exists("/usr/bin/convert") else shutil.which("convert")
    if not tool:
        sys.exit("ImageMagick's convert is needed (apt-get install imagemagick)")
    subprocess.run([tool, ppm, "-strip", "-sampling-factor", "4:2:0", "-quality", str(quality),
                    jpg], check=True)


def tone_filmic(c):
    """Soft shoulder so that bright stars do not clip into flat discs; then display gamma."""
    c = max(0.0, c)
    c = 1.0 - math.exp(-c)
    return c ** (1 / 2.2)


def star_colour(temperature):
    """An approximate colour of a black body, normalised to its brightest channel."""
    t = temperature / 100.0
    if t <= 66:
        r = 1.0
        g = max(0.0, min(1.0, (99.4708025861 * math.log(t) - 161.1195681661) / 255))
        b = 0.0 if t <= 19 else max(0.0, min(1.0, (138.5177312231 * math.log(t - 10)
                                                    - 305.0447927307) / 255))
    else:
        r = max(0.0, min(1.0, 329.698727446 * (t - 60) ** -0.1332047592 / 255))
        g = max(0.0, min(1.0, 288.1221695283 * (t - 60) ** -0.0755148492 / 255))
        b = 1.0
    m = max(r, g, b)
    return (r / m, g / m, b / m)


class SphereNoise:
    """Smooth noise on directions: a sum of plane waves with random directions and phases."""

    def __init__(self, rng, terms=24, fmin=2.0, fmax=22.0):
        self.waves = []
        for _ in range(terms):
            d = random_direction(rng)
            f = fmin * (fmax / fmin) ** rng.random()
            self.waves.append((d, f, rng.uniform(0, 2 * math.pi), 1.0 / f ** 0.8))
        self.norm = sum(a for *_, a in self.waves)

    def __call__(self, v):
        s = 0.0
        for d, f, ph, a in self.waves:
            s += a * math.sin(f * (d[0] * v[0] + d[1] * v[1] + d[2] * v[2]) + ph)
        return s / self.norm  # about -1 .. 1


class PlaneNoise:
    """Value noise on the plane with several octaves (fractal), in 0 .. 1."""

    def __init__(self, rng, size=64, octaves=5):
        self.size, self.octaves = size, octaves
        self.grid = [[rng.random() for _ in range(size)] for _ in range(size)]

    def _value(self, x, y):
        n = self.size
        x0, y0 = math.floor(x), math.floor(y)
        fx, fy = x - x0, y - y0
        fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
        g = self.grid
        a = g[y0 % n][x0 % n]
        b = g[y0 % n][(x0 + 1) % n]
        c = g[(y0 + 1) % n][x0 % n]
        d = g[(y0 + 1) % n][(x0 + 1) % n]
        return (a * (1 - fx) + b * fx) * (1 - fy) + (c * (1 - fx) + d * fx) * fy

    def __call__(self, x, y):
        s, amp, total, f = 0.0, 1.0, 0.0, 1.0
        for o in range(self.octaves):
            s += amp * self._value(x * f + o * 17.3, y * f + o * 9.1)
            total += amp
            amp *= 0.5
            f *= 2.0
        return s / total


def random_direction(rng):
    while True:
        v = (rng.uniform(-1, 1), rng.uniform(-1, 1), rng.uniform(-1, 1))
        q = v[0] ** 2 + v[1] ** 2 + v[2] ** 2
        if 1e-6 < q <= 1:
            s = 1 / math.sqrt(q)
            return (v[0] * s, v[1] * s, v[2] * s)


def normalise(v):
    s = 1 / math.sqrt(v[0] ** 2 + v[1] ** 2 + v[2] ** 2)
    return (v[0] * s, v[1] * s, v[2] * s)


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


# ------------------------------------------------------------------------------------------
# The octahedral layout of the viewer's sky mesh (y is up)

def dir_to_uv(d):
    x, y, z = d
    X, Z = (x + z) * R2, (z - x) * R2
    s = abs(X) + abs(y) + abs(Z)
    X, Y, Z = X / s, y / s, Z / s
    if Y >= 0:
        pole, vx, vz = (0.25, 0.5), ((0.5, 0.0) if X >= 0 else (0.0, 1.0)), \
            ((0.0, 0.0) if Z >= 0 else (0.5, 1.0))
        wy = Y
    else:
        pole, vx, vz = (0.75, 0.5), ((0.5, 0.0) if X >= 0 else (1.0, 1.0)), \
            ((1.0, 0.0) if Z >= 0 else (0.5, 1.0))
        wy = -Y
    ax, az = abs(X), abs(Z)
    return (wy * pole[0] + ax * vx[0] + az * vz[0], wy * pole[1] + ax * vx[1] + az * vz[1])


def uv_to_dir(u, v):
    if u < 0.5:
        p, q = (u / 0.5 - 0.5) * 2, (v - 0.5) * 2
        X, Z = (p - q) / 2, (-p - q) / 2
        Y = 1 - abs(X) - abs(Z)
    else:
        p, q = ((u - 0.5) / 0.5 - 0.5) * 2, (v - 0.5) * 2
        X, Z = (-p - q) / 2, (p - q) / 2
        Y = -(1 - abs(X) - abs(Z))
    x, z = (X - Z) * R2, (X + Z) * R2
    return normalise((x, Y, z))


def sky_box(path_jpg, w=2048, h=1024):
    rng = random.Random(20251)
    noise = SphereNoise(rng, terms=28, fmin=3.0, fmax=40.0)
    dust = SphereNoise(rng, terms=28, fmin=8.0, fmax=60.0)
    band_normal = normalise((0.35, 0.82, -0.45))
    centre = normalise(cross(band_normal, (0.0, 0.0, 1.0)))

    def band_latitude(d):
        return math.asin(max(-1.0, min(1.0, dot(d, band_normal))))

    # Diffuse light of the galactic band, computed coarsely and spread with bilinear filtering.
    gw, gh = 256, 128
    glow = [[(0.0, 0.0, 0.0)] * gw for _ in range(gh)]
    for j in range(gh):
        for i in range(gw):
            d = uv_to_dir((i + 0.5) / gw, (j + 0.5) / gh)
            lat = band_latitude(d)
            n = noise(d)
            core = math.exp(-(lat / 0.15) ** 2) * (0.55 + 0.45 * n)
            wide = 0.18 * math.exp(-(lat / 0.4) ** 2)
            bulge = 1.0 + 1.8 * math.exp(-(math.acos(max(-1, min(1, dot(d, centre)))) / 0.55) ** 2)
            lane = 1.0 - 0.75 * math.exp(-((lat + 0.025 * dust(d)) / 0.045) ** 2) * \
                (0.5 + 0.5 * dust(d))
            k = (core + wide) * bulge * max(0.05, lane) * 0.075
            glow[j][i] = (k * 1.0, k * 0.88, k * 0.8)
    img = Image(w, h, (0.004, 0.005, 0.012))
    for y in range(h):
        gy = (y + 0.5) / h * gh - 0.5
        j0 = max(0, min(gh - 1, int(math.floor(gy))))
        j1 = min(gh - 1, j0 + 1)
        fy = min(1.0, max(0.0, gy - j0))
        for x in range(w):
            half = 0 if x < w // 2 else 1
            gx = (x + 0.5) / w * gw - 0.5
            lo, hi = half * gw // 2, half * gw // 2 + gw // 2 - 1
            i0 = max(lo, min(hi, int(math.floor(gx))))
            i1 = min(hi, i0 + 1)
            fx = min(1.0, max(0.0, gx - i0))
            a, b, c, d = glow[j0][i0], glow[j0][i1], glow[j1][i0], glow[j1][i1]
            img.add(x, y, tuple((a[k] * (1 - fx) + b[k] * fx) * (1 - fy)
                                + (c[k] * (1 - fx) + d[k] * fx) * fy for k in range(3)))

    # Stars: a uniform population and one crowded towards the band.
    stars = []
    for _ in range(11000):
        stars.append(random_direction(rng))
    while len(stars) < 21000:
        d = random_direction(rng)
        if rng.random() < math.exp(-(band_latitude(d) / 0.2) ** 2):
            stars.append(d)
    px_angle = (math.pi / 2) / (h / 2)  # angle of one pixel near the poles of the layout
    for d in stars:
        u = rng.uniform(0.004, 1.0)
        flux = min(6.0, 0.05 * u ** -0.95)
        temp = rng.choice([3300, 3800, 4400, 5000, 5600, 6200, 7000, 8500, 11000, 16000])
        col = star_colour(temp * rng.uniform(0.92, 1.08))
        sigma = (0.5 + 0.22 * math.sqrt(flux)) * px_angle
        draw_star(img, d, sigma, flux, col)
    with tempfile.TemporaryDirectory() as tmp:
        ppm = os.path.join(tmp, "sky.ppm")
        img.to_ppm(ppm, tone_filmic)
        convert_to_jpeg(ppm, path_jpg, 90)


def draw_star(img, d, sigma, flux, col):
    w, h = img.w, img.h
    reach = 3.2 * sigma
    t1 = normalise(cross(d, (0.0, 1.0, 0.0) if abs(d[1]) < 0.9 else (1.0, 0.0, 0.0)))
    t2 = cross(d, t1)
    probes = [d]
    for k in range(8):
        a = k * math.pi / 4
        probes.append(normalise(tuple(d[i] + reach * (math.cos(a) * t1[i] + math.sin(a) * t2[i])
                                      for i in range(3))))
    pixels = set()
    for p in probes:
        u, v = dir_to_uv(p)
        cx, cy = int(u * w), int(v * h)
        r = int(reach / ((math.pi / 2) / (h / 2)) * 1.6) + 2
        for y in range(max(0, cy - r), min(h, cy + r + 1)):
            for x in range(max(0, cx - r), min(w, cx + r + 1)):
                pixels.add((x, y))
    inv = 1.0 / (2 * sigma * sigma)
    for x, y in pixels:
        q = uv_to_dir((x + 0.5) / w, (y + 0.5) / h)
        c = max(-1.0, min(1.0, dot(q, d)))
        theta2 = 2.0 * (1.0 - c)  # squared chord, close to the squared angle
        if theta2 > reach * reach:
            continue
        img.add(x, y, col, flux * math.exp(-theta2 * inv))


# ------------------------------------------------------------------------------------------
# Object pictures (256 x 256)

def picture(name, draw, size=256):
    img = Image(size, size)
    draw(img, random.Random(sum(map(ord, name))))
    with tempfile.TemporaryDirectory() as tmp:
        ppm = os.path.join(tmp, "p.ppm")
        img.to_ppm(ppm, tone_filmic)
        convert_to_jpeg(ppm, os.path.join(PIX, name), 88)


def background_stars(img, rng, count=140):
    for _ in range(count):
        x, y = rng.uniform(0, img.w), rng.uniform(0, img.h)
        flux = min(2.5, 0.08 * rng.uniform(0.01, 1) ** -0.8)
        col = star_colour(rng.choice([3600, 4500, 5500, 6500, 9000]))
        blob(img, x, y, 0.6 + 0.3 * math.sqrt(flux), flux, col)


def blob(img, cx, cy, sigma, flux, col):
    r = int(3 * sigma) + 1
    inv = 1 / (2 * sigma * sigma)
    for y in range(max(0, int(cy) - r), min(img.h, int(cy) + r + 2)):
        for x in range(max(0, int(cx) - r), min(img.w, int(cx) + r + 2)):
            d2 = (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2
            img.add(x, y, col, flux * math.exp(-d2 * inv))


def draw_sun(img, rng):
    noise = PlaneNoise(rng, 64, 5)
    c = img.w / 2
    R = img.w * 0.36
    for y in range(img.h):
        for x in range(img.w):
            dx, dy = x + 0.5 - c, y + 0.5 - c
            r = math.hypot(dx, dy) / R
            if r < 1:
                mu = math.sqrt(1 - r * r)
                limb = 0.35 + 0.65 * mu ** 0.8
                gran = 0.85 + 0.3 * noise(dx * 0.12, dy * 0.12)
                k = 1.7 * limb * gran
                img.add(x, y, (k * 1.0, k * 0.62, k * 0.22))
            else:
                corona = 0.3 * math.exp(-(r - 1) * 10) + 0.07 * math.exp(-(r - 1) * 2.5)
                streak = 0.8 + 0.4 * noise(math.atan2(dy, dx) * 8, r * 2)
                k = corona * streak
                img.add(x, y, (k * 1.0, k * 0.7, k * 0.35))


def draw_sirius(img, rng):
    background_stars(img, rng, 90)
    c = img.w / 2
    for y in range(img.h):
        for x in range(img.w):
            dx, dy = x + 0.5 - c, y + 0.5 - c
            r = math.hypot(dx, dy)
            k = 6.0 * math.exp(-r / 7.0) + 1.2 * math.exp(-r / 30.0)
            spikes = 0.0
            for ax, ay in ((1, 0), (0, 1)):
                across = abs(dx * ay - dy * ax)
                spikes += 1.6 * math.exp(-across / 1.2) * math.exp(-r / 70.0)
            k += spikes
            img.add(x, y, (k * 0.78, k * 0.86, k * 1.0))
    blob(img, c + 34, c - 22, 1.6, 1.4, (1.0, 1.0, 1.0))  # the white dwarf companion


def draw_spiral(img, rng, tilt, arms, pitch, warm):
    noise = PlaneNoise(rng, 64, 5)
    background_stars(img, rng, 110)
    c = img.w / 2
    scale = img.w * 0.42
    cos_t, sin_t = math.cos(tilt), math.sin(tilt)
    rot = 0.45
    for y in range(img.h):
        for x in range(img.w):
            dx, dy = (x + 0.5 - c) / scale, (y + 0.5 - c) / scale
            # Rotate into the galaxy's frame, then undo the inclination.
            u = dx * math.cos(rot) + dy * math.sin(rot)
            v = (-dx * math.sin(rot) + dy * math.cos(rot)) / max(0.18, cos_t)
            r = math.hypot(u, v)
            if r > 1.6:
                continue
            fade = math.exp(-(r / 0.95) ** 6)
            phi = math.atan2(v, u)
            arm = 0.0
            for k in range(arms):
                phase = phi - math.log(max(r, 0.05)) / math.tan(pitch) + k * 2 * math.pi / arms
                arm = max(arm, math.cos(phase) ** 8)
            disk = math.exp(-r / 0.32)
            bulge = 2.2 * math.exp(-(r / 0.11) ** 2)
            clumps = 0.6 + 0.8 * noise(u * 9 + 3, v * 9 + 7)
            light = disk * (0.35 + 1.4 * arm * clumps) + bulge
            dust = 1.0 - 0.55 * arm * math.exp(-r / 0.6) * noise(u * 14, v * 14) if r > 0.12 \
                else 1.0
            k = light * dust * 1.6 * fade
            blue = arm * clumps * disk * fade
            img.add(x, y, (k * (0.95 + 0.1 * warm) - 0.2 * blue, k * 0.86, k * (0.72 - 0.2 * warm)
                           + 0.45 * blue))
    del sin_t


def draw_andromeda(img, rng):
    draw_spiral(img, rng, math.radians(77), 2, math.radians(22), 1.0)


def draw_milky_way(img, rng):
    draw_spiral(img, rng, math.radians(25), 4, math.radians(24), 0.6)
    # the bar
    c = img.w / 2
    for y in range(img.h):
        for x in range(img.w):
            dx, dy = x + 0.5 - c, y + 0.5 - c
            a = math.radians(30)
            u = dx * math.cos(a) + dy * math.sin(a)
            v = -dx * math.sin(a) + dy * math.cos(a)
            k = 1.2 * math.exp(-(u / 26) ** 2 - (v / 9) ** 2)
            img.add(x, y, (k, k * 0.85, k * 0.6))


def draw_pleiades(img, rng):
    noise = PlaneNoise(rng, 64, 5)
    background_stars(img, rng, 120)
    members = [(rng.gauss(128, 45), rng.gauss(128, 40)) for _ in range(9)]
    for y in range(img.h):
        for x in range(img.w):
            k = 0.0
            for mx, my in members:
                k += 0.35 * math.exp(-math.hypot(x - mx, y - my) / 26)
            k *= 0.4 + 0.8 * noise(x * 0.03, y * 0.03)
            img.add(x, y, (k * 0.35, k * 0.5, k * 1.0))
    for mx, my in members:
        blob(img, mx, my, 2.2, 5.0, star_colour(14000))
        for ax, ay in ((1, 0), (0, 1)):
            for t in range(-18, 19):
                px, py = int(mx + ax * t), int(my + ay * t)
                if 0 <= px < img.w and 0 <= py < img.h:
                    img.add(px, py, (0.7, 0.8, 1.0), 0.9 * math.exp(-abs(t) / 6))


def draw_orion_nebula(img, rng):
    noise = PlaneNoise(rng, 64, 6)
    background_stars(img, rng, 60)
    c = img.w / 2
    for y in range(img.h):
        for x in range(img.w):
            dx, dy = (x - c) / img.w, (y - c) / img.h
            r = math.hypot(dx * 1.2, dy)
            n = noise(x * 0.02, y * 0.02)
            m = noise(x * 0.05 + 40, y * 0.05 + 11)
            k = (1.6 * math.exp(-r / 0.16) + 0.5 * math.exp(-r / 0.35)) * (0.4 + 1.2 * n)
            dark = 1.0 - 0.8 * max(0.0, m - 0.55) * 3
            k *= max(0.1, dark)
            img.add(x, y, (k * 1.0, k * 0.35 + 0.3 * k * math.exp(-r / 0.06), k * 0.45))
    for dx, dy in ((0, 0), (6, 3), (-5, 4), (2, -6)):  # the Trapezium
        blob(img, c + dx, c + dy, 1.5, 3.5, star_colour(30000))


def main():
    os.makedirs(PIX, exist_ok=True)
    sky_box(os.path.join(PIX, "sky_default.jpg"))
    picture("Sol.jpg", draw_sun)
    picture("Sirius.jpg", draw_sirius)
    picture("Andromeda.jpg", draw_andromeda)
    picture("Milchstrasse.jpg", draw_milky_way)
    picture("Plejaden.jpg", draw_pleiades)
    picture("Orionnebel.jpg", draw_orion_nebula)
    for f in sorted(os.listdir(PIX)):
        print(os.path.join(PIX, f))


if __name__ == "__main__":
    main()
