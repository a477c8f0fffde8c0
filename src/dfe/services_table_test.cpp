#include "dfe/fis_dfe.h"

#include <gtest/gtest.h>

TEST(ServicesTable, Placeholder) {}
