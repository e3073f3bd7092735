/*
 * Makes the fight's components and pages known to the engine by name. RegisterFightTypes is the
 * one entry point and calls the two helpers for the list pages and the reward pages. Each type
 * gets a string, each of its listed fields pairs a string with a member pointer, and some methods
 * are tied to animation event names. The strings are what data outside the code refers to, so
 * renaming a member means keeping its string or changing that data as well.
 */
#include "engine/animation/animation_events.h"
#include "engine/component_registry.h"
#include "engine/effects/skeletal_animation.h"
#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "fight/buy_diamond_page.h"
#include "fight/diamond_cell.h"
#include "fight/extra_cash_page.h"
#include "fight/floor.h"
#include "fight/game_over_page.h"
#include "fight/guide_hint.h"
#include "fight/hand_book_cell.h"
#include "fight/hand_book_page.h"
#include "fight/new_role_page.h"
#include "fight/off_line_page.h"
#include "fight/rate_page.h"
#include "fight/role.h"
#include "fight/setting_page.h"
#include "fight/show_info_page.h"
#include "fight/start_scene.h"
#include "fight/summon_cell.h"
#include "fight/summon_page.h"

namespace {

// The fields the summon page and the hand-book share.
template <class Builder>
Builder& HeroListFields(Builder&& page) {
  // The member pointers belong to HeroListPage, so this works for a builder of any page derived
  // from it, and a field added here reaches both the summon page and the hand-book. The builder is
  // handed on so that the caller can chain the page's own fields; use the result within the same
  // expression, as RegisterListPages does, since the builder passed in may be a temporary.
  return page.Field("closeBtn", &HeroListPage::closeBtn)
      .Field("shortToggle", &HeroListPage::shortToggle)
      .Field("longToggle", &HeroListPage::longToggle)
      .Field("shortSV", &HeroListPage::shortSV)
      .Field("longSV", &HeroListPage::longSV)
      .Field("item", &HeroListPage::item)
      .Field("shortSelected", &HeroListPage::shortSelected)
      .Field("shortUnselected", &HeroListPage::shortUnselected)
      .Field("longSelected", &HeroListPage::longSelected)
      .Field("longUnselected", &HeroListPage::longUnselected);
}

void RegisterListPages() {
  // moreBtn is SummonPage's own member, so it is chained after the shared fields and not added to
  // them, where the hand-book would fail to compile.
  HeroListFields(engine::ComponentRegistry::Register<SummonPage>("SummonPage"))
      .Field("moreBtn", &SummonPage::moreBtn);
  engine::ComponentRegistry::Register<SummonCell>("SummonCell");
  HeroListFields(engine::ComponentRegistry::Register<HandBookPage>("HandBookPage"));
  engine::ComponentRegistry::Register<HandBookCell>("HandBookCell");
  // storeSV supplies the content object the cells go under, and item is the part copied for each
  // of them. If either is left unset, DoRefresh returns early and the shop shows no packs.
  engine::ComponentRegistry::Register<BuyDiamondPage>("BuyDiamondPage")
      .Field("closeBtn", &BuyDiamondPage::closeBtn)
      .Field("pageBg", &BuyDiamondPage::pageBg)
      .Field("storeSV", &BuyDiamondPage::storeSV)
      .Field("item", &BuyDiamondPage::item);
  // No fields are needed: the cell looks up its parts by path in FindParts, and the shop page
  // hands it its payData.
  engine::ComponentRegistry::Register<DiamondCell>("DiamondCell");
}

void RegisterRewardPages() {
  // lifeAdd and lifeAddLabel, like attackAdd and attackAddLabel, differ only by a suffix. When two
  // such members share a type, a string paired with the wrong one still compiles, so check both
  // halves of a line after editing it.
  engine::ComponentRegistry::Register<NewRolePage>("NewRolePage")
      .Field("name", &NewRolePage::name)
      .Field("icon", &NewRolePage::icon)
      .Field("lifeLabel", &NewRolePage::lifeLabel)
      .Field("attackLabel", &NewRolePage::attackLabel)
      .Field("lifeAdd", &NewRolePage::lifeAdd)
      .Field("attackAdd", &NewRolePage::attackAdd)
      .Field("lifeAddLabel", &NewRolePage::lifeAddLabel)
      .Field("attackAddLabel", &NewRolePage::attackAddLabel)
      .Field("gold", &NewRolePage::gold)
      .Field("seeAd", &NewRolePage::seeAd)
      .Field("thanksBtn", &NewRolePage::thanksBtn);
  // getGoldAd and getGold are separate members. The latter's string is used by ExtraCashPage too,
  // without a clash, because fields are registered per type.
  engine::ComponentRegistry::Register<OffLinePage>("OffLinePage")
      .Field("closeBtn", &OffLinePage::closeBtn)
      .Field("adBtn", &OffLinePage::adBtn)
      .Field("getBtn", &OffLinePage::getBtn)
      .Field("goldCount", &OffLinePage::goldCount)
      .Field("hoursLabel", &OffLinePage::hoursLabel)
      .Field("getGoldAd", &OffLinePage::getGoldAd)
      .Field("getGold", &OffLinePage::getGold);
  // rewardCash and collected are left out on purpose of the list, as Start sets both each time the
  // page starts. A field that is not filled in keeps its null initializer; Start tests reward for
  // that before writing the amount.
  engine::ComponentRegistry::Register<ExtraCashPage>("ExtraCashPage")
      .Field("closeBtn", &ExtraCashPage::closeBtn)
      .Field("collectBtn", &ExtraCashPage::collectBtn)
      .Field("closeBox", &ExtraCashPage::closeBox)
      .Field("openBox", &ExtraCashPage::openBox)
      .Field("reward", &ExtraCashPage::reward)
      .Field("getGold", &ExtraCashPage::getGold);
}

}  // namespace

// Has to run before anything that refers to these types by name is loaded. Apart from the chained
// fields, no call takes a result from an earlier one, so the helpers merely group the pages.
void RegisterFightTypes() {
  RegisterListPages();
  // Role has no fields to fill in: PlaceBoardHero adds it to a hero's object in code and passes it
  // its values through Init.
  engine::ComponentRegistry::Register<Role>("Role");
  // An animation names the method to call by this string, so the string has to match the event's
  // name in the animation, whatever the method is called in code. Both events of Role act on the
  // component itself through a member function pointer.
  engine::AnimationEvents::Register<Role>("AttackEvent", &Role::AttackEvent);
  engine::AnimationEvents::Register<Role>("AttackAnimationOver", &Role::AttackAnimationOver);
  engine::ComponentRegistry::Register<Floor>("Floor");
  // The two hands are filled in as fields, while the three event methods below are called by name
  // from an animation.
  engine::ComponentRegistry::Register<GuideHint>("GuideHint")
      .Field("clickLongHand", &GuideHint::clickLongHand)
      .Field("clickStartHand", &GuideHint::clickStartHand);
  engine::AnimationEvents::Register<GuideHint>("ShowClickLong", &GuideHint::ShowClickLong);
  engine::AnimationEvents::Register<GuideHint>("ShowClickStart", &GuideHint::ShowClickStart);
  engine::AnimationEvents::Register<GuideHint>("HideHands", &GuideHint::HideHands);
  // An enum has no text of its own, so orientation brings a table from each accepted word to its
  // value: "Vertical" becomes LayoutOrientation::Vertical. A value added to the enum needs a row
  // here before data can use it.
  engine::ComponentRegistry::Register<StartScene>("StartScene")
      .Field("progress", &StartScene::progress)
      .Field("loadingNode", &StartScene::loadingNode)
      .Field("loadingPercent", &StartScene::loadingPercent)
      .Field("isTablet", &StartScene::isTablet)
      .Field("orientation", &StartScene::orientation,
             {{"Horizontal", LayoutOrientation::Horizontal}, {"Vertical", LayoutOrientation::Vertical}});
  // The on and off members come in pairs, musicon with musicoff for example, and each half is
  // registered separately. knobOffX and knobOnX are listed as well, so the data can set them
  // without a change to the code.
  engine::ComponentRegistry::Register<SettingPage>("SettingPage")
      .Field("closeBtn", &SettingPage::closeBtn)
      .Field("musicToggle", &SettingPage::musicToggle)
      .Field("effectToggle", &SettingPage::effectToggle)
      .Field("vibrateToggle", &SettingPage::vibrateToggle)
      .Field("musicon", &SettingPage::musicon)
      .Field("musicoff", &SettingPage::musicoff)
      .Field("soundon", &SettingPage::soundon)
      .Field("soundoff", &SettingPage::soundoff)
      .Field("shakeon", &SettingPage::shakeon)
      .Field("shakeoff", &SettingPage::shakeoff)
      .Field("privacyBtn", &SettingPage::privacyBtn)
      .Field("termBtn", &SettingPage::termBtn)
      .Field("knobOffX", &SettingPage::knobOffX)
      .Field("knobOnX", &SettingPage::knobOnX);
  // Every toggle and every b member is a member of its own and not an array element, so each needs
  // its own line. The number in the string and the one in the member have to agree; the compiler
  // cannot notice a slip between members of the same type.
  engine::ComponentRegistry::Register<RatePage>("RatePage")
      .Field("toggle1", &RatePage::toggle1)
      .Field("toggle2", &RatePage::toggle2)
      .Field("toggle3", &RatePage::toggle3)
      .Field("toggle4", &RatePage::toggle4)
      .Field("toggle5", &RatePage::toggle5)
      .Field("b1", &RatePage::b1)
      .Field("b2", &RatePage::b2)
      .Field("b3", &RatePage::b3)
      .Field("b4", &RatePage::b4)
      .Field("b5", &RatePage::b5)
      .Field("closeBtn", &RatePage::closeBtn);
  // The longest list, and every string in it equals its member's name, capitals included: GMBtn,
  // ButtonAdd104 and ClearBtn start with a capital where most others do not. Keep to that spelling
  // when adding a field, because a string is not checked against the member beside it.
  engine::ComponentRegistry::Register<ShowInfoPage>("ShowInfoPage")
      .Field("settingBtn", &ShowInfoPage::settingBtn)
      .Field("handbookBtn", &ShowInfoPage::handbookBtn)
      .Field("callHeroBtn", &ShowInfoPage::callHeroBtn)
      .Field("returnBtn", &ShowInfoPage::returnBtn)
      .Field("playBtn", &ShowInfoPage::playBtn)
      .Field("buyDiamond", &ShowInfoPage::buyDiamond)
      .Field("stageLabel", &ShowInfoPage::stageLabel)
      .Field("goldLabel", &ShowInfoPage::goldLabel)
      .Field("diamondLabel", &ShowInfoPage::diamondLabel)
      .Field("enemyLifeProgress", &ShowInfoPage::enemyLifeProgress)
      .Field("playerLifeProgress", &ShowInfoPage::playerLifeProgress)
      .Field("info", &ShowInfoPage::info)
      .Field("fight", &ShowInfoPage::fight)
      .Field("goldbg", &ShowInfoPage::goldbg)
      .Field("diamondbg", &ShowInfoPage::diamondbg)
      .Field("black", &ShowInfoPage::black)
      .Field("addShortGoldBtn", &ShowInfoPage::addShortGoldBtn)
      .Field("addShortAdBtn", &ShowInfoPage::addShortAdBtn)
      .Field("addShortSuperAdBtn", &ShowInfoPage::addShortSuperAdBtn)
      .Field("addLongGoldBtn", &ShowInfoPage::addLongGoldBtn)
      .Field("addLongAdBtn", &ShowInfoPage::addLongAdBtn)
      .Field("addLongSuperAdBtn", &ShowInfoPage::addLongSuperAdBtn)
      .Field("shortText", &ShowInfoPage::shortText)
      .Field("longText", &ShowInfoPage::longText)
      .Field("shortProgress", &ShowInfoPage::shortProgress)
      .Field("longProgress", &ShowInfoPage::longProgress)
      .Field("summonBtn", &ShowInfoPage::summonBtn)
      .Field("blackNode", &ShowInfoPage::blackNode)
      .Field("moveAnimation", &ShowInfoPage::moveAnimation)
      .Field("GMBtn", &ShowInfoPage::GMBtn)
      .Field("Button1", &ShowInfoPage::Button1)
      .Field("Button2", &ShowInfoPage::Button2)
      .Field("Button3", &ShowInfoPage::Button3)
      .Field("Button4", &ShowInfoPage::Button4)
      .Field("Button5", &ShowInfoPage::Button5)
      .Field("Button6", &ShowInfoPage::Button6)
      .Field("Button7", &ShowInfoPage::Button7)
      .Field("Button8", &ShowInfoPage::Button8)
      .Field("Button9", &ShowInfoPage::Button9)
      .Field("Button10", &ShowInfoPage::Button10)
      .Field("Button11", &ShowInfoPage::Button11)
      .Field("ButtonAdd104", &ShowInfoPage::ButtonAdd104)
      .Field("ButtonAdd108", &ShowInfoPage::ButtonAdd108)
      .Field("ButtonAdd204", &ShowInfoPage::ButtonAdd204)
      .Field("ButtonAdd208", &ShowInfoPage::ButtonAdd208)
      .Field("addDiamond", &ShowInfoPage::addDiamond)
      .Field("ClearBtn", &ShowInfoPage::ClearBtn)
      .Field("closeGMBtn", &ShowInfoPage::closeGMBtn)
      .Field("debugBtn", &ShowInfoPage::debugBtn)
      .Field("ButtonInsert", &ShowInfoPage::ButtonInsert)
      .Field("ButtonReward", &ShowInfoPage::ButtonReward)
      .Field("wheelCount", &ShowInfoPage::wheelCount)
      .Field("short2", &ShowInfoPage::short2)
      .Field("short4", &ShowInfoPage::short4)
      .Field("long2", &ShowInfoPage::long2)
      .Field("long4", &ShowInfoPage::long4);
  RegisterRewardPages();
  // Many members come in a victory and a failure version, such as victoryNode and failNode or
  // getGoldVictory and getGoldFailed, and the naming is not uniform: failNode and failProgress
  // stand beside failedReward and failedIcon. The outcome itself is not a field;
  // BattleResult::OpenResultPage passes it when it pushes the page.
  engine::ComponentRegistry::Register<GameOverPage>("GameOverPage")
      .Field("thankBtn", &GameOverPage::thankBtn)
      .Field("spinBtn", &GameOverPage::spinBtn)
      .Field("victoryNode", &GameOverPage::victoryNode)
      .Field("failNode", &GameOverPage::failNode)
      .Field("victoryReward", &GameOverPage::victoryReward)
      .Field("pastNode", &GameOverPage::pastNode)
      .Field("scaleText", &GameOverPage::scaleText)
      .Field("diamondCount", &GameOverPage::diamondCount)
      .Field("failedReward", &GameOverPage::failedReward)
      .Field("failProgress", &GameOverPage::failProgress)
      .Field("percentText", &GameOverPage::percentText)
      .Field("victoryIcon", &GameOverPage::victoryIcon)
      .Field("failedIcon", &GameOverPage::failedIcon)
      .Field("getGoldVictory", &GameOverPage::getGoldVictory)
      .Field("getGoldFailed", &GameOverPage::getGoldFailed)
      .Field("blue", &GameOverPage::blue)
      .Field("orange", &GameOverPage::orange)
      .Field("pointer", &GameOverPage::pointer)
      .Field("buttonPressed", &GameOverPage::buttonPressed)
      .Field("buttonNormal", &GameOverPage::buttonNormal)
      .Field("adGold", &GameOverPage::adGold)
      .Field("audio", &GameOverPage::audio);
}
