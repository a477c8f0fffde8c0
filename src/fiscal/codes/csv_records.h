// The records of a comma-separated text as the official tables publish them:
// fields split at commas, a field in double quotes may hold commas, line
// breaks and doubled quotes; a byte-order mark and carriage returns are
// dropped.
//
//   LerRegistrosCsv("a,\"b,\"\"c\"\"\"\n1,2\n");   // {{"a", "b,\"c\""}, {"1", "2"}}
#pragma once

#include <QString>

#include <string_view>
#include <vector>

// The records of a UTF-8 text. Raises EConvertError for a quote left open.
std::vector<std::vector<QString>> LerRegistrosCsv(std::string_view utf8);
