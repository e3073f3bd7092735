#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/routine.h"
#include "framework/panel_base.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

// The result of a merge, revealed in a timed sequence: the merge effect,
// the picture and names, the stars one by one, the rarity, then the
// description and the three ways out (home, merge again, the collection).
// Opened with the two chosen animal ids, in choice order.
class MixEndPanel : public PanelBase {
 public:
  static constexpr float kMergeEffectSeconds = 4.0f;
  static constexpr float kRevealToStarsSeconds = 1.5f;
  // The rarity text of a result is this term plus its stars.
  static constexpr int32_t kRarityTermBase = 10999;

  // The smaller id's digits, then the larger's: 12 and 7 give "712".
  static std::string ResultKey(int32_t a, int32_t b);

  void OnInit() override;
  void Inited() override;
  void OnShow(const PanelArgs& args) override;

  void PlayMixReveal();
  engine::Routine ShowStarsRoutine(int32_t stars);
  void ShowButtons();
  void ShowGuideMask();
  void OnButtonsShown();
  // Pops the buttons away and slides the result out, closes the panel, then
  // runs `then`.
  void PlayCloseAndThen(std::function<void()> then);
  void OpenCollectWithResult();

  void OnReturnClick();
  void OnContinueClick();
  void OnCollectClick();

  std::string mixId;
  int32_t starCount = 0;

  engine::Text* nameLabel = nullptr;
  engine::Text* addNameText = nullptr;
  engine::Text* rarityText = nullptr;
  engine::Text* desText = nullptr;
  engine::Image* mixIcon = nullptr;
  engine::Image* baidiImage = nullptr;
  engine::GameObject* starDetail = nullptr;
  engine::GameObject* mergeEffect = nullptr;
  engine::GameObject* mixStar = nullptr;
  engine::GameObject* collectRedDot = nullptr;
  engine::GameObject* guideMask = nullptr;
  engine::CanvasGroup* nameNode = nullptr;
  engine::GameObject* starNode = nullptr;
  engine::GameObject* mix = nullptr;
  engine::GameObject* returnBtn = nullptr;
  engine::GameObject* collectBtn = nullptr;
  engine::GameObject* continueBtn = nullptr;
  engine::GameObject* desNode = nullptr;

 private:
  void OnClick(const std::string& path, void (MixEndPanel::*handler)());
  // Fills the texts and the picture; false when the key has no result row.
  bool ShowResult(int32_t first, int32_t second);
  void StartTimeline();
  // The two chosen animals' names, choice order, joined by "+".
  static std::string ParentNames(int32_t first, int32_t second);
  // Nothing to show (no ids, or a key without a result row): logs `why`
  // and goes back to the home panel.
  void GoHome(const std::string& why);
  void ColourStars();
  // Every exit: the analytics label, an interstitial request, the close.
  void Leave(const std::string& label, std::function<void()> then);

  bool leaving_ = false;
};
