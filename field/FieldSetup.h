#pragma once
// Builds the battlefield of the game scene: the unit catalogue, the field with its cases and
// camera poses, the carrying input, and the bin.
#include "data/FieldGridData.h"
#include "data/UnitCatalogueData.h"
#include "field/UnitKinds.h"
#include "platform/scene.h"

class FieldManager;
class UnitsManager;

// The catalogue (UnitsManager) is created first, so it is there when the level progression
// wakes; then the field with its cases, camera poses and effects, the ground under the field
// (Floor layer) and the input controller. Reads assets/units.json and assets/field.json.
FieldManager* CreateField(mb::SceneManager& scenes);
// A low-poly bin beside the field with a box collider on the Bin layer; it is the game
// controller's BinObj.
mb::GameObject* CreateBin(mb::SceneManager& scenes);

// The kind and acquisition named in authored text; unknown names log once and give NONE / None.
UnitEnum UnitEnumFromName(const std::string& name);
typeGetUnit TypeGetUnitFromName(const std::string& name);

// Fills a catalogue manager from the authored record (entries, prices, star display, spawn burst).
void FillCatalogue(UnitsManager& units, const UnitCatalogueRecord& catalogue);
// Creates the cases under the manager's object and its camera poses from the authored grid.
void FillField(mb::SceneManager& scenes, FieldManager& field, const FieldGridRecord& grid);
