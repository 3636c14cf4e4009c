// A counter rather than a random draw: two explosions at once with one id would skip each other's hits.
#include "tokens/ExplosionId.h"

#include <climits>

namespace mw {

int NextExplosionId() {
    static int last = 0;
    last = last == INT_MAX ? 1 : last + 1;
    return last;
}

}  // namespace mw
