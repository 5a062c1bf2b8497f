/*
 * Makes the holder template: a translucent round plate with an inset slot, and the script on the
 * plate pointing at that slot, where SpawnIcone then puts the icon.
 */
#include "screens/Bonus_UI_GamePLay.h"

#include "platform/ui.h"

mb::Prefab<Bonus_UI_GamePLay::Record> Bonus_UI_GamePLay::DefaultTemplate() {
  return {Record{}, [](mb::SceneManager& scenes, const Record& record) {
            mb::GameObject* holder = scenes.create("BonusHolder");
            holder->addComponent<mb::RectTransform>()->anchorAt({0.5f, 1.f}).setSize(record.size);
            mb::UiImage* plate = holder->addComponent<mb::UiImage>();
            plate->setSprite("circle");
            plate->color = {0.08f, 0.12f, 0.22f, 0.75f};
            plate->setRaycastTarget(false);
            mb::GameObject* slot = mb::ui::create(scenes, "IconeParent", holder);
            // The inset of 14 on each side leaves 92 of the default 120 units for the icon.
            slot->getComponent<mb::RectTransform>()->stretch(14.f, 14.f, 14.f, 14.f);
            Bonus_UI_GamePLay* script = holder->addComponent<Bonus_UI_GamePLay>();
            // Left unset, SpawnIcone would fall back to the holder itself and the icon would fill
            // the whole plate.
            script->iconeParent = &slot->transform();
            return holder;
          }};
}
