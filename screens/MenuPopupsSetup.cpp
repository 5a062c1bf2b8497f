// The pop-ups over the menu (new world, new unit, choose a unit), the notification request
// and the settings panel. Each pop-up is a shade over the screen with a window that pops in,
// and exactly one button named "close".
#include "monetization/RewardedUnit_Script.h"
#include "screens/MenuRewardCards.h"
#include "platform/log.h"
#include "platform/publisher.h"
#include "platform/render.h"
#include "platform/sprite_atlas.h"
#include "screens/MenuSetupParts.h"
#include "screens/MenuWidgets.h"
#include "screens/Menu_PANEL.h"
#include "screens/POPUP_NewUnit.h"
#include "screens/PopUP_NewWorld.h"
#include "screens/PopUP_Reward.h"
#include "screens/SettingToggle.h"
#include "settings/SoundManager.h"
#include "settings/UserConfig.h"
#include "settings/VibrationManager.h"

namespace menu_setup {

using namespace menu_ui;

namespace {

// Used for both the stars and the skulls, so the two rows have the same number of marks.
constexpr int kDifficultyMarks = 5;
constexpr int kStatStars = 5;
constexpr int kRewardCards = 3;
// The unit preview's stage: far below the battlefield, out of every other camera's sight.
constexpr glm::vec3 kPreviewStage{0.f, -2000.f, 0.f};

// The settings window, top to bottom: the title bar, the three switch rows, the two page
// buttons, and (on the feedback channel) the feedback button; its height follows what it shows.
constexpr float kSettingsWidth = 860.f;
// Kept free on both sides, which leaves rows 860 - 2 * 40 = 780 units wide.
constexpr float kSettingsMargin = 40.f;
constexpr float kSettingsTitleHeight = 150.f;
constexpr float kSettingsRowHeight = 130.f;
constexpr float kSettingsRowGap = 24.f;
constexpr float kSettingsFootHeight = 120.f;
constexpr float kSettingsFootGap = 50.f;  // between the rows and the page buttons
constexpr float kSettingsKeysHeight = 84.f;  // the keyboard shortcuts' two lines, at the bottom

// The pop-up's root (full screen, hidden) and its window.
template <class T>
T* PopUpFrame(mb::SceneManager& scenes, std::string name, mb::GameObject* parent, glm::vec2 windowSize,
              mb::GameObject*& window) {
  // The root fills the parent and carries the shade and the pop-up component, and the window sits
  // in its centre. The window is returned through the reference parameter, so that each builder
  // can put its own parts in it.
  mb::GameObject* root = Fill(scenes, std::move(name), parent);
  Shade(scenes, root);
  window = Node(scenes, "Window", root, {0.5f, 0.5f}, {0.f, 0.f}, windowSize);
  window->addComponent<mb::UiImage>()->setSprite("panel").color = kWindow;
  T* popUp = root->addComponent<T>();
  // The window, not the root, is given as the pop-up's element, which leaves the shade outside it.
  popUp->PopUp_Element = &window->transform();
  // The root is hidden before the caller adds the contents, so a half-built window is not shown.
  root->setActive(false);
  return popUp;
}

// The name matters: the Escape shortcut finds pop-up buttons by "close". No action is attached
// here, so the caller has to add one that hides its pop-up.
mb::Button* CloseCross(mb::SceneManager& scenes, mb::GameObject* window) {
  mb::Button* close = MakeButton(scenes, "close", window, kGrey, {1.f, 1.f}, {-20.f, -20.f}, {96.f, 96.f});
  Image(scenes, "Cross", &close->gameObject(), "close", kWhite, {0.5f, 0.5f}, {0.f, 0.f}, {60.f, 60.f});
  return close;
}

// Lays out `count` equal marks in a line centred on the parent and returns them from left to
// right, so an index in the list is also a place in the row. `step` runs from centre to centre and
// should exceed `size` if the marks are to stay apart.
std::vector<mb::Ref<mb::GameObject>> Row(mb::SceneManager& scenes, mb::GameObject* parent, int count,
                                         std::string_view sprite, glm::vec4 color, float size, float step) {
  std::vector<mb::Ref<mb::GameObject>> marks;
  // Five marks with a step of 110 start at -110 * 4 / 2 = -220 and end at 220; a single mark lands
  // on 0.
  const float first = -step * static_cast<float>(count - 1) * 0.5f;
  for (int i = 0; i < count; ++i) {
    mb::UiImage* mark = Image(scenes, "Mark" + std::to_string(i + 1), parent, sprite, color, {0.5f, 0.5f},
                              {first + step * static_cast<float>(i), 0.f}, {size, size});
    // The marks are decoration and must not catch taps.
    mark->setRaycastTarget(false);
    marks.push_back(&mark->gameObject());
  }
  return marks;
}

// The name stays blank and the icon is a plain flag at this point; the pop-up receives references
// to both, as well as to the two rows of difficulty marks, so that they can be changed for the
// world being announced.
void BuildNewWorld(mb::SceneManager& scenes, Menu_PANEL& menu, mb::GameObject* parent) {
  mb::GameObject* window = nullptr;
  auto* popUp = PopUpFrame<PopUP_NewWorld>(scenes, "PopUP_NewWorld", parent, {860.f, 1150.f}, window);
  popUp->differentSound = true;
  Label(scenes, "Header", window, "New World Unlocked", 72.f, kGold, {0.5f, 1.f}, {0.f, -40.f}, {700.f, 100.f});
  popUp->nameWorld =
      Label(scenes, "NameWorld", window, "", 60.f, kWhite, {0.5f, 1.f}, {0.f, -150.f}, {760.f, 90.f});
  popUp->iconWorld =
      Image(scenes, "IconWorld", window, "flag", kWhite, {0.5f, 0.5f}, {0.f, 110.f}, {400.f, 400.f});
  Label(scenes, "Difficulty", window, "Difficulty", 40.f, kWhite, {0.5f, 0.f}, {0.f, 400.f}, {300.f, 60.f});
  mb::GameObject* stars = Node(scenes, "Stars_Parent", window, {0.5f, 0.f}, {0.f, 290.f}, {600.f, 100.f});
  popUp->listStars = Row(scenes, stars, kDifficultyMarks, "star", kGold, 90.f, 110.f);
  popUp->Stars_Parent = stars;
  // The skulls take exactly the place of the stars, so one row has to be hidden whenever the other
  // is shown. Stars are the starting choice.
  mb::GameObject* skulls = Node(scenes, "Skulls_Parent", window, {0.5f, 0.f}, {0.f, 290.f}, {600.f, 100.f});
  popUp->listSkulls = Row(scenes, skulls, kDifficultyMarks, "fire", kRed, 84.f, 110.f);
  skulls->setActive(false);
  popUp->Skulls_Parent = skulls;

  mb::Button* go = MakeButton(scenes, "next-world", window, kGreen, {0.5f, 0.f}, {0.f, 60.f}, {460.f, 140.f});
  Label(scenes, "Label", &go->gameObject(), "Enter", 56.f, kWhite, {0.5f, 0.5f}, {0.f, 0.f}, {420.f, 110.f});
  OnClick<PopUP_NewWorld>(go, popUp, [](PopUP_NewWorld& p) { p.GoToNextWorld(); });
  // The cross just closes the pop-up, while the green button calls GoToNextWorld.
  OnClick<PopUP_NewWorld>(CloseCross(scenes, window), popUp, [](PopUP_NewWorld& p) { p.Display(false); });
  menu.popUPWorld = popUp;
}

// Makes two separate things: the window in the menu, and a small stage in the 3D scene with a
// camera for the unit's model. The pop-up component holds references to both sides and links them.
void BuildNewUnit(mb::SceneManager& scenes, Menu_PANEL& menu, mb::GameObject* parent) {
  mb::GameObject* window = nullptr;
  auto* popUp = PopUpFrame<POPUP_NewUnit>(scenes, "POPUP_NewUnit", parent, {860.f, 1320.f}, window);
  popUp->differentSound = true;
  Label(scenes, "Header", window, "New Unit Unlocked!", 68.f, kGold, {0.5f, 1.f}, {0.f, -40.f}, {760.f, 100.f});

  mb::UiImage* preview =
      Image(scenes, "Preview", window, "", kWhite, {0.5f, 1.f}, {0.f, -150.f}, {460.f, 460.f});
  preview->setRaycastTarget(false);
  popUp->previewImage = preview;
  // A flat icon in the same area as the model preview. It starts hidden, because the two would
  // overlap.
  mb::UiImage* icon =
      Image(scenes, "PreviewIcon", window, "user", kWhite, {0.5f, 1.f}, {0.f, -200.f}, {340.f, 340.f});
  icon->gameObject().setActive(false);
  popUp->previewIcon = &icon->gameObject();

  popUp->nameUnit =
      Label(scenes, "NameUnit", window, "", 56.f, kWhite, {0.5f, 1.f}, {0.f, -625.f}, {760.f, 80.f});
  mb::Text* info = Label(scenes, "InfoPlus", window, "", 34.f, {0.85f, 0.88f, 0.92f, 1.f}, {0.5f, 1.f},
                         {0.f, -710.f}, {760.f, 110.f});
  popUp->infoPlus = info;
  const char* rows[] = {"Power", "Range", "Speed"};
  // Runs parallel to `rows`: the label and the star list at one index belong together, so a change
  // of order must be made in both arrays.
  std::vector<mb::Ref<mb::GameObject>>* stars[] = {&popUp->starsPower, &popUp->starsRange,
                                                   &popUp->starsSpeed};
  for (int r = 0; r < 3; ++r) {
    // The three rows lie at -850, -945 and -1040 from the window's top.
    const float y = -850.f - 95.f * static_cast<float>(r);
    Label(scenes, rows[r], window, rows[r], 42.f, kWhite, {0.f, 1.f}, {70.f, y}, {160.f, 80.f},
          mb::TextAnchor::MiddleLeft);
    mb::GameObject* row =
        Node(scenes, std::string(rows[r]) + "Stars", window, {0.f, 1.f}, {250.f, y}, {520.f, 80.f});
    *stars[r] = Row(scenes, row, kStatStars, "star", kGold, 70.f, 95.f);
  }
  // Labelled "Great!" but still named "close", so the Escape shortcut can press it. This window
  // has no cross, which keeps the name unique within it.
  mb::Button* close = MakeButton(scenes, "close", window, kGreen, {0.5f, 0.f}, {0.f, 40.f}, {460.f, 130.f});
  Label(scenes, "Label", &close->gameObject(), "Great!", 54.f, kWhite, {0.5f, 0.5f}, {0.f, 0.f},
        {420.f, 100.f});
  OnClick<POPUP_NewUnit>(close, popUp, [](POPUP_NewUnit& p) { p.Display(false); });

  // The stage: the model stands on it and a camera draws it into the preview's texture.
  mb::GameObject* stage = scenes.create("UnitPreviewStage");
  // The stage is created outside the pop-up, so hiding the pop-up's root does not hide it. It must
  // be moved before the camera is aimed below, since the aim uses world coordinates.
  stage->transform().setPosition(kPreviewStage);
  mb::GameObject* spawn = scenes.create("spawnUnit", &stage->transform());
  // Turns the spawn point, so that a model placed under it is seen at an angle and not straight
  // from one side.
  spawn->transform().setLocalEulerAngles({0.f, 150.f, 0.f});
  popUp->spawnUnit = &spawn->transform();
  mb::GameObject* eye = scenes.create("PreviewCamera", &stage->transform());
  eye->transform().setLocalPosition({0.f, 1.3f, -4.6f});
  // The camera's position is local to the stage but this target is a world point, 0.9 above the
  // stage's origin. With the eye at 1.3, the view tilts slightly down.
  eye->transform().lookAt(kPreviewStage + glm::vec3(0.f, 0.9f, 0.f));
  mb::Camera* camera = eye->addComponent<mb::Camera>();
  camera->fieldOfView = 38.f;
  camera->nearClipPlane = 0.1f;
  // The eye stands less than 5 units from the model, so 40 is ample, and the battlefield 2000
  // units above stays far outside the range.
  camera->farClipPlane = 40.f;
  camera->backgroundColor = kPanel;
  // Makes the background opaque whatever alpha kPanel carries.
  camera->backgroundColor.a = 1.f;
  camera->depth = -10.f;
  // Off at first, so the preview costs no drawing until the camera is enabled.
  camera->setEnabled(false);
  popUp->previewCamera = camera;
  menu.popUp = popUp;
}

// The smallest of the builders: each card is made by BuildRewardCard, which gets the pop-up, the
// window and its index from 0 to 2. The list keeps that order.
void BuildReward(mb::SceneManager& scenes, Menu_PANEL& menu, mb::GameObject* parent) {
  mb::GameObject* window = nullptr;
  auto* popUp = PopUpFrame<PopUP_Reward>(scenes, "PopUP_Reward", parent, {960.f, 740.f}, window);
  Label(scenes, "Header", window, "Choose a Soldier", 64.f, kGold, {0.5f, 1.f}, {0.f, -40.f}, {760.f, 90.f});
  for (int i = 0; i < kRewardCards; ++i)
    popUp->listButtonRewarded.push_back(BuildRewardCard(scenes, *popUp, window, i));
  OnClick<PopUP_Reward>(CloseCross(scenes, window), popUp, [](PopUP_Reward& p) { p.Display(false); });
  menu.PopUP_Reward_ = popUp;
}

// One row of the settings: a plate across the window with the setting's icon and name at the
// left and its on / off switch at the right. `top` is the row's top edge below the window's.
SettingToggle* ToggleRow(mb::SceneManager& scenes, mb::GameObject* window, std::string name, std::string toggleName,
                         std::string_view icon, const char* label, float top, std::function<bool()> read,
                         std::function<void(bool)> write) {
  // Heights grow upwards from the anchor, so a distance below the window's top edge has to be
  // negated.
  mb::GameObject* row = Node(scenes, std::string(label) + "Row", window, {0.5f, 1.f}, {0.f, -top},
                             {kSettingsWidth - 2.f * kSettingsMargin, kSettingsRowHeight});
  mb::UiImage* plate = row->addComponent<mb::UiImage>();
  plate->setSprite("panel");
  plate->color = kWindowPlate;
  // The plate spans the whole row, but the switch alone should react to a tap.
  plate->setRaycastTarget(false);
  Image(scenes, "Icon", row, icon, kWhite, {0.f, 0.5f}, {30.f, 0.f}, {72.f, 72.f})->setRaycastTarget(false);
  Label(scenes, "Label", row, label, 50.f, kWhite, {0.f, 0.5f}, {130.f, 0.f}, {300.f, 90.f},
        mb::TextAnchor::MiddleLeft);
  // Two names are in play: `name` is the button's, by which it can be found, and `toggleName` is
  // handed to the SettingToggle.
  mb::Button* button = MakeButton(scenes, std::move(name), row, SettingToggle::kOnColor, {1.f, 0.5f},
                                  {-24.f, 0.f}, {210.f, 96.f});
  SettingToggle* toggle = button->gameObject().addComponent<SettingToggle>();
  // The toggle knows nothing of the setting itself and reaches it through these two functions, so
  // one component serves sound, music and vibration.
  toggle->read = std::move(read);
  toggle->write = std::move(write);
  toggle->face = button->gameObject().getComponent<mb::UiImage>();
  toggle->toggleName = std::move(toggleName);
  mb::UiImage* image = Image(scenes, "ButtonImage", &button->gameObject(), "toggle_on", kWhite, {0.5f, 0.5f},
                             {0.f, 0.f}, {150.f, 84.f});
  image->preserveAspect = true;
  image->setRaycastTarget(false);
  toggle->ButtonImage = image;
  const mb::SpriteAtlas& atlas = mb::SpriteAtlas::interfaceAtlas();
  // Both pictures are looked up once here and kept on the toggle.
  toggle->ON = atlas.find("toggle_on");
  toggle->OFF = atlas.find("toggle_off");
  OnClick<SettingToggle>(button, toggle, [](SettingToggle& t) { t.Toggle(); });
  return toggle;
}

// Adds up the window from top to bottom. Without feedback: 588 for the title and rows, 210 for the
// foot and 108 for the keys make 906. The feedback button adds 120 + 24, giving 1050. A new row or
// button has to be counted here as well as placed in BuildSettings.
float SettingsWindowHeight(bool withFeedback) {
  const float rows = kSettingsTitleHeight + 3.f * kSettingsRowHeight + 2.f * kSettingsRowGap;
  const float foot = kSettingsFootGap + kSettingsFootHeight + kSettingsMargin;
  const float keys = kSettingsRowGap + kSettingsKeysHeight;
  return rows + foot + keys + (withFeedback ? kSettingsFootHeight + kSettingsRowGap : 0.f);
}

// A wide button of the settings' foot with a centred label.
mb::Button* FootButton(mb::SceneManager& scenes, mb::GameObject* window, std::string name, glm::vec4 color,
                       glm::vec2 anchor, glm::vec2 position, float width, const char* label) {
  // The button comes back without an action, which the caller attaches. The label is 30 narrower
  // and 20 lower than the button, to keep the text off its edges.
  mb::Button* button =
      MakeButton(scenes, std::move(name), window, color, anchor, position, {width, kSettingsFootHeight});
  Label(scenes, "Label", &button->gameObject(), label, 46.f, kWhite, {0.5f, 0.5f}, {0.f, 0.f},
        {width - 30.f, kSettingsFootHeight - 20.f});
  return button;
}

}  // namespace

// Each builder leaves its pop-up hidden and stores it in the menu, which opens it from there.
void BuildPopUps(mb::SceneManager& scenes, Menu_PANEL& menu, mb::GameObject* parent) {
  BuildNewWorld(scenes, menu, parent);
  BuildNewUnit(scenes, menu, parent);
  BuildReward(scenes, menu, parent);
}

// Builds two independent full-screen panels, the notification request and the settings, both
// hidden at the end and both driven by the menu, which receives them here. Sizes come from the
// constants above, so the rows, the foot and the window's height move together.
void BuildSettings(mb::SceneManager& scenes, Menu_PANEL& menu, mb::GameObject* parent) {
  // The notification request (shown on iPhones only).
  mb::GameObject* ask = Fill(scenes, "NotificationPanel", parent);
  Shade(scenes, ask);
  mb::GameObject* askWindow = Node(scenes, "Window", ask, {0.5f, 0.5f}, {0.f, 0.f}, {820.f, 520.f});
  askWindow->addComponent<mb::UiImage>()->setSprite("panel").color = kWindow;
  Label(scenes, "Text", askWindow, "Turn on notifications and never miss a reward", 46.f, kWhite, {0.5f, 1.f}, {0.f, -60.f},
        {740.f, 160.f});
  mb::Button* accept =
      MakeButton(scenes, "notif-accept", askWindow, kGreen, {0.5f, 0.f}, {-190.f, 50.f}, {320.f, 120.f});
  Label(scenes, "Label", &accept->gameObject(), "Allow", 48.f, kWhite, {0.5f, 0.5f}, {0.f, 0.f},
        {280.f, 90.f});
  mb::Button* refuse =
      MakeButton(scenes, "notif-refuse", askWindow, kGrey, {0.5f, 0.f}, {190.f, 50.f}, {320.f, 120.f});
  Label(scenes, "Label", &refuse->gameObject(), "Decline", 48.f, kWhite, {0.5f, 0.5f}, {0.f, 0.f},
        {280.f, 90.f});
  // Both answers go to the menu, which decides what follows; nothing here closes the request.
  OnClick<Menu_PANEL>(accept, &menu, [](Menu_PANEL& m) { m.AcceptNotification(); });
  OnClick<Menu_PANEL>(refuse, &menu, [](Menu_PANEL& m) { m.RefusedNotification(); });
  ask->setActive(false);
  menu.notificationPanel = ask;

  mb::GameObject* panel = Fill(scenes, "SettingPanel", parent);
  Shade(scenes, panel);
  mb::GameObject* window =
      Node(scenes, "Window", panel, {0.5f, 0.5f}, {0.f, 0.f}, {kSettingsWidth, SettingsWindowHeight(false)});
  window->addComponent<mb::UiImage>()->setSprite("panel").color = kWindow;
  Label(scenes, "Title", window, "Settings", 68.f, kWhite, {0.5f, 1.f}, {0.f, -30.f}, {600.f, 100.f});
  mb::Button* close =
      MakeButton(scenes, "settings-close", window, kGrey, {1.f, 1.f}, {-24.f, -24.f}, {100.f, 100.f});
  Image(scenes, "Cross", &close->gameObject(), "close", kWhite, {0.5f, 0.5f}, {0.f, 0.f}, {62.f, 62.f});
  OnClick<Menu_PANEL>(close, &menu, [](Menu_PANEL& m) { m.DisplaySetting(false); });

  // 130 + 24 = 154, so the three rows begin 150, 304 and 458 below the window's top.
  const float rowStep = kSettingsRowHeight + kSettingsRowGap;
  // Each switch holds at once: effects stop being played, the ambience stops or starts where
  // it is, and a vibration switched on is felt.
  ToggleRow(scenes, window, "toggle-sound", "ToggleSoundFX", "volume_up", "Sound Effects", kSettingsTitleHeight, UserConfig::SoundFX,
            [](bool on) {
              // The setting is written first. The vibration call follows for on and off alike,
              // unlike the vibration switch below.
              UserConfig::SetSoundFX(on);
              VibrationManager::VibrateMedium();
            });
  ToggleRow(scenes, window, "toggle-music", "ToggleSoundAmbient", "music", "Music", kSettingsTitleHeight + rowStep,
            UserConfig::AmbiantSound, [](bool on) {
              UserConfig::SetAmbiantSound(on);
              VibrationManager::VibrateMedium();
              // Without a sound manager the choice is still stored, and just the immediate start
              // or stop is left out.
              if (SoundManager* sound = SoundManager::Instance.get()) on ? sound->StartAmbient() : sound->StopAmbient();
            });
  ToggleRow(scenes, window, "toggle-vibration", "ToggleVibration", "vibrate", "Vibration", kSettingsTitleHeight + 2.f * rowStep,
            UserConfig::Vibration, [](bool on) {
              // Stored before the pulse, so that the vibration call already finds the setting on.
              // Switching off gives no pulse.
              UserConfig::SetVibration(on);
              if (on) VibrationManager::VibrateMedium();
            });

  // The page buttons hang from the rows, so they keep their place whether or not the
  // feedback button below them is shown.
  const float footTop = kSettingsTitleHeight + 3.f * rowStep - kSettingsRowGap + kSettingsFootGap;
  // Two equal buttons share the row's width: (860 - 80 - 24) / 2 = 378 each. They hang from
  // opposite edges, which leaves the gap of 24 between them. Their top is at 638, 50 below the
  // last row's end at 588.
  const float half = (kSettingsWidth - 2.f * kSettingsMargin - kSettingsRowGap) * 0.5f;
  mb::Button* privacy =
      FootButton(scenes, window, "privacy", kBlue, {0.f, 1.f}, {kSettingsMargin, -footTop}, half, "Privacy Policy");
  OnClick<Menu_PANEL>(privacy, &menu, [](Menu_PANEL& m) { m.OpenPrivacyPolicy(); });
  mb::Button* agreement = FootButton(scenes, window, "agreement", kBlue, {1.f, 1.f},
                                     {-kSettingsMargin, -footTop}, half, "User Agreement");
  OnClick<Menu_PANEL>(agreement, &menu, [](Menu_PANEL& m) { m.OpenUserAgreement(); });
  // Sits at 638 + 120 + 24 = 782 and ends at 902. In the taller window of 1050 that leaves 148
  // below it, the same as the 906 window leaves below the page buttons, so the keys' text fits
  // either way.
  mb::Button* feedback = FootButton(scenes, window, "feedback", kGrey, {0.5f, 1.f},
                                    {0.f, -(footTop + kSettingsFootHeight + kSettingsRowGap)},
                                    kSettingsWidth - 2.f * kSettingsMargin, "Feedback");
  feedback->onClick.add([] { mb::log::info("User feedback asked from the settings"); });
  // Hidden by default, in keeping with the shorter height the window is created with.
  feedback->gameObject().setActive(false);
  menu.btnUserFeedback = &feedback->gameObject();
  // The desktop's keys, under the last button whether or not the feedback button shows.
  Label(scenes, "Shortcuts", window,
        "Keys: Space buy · Enter/S start · F speed · Q nuke\nO/F1 settings · Esc close · F11/Alt+Enter full screen", 30.f,
        {0.78f, 0.82f, 0.9f, 1.f}, {0.5f, 0.f}, {0.f, kSettingsMargin},
        {kSettingsWidth - 2.f * kSettingsMargin, kSettingsKeysHeight});
  // The menu gets the window's rectangle with both heights, because showing the feedback button
  // also means changing 906 to 1050. Doing one without the other would let the button run into the
  // keys' text or leave an empty band.
  menu.settingWindow = window->getComponent<mb::RectTransform>();
  menu.settingWindowHeight = SettingsWindowHeight(false);
  menu.settingWindowHeightWithFeedback = SettingsWindowHeight(true);
  // Hidden once complete, so the panel appears when the menu asks for it.
  panel->setActive(false);
  menu.settingPanel = panel;
}

}  // namespace menu_setup
