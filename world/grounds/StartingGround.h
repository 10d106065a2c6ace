#pragma once
// A ground of the start data, which holds its capacity alone, built out into
// stands, facilities and pitch items from draws of its own.

class CGroundDatabase;

// Every new game builds the ground the same, whenever it is built (shown
// before the clubs are chosen, or as the game starts), and the game's own
// draws are left where they were.
void BuildStartingGround(CGroundDatabase& ground);
