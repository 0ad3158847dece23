#include "acte_rapide.h"

#include <cstring>

#include "octets.h"
#include "personne.h"
#include "resolution_lieux.h"

namespace obitrans {

namespace {

// CorrigeCode, as a view: into the field, or into a legacy table.
std::string_view CodeCorrige(const TablesLieux& tables, std::string_view code) {
  if (CommencePar(code, "20")) code = CodeCorse(tables, code);
  if (CommencePar(code, "750")) code = CodeSeine(tables, code);
  if (CommencePar(code, "78")) code = CodeYvelines(tables, code);
  return code;
}

// YYYYMMDD as DD/MM/YYYY; the caller has checked the 8 bytes.
void CopieDate(char*& o, std::string_view date) {
  const char jjmmaaaa[10] = {date[6], date[7], '/', date[4], date[5], '/', date[0], date[1], date[2], date[3]};
  std::memcpy(o, jjmmaaaa, sizeof jjmmaaaa);
  o += sizeof jjmmaaaa;
}

// A text of the communes table, or kInconnue, which has the same room
// after it: the most of it in one copy of `kFenetre` bytes.
template <std::size_t kFenetre>
void CopieLieu(char*& o, std::string_view texte) {
  static_assert(kFenetre <= TableCommunes::kMargeTextes);
  std::memcpy(o, texte.data(), kFenetre);
  if (texte.size() > kFenetre) std::memcpy(o + kFenetre, texte.data() + kFenetre, texte.size() - kFenetre);
  o += texte.size();
}

constexpr char kTexteInconnue[13 + TableCommunes::kMargeTextes] = "Inconnue (00)";
constexpr std::string_view kInconnue(kTexteInconnue, 13);
constexpr std::string_view kDebut = "NIMEGUEV3_BASE;\xA7";
constexpr std::string_view kActe = ";;";
constexpr std::string_view kNumeroActe = ";Acte n\xB0 ";
// Field 16 is one space, fields 17 to 37 are empty.
constexpr std::string_view kVides = "; ;;;;;;;;;;;;;;;;;;;;;;";

}  // namespace

void PrepareLieux(const ChampsActe& champs, const ReglesActes& regles, LieuxRapides& lieux) {
  lieux.codeNaissance = CodeCorrige(regles.tables, champs[4]);
  lieux.codeDeces = CodeCorrige(regles.tables, champs[8]);
  if (lieux.codeDeces.empty()) lieux.codeDeces = "00000";
  lieux.cleNaissance = TableCommunes::Cle(lieux.codeNaissance);
  lieux.cleDeces = TableCommunes::Cle(lieux.codeDeces);
  regles.tables.communes.AnticipeCle(lieux.cleDeces);
  regles.tables.communes.AnticipeCle(lieux.cleNaissance);
}

void TrouveLieux(const ReglesActes& regles, LieuxRapides& lieux) {
  const TableCommunes& communes = regles.tables.communes;
  lieux.deces = communes.Position(lieux.codeDeces, lieux.cleDeces);
  lieux.naissance = communes.Position(lieux.codeNaissance, lieux.cleNaissance);
  if (lieux.deces != IndexCodes::kAbsent) communes.AnticipePosition(lieux.deces, false);
  if (lieux.naissance != IndexCodes::kAbsent) communes.AnticipePosition(lieux.naissance, true);
}

bool EcritActeRapide(const ChampsActe& champs, const LieuxRapides& lieux, std::string_view numero,
                     const ReglesActes& regles, TamponOctets& sortie, ActeRapide& acte) {
  const std::string_view dateNaissance = champs[3], dateDeces = champs[7];
  if (dateNaissance.size() < 8 || dateDeces.size() < 8 || lieux.deces == IndexCodes::kAbsent) return false;
  const TableCommunes& communes = regles.tables.communes;
  const TableCommunes::Lieu deces = communes.LieuEn(lieux.deces);
  const bool naissanceTrouvee = lieux.naissance != IndexCodes::kAbsent;
  const TableCommunes::Lieu naissance = naissanceTrouvee ? communes.LieuEn(lieux.naissance) : TableCommunes::Lieu{};

  acte.codeDeces = deces.texteDeces.substr(0, lieux.codeDeces.size());
  acte.ecrit = !regles.filtre || deces.dept == regles.departement ||
               (naissanceTrouvee ? naissance.dept : std::string_view("00")) == regles.departement;
  if (!acte.ecrit) return true;

  const bool etranger = naissanceTrouvee && naissance.etranger;
  const std::string_view lieuNaissance = !naissanceTrouvee ? kInconnue : naissance.texteNaissance;
  const std::string_view texteDeces = deces.texteDeces;
  // Born abroad, either form may be written.
  const std::size_t naissanceMax =
      std::max(etranger ? champs[5].size() + champs[6].size() + 3 : 0, lieuNaissance.size());
  const std::size_t longueur = kDebut.size() + texteDeces.size() + 10 + kActe.size() + regles.nomOrigine.size() +
                               kNumeroActe.size() + champs[9].size() + 1 + champs[1].size() + 2 + naissanceMax + 1 +
                               10 + 2 + kVides.size() + numero.size() + 3;
  // The copies of fixed size may write that far past the line's end.
  char* o = sortie.Place(longueur + std::max(kMargeNoms, TableCommunes::kMargeTextes));
  for (std::size_t ligne = 8; ligne < 11; ++ligne) AnticipeEcriture(o, 64 * ligne);
  Copie(o, kDebut);
  CopieLieu<TableCommunes::kFenetreDeces>(o, texteDeces);
  CopieDate(o, dateDeces);
  Copie(o, kActe);
  Copie(o, regles.nomOrigine);
  Copie(o, kNumeroActe);
  Copie(o, champs[9]);
  *o++ = ';';
  o = EcritNomPrenoms(champs[1], o);
  *o++ = ';';
  char* const lieu = o;
  if (etranger) {
    // Born abroad: the commune and the country as the record gives them,
    // when it gives a country; else the table's form, as below.
    o = EcritNomLieu(champs[5], o);
    Copie(o, " (");
    char* const pays = o;
    o = EcritNomLieu(champs[6], o);
    if (o == pays)
      o = lieu;
    else
      *o++ = ')';
  }
  if (o == lieu) CopieLieu<TableCommunes::kFenetreNaissance>(o, lieuNaissance);
  *o++ = ';';
  CopieDate(o, dateNaissance);
  *o++ = ';';
  *o++ = champs[2] == "1" ? 'M' : 'F';
  Copie(o, kVides);
  Copie(o, numero);
  Copie(o, ";\r\n");
  sortie.Avance(o);
  return true;
}

}  // namespace obitrans
