#pragma once
// What the editor's benchmark files share: a cell drawn as users draw it, and the process of its
// own that measures the first rotation of a process.
#include "ShapeEngine.h"

// Adds `count` random records of every kind, seeded, as a user's drawing of a cell.
void FillShapes(TShapeEngine& e, int count, unsigned seed);

// The argument that makes the benchmark program run one first rotation and print its figures.
constexpr char kFirstRotation[] = "--first-rotation";
int FirstRotationProcess(int argc, char** argv);
