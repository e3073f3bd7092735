#pragma once

#include <cstdint>
#include <vector>

#include "content/table_rows.h"
#include "engine/object.h"
#include "fight/bullet_pool.h"
#include "framework/singleton.h"

namespace engine {
class GameObject;
}  // namespace engine

class Bullet;
class Role;

// Runs one fight: starts it for a stage, steps every hero and bullet, keeps
// both sides' life sums, answers the heroes' target searches, and books the
// outcome before handing over to the result page. The heroes are
// GameDataManager's; the bullets in flight are its own.
class BattleManager : public Singleton<BattleManager> {
 public:
  static constexpr float kHideMainPageDelay = 0.5f;
  static constexpr float kResultPageDelay = 2.0f;

  BattleManager();
  BattleManager(const BattleManager&) = delete;
  BattleManager& operator=(const BattleManager&) = delete;

  void StartBattle(int32_t stageId);
  void UpdateBattle(float dt);

  // The nearest living opponent on the ground plane; ties keep the first.
  Role* FindNearestEnemy(const Role& hero) const;
  struct EnemySearch {
    bool anyLiving = false;   // HasLiveEnemy
    Role* nearest = nullptr;  // FindNearestEnemy, searched only when one lives
  };
  // HasLiveEnemy and then, when it holds, FindNearestEnemy with its log
  // line, in one pass over the opponents.
  EnemySearch SearchEnemies(const Role& hero) const;
  // The nearest living hero of the hero's side that stands strictly ahead.
  Role* FindNearestAllyAhead(const Role& hero) const;
  bool HasLiveEnemy(const Role& hero) const;
  double GetOwnLifeRatio() const;
  double GetEnemyLifeRatio() const;
  void ClearBullets();

  const StageData* stageData = nullptr;
  double ownLifeTotal = 0;
  double enemyLifeTotal = 0;
  double ownLife = 0;
  double enemyLife = 0;
  // Shown on top of the gold during the fight; the result page pays it.
  double earnedMoney = 0;
  engine::Weak<engine::GameObject> actorNode;
  std::vector<engine::Weak<Bullet>> bullets;
  // Where bullets come from and go back to.
  BulletPool bulletPool;
  // Set by the main page; not read here.
  float fightStartTime = 0;

 private:
  void EndBattle();
  void BookWin();
  void BookLoss(float& deamgePercent);

  // The delayed steps after a fight die with this instance.
  engine::Object lifetime_;
  // The bullets a step advances, reused from step to step.
  std::vector<Bullet*> flying_;
};
