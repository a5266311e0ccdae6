#pragma once
// Moves balls through a step: straight lines at their speed, each swept against what it can
// reach to the exact time of impact, reflected and swept on as often as the step needs. No ball
// ever ends a sweep inside a collider it was clear of. Balls never meet one another, so each is
// moved on its own and the step may split them over threads; contacts come back in one order
// (time within the step, then the ball's arrival, then the ball's own order) whatever the split.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/base/math.h"
#include "platform/sweep/swept_ball.h"
#include "platform/sweep/swept_contact.h"

namespace bs::sweep {

class ObstacleGrid;
class StepWorkers;
struct StepScratch;  // one thread's working lists during a step

class BallStepper {
public:
    /// Closer than this a ball touches a collider; deeper than this it overlaps it, units.
    static constexpr float kContactSlop = 1e-4f;
    /// Normal speeds below this are not an approach, units/s (a ball sliding along a face).
    static constexpr float kApproachSpeed = 1e-6f;
    /// Impacts of one ball in one step; a ball that would need more waits for the next step.
    static constexpr int kMaxImpacts = 16;
    /// Largest travel in one step, units (as Box2D caps it).
    static constexpr float kMaxTranslation = 2;

    BallStepper();
    ~BallStepper();
    BallStepper(const BallStepper&) = delete;
    BallStepper& operator=(const BallStepper&) = delete;

    /// Takes a ball in; returns its slot. Its sequence is given here.
    size_t Add(SweptBall ball);
    /// Drops the ball in `slot`; the last ball moves into the slot, and its body handle is
    /// returned (null when the dropped ball was the last).
    void* Remove(size_t slot);
    SweptBall& at(size_t slot) { return balls_[slot]; }
    const SweptBall& at(size_t slot) const { return balls_[slot]; }
    size_t size() const { return balls_.size(); }

    /// Threads that share the balls of a step (1: the calling thread alone). Results are the
    /// same for every count.
    void setThreads(int threads);
    int threads() const;

    /// Moves every ball through `dt` seconds: velocity from gravity, the pending force and
    /// damping (as Box2D integrates them), then the sweep. Contacts are appended to `out` in
    /// their order.
    void Step(float dt, Vector2 gravity, float restitutionThreshold, const ObstacleGrid& obstacles,
              std::vector<SweptContact>& out);

private:
    void Move(SweptBall& ball, float dt, Vector2 gravity, StepScratch& scratch) const;
    void MoveRange(size_t begin, size_t end, StepScratch& scratch);

    std::vector<SweptBall> balls_;
    uint64_t nextSequence_ = 1;
    std::vector<std::unique_ptr<StepScratch>> scratch_;  // one per thread
    // A contact's place in the delivery order, and where it is.
    struct Key {
        float time;
        uint32_t order;
        uint64_t sequence;
        int part;
        uint32_t index;
    };
    std::vector<Key> keys_;
    std::unique_ptr<StepWorkers> workers_;
    // Set for the duration of Step.
    const ObstacleGrid* obstacles_ = nullptr;
    float threshold_ = 0;
    float dt_ = 0;
    Vector2 gravity_;
};

}  // namespace bs::sweep
