#pragma once
// What an ad network reports for one paid impression.

#include <cstdint>
#include <string>

namespace services {

struct AdValue {
    std::int64_t Value = 0;    // millionths of one unit of the currency
    std::string CurrencyCode;  // as the network delivers it
    int Precision = 0;         // how exact the network says the value is; never reported on
};

}  // namespace services
