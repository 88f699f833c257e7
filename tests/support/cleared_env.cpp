// Every test starts from the program's own defaults, whatever QUILLON_* variables the caller
// of the tests exported (the README offers QUILLON_SOUND=off, for instance): they are cleared
// before the first test runs. A test that needs one sets it with ScopedEnv.
#include "support/scoped_env.h"

namespace {
const ClearedQuillonEnv g_cleared;
}  // namespace
