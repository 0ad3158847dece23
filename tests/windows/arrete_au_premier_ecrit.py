#!/usr/bin/env python3
"""Holds a program still (SIGSTOP) as soon as a file matching MOTIF holds bytes.

    arrete_au_premier_ecrit.py MOTIF PID

Prints "prêt" once it watches, then the size it saw when it stopped the
program; status 1 when no byte came within a minute. The window converts
600,000 records in about a tenth of a second: looking every half
millisecond stops it within its first megabyte."""
import glob
import os
import signal
import sys
import time

motif, pid = sys.argv[1], int(sys.argv[2])
print("prêt", flush=True)
limite = time.monotonic() + 60
while time.monotonic() < limite:
    for chemin in glob.glob(motif):
        taille = os.stat(chemin).st_size
        if taille > 0:
            os.kill(pid, signal.SIGSTOP)
            print(taille, flush=True)
            sys.exit(0)
    time.sleep(0.0005)
sys.exit(1)
