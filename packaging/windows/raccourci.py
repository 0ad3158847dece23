#!/usr/bin/env python3
"""Prints what a Windows shortcut (.lnk) starts, as the shell reads it: its
target, the folder it starts in and its arguments, one a line:
    cible: C:\\Program Files\\Obitrans\\bin\\obitrans.exe
    dossier: %USERPROFILE%\\Documents
    arguments: ...
The installer's test checks its shortcuts with it. Standard library only;
the layout is Microsoft's "Shell Link (.LNK) Binary File Format".
    raccourci.py FICHIER.lnk"""

import struct
import sys

# Which of the optional parts the shortcut holds (LinkFlags).
A_LISTE_ID, A_INFOS, A_NOM, A_CHEMIN_RELATIF, A_DOSSIER, A_ARGUMENTS, A_ICONE, UNICODE = (
    0x1, 0x2, 0x4, 0x8, 0x10, 0x20, 0x40, 0x80)


def chaine_terminee(donnees, debut, unicode):
    """The string that starts at debut and ends at its NUL."""
    if unicode:
        fin = debut
        while donnees[fin:fin + 2] != b"\0\0":
            fin += 2
        return donnees[debut:fin].decode("utf-16-le")
    return donnees[debut:donnees.index(b"\0", debut)].decode("cp1252")


def lit(donnees):
    drapeaux, = struct.unpack_from("<I", donnees, 20)
    position = 76  # after the header
    if drapeaux & A_LISTE_ID:
        position += 2 + struct.unpack_from("<H", donnees, position)[0]
    cible = ""
    if drapeaux & A_INFOS:
        taille, taille_entete, _, _, local = struct.unpack_from("<5I", donnees, position)
        if local:
            cible = chaine_terminee(donnees, position + local, False)
        if taille_entete >= 0x24:
            local_unicode, = struct.unpack_from("<I", donnees, position + 28)
            if local_unicode:
                cible = chaine_terminee(donnees, position + local_unicode, True)
        position += taille
    # Then the strings, each its length in characters and its characters.
    chaines = {}
    for drapeau in (A_NOM, A_CHEMIN_RELATIF, A_DOSSIER, A_ARGUMENTS, A_ICONE):
        if drapeaux & drapeau:
            longueur, = struct.unpack_from("<H", donnees, position)
            octets = longueur * (2 if drapeaux & UNICODE else 1)
            brute = donnees[position + 2:position + 2 + octets]
            chaines[drapeau] = (brute.decode("utf-16-le") if drapeaux & UNICODE
                                else brute.decode("cp1252")).rstrip("\0")
            position += 2 + octets
    return cible, chaines.get(A_DOSSIER, ""), chaines.get(A_ARGUMENTS, "")


def main():
    with open(sys.argv[1], "rb") as fichier:
        cible, dossier, arguments = lit(fichier.read())
    print(f"cible: {cible}\ndossier: {dossier}\narguments: {arguments}")


if __name__ == "__main__":
    main()
