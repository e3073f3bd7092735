/*
 * Hands a hero from state to state: exit the old, switch, enter the new.
 */
#include "fight/role_state_machine.h"

#include "fight/role_state.h"

void RoleStateMachine::ChangeState(RoleState& newState) {
  currentState->Exit(*owner);
  currentState = &newState;
  newState.Enter(*owner);
}

void RoleStateMachine::Tick(float dt) {
  if (currentState) currentState->Execute(*owner, dt);
}
