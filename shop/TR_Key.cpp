/*
 * Adds one key in memory; storing the count is left to the caller.
 */
#include "shop/TR_Key.h"

#include "platform/log.h"
#include "shop/TR_KeyManager.h"

void TR_Key::RecoltKey() {
  mb::log::info("Play Key Recolted Animation");
  TR_KeyManager::Instance()->AddKey(1);
}
