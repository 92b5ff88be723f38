/*
 * Turns a final rank into a reward tier; rank 10 gives 4, 11 gives 5, 101 gives 0.
 */
#include "ServerStore.h"

namespace server {

int TierForRank(int rank) {
    if (rank >= 1 && rank <= 3)
        return rank;
    if (rank >= 4 && rank <= 10)
        return 4;
    if (rank >= 11 && rank <= 50)
        return 5;
    if (rank >= 51 && rank <= 100)
        return 6;
    return 0;
}

}  // namespace server
