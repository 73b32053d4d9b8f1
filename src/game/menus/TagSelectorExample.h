#pragma once
// An example of fields marked for the tag picker. Only a development editor's inspector reads it.

#include <string>
#include <vector>

struct TagSelectorExample {
    std::string TagFilter;
    std::vector<std::string> TagFilterArray;
};
