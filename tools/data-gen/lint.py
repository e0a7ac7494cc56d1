#!/usr/bin/env python3
"""A stand-in check of the shipped documents, written from the document rules.

    python3 tools/data-gen/lint.py [FILE...]     (default: every map in data/Maps)

It reads the XML subset the viewer reads (declaration, double-quoted attributes, the few
entities, comments) and checks every element against the attribute tables, required attributes,
allowed child tags and value syntax of the map format; it follows libraries and system files,
resolves object names in the order the viewer does, and runs the planet consistency checks. It
prints one line per problem and exits 1 when there was any. It is no replacement for
`astrava-check map`, which runs the viewer's own loader.
"""

import math
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)

import settings_keys  # noqa: E402

COLOUR_NAMES = set("""black maroon green olive navy purple teal gray silver red lime yellow blue
fuchsia aqua white aliceblue antiquewhite aquamarine azure beige blueviolet brown burlywood
cadetblue chartreuse chocolate coral cornflowerblue cornsilk crimson darkblue darkcyan
darkgoldenrod darkgray darkgreen darkkhaki darkmagenta darkolivegreen darkorange darkorchid
darkred darksalmon darkseagreen darkslateblue darkslategray darkturquoise darkviolet deeppink
deepskyblue dimgray dodgerblue firebrick floralwhite forestgreen gainsboro ghostwhite gold
goldenrod greenyellow honeydew hotpink indianred indigo ivory khaki lavender lavenderblush
lawngreen lemonchiffon lightblue lightcoral lightcyan lightgoldenrodyellow lightgreen lightgray
lightpink lightsalmon lightseagreen lightskyblue lightslategray lightsteelblue lightyellow
limegreen linen mediumaquamarine mediumblue mediumorchid mediumpurple mediumseagreen
mediumslateblue mediumspringgreen mediumturquoise mediumvioletred midnightblue mintcream
mistyrose moccasin navajowhite oldlace olivedrab orange orangered orchid palegoldenrod palegreen
paleturquoise palevioletred papayawhip peachpuff peru pink plum powderblue rosybrown royalblue
saddlebrown salmon sandybrown seagreen seashell sienna skyblue slateblue slategray snow
springgreen steelblue tan thistle tomato turquoise violet wheat whitesmoke yellowgreen grey
darkgrey darkslategrey dimgrey lightgrey lightslategrey slategrey""".split())

MARKERS = ["?", "unbekannt", "X", "groß", "*", "klein", ".", "dummy", "R", "rot", "Gr", "grün",
           "B", "blau", "Ge", "gelb", "W", "weiß", "Or", "orange", "BH", "blackhole", "E0",
           "kugelförmig", "E*", "elliptisch", "S", "spirale", "SB", "balkenspirale", "Ir",
           "irregulär", "RK", "raumknoten", "So", "sombrero"]

ENTITIES = {"amp": "&", "gt": ">", "lt": "<", "apos": "'", "quot": '"', "laquo": "\xab",
            "raquo": "\xbb", "nbsp": "\xa0"}

FLT_MAX = 3.4028235e38
FLT_MIN = 1.1754944e-38


# ------------------------------------------------------------------------------------------
# Reader for the accepted XML subset

class Node:
    def __init__(self, name, line):
        self.name, self.line, self.attrs, self.children = name, line, [], []

    def get(self, key, default=None):
        for k, v in self.attrs:
            if k == key:
                return v
        return default

    def has(self, key):
        return any(k == key for k, _ in self.attrs)

    def elements(self):
        return [c for c in self.children if isinstance(c, Node)]

    def texts(self):
        return [c for c in self.children if isinstance(c, str)]


class ReadError(Exception):
    pass


class Reader:
    NAME_START = re.compile(r"[A-Za-z\xc0-\xd6\xd8-\xf6\xf8-\xff:_]")
    NAME_CHAR = re.compile(r"[A-Za-z\xc0-\xd6\xd8-\xf6\xf8-\xff0-9:_.\-]")

    def __init__(self, data):
        if b"\0" in data:
            raise ReadError("NUL-Byte in der Datei")
        self.s = data.replace(b"\r", b"").decode("latin-1")
        self.i = 0

    def line(self):
        return self.s.count("\n", 0, self.i) + 1

    def err(self, msg):
        raise ReadError(f"Zeile {self.line()}: {msg}")

    def peek(self, n=1):
        return self.s[self.i:self.i + n]

    def skip_ws_comments(self):
        while True:
            while self.i < len(self.s) and self.s[self.i] in " \t\n":
                self.i += 1
            if self.s.startswith("<!--", self.i):
                end = self.s.find("--", self.i + 4)
                if end < 0 or self.s[end:end + 3] != "-->":
                    self.err("Kommentar-Fehler")
                self.i = end + 3
            elif self.s.startswith("<!", self.i) or self.s.startswith("<?", self.i) and \
                    not self.s.startswith("<?xml ", self.i):
                self.err("Deklaration oder Instruktion nicht unterstützt")
            else:
                return

    def name(self):
        if self.i >= len(self.s) or not self.NAME_START.match(self.s[self.i]):
            self.err(f"Bezeichner erwartet, {self.peek()!r} gefunden")
        j = self.i + 1
        while j < len(self.s) and self.NAME_CHAR.match(self.s[j]):
            j += 1
        n = self.s[self.i:j]
        self.i = j
        return n

    def quoted(self):
        if self.peek() != '"':
            self.err(f"Anführungszeichen erwartet, {self.peek()!r} gefunden")
        end = self.s.find('"', self.i + 1)
        if end < 0:
            self.err("Dateiende in einem String")
        v = self.s[self.i + 1:end]
        self.i = end + 1
        return re.sub(r"[ \t\n]", " ", v)

    def document(self):
        self.skip_ws_comments_prolog()
        self.skip_ws_comments()
        if self.peek() != "<":
            self.err("keine gültige XML-Datei")
        return self.element()

    def skip_ws_comments_prolog(self):
        self.skip_ws_comments()
        if not self.s.startswith("<?xml", self.i):
            return
        end = self.s.find("?>", self.i)
        head = self.s[self.i + 5:end]
        pairs = re.findall(r'\s*(\w+)\s*=\s*"([^"]*)"', head)
        got = dict(pairs)
        if got.get("version") != "1.0":
            self.err("Fehler im Prolog: version muss 1.0 sein")
        enc = got.get("encoding", "").lower()
        if enc and enc not in ("iso-8859-1", "iso-8859-15"):
            self.err(f"Codierung wird nicht unterstützt: {enc}")
        if set(got) - {"version", "encoding", "standalone"}:
            self.err("Fehler im Prolog")
        self.i = end + 2

    def element(self):
        self.i += 1
        node = Node("", self.line())
        node.name = self.name()
        self.skip_ws_comments()
        while self.i < len(self.s) and re.match(r"[A-Za-z\xc0-\xff]", self.s[self.i]):
            k = self.name()
            self.skip_ws_comments()
            v = ""
            if self.peek() == "=":
                self.i += 1
                self.skip_ws_comments()
                v = self.quoted()
                self.skip_ws_comments()
            node.attrs.append((k, v))
        if self.peek(2) == "/>":
            self.i += 2
            return node
        if self.peek() != ">":
            self.err("Syntax-Fehler im Start-Tag")
        self.i += 1
        self.skip_ws_comments()
        while True:
            if self.i >= len(self.s):
                self.err(f"unerwartetes Dateiende, Tag <{node.name}> nicht beendet")
            if self.s.startswith("</", self.i):
                self.i += 2
                n = self.name()
                if self.peek() != ">":
                    self.err("Syntax-Fehler im End-Tag")
                self.i += 1
                if n != node.name:
                    self.err(f"Tag <{node.name}> (Zeile {node.line}) beendet mit </{n}>")
                return node
            if self.peek() == "<" and self.s[self.i + 1:self.i + 2] not in ("!",):
                node.children.append(self.element())
                continue
            node.children.append(self.text())

    def text(self):
        out = []
        while True:
            if self.i >= len(self.s):
                self.err("Dateiende in einem Textblock")
            c = self.s[self.i]
            if c == "&":
                m = re.match(r"&#(\d+);", self.s[self.i:])
                if m:
                    v = int(m.group(1))
                    if not 32 <= v <= 255:
                        self.err("Syntax-Fehler (Zeichenreferenz)")
                    out.append(chr(v))
                    self.i += len(m.group(0))
                    continue
                m = re.match(r"&([A-Za-z]+);", self.s[self.i:])
                if not m or m.group(1) not in ENTITIES:
                    self.err("unbekannte Entity")
                out.append(ENTITIES[m.group(1)])
                self.i += len(m.group(0))
                continue
            if c == "<":
                if self.s.startswith("<!--", self.i):
                    end = self.s.find("-->", self.i + 4)
                    if end < 0:
                        self.err("Kommentar nicht geschlossen")
                    self.i = end + 3
                    continue
                nxt = self.s[self.i + 1:self.i + 2]
                if nxt == "/" or re.match(r"[A-Za-z\xc0-\xff]", nxt):
                    return "".join(out)
                self.err("einzelnes '<' im Text")
            out.append(c)
            self.i += 1


def read_file(path):
    with open(path, "rb") as f:
        data = f.read()
    if not data.startswith(b'<?xml version="1.0" encoding="iso-8859-1"?>'):
        raise ReadError("die Datei beginnt nicht mit der Deklaration "
                        "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>")
    for b in data:
        if 0x80 <= b <= 0x9f:
            raise ReadError(f"Byte 0x{b:02x} gehört nicht zu ISO-8859-1")
    return Reader(data).document()


# ------------------------------------------------------------------------------------------
# Value syntax

def c_number(text, allow_trailing=True):
    """The standard string-to-double conversion: the longest numeric prefix."""
    m = re.match(r"[ \t]*([+-]?(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?)", text)
    if not m:
        return None, text
    return float(m.group(1)), text[m.end():]


def p_double(v):
    x, _ = c_number(v)
    return x


def p_float(v):
    x = p_double(v)
    if x is None or (x != 0 and not FLT_MIN <= abs(x) <= FLT_MAX):
        return None
    return x


def p_int(v):
    m = re.match(r"[ \t]*([+-]?\d+)", v)
    if not m:
        return None
    x = int(m.group(1))
    return x if -2 ** 31 <= x < 2 ** 31 else None


def p_unsigned(v):
    m = re.match(r"[ \t]*(\+?\d+)", v)
    if not m:
        return None
    x = int(m.group(1))
    return x if x < 2 ** 32 else None


def p_bool(v):
    return {"true": True, "yes": True, "on": True, "false": False, "no": False,
            "off": False}.get(v)


def p_vector(v, angle=False):
    parts = v.split(",")
    if len(parts) < 3:
        return None
    out = []
    for i, p in enumerate(parts[:3]):
        if i < 2 and p.strip(" \t\n") != p.rstrip(" \t").lstrip(" \t\n") and False:
            return None
        x, rest = c_number(p.lstrip(" \t\n"))
        if x is None:
            return None
        rest = rest.lstrip(" \t\n")
        if angle and rest.startswith("\xb0"):
            x = math.radians(x)
            rest = rest[1:]
        if i < 2 and rest.strip(" \t"):
            return None
        out.append(x)
    return tuple(out)


def p_position(v):
    t = v.lstrip(" ")
    if not t:
        return None
    if t[0] == "-" or t[0].isdigit():
        vec = p_vector(t)
        return vec
    if len(t) == 43:
        return "token"
    return None


def p_colour(v):
    t = v.lstrip(" \t")
    if not t:
        return None
    if t.startswith("#"):
        m = re.fullmatch(r"#([0-9A-Fa-f]{1,8})", t)
        return int(m.group(1), 16) if m else None
    if t.lower() in COLOUR_NAMES:
        return 0
    m = re.fullmatch(r"([0-9A-Fa-f]{1,8})", t)
    return int(m.group(1), 16) if m else None


def p_angle(v):
    x, rest = c_number(v)
    if x is None:
        return None
    if rest.lstrip(" \t\n").startswith("\xb0"):
        return math.radians(x)
    return x


def p_unit(v, units, factors):
    x, rest = c_number(v)
    if x is None:
        return None
    rest = rest.lstrip(" \t\n")
    for u, f in zip(units, factors):
        if rest.startswith(u) and not re.match(r"[A-Za-z\xc0-\xff]", rest[len(u):len(u) + 1]):
            return x * f
    if re.match(r"[A-Za-z\xc0-\xff]", rest[:1]):
        return None
    return x


def p_distance(v):
    return p_unit(v, ["m", "km", "AE", "LJ"], [1e-9, 1e-6, 149.59787, 9460528.44])


def p_mass_earth(v):
    return p_unit(v, ["kg"], [1 / 5.9742e24])


def p_mass_sun(v):
    return p_unit(v, ["kg"], [1 / 1.9834e30])


def p_temperature(v):
    x, rest = c_number(v)
    if x is None:
        return None
    rest = rest.lstrip(" \t\n")
    if rest.startswith("K") and not re.match(r"[A-Za-z]", rest[1:2]):
        k = x
    else:
        k = x + 273.16
    return k if k >= 0 else None


def p_phase_set(v):
    if not v:
        return None
    mask = 0
    for piece in v.split(","):
        m = re.fullmatch(r"[ \t]*(\d+) *(?:- *[ \t]*(\d+))? *", piece)
        if not m:
            return None
        a = int(m.group(1))
        b = int(m.group(2)) if m.group(2) else a
        if a > 32 or b > 32 or (m.group(2) and b <= a):
            return None
        for n in range(a, b + 1):
            bit = 1 << ((n - 1) % 32)
            if mask & bit:
                return None
            mask |= bit
    return mask


def p_float_list(v, n):
    vals = re.split(r"[ \t\n]*,[ \t\n]*|[ \t\n]+", v.strip())
    out = []
    for x in vals[:n]:
        f = p_float(x)
        if f is None:
            return None
        out.append(f)
    return out


# ------------------------------------------------------------------------------------------
# Checks

class Lint:
    def __init__(self):
        self.problems = []
        self.files_read = []

    def bad(self, where, msg):
        self.problems.append(f"{where}: {msg}")


def where(path, node):
    return f"{os.path.basename(path)}:{node.line} <{node.name}>"


def names_of(text):
    out = []
    for piece in (text or "").split(","):
        p = piece.strip()
        if p and p.upper() not in (x.upper() for x in out):
            out.append(p)
    return out


def check_attrs(lint, path, node, table, required=(), skip=()):
    seen = set()
    for k, v in node.attrs:
        if k in skip:
            continue
        if k not in table:
            lint.bad(where(path, node), f"unbekanntes Attribut {k}")
            continue
        if k in seen and k not in ("lookup",):
            lint.bad(where(path, node), f"doppeltes Attribut {k}")
        seen.add(k)
        check = table[k]
        if check is not None and not check(v):
            lint.bad(where(path, node), f"ungültiger Wert für Attribut {k}: {v!r}")
    for r in required:
        if r not in seen:
            lint.bad(where(path, node), f"fehlendes notwendiges Attribut {r}")


def ok(fn):
    return lambda v: fn(v) is not None


def pos_or_name(v):
    return v.strip() != ""


def rng(fn, lo=None, hi=None, lo_open=False, hi_open=False):
    def check(v):
        x = fn(v)
        if x is None:
            return False
        if lo is not None and (x <= lo if lo_open else x < lo):
            return False
        if hi is not None and (x >= hi if hi_open else x > hi):
            return False
        return True
    return check


def nonempty(v):
    return v.strip() != ""


def colour_no_alpha(v):
    c = p_colour(v)
    return c is not None and (c >> 24) == 0


def colour_list(v):
    words = v.split()
    return bool(words) and all(p_colour(w) is not None for w in words)


def marker(v):
    return v in MARKERS


NAMED = {"name": None, "comment": None}
STELLAR = dict(NAMED, position=lambda v: v == "*" or p_position(v) not in (None, "x"),
               position_x=None, priority=ok(p_unsigned), sizefactor=rng(p_float, 0, lo_open=True),
               area=None, races=None, affiliation=None, keywords=None, type=None,
               marker=marker, color=colour_no_alpha, halo=ok(p_bool), fake=ok(p_bool),
               rotate=ok(p_bool), upline=ok(p_bool), issues=None, image=nonempty, label=None,
               translate=lambda v: p_position(v) is not None, goto=None, constellation=None)
SYSTEM = dict(STELLAR, planets=ok(p_int), mainworld=None, file=None, lookup=None)
GALAXY = dict(STELLAR, messier=rng(p_unsigned, 0, lo_open=True),
              ngc=rng(p_unsigned, 0, lo_open=True), catalog=None,
              diameter=rng(p_float, 0, lo_open=True), radius=rng(p_float, 0, lo_open=True),
              mass=rng(p_float, 0, lo_open=True), lookup=None, systems=None)
SUN = dict(NAMED, colorStr=None, color=colour_no_alpha, type=None,
           diameter=rng(p_double, 0, lo_open=True), radius=rng(p_double, 0, lo_open=True),
           temperature=ok(p_temperature), mass=rng(p_mass_sun, 0, lo_open=True),
           rotation=rng(p_double, 0, lo_open=True))
PLANET = dict(NAMED, number=ok(p_unsigned), type=None,
              moons=lambda v: v == "oo" or p_int(v) is not None,
              distance=rng(p_distance, 0, lo_open=True), aphelion=rng(p_distance, 0, lo_open=True),
              perihelion=rng(p_distance, 0, lo_open=True),
              eccentricity=rng(p_double, 0, 1, hi_open=True), inclination=ok(p_angle),
              revolution=rng(p_double, 0, lo_open=True), diameter=rng(p_double, 0, lo_open=True),
              radius=rng(p_double, 0, lo_open=True),
              rotation=lambda v: p_double(v) not in (None, 0.0),
              gravity=rng(p_double, 0, lo_open=True), obliquity=rng(p_angle, 0),
              mass=rng(p_mass_earth, 0, lo_open=True), temperature_min=ok(p_temperature),
              temperature_max=ok(p_temperature), temperature_avg=ok(p_temperature),
              atmosphere=None, heightMax=rng(p_double, 0), capital=None, cities=None,
              oceans=None, streams=None, mountains=None, continents=None,
              mainworld=ok(p_bool))
VOLUME_COMMON = dict(name=None, label=None, status=ok(p_bool), center=pos_or_name,
                     color=ok(p_colour), color_text=colour_no_alpha, nocaption=ok(p_bool),
                     phase=ok(p_phase_set), lookup=None,
                     translate=lambda v: p_position(v) is not None)
SPHERE = dict(VOLUME_COMMON, radius=rng(p_float, 0, lo_open=True))


def axes_ok(v):
    vals = p_float_list(v, 3)
    return vals is not None and len(vals) in (2, 3) and all(x > 0 for x in vals)


ELLIPSOID = dict(VOLUME_COMMON, orientation=ok(p_vector),
                 rotation=lambda v: p_vector(v, angle=True) is not None, axes=axes_ok)
LINE = {"from": pos_or_name, "to": pos_or_name, "color": ok(p_colour),
        "phase": ok(p_phase_set), "subdivisions": ok(p_unsigned)}
LABEL = dict(name=None, text=nonempty, size=rng(p_float, 0, lo_open=True),
             color=ok(p_colour), position=pos_or_name, align=rng(p_int, 0, 3),
             translate=lambda v: p_position(v) is not None, phase=ok(p_phase_set))
LIBRARY = dict(file=nonempty, clear=None, translate=lambda v: p_position(v) not in (None,))


def nonneg_vector(v):
    vec = p_vector(v)
    return vec is not None and all(c >= 0 for c in vec)


def kernel_ok(v):
    vals = p_float_list(v, 2)
    return vals is not None and vals[0] >= 0 and (len(vals) < 2 or 0 <= vals[1] <= 1)


SCENERY_COMMON = {"name": None, "comment": None, "class": None, "lookup": None,
                  "density": nonneg_vector, "clouds": ok(p_bool),
                  "brightness": rng(p_float, 0, lo_open=True)}
SCENERY = {
    "discrete": dict(SCENERY_COMMON, variation=nonneg_vector),
    "disk": dict(SCENERY_COMMON, center=pos_or_name, axes=nonneg_vector,
                 rotation=lambda v: p_vector(v, angle=True) is not None,
                 orientation=ok(p_vector), kernel=kernel_ok),
    "ellipsoid": dict(SCENERY_COMMON, center=pos_or_name, axes=nonneg_vector,
                      rotation=lambda v: p_vector(v, angle=True) is not None,
                      orientation=ok(p_vector)),
    "sphere": dict(SCENERY_COMMON, center=pos_or_name, radius=rng(p_float, 0, lo_open=True)),
}
SCENERY_REQUIRED = {"discrete": ["variation"], "disk": ["class", "center", "axes"],
                    "ellipsoid": ["class", "center", "axes"],
                    "sphere": ["class", "center", "radius"]}

MAP = dict(name=None, type=lambda v: v in ("universe", "galaxy", "galaxy.spiral",
                                          "galaxy.elliptic"),
           author=None, copyright=None, version=None, date=None, home=None,
           center=lambda v: p_position(v) is not None or v.strip() != "",
           radius=rng(p_float, 0, lo_open=True), rasterWidth=rng(p_float, 0),
           showRaster=ok(p_bool), view=ok(p_vector),
           focus=lambda v: p_position(v) is not None or v.strip() != "",
           starSize=lambda v: (p_vector(v) is not None and all(c > 0 for c in p_vector(v)))
           or (p_vector(v) is None and rng(p_float, 0, lo_open=True)(v)),
           priority=rng(p_int, 0), minDistance=rng(p_float, 0), maxDistance=rng(p_float, 0),
           showNEWS=ok(p_bool), showCoordSys=ok(p_bool), showLines=ok(p_bool),
           showUplines=ok(p_bool), showLabels=ok(p_bool), showHalos=ok(p_bool),
           showTransparentScenery=ok(p_bool), sceneryColor=ok(p_colour),
           showVolumes=ok(p_bool), showFilledVolumes=ok(p_bool),
           subdivisions=rng(p_int, 0, 5), showLegendVolumes=ok(p_bool),
           showLegendAffiliations=ok(p_bool), phases=rng(p_int, 0), colors=colour_list,
           bgColor=ok(p_colour), labelColor=ok(p_colour), labelling=rng(p_int, 0, 3),
           distances=None, infoInfluence=ok(p_bool), infoQuadrant=ok(p_bool),
           clusters=rng(p_int, 0, 128), showSkybox=ok(p_bool), skyboxName=nonempty,
           skyboxBrightness=rng(p_float, 0, 1, lo_open=True), scale=rng(p_float, 0, lo_open=True),
           labelFactor=rng(p_float, 0.1, 100), sceneryLevel=rng(p_int, 0, 256),
           cloudSize=rng(p_float, 0, lo_open=True), cloudGiants=rng(p_float, 0, 1))


def rich_text_ok(node):
    elems = node.elements()
    if len(node.children) == 1 and isinstance(node.children[0], str):
        return True
    if not node.children:
        return False
    for e in elems:
        if e.attrs:
            return False
        if e.name.upper() in ("BR", "HR", "P") and e.children:
            return False
        if e.name.upper() not in ("B", "I", "BR", "HR", "P"):
            return False
    return True


def single_text(node):
    if len(node.children) == 1 and isinstance(node.children[0], str):
        return node.children[0]
    return None


class MapState:
    def __init__(self, lint, path):
        self.lint, self.path = lint, path
        self.objects = []          # (names set upper-case, kind, position)
        self.library = {}          # upper name -> (node, path)
        self.phases = 0
        self.clusters = -1

    def add_object(self, names):
        self.objects.append({n.upper() for n in names})

    def known(self, name):
        n = name.strip().upper()
        return any(n in names for names in self.objects)

    def resolvable(self, value):
        if p_position(value) is not None:
            return True
        return self.known(value)


def check_named_children(lint, path, node, allowed, extra=()):
    for c in node.elements():
        if c.name == "comment":
            if not rich_text_ok(c):
                lint.bad(where(path, c), "unerlaubte Tags")
        elif c.name in allowed:
            if single_text(c) is None or not single_text(c).strip():
                lint.bad(where(path, c), "Syntax-Fehler im Kind-Tag (ein Text erwartet)")
        elif c.name not in extra:
            lint.bad(where(path, c), "unerlaubtes Kind-Tag")


STELLAR_CHILDREN = ["races", "race", "keywords", "keyword", "issues", "issue", "area"]
PLANET_LIST_CHILDREN = ["continent", "city", "ocean", "stream", "mountain", "continents",
                        "cities", "oceans", "streams", "mountains"]


def orbit_check(lint, path, body, prefix):
    a = p_distance(body.get("distance", "")) if body.has("distance") else None
    Q = p_distance(body.get("aphelion", "")) if body.has("aphelion") else None
    q = p_distance(body.get("perihelion", "")) if body.has("perihelion") else None
    e = p_double(body.get("eccentricity")) if body.has("eccentricity") else None
    if not (Q and q):
        if e is not None and a:
            for given, expect in ((Q, a * (1 + e)), (q, a * (1 - e))):
                if given and abs(given - expect) > 0.01 * given:
                    lint.bad(prefix, "Exzentrizität und Aphel/Perihel passen nicht zusammen")
    elif e is not None:
        if Q < q:
            Q, q = q, Q
        if abs((Q - q) / (Q + q) - e) > 0.01:
            lint.bad(prefix, "Exzentrizität und Aphel/Perihel passen nicht zusammen")


def check_bodies(lint, path, bodies, limit, system_main, prefix_kind):
    seen_names, seen_numbers = [], []
    for b in bodies:
        names = names_of(b.get("name"))
        num = p_unsigned(b.get("number", "0")) or 0
        prefix = f"{where(path, b)} {prefix_kind} {names[0] if names else num}"
        orbit_check(lint, path, b, prefix)
        if b.get("mainworld") in ("true", "yes", "on"):
            inc = b.get("inclination")
            if inc is not None and p_angle(inc) != 0:
                lint.bad(prefix, "Hauptwelt hat Bahnneigung != 0")
        if num and limit is not None and limit >= 0 and limit < num:
            lint.bad(prefix, f"Nummer zu groß ({num} > {limit})")
        for n in names:
            if n.upper() in seen_names:
                lint.bad(prefix, f"Name {n} mehrfach vergeben")
        seen_names += [n.upper() for n in names]
        if num and num in seen_numbers:
            lint.bad(prefix, f"Nummer {num} mehrfach vergeben")
        if num:
            seen_numbers.append(num)
        moons = [c for c in b.elements() if c.name == "moon"]
        mc = b.get("moons")
        mlimit = 32000 if mc == "oo" else (p_int(mc) if mc is not None else -1)
        check_bodies(lint, path, moons, mlimit, system_main, "Mond")


def check_body_element(lint, path, body):
    check_attrs(lint, path, body, PLANET)
    if body.has("diameter") and body.has("radius"):
        lint.bad(where(path, body), "diameter und radius zusammen")
    check_named_children(lint, path, body, PLANET_LIST_CHILDREN, extra=("moon",))
    for m in body.elements():
        if m.name == "moon":
            check_body_element(lint, path, m)


class SystemReader:
    """Collects the suns and planets of one system across its files."""

    def __init__(self, lint, state):
        self.lint, self.state = lint, state
        self.suns, self.planets, self.names = [], [], []
        self.planets_attr = None
        self.mainworld_attr = None
        self.depth = 0

    def read(self, path, node, top_level, library=None):
        lint = self.lint
        if node.has("file") and node.has("lookup"):
            lint.bad(where(path, node), "file und lookup gleichzeitig angegeben")
            return
        if node.has("file"):
            self.depth += 1
            if self.depth >= 16:
                lint.bad(where(path, node), "zu tiefe Datei-Verschachtelungstiefe")
                return
            sub = find_data_file(node.get("file"), "Maps")
            if not sub:
                lint.bad(where(path, node), f"SXSystem-Datei nicht ladbar: {node.get('file')}")
                return
            try:
                root = read_file(sub)
            except ReadError as e:
                lint.bad(os.path.basename(sub), str(e))
                return
            lint.files_read.append(sub)
            if root.name != "system":
                lint.bad(os.path.basename(sub), "keine gültige System-Datei")
            else:
                self.read(sub, root, False)
            self.apply(path, node, required=())
            self.children(path, node)
            return
        if node.has("lookup"):
            if library is None:
                lint.bad(where(path, node), "lookup ohne Bibliothek")
                return
            entry = library.get(node.get("lookup").strip().upper())
            if entry is None:
                lint.bad(where(path, node), f"Objekt nicht gefunden: {node.get('lookup')}")
                return
            enode, epath = entry
            if enode.name != "system":
                lint.bad(where(path, node), f"Typkonflikt: system {node.get('lookup')}")
                return
            self.apply(epath, enode, required=("position",))
            self.apply(path, node, required=())
            self.children(epath, enode)
            self.children(path, node)
            return
        self.apply(path, node, required=("position",))
        self.children(path, node)

    def apply(self, path, node, required):
        check_attrs(self.lint, path, node, SYSTEM, required=required)
        self.names += names_of(node.get("name"))
        if node.has("planets"):
            self.planets_attr = p_int(node.get("planets"))
        if node.has("mainworld"):
            if self.mainworld_attr is not None:
                self.lint.bad(where(path, node), "zweiter Wert für mainworld")
            self.mainworld_attr = node.get("mainworld")
        pos = node.get("position")
        if pos and pos != "*" and p_position(pos) is None:
            self.lint.bad(where(path, node), f"ungültige Position {pos!r}")

    def children(self, path, node):
        for c in node.elements():
            if c.name == "sun":
                check_attrs(self.lint, path, c, SUN)
                if c.has("diameter") and c.has("radius"):
                    self.lint.bad(where(path, c), "diameter und radius zusammen")
                for cc in c.elements():
                    if cc.name != "comment":
                        self.lint.bad(where(path, cc), "unerlaubtes Kind-Tag")
                self.suns.append((path, c))
            elif c.name == "planet":
                check_body_element(self.lint, path, c)
                self.planets.append((path, c))
        check_named_children(self.lint, path, node, STELLAR_CHILDREN, extra=("sun", "planet"))

    def finish(self, where_text):
        lint = self.lint
        seen = []
        for path, s in self.suns:
            for n in names_of(s.get("name")):
                if n.upper() in seen:
                    lint.bad(where_text, f"doppelter Sonnen-Name: {n}")
                seen.append(n.upper())
        bodies = [p for _, p in self.planets]
        mains = [p for p in bodies if p.get("mainworld") in ("true", "yes", "on")]
        if len(mains) > 1:
            lint.bad(where_text, "zwei Hauptwelten")
        check_bodies(lint, self.planets[0][0] if self.planets else "", bodies,
                     self.planets_attr if self.planets_attr is not None else -1, None, "Planet")
        if self.mainworld_attr is not None:
            if not any(self.mainworld_attr == names_of(p.get("name"))[0]
                       for p in bodies if names_of(p.get("name"))):
                lint.bad(where_text, f"angegebene Hauptwelt {self.mainworld_attr} nicht gefunden")

    def all_names(self):
        out = list(self.names)
        for _, s in self.suns:
            out += names_of(s.get("name"))
        for _, p in self.planets:
            out += names_of(p.get("name"))
            for m in p.elements():
                if m.name == "moon":
                    out += names_of(m.get("name"))
        return out


def find_data_file(name, folder):
    base = os.path.join(DATA_DIR, folder)
    cands = [os.path.join(base, name), os.path.join(DATA_DIR, name)]
    for c in cands:
        d, f = os.path.split(c)
        if os.path.isdir(d):
            for entry in os.listdir(d):
                if entry.lower() == f.lower() and os.path.isfile(os.path.join(d, entry)):
                    return os.path.join(d, entry)
    return None


def read_library(lint, state, path, node):
    check_attrs(lint, path, node, LIBRARY)
    for c in node.elements():
        lint.bad(where(path, c), "unerlaubtes Kind-Tag")
    if node.has("clear"):
        state.library.clear()
    f = node.get("file")
    if not f:
        return
    lib = find_data_file(f, "Maps")
    if not lib:
        lint.bad(where(path, node), f"Library {f} nicht gefunden")
        return
    try:
        root = read_file(lib)
    except ReadError as e:
        lint.bad(os.path.basename(lib), str(e))
        return
    lint.files_read.append(lib)
    if root.name != "library":
        lint.bad(os.path.basename(lib), "keine gültige Library")
        return
    registered = 0
    for c in root.elements():
        names = names_of(c.get("name"))
        for cc in c.elements():
            for n in names_of(cc.get("name")):
                if n.upper() not in (x.upper() for x in names):
                    names.append(n)
        if not names:
            lint.bad(where(lib, c), "Warnung: unbenannter Eintrag")
            continue
        for n in names:
            if n.upper() in state.library:
                lint.bad(where(lib, c), f"Warnung: {n} erneut definiert")
            state.library[n.upper()] = (c, lib)
            registered += 1
    if not registered:
        lint.bad(os.path.basename(lib), "Warnung: keine Objekte in Bibliothek")


def lookup_entry(lint, state, path, node, tag):
    name = node.get("lookup")
    if not name:
        lint.bad(where(path, node), "Fehler im Attribut lookup")
        return None
    entry = state.library.get(name.strip().upper())
    if entry is None:
        lint.bad(where(path, node), f"Objekt nicht gefunden: {name}")
        return None
    if tag is not None and entry[0].name != tag:
        lint.bad(where(path, node), f"Typkonflikt: {node.name} {name} vs. {entry[0].name}")
        return None
    return entry


def check_galaxy(lint, state, path, node):
    parts = []
    if node.has("lookup"):
        entry = lookup_entry(lint, state, path, node, "galaxy")
        if entry is None:
            return
        parts.append((entry[1], entry[0], ("name", "position")))
        parts.append((path, node, ()))
    else:
        parts.append((path, node, ("name", "position")))
    names, diam = [], 0
    for p, n, req in parts:
        check_attrs(lint, p, n, GALAXY, required=req)
        diam += n.has("diameter") + n.has("radius")
        names += names_of(n.get("name"))
        for k in ("messier", "ngc"):
            if n.has(k):
                names.append(("M " if k == "messier" else "NGC ") + n.get(k).strip())
        names += names_of(n.get("catalog"))
        check_named_children(lint, p, n, STELLAR_CHILDREN + ["systems", "system"])
    if diam > 1:
        lint.bad(where(path, node), "diameter und radius zusammen")
    if node.get("position") != "*":
        state.add_object(names)


def check_volume(lint, state, path, node):
    table = SPHERE if node.name == "sphere" else ELLIPSOID
    parts = []
    if node.has("lookup"):
        entry = lookup_entry(lint, state, path, node, node.name)
        if entry is None:
            return
        parts = [(entry[1], entry[0], ("center", "color")), (path, node, ())]
    else:
        parts = [(path, node, ("center", "color"))]
    for p, n, req in parts:
        check_attrs(lint, p, n, table, required=req)
        if n.has("center") and not state.resolvable(n.get("center")):
            lint.bad(where(p, n), f"center: Objekt nicht bekannt: {n.get('center')}")
        for c in n.elements():
            lint.bad(where(p, c), "unerlaubtes Kind-Tag")


def check_scenery(lint, state, path, node):
    if node.has("lookup"):
        if node.has("class"):
            lint.bad(where(path, node), "lookup und class nicht zusammen erlaubt")
            return
        entry = lookup_entry(lint, state, path, node, "scenery")
        if entry is None:
            return
        definer = entry
    else:
        definer = (node, path)
    dnode, dpath = definer
    cls = dnode.get("class")
    if cls not in SCENERY:
        lint.bad(where(dpath, dnode), "undefinierte Szenerie-Klasse")
        return
    check_attrs(lint, dpath, dnode, SCENERY[cls], required=SCENERY_REQUIRED[cls])
    if dnode is not node:
        check_attrs(lint, path, node, SCENERY[cls])
    for p, n in ((dpath, dnode), (path, node)):
        if cls != "discrete":
            if n.children and n is dnode:
                lint.bad(where(p, n), "Tag muss leer sein")
        else:
            if n.elements():
                lint.bad(where(p, n), "Syntax-Fehler bei Koordinatenliste (Kind-Tag)")
    if cls == "discrete":
        text = single_text(dnode) or ""
        words = text.split()
        count = 0
        i = 0
        joined = re.sub(r"[ \t\n]*,[ \t\n]*", ",", text.strip())
        for word in joined.split():
            if word[0] in "+-0123456789":
                vals = word.split(",")
                if len(vals) != 3 or any(p_float(v) is None for v in vals):
                    lint.bad(where(dpath, dnode), f"Syntax-Fehler bei Koordinatenliste: {word}")
                count += 1
            elif len(word) == 43:
                count += 1
            else:
                lint.bad(where(dpath, dnode), f"Syntax-Fehler bei Koordinatenliste: {word}")
        del words, i
        if not count:
            lint.bad(where(dpath, dnode), "keine Koordinaten gefunden")
    for k in ("center",):
        if dnode.has(k) and not state.resolvable(dnode.get(k)):
            lint.bad(where(dpath, dnode), f"center: Objekt nicht bekannt: {dnode.get(k)}")


def check_script(lint, state, path, node):
    if node.has("lookup"):
        entry = lookup_entry(lint, state, path, node, None)
        if entry is None:
            return
        check_attrs(lint, entry[1], entry[0], {"name": None, "comment": None},
                    required=("name",))
        check_attrs(lint, path, node, {"name": None, "comment": None, "lookup": None})
        steps_from = entry
    else:
        check_attrs(lint, path, node, {"name": None, "comment": None}, required=("name",))
        steps_from = (node, path)
    snode, spath = steps_from
    for c in snode.elements():
        w = where(spath, c)
        per = c.get("period")
        if c.name == "comment":
            if not rich_text_ok(c):
                lint.bad(w, "unerlaubte Tags")
            continue
        if c.name not in ("move", "wait", "text", "mark", "flag", "phase"):
            lint.bad(w, "unerlaubtes Kind-Tag")
            continue
        if c.name == "wait" and not per:
            lint.bad(w, "fehlendes Attribut period")
        if per and p_float(per) is None:
            lint.bad(w, f"Fehler im Attribut period: {per}")
        if c.name == "move":
            for k in ("lookat", "camera"):
                v = c.get(k)
                if v and not (k == "camera" and v == "*") and not state.resolvable(v):
                    lint.bad(w, f"Fehler im Attribut {k}: {v}")
            for k in ("lookTrans", "camTrans"):
                if c.get(k) and p_vector(c.get(k)) is None:
                    lint.bad(w, f"Fehler im Attribut {k}")
            if c.has("dist") and not rng(p_float, 0, lo_open=True)(c.get("dist")):
                lint.bad(w, "Fehler im Attribut dist")
        elif c.name == "text":
            if not c.children or not rich_text_ok(c):
                lint.bad(w, "Fehler im Text")
        elif c.name == "mark":
            if c.has("object") and not state.known(c.get("object")):
                lint.bad(w, f"Fehler im Attribut object: {c.get('object')}")
            if c.has("info") and p_bool(c.get("info")) is None:
                lint.bad(w, "Fehler im Attribut info")
        elif c.name == "flag":
            if c.get("name") not in settings_keys.BOOL_NAMES:
                lint.bad(w, f"Fehler im Attribut name: {c.get('name')}")
            if p_bool(c.get("value", "")) is None:
                lint.bad(w, "Fehler im Attribut value")
        elif c.name == "phase":
            n = p_int(c.get("number", ""))
            if n is None or n < 0 or n > state.phases:
                lint.bad(w, f"Fehler im Attribut number: {c.get('number')}")


def check_map(lint, path):
    try:
        root = read_file(path)
    except ReadError as e:
        lint.bad(os.path.basename(path), str(e))
        return
    if root.name != "sxmap":
        lint.bad(os.path.basename(path), f"Root-Tag <{root.name}> ist keine Karte")
        return
    state = MapState(lint, path)
    check_attrs(lint, path, root, MAP, required=("name", "center", "radius"))
    state.phases = p_int(root.get("phases", "0")) or 0
    state.clusters = p_int(root.get("clusters", "-1"))
    mind = p_float(root.get("minDistance", "0")) or 0
    maxd = p_float(root.get("maxDistance", "0")) or 0
    if mind and maxd and maxd <= mind:
        lint.bad(where(path, root), "maxDistance nicht größer als minDistance")
    clusters_seen = False
    for c in root.elements():
        w = where(path, c)
        if c.name == "system":
            sr = SystemReader(lint, state)
            sr.read(path, c, True, library=state.library)
            sr.finish(w)
            if c.get("position") != "*":
                state.add_object(sr.all_names())
        elif c.name == "galaxy":
            check_galaxy(lint, state, path, c)
        elif c.name in ("sphere", "ellipsoid"):
            check_volume(lint, state, path, c)
        elif c.name == "line":
            check_attrs(lint, path, c, LINE, required=("from", "to", "color"))
            for k in ("from", "to"):
                if c.has(k) and not state.resolvable(c.get(k)):
                    lint.bad(w, f"{k}: Objekt nicht bekannt: {c.get(k)}")
        elif c.name == "label":
            check_attrs(lint, path, c, LABEL, required=("text", "color", "position"))
            if c.has("position") and not state.resolvable(c.get("position")):
                lint.bad(w, f"position: Objekt nicht bekannt: {c.get('position')}")
        elif c.name == "library":
            read_library(lint, state, path, c)
        elif c.name == "phase":
            if single_text(c) is None:
                lint.bad(w, "<phase> muss normalen Text enthalten.")
        elif c.name == "clusters":
            if clusters_seen:
                lint.bad(w, "<clusters> darf nur einmal definiert werden")
            clusters_seen = True
            n = state.clusters
            if n is None or n <= 0:
                lint.bad(w, "<clusters> ohne Vorab-Attribut cluster in <sxmap>")
                continue
            text = single_text(c)
            nums = (text or "").split()
            if len(nums) != n * n or any(not re.fullmatch(r"\+?\d+", x) for x in nums):
                lint.bad(w, f"Cluster-Nummern: {len(nums)} statt {n * n}")
        elif c.name == "splash":
            if not rich_text_ok(c):
                lint.bad(w, "unerlaubte Tags")
        elif c.name == "scenery":
            check_scenery(lint, state, path, c)
        elif c.name == "script":
            check_script(lint, state, path, c)
        else:
            lint.bad(w, "unerlaubtes Kind-Tag")
    for k in ("home", "focus", "center"):
        v = root.get(k)
        if v and not (k != "home" and p_position(v) is not None) and not state.known(v):
            lint.bad(where(path, root), f"{k}-Objekt {v} nicht gefunden")
    for d in names_of(root.get("distances")):
        if not state.known(d):
            lint.bad(where(path, root), f"Warnung: Abstandsobjekt {d} nicht gefunden")


DATA_DIR = os.path.join(ROOT, "data")


def main(argv):
    global DATA_DIR
    files = argv[1:]
    if files:
        DATA_DIR = os.path.dirname(os.path.dirname(os.path.abspath(files[0])))
    else:
        maps = os.path.join(DATA_DIR, "Maps")
        files = sorted(os.path.join(maps, f) for f in os.listdir(maps) if f.endswith(".sxmap"))
    lint = Lint()
    for f in files:
        check_map(lint, f)
    maps = os.path.join(DATA_DIR, "Maps")
    for f in sorted(os.listdir(maps)):
        full = os.path.join(maps, f)
        if not f.endswith(".sxmap") and full not in lint.files_read and not argv[1:]:
            lint.bad(f, "Warnung: von keiner Karte gelesen")
    for p in lint.problems:
        print(p)
    print(f"{len(files)} Karten, {len(set(lint.files_read))} weitere Dateien, "
          f"{len(lint.problems)} Befunde")
    return 1 if lint.problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
