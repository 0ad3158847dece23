#!/usr/bin/env python3
"""Writes a made-up year of deaths in a form INSEE publishes, with the four
reference tables that go beside it. Every person, commune and label is
invented from syllables; the same seed always gives the same bytes.

    bench/genere_deces.py [--actes N] [--communes M] [--graine S] [--nom FICHIER]
                          [--forme points-virgules|largeur-fixe] DOSSIER

The deaths file is UTF-8 with CR LF line ends, one line per death, sorted by
death month and then by death place code. In the semicolon form (the default)
a header line comes first and each line holds nine double-quoted fields; in
the fixed-width form (INSEE's own download) there is no header line and the
nine fields stand at fixed character positions, padded with spaces. It holds
what real files hold now and then: a few malformed lines, dates too short to
convert, places missing from the tables, births abroad with their country,
and legacy birth place codes (20xxx for Corsica, 750xx for the old Seine,
78xxx for the old Seine-et-Oise) that the legacy tables turn into current
codes. The same seed gives the same records in both forms. The tables are
Windows-1252, one entry a line.
"""

import argparse
import bisect
import calendar
import itertools
import os
import random
import sys

ENTETE = '"nomprenom";"sexe";"datenaiss";"lieunaiss";"commnaiss";"paysnaiss";"datedeces";"lieudeces";"actedeces"'
# Widths of the nine fields in the fixed-width form, in characters.
LARGEURS = (80, 1, 8, 5, 30, 30, 8, 5, 9)

# Department codes as the communes table carries them. Corsica has two, the
# overseas departments three digits; 987 and 988 sort after "980", so births
# there are written like births abroad.
DEPARTEMENTS = (
    [f"{d:02d}" for d in range(1, 20)] + ["2A", "2B"] + [f"{d:02d}" for d in range(21, 96)]
    + ["971", "972", "973", "974", "976", "987", "988"]
)
DEPT_ETRANGER = "99"  # countries: dept "99" sorts after "980"

# Countries of birth, as the deaths file writes them (upper case, no accents).
PAYS = [
    "ALGERIE", "MAROC", "TUNISIE", "ITALIE", "ESPAGNE", "PORTUGAL", "BELGIQUE", "ALLEMAGNE",
    "POLOGNE", "SUISSE", "VIET NAM", "TURQUIE", "SENEGAL", "MALI", "CAMBODGE", "ROYAUME-UNI",
    "PAYS-BAS", "LUXEMBOURG", "ROUMANIE", "ARMENIE", "LIBAN", "EGYPTE", "MADAGASCAR", "CAMEROUN",
    "COTE D'IVOIRE", "HAITI", "CHINE", "LAOS", "GRECE", "HONGRIE", "SERBIE", "MAURICE",
    "COMORES", "TOGO", "BENIN", "GUINEE", "CONGO", "ARGENTINE", "CANADA", "AUTRICHE",
]

# Syllables for invented names. Place names are written with their accents
# (all of them exist in Windows-1252); surnames are upper case.
DEBUTS_LIEU = [
    "Ber", "Cham", "Fon", "Mar", "Val", "Roch", "Beaum", "Cour", "Mont", "Lan", "Saul", "Pr",
    "Vér", "Cl", "Bel", "Gris", "Lour", "Ter", "Vill", "Chât", "Brév", "Sér", "Rom", "Aub",
    "Germ", "Esc", "Orgn", "Tréf", "Haut", "Quinc", "Neuv", "Bourg", "Corm", "Évr", "Ist", "Ambl",
]
VOYELLES = ["e", "i", "a", "o", "é", "au", "ou", "an", "en", "y"]
FINS_VOYELLE = [
    "ac", "ieu", "eux", "ay", "ières", "agne", "erre", "ond", "ans", "ès", "ot", "oux", "ais",
    "in", "oz", "ône", "ûre", "elle", "ëlle", "igny",
]
FINS_CONSONNE = ["ville", "court", "mont", "bourg", "gny", "lieu", "nac", "ssac", "tel", "çon", "heim", "vaux"]
ARTICLES = ["Le ", "La ", "Les "]
LIAISONS = ["-sur-", "-en-", "-lès-", "-de-", "-sous-"]

DEBUTS_NOM = [
    "BER", "CHA", "DU", "LA", "MO", "RI", "GA", "PE", "FON", "BOU", "MAR", "VIL", "ROU", "THÉ",
    "LÉ", "FAU", "GRÉ", "LE", "DE", "MÉ", "CO", "BA", "TRO", "GUI", "NO", "PLA", "SER", "VAU",
]
MILIEUX_NOM = ["", "", "R", "L", "N", "BR", "CH", "TR", "SS", "G", "V", "M", "D"]
FINS_NOM = [
    "AUD", "ET", "IN", "OT", "ARD", "IER", "EAU", "ON", "ÈRE", "AND", "AUX", "EL", "OUX",
    "ARDIN", "ELIN", "ASSE", "Y", "IÉ", "ONNET", "ÔME", "EC", "IC", "ANT", "OIS", "ÇON",
]

PRENOMS_HOMMES = [
    "JEAN", "PIERRE", "LOUIS", "ANDRÉ", "RENÉ", "GÉRARD", "MICHEL", "JACQUES", "ROGER", "MARCEL",
    "HENRI", "PAUL", "JOSEPH", "FRANÇOIS", "GEORGES", "BERNARD", "CLAUDE", "ROBERT", "JÉRÔME",
    "NOËL", "LUCIEN", "ÉMILE", "ALBERT", "RAYMOND", "JEAN-PIERRE", "JEAN-CLAUDE", "JOSÉ",
]
PRENOMS_FEMMES = [
    "MARIE", "JEANNE", "ANNE", "HÉLÈNE", "FRANÇOISE", "GENEVIÈVE", "THÉRÈSE", "AGNÈS",
    "SUZANNE", "MADELEINE", "LOUISE", "ODETTE", "YVONNE", "GERMAINE", "MONIQUE", "JACQUELINE",
    "DENISE", "SIMONE", "CÉCILE", "BÉATRICE", "RENÉE", "MARIE-THÉRÈSE", "ANNE-MARIE", "NOÉMIE",
]

# Deaths are a little more frequent in winter.
POIDS_MOIS = [1.12, 1.05, 1.0, 0.95, 0.93, 0.9, 0.92, 0.9, 0.9, 0.97, 1.0, 1.1]

COMMUNES_DEFAUT = 38000
COMMUNES_MAX = 50000  # three-digit commune numbers leave room for this many
# Legacy pairs beside a table of COMMUNES_DEFAUT lines (fewer for a smaller
# one): old Seine codes, and old Seine-et-Oise codes no longer in use.
SEINE_DEFAUT = 81
YVELINES_ANCIENS_DEFAUT = 316


class Generateur:
    """Invented names and dates drawn from one seeded random source."""

    def __init__(self, graine):
        self.rng = random.Random(graine)

    def base_lieu(self):
        r = self.rng
        if r.random() < 0.5:
            return r.choice(DEBUTS_LIEU) + r.choice(FINS_VOYELLE)
        return r.choice(DEBUTS_LIEU) + r.choice(VOYELLES) + r.choice(FINS_CONSONNE)

    def nom_lieu(self):
        r = self.rng
        forme = r.random()
        if forme < 0.12:
            saint = r.choice(("Saint-" + r.choice(PRENOMS_HOMMES), "Sainte-" + r.choice(PRENOMS_FEMMES)))
            nom = saint.title()
        elif forme < 0.24:
            base = self.base_lieu()
            nom = ("L'" + base.lower()) if base[0] in "AEIOUÉ" else r.choice(ARTICLES) + base
        else:
            nom = self.base_lieu()
        if r.random() < 0.15:
            nom += r.choice(LIAISONS) + self.base_lieu()
        return nom

    def nom_famille(self):
        r = self.rng
        nom = r.choice(DEBUTS_NOM) + r.choice(MILIEUX_NOM) + r.choice(FINS_NOM)
        if r.random() < 0.02:
            nom = "D'" + nom
        elif r.random() < 0.03:
            nom += "-" + r.choice(DEBUTS_NOM) + r.choice(FINS_NOM)
        return nom

    def prenoms(self, homme):
        liste = PRENOMS_HOMMES if homme else PRENOMS_FEMMES
        return " ".join(self.rng.sample(liste, self.rng.choice((1, 2, 2, 3))))

    def date(self, annee, mois=None):
        mois = mois or self.rng.randint(1, 12)
        jour = self.rng.randint(1, calendar.monthrange(annee, mois)[1])
        return f"{annee:04d}{mois:02d}{jour:02d}"


# ---------------------------------------------------------------- tables


def repartit(total, poids):
    """`total` split by `poids`, largest remainders first."""
    parts = [total * p / sum(poids) for p in poids]
    entiers = [int(p) for p in parts]
    for i in sorted(range(len(parts)), key=lambda i: entiers[i] - parts[i])[:total - sum(entiers)]:
        entiers[i] += 1
    return entiers


def nombre_par_departement(gen, nb_communes):
    """How many communes each department gets: at least one, and in
    proportion to a random size, Corsica's two and the overseas ones smaller."""
    poids = [0.1 if len(d) == 3 else 0.5 if d in ("2A", "2B") else gen.rng.uniform(0.6, 1.4)
             for d in DEPARTEMENTS]
    parts = repartit(nb_communes - len(DEPARTEMENTS), poids)
    return {d: 1 + n for d, n in zip(DEPARTEMENTS, parts)}


def numeros_communes(gen, nombre):
    """Commune numbers per department: three digits, two overseas. Corsica's
    two departments share one pool, so that each old 20xxx code names one
    commune; Paris numbers start at 100, so that no current code begins with
    "750"."""
    corse = gen.rng.sample(range(1, 1000), nombre["2A"] + nombre["2B"])
    numeros = {"2A": sorted(corse[:nombre["2A"]]), "2B": sorted(corse[nombre["2A"]:])}
    for d in DEPARTEMENTS:
        if d not in numeros:
            debut = 100 if d == "75" else 1
            fin = 100 if len(d) == 3 else 1000
            numeros[d] = sorted(gen.rng.sample(range(debut, fin), nombre[d]))
    return numeros


def code_commune(dept, numero):
    return f"{dept}{numero:02d}" if len(dept) == 3 else f"{dept}{numero:03d}"


def genere_communes(gen, nb_communes, nb_pays):
    """Lines (code, nom, dept, libelle) of the communes table, department by
    department, the countries last. The libelle is the department's invented
    name."""
    nombre = nombre_par_departement(gen, nb_communes - nb_pays)
    numeros = numeros_communes(gen, nombre)
    communes = []
    for d in DEPARTEMENTS:
        libelle = gen.rng.choice(["", "", "Haute-", "Basse-"]) + gen.base_lieu()
        communes += [(code_commune(d, n), gen.nom_lieu(), d, libelle) for n in numeros[d]]
    for k, pays in enumerate(PAYS[:nb_pays]):
        communes.append((f"99{101 + 3 * k:03d}", pays.capitalize(), DEPT_ETRANGER, "Étranger"))
    return communes


def genere_correspondances(gen, communes, nb_communes):
    """The three legacy tables as (ancien, nouveau) lists.

    Corsica: every 2A/2B commune under its old code 20xxx. Yvelines: every
    current 78 commune under its own code, and old Seine-et-Oise codes that
    now belong to 91, 95 or 78. Seine: old 750xx codes that now belong to 92,
    93 or 94, and a few to an old Seine-et-Oise code, which the Yvelines table
    then fixes."""
    echelle = nb_communes / COMMUNES_DEFAUT
    par_dept = {}
    for code, _, dept, _ in communes:
        par_dept.setdefault(dept, []).append(code)

    corse = sorted(("20" + code[2:], code) for code in par_dept["2A"] + par_dept["2B"])

    actuels = par_dept["78"]
    libres = sorted(set(range(1, 1000)) - {int(c[2:]) for c in actuels})
    nb_anciens = min(len(libres), max(2, round(YVELINES_ANCIENS_DEFAUT * echelle)))
    cibles = par_dept["91"] + par_dept["95"] + actuels
    anciens = [(f"78{n:03d}", gen.rng.choice(cibles)) for n in sorted(gen.rng.sample(libres, nb_anciens))]
    yvelines = [(c, c) for c in actuels] + anciens

    nb_seine = min(99, max(2, round(SEINE_DEFAUT * echelle)))
    banlieue = par_dept["92"] + par_dept["93"] + par_dept["94"]
    seine = []
    for n in sorted(gen.rng.sample(range(1, 100), nb_seine)):
        vers_yvelines = gen.rng.random() < 0.1 or len(seine) == 0
        seine.append((f"750{n:02d}", gen.rng.choice(anciens)[0] if vers_yvelines else gen.rng.choice(banlieue)))
    return corse, seine, yvelines


def ecrit_table(chemin, lignes):
    with open(chemin, "w", encoding="cp1252", newline="") as f:
        f.writelines(";".join(champs) + "\r\n" for champs in lignes)


# ---------------------------------------------------------------- deaths


class Lieux:
    """Where people are born and die: current communes (a few big ones far
    more often than the rest), countries, legacy codes and unknown codes."""

    def __init__(self, gen, communes, correspondances):
        self.rng = gen.rng
        self.francais = [c for c in communes if c[2] != DEPT_ETRANGER]
        self.pays = [c for c in communes if c[2] == DEPT_ETRANGER]
        rangs = list(range(1, len(self.francais) + 1))
        self.rng.shuffle(rangs)
        self.cumul = list(itertools.accumulate(1 / r ** 0.8 for r in rangs))
        # Codes that a legacy table turns into another one.
        self.anciens = [ancien for table in correspondances for ancien, nouveau in table if ancien != nouveau]
        self.connus = {c[0] for c in communes}
        self.metropole = [d for d in DEPARTEMENTS if len(d) == 2]

    def commune(self):
        i = bisect.bisect_left(self.cumul, self.rng.random() * self.cumul[-1])
        return self.francais[i]

    def inconnu(self):
        """A well-formed code that the communes table lacks."""
        while True:
            code = f"{self.rng.choice(self.metropole)}{self.rng.randint(1, 999):03d}"
            if code not in self.connus and not code.startswith(("20", "750", "78")):
                return code


def naissance(gen, lieux, annee_deces):
    """(date, code, commune, country) of a birth."""
    r = gen.rng
    age = min(108, max(0, round(r.gauss(79, 14))))
    date = gen.date(annee_deces - age)
    tirage = r.random()
    if tirage < 0.004:
        date = date[:r.choice((0, 4, 6))]  # too short to convert
    elif tirage < 0.01:
        date = date[:4] + r.choice(("0000", date[4:6] + "00"))  # month or day unknown
    tirage = r.random()
    if tirage < 0.06:
        code, pays, _, _ = r.choice(lieux.pays)
        return date, code, gen.nom_lieu().upper(), pays.upper()
    if tirage < 0.063:  # a country the table lacks
        return date, f"99{r.randint(600, 999)}", gen.nom_lieu().upper(), r.choice(PAYS)
    if tirage < 0.068:
        return date, lieux.inconnu(), gen.nom_lieu().upper(), ""
    if tirage < 0.09:
        return date, r.choice(lieux.anciens), gen.nom_lieu().upper(), ""
    code, nom, _, _ = lieux.commune()
    return date, code, nom.upper(), ""


def deces(gen, lieux, annee, mois):
    """(date, code) of a death in `mois`. Deaths of the year carry current
    codes: a legacy code would break the sort order that monthly parts
    follow."""
    r = gen.rng
    date = gen.date(annee, mois)
    if r.random() < 0.0002:
        date = date[:r.choice((0, 4, 6))]  # too short to convert
    tirage = r.random()
    if tirage < 0.004:
        return date, r.choice(lieux.pays)[0]
    if tirage < 0.0045:
        return date, lieux.inconnu()
    return date, lieux.commune()[0]


def champs_acte(gen, lieux, annee, mois):
    r = gen.rng
    homme = r.random() < 0.5
    date_n, code_n, commune_n, pays_n = naissance(gen, lieux, annee)
    date_d, code_d = deces(gen, lieux, annee, mois)
    acte = str(r.randint(1, 2500))
    if r.random() < 0.2:
        acte = acte.zfill(4)
    nom = f"{gen.nom_famille()}*{gen.prenoms(homme)}/"
    return [nom, "1" if homme else "2", date_n, code_n, commune_n, pays_n, date_d, code_d, acte]


def ligne_publiee(champs):
    return ";".join(f'"{c}"' for c in champs)


def ligne_fixe(champs):
    """The fixed-width line: each field cut or padded to its width."""
    return "".join(c[:largeur].ljust(largeur) for c, largeur in zip(champs, LARGEURS))


def ligne_abimee(gen, champs, fixe):
    """One of the faults that turn up in published lines. Both forms draw the
    same random numbers, so that they hold the same records."""
    r = gen.rng
    faute = r.randrange(5)
    if faute == 0:  # an empty country written without its quotes
        champs[5] = ""
        return ligne_fixe(champs) if fixe else ligne_publiee(champs).replace(';"";', ";;", 1)
    if faute == 1:  # a ";" inside a field
        champs[4] = champs[4].replace(" ", ";", 1) if " " in champs[4] else champs[4] + ";BIS"
        return ligne_fixe(champs) if fixe else ligne_publiee(champs)
    if faute == 2:  # a line cut short
        nb_champs = r.randint(1, 8)
        return ligne_fixe(champs)[:sum(LARGEURS[:nb_champs])] if fixe else ligne_publiee(champs[:nb_champs])
    if faute == 3:  # a doubled quote inside a name
        if fixe:
            return ligne_fixe([champs[0].replace("*", '""*', 1)] + champs[1:])
        return ligne_publiee(champs).replace("*", '""*', 1)
    return ""  # an empty line


def reconnue_largeur_fixe(ligne):
    """Whether a first line shows the fixed-width form: its sex and both dates
    where they belong."""
    chiffres = lambda texte: all(c in "0123456789" for c in texte)
    return len(ligne) >= 162 and ligne[80] in "12" and chiffres(ligne[81:89]) and chiffres(ligne[154:162])


def ecrit_deces(chemin, gen, lieux, nb_actes, annee, fixe):
    abimes = set(gen.rng.sample(range(nb_actes), min(nb_actes, max(3, nb_actes // 40000))))
    ecrit = ligne_fixe if fixe else ligne_publiee
    numero = 0
    premiere = None
    with open(chemin, "w", encoding="utf-8", newline="") as f:
        if not fixe:
            f.write(ENTETE + "\r\n")
        for mois, nombre in enumerate(repartit(nb_actes, POIDS_MOIS), start=1):
            actes = []
            for _ in range(nombre):
                champs = champs_acte(gen, lieux, annee, mois)
                texte = ligne_abimee(gen, list(champs), fixe) if numero in abimes else ecrit(champs)
                actes.append((champs[7], texte))
                numero += 1
            actes.sort(key=lambda a: a[0])
            if premiere is None and actes:
                premiere = actes[0][1]
            f.writelines(texte + "\r\n" for _, texte in actes)
    if fixe and not reconnue_largeur_fixe(premiere or ""):
        print(f"warning: the first line of {chemin} does not show the fixed-width form; "
              "the file will not be recognised (try another --graine)", file=sys.stderr)


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("dossier", help="folder to write (created if missing)")
    p.add_argument("--actes", type=int, default=650000, help="death records (default 650000)")
    p.add_argument("--communes", type=int, default=COMMUNES_DEFAUT,
                   help=f"lines of dico_communes.csv (default {COMMUNES_DEFAUT})")
    p.add_argument("--graine", type=int, default=1, help="random seed (default 1)")
    p.add_argument("--annee", type=int, default=2019, help="year of the deaths (default 2019)")
    p.add_argument("--nom", help="name of the deaths file (default deces-ANNEE.csv, or .txt in the fixed-width form)")
    p.add_argument("--forme", choices=("points-virgules", "largeur-fixe"), default="points-virgules",
                   help="semicolon form with a header line (default), or fixed-width form without one")
    args = p.parse_args()
    nb_pays = min(len(PAYS), max(3, args.communes // 900))
    minimum = len(DEPARTEMENTS) + nb_pays
    if args.communes < minimum:
        p.error(f"--communes must be at least {minimum} (one commune per department, and countries)")
    if args.communes > COMMUNES_MAX:
        p.error(f"--communes must be at most {COMMUNES_MAX}")
    if args.actes < 0:
        p.error("--actes must not be negative")

    gen = Generateur(args.graine)
    os.makedirs(args.dossier, exist_ok=True)
    communes = genere_communes(gen, args.communes, nb_pays)
    correspondances = genere_correspondances(gen, communes, args.communes)
    ecrit_table(os.path.join(args.dossier, "dico_communes.csv"), communes)
    for nom, table in zip(("dico_corse.csv", "dico_seine.csv", "dico_yvelines.csv"), correspondances):
        ecrit_table(os.path.join(args.dossier, nom), table)
    fixe = args.forme == "largeur-fixe"
    nom = args.nom or f"deces-{args.annee}.{'txt' if fixe else 'csv'}"
    ecrit_deces(os.path.join(args.dossier, nom), gen, Lieux(gen, communes, correspondances), args.actes,
                args.annee, fixe)


if __name__ == "__main__":
    main()
