#include "scene/Hints.h"

void applyHint(osg::Node*, const char*, int, int) {}
