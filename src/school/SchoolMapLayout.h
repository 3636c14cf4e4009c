// Where things stand on the school map: the path of level buttons, the items' spots, the ambient actors.
#pragma once

#include <string>
#include <vector>

#include "platform/Math.h"

namespace mw {

// Map coordinates: map pixels, origin at the bottom left of the picture, y up. The picture is the four
// tiles "school_map_1" (bottom) ... "school_map_4" (top), 1024 x 768 each, stacked without seams.
inline constexpr Vec2 kSchoolMapSize{1024.f, 3072.f};
inline constexpr Vec2 kSchoolMapTileSize{1024.f, 768.f};
inline constexpr int kSchoolMapTiles = 4;
inline constexpr int kSchoolMapLevels = 100;
// A level button's picture and an item's spot, for laying them out without overlaps.
inline constexpr Vec2 kLevelButtonSize{64.f, 64.f};
inline constexpr Vec2 kItemSpotSize{160.f, 160.f};

// The centre of tile `index` (1 = bottom) in map coordinates.
Vec2 SchoolMapTileCenter(int index);

// The points the drawn path winds through, bottom to top; the path is the uniform Catmull-Rom curve
// through them (the map's picture is generated from the same table, see tools/school_map.py).
const std::vector<Vec2>& SchoolPathWaypoints();

// The centre of level `level`'s button (1 ... 100, clamped), evenly spaced along the path: level 1 at
// the lake shore, level 100 at the castle door.
Vec2 LevelSpot(int level);

// Points along the drawn path from level `from`'s button to level `to`'s, both ends included, about
// every `step` map pixels: where the lit dots of the way to the next level go. Empty when from == to;
// from > to gives the points in reverse.
std::vector<Vec2> PathBetween(int from, int to, float step = 20.f);

// The seven school items that stand in the picture once bought, in the order of the story.
const std::vector<std::string>& SchoolMapItems();
// The centre of an item's spot (a 160 x 160 place at its landmark, off the path); the map's centre
// and a logged warning for a name the map does not know.
Vec2 ItemSpot(const std::string& item);

// The ambient actors' places. A hanging actor rests at `position` and hangs from `anchor` above it.
struct HangingSpot {
    Vec2 position;
    Vec2 anchor;
};
HangingSpot HatSpot();
HangingSpot SpiderSpot();
HangingSpot GiftSpot();
Vec2 OwlSpot();

// A cloud drifting across the sky at `y`, wrapping from `rightX` back to `leftX` (both off the map so
// that it leaves and comes in unseen); `speed` is tenths of a map pixel per second.
struct CloudSpot {
    std::string sprite;
    float y;
    float speed;
    int leftX;
    int rightX;
};
const std::vector<CloudSpot>& CloudSpots();

}  // namespace mw
