#pragma once
// The world root the world harnesses read into: made once, in the scratch
// folder (no game data there, so the readers themselves are what runs), and
// emptied after each input.
class CDatabaseHandler;

namespace fuzz {

CDatabaseHandler& WorldRoot();

}  // namespace fuzz
