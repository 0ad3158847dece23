// obitrans.exe: the window program on Windows. Creates the window and runs
// the event loop until the window, Quitte or a fatal message ends it. No
// settings, no command line: nothing else is read.
#include <windows.h>

#include <commctrl.h>
#include <objbase.h>
#include <shlobj.h>

#include <string>

#include "fenetre_win32.h"
#include "images_win32.h"
#include "texte_win32.h"

namespace {

std::string DossierProgramme() {
  std::wstring chemin(MAX_PATH, L'\0');
  for (;;) {
    const DWORD taille = GetModuleFileNameW(nullptr, chemin.data(), static_cast<DWORD>(chemin.size()));
    if (taille < chemin.size()) {
      chemin.resize(taille);
      break;
    }
    chemin.resize(chemin.size() * 2);
  }
  return obitrans::EnUtf8(chemin.substr(0, chemin.find_last_of(L"\\/")));
}

// A folder the shell knows (Documents, Program Files...), empty when it has none.
std::string DossierConnu(REFKNOWNFOLDERID quel) {
  PWSTR chemin = nullptr;
  std::string dossier;
  if (SUCCEEDED(SHGetKnownFolderPath(quel, 0, nullptr, &chemin))) dossier = obitrans::EnUtf8(chemin);
  CoTaskMemFree(chemin);
  return dossier;
}

obitrans::ParametresAccueil Parametres() {
  obitrans::ParametresAccueil parametres;
  parametres.nomProgramme = "obitrans";
  parametres.dossierProgramme = DossierProgramme();
  parametres.dossierDocuments = DossierConnu(FOLDERID_Documents);
  parametres.dossierMaison = DossierConnu(FOLDERID_Profile);
  parametres.dossiersSysteme = {DossierConnu(FOLDERID_ProgramFiles), DossierConnu(FOLDERID_ProgramFilesX86),
                                DossierConnu(FOLDERID_Windows)};
  return parametres;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int commande) {
  // The file dialog is a shell window: it wants COM in this thread.
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  const INITCOMMONCONTROLSEX controles{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
  InitCommonControlsEx(&controles);
  int statut = 0;
  {
    const obitrans::SessionGdiplus gdiplus;
    obitrans::FenetreWin32 accueil(instance, Parametres());
    accueil.Affiche(commande);
    statut = accueil.Boucle();
  }
  CoUninitialize();
  return statut;
}
