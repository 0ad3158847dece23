/* Waits for a top-level window captioned with one of the given titles to
 * be mapped on the X display, and prints the time it was (seconds since the
 * epoch, to the microsecond, as bash's EPOCHREALTIME): the moment a window
 * program under Wine shows its outcome, with no polling delay. Prints
 * "pret" once it listens, so that the caller acts only then.
 *   attend_fenetre TITRE... */
#include <X11/Xlib.h>
#include <stdio.h>
#include <string.h>
#include <sys/time.h>

static int Cherche(Display* ecran, Window fenetre, int nombre, char** titres) {
  char* nom = NULL;
  int trouve = 0;
  if (XFetchName(ecran, fenetre, &nom) && nom) {
    for (int i = 0; i < nombre && !trouve; ++i) trouve = strcmp(nom, titres[i]) == 0;
    XFree(nom);
  }
  return trouve;
}

int main(int argc, char** argv) {
  Display* ecran = XOpenDisplay(NULL);
  if (!ecran || argc < 2) {
    fprintf(stderr, "attend_fenetre: no display or no title\n");
    return 1;
  }
  XSelectInput(ecran, DefaultRootWindow(ecran), SubstructureNotifyMask);
  XSync(ecran, False);
  printf("pret\n");
  fflush(stdout);
  for (;;) {
    XEvent evenement;
    XNextEvent(ecran, &evenement);
    if (evenement.type != MapNotify) continue;
    struct timeval maintenant;
    gettimeofday(&maintenant, NULL);
    if (Cherche(ecran, evenement.xmap.window, argc - 1, argv + 1)) {
      printf("%ld.%06ld\n", (long)maintenant.tv_sec, (long)maintenant.tv_usec);
      return 0;
    }
  }
}
