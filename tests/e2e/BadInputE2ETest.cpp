// Damaged saved state, remote configuration and level content: the game binary starts,
// logs what it could not read and plays on with the default.
#include <gtest/gtest.h>

namespace mahjong::testing {
namespace {}  // namespace
}  // namespace mahjong::testing
