#include "menu/MM_.h"

void MM_::OnFirstActive() {
    Instance = this;
    // Every visit to the menu starts from level 1, bus 1 and daylight; the mode stays as chosen.
    levelNo = 1;
    carNumber = 1;
    weather = 1;
}
