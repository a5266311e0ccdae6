#include "platform/sweep/obstacle_grid.h"

#include <algorithm>
#include <cmath>

#include "platform/sweep/obstacle.h"

namespace bs::sweep {

namespace {
// The cell index of a coordinate already scaled to cells, kept within [0, last].
int Clamp(float v, float last) {
    if (!(v > 0)) return 0;  // also NaN
    return static_cast<int>(std::min(v, last));
}
}  // namespace

int ObstacleGrid::Column(float x) const { return Clamp((x - origin_.x) * inverse_, lastColumn_); }
int ObstacleGrid::Row(float y) const { return Clamp((y - origin_.y) * inverse_, lastRow_); }

void ObstacleGrid::Build(const std::vector<const Obstacle*>& obstacles, float dt) {
    entries_.clear();
    everywhere_.clear();
    items_.clear();
    columns_ = rows_ = 0;
    if (obstacles.empty()) {
        cellStart_.assign(1, 0);
        return;
    }
    std::vector<float> sizes;
    sizes.reserve(obstacles.size());
    Vector2 lo{INFINITY, INFINITY}, hi{-INFINITY, -INFINITY};
    for (const Obstacle* o : obstacles) {
        Vector2 reach = o->kind == Obstacle::Kind::Circle
                            ? Vector2{o->radius, o->radius}
                            : Vector2{std::fabs(o->axis.x) * o->half.x + std::fabs(o->axis.y) * o->half.y,
                                      std::fabs(o->axis.y) * o->half.x + std::fabs(o->axis.x) * o->half.y};
        Entry e{o, o->center - reach, o->center + reach};
        if (o->moving) {
            Vector2 end = o->center + o->velocity * dt;
            e.lo = {std::min(e.lo.x, end.x - reach.x), std::min(e.lo.y, end.y - reach.y)};
            e.hi = {std::max(e.hi.x, end.x + reach.x), std::max(e.hi.y, end.y + reach.y)};
        }
        sizes.push_back(std::min(e.hi.x - e.lo.x, e.hi.y - e.lo.y));
        lo = {std::min(lo.x, e.lo.x), std::min(lo.y, e.lo.y)};
        hi = {std::max(hi.x, e.hi.x), std::max(hi.y, e.hi.y)};
        entries_.push_back(e);
    }
    // About as wide as a typical obstacle is thin: a wall sits in a strip of cells, a brick in a
    // few, and a ball's path crosses a few.
    std::nth_element(sizes.begin(), sizes.begin() + static_cast<std::ptrdiff_t>(sizes.size() / 2), sizes.end());
    float extent = std::max(hi.x - lo.x, hi.y - lo.y);
    cell_ = std::max({sizes[sizes.size() / 2], extent / kMaxCells, 1e-3f});
    if (!std::isfinite(cell_)) cell_ = 1e30f;
    inverse_ = 1 / cell_;
    origin_ = lo;
    columns_ = std::clamp(static_cast<int>((hi.x - lo.x) * inverse_) + 1, 1, kMaxCells);
    rows_ = std::clamp(static_cast<int>((hi.y - lo.y) * inverse_) + 1, 1, kMaxCells);
    lastColumn_ = static_cast<float>(columns_ - 1);
    lastRow_ = static_cast<float>(rows_ - 1);

    // Counted, then placed: each cell's items lie together.
    cellStart_.assign(static_cast<size_t>(columns_ * rows_) + 1, 0);
    auto cover = [&](const Entry& e, int& x0, int& y0, int& x1, int& y1) {
        x0 = Column(e.lo.x), y0 = Row(e.lo.y), x1 = Column(e.hi.x), y1 = Row(e.hi.y);
        return (x1 - x0 + 1) * (y1 - y0 + 1) <= kMaxCellsPerObstacle;
    };
    for (uint32_t i = 0; i < entries_.size(); ++i) {
        int x0, y0, x1, y1;
        if (!cover(entries_[i], x0, y0, x1, y1)) {
            everywhere_.push_back(i);
            continue;
        }
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) ++cellStart_[static_cast<size_t>(y * columns_ + x) + 1];
    }
    for (size_t c = 1; c < cellStart_.size(); ++c) cellStart_[c] += cellStart_[c - 1];
    items_.resize(cellStart_.back());
    std::vector<uint32_t> fill(cellStart_.begin(), cellStart_.end() - 1);
    for (uint32_t i = 0; i < entries_.size(); ++i) {
        int x0, y0, x1, y1;
        if (!cover(entries_[i], x0, y0, x1, y1)) continue;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                items_[fill[static_cast<size_t>(y * columns_ + x)]++] = {entries_[i].lo, entries_[i].hi, entries_[i].obstacle,
                                                                          static_cast<uint16_t>(x0), static_cast<uint16_t>(y0)};
    }
}

void ObstacleGrid::Query(Vector2 lo, Vector2 hi, uint16_t category, uint16_t mask,
                         std::vector<const Obstacle*>& out) const {
    auto layersMeet = [&](const Obstacle& o) { return (o.mask & category) && (mask & o.category); };
    for (uint32_t i : everywhere_) {
        const Entry& e = entries_[i];
        if (Overlaps(e, lo, hi) && layersMeet(*e.obstacle)) out.push_back(e.obstacle);
    }
    if (columns_ == 0) return;
    const int x0 = Column(lo.x), y0 = Row(lo.y), x1 = Column(hi.x), y1 = Row(hi.y);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const size_t c = static_cast<size_t>(y * columns_ + x);
            const Item* item = items_.data() + cellStart_[c];
            const Item* end = items_.data() + cellStart_[c + 1];
            for (; item != end; ++item) {
                if (!Overlaps(*item, lo, hi)) continue;
                // An entry over several cells of the query is taken at the first of them only.
                if (x != std::max<int>(x0, item->x0) || y != std::max<int>(y0, item->y0)) continue;
                if (layersMeet(*item->obstacle)) out.push_back(item->obstacle);
            }
        }
}

}  // namespace bs::sweep
