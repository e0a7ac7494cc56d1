"""Coordinate conversions and number formatting shared by the map generators.

Frames used by the shipped maps (documents give x, y, z; z is the vertical axis of the view):

* heliocentric galactic: origin at the Sun, x towards the galactic centre (l = 0, b = 0),
  y towards l = 90 degrees (direction of the Sun's orbit), z towards the north galactic pole;
* galactocentric: the same axes, origin at the galactic centre; the Sun lies at
  (-SUN_R, 0, SUN_Z).

Equatorial coordinates (ICRS / J2000) are turned into galactic ones with the rotation matrix
of the Hipparcos catalogue.
"""

import math

LY_PER_PARSEC = 3.261563777
MAS_TO_LY = 1000.0 * LY_PER_PARSEC  # distance in ly = MAS_TO_LY / parallax in mas

# Distance of the Sun from the galactic centre (GRAVITY collaboration 2019: 8.178 kpc) and its
# height above the galactic plane (about 20.8 pc), in light years.
SUN_R = 8178.0 * LY_PER_PARSEC
SUN_Z = 20.8 * LY_PER_PARSEC

# ICRS -> galactic rotation (rows give the galactic unit vectors in equatorial components).
_EQ_TO_GAL = (
    (-0.0548755604162154, -0.8734370902348850, -0.4838350155487132),
    (+0.4941094278755837, -0.4448296299600112, +0.7469822444972189),
    (-0.8676661490190047, -0.1980763734312015, +0.4559837761750669),
)


def parse_ra(text):
    """'hh mm ss.s' -> degrees."""
    h, m, s = (float(p) for p in text.split())
    return 15.0 * (h + m / 60.0 + s / 3600.0)


def parse_dec(text):
    """'+dd mm ss.s' or '-dd mm ss.s' -> degrees."""
    text = text.strip()
    sign = -1.0 if text.startswith("-") else 1.0
    d, m, s = (float(p) for p in text.lstrip("+-").split())
    return sign * (d + m / 60.0 + s / 3600.0)


def equatorial_unit(ra_deg, dec_deg):
    ra, dec = math.radians(ra_deg), math.radians(dec_deg)
    return (math.cos(dec) * math.cos(ra), math.cos(dec) * math.sin(ra), math.sin(dec))


def eq_to_gal(v):
    return tuple(sum(row[i] * v[i] for i in range(3)) for row in _EQ_TO_GAL)


def galactic_unit(l_deg, b_deg):
    l, b = math.radians(l_deg), math.radians(b_deg)
    return (math.cos(b) * math.cos(l), math.cos(b) * math.sin(l), math.sin(b))


def helio_galactic_from_radec(ra, dec, dist_ly):
    """RA/Dec texts (or degrees) and a distance -> heliocentric galactic x, y, z in ly."""
    ra_deg = parse_ra(ra) if isinstance(ra, str) else ra
    dec_deg = parse_dec(dec) if isinstance(dec, str) else dec
    g = eq_to_gal(equatorial_unit(ra_deg, dec_deg))
    return tuple(dist_ly * c for c in g)


def galactocentric_from_lb(l_deg, b_deg, dist_ly):
    u = galactic_unit(l_deg, b_deg)
    return (-SUN_R + dist_ly * u[0], dist_ly * u[1], SUN_Z + dist_ly * u[2])


def sun_galactocentric():
    return (-SUN_R, 0.0, SUN_Z)


def fmt(x, digits=3):
    """A compact decimal for documents: fixed notation, trailing zeros removed, no '-0'."""
    text = f"{x:.{digits}f}"
    if "." in text:
        text = text.rstrip("0").rstrip(".")
    if text in ("-0", ""):
        text = "0"
    return text


def fmt_vec(v, digits=3):
    return ",".join(fmt(c, digits) for c in v)


def length(v):
    return math.sqrt(sum(c * c for c in v))
