// The program's only window on Windows (window class "TAccueil"): it draws
// the controls of controles.h, forwards the clicks, the close box and the
// control under the mouse to ComportementAccueil, and carries out what that
// asks. What the window does is decided there, not here.
#pragma once

#include <windows.h>

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "comportement_accueil.h"
#include "controles.h"
#include "dialogues_win32.h"
#include "fenetre.h"
#include "images_win32.h"
#include "polices_win32.h"

namespace obitrans {

class FenetreWin32 : private Fenetre {
 public:
  FenetreWin32(HINSTANCE instance, ParametresAccueil parametres);
  ~FenetreWin32() override;
  FenetreWin32(const FenetreWin32&) = delete;
  FenetreWin32& operator=(const FenetreWin32&) = delete;

  // Shows the window, the keyboard focus in the first control of the tab order.
  void Affiche(int commande);
  // Handles events until the program is ended; its exit status.
  int Boucle();

 private:
  static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT Traite(UINT message, WPARAM wparam, LPARAM lparam);

  // Message handlers.
  void SurCreation();
  void SurCommande(int id, int code);
  LRESULT SurCouleur(HDC dc, HWND controle);
  void SurDessin(const DRAWITEMSTRUCT& dessin);
  void SurTaille();
  bool SurActivation(bool active);  // true: the focus is set
  void SurDpi(UINT dpi, const RECT& proposee);

  void CreeControle(const DescriptionControle& description);
  void CreeBulles();
  // Places and fonts for the current DPI.
  void Dispose();
  void DessinePanneau(const DRAWITEMSTRUCT& dessin);
  void PlaceBulleChemin();

  // One message from a queue: Tab and Ctrl+A are the window's, the rest is
  // dispatched.
  void TraiteMessage(MSG& message);
  bool Clavier(const MSG& message);
  void DeplaceFocus(bool arriere);
  // The program is about to wait: the hint of what lies under the mouse.
  void AuRepos();
  std::optional<Controle> ControleSous(POINT ecran) const;
  std::optional<Controle> ControleDe(HWND hwnd) const;

  HWND Hwnd(Controle controle) const { return hwnds_[static_cast<std::size_t>(controle)]; }
  int Echelle(int pixels) const { return MulDiv(pixels, static_cast<int>(dpi_), 96); }

  // Fenetre
  void Ecrit(Controle controle, std::string_view texte) override;
  void Ajoute(Controle controle, std::string_view texte) override;
  void EcritChemin(Controle controle, std::string_view debut, std::string_view chemin) override;
  void Montre(Controle controle, bool visible) override;
  void Active(Controle controle, bool actif) override;
  void Place(Controle controle, Rect place) override;
  void Redessine(Controle controle) override;
  void TraiteEvenements() override;
  void Termine(int statut) override;

  HINSTANCE instance_;
  HWND hwnd_ = nullptr;
  UINT dpi_ = 96;
  std::array<HWND, kNbControles> hwnds_{};  // none for the status bar's panels
  std::array<Rect, kNbControles> places_{};  // at 96 dpi
  std::array<std::unique_ptr<ImageWin32>, kNbControles> images_;
  std::array<std::wstring, 2> panneaux_;  // the status bar's panels, drawn by the window
  // The second panel's text when it ends with a folder's path, shortened to
  // the panel's width as it is drawn; the path whole in the panel's tool-tip.
  std::string debutChemin_, chemin_;
  std::wstring bulleChemin_;
  std::unique_ptr<PolicesWin32> polices_;
  HBRUSH fondChamp_;
  HBRUSH creme_;
  HWND bulles_ = nullptr;
  HWND focus_ = nullptr;  // kept while another window is active
  bool fin_ = false;      // the program is ending: no more events are handled
  DialoguesWin32 dialogues_;
  std::unique_ptr<ComportementAccueil> comportement_;
};

}  // namespace obitrans
