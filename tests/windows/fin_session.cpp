// fin_session.exe: ends the session for the window "TAccueil" as Windows
// does when the user logs off: WM_QUERYENDSESSION, then WM_ENDSESSION. Once
// that returns the system may end the process at any moment: the size of
// the output file then is what such an end would leave. Windows sends the
// end once the window has said yes; here it is sent at once, waiting behind
// the question, so that it is handled as soon as the window has answered:
// the harshest moment the system could choose.
//   fin_session DOSSIER  waits until the output file in DOSSIER (4-EXPORT_…)
//                        holds bytes, the run having begun writing, then
//                        ends the session
//   fin_session          ends the session at once
// Prints the window's answer ("oui" or "non"), then with DOSSIER the output
// file's size when WM_ENDSESSION returned; "question" on standard error once
// WM_QUERYENDSESSION is in the window's queue; status 1 when there is no window
// or the answer does not come, 2 when no output file grows.
#include <windows.h>

#include <cstdio>

#include "taille_sortie.h"

namespace {

constexpr UINT kAttenteMs = 5000;  // what Windows gives a window to answer
constexpr LRESULT kSansReponse = -1;

void CALLBACK NoteReponse(HWND, UINT, ULONG_PTR reponse, LRESULT resultat) {
  *reinterpret_cast<LRESULT*>(reponse) = resultat;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  using obitrans::test::TailleSortie;
  const wchar_t* dossier = argc == 2 ? argv[1] : nullptr;
  if (dossier && !obitrans::test::AttendsLePremierEcrit(dossier)) return 2;
  HWND fenetre = FindWindowW(L"TAccueil", nullptr);
  LRESULT reponse = kSansReponse;
  DWORD_PTR ignore = 0;
  if (!fenetre || !SendMessageCallbackW(fenetre, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, NoteReponse,
                                       reinterpret_cast<ULONG_PTR>(&reponse)))
    return 1;
  // Said at once, for a test that holds the window still until the question waits for it.
  std::fputs("question\n", stderr);
  std::fflush(stderr);
  // A program that has ended already, its window gone, has nothing more to hear.
  if (!SendMessageTimeoutW(fenetre, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, kAttenteMs, &ignore) &&
      IsWindow(fenetre))
    return 1;
  const ULONGLONG taille = dossier ? TailleSortie(dossier) : 0;
  // The answer comes with the next look at this thread's messages.
  for (UINT attente = 0; reponse == kSansReponse && attente < kAttenteMs; ++attente) {
    MSG message;
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
    Sleep(1);
  }
  if (reponse == kSansReponse) return 1;
  std::puts(reponse ? "oui" : "non");
  if (dossier) std::printf("%llu\n", taille);
  return 0;
}
