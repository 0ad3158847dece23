#!/usr/bin/env python3
"""Writes translitteration.h: the byte that each character Windows-1252 lacks
becomes when Windows-1252 holds its plain letter, from Unicode's own data.

    conversion/genere_translitteration.py [--unicode DOSSIER] [--sortie FICHIER]

--unicode is a folder of the Unicode Character Database, the one that holds
UnicodeData.txt and ReadMe.txt; it defaults to /usr/share/unicode, which the
Debian package unicode-data installs (scripts/dependances.sh), so the input is
pinned by the Debian release and not by the Python that runs the script. The
file written records the Unicode version and the SHA-256 of UnicodeData.txt;
the same input always gives the same bytes. --sortie defaults to
translitteration.h beside this script. Nothing is written unless every check
passes.

A character that Windows-1252 lacks is given, by the first rule that applies:
  1. when its canonical decomposition, taken to the end, is a character of
     Windows-1252 followed by one combining mark or more from U+0300-U+036F:
     that character's byte (ő -> o, Ș -> S, Ć -> C, Ǿ -> Ø);
  2. the letters of LETTRES, which have no decomposition (ł -> l, đ -> d);
  3. nothing here: the conversion writes "?".
The decomposition is taken to the end because a step can stop on a letter
that still carries an accent: ǖ is ü + macron, and ü is u + diaeresis. Read
after its first step, ǖ would give ü; taken to the end it gives u, as ǘ, ǚ,
ǜ and every letter with two marks do, whether the letter after the first
step is in Windows-1252 (ǖ: ü) or not (ṓ: ō, ệ: ẹ, both giving their base).
At least one mark: the decompositions to a single character are duplicates
of another character, not letters with accents, and one of them would give
";" (U+037E, the Greek question mark), the field separator of the deaths
files and of the import lines. They stay "?", as the Kelvin sign does.
Only letters: a symbol with a mark is another symbol, and its base would
say the opposite (≠ is = with a stroke, ≯ is >): it stays "?", as do the
spacing accents with a mark (΅, ¨ with an acute).
A character Windows-1252 holds never enters the table (Š stays Š): the
conversion gives its own byte first.
"""

import argparse
import hashlib
import os
import re
import sys
import tempfile

DOSSIER_SCRIPT = os.path.dirname(os.path.abspath(__file__))
UNICODE_DEBIAN = "/usr/share/unicode"

# Letters with a stroke, a dot or no dot, which Unicode does not decompose.
LETTRES = {
    "ł": "l", "Ł": "L", "đ": "d", "Đ": "D", "ı": "i", "ħ": "h", "Ħ": "H",
    "ŧ": "t", "Ŧ": "T", "ŀ": "l", "Ŀ": "L",
}

MARQUES = range(0x0300, 0x0370)


class ErreurDonnees(Exception):
    """Input that would give a wrong table; its text is the user's message."""


def windows1252():
    """Code point -> byte for the 256 bytes, as the program reads them: the
    five bytes the code page leaves unassigned as the control of that value."""
    octets = {}
    for octet in range(256):
        try:
            caractere = bytes([octet]).decode("cp1252")
        except UnicodeDecodeError:
            caractere = chr(octet)
        octets[ord(caractere)] = octet
    return octets


def lit_unicode(dossier):
    """(version, SHA-256 of UnicodeData.txt, code point -> canonical
    decomposition, the code points of the letters)."""
    chemin = os.path.join(dossier, "UnicodeData.txt")
    try:
        with open(chemin, "rb") as fichier:
            contenu = fichier.read()
        with open(os.path.join(dossier, "ReadMe.txt"), encoding="utf-8") as fichier:
            lisezmoi = fichier.read()
    except OSError as erreur:
        raise ErreurDonnees(f"lecture impossible : {erreur} (paquet Debian unicode-data)") from erreur
    version = re.search(r"for Version (\d+\.\d+\.\d+) of the Unicode Standard", lisezmoi)
    if not version:
        raise ErreurDonnees(f"version de Unicode introuvable dans {dossier}/ReadMe.txt")
    decompositions = {}
    lettres = set()
    for numero, ligne in enumerate(contenu.decode("ascii").splitlines(), 1):
        champs = ligne.split(";")
        if len(champs) != 15:
            raise ErreurDonnees(f"{chemin}, ligne {numero} : 15 champs attendus")
        if champs[2].startswith("L"):
            lettres.add(int(champs[0], 16))
        # A tag such as <compat> marks a compatibility decomposition, which does not count.
        if champs[5] and not champs[5].startswith("<"):
            decompositions[int(champs[0], 16)] = [int(point, 16) for point in champs[5].split()]
    return version.group(1), hashlib.sha256(contenu).hexdigest(), decompositions, lettres


def decomposition_complete(point, decompositions):
    if point not in decompositions:
        return [point]
    return [p for partie in decompositions[point] for p in decomposition_complete(partie, decompositions)]


def construit(decompositions, lettres, octets):
    """Sorted (code point, byte) pairs for every character the rules give a letter."""
    table = {}
    for point in decompositions:
        if point in octets:
            continue
        base, *marques = decomposition_complete(point, decompositions)
        if base in octets and base in lettres and marques and all(m in MARQUES for m in marques):
            table[point] = octets[base]
    for lettre, latine in LETTRES.items():
        if ord(lettre) in octets or ord(lettre) in decompositions:
            raise ErreurDonnees(f"« {lettre} » est en Windows-1252 ou se décompose : inutile dans LETTRES")
        table[ord(lettre)] = octets[ord(latine)]
    return sorted(table.items())


def verifie(table):
    for point, octet in table:
        if point > 0xFFFF:
            raise ErreurDonnees(f"U+{point:04X} au-delà de U+FFFF : la table tient sur 16 bits")
        # The fast line scan splits the fields before converting them: no
        # character of two bytes or more may become a separator.
        if octet < 0x20 or chr(octet) in "\";":
            raise ErreurDonnees(f"U+{point:04X} deviendrait l'octet {octet:#04x}, un séparateur")


def litteral(octet):
    if 0x20 <= octet < 0x7F and chr(octet) not in "'\\":
        return f"'{chr(octet)}'"
    return f"'\\x{octet:02X}'"


def ecrit_table(table, version, empreinte):
    lignes = [
        "// Generated by genere_translitteration.py from UnicodeData.txt of Unicode",
        f"// {version} (SHA-256 {empreinte}).",
        "// Do not edit: run the script again.",
        "//",
        "// Each character that Windows-1252 lacks but whose plain form it holds, by",
        "// code point, with the byte of that form: a character of Windows-1252 with",
        "// marks added (Ő: O), or a letter with a stroke (Ł: L). The script gives",
        "// the rules.",
        "#pragma once",
        "",
        "#include <array>",
        "",
        "namespace obitrans {",
        "",
        "struct Translitteration {",
        "  char16_t point;",
        "  char octet;",
        "};",
        "",
        f"inline constexpr std::array<Translitteration, {len(table)}> kTranslitterations = {{{{",
    ]
    lignes += [f"    {{0x{point:04X}, {litteral(octet)}}},  // {chr(point)}" for point, octet in table]
    lignes += ["}};", "", "}  // namespace obitrans", ""]
    return "\n".join(lignes).encode("utf-8")


def ecrit(chemin, octets):
    """The file replaced whole: written beside its final name, then renamed."""
    dossier, nom = os.path.split(os.path.abspath(chemin))
    descripteur, provisoire = tempfile.mkstemp(dir=dossier, prefix=f".{nom}.")
    try:
        with os.fdopen(descripteur, "wb") as fichier:
            fichier.write(octets)
        os.chmod(provisoire, 0o644)
        os.replace(provisoire, chemin)
    except BaseException:
        os.unlink(provisoire)
        raise


def main():
    arguments = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    arguments.add_argument("--unicode", default=UNICODE_DEBIAN, help="dossier de UnicodeData.txt et ReadMe.txt")
    arguments.add_argument("--sortie", default=os.path.join(DOSSIER_SCRIPT, "translitteration.h"))
    options = arguments.parse_args()

    try:
        version, empreinte, decompositions, lettres = lit_unicode(options.unicode)
        table = construit(decompositions, lettres, windows1252())
        verifie(table)
        ecrit(options.sortie, ecrit_table(table, version, empreinte))
    except (ValueError, IndexError) as erreur:
        print(f"genere_translitteration.py : données de forme inattendue ({erreur}) ; rien d'écrit.", file=sys.stderr)
        return 1
    except ErreurDonnees as erreur:
        print(f"genere_translitteration.py : {erreur} ; rien d'écrit.", file=sys.stderr)
        return 1
    except OSError as erreur:
        print(f"genere_translitteration.py : écriture impossible : {erreur}", file=sys.stderr)
        return 1
    print(f"{os.path.basename(options.sortie)} : {len(table)} caractères, Unicode {version}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
