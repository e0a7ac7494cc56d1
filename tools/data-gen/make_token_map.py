#!/usr/bin/env python3
"""Writes data/Maps/Geheimroute.sxmap, a map whose secret places are given as encoded positions.

    python3 tools/data-gen/make_token_map.py [DATA_DIR]

The 43-character tokens come from the checker (`astrava-check encode-position X,Y,Z`); the
program is taken from $ASTRAVA_CHECK, else from build/astrava-check of the repository.
"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import make_maps as M  # noqa: E402
from astro import fmt_vec  # noqa: E402
from docxml import El, Text, Raw, Comment, document, write  # noqa: E402

CHECK = os.environ.get("ASTRAVA_CHECK", os.path.join(M.ROOT, "build", "astrava-check"))


def token(position):
    text = fmt_vec(position, 2)
    out = subprocess.run([CHECK, "encode-position", text], check=True, capture_output=True,
                         text=True).stdout.strip()
    back = subprocess.run([CHECK, "decode-position", out], check=True, capture_output=True,
                          text=True).stdout.strip()
    expect = [float(c) for c in text.split(",")]
    got = [float(c) for c in back.split(",")]
    if len(out) != 43 or any(abs(a - b) > 1e-3 for a, b in zip(expect, got)):
        sys.exit(f"encode-position gave {out!r} for {text}, which decodes to {back}")
    return out


def lerp(p, q, t, lift=(0.0, 0.0, 0.0)):
    return tuple(a + (b - a) * t + d for a, b, d in zip(p, q, lift))


def main():
    star = {k: M.star_position(M.by_key(k)) for k in ("alphacen", "barnard", "wolf359",
                                                       "lalande", "ross154", "sirius")}
    sol = (0.0, 0.0, 0.0)
    places = {
        "Station Nebelhorn": lerp(sol, star["barnard"], 0.45, (0.6, -0.8, 0.9)),
        "Depot Kalte Asche": lerp(star["barnard"], star["ross154"], 0.5, (-0.7, 0.5, -0.6)),
        "Treffpunkt Rabenflug": lerp(sol, star["alphacen"], 0.6, (0.4, 0.9, -0.7)),
        "Relais Schattenmond": lerp(star["wolf359"], star["lalande"], 0.5, (0.8, -0.6, 0.5)),
    }
    blockade = lerp(sol, star["sirius"], 0.55, (0.0, 0.0, 0.6))
    tokens = {name: token(p) for name, p in places.items()}
    blockade_token = token(blockade)
    mine_points = [lerp(sol, star["ross154"], t, (0.3 * i, -0.2 * i, 0.1 * i))
                   for i, t in enumerate((0.3, 0.42, 0.55))]

    root = El("sxmap", name="Die geheime Route", author=M.AUTHOR, version=M.VERSION,
              date=M.DATE, center="Sol", radius="11", rasterWidth="1", home="Sol",
              focus=tokens["Station Nebelhorn"], view="16, 2.2, 0.5", labelFactor="3",
              sceneryLevel="2", colors="#ff8040")
    root.add(El("library", file="Nahsterne.sxlib"))
    root.add(El("splash", children=[Raw(
        "<b>Die geheime Route</b><p/>Eine erfundene Schmugglerroute zwischen den nächsten "
        "Sternen. Die Orte der Verstecke stehen in der Karte nicht als Zahlen, sondern "
        "als verschlüsselte Positionen; wer die Datei liest, erfährt sie nicht.<p/>"
        "Das Skript im Menü <i>Aktionen</i> fliegt die Route ab.")]))
    root.add(El("system", file="Sol.sxsys", priority="0"))
    for name in ("Alpha Centauri", "Barnards Pfeilstern", "Wolf 359", "Lalande 21185",
                 "Ross 154", "Sirius"):
        root.add(El("system", lookup=name, priority="2"))
    root.add(Comment("Verstecke: Raumknoten an verschlüsselten Positionen"))
    for name, tok in tokens.items():
        root.add(El("system", name=name, position=tok, marker="raumknoten", priority="1",
                    affiliation="Schmuggler", comment="Ein Versteck der Schmuggler."))
    root.add(Comment("Die Route: Linien zwischen benannten Orten und zu einer verschlüsselten "
                     "Position"))
    route = ["Sol", "Treffpunkt Rabenflug", "Alpha Centauri"]
    for a, b in zip(route, route[1:]):
        root.add(El("line", **{"from": a}, to=b, color="#a0ff8040"))
    for a, b in (("Sol", "Station Nebelhorn"), ("Station Nebelhorn", "Barnards Pfeilstern"),
                 ("Barnards Pfeilstern", "Depot Kalte Asche"), ("Depot Kalte Asche", "Ross 154"),
                 ("Sol", "Relais Schattenmond"), ("Relais Schattenmond", "Lalande 21185")):
        root.add(El("line", **{"from": a}, to=b, color="#a0ff8040", subdivisions="2"))
    root.add(El("line", **{"from": "Sol"}, to=blockade_token, color="#a0ff3030"))
    root.add(El("sphere", name="Sperrzone", label="Sperrzone der Patrouille",
                center=blockade_token, radius="1.2", color="#90ff3030"))
    root.add(El("label", name="Blockade", text="Blockade", position=blockade_token,
                translate="0,0,-1.4", color="#ff8080", size="0.9"))
    root.add(El("scenery", name="Minenfeld", **{"class": "discrete"}, variation="0.4,0.4,0.4",
                density="6,4,2", clouds="false", children=[Text(
                    " ".join(token(p) for p in mine_points) + " "
                    + fmt_vec(lerp(sol, star["ross154"], 0.65), 2))]))
    s = El("script", name="Der Weg der Schmuggler")
    s.add(El("text", title="Der Weg der Schmuggler", period="5", children=[Text(
        "Von der Sonne über die Verstecke zu Barnards Pfeilstern und Ross 154.")]))
    for name in ("Station Nebelhorn", "Barnards Pfeilstern", "Depot Kalte Asche", "Ross 154"):
        s.add(El("mark", object=name, info="true"))
        s.add(El("move", lookat=name, camera="*", dist="1.5", period="3.5"))
        s.add(El("wait", period="2.5"))
    s.add(El("mark"))
    s.add(El("move", lookat=blockade_token, camera="*", dist="4", period="3"))
    s.add(El("text", title="Sperrzone", period="6", children=[Text(
        "Die Patrouille sperrt den Weg nach Sirius.")]))
    s.add(El("move", lookat="Sol", camera="*", dist="16", period="4"))
    root.add(s)
    text = document(root, "Geheimroute.sxmap",
                    "Eine erfundene Schmugglerroute mit verschlüsselten Positionen",
                    M.wrap(M.FRAME_HELIO + "\nDie Verstecke stehen als verschlüsselte "
                           "Positionen (43 Zeichen) in der Datei; erzeugt mit "
                           "astrava-check encode-position X,Y,Z."))
    write(os.path.join(M.MAPS, "Geheimroute.sxmap"), text)
    print(os.path.join(M.MAPS, "Geheimroute.sxmap"))


if __name__ == "__main__":
    main()
