#pragma once
// The publisher's services as the game reaches them. This desktop layer answers from
// settings; the distribution channel decides a few store-specific buttons.
#include <string>

namespace mb {

struct PublisherSettings {
  std::string channel = "official";  // short lower-case store name
};

class CoreService {
 public:
  static void configure(PublisherSettings settings);
  static const PublisherSettings& settings();
  static std::string GetChannel();
};

}  // namespace mb
