// The state of checked delivery on the x87 unit: none until start-up finds
// that no handler takes the unit's faults.
#include "fpu/extended.h"

CheckedDelivery checked_delivery = {nullptr, all_masked_control};
