"""The keys of the settings file astrava.sxcfg with their defaults, ranges and meaning."""

# (key, default, menu item or key that switches it, meaning)
BOOLS = [
    ("showNEWS", "true", "7", "Himmelsrichtungen N, E, W, S am Rand der Karte"),
    ("showCoordSys", "true", "1", "Koordinatensystem (Achsen)"),
    ("showRaster", "true", "2", "Raster in der Ebene der Karte"),
    ("showVolumes", "true", "Tab", "Volumina (Kugeln und Ellipsoide)"),
    ("showFilledVolumes", "true", "6", "Volumina ausgefüllt statt als Drahtmodell"),
    ("showLines", "true", "", "Linien der Karte"),
    ("showUplines", "true", "3", "Auflinien von den Objekten zur Ebene"),
    ("showLabels", "true", "4", "Beschriftungen"),
    ("showAllLabels", "false", "8", "alle Objekte beschriften"),
    ("showAlternativeLabels", "false", "9", "alternative Beschriftung (Sonnen- statt Weltname)"),
    ("showXtraLabels", "true", "?", "Sonderbeschriftungen: die freien Beschriftungen der Karte"),
    ("showHalos", "true", "5", "Halos um die Sterne"),
    ("showLegendVolumes", "false", "F5", "Legende für Volumina"),
    ("showLegendAffiliations", "false", "F6", "Legende für Zugehörigkeiten"),
    ("showInfoDisplay", "false", "", "derzeit ohne Wirkung"),
    ("showInfoDisplayInFlight", "true", "", "derzeit ohne Wirkung"),
    ("showTransparentScenery", "true", "0", "Sternwolken-Szenerie und ihr Dunst im Hintergrund"),
    ("showCloudGiants", "true", "Strg 0", "große Sternwolken"),
    ("showSkybox", "false", "B", "Skybox (Sternenhimmel im Hintergrund)"),
    ("showCrosshair", "false", "F", "Fadenkreuz am markierten Objekt"),
    ("holdDistLines", "false", "", "Distanzlinien beim Markieren eines anderen Objekts halten"),
    ("playSounds", "true", "F10", "Sounds"),
    ("playAmbient", "true", "F10", "ambiente Sounds"),
    ("gfxOverlayAlpha", "true", "", "Displays mit Alpha-Kanal zeichnen (aus: einfache Rahmen)"),
    ("gfxOverlaySticky", "false", "", "derzeit ohne Wirkung"),
    ("gfxOverlayCenter", "false", "", "Displays in der Bildmitte statt oben links"),
    ("gfxSafetyMode", "false", "Strg R", "Sicherheits-Modus der Grafik"),
    ("gfxVsync", "true", "", "Bildaufbau mit dem Bildschirm synchronisieren"),
    ("gfxStartFullScreen", "false", "", "im Vollbildschirm-Modus starten"),
    ("infoInfluence", "true", "", "Einflussbereiche im Info-Display nennen"),
    ("infoQuadrant", "false", "", "Sektor der Galaxis im Info-Display nennen"),
    ("windowMenu", "true", "", "Menüleiste im Fenster"),
    ("invertTravelModeY", "false", "", "Flugmodus: Auf und Ab vertauschen"),
    ("joystickOn", "false", "J", "Joystick oder Gamepad"),
]

# (key, default, minimum, maximum, meaning)
INTS = [
    ("stdPriority", "3", 0, 15, "Detailstufe beim Öffnen einer Karte"),
    ("subdivisions", "3", 0, 5, "Feinheit des feinsten Kugelnetzes"),
    ("gfxScreenWidth", "0", 0, 4096, "Breite im Vollbildschirm-Modus (0: wie der Desktop)"),
    ("gfxScreenHeight", "0", 0, 3072, "Höhe im Vollbildschirm-Modus (0: wie der Desktop)"),
    ("haloNumRays", "21", 0, 99, "Zahl der Strahlen im Halo"),
]

FLOATS = [
    ("volume", "1.0", "0.0", "2.0", "Lautstärke"),
    ("fontSizeFactor", "1.0", "0.5", "2.0", "Schriftgröße (Faktor)"),
    ("speedGotoSystem", "1.0", "0.1", "10.0", "Geschwindigkeit der Fahrt zu einem Objekt"),
    ("speedScreenSaver", "1.0", "0.1", "10.0", "Geschwindigkeit des Bildschirmschoners"),
    ("imageSizeFactor", "1.0", "0.5", "2.0", "Größe der Bilder in den Displays (Faktor)"),
    ("speedCursorKeys", "1.0", "0.1", "10.0", "Geschwindigkeit der Pfeiltasten"),
    ("speedTravelMode", "1.0", "0.1", "10.0", "Geschwindigkeit im Flugmodus"),
]

# (key, default, meaning)
TEXTS = [
    ("fontNormal", "Arial", "Schrift der Beschriftungen"),
    ("fontDisplay", "Verdana", "Schrift der Displays"),
    ("axisMap", "", "Joystick: Quellen der vier Achsen, dazu der Hat (4 oder 5 Zeichen)"),
    ("buttonMap", "", "Joystick: Aktion je Knopf, 0 bis C"),
]

BOOL_NAMES = [k for k, *_ in BOOLS]
