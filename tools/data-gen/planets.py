"""Planets and moons of the systems that ship as system files.

Values are written as the documents take them: distances in millions of km (or with the unit
AE), periods in days, diameters in km, rotation in hours (negative: retrograde), masses in Earth
masses (or in kg with the unit), angles in degrees with the degree sign, temperatures in degrees
Celsius (a number without unit).

Solar system: NASA planetary and lunar fact sheets (semi-major axis, sidereal period,
eccentricity, inclination to the ecliptic, equatorial diameter, sidereal rotation, obliquity,
surface gravity at the equator, mean temperature at the surface or at 1 bar). Moon numbers count
all known moons outward from the planet (Io is Jupiter's fifth).
"""

DEG = "\u00b0"


def a(value):
    return f"{value}{DEG}"


# name -> attributes in document order; 'moons_list' and 'lists' are handled by the generator
SUN_SOL = dict(name="Sol, Sonne", type="G2V", diameter="1.3927", temperature="5772 K",
               mass="1", rotation="609.12",
               comment="Ein gewöhnlicher Hauptreihenstern, 4,6 Milliarden Jahre alt.")

INNER = [
    dict(name="Merkur", number="1", type="Gesteinsplanet", moons="0", distance="57.909",
         eccentricity="0.2056", inclination=a("7.004"), revolution="87.969", diameter="4879",
         rotation="1407.6", gravity="0.377", obliquity=a("0.034"), mass="0.0553",
         temperature_min="-173", temperature_max="427", temperature_avg="167",
         atmosphere="-",
         comment="Der sonnennächste Planet dreht sich in zwei Umläufen dreimal um sich selbst."),
    dict(name="Venus", number="2", type="Gesteinsplanet", moons="0", distance="108.210",
         eccentricity="0.0068", inclination=a("3.395"), revolution="224.701", diameter="12104",
         rotation="-5832.5", gravity="0.904", obliquity=a("177.36"), mass="0.815",
         temperature_avg="464",
         atmosphere="Kohlendioxid 96,5 %, Stickstoff 3,5 %; Druck 92 bar", heightMax="11000",
         lists=dict(mountains="Maxwell Montes"),
         comment="Der Treibhauseffekt der dichten Atmosphäre macht Venus heißer als Merkur."),
    dict(name="Erde, Terra", number="3", type="Gesteinsplanet", moons="1", distance="149.598",
         eccentricity="0.0167", revolution="365.256", diameter="12756", rotation="23.9345",
         gravity="1", obliquity=a("23.44"), mass="1", temperature_min="-89.2",
         temperature_max="56.7", temperature_avg="15",
         atmosphere="Stickstoff 78 %, Sauerstoff 21 %, Argon 0,9 %; Druck 1 bar",
         heightMax="8849", mainworld="true",
         lists=dict(
             continents="Afrika, Antarktika, Asien, Australien, Europa, Nordamerika, Südamerika",
             oceans="Pazifischer Ozean, Atlantischer Ozean, Indischer Ozean, Südlicher Ozean, "
                    "Arktischer Ozean",
             streams="Nil, Amazonas, Jangtsekiang, Mississippi, Jenissei, Donau, Rhein",
             mountains="Himalaya, Anden, Rocky Mountains, Alpen, Ural, Kaukasus",
             cities="Tokio, Delhi, Shanghai, São Paulo, Mexiko-Stadt, Kairo, Berlin, Wien"),
         comment="Der einzige Planet, auf dem Leben bekannt ist. Drei Viertel der Oberfläche "
                 "sind von Wasser bedeckt.",
         moons_list=[
             dict(name="Mond, Luna", number="1", type="Gesteinsmond", distance="0.3844",
                  eccentricity="0.0549", inclination=a("5.145"), revolution="27.3217",
                  diameter="3474.8", rotation="655.72", gravity="0.165", obliquity=a("6.68"),
                  mass="0.0123", temperature_min="-173", temperature_max="127", atmosphere="-",
                  heightMax="10786",
                  lists=dict(oceans="Mare Imbrium, Mare Serenitatis, Mare Tranquillitatis, "
                                    "Oceanus Procellarum",
                             mountains="Montes Apenninus, Montes Caucasus"),
                  comment="Der Mond wendet der Erde stets dieselbe Seite zu."),
         ]),
    dict(name="Mars", number="4", type="Gesteinsplanet", moons="2", distance="227.956",
         eccentricity="0.0935", inclination=a("1.848"), revolution="686.980", diameter="6792",
         rotation="24.6229", gravity="0.378", obliquity=a("25.19"), mass="0.107",
         temperature_min="-143", temperature_max="35", temperature_avg="-65",
         atmosphere="Kohlendioxid 95 %, Stickstoff 2,8 %, Argon 2 %; Druck 0,006 bar",
         heightMax="21900",
         lists=dict(mountains="Olympus Mons, Tharsis Montes, Elysium Mons"),
         comment="Olympus Mons ist der höchste Vulkan des Sonnensystems.",
         moons_list=[
             dict(name="Phobos", number="1", type="Gesteinsmond", distance="0.009376",
                  eccentricity="0.0151", revolution="0.31891", diameter="22.2",
                  rotation="7.65384", mass="1.0659e16 kg"),
             dict(name="Deimos", number="2", type="Gesteinsmond", distance="0.023463",
                  eccentricity="0.00033", revolution="1.26244", diameter="12.4",
                  rotation="30.29856", mass="1.4762e15 kg"),
         ]),
]

OUTER = [
    dict(name="Jupiter", number="5", type="Gasriese", moons="95", distance="778.479",
         eccentricity="0.0487", inclination=a("1.304"), revolution="4332.589",
         diameter="142984", rotation="9.925", gravity="2.528", obliquity=a("3.13"),
         mass="317.8", temperature_avg="-110",
         atmosphere="Wasserstoff 90 %, Helium 10 %",
         comment="Der größte Planet; der Große Rote Fleck ist ein Wirbelsturm, der seit "
                 "Jahrhunderten beobachtet wird. Monde: Stand 2024.",
         moons_list=[
             dict(name="Io", number="5", type="Vulkanmond", distance="0.4217",
                  eccentricity="0.0041", revolution="1.769138", diameter="3643.2",
                  rotation="42.45931", mass="8.9319e22 kg", temperature_avg="-143",
                  atmosphere="Schwefeldioxid, sehr dünn",
                  comment="Der vulkanisch aktivste Körper des Sonnensystems."),
             dict(name="Europa", number="6", type="Eismond", distance="0.6709",
                  eccentricity="0.009", revolution="3.551181", diameter="3121.6",
                  rotation="85.22834", mass="4.7998e22 kg", temperature_avg="-171",
                  atmosphere="Sauerstoff, sehr dünn",
                  comment="Unter dem Eispanzer liegt ein Ozean aus flüssigem Wasser."),
             dict(name="Ganymed", number="7", type="Eismond", distance="1.0704",
                  eccentricity="0.0013", revolution="7.154553", diameter="5268.2",
                  rotation="171.70927", mass="1.4819e23 kg",
                  comment="Der größte Mond des Sonnensystems, größer als Merkur."),
             dict(name="Kallisto", number="8", type="Eismond", distance="1.8827",
                  eccentricity="0.0074", revolution="16.689018", diameter="4820.6",
                  rotation="400.53643", mass="1.0759e23 kg"),
         ]),
    dict(name="Saturn", number="6", type="Gasriese", moons="146", distance="1432.041",
         eccentricity="0.0520", inclination=a("2.486"), revolution="10755.699",
         diameter="120536", rotation="10.656", gravity="1.065", obliquity=a("26.73"),
         mass="95.16", temperature_avg="-140",
         atmosphere="Wasserstoff 96 %, Helium 3 %",
         comment="Der Planet mit dem auffälligsten Ringsystem. Monde: Stand 2024.",
         moons_list=[
             dict(name="Mimas", type="Eismond", distance="0.185539", eccentricity="0.0196",
                  revolution="0.942422", diameter="396.4", rotation="22.61813",
                  mass="3.7493e19 kg"),
             dict(name="Enceladus", type="Eismond", distance="0.237948", eccentricity="0.0047",
                  revolution="1.370218", diameter="504.2", rotation="32.88523",
                  mass="1.08022e20 kg",
                  comment="Aus Spalten am Südpol schießen Fontänen aus Wasserdampf und Eis."),
             dict(name="Tethys", type="Eismond", distance="0.294619", eccentricity="0.0001",
                  revolution="1.887802", diameter="1062.2", rotation="45.30725",
                  mass="6.17449e20 kg"),
             dict(name="Dione", type="Eismond", distance="0.377396", eccentricity="0.0022",
                  revolution="2.736915", diameter="1122.8", rotation="65.68596",
                  mass="1.095452e21 kg"),
             dict(name="Rhea", type="Eismond", distance="0.527108", eccentricity="0.0013",
                  revolution="4.518212", diameter="1527.6", rotation="108.43709",
                  mass="2.306518e21 kg"),
             dict(name="Titan", type="Eismond", distance="1.22187", eccentricity="0.0288",
                  revolution="15.945", diameter="5149.5", rotation="382.68",
                  mass="1.3452e23 kg", temperature_avg="-179.5",
                  atmosphere="Stickstoff 95 %, Methan 5 %; Druck 1,5 bar",
                  lists=dict(oceans="Kraken Mare, Ligeia Mare, Punga Mare",
                             streams="Vid Flumina"),
                  comment="Der einzige Mond mit dichter Atmosphäre; auf seiner Oberfläche "
                          "liegen Seen aus flüssigem Methan und Ethan."),
             dict(name="Iapetus", type="Eismond", distance="3.56082", eccentricity="0.0286",
                  revolution="79.3215", diameter="1468.6", rotation="1903.716",
                  mass="1.805635e21 kg",
                  comment="Eine Hälfte ist hell wie Schnee, die andere dunkel wie Kohle."),
         ]),
    dict(name="Uranus", number="7", type="Eisriese", moons="28", distance="2867.043",
         eccentricity="0.0469", inclination=a("0.770"), revolution="30685.4",
         diameter="51118", rotation="-17.24", gravity="0.904", obliquity=a("97.77"),
         mass="14.54", temperature_avg="-195",
         atmosphere="Wasserstoff 83 %, Helium 15 %, Methan 2 %",
         comment="Seine Achse liegt fast in der Bahnebene. Monde: Stand 2024.",
         moons_list=[
             dict(name="Miranda", type="Eismond", distance="0.12939", eccentricity="0.0013",
                  revolution="1.413479", diameter="471.6", rotation="33.9235",
                  mass="6.4e19 kg"),
             dict(name="Ariel", type="Eismond", distance="0.1909", eccentricity="0.0012",
                  revolution="2.520379", diameter="1157.8", rotation="60.4891",
                  mass="1.251e21 kg"),
             dict(name="Umbriel", type="Eismond", distance="0.266", eccentricity="0.0039",
                  revolution="4.144177", diameter="1169.4", rotation="99.46025",
                  mass="1.275e21 kg"),
             dict(name="Titania", type="Eismond", distance="0.43591", eccentricity="0.0011",
                  revolution="8.705872", diameter="1576.8", rotation="208.94093",
                  mass="3.4e21 kg"),
             dict(name="Oberon", type="Eismond", distance="0.58352", eccentricity="0.0014",
                  revolution="13.463239", diameter="1522.8", rotation="323.11774",
                  mass="3.076e21 kg"),
         ]),
    dict(name="Neptun", number="8", type="Eisriese", moons="16", distance="4514.953",
         eccentricity="0.0097", inclination=a("1.770"), revolution="60189", diameter="49528",
         rotation="16.11", gravity="1.137", obliquity=a("28.32"), mass="17.15",
         temperature_avg="-200",
         atmosphere="Wasserstoff 80 %, Helium 19 %, Methan 1,5 %",
         comment="Der äußerste Planet, 1846 nach Berechnungen aus der Bahn des Uranus "
                 "gefunden. Monde: Stand 2024.",
         moons_list=[
             dict(name="Triton", type="Eismond", distance="0.354759", eccentricity="0.000016",
                  revolution="5.876854", diameter="2706.8", rotation="141.0445",
                  mass="2.139e22 kg", temperature_avg="-235",
                  atmosphere="Stickstoff, sehr dünn",
                  comment="Umläuft Neptun rückläufig; vermutlich ein eingefangener Körper "
                          "aus dem Kuipergürtel."),
             dict(name="Nereid", type="Eismond", distance="5.513818", eccentricity="0.7507",
                  revolution="360.1362", diameter="340", rotation="11.594",
                  comment="Einer der Monde mit der am stärksten elliptischen Bahn."),
         ]),
]

PROXIMA = dict(
    names="Proxima Centauri, Alpha Centauri C",
    suns=[dict(name="Proxima Centauri, Alpha Centauri C", type="M5.5Ve", colorStr="rot",
               diameter="0.2148", temperature="3042 K", mass="0.1221", rotation="1992",
               comment="Ein Flare-Stern; er umläuft Alpha Centauri A und B in etwa 550 000 "
                       "Jahren in 13 000 AE Abstand.")],
    planets_count="2",
    planets=[
        dict(name="Proxima Centauri d, Proxima d", number="1", type="Gesteinsplanet",
             distance="0.02885 AE", revolution="5.122", mass="0.26",
             comment="Entdeckt 2022; Mindestmasse."),
        dict(name="Proxima Centauri b, Proxima b", number="2", type="Gesteinsplanet",
             distance="0.04857 AE", revolution="11.1868", mass="1.07",
             comment="Entdeckt 2016; liegt in der habitablen Zone. Mindestmasse."),
    ])

EPSILON_ERIDANI = dict(
    names="Epsilon Eridani, Ran",
    suns=[dict(name="Epsilon Eridani, Ran", type="K2V", diameter="1.024",
               temperature="5084 K", mass="0.82", rotation="268.8",
               comment="Ein junger Stern von etwa 500 Millionen Jahren, umgeben von zwei "
                       "Staubgürteln.")],
    planets_count="1",
    planets=[
        dict(name="Ægir, Epsilon Eridani b", number="1", type="Gasriese",
             distance="3.53 AE", eccentricity="0.055", revolution="2692", mass="200",
             comment="Ein Jupiter-ähnlicher Planet (etwa 0,63 Jupitermassen)."),
    ])

TAU_CETI = dict(
    names="Tau Ceti",
    suns=[dict(name="Tau Ceti", type="G8V", diameter="1.104", temperature="5344 K",
               mass="0.783",
               comment="Der nächste einzelne sonnenähnliche Stern; arm an schweren Elementen.")],
    planets_count="4",
    planets=[
        dict(name="Tau Ceti g", number="1", type="Gesteinsplanet", distance="0.133 AE",
             revolution="20", mass="1.75", comment="Kandidat (2017); Mindestmasse."),
        dict(name="Tau Ceti h", number="2", type="Gesteinsplanet", distance="0.243 AE",
             revolution="49.41", mass="1.83", comment="Kandidat (2017); Mindestmasse."),
        dict(name="Tau Ceti e", number="3", type="Supererde", distance="0.538 AE",
             revolution="162.87", mass="3.93",
             comment="Kandidat (2017); Mindestmasse; am inneren Rand der habitablen Zone."),
        dict(name="Tau Ceti f", number="4", type="Supererde", distance="1.334 AE",
             revolution="636.13", mass="3.93",
             comment="Kandidat (2017); Mindestmasse; am äußeren Rand der habitablen Zone."),
    ])

GLIESE_876 = dict(
    names="Gliese 876",
    suns=[dict(name="Gliese 876", type="M4V", mass="0.37")],
    planets_count="4",
    planets=[
        dict(name="Gliese 876 d", number="1", type="Supererde", distance="0.0208 AE",
             eccentricity="0.207", revolution="1.93778", mass="6.83"),
        dict(name="Gliese 876 c", number="2", type="Gasriese", distance="0.1296 AE",
             eccentricity="0.2562", revolution="30.0881", mass="227"),
        dict(name="Gliese 876 b", number="3", type="Gasriese", distance="0.2083 AE",
             eccentricity="0.0324", revolution="61.1166", mass="723",
             comment="Die Planeten c, b und e stehen in der Bahnresonanz 1 : 2 : 4."),
        dict(name="Gliese 876 e", number="4", type="Eisriese", distance="0.3343 AE",
             eccentricity="0.055", revolution="124.26", mass="14.6"),
    ])
