// The Font Awesome (4.7) icons the interface uses, by the names the game asks for. A full
// star is the generated "star" shape, which holds up better at large sizes.
#include <array>

#include "platform/sprite_atlas.h"

namespace mb {

namespace {
// The array's length is deduced from its rows, so a new icon needs only a new row, but every row
// must be spelled as an IconName for the deduction to work. The rows are in no sorted order, so a
// search by name can't rely on one. All the codes lie in the private use range 0xE000 to 0xF8FF,
// which ordinary text doesn't use; for the same reason the font's missing glyph message prints
// such a code without a quoted character.
constexpr std::array kIcons = {
    IconName{"coins", 0xF1C0},       IconName{"money", 0xF0D6},
    IconName{"heart", 0xF004},       IconName{"heart_outline", 0xF08A},
    IconName{"star_outline", 0xF006},
    IconName{"star_half", 0xF089},   IconName{"lock", 0xF023},
    IconName{"unlock", 0xF09C},      IconName{"gear", 0xF013},
    IconName{"gears", 0xF085},       IconName{"play", 0xF04B},
    IconName{"pause", 0xF04C},       IconName{"stop", 0xF04D},
    IconName{"forward", 0xF04E},     IconName{"bolt", 0xF0E7},
    IconName{"trophy", 0xF091},      IconName{"gift", 0xF06B},
    IconName{"cart", 0xF07A},        IconName{"bag", 0xF290},
    IconName{"diamond", 0xF219},     IconName{"shield", 0xF132},
    IconName{"bomb", 0xF1E2},        IconName{"rocket", 0xF135},
    IconName{"fire", 0xF06D},        IconName{"crosshairs", 0xF05B},
    IconName{"clock", 0xF017},       IconName{"hourglass", 0xF254},
    IconName{"video", 0xF03D},       IconName{"tv", 0xF26C},
    IconName{"close", 0xF00D},       IconName{"check", 0xF00C},
    IconName{"plus", 0xF067},        IconName{"minus", 0xF068},
    IconName{"home", 0xF015},        IconName{"refresh", 0xF021},
    IconName{"info", 0xF05A},        IconName{"question", 0xF128},
    IconName{"exclamation", 0xF12A}, IconName{"volume_up", 0xF028},
    IconName{"volume_off", 0xF026},  IconName{"music", 0xF001},
    IconName{"vibrate", 0xF10B},     IconName{"hand", 0xF25A},
    IconName{"toggle_on", 0xF205},   IconName{"toggle_off", 0xF204},
    IconName{"hand_left", 0xF0A5},   IconName{"hand_right", 0xF0A4},
    IconName{"hand_down", 0xF0A7},
    IconName{"flag", 0xF024},        IconName{"user", 0xF007},
    IconName{"users", 0xF0C0},       IconName{"level_up", 0xF148},
    IconName{"arrow_up", 0xF062},    IconName{"arrow_down", 0xF063},
    IconName{"arrow_left", 0xF060},  IconName{"arrow_right", 0xF061},
    IconName{"chevron_left", 0xF053}, IconName{"chevron_right", 0xF054},
    IconName{"ban", 0xF05E},         IconName{"lightbulb", 0xF0EB},
    IconName{"magic", 0xF0D0},       IconName{"bars", 0xF0C9},
    IconName{"share", 0xF064},       IconName{"thumbs_up", 0xF164},
    IconName{"calendar", 0xF073},    IconName{"key", 0xF084},
    IconName{"bell", 0xF0F3},        IconName{"exit", 0xF08B},
};
}  // namespace

// Hands out a view of the table, not a copy. The array has static storage, so the span stays valid
// for the whole run and may be kept. It carries the length with it, so added rows reach callers
// without a change here.
std::span<const IconName> interfaceIcons() { return kIcons; }

}  // namespace mb
