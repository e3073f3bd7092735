#pragma once

#include <array>
#include <cstdint>
#include <string>

// The merge world's sounds. A value's name is the id of its audio-toolkit
// item, and its clip is the built-in resource "Sound/<name>".
enum class SoundId : int32_t {
  BGM = 0,
  click = 1,
  bubble = 2,
  step_complete = 3,
  mix_animal = 4,
  star3 = 5,
  starNext = 6,
  mixEndPanel = 7,
  allStar = 8,
  onStar = 9,
};

inline constexpr std::array<SoundId, 10> kAllSoundIds = {
    SoundId::BGM,   SoundId::click,    SoundId::bubble,      SoundId::step_complete, SoundId::mix_animal,
    SoundId::star3, SoundId::starNext, SoundId::mixEndPanel, SoundId::allStar,       SoundId::onStar,
};

// The declared name; an undeclared value gives its number, which names no item.
std::string SoundName(SoundId id);
