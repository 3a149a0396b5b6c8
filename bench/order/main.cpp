#include "bench/order/Figures.h"

int main() {
  bench::MaxQty();
  bench::ClickToWire();
}
