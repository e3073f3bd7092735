#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/game_object.h"
#include "engine/ui/image.h"
#include "engine/world/sprite_renderer.h"
#include "fight/battle_manager.h"
#include "fight/role.h"
#include "fight/role_state.h"
#include "fight/role_state_machine.h"
#include "fight_data_fixture.h"

// Heroes for the fight rules: a melee row 101, a ranged row 201 and a
// second melee row 104, stages 1, 3 (double enemy life) and 5, and heroes
// made as the board makes them, each with a body, a life bar, a hit point
// one unit up and an animator whose clips never end on their own, so the
// tests fire the clip events themselves.
class FightRulesTest : public FightDataTest {
 protected:
  static constexpr const char* kClips = R"({
    "defaultState": "idle",
    "states": [{"name": "idle", "length": 100, "loop": true}, {"name": "move", "length": 100, "loop": true},
               {"name": "attack", "length": 100}, {"name": "die", "length": 100},
               {"name": "win", "length": 100, "loop": true}],
    "transitions": [{"trigger": "idle", "to": "idle"}, {"trigger": "move", "to": "move"},
                    {"trigger": "attack", "to": "attack"}, {"trigger": "die", "to": "die"},
                    {"trigger": "win", "to": "win"}]})";

  FightRulesTest() {
    RegisterFightTypes();
    Data().roleTable = {{101, Row(101, 1, 100, 30)}, {104, Row(104, 1, 400, 50)}, {201, Row(201, 2, 80, 20)}};
    Data().stageTable = {{1, Stage(1, 1, 100)}, {3, Stage(3, 2, 100)}, {5, Stage(5, 1, 500)}};
    Data().userData.stage = 1;
    controller_ = engine::AnimatorController::Parse("Hero/test.controller", kClips);
  }

  static RoleData Row(int32_t id, int32_t type, double life, double attack) {
    RoleData row;
    row.ID = id;
    row.type = type;
    row.lifeValue = life;
    row.attackValue = attack;
    row.attackDistance = 2.5f;
    row.radius = 0.5f;
    row.speed = 2;
    row.bulletFlySpeed = 10;
    row.dieSound = "Audio/Hero/die.wav";
    return row;
  }
  static StageData Stage(int32_t id, double hpCoefficient, double bonus) {
    StageData row;
    row.ID = id;
    row.hpCoefficient = hpCoefficient;
    row.bonus = bonus;
    return row;
  }

  // A hero on the board at (x, 0, z), added to its side's list.
  Role* Hero(int32_t id, bool enemy, float x, float z, int32_t cell = 1) {
    engine::GameObject* model =
        engine::GameObject::Create(std::string(enemy ? "enemy_" : "self_") + std::to_string(id));
    engine::GameObject* body = engine::GameObject::Create("body", engine::GameObject::Create("model", model));
    body->AddComponent<engine::SpriteRenderer>();
    engine::GameObject* life =
        engine::GameObject::Create("life", engine::GameObject::Create("Canvas", model));
    engine::GameObject::Create("blueLife", life)->AddComponent<engine::Image>();
    engine::GameObject::Create("redLife", life)->AddComponent<engine::Image>();
    engine::GameObject::Create("bg", life)->AddComponent<engine::Image>();
    engine::GameObject::Create("beatPos", model)->SetLocalPosition({0, 1, 0});
    model->AddComponent<engine::Animator>()->SetController(controller_);
    auto* role = model->AddComponent<Role>();
    role->Init(id, enemy, cell, {x, 0, z});
    (enemy ? Data().enemyRoles : Data().roles).push_back(role);
    return role;
  }

  static BattleManager& Battle() { return BattleManager::Instance(); }
  static bool In(const Role* hero, const RoleState& state) { return hero->machine->currentState == &state; }
  // The clip the animator plays once the triggers of this frame are taken.
  std::string Clip(const Role* hero) {
    engine_->Frame();
    return hero->anim->GetCurrentStateName();
  }

  std::shared_ptr<engine::AnimatorController> controller_;
};
