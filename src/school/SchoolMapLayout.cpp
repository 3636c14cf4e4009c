// The school map's layout: one table of path points and spots, shared with the picture's generator.
#include "school/SchoolMapLayout.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/Log.h"

namespace mw {
namespace {

// tools/school_map.py reads these tables (between the "map-table" lines) and the actors' spots below by
// their {x, y} form: rerun it after a change, so that the picture keeps the path the buttons stand on.
// map-table path
// Each turn is a pair of points 140 apart, so that the passes of the path never come closer than that.
const std::vector<Vec2> kWaypoints = {
    {150, 95},   {880, 270},  {880, 410},  {140, 520},  {140, 660},  {885, 770},  {885, 910},
    {135, 1020}, {135, 1160}, {885, 1270}, {885, 1410}, {140, 1520}, {140, 1660}, {880, 1770},
    {880, 1910}, {140, 2020}, {140, 2160}, {885, 2270}, {885, 2410}, {512, 2610},
};
// map-table items
const std::vector<std::pair<std::string, Vec2>> kItemSpots = {
    {"pumpkin", {250, 340}},    // the pumpkin patch inside the gate
    {"skull", {245, 840}},      // on the crypt's step
    {"hat", {245, 2340}},       // the courtyard's empty plinth
    {"hand", {790, 590}},       // the fresh mound at the graveyard's edge
    {"broom", {245, 1840}},     // before the garden shed
    {"cauldron", {790, 1590}},  // the fire ring of the herb garden
    {"coffin", {790, 1090}},    // beside the open grave
};
// map-table end

constexpr int kSamplesPerSegment = 64;

Vec2 CatmullRom(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float t) {
    const float t2 = t * t, t3 = t2 * t;
    return (p1 * 2.f + (p2 - p0) * t + (p0 * 2.f - p1 * 5.f + p2 * 4.f - p3) * t2 +
            (p1 * 3.f - p0 - p2 * 3.f + p3) * t3) *
           0.5f;
}

// The curve as a fine polyline with the arc length at each point, built once.
struct PathSamples {
    std::vector<Vec2> points;
    std::vector<float> length;

    PathSamples() {
        const std::vector<Vec2>& w = kWaypoints;
        const int n = static_cast<int>(w.size());
        // The ends continue their first and last chords, so the curve leaves and arrives straight.
        auto at = [&](int i) {
            if (i < 0) return w[0] * 2.f - w[1];
            if (i >= n) return w[n - 1] * 2.f - w[n - 2];
            return w[i];
        };
        points.push_back(w[0]);
        length.push_back(0.f);
        for (int s = 0; s + 1 < n; ++s) {
            for (int k = 1; k <= kSamplesPerSegment; ++k) {
                const Vec2 p = CatmullRom(at(s - 1), at(s), at(s + 1), at(s + 2),
                                          static_cast<float>(k) / kSamplesPerSegment);
                length.push_back(length.back() + Vec2::Distance(points.back(), p));
                points.push_back(p);
            }
        }
    }

    float Total() const { return length.back(); }

    Vec2 At(float s) const {
        s = std::clamp(s, 0.f, Total());
        const size_t i =
            static_cast<size_t>(std::upper_bound(length.begin(), length.end(), s) - length.begin());
        if (i >= points.size()) return points.back();
        const float span = length[i] - length[i - 1];
        return Vec2::Lerp(points[i - 1], points[i], span > 0.f ? (s - length[i - 1]) / span : 0.f);
    }
};

const PathSamples& Samples() {
    static const PathSamples samples;
    return samples;
}

float LevelArc(int level) {
    level = std::clamp(level, 1, kSchoolMapLevels);
    return Samples().Total() * static_cast<float>(level - 1) / (kSchoolMapLevels - 1);
}

}  // namespace

Vec2 SchoolMapTileCenter(int index) {
    return {kSchoolMapTileSize.x * 0.5f, kSchoolMapTileSize.y * (static_cast<float>(index) - 0.5f)};
}

const std::vector<Vec2>& SchoolPathWaypoints() {
    return kWaypoints;
}

Vec2 LevelSpot(int level) {
    return Samples().At(LevelArc(level));
}

std::vector<Vec2> PathBetween(int from, int to, float step) {
    std::vector<Vec2> out;
    if (from == to) return out;
    const float a = LevelArc(from), b = LevelArc(to);
    const int pieces = std::max(1, static_cast<int>(std::lround(std::fabs(b - a) / std::max(step, 1.f))));
    for (int i = 0; i <= pieces; ++i)
        out.push_back(Samples().At(a + (b - a) * static_cast<float>(i) / static_cast<float>(pieces)));
    return out;
}

const std::vector<std::string>& SchoolMapItems() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (const auto& [name, spot] : kItemSpots)
            v.push_back(name);
        return v;
    }();
    return names;
}

Vec2 ItemSpot(const std::string& item) {
    for (const auto& [name, spot] : kItemSpots) {
        if (name == item) return spot;
    }
    Log::Warning("School map: no spot for the item \"" + item + "\"; it stands in the middle of the map");
    return kSchoolMapSize * 0.5f;
}

// The hat hangs from the old oak between the graveyard and the gardens, where the owl sits too; the
// spider from the crypt's eave; the gift from the herb garden's lamp post.
HangingSpot HatSpot() {
    return {{310, 1300}, {310, 1420}};
}
HangingSpot SpiderSpot() {
    return {{95, 880}, {95, 985}};
}
HangingSpot GiftSpot() {
    return {{950, 1565}, {950, 1680}};
}
Vec2 OwlSpot() {
    return {180, 1370};
}

const std::vector<CloudSpot>& CloudSpots() {
    static const std::vector<CloudSpot> clouds = {
        {"school_cloud_1", 2975.f, 90.f, -260, 1284},
        {"school_cloud_2", 2860.f, 60.f, -220, 1244},
        {"school_cloud_3", 3030.f, 130.f, -200, 1224},
    };
    return clouds;
}

}  // namespace mw
