#pragma once
// The copy operation of the node kinds' deep copies: every osg::CopyOp
// deep-copy flag except textures, images, arrays, primitives, shapes and
// uniforms, which the copy shares with its source.

#include <osg/CopyOp>

constexpr unsigned kModelCopyFlags = 0x7ffff81fu;
