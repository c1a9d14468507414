#include "route/BusCollision.h"

void BusCollision::OnCreated() {
    Instance = this;
}
