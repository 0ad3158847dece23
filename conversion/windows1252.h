// Windows-1252 <-> UTF-8, used only at the edges: every input line as it is
// read, file names written into the import lines, and the error list as the
// window and the command line show it.
#pragma once

#include <string>
#include <string_view>

namespace obitrans {

// Every byte becomes one character: 0x80-0x9F through the Windows-1252 table
// (its five unassigned bytes as the Latin-1 control of the same value), the
// rest as Latin-1.
std::string Windows1252VersUtf8(std::string_view octets);

// Each character becomes one byte, so that a text keeps its length in
// characters: its own byte when Windows-1252 holds it; else, when it is a
// character of Windows-1252 with accents (ő, Ș, ǖ) or a letter with a
// stroke (Ł, đ), the byte of its plain form (o, S, u, L, d), from the table
// generated from Unicode's data (translitteration.h); else "?". Any byte
// that is not valid UTF-8 becomes "?" too.
std::string Utf8VersWindows1252(std::string_view utf8);

// The door of every line read from an input file: a line that is valid UTF-8
// and holds a byte from 0x80 up becomes Windows-1252, character by character
// as above; any other line (pure ASCII, or not UTF-8 at all, such as a
// Windows-1252 line) stays as it is. Overlong forms, surrogates, code points
// above U+10FFFF and cut sequences make a line not UTF-8.
void LigneEnWindows1252(std::string& ligne);

// The same door in pieces. Whether `texte` is valid UTF-8 (pure ASCII is).
bool EstUtf8(std::string_view texte);
// The conversion of `texte` into `sortie`, which has room for texte.size()
// bytes: false at the first sequence that is not valid UTF-8, `longueur`
// unchanged; else true and the length written, never more than the text's.
// `sortie` may be `texte` itself when EstUtf8 has said yes.
bool Utf8EnWindows1252(std::string_view texte, char* sortie, std::size_t& longueur);
// One character of the conversion: the byte of the sequence that begins
// `texte` (not empty), and the sequence's length; 0 when it is not valid UTF-8.
std::size_t CaractereUtf8(std::string_view texte, char& octet);

}  // namespace obitrans
