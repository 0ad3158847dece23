/*
 * Asks the user for a file, a line of text or a yes or no, and shows messages, converting between
 * the program's UTF-8 and the UTF-16 of Windows. Every call is modal: it returns only once the
 * dialog has closed, so the local buffers and structures handed to Windows stay valid throughout.
 * A dialog that is cancelled or can't open gives nullopt, or false for a question. The owner
 * window has to be set beforehand, or the dialogs open without one.
 */
#include "dialogues_win32.h"

#include <commdlg.h>

#include <string>

#include "ressources.h"
#include "texte_win32.h"

namespace obitrans {

namespace {

// What the input dialog shows, and what it gives back on OK.
struct EchangeSaisie {
  // A reference is enough: the caller's Saisie outlives the modal dialog.
  const Saisie& saisie;
  std::wstring texte;
};

INT_PTR CALLBACK ProcedureSaisie(HWND dialogue, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_INITDIALOG: {
      auto* echange = reinterpret_cast<EchangeSaisie*>(lparam);
      // Only WM_INITDIALOG carries this pointer; it is kept in the dialog for IDOK, which has to
      // write the text back.
      SetWindowLongPtrW(dialogue, DWLP_USER, lparam);
      SetWindowTextW(dialogue, EnUtf16(echange->saisie.titre).c_str());
      SetDlgItemTextW(dialogue, IDC_INVITE, EnUtf16(echange->saisie.invite).c_str());
      SendDlgItemMessageW(dialogue, IDC_TEXTE, EM_LIMITTEXT, static_cast<WPARAM>(echange->saisie.longueurMax), 0);
      return TRUE;  // the focus goes to the field
    }
    case WM_COMMAND:
      switch (LOWORD(wparam)) {
        case IDOK: {
          auto* echange = reinterpret_cast<EchangeSaisie*>(GetWindowLongPtrW(dialogue, DWLP_USER));
          HWND champ = GetDlgItem(dialogue, IDC_TEXTE);
          // One more than the length, for the terminating zero; the second resize cuts to the
          // count really copied, so an empty field gives an empty string.
          echange->texte.resize(static_cast<std::size_t>(GetWindowTextLengthW(champ)) + 1);
          echange->texte.resize(static_cast<std::size_t>(
              GetWindowTextW(champ, echange->texte.data(), static_cast<int>(echange->texte.size()))));
          EndDialog(dialogue, IDOK);
          return TRUE;
        }
        // Escape and the close box arrive here too; the text is left untouched.
        case IDCANCEL:
          EndDialog(dialogue, IDCANCEL);
          return TRUE;
      }
      break;
  }
  return FALSE;
}

UINT TypeIcone(Icone icone) {
  switch (icone) {
    case Icone::Information:
      return MB_ICONINFORMATION;
    case Icone::Erreur:
      return MB_ICONERROR;
    case Icone::Aucune:
      break;
  }
  // No icon flag: the message box shows its text alone.
  return 0;
}

}  // namespace

// No filter, no title of its own; a typed name need not exist: opening it
// is what fails, with the behaviour's message.
std::optional<std::string> DialoguesWin32::ChoisitFichier(std::string_view dossier) {
  // The zeros matter: a first character of zero tells the dialog there is no file name to propose.
  std::wstring chemin(32768, L'\0');
  const std::wstring depart = EnUtf16(dossier);
  OPENFILENAMEW choix{};
  choix.lStructSize = sizeof choix;
  choix.hwndOwner = proprietaire_;
  choix.lpstrFile = chemin.data();
  choix.nMaxFile = static_cast<DWORD>(chemin.size());
  // With a null folder, Windows chooses where to start.
  choix.lpstrInitialDir = depart.empty() ? nullptr : depart.c_str();
  choix.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_NOCHANGEDIR;
  if (!GetOpenFileNameW(&choix)) return std::nullopt;
  // Cuts at the terminating zero; otherwise the path would keep the buffer's full 32768
  // characters.
  chemin.resize(chemin.find(L'\0'));
  return EnUtf8(chemin);
}

std::optional<std::string> DialoguesWin32::DemandeTexte(const Saisie& saisie) {
  EchangeSaisie echange{saisie, {}};
  // OK on an empty field returns an empty string, which callers can tell from the nullopt of a
  // cancelled dialog.
  if (DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_SAISIE), proprietaire_, ProcedureSaisie,
                      reinterpret_cast<LPARAM>(&echange)) != IDOK)
    return std::nullopt;
  return EnUtf8(echange.texte);
}

bool DialoguesWin32::Question(std::string_view titre, std::string_view texte) {
  return MessageBoxW(proprietaire_, EnUtf16(texte).c_str(), EnUtf16(titre).c_str(), MB_YESNO) == IDYES;
}

void DialoguesWin32::Message(Icone icone, std::string_view titre, std::string_view texte) {
  MessageBoxW(proprietaire_, EnUtf16(texte).c_str(), EnUtf16(titre).c_str(), MB_OK | TypeIcone(icone));
}

}  // namespace obitrans
