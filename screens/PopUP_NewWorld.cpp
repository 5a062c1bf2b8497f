/*
 * Shows a world's name, icon and star rating in the pop-up and adds its own opening sound.
 * InitNewWorld writes the content but does not open anything; Display does that.
 */
#include "screens/PopUP_NewWorld.h"

#include "flow/WorldScript.h"
#include "settings/SoundManager.h"

void PopUP_NewWorld::Display(bool display) {
  if (differentSound && display) SoundManager::Play("OpenPOPUPNewWorld");
  PopUP::Display(display);
}

void PopUP_NewWorld::InitNewWorld(WorldScript& world, bool maxReach) {
  if (mb::Text* name = nameWorld.get()) name->setText(world.nameWorld);
  if (mb::UiImage* icon = iconWorld.get(); icon && !world.icone.empty()) icon->setSprite(world.icone);
  // Must come before the loops, which read Difficulty: with five stars listed it becomes 5 and all
  // five light up.
  if (maxReach) world.Difficulty = static_cast<int>(listStars.size());
  if (mb::GameObject* stars = Stars_Parent.get()) stars->setActive(true);
  if (mb::GameObject* skulls = Skulls_Parent.get()) skulls->setActive(false);
  for (size_t i = 0; i < listStars.size(); ++i)
    if (mb::GameObject* star = listStars[i].get()) star->setActive(static_cast<int>(i) < world.Difficulty);
  for (size_t i = 0; i < listSkulls.size(); ++i)
    if (mb::GameObject* skull = listSkulls[i].get()) skull->setActive(static_cast<int>(i) < world.Difficulty);
}

void PopUP_NewWorld::GoToNextWorld() { Display(false); }
