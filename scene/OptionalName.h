#pragma once
// Names that scripts may leave out: a null name reads as the empty one.

#include <string>

inline std::string nameOrEmpty(const char* name) { return name ? name : ""; }
