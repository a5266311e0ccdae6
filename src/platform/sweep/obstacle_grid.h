#pragma once
// The ball stepper's broad phase: the obstacles binned into the square cells of a grid over them.
#include <cstdint>
#include <vector>

#include "platform/base/math.h"

namespace bs::sweep {

struct Obstacle;

/// Rebuilt whenever an obstacle moves, comes or goes; then read by every ball of the step, from
/// any thread. An obstacle sits in every cell its bounds (over the whole step, for a moving one)
/// touch; one spanning more than kMaxCellsPerObstacle cells is looked at by every query instead.
/// Cells are about the typical obstacle's thickness, and at most kMaxCells a side: obstacles far
/// apart make the cells larger, never the grid.
class ObstacleGrid {
public:
    static constexpr int kMaxCellsPerObstacle = 64;
    static constexpr int kMaxCells = 128;

    /// Bins `obstacles` (which must outlive the next Build) for steps of `dt` seconds.
    void Build(const std::vector<const Obstacle*>& obstacles, float dt);

    /// Appends every obstacle whose bounds over the step meet the box [lo, hi] and whose layers
    /// meet `category` and `mask` both ways, each once. Only reads: threads may query at once.
    void Query(Vector2 lo, Vector2 hi, uint16_t category, uint16_t mask, std::vector<const Obstacle*>& out) const;

    /// Cell side, units.
    float cellSize() const { return cell_; }

private:
    struct Entry {
        const Obstacle* obstacle;
        Vector2 lo, hi;  // bounds over the step
    };
    // An entry in one cell: its bounds, and the first cell it covers (where a query spanning
    // several of its cells takes it).
    struct Item {
        Vector2 lo, hi;
        const Obstacle* obstacle;
        uint16_t x0, y0;
    };
    int Column(float x) const;
    int Row(float y) const;
    template <class T>
    static bool Overlaps(const T& e, Vector2 lo, Vector2 hi) {
        return e.lo.x <= hi.x && lo.x <= e.hi.x && e.lo.y <= hi.y && lo.y <= e.hi.y;
    }

    Vector2 origin_;
    float cell_ = 1, inverse_ = 1;
    int columns_ = 0, rows_ = 0;
    float lastColumn_ = 0, lastRow_ = 0;
    std::vector<Entry> entries_;
    std::vector<uint32_t> everywhere_;  // entries too large to bin
    // Cell c holds items_[cellStart_[c] .. cellStart_[c + 1]).
    std::vector<uint32_t> cellStart_;
    std::vector<Item> items_;
};

}  // namespace bs::sweep
