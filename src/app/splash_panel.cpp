#include "app/splash_panel.h"

#include "app/main_entry.h"
#include "engine/game_object.h"
#include "engine/tween.h"
#include "engine/ui/canvas.h"

void SplashPanel::OnInit() {
  PanelBase::OnInit();
  templatePath = "Assets/Resources/Main/splashPanel.prefab";
}

void SplashPanel::Inited() {
  PanelBase::Inited();
  engine::CanvasGroup* group = canvasGroup;
  auto setAlpha = [group](float a) { group->alpha = a; };
  group->alpha = 0;
  // The fade in starts from 0 whatever alpha the open step leaves; both
  // fades die with the panel's picture.
  engine::Tweens::FromTo(setAlpha, 0.0f, 1.0f, kFadeSeconds)
      .SetEase(engine::Ease::Linear)
      .SetLink(group->gameObject())
      .OnComplete([group, setAlpha] {
        engine::Tweens::FromTo(setAlpha, 1.0f, 0.0f, kFadeSeconds)
            .SetEase(engine::Ease::Linear)
            .SetDelay(kHoldSeconds)
            .SetLink(group->gameObject())
            .OnComplete([] { MainEntry::Instance().EnterMain(); });
      });
}
