/*
 * Builds the playing field in code from loaded records: the unit catalogue, the tiles with their
 * padlocks and highlights, the camera poses, the effect templates, the ground collider and the
 * input object. CreateField drives it all, filling UnitsManager first and FieldManager after it,
 * and returns the latter. Restoring saved units is not done here; that waits for
 * FieldManager::Init. CreateBin stands apart and makes the bin with its collider and mesh. Layers
 * are defined before any object is assigned to one.
 */
#include "field/FieldSetup.h"

#include <array>
#include <cmath>
#include <string>

#include "combat/EffectUP.h"
#include "combat/SoldierModel.h"
#include "combat/Unit.h"
#include "combat/UnitClasses.h"
#include "data/AuthoredNames.h"
#include "field/CaseModel.h"
#include "field/Controller.h"
#include "field/FieldCase.h"
#include "field/FieldEffects.h"
#include "field/FieldManager.h"
#include "field/UnitStars.h"
#include "field/UnitsManager.h"
#include "flow/GameLayers.h"
#include "platform/effects.h"
#include "platform/log.h"
#include "platform/material.h"
#include "platform/mesh.h"
#include "platform/physics.h"
#include "platform/render.h"

namespace {


// A list that does not hold exactly three numbers becomes the origin, so a malformed pose does not
// read past the end.
glm::vec3 vec3Of(const std::vector<float>& v) { return v.size() == 3 ? glm::vec3(v[0], v[1], v[2]) : glm::vec3(0.f); }

mb::MeshRenderer* addMesh(mb::GameObject& go, std::shared_ptr<mb::Mesh> mesh,
                          std::vector<std::shared_ptr<mb::Material>> materials) {
  auto* r = go.addComponent<mb::MeshRenderer>();
  r->setMesh(std::move(mesh));
  r->setMaterials(std::move(materials));
  return r;
}

mb::Transform* poseObject(mb::SceneManager& scenes, mb::Transform& parent, const std::string& name,
                          const CameraPoseRecord& pose) {
  mb::GameObject* go = scenes.create(name, &parent);
  go->transform().setPosition(vec3Of(pose.position));
  // The position has to be set first, since the direction to the target is worked out from it.
  go->transform().lookAt(vec3Of(pose.lookAt));
  return &go->transform();
}

// The index only names the object here; FieldCase::Index is assigned by FieldManager::Awake from
// the list position.
FieldCase* buildCase(mb::SceneManager& scenes, mb::Transform& parent, const FieldCaseRecord& record, int index) {
  mb::GameObject* go = scenes.create("FieldCase_" + std::to_string(index), &parent);
  go->setLayer(GameLayers::Tiles);
  go->transform().setPosition({record.x, 0.f, record.z});
  auto* box = go->addComponent<mb::BoxCollider>();
  box->setSize({CaseModel::kSize, 0.14f, CaseModel::kSize});
  // Raised by half its height, so the box spans 0 to 0.14 above the case's origin.
  box->setCenter({0.f, 0.07f, 0.f});
  auto* tile = go->addComponent<FieldCase>();
  // The authored starting values. InitUnitOnCase later weighs isLock and lvlUnlock against the
  // player's level.
  tile->isLock = record.isLock;
  tile->lvlUnlock = record.lvlUnlock;
  tile->rangeToAdd = record.rangeToAdd;

  mb::GameObject* visual = scenes.create("Tile", &go->transform());
  tile->visuelCase = addMesh(*visual, CaseModel::tile(), CaseModel::tileMaterials(false));

  // The padlock with its level label, shown only on the first locked case.
  mb::GameObject* lock = scenes.create("Lock", &go->transform());
  lock->transform().setLocalPosition({0.f, 0.12f, 0.f});
  mb::GameObject* padlock = scenes.create("Padlock", &lock->transform());
  padlock->transform().setLocalEulerAngles({0.f, 180.f, 0.f});
  addMesh(*padlock, CaseModel::padlock(), CaseModel::padlockMaterials());
  mb::GameObject* label = scenes.create("LockLevel", &lock->transform());
  label->transform().setLocalPosition({0.f, 1.25f, 0.f});
  auto* text = label->addComponent<mb::TextMesh>();
  text->characterSize = 0.55f;
  text->color = {1.f, 0.95f, 0.8f, 1.f};
  // Hidden until lockField turns it on, and the label gets its text at the same moment.
  lock->setActive(false);
  tile->lockObj = lock;
  tile->textLvl = text;

  // The highlight under a carried unit: a bright frame just above the tile.
  mb::GameObject* over = scenes.create("OverIT_Preview", &go->transform());
  over->transform().setLocalPosition({0.f, 0.13f, 0.f});
  // Created on the first call and shared by every case, so changing this material at run time
  // would change all the highlights.
  static auto glow = [] {
    auto m = mb::Material::create({0.55f, 1.f, 0.6f, 0.55f}, "case-over");
    m->unlit = true;
    m->transparent = true;
    return m;
  }();
  addMesh(*over, mb::primitives::box({CaseModel::kSize - 0.1f, 0.02f, CaseModel::kSize - 0.1f}), {glow});
  // Starts hidden; DisplayOverIT switches it.
  over->setActive(false);
  tile->OverIT_Preview = over;
  return tile;
}

// Burst for a merge that raises the rank, the larger of the two merge effects. Its particles live
// at most 0.9 seconds, within the default destroyAfter of 1.5, so none is cut off.
ParticleLook rankUpLook() {
  ParticleLook l;
  l.color = {1.f, 0.78f, 0.2f, 1.f};
  l.burst = 40;
  l.speed = {2.5f, 5.f};
  l.size = {0.15f, 0.35f};
  l.lifetime = {0.5f, 0.9f};
  l.gravity = 4.f;
  l.radius = 0.4f;
  return l;
}

// A smaller, paler burst for a gained star; radius and destroyAfter keep their defaults.
ParticleLook starUpLook() {
  ParticleLook l;
  l.color = {1.f, 1.f, 0.75f, 1.f};
  l.burst = 24;
  l.speed = {1.5f, 3.f};
  l.size = {0.12f, 0.24f};
  l.lifetime = {0.4f, 0.7f};
  l.gravity = 2.f;
  return l;
}

// Marks the cases that hold a merge partner for as long as they are of interest, so it loops
// instead of bursting.
ParticleLook mergeMarkerLook() {
  ParticleLook l;
  l.color = {0.45f, 1.f, 0.5f, 0.9f};
  // Needs to be set, as the default look emits 20 particles at once.
  l.burst = 0;
  l.looping = true;
  l.rateOverTime = 14.f;
  l.speed = {0.4f, 0.9f};
  l.size = {0.1f, 0.2f};
  l.lifetime = {0.6f, 1.f};
  l.gravity = -1.5f;  // drifts upward
  l.radius = 0.6f;
  l.ringSize = 1.5f;
  // Turns off timed removal; UnDisplayHelpMerge destroys the marker instead.
  l.destroyAfter = 0.f;
  return l;
}

ParticleLook spawnLook() {
  ParticleLook l;
  l.color = {0.85f, 0.9f, 1.f, 0.9f};
  l.burst = 18;
  l.speed = {1.f, 2.2f};
  l.size = {0.2f, 0.4f};
  l.lifetime = {0.3f, 0.6f};
  return l;
}

}  // namespace

UnitEnum UnitEnumFromName(const std::string& name) {
  if (name == "NONE") return UnitEnum::NONE;
  // The authored kinds follow NONE in the order of UnitEnum.
  const auto& kinds = authored_names::kUnitKinds;
  // NONE takes value 0, so the name at position 0 maps to 1, position 1 to 2 and so on. The name
  // table and the enum have to change together, or units silently get another kind.
  for (size_t i = 0; i < kinds.size(); ++i)
    if (name == kinds[i]) return static_cast<UnitEnum>(i + 1);
  mb::log::error("Unknown unit kind \"" + name + "\", using NONE");
  return UnitEnum::NONE;
}

// The match is exact, including case. An unknown name is logged and read as None, so one bad
// record does not stop the catalogue from loading.
typeGetUnit TypeGetUnitFromName(const std::string& name) {
  if (name == "None") return typeGetUnit::None;
  if (name == "Buy") return typeGetUnit::Buy;
  if (name == "Premium") return typeGetUnit::Premium;
  mb::log::error("Unknown way to get a unit \"" + name + "\", using None");
  return typeGetUnit::None;
}

// Turns each kind's record into a ScriptableUnit holding one ready template per level. Values
// shared by the kind are copied into each level's UnitData, so a template can build its unit
// without looking back at the record.
void FillCatalogue(UnitsManager& units, const UnitCatalogueRecord& catalogue) {
  // Emptied first so that a second fill replaces the list instead of doubling it.
  units.listUnits.clear();
  for (const UnitKindRecord& kind : catalogue.units) {
    auto entry = std::make_shared<ScriptableUnit>();
    entry->IDUnit = kind.IDUnit;
    entry->nameUnit = kind.nameUnit;
    entry->howToGet = TypeGetUnitFromName(kind.howToGet);
    entry->waveUnlock = kind.waveUnlock;
    entry->probaToHave = kind.probaToHave;
    const UnitEnum unitEnum = UnitEnumFromName(kind.unitEnum);
    std::string unitClass = kind.unitClass;
    // Replaced once per kind, before the loop, so that all its levels use the same class.
    if (!IsUnitClass(unitClass)) {
      mb::log::errorf("Unit {} ({}) names an unknown class \"{}\", using Unit_1", kind.IDUnit, kind.nameUnit,
                      unitClass);
      unitClass = "Unit_1";
    }
    for (size_t level = 0; level < kind.levels.size(); ++level) {
      const UnitLevelRecord& l = kind.levels[level];
      UnitData d;
      d.IDUnit = kind.IDUnit;
      // Position 0 holds level 1, the numbering FieldCase::RestoreUnit relies on when it reads
      // levelUnit[level - 1].
      d.lvlUnit = static_cast<int>(level) + 1;
      d.maxStars = l.maxStars;
      d.unitEnum = unitEnum;
      d.howToGet = entry->howToGet;
      // A level without a name of its own takes the kind's name.
      d.nameUnit = l.nameUnit.empty() ? kind.nameUnit : l.nameUnit;
      d.comment = l.comment;
      d.power = l.power;
      d.range = l.range;
      d.speed = l.speed;
      d.baseRange = l.baseRange;
      d.baseDamage = l.damage;
      d.baseFireDelay = l.fireDelay;
      d.rangeLVLUP = l.rangeLVLUP;
      d.fireRateLVLUP = l.fireRateLVLUP;
      d.damageLVLUP = l.damageLVLUP;
      d.powerShootBack = l.powerShootBack;
      d.unitClass = unitClass;
      d.special = kind.special;
      d.premium = kind.premium;
      // Without exactly three components uniformColor keeps its UnitData default. The colour is
      // made opaque.
      if (kind.color.size() == 3) d.uniformColor = {kind.color[0], kind.color[1], kind.color[2], 1.f};
      entry->levelUnit.push_back(MakeUnitTemplate(d));
    }
    units.listUnits.push_back(std::move(entry));
  }
  units.priceUnits = catalogue.priceUnits;
  // A list of any other size leaves the manager's present range in place.
  if (catalogue.rangeFrequence.size() == 2)
    units.rangeFrequence = {catalogue.rangeFrequence[0], catalogue.rangeFrequence[1]};
  UnitStarsLook stars;
  // One star sprite per rank colour, so index 0 belongs to rank 1 and index 5 to rank 6.
  for (int level = 1; level <= 6; ++level) stars.ranks.push_back(StarSprite(SoldierModel::rankColor(level)));
  units.starsTemplate = MakeUnitStarsTemplate(stars);
  units.spawnUnitParticules = MakeParticleTemplate(spawnLook());
}

void FillField(mb::SceneManager& scenes, FieldManager& field, const FieldGridRecord& grid) {
  mb::Transform& root = field.transform();
  // Cases are appended in record order, and Awake derives the storage Index from that order. The
  // list therefore has to be filled before Awake runs, and inserting a record in the middle shifts
  // the saves of those after it.
  for (size_t i = 0; i < grid.cases.size(); ++i)
    field.listFieldCase.emplace_back(buildCase(scenes, root, grid.cases[i], static_cast<int>(i)));
  mb::GameObject* poses = scenes.create("CameraPoses", &root);
  // The steps keep the order of the records, which must rise by countField for GetPosCam to choose
  // correctly.
  for (size_t i = 0; i < grid.cameras.size(); ++i) {
    const CameraStepRecord& step = grid.cameras[i];
    FieldManager::posCamFieldCount entry;
    entry.countField = step.countField;
    entry.posCam = poseObject(scenes, poses->transform(), "PosCam_" + std::to_string(i), step.menu);
    entry.posCamFight = poseObject(scenes, poses->transform(), "PosCamFight_" + std::to_string(i), step.fight);
    field.listPosCam.push_back(entry);
  }
}

FieldManager* CreateField(mb::SceneManager& scenes) {
  // Lives until the function returns, so everything created below falls inside the scope.
  mb::SceneManager::BuildScope scope(scenes);
  // Has to come before the setLayer and Mask calls that follow.
  GameLayers::Define();

  UnitCatalogueRecord catalogue;
  loadUnitCatalogue(catalogue);
  mb::GameObject* unitsObject = scenes.create("UnitsManager");
  FillCatalogue(*unitsObject->addComponent<UnitsManager>(), catalogue);

  FieldGridRecord grid;
  loadFieldGrid(grid);
  mb::GameObject* fieldObject = scenes.create("Field");
  auto* field = fieldObject->addComponent<FieldManager>();
  FillField(scenes, *field, grid);
  field->mergeRankUpEffect = MakeParticleTemplate(rankUpLook());
  field->mergeLvlUpEffect = MakeParticleTemplate(starUpLook());
  field->InfoWhoMerge = MakeParticleTemplate(mergeMarkerLook());
  EffectUPLook rankText;
  rankText.text = "升级！";  // played with no text of its own: these words stay
  rankText.color = {1.f, 0.8f, 0.25f, 1.f};
  field->EffectRANKup = MakeEffectUPTemplate(rankText);
  EffectUPLook starText;
  // No text is set because MergeEffect passes the star count when it plays.
  starText.color = {1.f, 1.f, 0.6f, 1.f};
  starText.characterSize = 1.1f;
  field->EffectLVLup = MakeEffectUPTemplate(starText);

  // The ground the carried unit follows: under the field and the road, its top at y = 0.
  mb::GameObject* floor = scenes.create("FieldFloor");
  floor->setLayer(GameLayers::Floor);
  // Centred at -0.1 with a height of 0.2, which puts the top at 0. Along z it reaches 70 either
  // way from 55, from -15 to 125, and along x from -40 to 40.
  floor->transform().setPosition({0.f, -0.1f, 55.f});
  floor->addComponent<mb::BoxCollider>()->setSize({80.f, 0.2f, 140.f});

  mb::GameObject* input = scenes.create("Controller");
  auto* controller = input->addComponent<Controller>();
  controller->targetMove = &scenes.create("TargetMove", &input->transform())->transform();
  // The two masks keep picking a unit and following the ground apart: a ray for one ignores the
  // other's colliders.
  controller->unitLayerMask = GameLayers::Mask(GameLayers::Units);
  controller->floorLayerMask = GameLayers::Mask(GameLayers::Floor);
  controller->canMergeInGame = false;
  controller->activateHitHero = true;
  mb::GameObject* impact = scenes.create("HitHero", &input->transform());
  auto* ps = impact->addComponent<mb::ParticleSystem>();
  // This is one lasting object, not a template, so it must not fire its burst when the scene
  // starts.
  ps->playOnAwake = false;
  ps->bursts = {{0.f, 12}};
  ps->duration = 0.4f;
  ps->startSpeed = {1.f, 2.5f};
  ps->startSize = {0.15f, 0.3f};
  ps->startLifetime = {0.2f, 0.4f};
  ps->startColor = {1.f, 0.85f, 0.4f, 1.f};
  ps->look.texture = mb::EffectLook::softDot();
  ps->look.additive = true;
  controller->HitHero = ps;
  return field;
}

mb::GameObject* CreateBin(mb::SceneManager& scenes) {
  mb::SceneManager::BuildScope scope(scenes);
  namespace prim = mb::primitives;
  // Called here as well, so the bin does not depend on CreateField having run first.
  GameLayers::Define();
  mb::GameObject* bin = scenes.create("Bin");
  bin->setLayer(GameLayers::Bin);
  bin->transform().setPosition({3.75f, 0.f, -2.4f});
  auto* box = bin->addComponent<mb::BoxCollider>();
  box->setSize({1.7f, 1.5f, 1.7f});
  // Half the height of 1.5, so the collider stands on the ground.
  box->setCenter({0.f, 0.75f, 0.f});
  // A ribbed metal can with a domed lid, a handle and a red band.
  static const auto mesh = [] {
    // Scales the three axis columns and leaves the translation column alone, so a part is sized
    // around its own origin and then moved to p; p itself is not scaled.
    auto at = [](glm::vec3 p, glm::vec3 s) {
      glm::mat4 m(1.f);
      m[3] = glm::vec4(p, 1.f);
      m[0] *= s.x;
      m[1] *= s.y;
      m[2] *= s.z;
      return m;
    };
    std::vector<mb::MeshPart> parts;
    const auto can = prim::cylinder(0.5f, 1.f, 14);
    // The last value of each part is its material slot: 0 for the body, 1 for the dark parts, 2
    // for the band. It has to match the order of the materials handed to addMesh below.
    parts.push_back({can, at({0.f, 0.55f, 0.f}, {1.2f, 1.1f, 1.2f}), 0});
    parts.push_back({can, at({0.f, 0.05f, 0.f}, {1.1f, 0.1f, 1.1f}), 1});
    parts.push_back({can, at({0.f, 0.78f, 0.f}, {1.24f, 0.12f, 1.24f}), 2});
    for (int i = 0; i < 6; ++i) {
      // Six ribs, 60 degrees apart, on a circle of radius 0.6. Rib 1 lands at x 0.3 and z about
      // 0.52.
      const float a = static_cast<float>(i) * 3.14159265f / 3.f;
      parts.push_back({prim::box(), at({0.6f * std::cos(a), 0.5f, 0.6f * std::sin(a)}, {0.07f, 0.9f, 0.07f}), 1});
    }
    parts.push_back({prim::sphere(0.5f, 12, 6), at({0.f, 1.12f, 0.f}, {1.3f, 0.28f, 1.3f}), 0});
    parts.push_back({prim::box(), at({0.f, 1.32f, 0.f}, {0.4f, 0.08f, 0.1f}), 1});
    auto combined = prim::combine(parts, "bin");
    mb::drawSlotsTogether(combined);  // its three colours in one call
    return combined;
  }();
  mb::GameObject* model = scenes.create("BinModel", &bin->transform());
  // The mesh is built once and shared by later bins, while the three materials are requested on
  // each call.
  addMesh(*model, mesh,
          {mb::Material::create({0.36f, 0.48f, 0.4f, 1.f}, "bin"), mb::Material::create({0.2f, 0.22f, 0.22f, 1.f}, "bin-dark"),
           mb::Material::create({0.85f, 0.25f, 0.2f, 1.f}, "bin-band")});
  return bin;
}
