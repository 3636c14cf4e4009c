// One level's results in a profile.
#pragma once

namespace mw {

struct LevelInfo {
    int Level = 0;
    bool Played = false;
    bool Completed = false;
    int Movements = 0;  // fewest moves of a completion; 0 = none yet
    int Time = 0;       // shortest completion in seconds; 0 = none yet

    template <class V>
    void Fields(V& v) {
        v("Level", Level);
        v("Played", Played);
        v("Completed", Completed);
        v("Movements", Movements);
        v("Time", Time);
    }

    void SetPlayed() { Played = true; }
    void SetCompleted() { Completed = true; }
};

}  // namespace mw
