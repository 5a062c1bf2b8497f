#include "shop/HatModels.h"

#include <algorithm>
#include <string>

#include "platform/log.h"
#include "platform/scene.h"

namespace hat_models {

std::vector<std::string_view> Ids() { return {"party_hat"}; }

bool Has(std::string_view id) {
  const std::vector<std::string_view> ids = Ids();
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

mb::GameObject* Build(mb::SceneManager& scenes, std::string_view id, mb::Transform* parent) {
  if (!Has(id)) {
    mb::log::error("Unknown hat : " + std::string(id));
    return nullptr;
  }
  return scenes.create(std::string(id), parent);
}

}  // namespace hat_models
