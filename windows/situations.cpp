// The main window's visibility table: which of its commands and results each situation shows.
#include <optional>

#include "windows/Simplex.h"

namespace {

struct TVisibility {
  bool data_entry;  // Button2, "Ввод дополнительных переменных "
  bool solve;       // Button1, "Решить"
  bool what_if;     // Button_chto_esli, "Что если ... ?"
  std::optional<bool> results;  // StringGrid3, Reshenie and z_min; none: left as they are
};

constexpr TVisibility visibility(TSituation situation) {
  switch (situation) {
    case TSituation::started:
      return {true, false, false, false};
    case TSituation::settings_confirmed:
      return {true, false, false, std::nullopt};  // the old results stay until the next solve
    case TSituation::problem_entered:
      return {false, true, false, false};  // an answer still shown was of another problem
    case TSituation::solution_found:
      return {false, true, true, true};
    case TSituation::what_if_accepted:
      return {false, true, false, false};
    case TSituation::unbounded:
      return {false, true, true, false};  // a bounding constraint can be added
    case TSituation::infeasible:
      return {false, true, false, false};
    case TSituation::entry_edited:
      return {true, false, false, false};  // the answer shown was of the grids as entered
  }
  return {true, false, false, std::nullopt};
}

}  // namespace

void TForm1::show_situation(TSituation situation) {
  situation_ = situation;
  const TVisibility row = visibility(situation);
  Button2->setVisible(row.data_entry);
  Button1->setVisible(row.solve);
  Button_chto_esli->setVisible(row.what_if);
  if (row.results) set_results_visible(*row.results);
}

bool TForm1::problem_entered() const {
  return situation_ != TSituation::started && situation_ != TSituation::settings_confirmed;
}

void TForm1::set_results_visible(bool visible) {
  StringGrid3->setVisible(visible);
  Reshenie->setVisible(visible);
  z_min->setVisible(visible);
}
