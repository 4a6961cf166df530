#include <gtest/gtest.h>

#include "core/Utility.h"

TEST(CoreUtilityText, Placeholder) { EXPECT_EQ(Utility::FNnum(7, 3), "007"); }
