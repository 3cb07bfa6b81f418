#pragma once
// The test character: tiny Cal3D XML files and a configuration file, written
// into a test's folder. Three bones in a chain, "root" at the origin,
// "spine" 1 above it and "head" 1 above that; the mesh "body", a quad 1 wide
// (x -0.5 to 0.5) and 2 high (y 0 to 2) facing +z, skinned to the three
// bones by height; the morph "grow", whose target lifts the top edge to 3;
// the animations "walk" (1 s, turning the spine about y) and "wave" (0.5 s,
// turning the head about z); one material, plain green. The configuration
// also sets the variable "height" to "2".

#include <string>

namespace quvtest {

// Writes the files into the folder; the configuration file's path
// (folder + "/" + fileName).
std::string writeFixtureCharacter(const std::string& folder, const std::string& fileName = "character.cfg",
                                  const std::string& moreConfiguration = "");

// The number of bones and the bone indices of the fixture.
constexpr int kFixtureBones = 3;
constexpr int kRootBone = 0;
constexpr int kSpineBone = 1;
constexpr int kHeadBone = 2;

} // namespace quvtest
