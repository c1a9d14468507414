#include "level/Bus_Load.h"

void Bus_Load::OnCreated() {
    Instance = this;
}
