#pragma once

class Role;

// One step of a hero's behaviour. The states keep nothing per hero, so one
// shared instance of each serves every hero.
class RoleState {
 public:
  virtual ~RoleState() = default;
  virtual void Enter(Role& hero) = 0;
  virtual void Execute(Role& hero, float dt) = 0;
  virtual void Exit(Role& /*hero*/) {}
};

// Stands on the board outside a fight.
class IdleState : public RoleState {
 public:
  static IdleState& Instance();
  void Enter(Role& hero) override;
  void Execute(Role& /*hero*/, float /*dt*/) override {}
};

// Picks a target and attacks, or hands over to walking or winning.
class FightState : public RoleState {
 public:
  static FightState& Instance();
  void Enter(Role& /*hero*/) override {}
  void Execute(Role& hero, float dt) override;
  static void AttackTarget(Role& hero, Role& target);

 private:
  static void MeleeStep(Role& hero, Role& nearest);
};

// Walks a short-range hero toward the nearest opponent until it is in reach
// or blocked by an ally in front.
class MoveState : public RoleState {
 public:
  static MoveState& Instance();
  void Enter(Role& hero) override;
  void Execute(Role& hero, float dt) override;
};

// Falls: the die clip, sound, vibration, and the name of a dead hero.
class DieState : public RoleState {
 public:
  static DieState& Instance();
  void Enter(Role& hero) override;
  void Execute(Role& /*hero*/, float /*dt*/) override {}
};

// Celebrates once no opponent is left.
class WinState : public RoleState {
 public:
  static WinState& Instance();
  void Enter(Role& hero) override;
  void Execute(Role& /*hero*/, float /*dt*/) override {}
};
