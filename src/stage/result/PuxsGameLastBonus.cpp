#include "stage/result/PuxsGameLastBonus.h"

namespace tavor {

void PuxsGameLastBonus::OnInit(PuxsGameField& gameField) { (void)gameField; }

void PuxsGameLastBonus::ShowLastBonus(bool isShow) { (void)isShow; }

}  // namespace tavor
