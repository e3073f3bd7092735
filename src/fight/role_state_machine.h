#pragma once

class Role;
class RoleState;

// A hero's current state, stepped once per fight step.
class RoleStateMachine {
 public:
  // Does not enter the first state.
  RoleStateMachine(Role& owner, RoleState& firstState) : owner(&owner), currentState(&firstState) {}

  // Exits and enters even when the state is the current one.
  void ChangeState(RoleState& newState);
  void Tick(float dt);

  Role* owner;
  RoleState* currentState;
};
