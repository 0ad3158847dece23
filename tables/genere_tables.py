#!/usr/bin/env python3
"""Writes the four reference tables that Obitrans ships, from official open
data: the communes and departments of the npm package
@etalab/decoupage-administratif (INSEE's Code officiel géographique) and the
INSEE codes of foreign countries and territories.

    tables/genere_tables.py PAQUET [--pays FICHIER] [--sortie DOSSIER]

PAQUET is the unpacked package folder, the one that holds data/communes.json
and data/departements.json. --pays defaults to pays-insee.tsv beside this
script, --sortie to this script's folder. The tables are Windows-1252 with
CR LF line ends; the same input always gives the same bytes. Nothing is
written unless every check passes.
"""

import argparse
import json
import os
import sys
import tempfile

DOSSIER_SCRIPT = os.path.dirname(os.path.abspath(__file__))

COMMUNES = "dico_communes.csv"
# The legacy tables, by the prefix of the codes each one replaces.
ANCIENS = (("dico_corse.csv", "20"), ("dico_seine.csv", "750"), ("dico_yvelines.csv", "78"))

# Countries and territories abroad: the department sorts after "980", so a
# birth there is written with the commune and country of the deaths file.
DEPT_ETRANGER = "99"
LIBELLE_ETRANGER = "Étranger"


class ErreurDonnees(Exception):
    """Input that would give wrong tables; its text is the user's message."""


def lit_json(chemin):
    try:
        with open(chemin, encoding="utf-8") as fichier:
            return json.load(fichier)
    except (OSError, ValueError) as erreur:
        raise ErreurDonnees(f"lecture impossible de {chemin} : {erreur}") from erreur


def lit_pays(chemin):
    """(code, name) pairs of the tab-separated country file; "#" lines are comments."""
    try:
        with open(chemin, encoding="utf-8") as fichier:
            lignes = fichier.read().splitlines()
    except (OSError, UnicodeDecodeError) as erreur:
        raise ErreurDonnees(f"lecture impossible de {chemin} : {erreur}") from erreur
    pays = []
    for numero, ligne in enumerate(lignes, 1):
        if not ligne.strip() or ligne.startswith("#"):
            continue
        champs = ligne.split("\t")
        if len(champs) != 2 or len(champs[0]) != 5 or not champs[0].startswith("99") or not champs[0].isdigit():
            raise ErreurDonnees(f"{chemin}, ligne {numero} : « code<tab>nom » attendu, code 99xxx")
        pays.append((champs[0], champs[1]))
    return pays


def construit(communes, departements, pays):
    """The four tables as lists of lines, each line a list of fields."""
    libelles = {d["code"]: d["nom"] for d in departements}

    def ligne_commune(code, commune):
        dept = commune["departement"]
        if dept not in libelles:
            raise ErreurDonnees(f"département {dept} de la commune {commune['code']} absent de departements.json")
        return [code, commune["nom"], dept, libelles[dept]]

    # Lines sort by code, then rank: a current commune comes after the
    # delegated or associated communes that share its code, so that the
    # program, which keeps the last line, takes it.
    rang = {"commune-actuelle": 1}
    lignes = [(c["code"], rang.get(c["type"], 0), ligne_commune(c["code"], c)) for c in communes]

    codes_actuels = {c["code"] for c in communes}
    anciens = {}
    for commune in communes:
        for ancien in commune.get("anciensCodes", []):
            if ancien in anciens:
                raise ErreurDonnees(f"ancien code {ancien} rattaché à deux communes")
            anciens[ancien] = commune
    paires = {nom: [] for nom, _ in ANCIENS}
    for ancien, commune in sorted(anciens.items()):
        if ancien in codes_actuels:
            continue  # a current code must never be redirected
        table = next((nom for nom, prefixe in ANCIENS if ancien.startswith(prefixe)), None)
        if table:
            paires[table].append([ancien, commune["code"]])
        else:
            # A code that has since disappeared still names the commune that took it in.
            lignes.append((ancien, 0, ligne_commune(ancien, commune)))

    lignes += [(code, 0, [code, nom, DEPT_ETRANGER, LIBELLE_ETRANGER]) for code, nom in pays]
    lignes.sort()
    tables = {COMMUNES: [ligne for _, _, ligne in lignes]}
    tables.update(paires)
    return tables


def verifie(tables):
    """The program's expectations of the tables, checked on what will be written."""
    codes = {ligne[0] for ligne in tables[COMMUNES]}
    for nom, _ in ANCIENS:
        for ancien, nouveau in tables[nom]:
            if ancien in codes:
                raise ErreurDonnees(f"{nom} : {ancien} est un code actuel, il ne doit pas être remplacé")
            if nouveau not in codes:
                raise ErreurDonnees(f"{nom} : {ancien} remplacé par {nouveau}, absent de {COMMUNES}")
    for nom, lignes in tables.items():
        for ligne in lignes:
            # The program splits on the first ";": only the last field may hold one.
            if any(";" in champ for champ in ligne[:-1]) or any(c in "\r\n" for champ in ligne for c in champ):
                raise ErreurDonnees(f"{nom} : « ; » ou fin de ligne dans un champ de « {';'.join(ligne)} »")


def encode(nom, lignes):
    octets = bytearray()
    for ligne in lignes:
        texte = ";".join(ligne)
        try:
            octets += texte.encode("cp1252") + b"\r\n"
        except UnicodeEncodeError as erreur:
            caractere = texte[erreur.start]
            raise ErreurDonnees(
                f"{nom} : « {caractere} » (U+{ord(caractere):04X}) n'existe pas en Windows-1252, dans « {texte} »"
            ) from erreur
    return bytes(octets)


def ecrit(dossier, contenus):
    """Each file replaced whole: written beside its final name, then renamed."""
    os.makedirs(dossier, exist_ok=True)
    for nom, octets in contenus.items():
        descripteur, provisoire = tempfile.mkstemp(dir=dossier, prefix=f".{nom}.")
        try:
            with os.fdopen(descripteur, "wb") as fichier:
                fichier.write(octets)
            os.chmod(provisoire, 0o644)
            os.replace(provisoire, os.path.join(dossier, nom))
        except BaseException:
            os.unlink(provisoire)
            raise


def main():
    arguments = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    arguments.add_argument("paquet", help="dossier du paquet @etalab/decoupage-administratif (avec data/)")
    arguments.add_argument("--pays", default=os.path.join(DOSSIER_SCRIPT, "pays-insee.tsv"))
    arguments.add_argument("--sortie", default=DOSSIER_SCRIPT)
    options = arguments.parse_args()

    try:
        communes = lit_json(os.path.join(options.paquet, "data", "communes.json"))
        departements = lit_json(os.path.join(options.paquet, "data", "departements.json"))
        tables = construit(communes, departements, lit_pays(options.pays))
        verifie(tables)
        contenus = {nom: encode(nom, lignes) for nom, lignes in tables.items()}
        ecrit(options.sortie, contenus)
    except (KeyError, TypeError) as erreur:
        print(f"genere_tables.py : données de forme inattendue ({erreur}) ; aucune table écrite.", file=sys.stderr)
        return 1
    except ErreurDonnees as erreur:
        print(f"genere_tables.py : {erreur} ; aucune table écrite.", file=sys.stderr)
        return 1
    except OSError as erreur:
        print(f"genere_tables.py : écriture impossible : {erreur}", file=sys.stderr)
        return 1
    for nom, lignes in tables.items():
        print(f"{nom} : {len(lignes)} lignes")
    return 0


if __name__ == "__main__":
    sys.exit(main())
