/*
 * Creates the manager's object and sets EnableMonetisation, without which Start would initialize
 * no buttons.
 */
#include "monetization/MonetizationSetup.h"

#include "monetization/MonetizationManager.h"

MonetizationManager* CreateMonetizationManager(mb::SceneManager& scenes) {
  MonetizationManager* manager = scenes.create("MonetizationManager")->addComponent<MonetizationManager>();
  manager->EnableMonetisation = true;
  return manager;
}
