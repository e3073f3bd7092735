/*
 * Runs Pool and PoolManager in a live engine, from preloading and spawning through capping,
 * despawning and trimming to teardown. Most tests get their pool from MakePool, which goes through
 * the manager, while a few attach a Pool component by hand or let the manager make one. Instances
 * move between a pool's active and inactive lists, so the assertions read those lists, the
 * numbered instance names and captured log lines. Where an object should be destroyed, a frame
 * runs first and the object is checked through a Weak handle or the child count, never through a
 * raw pointer.
 */
#include "framework/pool.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/template.h"
#include "engine_fixture.h"
#include "framework/pool_manager.h"

namespace {

using engine::GameObject;
using engine::LogLevel;
using engine::Quaternion;
using engine::Vector3;
using engine::Weak;

class PoolTest : public EngineTest {
 protected:
  PoolManager& Manager() { return *PoolManager::Instance(); }
  // Goes through the manager, so the pool is registered under coin_; at() throws if it was not.
  // With limit false, the default maxCount of 0 does not stop spawning.
  Pool& MakePool(int32_t preLoad, bool limit = false, int32_t maxCount = 0) {
    Manager().CreatePool(coin_, preLoad, limit, maxCount);
    return *Manager().pools.at(coin_);
  }
  GameObject* Spawn(Pool& pool) { return pool.Spawn({1, 2, 0}, Quaternion::Euler({0, 0, 30})); }
  // A dead handle becomes "(gone)" instead of being dropped, so a stale entry shows up as a
  // mismatch at its own position.
  static std::vector<std::string> Names(const std::vector<Weak<GameObject>>& list) {
    std::vector<std::string> names;
    for (const auto& held : list) names.push_back(held ? held->name() : "(gone)");
    return names;
  }

  // The same pointer has to be used to create and to look up a pool, because the manager's pools
  // are keyed by it. Its name "Coin" is the stem of "CoinPool" and "Coin(Clone)001".
  std::shared_ptr<engine::Template> coin_ =
      engine::Template::Parse("Prefab/Coin", R"({"name": "Coin", "children": [{"name": "shine"}]})");
};

TEST_F(PoolTest, APoolPreloadsNumberedInactiveChildren) {
  Pool& pool = MakePool(3);
  EXPECT_EQ(pool.gameObject()->name(), "CoinPool");
  EXPECT_EQ(pool.gameObject()->parent(), Manager().gameObject());
  EXPECT_EQ(Names(pool.inactive),
            (std::vector<std::string>{"Coin(Clone)001", "Coin(Clone)002", "Coin(Clone)003"}));
  for (const auto& held : pool.inactive) {
    EXPECT_FALSE(held->activeSelf());
    EXPECT_EQ(held->parent(), pool.gameObject());
  }
}

// b goes back before a, so the inactive list is b, a and the next spawn takes b from the front. As
// a was created first, this tells order of return from order of creation. The total stays 2
// because b is reused.
TEST_F(PoolTest, SpawnPlacesAndActivatesTheOldestInactiveInstance) {
  Pool& pool = MakePool(0);
  GameObject* a = Spawn(pool);
  GameObject* b = Spawn(pool);
  pool.Despawn(b);
  pool.Despawn(a);
  EXPECT_EQ(Spawn(pool), b);
  EXPECT_TRUE(b->activeSelf());
  EXPECT_EQ(b->position(), (Vector3{1, 2, 0}));
  // The angle passes through a quaternion, so it is compared with a tolerance.
  EXPECT_NEAR(b->localEulerAngles().z, 30, 1e-3);
  EXPECT_EQ(pool.GetTotalCount(), 2);
}

// Preloading 3 already exceeds the cap of 2, and the preload is not cut short. Three spawns use up
// those instances; the fourth would need a new one, so it returns null and the total stays 3.
TEST_F(PoolTest, TheCapStopsOnlyNewInstances) {
  Pool& pool = MakePool(3, true, 2);
  ASSERT_NE(Spawn(pool), nullptr);
  ASSERT_NE(Spawn(pool), nullptr);
  EXPECT_NE(Spawn(pool), nullptr) << "an inactive instance is given even at the cap";
  EXPECT_EQ(Spawn(pool), nullptr);
  EXPECT_EQ(pool.GetTotalCount(), 3);
}

// Both objects are due back at 2 seconds, but early is also returned at once. It therefore comes
// first in the inactive list, and its pending timer must neither add it again nor log a warning
// when it falls due.
TEST_F(PoolTest, ATimedDespawnWaitsAndLeavesAnEarlierDespawnAlone) {
  Pool& pool = MakePool(0);
  GameObject* timed = Spawn(pool);
  GameObject* early = Spawn(pool);
  Manager().Despawn(timed, 2);
  Manager().Despawn(early, 2);
  Manager().Despawn(early);
  engine_.RunSeconds(1);
  EXPECT_TRUE(timed->activeSelf());
  engine::LogCapture log;
  engine_.RunSeconds(1.5);
  EXPECT_FALSE(timed->activeSelf());
  EXPECT_EQ(Names(pool.inactive), (std::vector<std::string>{"Coin(Clone)002", "Coin(Clone)001"}));
  EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

// Five spawns use the 2 preloaded instances and create 3 more, and all five are returned. Keeping
// leaves the first 2 inactive entries; not keeping leaves none. The manager is bypassed because it
// would reject a second pool for coin_ on the second pass.
TEST_F(PoolTest, DestroyUnusedKeepsThePreloadedCountOrNone) {
  for (const bool keep : {true, false}) {
    SCOPED_TRACE(keep);
    Pool& pool = *GameObject::Create("pool")->AddComponent<Pool>();
    pool.prefab = coin_;
    pool.preLoad = 2;
    // PreLoad works from prefab and preLoad, so both must be set before this call.
    pool.PreLoad();
    std::vector<GameObject*> spawned;
    for (int i = 0; i < 5; ++i) spawned.push_back(Spawn(pool));
    for (GameObject* s : spawned) pool.Despawn(s);
    // Names are copied before trimming, while both entries are sure to be alive.
    const std::vector<std::string> firstTwo = {pool.inactive[0]->name(), pool.inactive[1]->name()};
    pool.DestroyUnused(keep);
    engine_.Frame();
    EXPECT_EQ(Names(pool.inactive), keep ? firstTwo : std::vector<std::string>{});
    EXPECT_EQ(pool.gameObject()->ChildCount(), keep ? 2 : 0);
  }
}

// Removing 1 of 4 takes 004 from the back of the list. Asking for 10 when 3 remain destroys all 3
// and logs a warning that quotes both numbers.
TEST_F(PoolTest, DestroyCountTakesTheNewestAndWarnsWhenThereAreTooFew) {
  Pool& pool = MakePool(4);
  pool.DestroyCount(1);
  engine_.Frame();
  EXPECT_EQ(Names(pool.inactive),
            (std::vector<std::string>{"Coin(Clone)001", "Coin(Clone)002", "Coin(Clone)003"}));
  engine::LogCapture log;
  pool.DestroyCount(10);
  engine_.Frame();
  EXPECT_TRUE(
      log.Contains(LogLevel::Warning,
                   "Destroy Count value: 10 is greater than inactive Count: 3. Destroying all available "
                   "inactive objects of type: Coin. Use DestroyUnused(false) instead to achieve the same."));
  EXPECT_TRUE(pool.inactive.empty());
  EXPECT_EQ(pool.gameObject()->ChildCount(), 0);
}

// No pool is created beforehand, so Spawn has to make one. GetPool finds it from the instance
// alone, and a despawn through the manager ends up in that same pool's inactive list.
TEST_F(PoolTest, TheManagerMakesAPoolOnDemandAndRoutesDespawns) {
  GameObject* first = Manager().Spawn(coin_, {}, Quaternion::Euler({}));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->name(), "Coin(Clone)001");
  EXPECT_EQ(first->parent()->name(), "CoinPool");
  Pool* pool = Manager().GetPool(first);
  ASSERT_NE(pool, nullptr);
  Manager().Despawn(first);
  EXPECT_FALSE(first->activeSelf());
  EXPECT_TRUE(pool->HoldsInactive(first));
}

// Neither object came from a pool. Both routes destroy the stranger, but the manager reports it as
// Info and the pool as Warning.
TEST_F(PoolTest, ADespawnOfAStrangerIsReportedAndDestroysIt) {
  Pool& pool = MakePool(1);
  const Weak<GameObject> viaManager = GameObject::Create("stranger");
  const Weak<GameObject> viaPool = GameObject::Create("other");
  engine::LogCapture log;
  Manager().Despawn(viaManager.Get());
  pool.Despawn(viaPool.Get());
  engine_.Frame();
  EXPECT_TRUE(log.Contains(LogLevel::Info, "PoolManager couldn't find Pool for instance: stranger"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Can't despawn - Instance not found: other in Pool CoinPool"));
  EXPECT_FALSE(viaManager);
  EXPECT_FALSE(viaPool);
}

// Unlike a stranger, an instance already in the inactive list survives a second despawn and is not
// listed twice. Each route logs one line; the sum leaves open at which of the two levels.
TEST_F(PoolTest, ADespawnOfAnInstanceAlreadyBackIsReportedAndKept) {
  Pool& pool = MakePool(1);
  const Weak<GameObject> resting = pool.inactive.front();
  engine::LogCapture log;
  Manager().Despawn(resting.Get());
  pool.Despawn(resting.Get());
  engine_.Frame();
  EXPECT_EQ(log.Count(LogLevel::Info) + log.Count(LogLevel::Warning), 2u);
  ASSERT_TRUE(resting);
  EXPECT_EQ(pool.inactive.size(), 1u);
}

// The rejected CreatePool asks for 5 preloaded coins, so a total still at 1 shows that nothing was
// built. The other calls add a pool twice, name a prefab without a pool, or use a pool whose
// prefab was never set.
TEST_F(PoolTest, MisuseIsLoggedAndChangesNothing) {
  Pool& pool = MakePool(0);
  GameObject* live = Spawn(pool);
  const auto ghost = engine::Template::Parse("Prefab/Ghost", R"({"name": "Ghost"})");
  engine::LogCapture log;
  Manager().CreatePool(coin_, 5, false, 0);
  Manager().Add(pool);
  Manager().DestroyPool(ghost);
  Manager().DeactivatePool(ghost);
  Pool& empty = *GameObject::Create("EmptyPool")->AddComponent<Pool>();
  empty.PreLoad();
  Manager().Add(empty);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Pool Manager already contains Pool for prefab: Coin"));
  EXPECT_TRUE(
      log.Contains(LogLevel::Error, "Pool with prefab Coin has already been added to Pools Dictionary."));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "PoolManager couldn't find Pool for prefab to destroy: Ghost"));
  EXPECT_TRUE(
      log.Contains(LogLevel::Warning, "PoolManager couldn't find Pool for prefab to deactivate: Ghost"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning,
                           "Prefab in pool empty! No Preload happening. Please check references."));
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "Prefab of pool: EmptyPool is empty! Can't add pool to Pools Dictionary."));
  EXPECT_EQ(Manager().pools.size(), 1u);
  EXPECT_EQ(pool.GetTotalCount(), 1);
  EXPECT_TRUE(live->activeSelf());
}

// Deactivating returns all 3 active instances to the pool but keeps it registered. After
// DestroyAllPools the next spawn builds a new pool, so numbering starts again at 001.
TEST_F(PoolTest, DeactivateAndDestroyPools) {
  Pool& pool = MakePool(0);
  for (int i = 0; i < 3; ++i) Spawn(pool);
  Manager().DeactivatePool(coin_);
  EXPECT_TRUE(pool.active.empty());
  EXPECT_EQ(pool.inactive.size(), 3u);
  const Weak<GameObject> object = pool.gameObject();
  Manager().DestroyAllPools();
  engine_.Frame();
  EXPECT_FALSE(object);
  EXPECT_TRUE(Manager().pools.empty());
  EXPECT_EQ(Manager().Spawn(coin_, {}, Quaternion::Euler({}))->name(), "Coin(Clone)001");
}

}  // namespace
