// The fast reading of a record line: one pass over its bytes tells whether it
// has the common shape ("f1";"f2";…;"f9", no NUL, no CR but a final one, and
// ASCII unless its high bytes are already Windows-1252), and then gives its
// nine fields as views into the line itself, without a copy. Every other line
// takes the exact path (LigneLue, then ChampsEnregistrement); the
// differential test holds the two paths together.
#pragma once

#include <string>
#include <string_view>

#include "acte.h"

namespace obitrans {

// True, with the nine fields filled, for a line (without its LF) of the
// common shape. `hautsAdmis`: bytes from 0x80 up are text already converted
// by LigneLue; otherwise they send the line to LigneLue.
bool DecoupeCourante(std::string_view ligne, bool hautsAdmis, ChampsActe& champs);

// The line as LecteurTexte::LitLigne gives it, from its raw bytes without the
// LF: every CR dropped, then LigneEnWindows1252. `ligne` and `travail` are
// scratch space kept by the caller; the result is a view of `ligne`.
std::string_view LigneLue(std::string_view brute, std::string& ligne, std::string& travail);

}  // namespace obitrans
