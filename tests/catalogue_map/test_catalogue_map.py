"""The catalogue map tool on a small catalogue in the format of kstars-data's stars.dat: which
stars it takes, in which order, under which names and where; the map it writes must load
without a message."""

import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURE = os.path.join(HERE, "data", "stars.dat")
TOOL = os.environ.get("CATALOGUE_MAP", os.path.join(HERE, "..", "..", "tools", "catalogue-map", "catalogue_map.py"))
CHECK = os.environ.get("ASTRAVA_CHECK", "")


def run_tool(*args):
    return subprocess.run([sys.executable, TOOL, *args], capture_output=True, text=True, encoding="utf-8")


class CatalogueMapTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.out = os.path.join(self.folder.name, "Katalog.sxmap")

    def tearDown(self):
        self.folder.cleanup()

    def make(self, *options):
        result = run_tool("--catalogue", FIXTURE, *options, self.out)
        self.assertEqual(result.returncode, 0, result.stderr)
        with open(self.out, encoding="latin-1") as f:
            return f.read()

    def systems(self, text):
        """(name, position) of every system, in document order."""
        found = []
        for line in text.splitlines():
            line = line.strip()
            if line.startswith("<system "):
                name = line.split('name="', 1)[1].split('"', 1)[0]
                position = line.split('position="', 1)[1].split('"', 1)[0]
                found.append((name, position))
        return found

    def test_selection_order_and_names(self):
        cases = [
            # options, the systems after the Sun, nearest first
            ((), ["Rigel Kentaurus, alp1 Cen", "HT 110320.2+355812", "Sirius, alp CMa", "HT 182052.0+100000",
                  "HT 053642.0-031739", "psi2 Ori"]),
            (("--distance", "10"), ["Rigel Kentaurus, alp1 Cen", "HT 110320.2+355812", "Sirius, alp CMa"]),
            (("--count", "2"), ["Rigel Kentaurus, alp1 Cen", "HT 110320.2+355812"]),
            (("--distance", "100", "--count", "10"), ["Rigel Kentaurus, alp1 Cen", "HT 110320.2+355812",
                                                       "Sirius, alp CMa", "HT 182052.0+100000"]),
            (("--count", "0"), []),
        ]
        for options, expected in cases:
            with self.subTest(options=options):
                names = [name for name, _ in self.systems(self.make(*options))]
                # The Sun is the home of every map; stars without a parallax (xi UMa) are left out, and
                # a catalogue name that is taken already ("Sol") gives way to the position's name.
                self.assertEqual(names, ["Sol"] + expected)

    def test_positions_types_and_comments(self):
        text = self.make()
        positions = dict(self.systems(text))
        # Heliocentric galactic light years, as in the shipped maps.
        self.assertEqual(positions["Sirius, alp CMa"], "-5.77,-6.238,-1.329")
        self.assertEqual(positions["Rigel Kentaurus, alp1 Cen"], "3.147,-3.067,-0.052")
        self.assertIn('<sun name="Sirius" type="A0"/>', text)
        self.assertIn('<sun name="HT 110320.2+355812" type="M"/>', text)  # the unsure subclass dropped
        self.assertIn('comment="Scheinbare Helligkeit -1,44 mag, Farbindex B-V 0,01, Parallaxe 379,2 mas. '
                      'Doppel- oder Mehrfachstern."', text)
        self.assertIn('radius="1419"', text)

    @unittest.skipUnless(CHECK, "ASTRAVA_CHECK names no checker")
    def test_map_loads_without_a_message(self):
        for options in [(), ("--distance", "10")]:
            with self.subTest(options=options):
                self.make(*options)
                result = subprocess.run([CHECK, "map", self.out], capture_output=True)
                self.assertEqual(result.returncode, 0, result.stdout)
                lines = result.stdout.decode("utf-8").splitlines()
                # The opening line, one blank line, then the map's information: nothing was reported.
                self.assertTrue(lines[0].startswith("\u00d6ffne "), lines)
                self.assertEqual(lines[1:3], ["", "=== info"])

    def test_failures(self):
        bad = os.path.join(self.folder.name, "bad.dat")
        with open(bad, "w", encoding="latin-1") as f:
            f.write("# header\n064508.92 -164258.0 -000546.0-001223.1xxxxx.x -1.4400.01A0 1\n")
        cases = [
            (("--catalogue", os.path.join(self.folder.name, "fehlt.dat")), "kstars-data"),
            (("--catalogue", bad), "Zeile 2: Parallaxe ist keine Zahl"),
        ]
        for options, message in cases:
            with self.subTest(options=options):
                result = run_tool(*options, self.out)
                self.assertEqual(result.returncode, 1)
                self.assertIn(message, result.stderr)
                self.assertFalse(os.path.exists(self.out))
        for options in [("--distance", "0"), ("--count", "-1")]:
            with self.subTest(options=options):
                self.assertEqual(run_tool("--catalogue", FIXTURE, *options, self.out).returncode, 2)


if __name__ == "__main__":
    unittest.main()
