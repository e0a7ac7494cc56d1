#!/usr/bin/env python3
"""Writes data/astrava.sxcfg: a settings file that changes nothing, but lists every key with its
default and range in comments, ready to be uncommented.

    python3 tools/data-gen/make_config.py [DATA_DIR]
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import settings_keys as K  # noqa: E402
from docxml import write  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DATA = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "data")


def german(number_text):
    return number_text.replace(".", ",")


def entry(tag, key, value, note):
    element = f'<{tag} name="{key}">{value}</{tag}>'
    return f"  <!-- {element:<58} {note} -->"


def main():
    out = ['<?xml version="1.0" encoding="iso-8859-1"?>',
           "<!-- astrava.sxcfg",
           "     Einstellungen von Astrava. Diese Datei ändert nichts: jede Einstellung steht",
           "     mit ihrem Standardwert als Kommentar darin. Um eine Einstellung zu ändern,",
           "     nehmen Sie die Kommentarzeichen um ihre Zeile weg und tragen den Wert ein.",
           "",
           "     Schreibweise: <bool name=\"Schlüssel\">true</bool> (auch boolean; Werte true,",
           "     false, yes, no, on, off, klein geschrieben), <int> oder <integer> für ganze",
           "     Zahlen, <float> für Zahlen mit Dezimalpunkt, <string> für Texte. Groß- und",
           "     Kleinschreibung der Schlüssel zählt. Astrava liest die Datei nur beim Start",
           "     und schreibt sie nie. Eine Karte kann einige Einstellungen für sich",
           "     überschreiben (siehe Handbuch).",
           "-->",
           "<config>",
           "  <!-- Ein/aus-Einstellungen (Standardwert in der Zeile; in Klammern die Taste) -->"]
    for key, default, switch, note in K.BOOLS:
        hint = f"{note}" + (f" (Taste {switch})" if switch else "")
        out.append(entry("bool", key, default, hint))
    out.append("")
    out.append("  <!-- Ganze Zahlen (Bereich in der Zeile) -->")
    for key, default, lo, hi, note in K.INTS:
        out.append(entry("int", key, default, f"{lo} bis {hi}: {note}"))
    out.append("")
    out.append("  <!-- Zahlen mit Dezimalpunkt (Bereich in der Zeile) -->")
    for key, default, lo, hi, note in K.FLOATS:
        out.append(entry("float", key, default, f"{german(lo)} bis {german(hi)}: {note}"))
    out.append("")
    out.append("  <!-- Texte. axisMap und buttonMap sind leer voreingestellt; ein leerer Text")
    out.append("       lässt sich hier nicht eintragen, die Zeilen zeigen nur die Form. -->")
    for key, default, note in K.TEXTS:
        value = default if default else {"axisMap": "0153", "buttonMap": "123456789ABC"}[key]
        standard = f"Standard {default}" if default else "Standard leer, Beispielwert"
        out.append(entry("string", key, value, f"{standard}; {note}"))
    out.append("</config>")
    text = "\n".join(out) + "\n"
    write(os.path.join(DATA, "astrava.sxcfg"), text)
    print(os.path.join(DATA, "astrava.sxcfg"))


if __name__ == "__main__":
    main()
