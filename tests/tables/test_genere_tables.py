#!/usr/bin/env python3
"""The table generator run as the README says, on a small package made for
the test (paquet/, pays.tsv): the exact bytes of the four tables, and the
inputs it refuses without writing anything."""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ICI = os.path.dirname(os.path.abspath(__file__))
GENERATEUR = os.path.join(ICI, "..", "..", "tables", "genere_tables.py")

# What the fixture must give. Windows-1252 bytes, CR LF after every line:
# "Œ" is 0x8C, "’" 0x92.
ATTENDU = {
    "dico_communes.csv": [
        "01015;Arbignieu;01;Ain",  # the delegated commune first: the current one wins
        "01015;Arboys en Bugey;01;Ain",
        "01340;Saint-Bois;01;Ain",  # a former code that is a delegated commune's: its own line only
        "02285;Escaufourt;59;Nord",
        "02565;Œuilly;02;Aisne",
        "25018;Anteuil;25;Doubs",
        "25056;Besançon;25;Doubs",
        "25272;Anteuil;25;Doubs",  # codes that have disappeared name the commune that took them in
        "25568;Anteuil;25;Doubs",
        "2A004;Ajaccio;2A;Corse-du-Sud",
        "59545;Saint-Souplet;59;Nord",
        "75101;Paris 1er Arrondissement;75;Paris",
        "78158;Le Chesnay-Rocquencourt;78;Yvelines",
        "78524;Rocquencourt;78;Yvelines",
        "91001;Abbéville-la-Rivière;91;Essonne",
        "92002;Antony;92;Hauts-de-Seine",
        "97411;Saint-Denis;974;La Réunion",
        "99134;Espagne;99;Étranger",
        "99522;Territoires de l’Australie en Océanie;99;Étranger",
    ],
    "dico_corse.csv": ["20004;2A004"],
    "dico_seine.csv": ["75002;92002"],
    "dico_yvelines.csv": ["78001;91001"],  # 78524 is a current code again: never redirected
}


def octets(lignes):
    return "".join(ligne + "\r\n" for ligne in lignes).encode("cp1252")


class GenereTables(unittest.TestCase):
    def setUp(self):
        self.dossier = tempfile.mkdtemp(prefix="obitrans-tables-")
        self.addCleanup(shutil.rmtree, self.dossier)
        self.sortie = os.path.join(self.dossier, "sortie")

    def genere(self, paquet=os.path.join(ICI, "paquet"), pays=os.path.join(ICI, "pays.tsv")):
        return subprocess.run(
            [sys.executable, GENERATEUR, paquet, "--pays", pays, "--sortie", self.sortie],
            capture_output=True, text=True, check=False,
        )

    def lit(self, nom):
        with open(os.path.join(self.sortie, nom), "rb") as fichier:
            return fichier.read()

    def test_writes_the_four_tables_byte_for_byte(self):
        resultat = self.genere()
        self.assertEqual(resultat.returncode, 0, resultat.stderr)
        for nom, lignes in ATTENDU.items():
            with self.subTest(table=nom):
                self.assertEqual(self.lit(nom), octets(lignes))
        self.assertEqual(
            resultat.stdout,
            "dico_communes.csv : 19 lignes\ndico_corse.csv : 1 lignes\n"
            "dico_seine.csv : 1 lignes\ndico_yvelines.csv : 1 lignes\n",
        )

    def test_refuses_bad_input_and_leaves_the_tables_as_they_were(self):
        with open(os.path.join(ICI, "paquet", "data", "communes.json"), encoding="utf-8") as fichier:
            communes = json.load(fichier)
        with open(os.path.join(ICI, "paquet", "data", "departements.json"), encoding="utf-8") as fichier:
            departements = json.load(fichier)

        def avec(**changement):
            return {"communes": communes + changement.get("communes", []), "departements": departements,
                    "pays": changement.get("pays", "99134\tEspagne\n")}

        cas = [
            ("a name Windows-1252 cannot hold", "U+0141",
             avec(communes=[{"code": "25999", "nom": "Łodzia", "departement": "25", "type": "commune-actuelle"}])),
            ("a department missing", "département 26",
             avec(communes=[{"code": "26001", "nom": "Nulle", "departement": "26", "type": "commune-actuelle"}])),
            ("a ';' in a name", "Saint;Nom",
             avec(communes=[{"code": "25998", "nom": "Saint;Nom", "departement": "25", "type": "commune-actuelle"}])),
            ("a former code claimed twice", "25272",
             avec(communes=[{"code": "25997", "nom": "Autre", "departement": "25", "type": "commune-actuelle",
                             "anciensCodes": ["25272"]}])),
            ("a country line without its tab", "ligne 1", avec(pays="99134 Espagne\n")),
            ("a field missing", "nom", avec(communes=[{"code": "25996", "departement": "25", "type": "commune-actuelle"}])),
        ]
        for description, message, donnees in cas:
            with self.subTest(description):
                paquet = os.path.join(self.dossier, "paquet")
                os.makedirs(os.path.join(paquet, "data"), exist_ok=True)
                for nom in ("communes", "departements"):
                    with open(os.path.join(paquet, "data", nom + ".json"), "w", encoding="utf-8") as fichier:
                        json.dump(donnees[nom], fichier, ensure_ascii=False)
                pays = os.path.join(self.dossier, "pays.tsv")
                with open(pays, "w", encoding="utf-8") as fichier:
                    fichier.write(donnees["pays"])
                os.makedirs(self.sortie, exist_ok=True)
                for nom in ATTENDU:
                    with open(os.path.join(self.sortie, nom), "wb") as fichier:
                        fichier.write(b"avant\r\n")

                resultat = self.genere(paquet, pays)
                self.assertEqual(resultat.returncode, 1)
                self.assertIn(message, resultat.stderr)
                self.assertIn("aucune table écrite", resultat.stderr)
                self.assertEqual(sorted(os.listdir(self.sortie)), sorted(ATTENDU))
                for nom in ATTENDU:
                    self.assertEqual(self.lit(nom), b"avant\r\n", nom)


if __name__ == "__main__":
    unittest.main()
