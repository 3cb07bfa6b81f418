#pragma once
// The interpreter's C API. Python.h must come before every standard header,
// so each bridge source includes this header first.

#define PY_SSIZE_T_CLEAN
#include <Python.h>
