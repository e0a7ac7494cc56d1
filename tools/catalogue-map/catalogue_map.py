#!/usr/bin/env python3
"""Builds an Astrava map from a real star catalogue: the neighbourhood of the Sun as it is.

The catalogue is the Hipparcos/Tycho-derived star list of the Debian package kstars-data
(/usr/share/kstars/stars.dat), a text file with one star per line in fixed columns:

    columns  field
     1-9     right ascension J2000, hhmmss.ss
    11-19    declination J2000, sddmmss.s
    21-29    proper motion in right ascension, mas per year (not used)
    30-38    proper motion in declination, mas per year (not used)
    39-45    parallax in mas
    46-51    visual magnitude
    52-56    colour index B-V
    57-58    spectral type (a '?' marks an unsure subclass)
    60       1 for a double or multiple star
    62-72    variability: amplitude and period in days (not used)
    73-      ", " designation (Bayer or Flamsteed) and ", " proper name, where the star has them

Lines starting with '#' are comments. Stars without a positive parallax have no distance and
are left out. Positions become heliocentric galactic coordinates in light years, the frame of
the shipped maps: x towards the galactic centre, y towards galactic longitude 90 degrees, z
towards the north galactic pole. The Sun stands at the origin as the map's home.

The catalogue is read at run time only; nothing of it is shipped with Astrava.

    python3 tools/catalogue-map/catalogue_map.py --distance 50 Maps/Nachbarschaft.sxmap
"""

import argparse
import math
import os
import re
import sys

DEFAULT_CATALOGUE = "/usr/share/kstars/stars.dat"
LY_PER_PARSEC = 3.261563777

# ICRS -> galactic rotation (rows give the galactic unit vectors in equatorial components), the
# matrix of the Hipparcos catalogue.
EQ_TO_GAL = (
    (-0.0548755604162154, -0.8734370902348850, -0.4838350155487132),
    (+0.4941094278755837, -0.4448296299600112, +0.7469822444972189),
    (-0.8676661490190047, -0.1980763734312015, +0.4559837761750669),
)


class CatalogueError(Exception):
    pass


class Star:
    __slots__ = ("ra", "dec", "parallax", "magnitude", "colour", "spectral", "multiple",
                 "designation", "proper", "distance", "position")


def number(text, what, line_number):
    try:
        return float(text)
    except ValueError:
        raise CatalogueError(f"Zeile {line_number}: {what} ist keine Zahl: {text.strip()!r}")


def parse_line(line, line_number):
    """One catalogue line -> Star, or None for a comment or blank line."""
    line = line.rstrip("\r\n")
    if not line.strip() or line.startswith("#"):
        return None
    if len(line) < 60:
        raise CatalogueError(f"Zeile {line_number}: zu kurz für einen Katalogeintrag")
    star = Star()
    ra, dec = line[0:9], line[10:19]
    hours, minutes, seconds = number(ra[0:2], "RA", line_number), number(ra[2:4], "RA", line_number), number(ra[4:], "RA", line_number)
    star.ra = 15.0 * (hours + minutes / 60.0 + seconds / 3600.0)
    sign = -1.0 if dec[0] == "-" else 1.0
    degrees, arcmin, arcsec = number(dec[1:3], "Dek.", line_number), number(dec[3:5], "Dek.", line_number), number(dec[5:], "Dek.", line_number)
    star.dec = sign * (degrees + arcmin / 60.0 + arcsec / 3600.0)
    star.parallax = number(line[38:45], "Parallaxe", line_number)
    star.magnitude = number(line[45:51], "Helligkeit", line_number)
    star.colour = number(line[51:56], "Farbindex", line_number)
    star.spectral = line[56:58].strip().rstrip("?")
    star.multiple = line[59:60] == "1"
    names = [part.strip() for part in line[72:].split(",")] if len(line) > 72 else []
    names = [n for n in names if n]
    star.designation = " ".join(names[0].split()) if names else ""
    # "alp1Cen": the Greek letter with its number, then the constellation.
    joined = re.fullmatch(r"([a-z]{3}\d)([A-Z][a-z]{2})", star.designation)
    if joined:
        star.designation = f"{joined.group(1)} {joined.group(2)}"
    star.proper = names[1] if len(names) > 1 else ""
    return star


def read_catalogue(path):
    try:
        handle = open(path, encoding="latin-1")
    except OSError as error:
        raise CatalogueError(f"Sternkatalog kann nicht gelesen werden: {path} ({error.strerror}); "
                             "er kommt mit dem Debian-Paket kstars-data")
    stars = []
    with handle:
        for line_number, line in enumerate(handle, 1):
            star = parse_line(line, line_number)
            if star is not None:
                stars.append(star)
    return stars


def galactic_position(ra_deg, dec_deg, distance):
    ra, dec = math.radians(ra_deg), math.radians(dec_deg)
    v = (math.cos(dec) * math.cos(ra), math.cos(dec) * math.sin(ra), math.sin(dec))
    return tuple(distance * sum(row[i] * v[i] for i in range(3)) for row in EQ_TO_GAL)


def fmt(x, digits=3):
    text = f"{x:.{digits}f}"
    if "." in text:
        text = text.rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def german(x, digits):
    """A number for a German reader: decimal comma, no thousands separator needed here."""
    return f"{x:.{digits}f}".replace(".", ",")


def escape(text):
    return (text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
            .replace('"', "&quot;"))


def coordinate_name(star):
    """A name from the position, for stars the catalogue names not: HT hhmmss.s+ddmmss."""
    total = star.ra / 15.0 * 3600.0
    h, rest = divmod(round(total * 10) / 10, 3600)
    m, s = divmod(rest, 60)
    dec = abs(star.dec) * 3600.0
    d, rest = divmod(round(dec), 3600)
    am, asec = divmod(rest, 60)
    sign = "-" if star.dec < 0 else "+"
    return f"HT {int(h):02d}{int(m):02d}{s:04.1f}{sign}{int(d):02d}{int(am):02d}{int(asec):02d}"


def select(stars, max_distance, max_count):
    chosen = []
    for star in stars:
        if star.parallax <= 0:
            continue
        star.distance = 1000.0 / star.parallax * LY_PER_PARSEC
        if max_distance is not None and star.distance > max_distance:
            continue
        chosen.append(star)
    chosen.sort(key=lambda s: s.distance)
    if max_count is not None:
        chosen = chosen[:max_count]
    for star in chosen:
        star.position = galactic_position(star.ra, star.dec, star.distance)
    return chosen


def star_comment(star):
    parts = [f"Scheinbare Helligkeit {german(star.magnitude, 2)} mag",
             f"Farbindex B-V {german(star.colour, 2)}",
             f"Parallaxe {german(star.parallax, 1)} mas"]
    text = ", ".join(parts) + "."
    if star.multiple:
        text += " Doppel- oder Mehrfachstern."
    return text


def build_map(stars, title, catalogue_path):
    radius = max([s.distance for s in stars] + [1.0])
    radius = math.ceil(radius)
    # About ten raster lines across the radius, at a step of 1, 2 or 5 times a power of ten.
    step = radius / 10.0
    power = 10.0 ** math.floor(math.log10(step)) if step >= 1 else 1.0
    raster = max(m * power for m in (1, 2, 5) if m * power <= max(step, 1.0))
    lines = [
        '<?xml version="1.0" encoding="iso-8859-1"?>',
        f"<!-- {escape(title)}",
        f"     {len(stars)} Sterne aus {escape(os.path.basename(catalogue_path))} (Hipparcos und Tycho), bis "
        f"{fmt(radius, 0)} Lichtjahre.",
        "     Koordinaten in Lichtjahren, heliozentrisch-galaktisch: x zum galaktischen Zentrum,",
        "     y in Richtung der galaktischen Länge 90 Grad, z zum galaktischen Nordpol.",
        "-->",
        f'<sxmap name="{escape(title)}" center="0,0,0" radius="{fmt(radius, 0)}" rasterWidth="{fmt(raster, 0)}" home="Sol">',
        '  <system name="Sol" position="0,0,0" priority="0">',
        '    <sun name="Sol, Sonne" type="G2V" mass="1"/>',
        "  </system>",
    ]
    used = {"sol", "sonne"}
    for star in stars:
        names = [n for n in (star.proper, star.designation) if n]
        names = [n for n in names if n.lower() not in used]
        if not names:
            names = [coordinate_name(star)]
            while names[0].lower() in used:
                names[0] += "'"
        for n in names:
            used.add(n.lower())
        system_name = ", ".join(names)
        sun = f'    <sun name="{escape(names[0])}"'
        if star.spectral:
            sun += f' type="{escape(star.spectral)}"'
        sun += "/>"
        lines.append(f'  <system name="{escape(system_name)}" position="{",".join(fmt(c) for c in star.position)}" '
                     f'comment="{escape(star_comment(star))}">')
        lines.append(sun)
        lines.append("  </system>")
    lines.append("</sxmap>")
    return "\n".join(lines) + "\n"


def main(argv=None):
    parser = argparse.ArgumentParser(
        description="Baut eine Astrava-Karte aus dem Sternkatalog des Debian-Pakets kstars-data.")
    parser.add_argument("output", help="die Kartendatei, die geschrieben wird (.sxmap)")
    parser.add_argument("--catalogue", default=DEFAULT_CATALOGUE,
                        help=f"der Sternkatalog (Vorgabe: {DEFAULT_CATALOGUE})")
    parser.add_argument("--distance", type=float, default=None,
                        help="nur Sterne bis zu dieser Entfernung in Lichtjahren")
    parser.add_argument("--count", type=int, default=None,
                        help="höchstens so viele Sterne, die nächsten zuerst")
    parser.add_argument("--name", default=None, help="der Name der Karte")
    args = parser.parse_args(argv)
    if args.distance is not None and not args.distance > 0:
        parser.error("--distance braucht eine Entfernung über 0")
    if args.count is not None and args.count < 0:
        parser.error("--count braucht eine Anzahl ab 0")
    try:
        stars = select(read_catalogue(args.catalogue), args.distance, args.count)
    except CatalogueError as error:
        print(f"catalogue_map: {error}", file=sys.stderr)
        return 1
    title = args.name
    if title is None:
        title = "Sternkatalog" if args.distance is None else f"Sterne bis {fmt(args.distance, 0)} Lichtjahre"
    text = build_map(stars, title, args.catalogue)
    try:
        with open(args.output, "w", encoding="latin-1", errors="replace", newline="\n") as out:
            out.write(text)
    except OSError as error:
        print(f"catalogue_map: {args.output} kann nicht geschrieben werden ({error.strerror})", file=sys.stderr)
        return 1
    print(f"{args.output}: {len(stars)} Sterne")
    return 0


if __name__ == "__main__":
    sys.exit(main())
