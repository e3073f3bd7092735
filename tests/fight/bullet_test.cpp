/*
 * Fires bullets between two heroes and steps their update by hand, so that flight time, change of
 * target and damage can be checked to the step. Fire sets the start position before Init, since
 * time, velocity and target point are worked out from there, and then enters the bullet in the
 * battle's list. StepsToHit watches that list, because a bullet that has hit or been dropped
 * leaves it. Damage is read from the target's life: row 201 attacks with 20 and row 101 starts
 * with 100, so one hit leaves 80.
 */
#include "fight/bullet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "fight_rules_fixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;

class BulletTest : public FightRulesTest {
 protected:
  // A bullet fired by `attacker` from `from` at the target's hit point.
  Bullet* Fire(Role* attacker, Role* target, Vector3 from, float speed = 10) {
    auto* bullet = GameObject::Create("bullet")->AddComponent<Bullet>();
    bullet->gameObject()->SetLocalPosition(from);
    bullet->Init(*attacker, *target, speed);
    // Init does not enter the bullet in the list for the test; without this line StepsToHit would
    // find the list empty and return 0.
    Battle().bullets.push_back(bullet);
    return bullet;
  }
  // Steps until the bullet is gone; the number of steps taken.
  int StepsToHit(Bullet* bullet, float dt) {
    engine::Weak<Bullet> flying = bullet;
    int steps = 0;
    // The loop ends when the whole list is empty, so it suits one bullet in flight. The cap turns
    // a bullet that never lands into a wrong count of 1000 instead of a test that hangs.
    while (!Battle().bullets.empty() && steps < 1000) {
      flying->update(dt);
      ++steps;
    }
    return steps;
  }
};

TEST_F(BulletTest, ABulletAt25UnitsAndSpeed10HitsWhenItsTimeReaches2Point5Seconds) {
  struct Case {
    float dt;
    int steps;
  };
  // Steps of 0.5, 0.25 and 0.125 are exact in binary and add up to exactly 2.5, so the hit must
  // come on reaching the time, not one step after it. With 0.4 the sixth step ends at 2.4 seconds
  // and the seventh passes 2.5.
  for (const Case& c : std::vector<Case>{{0.5f, 5}, {0.25f, 10}, {0.125f, 20}, {0.4f, 7}}) {
    SCOPED_TRACE(c.dt);
    // Hero appends to these lists, so the heroes of the previous case would otherwise still stand
    // on the board.
    Data().roles.clear();
    Data().enemyRoles.clear();
    Role* shooter = Hero(201, false, 0, -13);
    Role* target = Hero(101, true, 0, 12);
    Bullet* bullet = Fire(shooter, target, {0, 1, -13});
    EXPECT_FLOAT_EQ(bullet->timeLeft, 2.5f);
    EXPECT_EQ(bullet->velocity, (Vector3{0, 0, 10}));
    EXPECT_EQ(bullet->targetPos, (Vector3{0, 1, 12}));
    EXPECT_EQ(StepsToHit(bullet, c.dt), c.steps);
    EXPECT_EQ(target->life, 80) << "the attacker's attack value";
  }
}

TEST_F(BulletTest, ABulletAtItsTargetsHitPointHitsOnItsFirstStep) {
  Role* shooter = Hero(201, false, 0, -13);
  Role* target = Hero(101, true, 0, 12);
  Bullet* bullet = Fire(shooter, target, {0, 1, 12});
  EXPECT_EQ(bullet->timeLeft, 0);
  // With no distance to cover the velocity must be zero; dividing the direction by its length
  // would give NaN.
  EXPECT_EQ(bullet->velocity, (Vector3{0, 0, 0}));
  EXPECT_EQ(StepsToHit(bullet, 0.02f), 1);
  EXPECT_EQ(target->life, 80);
  engine_->Frame();
  EXPECT_EQ(GameObject::FindInScenes("bullet"), nullptr);
}

TEST_F(BulletTest, ATargetThatDiesInFlightIsReplacedByTheNearestFromWhereTheBulletIs) {
  Role* shooter = Hero(201, false, 0, -13);
  Role* target = Hero(101, true, 0, 12);
  Role* other = Hero(101, true, 8, 5);
  Bullet* bullet = Fire(shooter, target, {0, 1, -13});
  // One second at speed 10 takes the bullet from z -13 to z -3, the point the new aim is measured
  // from.
  bullet->update(1);
  target->life = 0;
  // One step both picks the new target and flies on: the distance of about 11.31 takes 1.131
  // seconds, and 0.5 of them are used up at once, leaving about 0.631.
  bullet->update(0.5f);
  EXPECT_EQ(bullet->target.Get(), other);
  EXPECT_EQ(bullet->targetPos, (Vector3{8, 1, 5}));
  // From (0, 1, -3): 8 across and 8 up the board, then half a second of flight.
  const float distance = std::sqrt(8.0f * 8 + 8 * 8);
  EXPECT_NEAR(bullet->timeLeft, distance / 10 - 0.5f, 1e-5);
  const Vector3 v = bullet->velocity;
  EXPECT_NEAR(std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z), 10, 1e-4);
  EXPECT_NEAR(bullet->gameObject()->localEulerAngles().y, -45, 1e-4) << "its +X turned toward the new point";
  StepsToHit(bullet, 0.1f);
  EXPECT_EQ(other->life, 80);
  EXPECT_EQ(target->life, 0);
}

TEST_F(BulletTest, ATargetThatDiesWithNoOpponentLeftDropsTheBulletWithoutDamage) {
  Role* shooter = Hero(201, false, 0, -13);
  Role* target = Hero(101, true, 0, 12);
  Bullet* bullet = Fire(shooter, target, {0, 1, -13});
  target->life = 0;
  bullet->update(0.1f);
  EXPECT_TRUE(Battle().bullets.empty());
  EXPECT_EQ(bullet->gameObject()->localPosition(), (Vector3{0, 1, -13})) << "it moved no more";
}

TEST_F(BulletTest, ABulletWhoseAttackerDiedInFlightStillHits) {
  Role* shooter = Hero(201, false, 0, -13);
  Role* target = Hero(101, true, 0, 12);
  // 15 units at speed 10 take 1.5 seconds, three steps of 0.5, all of them flown after the
  // shooter's life is gone.
  Bullet* bullet = Fire(shooter, target, {0, 1, -3});
  shooter->life = 0;
  StepsToHit(bullet, 0.5f);
  EXPECT_EQ(target->life, 80);
}

TEST_F(BulletTest, AimingTurnsTheBulletsXAxisTowardThePointAndKeepsItsTilt) {
  struct Case {
    const char* what;
    Vector3 point;
    float yaw;
  };
  // The bullet stands at the origin, so each point is also its direction. A positive yaw turns +X
  // toward -z, which is why (0, 0, -5) expects 90 and (3, 0, 3) expects -45. A point straight
  // above gives no direction on the board and expects 0.
  const std::vector<Case> cases = {
      {"along +x", {5, 3, 0}, 0},    {"toward -z", {0, 0, -5}, 90}, {"toward +z", {0, 0, 5}, -90},
      {"along -x", {-5, 0, 0}, 180}, {"on the spot", {0, 9, 0}, 0}, {"up and right", {3, 0, 3}, -45},
  };
  GameObject* bullet = GameObject::Create("bullet");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // No case expects a yaw of 33, so a yaw left unwritten fails, while the 10 and 20 must come
    // through unchanged.
    bullet->SetLocalEulerAngles({10, 33, 20});
    Bullet::AimAt(*bullet, c.point);
    EXPECT_NEAR(bullet->localEulerAngles().y, c.yaw, 1e-4);
    EXPECT_EQ(bullet->localEulerAngles().x, 10);
    EXPECT_EQ(bullet->localEulerAngles().z, 20);
    // The point straight above has a flat length of zero and cannot be normalised.
    if (c.point.x != 0 || c.point.z != 0) {
      const float length = std::sqrt(c.point.x * c.point.x + c.point.z * c.point.z);
      // Checks the table itself: with the tilt removed, the expected yaw must turn +X onto the
      // flat direction of the point.
      bullet->SetLocalEulerAngles({0, c.yaw, 0});
      const Vector3 flat = bullet->localRotation().Rotate({1, 0, 0});
      EXPECT_NEAR(flat.x, c.point.x / length, 1e-5);
      EXPECT_NEAR(flat.z, c.point.z / length, 1e-5);
    }
  }
}

}  // namespace
