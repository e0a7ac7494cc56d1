"""Spectral types: which ones the viewer reads into a colour, and the colour of the rest.

The viewer reads a type such as G2V, dM5 or gK0 (optional g/d/w prefix, class letter, optional
subclass digit, up to two more letters) and colours the system on a ramp from blue (O0) over
white and yellow to dark red (M9). Published types such as M5.5Ve or F5IV-V do not fit that form;
for systems whose suns all carry such types the generator writes the ramp colour itself, so
that every star shows its class.
"""

import re

CLASSES = "OBAFGKM"
_RAMP = [(0, (0.25, 0.25, 0.7)), (22, (0.85, 0.85, 0.85)), (44, (0.7, 0.7, 0.0)),
         (61, (0.7, 0.0, 0.0)), (69, (0.5, 0.0, 0.0))]


def viewer_class(type_text):
    """(class index, subclass) as the viewer reads the type, or None."""
    t = type_text
    if not t or len(t) > 6:
        return None
    i = 0
    prefix = None
    if t[0] in "gdw":
        prefix = t[0]
        i = 1
    elif t[0].islower() or not t[0].isalpha():
        return None
    rest = t[i:]
    if len(rest) > 4 or not rest or not rest[0].isupper():
        return None
    letter = rest[0]
    sub = 0
    j = 1
    if j < len(rest):
        if not rest[j].isdigit():
            return None
        sub = int(rest[j])
        j += 1
        tail = rest[j:]
        if len(tail) > 2 or any(not c.isalpha() for c in tail):
            return None
    if prefix == "w":
        return (3, sub)
    if letter not in CLASSES:
        return None
    return (CLASSES.index(letter), sub)


def ramp(v):
    v = max(0.0, min(69.0, v))
    for (v0, c0), (v1, c1) in zip(_RAMP, _RAMP[1:]):
        if v <= v1:
            t = (v - v0) / (v1 - v0)
            return tuple(a + (b - a) * t for a, b in zip(c0, c1))
    return _RAMP[-1][1]


def published_class(type_text):
    """Class index and subclass of a published type (M5.5Ve -> (6, 5.5)), or None."""
    m = re.match(r"^(?:sd|d|g)?([OBAFGKM])(\d+(?:\.\d+)?)?", type_text or "")
    if not m:
        return None
    return (CLASSES.index(m.group(1)), float(m.group(2) or 0))


def hex_colour(rgb):
    return "#" + "".join(f"{int(c * 255.9):02x}" for c in rgb)


def system_colour(types):
    """The colour to write for a system, or None when the viewer derives one itself."""
    if any(viewer_class(t) for t in types if t):
        return None
    for t in types:
        pc = published_class(t)
        if pc:
            return hex_colour(ramp(10 * pc[0] + pc[1]))
    if any(t and t[0] in "LTY" for t in types):
        return hex_colour((0.42, 0.06, 0.06))  # brown dwarfs: darker than the reddest star
    if any(t and t[0] == "D" for t in types):
        return hex_colour((0.8, 0.82, 0.9))    # white dwarfs
    return None
