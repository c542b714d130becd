#pragma once
// Points KAVO_REGISTRY at a fresh file in the test's output folder for one test.

#include "tests/support/test_registry.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

class RegistryFile : public ::testing::Test {
protected:
    void SetUp() override { m_registry.emplace(); }
    void TearDown() override { m_registry.reset(); }
    const std::string& path() const { return m_registry->path(); }

private:
    std::optional<kavo::test::TestRegistry> m_registry;
};
