// HeatMap: a square table of percentages drawn as coloured cells with their figures and the row
// and column names, written as a PNG.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// `rates[row][column]` in percent, one row and column per name. Red above 50, blue below, white at
// 50; cells outside 35–65 get a dark frame. False (logged) when the file cannot be written.
bool WriteHeatMap(const std::filesystem::path& file, const std::string& title,
                  const std::vector<std::string>& names,
                  const std::vector<std::vector<double>>& rates);
