#pragma once
// How a steel part moves when struck.
namespace velkaro {

enum class ReactiveSteelMotionType {
    None = 0,            // stays put and only rings
    FallBack = 1,        // tips back about its own axis (a popper)
    FallHorizontal = 2,  // falls flat, a quarter turn (a rack plate)
    SwingSideToSide = 3, // swings over to the other side about its hinge (a duel-tree paddle)
};

} // namespace velkaro
