// The store's file in the browser: where it lives.
#include "tests/store/PreferenceStoreFixture.h"

#include <cstdlib>

namespace bg {
namespace {

using namespace store_test;

// The browser keeps saves in its IndexedDB-backed folder, whatever the environment says.
TEST_F(PreferenceStoreTest, DefaultPathIsThePersistentFolder) {
    setenv("XDG_DATA_HOME", "/data", 1);
    EXPECT_EQ(PreferenceStore::DefaultPath(), "/persist/prefs.db");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(PreferenceStore::DefaultPath(), "/persist/prefs.db");
}

} // namespace
} // namespace bg
