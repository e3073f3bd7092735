/*
 * Wires the star row and the two buttons of the rating prompt. A tap on a star only records and
 * redraws the rating; OK acts on it, while the close button just closes the panel.
 */
#include "merge/praise_panel.h"

#include "app/panel_paths.h"
#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "framework/delay_helper.h"
#include "framework/panel_manager.h"
#include "merge/main_panel.h"

namespace {

constexpr const char* kPanelName = "PraisePanel";

}  // namespace

void PraisePanel::OnInit() {
  PanelBase::OnInit();
  templatePath = std::string(PanelPaths::PraisePanel);
}

void PraisePanel::Inited() {
  PanelBase::Inited();
  starNode = RequireNode("bg/starNode");
  for (int32_t i = 0; i < starNode->ChildCount(); ++i) {
    engine::GameObject* star = starNode->GetChild(i);
    engine::Button* button = star->GetComponent<engine::Button>();
    // SetRating takes child 0 of each star without checking, so a star lacking one is refused
    // here.
    if (!button || star->ChildCount() == 0)
      throw PanelError("template '" + templatePath + "': star '" + star->name() +
                       "' needs a Button and its lit look as child 0");
    // The index is captured by value: the third star has i = 2 and gives rating 3.
    button->onClick.AddListener(engine::Delegate<>([this, i] { SetRating(i + 1); }, this));
  }
  RequireComponent<engine::Button>("bg/okBtn")
      ->onClick.AddListener(engine::Delegate<>(this, &PraisePanel::OnOkClick));
  RequireComponent<engine::Button>("bg/closeBtn")
      ->onClick.AddListener(engine::Delegate<>(this, &PraisePanel::OnCloseClick));
}

void PraisePanel::SetRating(int32_t n) {
  starCount = n;
  for (int32_t i = 0; i < starNode->ChildCount(); ++i) starNode->GetChild(i)->GetChild(0)->SetActive(i < n);
}

void PraisePanel::OnOkClick() {
  PanelManager::Instance().ClosePanel(kPanelName);
  // The comparison is strict: 3 stays in the game, 4 opens the store. With no star tapped,
  // starCount is still 0.
  if (starCount > kStoreRatingAbove) DelayHelper::Instance().OpenStorePage();
}

void PraisePanel::OnCloseClick() { PanelManager::Instance().ClosePanel(kPanelName); }
