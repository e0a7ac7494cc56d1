#!/usr/bin/env python3
"""Writes the shipped map documents into data/Maps: the maps, the library and the system files.

    python3 tools/data-gen/make_maps.py [DATA_DIR]

Every document is ISO-8859-1 text. Run from anywhere; DATA_DIR defaults to the repository's
data/ folder. The encoded-position map needs the checker (astrava-check encode-position); it is
written by make_token_map.py.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import astro  # noqa: E402
import nearstars  # noqa: E402
import planets  # noqa: E402
import spectral  # noqa: E402
from astro import fmt, fmt_vec  # noqa: E402
from docxml import El, Text, Raw, Comment, document, write  # noqa: E402

DEG = "\u00b0"
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DATA = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "data")
MAPS = os.path.join(DATA, "Maps")

AUTHOR = "Astrava-Projekt"
VERSION = "1.0"
DATE = "2025"

FRAME_HELIO = ("Koordinaten in Lichtjahren, heliozentrisch-galaktisch: x zum galaktischen "
               "Zentrum,\ny in Richtung der galaktischen Länge 90 Grad (Umlaufrichtung der "
               "Sonne),\nz zum galaktischen Nordpol. Umgerechnet aus Rektaszension, Deklination "
               "(J2000)\nund Parallaxe.")
FRAME_GALACTO = ("Koordinaten in Lichtjahren, galaktozentrisch: Ursprung im galaktischen "
                 "Zentrum,\nx von der Sonne zum Zentrum, y in Umlaufrichtung der Sonne, z zum "
                 "galaktischen Nordpol.\nDie Sonne steht bei "
                 f"({fmt_vec(astro.sun_galactocentric(), 0)}) (8,178 kpc vom Zentrum, "
                 "20,8 pc über der Ebene).\nUmgerechnet aus galaktischer Länge, Breite und "
                 "Entfernung.")


# --------------------------------------------------------------------------------------------
# Building blocks

def attrs_in_order(d, order):
    out = []
    for k in order:
        if k in d and d[k] is not None and d[k] != "":
            out.append((k, d[k]))
    unknown = set(d) - set(order) - {"lists", "moons_list", "children"}
    if unknown:
        raise KeyError(f"unknown attributes {sorted(unknown)}")
    return out


SUN_ORDER = ["name", "colorStr", "color", "type", "diameter", "radius", "temperature", "mass",
             "rotation", "comment"]
PLANET_ORDER = ["name", "number", "type", "moons", "distance", "aphelion", "perihelion",
                "eccentricity", "inclination", "revolution", "diameter", "radius", "rotation",
                "gravity", "obliquity", "mass", "temperature_min", "temperature_max",
                "temperature_avg", "atmosphere", "heightMax", "capital", "cities", "oceans",
                "streams", "mountains", "continents", "mainworld", "comment"]


def sun_el(d):
    return El("sun", attrs_in_order(d, SUN_ORDER))


def catalogue_sun(names, type_text, mass, extras):
    d = dict(name=names, type=type_text or None)
    d.update({k: v for k, v in extras.items() if k != "comment"})
    if "diameter" in d:
        d["diameter"] = fmt(d["diameter"], 4)
    if "temperature" in d:
        d["temperature"] = f"{d['temperature']} K"
    if "rotation" in d:
        d["rotation"] = fmt(d["rotation"], 1)
    if mass:
        d["mass"] = fmt(mass, 3)
    d["comment"] = extras.get("comment")
    return sun_el(d)


def body_el(d, tag="planet", list_children=False):
    d = dict(d)
    lists = d.get("lists", {})
    if not list_children:
        d.update(lists)
    el = El(tag, attrs_in_order(d, PLANET_ORDER))
    if list_children:
        # The same lists as child elements: a list element with comma-separated names, or one
        # element per name.
        singular = dict(continents="continent", cities="city", oceans="ocean",
                        streams="stream", mountains="mountain")
        for key, value in lists.items():
            names = [n.strip() for n in value.split(",")]
            if len(names) > 6:
                el.add(El(key, children=[Text(", ".join(names))]))
            else:
                for n in names:
                    el.add(El(singular[key], children=[Text(n)]))
    for moon in d.get("moons_list", []):
        el.add(body_el(moon, "moon", list_children))
    return el


def ra_dec_text(system):
    ra = system["ra"].split()
    dec = system["dec"].split()
    sec = ra[2].replace(".", ",")
    return f"RA {ra[0]}h {ra[1]}m {sec}s, Dek. {dec[0]}{DEG} {dec[1]}' {dec[2]}''"


def star_position(system):
    return astro.helio_galactic_from_radec(system["ra"], system["dec"],
                                           nearstars.distance_ly(system))


def catalogue_system(system, extra=None, with_position=True):
    """A <system> element for a catalogue entry (inline suns)."""
    attrs = [("name", system["name"])]
    if with_position:
        attrs.append(("position", fmt_vec(star_position(system))))
    attrs.append(("priority", system["prio"]))
    attrs.append(("constellation", system["con"]))
    attrs.append(("position_x", ra_dec_text(system)))
    for k, v in (extra or {}).items():
        attrs.append((k, v))
    colour = spectral.system_colour([s[1] for s in system["suns"]])
    if colour:
        attrs.append(("color", colour))
    if system.get("image"):
        attrs.append(("image", system["image"]))
    if system.get("comment"):
        attrs.append(("comment", system["comment"]))
    el = El("system", attrs)
    for names, type_text, mass, extras in system["suns"]:
        el.add(catalogue_sun(names, type_text, mass, extras))
    return el


SYSTEM_FILES = {}


def planetary_system_file(filename, data, position, title, notes=""):
    """A system file (root <system>) with its suns and planets."""
    root = El("system", name=data["names"], position=fmt_vec(position),
              planets=data["planets_count"])
    for s in data["suns"]:
        root.add(sun_el(s))
    for p in data["planets"]:
        root.add(body_el(p))
    SYSTEM_FILES[filename] = document(root, filename, title, notes)


def by_key(key):
    for s in nearstars.SYSTEMS:
        if s["key"] == key:
            return s
    raise KeyError(key)


def write_all(files):
    for name, text in files.items():
        write(os.path.join(MAPS, name), text)


# --------------------------------------------------------------------------------------------
# System files

def make_system_files():
    notes = FRAME_HELIO + "\nTemperaturen ohne Einheit in Grad Celsius."
    # Sol in two files: the inner one holds the Sun and the rocky planets; the outer one reads
    # the inner file first and adds the giants, so the planets stay in order.
    inner = El("system", name="Sol", position="0,0,0")
    inner.add(sun_el(planets.SUN_SOL))
    for p in planets.INNER:
        inner.add(body_el(p, list_children=(p["name"].startswith("Erde"))))
    SYSTEM_FILES["Sol-Innen.sxsys"] = document(
        inner, "Sol-Innen.sxsys", "Die Sonne und die vier Gesteinsplaneten (von Sol.sxsys gelesen)",
        notes + "\nDie Planetendaten folgen den Faktenblättern der NASA.")

    outer = El("system", name="Sol, Sonnensystem", file="Sol-Innen.sxsys", position="0,0,0",
               planets="8", label="Sol", area="Lokale Interstellare Wolke",
               comment="Die Sonne mit acht Planeten, fünf anerkannten Zwergplaneten und "
                       "unzähligen Kleinkörpern.")
    for p in planets.OUTER:
        outer.add(body_el(p))
    SYSTEM_FILES["Sol.sxsys"] = document(
        outer, "Sol.sxsys", "Das Sonnensystem: Sonne, acht Planeten und ihre großen Monde",
        notes + "\nDiese Datei liest zuerst Sol-Innen.sxsys (Sonne, Merkur bis Mars)\n"
                "und fügt dann die vier Riesenplaneten hinzu.")

    for key, fname, data, title in [
            ("proxima", "Proxima.sxsys", planets.PROXIMA,
             "Proxima Centauri, der sonnennächste Stern, mit zwei Planeten"),
            ("epseri", "EpsilonEridani.sxsys", planets.EPSILON_ERIDANI,
             "Epsilon Eridani mit seinem Riesenplaneten"),
            ("tauceti", "TauCeti.sxsys", planets.TAU_CETI,
             "Tau Ceti mit vier Planetenkandidaten"),
            ("gl876", "Gliese876.sxsys", planets.GLIESE_876,
             "Gliese 876 mit vier Planeten in Bahnresonanz")]:
        planetary_system_file(fname, data, star_position(by_key(key)), title,
                              FRAME_HELIO + "\nMassen der Planeten in Erdmassen.")
    write_all(SYSTEM_FILES)


# --------------------------------------------------------------------------------------------
# Sonnenumgebung

AFFILIATIONS = {
    "Solare Union": ["alphacen", "proxima", "barnard", "wolf359", "lalande", "ross154",
                     "ross128"],
    "Sirius-Liga": ["sirius", "procyon", "luyten", "ross614", "dxcnc", "wolf424"],
    "Ceti-Bund": ["tauceti", "epseri", "yzceti", "luyten726", "gj1061", "40eri", "82eri"],
}
AFFILIATION_COLOURS = "#f0c848 #50a8ff #ff7060"


def affiliation_of(key):
    for name, keys in AFFILIATIONS.items():
        if key in keys:
            return name
    return None


def sonnenumgebung_systems(root):
    """The catalogue systems, Sol first (nested system files)."""
    root.add(Comment("Die Sonne aus zwei verschachtelten System-Dateien"))
    root.add(El("system", file="Sol.sxsys", priority="0", affiliation="Solare Union",
                image="Sol.jpg",
                comment="Unser Sonnensystem. Das Raster liegt in der Ebene der Milchstraße."))
    root.add(Comment("Die übrigen Sternsysteme, nach Entfernung geordnet"))
    for s in sorted(nearstars.SYSTEMS, key=nearstars.distance_ly):
        aff = affiliation_of(s["key"])
        if "file" in s:
            extra = [("priority", s["prio"]), ("constellation", s["con"]),
                     ("position_x", ra_dec_text(s))]
            if aff:
                extra.append(("affiliation", aff))
            root.add(El("system", [("file", s["file"])] + extra))
        else:
            root.add(catalogue_system(s, {"affiliation": aff} if aff else None))


def sonnenumgebung():
    splash = Raw(
        "<b>Willkommen in der Sonnenumgebung!</b><p/>"
        "Diese Karte zeigt die Sternsysteme im Umkreis von 20 Lichtjahren um die Sonne an "
        "ihren wirklichen Orten. Das Raster liegt in der Ebene der Milchstraße, die x-Achse "
        "zeigt zum galaktischen Zentrum, die Rasterweite ist 2,5 Lichtjahre.<p/>"
        "Ein Klick markiert einen Stern, ein zweiter Klick fliegt hin; die <b>Leertaste</b> "
        "zeigt seine Daten, <b>X</b> die Tabelle seiner Planeten. Ein Rechtsklick misst den "
        "Abstand zum markierten Stern.<br/>"
        "Die Territorien der drei erfundenen Mächte sind Spielerei: <b>F9</b> wechselt "
        "zwischen den Jahren 2180 und 2310, <b>F5</b> und <b>F6</b> zeigen die Legenden. "
        "Im Menü <i>Aktionen</i> wartet ein Rundflug zu fünf Nachbarsternen.<p/>"
        "<b>H</b> zeigt die Kurzhilfe, <b>M</b> das Handbuch.")
    root = El("sxmap", [
        ("name", "Sonnenumgebung"), ("author", AUTHOR), ("version", VERSION), ("date", DATE),
        ("center", "0,0,0"), ("radius", "21"), ("rasterWidth", "2.5"), ("home", "Sol"),
        ("view", "46, 0.7, 0.42"), ("labelFactor", "5"), ("phases", "2"),
        ("colors", AFFILIATION_COLOURS), ("distances", "Sol, Alpha Centauri, Sirius"),
        ("showLegendVolumes", "false"), ("infoInfluence", "true")])
    root.add(Comment("Phasen: zwei Momentaufnahmen einer erfundenen Zukunft"))
    root.add(El("phase", children=[Text("Jahr 2180: die ersten Kolonien")]))
    root.add(El("phase", children=[Text("Jahr 2310: drei Mächte teilen die Nachbarschaft")]))
    root.add(El("splash", children=[splash]))
    sonnenumgebung_systems(root)

    # Territories. Volumes name earlier systems as their centres.
    tau = star_position(by_key("tauceti"))
    eri = star_position(by_key("epseri"))
    mid = tuple((p + q) / 2 for p, q in zip(tau, eri))
    axis = tuple(q - p for p, q in zip(tau, eri))
    half = astro.length(axis) / 2 + 1.5
    root.add(Comment("Territorien (Einflussbereiche) der erfundenen Mächte"))
    root.add(El("sphere", name="Kernwelten", label="Solare Union (2180)", center="Sol",
                radius="5", color="#90f0c848", phase="1"))
    root.add(El("sphere", name="Solare Union", center="Sol", radius="7.2", color="#90f0c848",
                phase="2"))
    root.add(El("sphere", name="Sirius-Liga", center="Sirius", radius="4.6", color="#9050a8ff",
                color_text="#a0d0ff", phase="2"))
    root.add(El("ellipsoid", name="Ceti-Korridor", label="Ceti-Bund: Korridor",
                center=fmt_vec(mid), orientation=fmt_vec(axis), axes=f"{fmt(half, 2)},1.8,1.8",
                color="#90ff7060", phase="2"))
    root.add(El("sphere", name="Forschungszone Barnard", center="Barnards Pfeilstern",
                radius="1.5", color="#b0ffffff", status="false", phase="1-2"))

    root.add(Comment("Routen"))
    for a, b, phase, sub in [
            ("Sol", "Alpha Centauri", "1-2", 0), ("Sol", "Barnards Pfeilstern", "1-2", 0),
            ("Alpha Centauri", "Proxima Centauri", "1-2", 0), ("Sol", "Sirius", "2", 3),
            ("Sirius", "Procyon", "2", 0), ("Sirius", "Luytens Stern", "2", 0),
            ("Sol", "Epsilon Eridani", "2", 3), ("Epsilon Eridani", "Tau Ceti", "2", 0),
            ("Tau Ceti", "YZ Ceti", "2", 0), ("Sol", "Wolf 359", "1-2", 0),
            ("Wolf 359", "Lalande 21185", "2", 0)]:
        el = El("line", [("from", a), ("to", b), ("color", "#60c0c0ff"), ("phase", phase)])
        if sub:
            el.set("subdivisions", sub)
        root.add(el)

    root.add(Comment("Freie Beschriftungen: die Achsen des Koordinatensystems"))
    root.add(El("label", name="Achse x", text="zum galaktischen Zentrum", color="#c0c0ff",
                position="19.5,0,0", size="1.1"))
    root.add(El("label", name="Achse y", text="Umlaufrichtung der Sonne", color="#c0c0ff",
                position="0,19.5,0", size="1.1"))
    root.add(El("label", name="Achse z", text="galaktischer Nordpol", color="#c0c0ff",
                position="0,0,19.5", size="1.1"))
    root.add(El("label", name="Besiedlung", text="Aufbruch zu den Sternen", color="gold",
                position="Alpha Centauri", translate="0,0,-1.5", size="0.9", align="2",
                phase="1"))

    root.add(Comment("Ein Rundflug zu fünf Nachbarsternen (Menü Aktionen)"))
    root.add(tour_script())

    notes = (FRAME_HELIO + "\nDie Karte enthält alle bekannten Sternsysteme (Sterne und Weiße "
             "Zwerge) bis etwa 17 Lichtjahre, das Paar Brauner Zwerge Luhman 16 und die "
             "helleren Systeme zwischen 17 und 20 Lichtjahren; einzelne Braune Zwerge und "
             "lichtschwache rote Zwerge jenseits von 17 Lichtjahren fehlen."
             "\nMassen in Sonnenmassen, Sonnendurchmesser in Millionen km."
             "\nDie Zugehörigkeiten, Territorien und Routen sind erfunden.")
    return document(root, "Sonnenumgebung.sxmap",
                    "Die Sterne im Umkreis von 20 Lichtjahren um die Sonne", wrap(notes))


def wrap(text, width=92):
    out = []
    for para in text.split("\n"):
        line = ""
        for word in para.split(" "):
            if line and len(line) + 1 + len(word) > width:
                out.append(line)
                line = word
            else:
                line = f"{line} {word}" if line else word
        out.append(line)
    return "\n".join(out)


def tour_script():
    s = El("script", name="Rundflug zu fünf Nachbarn")
    s.add(El("comment", children=[Text("Besucht Alpha Centauri, Barnards Pfeilstern, Sirius, "
                                       "Epsilon Eridani und Tau Ceti.")]))
    s.add(El("phase", number="1"))
    s.add(El("flag", name="showLabels", value="on"))
    s.add(El("text", title="Rundflug", period="7", children=[Raw(
        "Ein Flug zu fünf Nachbarn der Sonne.<br/><b>c</b> hält den Flug an und setzt ihn "
        "fort, <b>C</b> beendet ihn, <b>Escape</b> schließt einen Text.")]))
    stops = [
        ("Alpha Centauri", "1.2",
         "Das nächste Sternsystem: zwei sonnenähnliche Sterne, 4,37 Lichtjahre entfernt. "
         "Proxima Centauri, ein roter Zwerg, umkreist das Paar in 13 000 AE Abstand."),
        ("Barnards Pfeilstern", "1",
         "Ein alter roter Zwerg, 5,96 Lichtjahre entfernt. Er zieht schneller über den "
         "Himmel als jeder andere Stern."),
        ("Sirius", "1.6",
         "Der hellste Stern unseres Nachthimmels, 8,6 Lichtjahre entfernt, mit dem "
         "Weißen Zwerg Sirius B."),
        ("Epsilon Eridani", "1.2",
         "Ein junger, aktiver Stern mit einem Riesenplaneten und zwei Staubgürteln. "
         "Im Jahr 2310 ist er das Herz des Ceti-Bunds."),
        ("Tau Ceti", "1.2",
         "Der nächste einzelne Stern, der unserer Sonne ähnelt; vier Planeten werden "
         "vermutet."),
    ]
    for i, (name, dist, words) in enumerate(stops):
        if i == 3:
            s.add(El("phase", number="2"))
        s.add(El("mark", object=name, info="true"))
        s.add(El("move", lookat=name, camera="*", dist=dist, period="4"))
        s.add(El("text", title=name, period="9", children=[Text(words)]))
        s.add(El("wait", period="0.5"))
    s.add(El("mark"))
    s.add(El("move", lookat="Sol", camera="*", dist="30", period="5"))
    s.add(El("text", title="Zurück zur Sonne", children=[Text(
        "Ende des Rundflugs. Schließen Sie diesen Text mit Escape.")]))
    return s


# --------------------------------------------------------------------------------------------
# The library and the map that uses it

LIB_KEYS = ["alphacen", "proxima", "barnard", "luhman16", "wolf359", "lalande", "sirius", "luyten726",
            "ross154", "ross248", "epseri", "lac9352", "ross128"]


def library():
    root = El("library")
    root.add(Comment("Sternsysteme mit ihren wirklichen Orten (heliozentrisch-galaktisch)"))
    for key in LIB_KEYS:
        s = by_key(key)
        if key in ("epseri", "proxima"):
            data = planets.EPSILON_ERIDANI if key == "epseri" else planets.PROXIMA
            el = El("system", name=data["names"], position=fmt_vec(star_position(s)),
                    priority=s["prio"], constellation=s["con"], planets=data["planets_count"])
            for sd in data["suns"]:
                el.add(sun_el(sd))
            for p in data["planets"]:
                el.add(body_el(p))
            root.add(el)
        else:
            root.add(catalogue_system(s))
    root.add(Comment("Ein Volumen, eine Szenerie und ein Skript zum Nachschlagen"))
    root.add(El("sphere", name="Zehn-Lichtjahre-Grenze", label="10 Lichtjahre um die Sonne",
                center="0,0,0", radius="10", color="#c0a0a0ff", nocaption="false"))
    root.add(El("scenery", name="Sternhintergrund", **{"class": "sphere"}, center="0,0,0",
                radius="13", density="40,30,20", clouds="false", brightness="0.6"))
    s = El("script", name="Blick in die Runde")
    s.add(El("text", title="Blick in die Runde", period="5",
             children=[Text("Ein Blick auf die nächsten Nachbarn der Sonne.")]))
    for name in ("Alpha Centauri", "Sirius", "Epsilon Eridani"):
        s.add(El("mark", object=name, info="true"))
        s.add(El("move", lookat=name, camera="*", dist="1.5", period="3"))
        s.add(El("wait", period="3"))
    s.add(El("mark"))
    s.add(El("move", lookat="Sol", camera="*", dist="22", period="4"))
    root.add(s)
    return document(root, "Nahsterne.sxlib",
                    "Bibliothek: die nächsten Sternsysteme, ein Volumen, eine Szenerie, ein Skript",
                    wrap(FRAME_HELIO + "\nEinträge werden mit lookup=\"Name\" geholt; jeder "
                         "Name eines Eintrags und seiner Sonnen und Planeten findet ihn."))


def nahbereich():
    root = El("sxmap", name="Die nächsten Sterne", author=AUTHOR, version=VERSION, date=DATE,
              center="0,0,0", radius="13", rasterWidth="1", home="Sol",
              view="26, 0.9, 0.5", labelFactor="3", sceneryLevel="2",
              distances="Sol, Alpha Centauri")
    root.add(El("library", file="Nahsterne.sxlib"))
    root.add(El("splash", children=[Raw(
        "<b>Die nächsten Sterne</b><p/>Alle Sterne dieser Karte stammen aus der Bibliothek "
        "<i>Nahsterne.sxlib</i>; die Sonne mit ihren Planeten aus zwei verschachtelten "
        "System-Dateien. Das Skript im Menü <i>Aktionen</i> kommt ebenfalls aus der "
        "Bibliothek.")]))
    root.add(El("system", file="Sol.sxsys", priority="0", image="Sol.jpg"))
    root.add(Comment("Einträge der Bibliothek; eigene Attribute überschreiben die des Eintrags"))
    for key in LIB_KEYS:
        if key == "proxima":
            continue  # found below through one of its planets
        s = by_key(key)
        first = s["name"].split(",")[0]
        el = El("system", lookup=first)
        if key == "sirius":
            el.set("priority", "0")
            el.set("label", "Sirius, der Hundsstern")
        root.add(el)
    root.add(Comment("Ein Eintrag lässt sich über jeden seiner Namen finden"))
    root.add(El("system", lookup="Proxima Centauri b", priority="1"))
    root.add(El("sphere", lookup="Zehn-Lichtjahre-Grenze"))
    root.add(El("scenery", lookup="Sternhintergrund"))
    root.add(El("line", **{"from": "Sol"}, to="Alpha Centauri", color="#80ffffff"))
    root.add(El("script", lookup="Blick in die Runde"))
    return root


def nahbereich_doc(root):
    return document(root, "Nahbereich.sxmap",
                    "Die nächsten Sterne bis 11 Lichtjahre, aus einer Bibliothek und "
                    "System-Dateien",
                    wrap(FRAME_HELIO))


# --------------------------------------------------------------------------------------------
# Milky Way

# Spiral arms as logarithmic spirals (after Reid et al. 2019): galactocentric radius R at the
# reference azimuth beta (0 towards the Sun, growing in the direction of rotation), pitch angle
# and the azimuth range drawn.
ARMS = [
    ("Scutum-Centaurus-Arm", 4.91, 23.0, 14.1, -30.0, 215.0),
    ("Sagittarius-Carina-Arm", 6.04, 24.0, 13.1, -50.0, 170.0),
    ("Orion-Sporn", 8.26, 9.0, 11.4, -12.0, 30.0),
    ("Perseus-Arm", 8.87, 40.0, 9.4, -40.0, 190.0),
    ("Äußerer Arm", 12.24, 18.0, 9.4, -40.0, 150.0),
]


def arm_point(r_kpc, beta_ref, pitch, beta):
    r = r_kpc * math.exp(-math.radians(beta - beta_ref) * math.tan(math.radians(pitch)))
    r_ly = r * 1000.0 * astro.LY_PER_PARSEC
    phi = math.radians(180.0 - beta)
    return (r_ly * math.cos(phi), r_ly * math.sin(phi), 0.0), r_ly


# Star clusters and nebulae: name, Messier, NGC, catalogue, type, marker, l, b, distance (ly),
# diameter (ly), mass (millions of solar masses), constellation, priority, comment.
CLUSTERS = [
    ("Plejaden, Siebengestirn", 45, 0, "Melotte 22", "Ir", None, 166.57, -23.52, 444, 0, 0,
     "Stier", 1, "Offener Sternhaufen aus jungen blauen Sternen, etwa 100 Millionen Jahre alt.",
     "Plejaden.jpg"),
    ("Hyaden", 0, 0, "Melotte 25, Collinder 50", "Ir", None, 180.06, -22.34, 153, 0, 0,
     "Stier", 2, "Der nächste offene Sternhaufen.", None),
    ("Praesepe, Krippe", 44, 2632, "", "Ir", None, 205.92, 32.48, 577, 0, 0, "Krebs", 2,
     "Offener Sternhaufen, mit bloßem Auge als Nebelfleck zu sehen.", None),
    ("h Persei", 0, 869, "", "Ir", None, 134.63, -3.74, 7500, 0, 0, "Perseus", 3,
     "Mit chi Persei (NGC 884) der Doppelsternhaufen im Perseus.", None),
    ("chi Persei", 0, 884, "", "Ir", None, 135.05, -3.59, 7500, 0, 0, "Perseus", 3, "", None),
    ("Schmuckkästchen", 0, 4755, "", "Ir", None, 303.21, 2.50, 6400, 0, 0, "Kreuz des Südens",
     3, "", None),
    ("M 67", 67, 2682, "", "Ir", None, 215.70, 31.90, 2800, 0, 0, "Krebs", 3,
     "Einer der ältesten offenen Sternhaufen, etwa 4 Milliarden Jahre alt.", None),
    ("Omega Centauri", 0, 5139, "", "E0", None, 309.10, 14.97, 17100, 150, 4, "Zentaur", 1,
     "Der größte Kugelsternhaufen der Milchstraße, vielleicht der Kern einer "
     "verschluckten Zwerggalaxie.", None),
    ("47 Tucanae", 0, 104, "", "E0", None, 305.89, -44.89, 14700, 120, 0.7, "Tukan", 2, "", None),
    ("Herkules-Haufen", 13, 6205, "", "E0", None, 59.01, 40.91, 22200, 145, 0.6, "Herkules",
     2, "", None),
    ("M 4", 4, 6121, "", "E0", None, 350.97, 15.97, 7200, 75, 0, "Skorpion", 3,
     "Der nächste Kugelsternhaufen.", None),
    ("M 22", 22, 6656, "", "E0", None, 9.89, -7.55, 10600, 0, 0, "Schütze", 3, "", None),
    ("M 15", 15, 7078, "", "E0", None, 65.01, -27.31, 33600, 0, 0, "Pegasus", 3, "", None),
    ("Orionnebel", 42, 1976, "", "HII-Region", "Ir", 209.01, -19.38, 1344, 24, 0, "Orion", 1,
     "Die nächste große Sternentstehungsregion.", "Orionnebel.jpg"),
    ("Lagunennebel", 8, 6523, "", "HII-Region", "Ir", 6.0, -1.2, 4100, 0, 0, "Schütze", 2, "",
     None),
    ("Adlernebel", 16, 6611, "", "HII-Region", "Ir", 16.95, 0.79, 5700, 0, 0, "Schlange", 2,
     "Mit den Säulen der Schöpfung.", None),
    ("Carinanebel", 0, 3372, "", "HII-Region", "Ir", 287.6, -0.6, 7500, 0, 0,
     "Kiel des Schiffs", 2, "Um den Riesenstern Eta Carinae.", None),
    ("Nordamerikanebel", 0, 7000, "", "HII-Region", "Ir", 85.6, -0.7, 2600, 0, 0, "Schwan", 3,
     "", None),
    ("Krebsnebel", 1, 1952, "", "Supernova-Überrest", "Ir", 184.56, -5.78, 6500, 11, 0,
     "Stier", 2, "Überrest der Supernova des Jahres 1054.", None),
    ("Ringnebel", 57, 6720, "", "planetarischer Nebel", "Ir", 63.17, 13.98, 2570, 0, 0,
     "Leier", 3, "", None),
    ("Helixnebel", 0, 7293, "", "planetarischer Nebel", "Ir", 36.16, -57.12, 650, 0, 0,
     "Wassermann", 3, "Der nächste planetarische Nebel.", None),
]


def milchstrasse():
    radius = 60000.0
    n = 12
    root = El("sxmap", [
        ("name", "Milchstraße"), ("type", "galaxy.spiral"), ("author", AUTHOR),
        ("version", VERSION), ("date", DATE), ("center", "0,0,0"), ("radius", fmt(radius, 0)),
        ("rasterWidth", fmt(2 * radius / n, 0)), ("clusters", n), ("home", "Sol"),
        ("view", "115000, 3.6, 0.75"), ("sceneryLevel", "2"), ("sceneryColor", "#fff2dc"),
        ("cloudGiants", "0.02"), ("labelFactor", "0.5"), ("infoQuadrant", "true"),
        ("showRaster", "false"), ("distances", "Sol, Sagittarius A*")])
    root.add(El("splash", children=[Raw(
        "<b>Die Milchstraße</b><p/>Unsere Galaxis von außen: eine Balkenspirale von etwa "
        "100 000 Lichtjahren Durchmesser. Die Sonne steht 26 700 Lichtjahre vom Zentrum "
        "entfernt zwischen Sagittarius- und Perseus-Arm, im Orion-Sporn.<p/>"
        "<b>Einfg</b> und <b>Entf</b> ändern die Zahl der Szenerie-Sterne, <b>+</b> und "
        "<b>-</b> die Zahl der gezeigten Objekte. Unter dem Mauszeiger erscheint die "
        "Nummer des Sektors.")]))

    sun = astro.sun_galactocentric()
    root.add(El("system", name="Sol, Sonne", position=fmt_vec(sun, 0), priority="0",
                marker="Ge", image="Sol.jpg", area="Orion-Sporn",
                comment="Unser Sonnensystem, in 230 Millionen Jahren einmal um das Zentrum."))
    root.add(El("system", name="Sagittarius A*", position="0,0,0", priority="1",
                marker="blackhole", comment="Das Schwarze Loch im Zentrum der Milchstraße.",
                children=[El("sun", name="Sagittarius A*", mass="4297000",
                             comment="Schwarzes Loch von 4,3 Millionen Sonnenmassen.")]))

    for (names, messier, ngc, catalog, type_text, marker, l, b, dist, diam, mass, con, prio,
         comment, image) in CLUSTERS:
        pos = astro.galactocentric_from_lb(l, b, dist)
        attrs = [("name", names), ("position", fmt_vec(pos, 0)), ("type", type_text)]
        if marker:
            attrs.append(("marker", marker))
        attrs += [("priority", prio), ("constellation", con)]
        if messier:
            attrs.append(("messier", messier))
        if ngc:
            attrs.append(("ngc", ngc))
        if catalog:
            attrs.append(("catalog", catalog))
        if diam:
            attrs.append(("diameter", diam))
        if mass:
            attrs.append(("mass", fmt(mass, 2)))
        attrs.append(("position_x", f"{fmt(dist, 0)} Lichtjahre von der Sonne"))
        if image:
            attrs.append(("image", image))
        if comment:
            attrs.append(("comment", comment))
        root.add(El("galaxy", attrs))

    root.add(Comment("Szenerie: Scheibe, Balken und Sternwolken entlang der Spiralarme"))
    root.add(El("scenery", [("name", "Scheibe"), ("class", "disk"), ("center", "0,0,0"),
                            ("axes", "52000,52000,1400"), ("kernel", "9000,0.12"),
                            ("density", "400,300,200"), ("brightness", "0.9")]))
    bar_angle = math.radians(27.0)
    root.add(El("scenery", [("name", "Balken"), ("class", "ellipsoid"), ("center", "0,0,0"),
                            ("axes", "16000,5500,3500"),
                            ("orientation", fmt_vec((math.cos(bar_angle), -math.sin(bar_angle),
                                                     0.0))),
                            ("density", "200,150,100"), ("brightness", "1.2")]))
    for name, r_kpc, beta_ref, pitch, b0, b1 in ARMS:
        points = []
        beta = b0
        step = 4.0 if name != "Orion-Sporn" else 3.0
        while beta <= b1 + 1e-9:
            p, r_ly = arm_point(r_kpc, beta_ref, pitch, beta)
            if 9000 <= r_ly <= 56000:
                points.append(fmt_vec(p, 0))
            beta += step
        lines = [" ".join(points[i:i + 6]) for i in range(0, len(points), 6)]
        root.add(El("scenery", [("name", name), ("class", "discrete"),
                                ("variation", "1700,1700,450"), ("density", "8,5,3")],
                    children=[Text("\n".join(lines))]))
    root.add(Comment("Beschriftung der Spiralarme"))
    for name, r_kpc, beta_ref, pitch, b0, b1 in ARMS:
        beta = {"Orion-Sporn": 0.0, "Perseus-Arm": 20.0}.get(name, (b0 + b1) / 2)
        p, _ = arm_point(r_kpc, beta_ref, pitch, beta)
        root.add(El("label", name=name, text=name, color="#ffe0a0", size="1.2",
                    position=fmt_vec((p[0], p[1], 2500.0), 0)))
    root.add(El("label", name="Galaktisches Zentrum", text="Galaktisches Zentrum",
                color="#ffc0c0", position="0,0,4000", size="1.1"))
    root.add(El("line", **{"from": "Sol"}, to="Sagittarius A*", color="#80ffd080",
                subdivisions="3"))
    # A flat ellipsoid whose wire frame draws the circle of the Sun's orbit.
    r_sun = fmt(astro.SUN_R, 0)
    root.add(El("ellipsoid", name="Sonnenbahn", label="Bahn der Sonne um das Zentrum",
                center="0,0,0", axes=f"{r_sun},{r_sun},80", color="#c0ffd080",
                status="false"))
    root.add(El("sphere", name="Zentraler Bulge", center="0,0,0", radius="6500",
                color="#a0ffb060"))

    # Sectors of the grid: numbered row by row where the cell's centre lies inside the disk.
    w = 2 * radius / n
    rows = []
    number = 0
    for row in range(n):
        cells = []
        for col in range(n):
            cx = (col - n / 2 + 0.5) * w
            cz = ((n - 1 - row) - n / 2 + 0.5) * w
            if math.hypot(cx, cz) < 52000:
                number += 1
                cells.append(f"{number:3d}")
            else:
                cells.append("  0")
        rows.append(" ".join(cells))
    root.add(Comment("Sektornummern des Clusterrasters, Zeile für Zeile von oben"))
    root.add(El("clusters", children=[Text("\n" + "\n".join(rows) + "\n")]))
    return document(root, "Milchstrasse.sxmap",
                    "Die Milchstraße mit Spiralarmen, Sternhaufen, Nebeln und der Sonne",
                    wrap(FRAME_GALACTO + "\nSpiralarme nach Reid et al. (2019), "
                         "Entfernungen der Haufen und Nebel aus der Literatur, gerundet."))


# --------------------------------------------------------------------------------------------
# Local Group

# name, messier, ngc, catalog, type, marker, l, b, distance (Mly), diameter (ly), mass
# (millions of solar masses), constellation, priority, comment
LOCAL_GROUP = [
    ("Andromeda-Galaxie, Andromedanebel", 31, 224, "", "Sb", None, 121.17, -21.57, 2.50,
     152000, 1500000, "Andromeda", 0,
     "Die größte Galaxie der Lokalen Gruppe. In etwa 4,5 Milliarden Jahren trifft sie auf "
     "die Milchstraße. Masse: Schätzung.", "Andromeda.jpg"),
    ("Dreiecksgalaxie", 33, 598, "", "Scd", None, 133.61, -31.33, 2.73, 61100, 50000,
     "Dreieck", 1, "", None),
    ("Große Magellansche Wolke", 0, 0, "LMC", "SBm", None, 280.47, -32.89, 0.163, 32200, 0,
     "Schwertfisch", 1, "Die hellste Begleitgalaxie der Milchstraße.", None),
    ("Kleine Magellansche Wolke", 0, 292, "SMC", "SBm", None, 302.81, -44.33, 0.204, 18900, 0,
     "Tukan", 1, "", None),
    ("M 32", 32, 221, "", "E2", None, 121.15, -21.98, 2.49, 6500, 0, "Andromeda", 2,
     "Kompakte elliptische Begleiterin der Andromeda-Galaxie.", None),
    ("M 110", 110, 205, "", "E5", None, 120.72, -21.14, 2.69, 0, 0, "Andromeda", 2, "", None),
    ("NGC 185", 0, 185, "", "E3", None, 120.79, -14.48, 2.01, 0, 0, "Kassiopeia", 3, "", None),
    ("NGC 147", 0, 147, "", "E5", None, 119.82, -14.25, 2.53, 0, 0, "Kassiopeia", 3, "", None),
    ("IC 10", 0, 0, "IC 10", "Ir", None, 118.97, -3.34, 2.2, 0, 0, "Kassiopeia", 3,
     "Die einzige Starburst-Galaxie der Lokalen Gruppe.", None),
    ("Barnards Galaxie", 0, 6822, "", "Ir", None, 25.34, -18.40, 1.63, 0, 0, "Schütze", 2, "",
     None),
    ("IC 1613", 0, 0, "IC 1613", "Ir", None, 129.73, -60.58, 2.38, 0, 0, "Walfisch", 3, "",
     None),
    ("Wolf-Lundmark-Melotte", 0, 0, "WLM, DDO 221", "Ir", None, 75.86, -73.62, 3.04, 0, 0,
     "Walfisch", 3, "", None),
    ("Leo I", 0, 0, "", "E3", None, 225.99, 49.11, 0.82, 0, 0, "Löwe", 3, "", None),
    ("Leo II", 0, 0, "", "dSph", "E*", 220.17, 67.23, 0.69, 0, 0, "Löwe", 3, "", None),
    ("Sculptor-Zwerggalaxie", 0, 0, "", "dSph", "E*", 287.53, -83.16, 0.29, 0, 0, "Bildhauer",
     3, "", None),
    ("Fornax-Zwerggalaxie", 0, 0, "", "dSph", "E*", 237.10, -65.65, 0.46, 0, 0,
     "Chemischer Ofen", 3, "", None),
    ("Draco-Zwerggalaxie", 0, 0, "", "dSph", "E*", 86.37, 34.72, 0.26, 0, 0, "Drache", 3, "",
     None),
    ("Ursa-Minor-Zwerggalaxie", 0, 0, "", "dSph", "E*", 104.97, 44.80, 0.20, 0, 0,
     "Kleiner Bär", 3, "", None),
    ("Carina-Zwerggalaxie", 0, 0, "", "dSph", "E*", 260.11, -22.22, 0.33, 0, 0,
     "Kiel des Schiffs", 3, "", None),
    ("Sextans-Zwerggalaxie", 0, 0, "", "dSph", "E*", 243.50, 42.27, 0.29, 0, 0, "Sextant", 3,
     "", None),
    ("Sagittarius-Zwerggalaxie", 0, 0, "Sgr dSph", "dSph", "E*", 5.57, -14.17, 0.070, 0, 0,
     "Schütze", 2, "Wird gerade von der Milchstraße zerrissen.", None),
    ("Phoenix-Zwerggalaxie", 0, 0, "", "Ir", None, 272.16, -68.95, 1.44, 0, 0, "Phönix", 3,
     "", None),
    ("Tucana-Zwerggalaxie", 0, 0, "", "dSph", "E*", 322.91, -47.37, 2.87, 0, 0, "Tukan", 3,
     "", None),
    ("Pegasus-Zwerggalaxie", 0, 0, "DDO 216", "Ir", None, 94.77, -43.55, 3.0, 0, 0, "Pegasus",
     3, "", None),
    ("Leo A", 0, 0, "DDO 69", "Ir", None, 196.90, 52.42, 2.6, 0, 0, "Löwe", 3, "", None),
    ("Aquarius-Zwerggalaxie", 0, 0, "DDO 210", "Ir", None, 34.05, -31.34, 3.2, 0, 0,
     "Wassermann", 3, "", None),
    ("Cetus-Zwerggalaxie", 0, 0, "", "dSph", "E*", 101.44, -72.86, 2.46, 0, 0, "Walfisch", 3,
     "", None),
    ("Sagittarius-Zwerg-Irreguläre", 0, 0, "SagDIG", "Ir", None, 21.06, -16.28, 3.4, 0, 0,
     "Schütze", 3, "", None),
    ("Andromeda I", 0, 0, "", "dSph", "E*", 121.69, -24.82, 2.4, 0, 0, "Andromeda", 3, "",
     None),
    ("Andromeda II", 0, 0, "", "dSph", "E*", 128.87, -29.15, 2.13, 0, 0, "Andromeda", 3, "",
     None),
]


def lokale_gruppe():
    root = El("sxmap", [
        ("name", "Lokale Gruppe"), ("type", "universe"), ("author", AUTHOR),
        ("version", VERSION), ("date", DATE), ("center", "0,0,0"), ("radius", "4000000"),
        ("rasterWidth", "500000"), ("home", "Milchstraße"), ("view", "7000000, 2.3, 0.45"),
        ("labelFactor", "1.5"), ("distances", "Milchstraße, Andromeda-Galaxie")])
    root.add(El("splash", children=[Raw(
        "<b>Die Lokale Gruppe</b><p/>Die Milchstraße und ihre Nachbarn bis 3,5 Millionen "
        "Lichtjahre: zwei große Spiralen, die Dreiecksgalaxie und Dutzende Zwerggalaxien. "
        "Die Kugeln zeigen ungefähr, wie weit der Halo der Milchstraße und der "
        "Andromeda-Galaxie reicht.")]))
    root.add(El("galaxy", [("name", "Milchstraße, Galaxis"), ("position", "0,0,0"),
                           ("type", "SBbc"), ("priority", "0"), ("diameter", "100000"),
                           ("mass", "1150000"), ("image", "Milchstrasse.jpg"),
                           ("comment", "Unsere Heimatgalaxie. Masse: Schätzung."),
                           ("systems", "Sol/Erde, Alpha Centauri, Sirius")]))
    for (names, messier, ngc, catalog, type_text, marker, l, b, dist, diam, mass, con, prio,
         comment, image) in LOCAL_GROUP:
        pos = astro.galactocentric_from_lb(l, b, dist * 1e6)
        attrs = [("name", names), ("position", fmt_vec(pos, 0)), ("type", type_text)]
        if marker:
            attrs.append(("marker", marker))
        attrs += [("priority", prio), ("constellation", con)]
        if messier:
            attrs.append(("messier", messier))
        if ngc:
            attrs.append(("ngc", ngc))
        if catalog:
            attrs.append(("catalog", catalog))
        if diam:
            attrs.append(("diameter", diam))
        if mass:
            attrs.append(("mass", mass))
        attrs.append(("position_x",
                      f"{fmt(dist, 3).replace('.', ',')} Millionen Lichtjahre von der Sonne"))
        if image:
            attrs.append(("image", image))
        if comment:
            attrs.append(("comment", comment))
        root.add(El("galaxy", attrs))
    root.add(El("sphere", name="Halo der Milchstraße", center="Milchstraße", radius="900000",
                color="#b0e0c060"))
    root.add(El("sphere", name="Halo der Andromeda-Galaxie", center="Andromeda-Galaxie",
                radius="1000000", color="#b060a0ff"))
    root.add(El("line", **{"from": "Milchstraße"}, to="Andromeda-Galaxie", color="#80ffffff",
                subdivisions="4"))
    root.add(El("label", name="Annäherung", text="Annäherung mit 110 km/s",
                position=fmt_vec(tuple(c / 2 for c in astro.galactocentric_from_lb(
                    121.17, -21.57, 2.5e6)), 0), translate="0,0,-150000", color="#d0d0d0",
                size="0.9"))
    return document(root, "LokaleGruppe.sxmap",
                    "Die Lokale Gruppe: Milchstraße, Andromeda und ihre Begleiter",
                    wrap(FRAME_GALACTO + "\nTypen nach de Vaucouleurs, Entfernungen aus der "
                         "Literatur, gerundet."))


# --------------------------------------------------------------------------------------------
# The small sample map

def beispiel():
    """A tiny map that uses only systems, suns and planets, so that it loads everywhere."""
    root = El("sxmap", name="Beispiel", author=AUTHOR, version=VERSION, date=DATE,
              center="0,0,0", radius="10", home="Sol")
    root.add(El("system", name="Sol", position="0,0,0", priority="0", planets="8",
                children=[El("sun", name="Sol, Sonne", type="G2V", mass="1"),
                          El("planet", name="Erde", number="3", distance="149.6",
                             revolution="365.256", diameter="12756", mass="1")]))
    ac = by_key("alphacen")
    root.add(El("system", name="Alpha Centauri", position=fmt_vec(star_position(ac)),
                children=[El("sun", name="Alpha Centauri A", type="G2V", mass="1.079"),
                          El("sun", name="Alpha Centauri B", type="K1V", mass="0.909")]))
    si = by_key("sirius")
    root.add(El("system", name="Sirius", position=fmt_vec(star_position(si)),
                children=[El("sun", name="Sirius A", type="A1V", mass="2.063"),
                          El("sun", name="Sirius B", type="DA2", colorStr="weiß",
                             mass="1.018")]))
    return document(root, "Beispiel.sxmap", "Ein kleines Beispiel: die Sonne, Alpha Centauri "
                    "und Sirius", wrap(FRAME_HELIO))


def main():
    make_system_files()
    files = {
        "Sonnenumgebung.sxmap": sonnenumgebung(),
        "Nahsterne.sxlib": library(),
        "Nahbereich.sxmap": nahbereich_doc(nahbereich()),
        "Milchstrasse.sxmap": milchstrasse(),
        "LokaleGruppe.sxmap": lokale_gruppe(),
        "Beispiel.sxmap": beispiel(),
    }
    write_all(files)
    for name in sorted(list(files) + list(SYSTEM_FILES)):
        print(os.path.join(MAPS, name))


if __name__ == "__main__":
    main()
