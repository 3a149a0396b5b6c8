#pragma once

// The figures of the road of one order. Each prints its "name value" lines.
namespace bench {

void MaxQty();
void ClickToWire();

}  // namespace bench
