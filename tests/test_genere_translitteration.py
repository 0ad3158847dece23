#!/usr/bin/env python3
"""The generator of conversion/translitteration.h run again on Debian's
Unicode data: it must give the committed file byte for byte, so that the
table cannot drift from its script or from its input."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

CONVERSION = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "conversion")
GENERATEUR = os.path.join(CONVERSION, "genere_translitteration.py")
TABLE = os.path.join(CONVERSION, "translitteration.h")


class GenereTranslitteration(unittest.TestCase):
    def setUp(self):
        self.dossier = tempfile.mkdtemp(prefix="obitrans-translitteration-")
        self.addCleanup(shutil.rmtree, self.dossier)

    def test_gives_the_committed_table_byte_for_byte(self):
        sortie = os.path.join(self.dossier, "translitteration.h")
        resultat = subprocess.run([sys.executable, GENERATEUR, "--sortie", sortie],
                                  capture_output=True, text=True, check=False)
        self.assertEqual(resultat.returncode, 0, resultat.stderr + " (scripts/dependances.sh installs unicode-data)")
        with open(sortie, "rb") as regeneree, open(TABLE, "rb") as deposee:
            self.assertEqual(regeneree.read(), deposee.read(),
                             "conversion/translitteration.h differs from what its script gives: run the script")


if __name__ == "__main__":
    unittest.main()
