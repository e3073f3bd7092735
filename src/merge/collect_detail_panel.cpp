/*
 * Shows the description of one result, looked up by the key passed on opening. Inited finds the
 * text node and wires the close button, and must have run before OnShow, which writes through
 * desText.
 */
#include "merge/collect_detail_panel.h"

#include <string>

#include "app/panel_paths.h"
#include "content/animal_tables.h"
#include "engine/delegate.h"
#include "engine/log.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "framework/panel_manager.h"
#include "merge/collect_panel.h"

void CollectDetailPanel::OnInit() {
  PanelBase::OnInit();
  templatePath = std::string(PanelPaths::CollectDetailPanel);
}

void CollectDetailPanel::Inited() {
  PanelBase::Inited();
  desText = RequireComponent<engine::Text>("bg/Scroll View/Viewport/Content/des");
  RequireComponent<engine::Button>("black")->onClick.AddListener(
      engine::Delegate<>(this, &CollectDetailPanel::OnCloseClick));
}

void CollectDetailPanel::OnShow(const PanelArgs& args) {
  PanelBase::OnShow(args);
  // This form of any_cast gives null for another type instead of throwing, so a missing key and a
  // wrong one both end in the error. The caller must pass a std::string; a string literal would
  // not match.
  const auto* key = args.empty() ? nullptr : std::any_cast<std::string>(&args[0]);
  if (!key) {
    engine::Log::Error("CollectDetailPanel: opened without a result key");
    return;
  }
  std::optional<std::string> desc = AnimalTables::Instance().mixAnimalData.GetDesc(*key);
  if (!desc) engine::Log::Error("CollectDetailPanel: result '" + *key + "' has no MixAnimal row");
  desText->SetText(desc.value_or(""));
}

void CollectDetailPanel::OnCloseClick() { PanelManager::Instance().ClosePanel("CollectDetailPanel"); }
