// The main page's board: spawning, the first free cell, the drag of an own
// hero with its drop table and the guide rule, and the two kinds of merge.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "content/game_const.h"
#include "content/user_data.h"
#include "engine/log.h"
#include "engine/world/model.h"
#include "engine/world/sprite_renderer.h"
#include "fight/floor.h"
#include "fight/new_role_page.h"
#include "fight/start_scene.h"
#include "framework/message_center.h"
#include "host/scripted_host.h"
#include "show_info_page_fixture.h"

namespace {

using Cells = std::map<int32_t, int32_t>;

// Exercises the main page's board by calling its pointer handlers directly, then compares the
// board in memory, the heroes registered in the world and the record saved to disk. A test sets a
// stage and a board, plays a press, some entered cells and a release, and checks that all three
// agree. Two tables cover the drop and the feedback while dragging. Later tests follow a merge
// that reaches a new best level through its timed show, the page it opens and a restart part way.
// In the hero ids, 102 is kind 1 at level 2.
class ShowInfoBoardTest : public ShowInfoPageTest {
 protected:
  // Presses on `from`, enters each cell in turn, carries the hero off the
  // board as the pointer would, and lets go.
  void Drag(int32_t from, const std::vector<int32_t>& entered) {
    page_->OnFloorPointerDown(from);
    for (int32_t cell : entered) page_->OnFloorPointerEnter(cell);
    // Carrying the hero far away gives the position checks their meaning: a hero that stays must
    // be put back on its cell by the page, and without this move it would still be standing there.
    // pickedRole is empty when the press started no drag.
    if (page_->pickedRole) page_->pickedRole->gameObject()->SetLocalPosition({40, 0, 40});
    page_->OnFloorPointerUp(from);
    // One frame passes so that the checks see the world after the release and not in the middle of
    // it.
    engine_.RunFrames(1);
  }

  // Every own hero stands on its own cell, and the registry matches the board.
  void ExpectBoardShown(const Cells& board) {
    EXPECT_EQ(Data().userData.board, board);
    // The loop below visits only the cells in `board`, so the count is what catches a hero left
    // over elsewhere, such as a dragged one that survived its merge.
    EXPECT_EQ(LiveOwnHeroes(), board.size());
    for (const auto& [cell, id] : board) {
      SCOPED_TRACE("cell " + std::to_string(cell));
      Role* hero = OwnAt(cell);
      // ASSERT returns from this helper only; the calling test carries on after a missing hero.
      ASSERT_NE(hero, nullptr);
      EXPECT_EQ(hero->roleData.ID, id);
      // A cell's position is a flat pair whose y is the world's z.
      const engine::Vector2 at = GameUtils::GetCellPosition(false, cell);
      EXPECT_FLOAT_EQ(hero->gameObject()->localPosition().x, at.x);
      EXPECT_FLOAT_EQ(hero->gameObject()->localPosition().z, at.y);
    }
  }

  // Counts over all cells instead of asking about one, so a highlight left behind on a cell the
  // pointer has passed is found too.
  int ShownHighlights() const {
    int shown = 0;
    for (const auto& [cell, grid] : page_->cellObjects)
      shown += grid->FindChild("select")->activeSelf() ? 1 : 0;
    return shown;
  }
};

TEST_F(ShowInfoBoardTest, RebuildingSpawnsBothSidesFromTheRecordAndTheStage) {
  Board(3, {{3, 101}, {12, 205}});
  ExpectBoardShown({{3, 101}, {12, 205}});
  EXPECT_EQ(OwnAt(12)->gameObject()->name(), "self_2_205|12");
  EXPECT_EQ(OwnAt(12)->gameObject()->parent(), page_->actorRoot);
  const StageData* stage = Data().GetStageData(3);
  ASSERT_NE(stage, nullptr);
  // The enemy side is built from the stage's layout and not from the record, so the layout gives
  // the expected number.
  EXPECT_EQ(Data().enemyRoles.size(), Data().GetStageLayout(*stage).size());
  for (const auto& enemy : Data().enemyRoles) EXPECT_TRUE(enemy->isEnemy);
}

// PlaceNewRole returns the cell it took, or 0 when none is free. Starting from an empty board, the
// fifteen calls must follow GameConst::CellOrder exactly.
TEST_F(ShowInfoBoardTest, NewHeroesTakeTheFreeCellsInOrderUntilTheBoardIsFull) {
  Board(3, {});
  for (int32_t cell : GameConst::CellOrder) EXPECT_EQ(page_->PlaceNewRole(101), cell);
  const std::string saved = StoredRecord();
  EXPECT_EQ(UserData::FromJson(saved).board.size(), 15u);
  // Taken right before the refused call with no frame in between, so no effect can end meanwhile
  // and hide a child that was wrongly added.
  const size_t children = page_->actorRoot->ChildCount();

  EXPECT_EQ(page_->PlaceNewRole(101), 0) << "a full board";
  EXPECT_EQ(LiveOwnHeroes(), 15u);
  EXPECT_EQ(page_->actorRoot->ChildCount(), children) << "no hero and no effect";
  EXPECT_EQ(StoredRecord(), saved);

  // Both the object and its registration go, which leaves fourteen heroes and a search with just
  // one possible answer.
  engine::GameObject::Destroy(OwnAt(3)->gameObject());
  Data().RemoveRole(3);
  EXPECT_EQ(GameUtils::FindFreeCell(), 3) << "only cell 3 free";
}

TEST_F(ShowInfoBoardTest, ANewHeroPopsInWithTheBornEffectOverItsCell) {
  Board(3, {});
  ASSERT_NE(Data().bornEffectTemplate, nullptr);
  ASSERT_EQ(page_->PlaceNewRole(201), 3);
  engine::GameObject* hero = OwnAt(3)->gameObject();
  // No frame has run since the placement, so this is the very start of the growth: scale 0, which
  // must reach about 1 within 0.3 s.
  EXPECT_EQ(hero->localScale(), engine::Vector3{});
  engine::GameObject* born = page_->actorRoot->FindChild("born(Clone)");
  ASSERT_NE(born, nullptr);
  EXPECT_EQ(born->localPosition(), (engine::Vector3{0, 1.5f, -12}));
  engine_.RunSeconds(0.3);
  EXPECT_NEAR(hero->localScale().x, 1, 0.1) << "full size, give or take its idle breathing";
  // This makes 2.1 s since the placement, by which time the effect has to be gone from the actor
  // root.
  engine_.RunSeconds(1.8);
  EXPECT_EQ(page_->actorRoot->FindChild("born(Clone)"), nullptr);
}

// One row of the drop table. `entered` holds the cells the pointer crosses before the release, in
// order. An `after` equal to `before` means that the hero goes back and nothing is saved.
struct DropCase {
  const char* name;
  int32_t stage;
  Cells before;
  int32_t from;
  std::vector<int32_t> entered;
  Cells after;
};

class DropTableTest : public ShowInfoBoardTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(DropTableTest, TheDropChangesTheBoardAsTheTableSays) {
  const DropCase& c = GetParam();
  // With both bests at 10, a merge such as 101 into 102 or 204 into 205 sets no new best, so the
  // board can be checked one frame after the release.
  Data().userData.bestShortLevel = Data().userData.bestLongLevel = 10;  // no new-level show here
  Board(c.stage, c.before);
  Drag(c.from, c.entered);
  ExpectBoardShown(c.after);
  EXPECT_FALSE(page_->isDragging);
  EXPECT_EQ(ShownHighlights(), 0);
  // Board changes the record in memory without saving it, so an empty stored record proves that
  // the drop itself wrote nothing.
  if (c.after == c.before) {
    EXPECT_EQ(StoredRecord(), "") << "nothing changed, nothing saved";
  } else {
    EXPECT_EQ(UserData::FromJson(StoredRecord()).board, c.after);
  }
}

// The release acts on the last target that entering left. Dragging 110 from 2 over 7 and then 3
// ends on 7, because two heroes of level 10 cannot merge and the empty cell stays the target; a
// hero of another kind on 3 resets the target to cell 2 instead. On stages 1 and 2 a stray drop is
// sent to cell 3: 101 from 2 released over 8 merges there into 102. If no merge is possible on 3,
// the hero returns to its own cell.
INSTANTIATE_TEST_SUITE_P(
    Drops, DropTableTest,
    ::testing::Values(
        DropCase{"OwnCellSnapsBack", 3, {{3, 101}}, 3, {3}, {{3, 101}}},
        DropCase{"NoEnterSnapsBack", 3, {{3, 101}}, 3, {}, {{3, 101}}},
        DropCase{"EmptyCellMoves", 3, {{3, 101}}, 3, {8, 9}, {{9, 101}}},
        DropCase{"EqualHeroMerges", 3, {{3, 101}, {2, 101}}, 2, {3}, {{3, 102}}},
        DropCase{"EqualLongRangeHeroMerges", 3, {{3, 204}, {2, 204}}, 2, {3}, {{3, 205}}},
        DropCase{"TopLevelKeepsTheLastEmptyTarget", 3, {{3, 110}, {2, 110}}, 2, {7, 3}, {{3, 110}, {7, 110}}},
        DropCase{"TopLevelOverItsOwnCellSnapsBack", 3, {{3, 110}, {2, 110}}, 2, {2, 3}, {{3, 110}, {2, 110}}},
        DropCase{"OtherKindSnapsBack", 3, {{3, 101}, {2, 201}}, 2, {8, 3}, {{3, 101}, {2, 201}}},
        DropCase{"OtherLevelSnapsBack", 3, {{3, 101}, {2, 102}}, 2, {3}, {{3, 101}, {2, 102}}},
        DropCase{"GuideSendsAStrayDropToCellThree", 1, {{3, 101}, {2, 101}}, 2, {8}, {{3, 102}}},
        DropCase{"GuideTakesCellThirteen", 2, {{3, 101}}, 3, {13}, {{13, 101}}},
        DropCase{"GuideOtherKindPutsTheHeroBack", 1, {{3, 101}, {2, 201}}, 2, {8}, {{3, 101}, {2, 201}}},
        DropCase{"GuideTopLevelPutsTheHeroBack", 2, {{3, 110}, {2, 110}}, 2, {8}, {{3, 110}, {2, 110}}},
        DropCase{"GuideOnTheHerosOwnCellThree", 1, {{3, 101}}, 3, {9}, {{3, 101}}}),
    [](const ::testing::TestParamInfo<DropCase>& info) { return std::string(info.param.name); });

// One row for a single entered cell while the hero of cell 2 is held. `target` is where a release
// would now drop it, which can differ from the highlighted cell.
struct EnterCase {
  const char* name;
  Cells board;
  int32_t entered;
  int32_t highlighted;  // -1: none
  int32_t target;
  size_t vibrations;
};

class EnterTableTest : public ShowInfoBoardTest, public ::testing::WithParamInterface<EnterCase> {};

TEST_P(EnterTableTest, EnteringACellSetsTheHighlightTheTargetAndTheVibration) {
  const EnterCase& c = GetParam();
  Board(3, c.board);
  page_->OnFloorPointerDown(2);
  page_->OnFloorPointerEnter(7);  // an empty cell first: the target to keep or leave
  // Counted after the press and the first entered cell, so the difference below belongs to the
  // second enter alone.
  const size_t before = Vibrations();
  page_->OnFloorPointerEnter(c.entered);
  EXPECT_EQ(page_->targetCell, c.target);
  // A total of 0 also proves that the highlight of cell 7 was cleared, even in the row where 7
  // remains the target.
  EXPECT_EQ(ShownHighlights(), c.highlighted < 0 ? 0 : 1);
  if (c.highlighted > 0) {
    EXPECT_TRUE(page_->cellObjects[c.highlighted]->FindChild("select")->activeSelf());
  }
  EXPECT_EQ(Vibrations() - before, c.vibrations);
  if (c.vibrations) {
    EXPECT_EQ(host_->CallsOf("doVibrator").back().args.at(0), engine::JavaValue(int64_t{20}));
  }
}

// An occupied cell vibrates and an empty one does not; the hero's own cell counts as occupied
// during the drag. With 110 held, entering the 110 on cell 3 shows no highlight and keeps target
// 7, while entering a 201 with 101 held puts the target back to 2.
INSTANTIATE_TEST_SUITE_P(Enters, EnterTableTest,
                         ::testing::Values(EnterCase{"Empty", {{2, 101}}, 8, 8, 8, 0},
                                           EnterCase{"EqualHero", {{2, 101}, {3, 101}}, 3, 3, 3, 1},
                                           EnterCase{"OwnCell", {{2, 101}}, 2, 2, 2, 1},
                                           EnterCase{"TopLevel", {{2, 110}, {3, 110}}, 3, -1, 7, 1},
                                           EnterCase{"OtherKind", {{2, 101}, {3, 201}}, 3, -1, 2, 1}),
                         [](const ::testing::TestParamInfo<EnterCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(ShowInfoBoardTest, APickedHeroJumpsWithAnOutlineAndLandsWithout) {
  Board(3, {{3, 101}});
  Role* hero = OwnAt(3);
  engine::SpriteRenderer* body = engine::FindBodySprite(hero->gameObject());
  ASSERT_NE(body, nullptr);
  page_->OnFloorPointerDown(3);
  // The animator needs a frame to act on its trigger before its state name can be read.
  engine_.RunFrames(1);
  EXPECT_TRUE(page_->isDragging);
  EXPECT_EQ(page_->pickedRole.Get(), hero);
  EXPECT_EQ(hero->anim->GetCurrentStateName(), "jump");
  EXPECT_TRUE(body->outline);
  page_->OnFloorPointerUp(3);
  engine_.RunFrames(1);
  EXPECT_EQ(hero->anim->GetCurrentStateName(), "idle");
  EXPECT_FALSE(body->outline);
}

TEST_F(ShowInfoBoardTest, NoDragStartsOnAnEmptyCellOrWhileInputIsOff) {
  Board(3, {{3, 101}});
  page_->OnFloorPointerDown(8);
  EXPECT_FALSE(page_->isDragging);
  page_->inputEnabled = false;
  page_->OnFloorPointerDown(3);
  EXPECT_FALSE(page_->isDragging);
  // The press above was refused, so this enter arrives with no drag under way and must leave the
  // cells unlit.
  page_->OnFloorPointerEnter(8);
  EXPECT_EQ(ShownHighlights(), 0) << "entering without a drag does nothing";
}

// A floor object takes its cell number from its own name. "grid3" sends both messages for cell 3
// and "open3" only the release, so it can end a drag but not start one. A missing number, letters
// or 0 send nothing.
TEST_F(ShowInfoBoardTest, CellNamesOutsideTheRuleSendNothingOrStartNoDrag) {
  Board(3, {{3, 101}});
  std::vector<std::string> heard;
  auto listen = [&](const char* message) {
    MessageCenter::Instance().AddListener(
        message,
        engine::Delegate<int>(
            [&heard, message](int cell) { heard.push_back(message + std::to_string(cell)); }, page_),
        0);
  };
  listen("FloorPointerDown");
  listen("FloorPointerUp");
  engine::PointerEventData e;
  struct NameCase {
    const char* name;
    std::vector<std::string> heard;
  };
  for (const NameCase& c :
       {NameCase{"grid3", {"FloorPointerDown3", "FloorPointerUp3"}}, NameCase{"open3", {"FloorPointerUp3"}},
        NameCase{"grid", {}}, NameCase{"gridx", {}}, NameCase{"grid0", {}}}) {
    SCOPED_TRACE(c.name);
    // The listeners stay registered through the loop and share this list, so it is emptied for
    // each name.
    heard.clear();
    auto* floor = engine::GameObject::Create(c.name)->AddComponent<Floor>();
    floor->OnPointerDown(e);
    floor->OnPointerUp(e);
    EXPECT_EQ(heard, c.heard);
  }
}

TEST_F(ShowInfoBoardTest, AMergeAtOrBelowTheBestLevelIsOrdinary) {
  Data().userData.bestShortLevel = 2;
  Board(3, {{3, 101}, {2, 101}});
  GivePurchaseParts();
  Drag(2, {3});
  EXPECT_TRUE(page_->inputEnabled);
  EXPECT_TRUE(page_->gameObject()->activeSelf());
  EXPECT_EQ(Data().userData.bestShortLevel, 2);
  ExpectBoardShown({{3, 102}});
  EXPECT_TRUE(page_->playBtn->gameObject()->activeSelf());
  EXPECT_NE(page_->actorRoot->FindChild("born(Clone)"), nullptr);
  // Longer than the whole show of a new level, so one that started late would be noticed as well.
  engine_.RunSeconds(5);
  EXPECT_EQ(Find("CameraRoot")->GetComponent<engine::Animator>()->GetCurrentStateName(), "rest") << "no show";
}

TEST_F(ShowInfoBoardTest, ANewLevelPlaysItsShowOnTheTimeline) {
  engine::LogCapture log;
  Board(5, {{3, 101}, {2, 101}, {8, 201}});  // no level-2 hero among stage 5's
  const std::string model = Data().GetRoleData(102)->model;
  // The model must not be cached yet, or the load message checked further down would not have to
  // come from the show.
  ASSERT_FALSE(Data().HasCachedModel(model));
  Drag(2, {3});
  auto* camera = Find("CameraRoot")->GetComponent<engine::Animator>();
  Role* oldTarget = OwnAt(3);
  // 0 s: the page hides, the camera moves in, the record holds the new level.
  EXPECT_FALSE(page_->inputEnabled);
  EXPECT_FALSE(page_->gameObject()->activeSelf());
  EXPECT_EQ(camera->GetCurrentStateName(), "upgrade3");
  EXPECT_EQ(Data().userData.bestShortLevel, 2);
  // The record is saved with the merged hero at the very start, while the world still shows the
  // old one. A game stopped during the show therefore loses nothing of the merge.
  EXPECT_EQ(UserData::FromJson(StoredRecord()).board, (Cells{{3, 102}, {8, 201}}));
  ASSERT_NE(oldTarget, nullptr);
  EXPECT_EQ(oldTarget->roleData.ID, 101) << "still registered on its cell";
  EXPECT_FALSE(OwnAt(8)->gameObject()->activeSelf()) << "the others are hidden";
  EXPECT_FALSE(oldTarget->lifeGo->activeSelf());

  engine_.RunSeconds(0.9);
  EXPECT_EQ(page_->actorRoot->FindChild("change(Clone)"), nullptr);
  engine_.RunSeconds(0.2);
  ASSERT_NE(page_->actorRoot->FindChild("change(Clone)"), nullptr);
  EXPECT_EQ(page_->actorRoot->FindChild("change(Clone)")->localPosition(), (engine::Vector3{0, 1.5f, -12}));
  // The old hero is last compared here. After the swap, oldTarget may point at a destroyed hero
  // and must not be used.
  EXPECT_EQ(OwnAt(3), oldTarget);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "qorv load:" + model + " succeed"));

  engine_.RunSeconds(1.0);  // 2.1 s
  Role* upgraded = OwnAt(3);
  ASSERT_NE(upgraded, nullptr);
  EXPECT_EQ(upgraded->roleData.ID, 102);
  EXPECT_FALSE(upgraded->lifeGo->activeSelf());
  EXPECT_FALSE(page_->inputEnabled);

  engine_.RunSeconds(1.3);  // 3.4 s
  EXPECT_FALSE(page_->gameObject()->activeSelf());
  engine_.RunSeconds(0.2);  // 3.6 s
  EXPECT_TRUE(page_->gameObject()->activeSelf());
  EXPECT_TRUE(page_->inputEnabled);
  EXPECT_TRUE(OwnAt(8)->gameObject()->activeSelf());
  EXPECT_TRUE(upgraded->lifeGo->activeSelf());
  ExpectBoardShown({{3, 102}, {8, 201}});

  engine_.RunSeconds(0.5);  // 4.1 s
  EXPECT_EQ(UIManager::Instance().FindActiveOf<NewRolePage>(), nullptr);
  engine_.RunSeconds(0.2);  // 4.3 s
  const NewRolePage* shown = UIManager::Instance().FindActiveOf<NewRolePage>();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->roleId, 102);
}

TEST_F(ShowInfoBoardTest, TheGoldOfTheNewHeroPageShowsOnTheMainPageWhenItCloses) {
  Board(5, {{3, 101}, {2, 101}});
  Drag(2, {3});
  engine_.RunSeconds(4.3);
  NewRolePage* offer = UIManager::Instance().FindActiveOf<NewRolePage>();
  ASSERT_NE(offer, nullptr);
  const double gold = Data().userData.gold;
  // With rewarded ads off, the click pays at once without asking the host for a video.
  Data().rewardedAdsEnabled = false;
  offer->OnSeeAdClicked();
  engine_.RunFrames(2);
  // Without a real gain the label check below would pass on the old amount, so the test stops here
  // if the gold did not grow.
  ASSERT_GT(Data().userData.gold, gold);
  EXPECT_EQ(page_->goldLabel->text(), GameUtils::FormatBigNumber(Data().userData.gold));
}

// A game killed at some moment of the new level's show, or over its page,
// then started again on the same data folder, once and after the answer.
struct KillDuringShow {
  float killAt;
  bool answerWithVideo;
};
// GoogleTest finds this function by argument lookup and uses it to describe the parameter when a
// case fails; it has to stay in the namespace of its type.
void PrintTo(const KillDuringShow& kill, std::ostream* out) {
  *out << "killed at " << kill.killAt << " s, answered with "
       << (kill.answerWithVideo ? "a video" : "thanks");
}

class NewLevelKillTest : public ShowInfoBoardTest, public ::testing::WithParamInterface<KillDuringShow> {
 protected:
  // The game started again after the kill; `play` runs on its main page.
  void RelaunchOnMainPage(const std::function<void(engine::Engine&)>& play) {
    Relaunch([&](engine::Engine& next) {
      next.Scenes().LoadSceneNow(kStartSceneName);
      // Half a second beyond the shortest loading time, so that the main page is open when `play`
      // runs.
      next.RunSeconds(StartScene::kMinLoadSeconds + 0.5);
      play(next);
    });
  }
};

TEST_P(NewLevelKillTest, TheNextStartOffersTheNewHeroPageUntilItIsAnswered) {
  const auto [killAt, answerWithVideo] = GetParam();
  Board(5, {{3, 101}, {2, 101}, {8, 201}});
  Drag(2, {3});
  engine_.RunSeconds(killAt);

  // Lives outside the launches because the lambda fills it. An ASSERT inside the lambda leaves
  // only the lambda, and the offer then stays 0 and fails the last check too.
  double offer = 0;
  RelaunchOnMainPage([&](engine::Engine& game) {
    EXPECT_EQ(Data().userData.board, (Cells{{3, 102}, {8, 201}}));
    EXPECT_EQ(Data().userData.bestShortLevel, 2);
    NewRolePage* page = UIManager::Instance().FindActiveOf<NewRolePage>();
    ASSERT_NE(page, nullptr) << "offered again";
    EXPECT_EQ(page->roleId, 102);
    // The thanks button takes effect after a delay, so the test waits it out before either answer.
    game.RunSeconds(NewRolePage::kThanksDelaySeconds + 0.1);
    const double gold = Data().userData.gold;
    offer = page->rewardCash;
    if (answerWithVideo) {
      Data().rewardedAdsEnabled = false;
      page->OnSeeAdClicked();
    } else {
      page->OnThanksClicked();
    }
    game.RunFrames(2);
    EXPECT_EQ(UIManager::Instance().FindActiveOf<NewRolePage>(), nullptr);
    EXPECT_EQ(Data().userData.gold, gold + (answerWithVideo ? offer : 0));
  });
  // A second start on the same data shows that the answer itself was saved: the offer is gone
  // while the merged board remains.
  RelaunchOnMainPage([&](engine::Engine&) {
    EXPECT_EQ(UIManager::Instance().FindActiveOf<NewRolePage>(), nullptr) << "answered once";
    EXPECT_EQ(Data().userData.board, (Cells{{3, 102}, {8, 201}}));
  });
  EXPECT_GT(offer, 0);
}

// The moments fall into different stretches of the show: its start, between the change effect and
// the check for the new hero, after the swap with the page still hidden, the page back without the
// offer, and the offer open.
INSTANTIATE_TEST_SUITE_P(AnyMoment, NewLevelKillTest,
                         ::testing::Values(KillDuringShow{0, false}, KillDuringShow{1.5f, true},
                                           KillDuringShow{3, false}, KillDuringShow{4.1f, true},
                                           KillDuringShow{5, false}));

}  // namespace
