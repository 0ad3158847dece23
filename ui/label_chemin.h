// A status bar panel that may end with a folder's path: the path shortened
// in its middle to the panel's width, again whenever that changes, and
// whole in the panel's tool-tip.
#pragma once

#include <QLabel>
#include <string>
#include <string_view>

namespace obitrans {

class LabelChemin : public QLabel {
 public:
  using QLabel::QLabel;

  void MontreChemin(std::string_view debut, std::string_view chemin);
  // A text without a path, and no tool-tip of its own.
  void MontreTexte(const QString& texte);

 protected:
  void resizeEvent(QResizeEvent* evenement) override;

 private:
  void Elide();

  std::string debut_, chemin_;
};

}  // namespace obitrans
