// Names of the output files, built in UTF-8 beside the deaths file.
#pragma once

#include <string>
#include <string_view>

namespace obitrans {

inline constexpr std::string_view kPrefixeSortie = "4-EXPORT_BASE1_PARTIE4_décès-sépultures";

// From the last "." of the name to its end, dot included; empty without one.
std::string_view ExtensionDe(std::string_view nom);

// The first monthly name: "-m01" put before the extension.
std::string NomPremierMois(std::string_view nom);

// The department code as typed, made what the tables write: without its
// leading and trailing spaces, its letters a-z in capitals ("2a" gives "2A",
// " 25 " gives "25"). Empty: no filter.
std::string DepartementNormalise(std::string_view tape);

// `dossier` + prefix + "-" + `nomFichier`, or with a department
// `dossier` + prefix + "_d" + `departement` + "-" + `nomFichier`.
std::string CheminSortieInitial(std::string_view dossier, std::string_view departement,
                                std::string_view nomFichier);

// The path of monthly part `partie` (2, 3, …) from that of the part before:
// "…-m01.csv" gives "…-m02.csv", "…-m09.csv" gives "…-m10.csv".
std::string CheminPartie(std::string_view cheminPrecedent, std::string_view extension, int partie);

// The part label: the 3 bytes just before the extension ("m01", "m02", …).
std::string_view LabelPartie(std::string_view chemin, std::string_view extension);

}  // namespace obitrans
