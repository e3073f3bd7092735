// Defines one global integer, zero at start, and no behaviour.
int game_lib_placeholder = 0;
