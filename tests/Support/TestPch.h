#pragma once
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>
