// The fast reading of a record line, in place in the block that holds it: one
// pass over its bytes tells whether it has the common shape of its form, and
// then gives its nine fields as views into the line itself, without a copy.
// Every other line takes the exact path (LigneLue, then
// ChampsEnregistrement); the differential test holds the two paths together.
#pragma once

#include <cstddef>
#include <string_view>

#include "acte.h"

namespace obitrans {

// The line at `ligne` of the semicolon form, which ends with an LF: when it
// is of the common shape ("f1";"f2";…;"f9", no NUL, no CR but a final one)
// and at most kLongueurCourante bytes long, its length up to the LF, with
// the nine fields filled; else kPasCourante. The fields are views into the
// line, but in a line that is valid UTF-8 each field with a byte from 0x80
// up (with AVX-512, the whole line) is turned into Windows-1252 into
// `converti` (room for kTailleConverti bytes): the same bytes as LigneLue
// gives, since no character of two bytes or more holds a quote, a ";" or a
// CR. The line is read 64 bytes at a time, up to kMargeLecture bytes past
// its LF, which the caller keeps readable.
inline constexpr std::size_t kLongueurCourante = 256;
inline constexpr std::size_t kMargeLecture = 64;
inline constexpr std::size_t kTailleConverti = kLongueurCourante + kMargeLecture;
inline constexpr std::size_t kPasCourante = static_cast<std::size_t>(-1);
std::size_t DecoupeCourante(const char* ligne, char* converti, ChampsActe& champs);

// The same for a line of the fixed-width form, whose common shape is at
// least kLongueurChamps characters, no quote, no ";" and no byte below 0x20
// but a final CR: each field without its trailing spaces, as
// DecoupeLargeurFixe gives it. A line that holds a byte from 0x80 up and is
// valid UTF-8 is turned into Windows-1252 whole into `converti`, its fields
// views there; one that is not UTF-8 is left to the exact path.
std::size_t DecoupeLargeurFixeCourante(const char* ligne, char* converti, ChampsActe& champs);

// The line as LecteurTexte::LitLigne gives it, from its raw bytes without the
// LF, in place: every CR dropped, then LigneEnWindows1252. The result is a
// view of the start of `brute`.
std::string_view LigneLue(char* brute, std::size_t taille);

}  // namespace obitrans
