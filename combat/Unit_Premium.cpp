/*
 * Passes Sell as false whatever the caller asked for.
 */
#include "combat/Unit_Premium.h"

void Unit_Premium::GoToBin(bool /*Sell*/) { Unit::GoToBin(false); }
