#pragma once

#include <cstdint>
#include <string>

#include "content/excel_tables.h"
#include "engine/component.h"
#include "engine/tween.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

// One animal of the choice list. Taps become ItemClickEvent broadcasts
// carrying the cell's index; in the second step a video-locked animal asks
// for a rewarded video first.
class MixItem : public engine::Component {
 public:
  // Set in the cell template.
  engine::GameObject* ads = nullptr;
  engine::GameObject* chooseNode = nullptr;
  engine::Image* icon = nullptr;
  engine::GameObject* lockNode = nullptr;
  engine::Text* timeNum = nullptr;
  engine::GameObject* newNode = nullptr;

  int32_t index = 0;

  const OriginalAnimalExcelItem& Data() const { return data_; }
  // Seconds left on the time lock; 0 without one.
  int32_t Countdown() const { return countdown_; }

  void Awake() override;

  void Init(const OriginalAnimalExcelItem& row, int32_t cellIndex);
  // Shows the video badge when the current step asks for one.
  void UpdateView();
  // One second of the time lock; the cell's own timer calls it.
  void UpdateTime();
  void OnClick();
  void OnUnlockAdRewarded();
  void ChooseState(bool chosen);

  // "HH:MM:SS"; the hours take more digits from 100 on.
  static std::string FormatCountdown(int32_t seconds);

 private:
  bool NeedsVideo() const;
  void StartTimeLock();
  void BroadcastTap();

  OriginalAnimalExcelItem data_;
  int32_t countdown_ = 0;
  engine::Button* button_ = nullptr;
  engine::Tween lockTimer_;
};

// Registers MixItem for templates; called once at start-up.
void RegisterMergeTypes_choice();
