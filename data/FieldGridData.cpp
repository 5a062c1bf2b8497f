/*
 * Reads the field into a record and repairs it: a negative range bonus becomes 0 and a camera
 * vector without exactly three numbers gets its own fallback. An empty case list is only logged
 * and stays empty.
 */
#include "data/FieldGridData.h"

#include "platform/assets.h"
#include "platform/log.h"

namespace {

void checkVec3(std::vector<float>& v, std::vector<float> fallback, std::string_view what,
               std::string_view field) {
  if (v.size() == 3) return;
  mb::log::errorf("{}: {} must hold three numbers", what, field);
  v = std::move(fallback);
}

}  // namespace

void checkFieldGrid(FieldGridRecord& grid, std::string_view what) {
  if (grid.cases.empty()) mb::log::errorf("{}: the field has no cases", what);
  for (FieldCaseRecord& c : grid.cases)
    if (c.rangeToAdd < 0) {
      mb::log::errorf("{}: a case has a negative rangeToAdd, using 0", what);
      c.rangeToAdd = 0;
    }
  for (CameraStepRecord& s : grid.cameras) {
    checkVec3(s.menu.position, {0.f, 14.f, -12.f}, what, "cameras.menu.position");
    checkVec3(s.menu.lookAt, {0.f, 0.f, 0.f}, what, "cameras.menu.lookAt");
    checkVec3(s.fight.position, {0.f, 9.f, -14.f}, what, "cameras.fight.position");
    checkVec3(s.fight.lookAt, {0.f, 0.f, 20.f}, what, "cameras.fight.lookAt");
  }
}

// `out` is replaced even when the read fails. The result tells whether the read succeeded, not
// whether checkFieldGrid had to repair something.
bool loadFieldGrid(FieldGridRecord& out, std::string_view relativePath) {
  FieldGridRecord read;
  const bool ok = mb::assets::readRecord(relativePath, read);
  checkFieldGrid(read, relativePath);
  out = std::move(read);
  return ok;
}
