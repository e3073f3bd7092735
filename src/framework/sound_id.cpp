/*
 * Gives each sound the text under which it is registered and played.
 */
#include "framework/sound_id.h"

std::string SoundName(SoundId id) {
  switch (id) {
    case SoundId::BGM:
      return "BGM";
    case SoundId::click:
      return "click";
    case SoundId::bubble:
      return "bubble";
    case SoundId::step_complete:
      return "step_complete";
    case SoundId::mix_animal:
      return "mix_animal";
    case SoundId::star3:
      return "star3";
    case SoundId::starNext:
      return "starNext";
    case SoundId::mixEndPanel:
      return "mixEndPanel";
    case SoundId::allStar:
      return "allStar";
    case SoundId::onStar:
      return "onStar";
  }
  // Reached only by a number cast to the enum: 42 gives "42". Each declared value returns inside
  // the switch.
  return std::to_string(static_cast<int32_t>(id));
}
