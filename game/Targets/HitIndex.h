#pragma once
// Numbers the holes and marks of a round across every target and surface: the first is 1. The
// session resets it at each round start. Main thread only.
namespace velkaro {

class HitIndex {
public:
    static int Next() { return ++counter_; }
    static void Reset() { counter_ = 0; }

private:
    static inline int counter_ = 0;
};

} // namespace velkaro
